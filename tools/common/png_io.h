#pragma once
// PNG files through libpng: written without timestamps or text at a fixed compression level,
// so the same pixels always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

struct PngData {
  int width = 0, height = 0;
  int colourType = 0;  // PNG_COLOR_TYPE_RGB (2) or PNG_COLOR_TYPE_RGB_ALPHA (6)
  int bitDepth = 0;
  std::vector<uint8_t> samples;  // rows top to bottom, channels interleaved
};

// channels: 3 (RGB) or 4 (RGBA). Throws std::runtime_error on failure.
void WritePng(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& samples);
std::vector<uint8_t> EncodePng(int width, int height, int channels, const std::vector<uint8_t>& samples);

// Reads an 8-bit RGB or RGBA PNG as stored (no conversion); throws on failure.
PngData ReadPng(const std::string& path);
PngData DecodePng(const std::vector<uint8_t>& bytes);
