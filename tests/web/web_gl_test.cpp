// The fixed-function layer on Mesa's OpenGL ES, beside Mesa's own OpenGL 1.1: the same calls must
// give the same pictures, and the calls OpenGL refuses must be refused.
#include "platform/web/web_gl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/web_gles_functions.h"
#include "tests/web/egl_context.h"
#include "tests/web/gl11_cases.h"

namespace {

constexpr int kSurface = 256;

struct Difference {
  double Mean = 0;      // of every channel, in levels
  double ShareOff = 0;  // of pixels with a channel off by more than kFar levels
  int Largest = 0;
};
constexpr int kFar = 16;

Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  Difference d;
  std::size_t off = 0;
  for (std::size_t p = 0; p < a.size(); p += 4) {
    int largest = 0;
    for (std::size_t c = 0; c < 4; ++c) {
      const int delta = std::abs(a[p + c] - b[p + c]);
      d.Mean += delta;
      largest = std::max(largest, delta);
    }
    d.Largest = std::max(d.Largest, largest);
    if (largest > kFar) ++off;
  }
  d.Mean /= static_cast<double>(a.size());
  d.ShareOff = static_cast<double>(off) / static_cast<double>(a.size() / 4);
  return d;
}

// For a look at a failure: the picture, bottom row first as read, written top row first.
void WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), -width * 4, nullptr);
}

class WebGlLayer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    context_ = std::make_unique<EglContext>(EglContext::Api::Gles2, kSurface, kSurface);
    ASSERT_EQ(context_->Failure(), "");
    GlesFunctions gles{};
    ASSERT_EQ(LoadGlesFunctions(&gles, EglContext::Lookup), nullptr);
    ASSERT_EQ(StartFixedFunctionLayer(gles, kSurface, kSurface), "");
    references_ = std::filesystem::temp_directory_path() / ("gl11_reference." + std::to_string(getpid()));
    std::filesystem::create_directories(references_);
    const std::string command = std::string(TROV_GL11_REFERENCE) + " " + references_.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static void TearDownTestSuite() {
    StopFixedFunctionLayer();
    context_.reset();
    std::filesystem::remove_all(references_);
  }
  void SetUp() override { glGetError(); }

  static std::vector<std::uint8_t> Reference(const Gl11Case& c) {
    std::ifstream in(references_ / (std::string(c.Name) + ".rgba"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static std::unique_ptr<EglContext> context_;
  static std::filesystem::path references_;
};
std::unique_ptr<EglContext> WebGlLayer::context_;
std::filesystem::path WebGlLayer::references_;

TEST_F(WebGlLayer, DrawsWhatMesaDraws) {
  for (const Gl11Case& c : Gl11Cases()) {
    SCOPED_TRACE(c.Name);
    const auto reference = Reference(c);
    const auto drawn = DrawGl11Case(c);
    ASSERT_EQ(reference.size(), drawn.size());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const Difference d = Compare(reference, drawn);
    std::printf("%-22s mean %.3f levels, %.2f%% of pixels off by more than %d, largest %d\n", c.Name, d.Mean,
                100 * d.ShareOff, kFar, d.Largest);
    // Rounding differs by a level here and there (blending, filtering), and the two rasterisers
    // may decide a pixel on a wide line's edge differently; a wrong colour, vertex or size
    // changes whole areas.
    EXPECT_LT(d.Mean, 0.5);
    EXPECT_LE(d.ShareOff, 0.001);
    if (d.ShareOff > 0) {
      WritePng(std::string(c.Name) + ".mesa.png", c.Width, c.Height, reference);
      WritePng(std::string(c.Name) + ".layer.png", c.Width, c.Height, drawn);
    }
  }
}

// Read back in RGB, rows padded to the pack alignment, the picture is the RGBA one less alpha.
TEST_F(WebGlLayer, ReadsBackRgbRowsPaddedToTheAlignment) {
  const Gl11Case& c = Gl11Cases().front();
  const auto rgba = DrawGl11Case(c);
  constexpr int kWidth = 13, kHeight = 5;  // an odd width, so rows need padding
  for (int alignment : {1, 2, 4, 8}) {
    SCOPED_TRACE(alignment);
    const int stride = (kWidth * 3 + alignment - 1) / alignment * alignment;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(stride) * kHeight, 0xEE);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        for (int channel = 0; channel < 3; ++channel)
          ASSERT_EQ(rgb[y * stride + x * 3 + channel], rgba[(y * c.Width + x) * 4 + channel]) << x << "," << y;
      }
    }
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

struct Refusal {
  const char* What;
  void (*Calls)();
  GLenum Error;
};

const Refusal kRefusals[] = {
    {"glEnd without glBegin", [] { glEnd(); }, GL_INVALID_OPERATION},
    {"glBegin inside glBegin",
     [] {
       glBegin(GL_LINES);
       glBegin(GL_LINES);
       glEnd();
     },
     GL_INVALID_OPERATION},
    {"a matrix call inside glBegin",
     [] {
       glBegin(GL_LINES);
       glLoadIdentity();
       glEnd();
     },
     GL_INVALID_OPERATION},
    {"popping the last matrix", [] { glPopMatrix(); }, GL_STACK_UNDERFLOW},
    {"a matrix past the stack's depth",
     [] {
       for (int i = 0; i < 32; ++i) glPushMatrix();
       for (int i = 0; i < 31; ++i) glPopMatrix();
     },
     GL_STACK_OVERFLOW},
    {"popping attributes never pushed", [] { glPopAttrib(); }, GL_STACK_UNDERFLOW},
    {"a capability the layer does not draw", [] { glEnable(GL_DEPTH_TEST); }, GL_INVALID_ENUM},
    {"a texture environment the layer does not draw", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL); },
     GL_INVALID_ENUM},
    {"an RGBA texture from RGB data",
     [] {
       GLuint texture = 0;
       glGenTextures(1, &texture);
       glBindTexture(GL_TEXTURE_2D, texture);
       const unsigned char texel[4] = {};
       glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
       glDeleteTextures(1, &texture);
     },
     GL_INVALID_OPERATION},
    {"a viewport of negative width", [] { glViewport(0, 0, -1, 4); }, GL_INVALID_VALUE},
    {"an image for the default texture",
     [] {
       glBindTexture(GL_TEXTURE_2D, 0);
       glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
     },
     GL_INVALID_OPERATION},
};

