#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGB pixels, top row first, as a PNG. False when the file cannot be written.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
