#pragma once
// Pictures side by side on one sheet, each shrunk into its cell and labelled underneath, to look
// over a set at a glance: the capture tool's moments of the show, the picture generator's output.
#include <cstdint>
#include <string>
#include <vector>

class ContactSheet {
 public:
  // `columns` x `rows` cells of `cellWidth` x `cellHeight` pixels, each with a line for its label.
  ContactSheet(int columns, int rows, int cellWidth, int cellHeight);

  // Puts an 8-bit RGB picture (top row first) into cell `index` (row-major), centred: shrunk by
  // the least whole factor that fits it (each pixel the mean of a square of the picture's), or
  // enlarged up to four times with square pixels when it is that much smaller than the cell.
  // The label is written in capitals; characters the font lacks are left as spaces.
  void Place(int index, const std::vector<std::uint8_t>& rgb, int width, int height, const std::string& label);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }  // 8-bit RGB, top row first

 private:
  int columns_, cellWidth_, cellHeight_;
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};