// The first error is kept until read, as OpenGL keeps it, and reading clears it.
TEST_F(WebGlLayer, RefusesWhatOpenGlRefuses) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.What);
    r.Calls();
    glLineWidth(-1);  // a second error, which must not replace the first
    EXPECT_EQ(glGetError(), r.Error);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

}  // namespace

namespace {

std::vector<std::uint8_t> ReadPng(const std::string& path, int* width, int* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return pixels;
}

// The contact sheet of the whole show (24 moments, every scene) drawn by trov-capture through
// Mesa's OpenGL and through the layer: the same frames, up to a pixel here and there.
TEST(WebGlLayerShow, ContactSheetMatchesMesa) {
  const std::string mesa = "sheet.mesa.png", layer = "sheet.layer.png";
  for (const auto& [tool, out] : {std::pair{TROV_CAPTURE, mesa}, std::pair{TROV_CAPTURE_LAYER, layer}}) {
    const std::string command = std::string(tool) + " --sheet " + out + " --size 200x150 --fps 15 > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  int width = 0, height = 0, layerWidth = 0, layerHeight = 0;
  const auto reference = ReadPng(mesa, &width, &height);
  const auto drawn = ReadPng(layer, &layerWidth, &layerHeight);
  ASSERT_FALSE(reference.empty());
  ASSERT_EQ(std::make_pair(width, height), std::make_pair(layerWidth, layerHeight));
  const Difference d = Compare(reference, drawn);
  std::printf("contact sheet: mean %.3f levels, %.3f%% of pixels off by more than %d\n", d.Mean, 100 * d.ShareOff,
              kFar);
  EXPECT_LT(d.Mean, 0.1);
  EXPECT_LE(d.ShareOff, 0.001);
}

}  // namespace
