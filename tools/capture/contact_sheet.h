#pragma once
// A grid of labelled frames, each scaled down from the full-size frame.
#include <cstdint>
#include <string>
#include <vector>

class ContactSheet {
 public:
  ContactSheet(int columns, int rows, int frameWidth, int frameHeight, int shrink);
  // Places frame `index` (row-major), labelled underneath.
  void Place(int index, const std::vector<std::uint8_t>& rgb, const std::string& label);
  bool Write(const std::string& path) const;

 private:
  int columns_, rows_, frameWidth_, frameHeight_, shrink_;
  int cellWidth_, cellHeight_, width_, height_;
  std::vector<std::uint8_t> pixels_;
};
