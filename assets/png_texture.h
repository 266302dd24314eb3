#pragma once
// Module PNGTexture: PNG images become OpenGL textures, rows bottom-up, linearly filtered.
#include <cstdint>
#include <span>
#include <vector>

// A decoded PNG: 8-bit samples, rows top-down; colour rows as blue, green, red per pixel and,
// for images with alpha, alpha rows of one byte per pixel.
struct PngDecoder {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  int ColorType = 0;                    // from the header: 2 RGB, 6 RGB with alpha, others give no texture
  std::vector<std::uint8_t> Rows;       // Height rows of 3 * Width bytes, BGR
  std::vector<std::uint8_t> AlphaRows;  // Height rows of Width bytes (colour type 6)
};

// Reports success only through whether `texture` changed.
void LoadTexture(const char* name, std::uint32_t& texture, bool fromResource);
// False after a loading error (after its message box); true otherwise, also for colour types
// that make no texture.
bool LoadPngTexture(const char* name, std::uint32_t& texture, bool fromResource);
// The same for PNG bytes in memory; `name` only goes into the message.
bool LoadPngTexture(std::span<const std::uint8_t> bytes, const char* name, std::uint32_t& texture);
// Uploads a tightly packed RGBA or RGB buffer; the new texture stays bound.
std::uint32_t CreateTexture(std::uint16_t width, std::uint16_t height, std::uint16_t format, const void* pixels);
// Red in bits 0-7, green 8-15, blue 16-23.
std::uint32_t PngPixelRGB(const PngDecoder& png, std::uint32_t x, std::uint32_t y);
std::uint8_t PngPixelAlpha(const PngDecoder& png, std::uint32_t x, std::uint32_t y);
