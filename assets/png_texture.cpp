#include "assets/png_texture.h"

#include <GL/gl.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "platform/platform.h"
#include "platform/resources.h"

namespace {

struct MemoryReader {
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->Size - reader->Offset) png_error(png, "truncated PNG");
  std::copy_n(reader->Data + reader->Offset, length, out);
  reader->Offset += length;
}

// Damaged data is reported once, by the caller's message box.
void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// Textures take sides of 16 bits; the show's images are 1024 pixels a side at most.
constexpr std::uint32_t kMaxSide = 65535;
constexpr std::uint64_t kMaxPixels = 4096 * 4096;
// Deflate expands its input at most 1032 times.
constexpr std::uint64_t kMaxInflation = 1032;

// Checked before anything is allocated for the pixels: a header may declare any size, but rows
// that the compressed bytes present could never hold are damaged data.
bool FitsInTheBytes(png_structp png, png_infop info, std::size_t byteCount) {
  const std::uint64_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const std::uint64_t filteredRows = (png_get_rowbytes(png, info) + std::uint64_t{1}) * height;
  return width * height <= kMaxPixels && filteredRows <= kMaxInflation * byteCount;
}

// Work space of one decode, owned by the caller so that libpng's error jump skips no destructor.
struct DecodeScratch {
  std::vector<std::uint8_t> Pixels;
  std::vector<png_bytep> RowPointers;
};

// Decodes the header and the pixels, 8 bits a sample.
bool DecodePng(std::span<const std::uint8_t> bytes, PngDecoder* out, DecodeScratch* scratch) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{bytes.data(), bytes.size(), 0};
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  out->Width = png_get_image_width(png, info);
  out->Height = png_get_image_height(png, info);
  if (!FitsInTheBytes(png, info, bytes.size())) png_error(png, "image larger than its data or than a texture");
  out->ColorType = png_get_color_type(png, info);
  // Every image is decoded in full, so damaged data shows as an error whatever the colour type.
  png_set_strip_16(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t stride = png_get_rowbytes(png, info);
  scratch->Pixels.resize(stride * out->Height);
  scratch->RowPointers.resize(out->Height);
  for (std::uint32_t y = 0; y < out->Height; ++y) scratch->RowPointers[y] = scratch->Pixels.data() + y * stride;
  png_read_image(png, scratch->RowPointers.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Splits decoded BGR(A) pixels into colour rows and alpha rows.
void SplitChannels(const std::vector<std::uint8_t>& pixels, PngDecoder* png) {
  const bool alpha = png->ColorType == PNG_COLOR_TYPE_RGB_ALPHA;
  const std::size_t count = static_cast<std::size_t>(png->Width) * png->Height;
  png->Rows.resize(3 * count);
  if (alpha) png->AlphaRows.resize(count);
  const std::size_t step = alpha ? 4 : 3;
  for (std::size_t i = 0; i < count; ++i) {
    std::copy_n(pixels.begin() + i * step, 3, png->Rows.begin() + 3 * i);
    if (alpha) png->AlphaRows[i] = pixels[i * step + 3];
  }
}

bool ReadFile(const char* path, std::vector<std::uint8_t>* bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes->assign(std::istreambuf_iterator<char>(file), {});
  return true;
}

// The bytes of a resource, or of a file read into `fileBytes`; false when there are none.
bool FindPngBytes(const char* name, bool fromResource, std::vector<std::uint8_t>* fileBytes,
                  std::span<const std::uint8_t>* bytes) {
  if (!fromResource) {
    if (!ReadFile(name, fileBytes)) return false;
    *bytes = *fileBytes;
    return true;
  }
  try {
    *bytes = FindDataResource(name);
    return true;
  } catch (const ResourceNotFound&) {
    return false;
  }
}

bool LoadDecoder(std::span<const std::uint8_t> bytes, PngDecoder* png) {
  DecodeScratch scratch;
  if (!DecodePng(bytes, png, &scratch)) return false;
  if (png->ColorType == PNG_COLOR_TYPE_RGB || png->ColorType == PNG_COLOR_TYPE_RGB_ALPHA)
    SplitChannels(scratch.Pixels, png);
  return true;
}

// Bottom-up, tightly packed pixels of `bytesPerPixel` (3 or 4) bytes.
std::vector<std::uint8_t> TextureBuffer(const PngDecoder& png, unsigned bytesPerPixel) {
  const std::uint32_t w = png.Width, h = png.Height;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(w) * h * bytesPerPixel);
  for (std::uint32_t i = 0; i < h; ++i) {
    for (std::uint32_t j = 0; j < w; ++j) {
      const std::uint32_t v = PngPixelRGB(png, j, i);
      std::uint8_t* p = buffer.data() + (static_cast<std::size_t>(h - 1 - i) * w + j) * bytesPerPixel;
      p[0] = v & 0xFF;
      p[1] = (v >> 8) & 0xFF;
      p[2] = (v >> 16) & 0xFF;
      if (bytesPerPixel == 4) p[3] = PngPixelAlpha(png, j, i);
    }
  }
  return buffer;
}

bool CannotLoad(const char* name) {
  const std::string text = std::string("Couldn't load PNG - \"") + name + "\"";
  ShowMessageBox(nullptr, text.c_str(), "BMP Unit", kMessageBoxOk);
  return false;
}

}  // namespace

std::uint32_t PngPixelRGB(const PngDecoder& png, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* p = png.Rows.data() + (static_cast<std::size_t>(y) * png.Width + x) * 3;
  return p[2] | p[1] << 8 | std::uint32_t(p[0]) << 16;
}

std::uint8_t PngPixelAlpha(const PngDecoder& png, std::uint32_t x, std::uint32_t y) {
  return png.AlphaRows[static_cast<std::size_t>(y) * png.Width + x];
}

void LoadTexture(const char* name, std::uint32_t& texture, bool fromResource) {
  LoadPngTexture(name, texture, fromResource);
}

bool LoadPngTexture(const char* name, std::uint32_t& texture, bool fromResource) {
  std::vector<std::uint8_t> fileBytes;
  std::span<const std::uint8_t> bytes;
  return FindPngBytes(name, fromResource, &fileBytes, &bytes) ? LoadPngTexture(bytes, name, texture) : CannotLoad(name);
}

bool LoadPngTexture(std::span<const std::uint8_t> bytes, const char* name, std::uint32_t& texture) {
  PngDecoder png;
  if (!LoadDecoder(bytes, &png)) return CannotLoad(name);
  const auto w = static_cast<std::uint16_t>(png.Width), h = static_cast<std::uint16_t>(png.Height);
  if (png.ColorType == PNG_COLOR_TYPE_RGB_ALPHA) texture = CreateTexture(w, h, GL_RGBA, TextureBuffer(png, 4).data());
  else if (png.ColorType == PNG_COLOR_TYPE_RGB) texture = CreateTexture(w, h, GL_RGB, TextureBuffer(png, 3).data());
  return true;
}

std::uint32_t CreateTexture(std::uint16_t width, std::uint16_t height, std::uint16_t format, const void* pixels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // Rows are packed tightly; an RGB row need not be a multiple of four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (format == GL_RGBA) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  else glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return name;
}
