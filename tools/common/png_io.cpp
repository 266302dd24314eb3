/*
 * Encodes and decodes PNG pictures in memory with libpng; WritePng and ReadPng only add the file
 * around that. libpng reaches the byte vectors through callbacks, which get their vector or Reader
 * back from png_get_io_ptr. Its errors jump to the setjmp in EncodePng or DecodePng, where the
 * libpng structures are freed and a std::runtime_error is thrown.
 */
#include "tools/common/png_io.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but a null function would make libpng use its default, which expects a
// FILE.
void NoFlush(png_structp) {}

struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t offset;
};

void Take(png_structp png, png_bytep data, png_size_t length) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  // The check guards the memcpy below; png_error does not return, it jumps to DecodePng's setjmp.
  if (r->offset + length > r->bytes->size()) png_error(png, "truncated PNG");
  std::memcpy(data, r->bytes->data() + r->offset, length);
  r->offset += length;
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, int channels, const std::vector<uint8_t>& samples) {
  // The rows are addressed by plain arithmetic below, so a short buffer would be read past its
  // end. A 2 x 2 RGB picture needs exactly 12 bytes.
  if (samples.size() != size_t(width) * height * channels) throw std::runtime_error("PNG size mismatch");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) throw std::runtime_error("libpng: out of memory");
  std::vector<uint8_t> out;
  // Returns 0 at first and non-zero when libpng jumps back. The jump runs no destructors, so
  // objects that have one must be created above this point.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng: cannot encode");
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, samples.data() + size_t(y) * width * channels);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void WritePng(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& samples) {
  const std::vector<uint8_t> bytes = EncodePng(width, height, channels, samples);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

PngData DecodePng(const std::vector<uint8_t>& bytes) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) throw std::runtime_error("libpng: out of memory");
  Reader reader{&bytes, 0};
  PngData data;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error("libpng: cannot decode");
  }
  png_set_read_fn(png, &reader, Take);
  png_read_info(png, info);
  data.width = int(png_get_image_width(png, info));
  data.height = int(png_get_image_height(png, info));
  // The format is reported, not enforced: a file of another colour type or depth keeps its own
  // sample layout, so callers have to check these two fields.
  data.colourType = png_get_color_type(png, info);
  data.bitDepth = png_get_bit_depth(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  data.samples.resize(rowBytes * data.height);
  for (int y = 0; y < data.height; ++y) png_read_row(png, data.samples.data() + rowBytes * y, nullptr);
  // Reads on to the closing chunk, so a file cut off after its last row fails as well.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return data;
}

PngData ReadPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  // An empty file gets this far and then fails in DecodePng, when Take finds no bytes for the
  // signature.
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return DecodePng(bytes);
}
