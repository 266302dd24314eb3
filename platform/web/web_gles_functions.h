#pragma once
// The OpenGL ES 2 functions (WebGL 1 offers the same) that the fixed-function layer draws with,
// looked up by name, so the layer runs on a browser's WebGL and, in tests, on Mesa's GLES through
// EGL. They are called through this table because the layer itself defines the desktop names
// (glEnable, glBindTexture, ...) that the show calls.
#include <cstddef>

// Enumerants of OpenGL ES 2 that desktop OpenGL 1.1 does not have.
constexpr unsigned kGlesArrayBuffer = 0x8892;
constexpr unsigned kGlesStreamDraw = 0x88E0;
constexpr unsigned kGlesFragmentShader = 0x8B30;
constexpr unsigned kGlesVertexShader = 0x8B31;
constexpr unsigned kGlesCompileStatus = 0x8B81;
constexpr unsigned kGlesLinkStatus = 0x8B82;
constexpr unsigned kGlesTexture0 = 0x84C0;
constexpr unsigned kGlesClampToEdge = 0x812F;
constexpr unsigned kGlesAliasedPointSizeRange = 0x846D;

struct GlesFunctions {
  void (*ActiveTexture)(unsigned texture);
  void (*AttachShader)(unsigned program, unsigned shader);
  void (*BindAttribLocation)(unsigned program, unsigned index, const char* name);
  void (*BindBuffer)(unsigned target, unsigned buffer);
  void (*BindTexture)(unsigned target, unsigned texture);
  void (*BlendFunc)(unsigned source, unsigned destination);
  void (*BufferData)(unsigned target, std::ptrdiff_t size, const void* data, unsigned usage);
  void (*Clear)(unsigned mask);
  void (*ClearColor)(float red, float green, float blue, float alpha);
  void (*ClearDepthf)(float depth);
  void (*ColorMask)(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha);
  void (*CompileShader)(unsigned shader);
  void (*CopyTexSubImage2D)(unsigned target, int level, int xOffset, int yOffset, int x, int y, int width, int height);
  unsigned (*CreateProgram)();
  unsigned (*CreateShader)(unsigned type);
  void (*DeleteBuffers)(int count, const unsigned* buffers);
  void (*DeleteProgram)(unsigned program);
  void (*DeleteShader)(unsigned shader);
  void (*DeleteTextures)(int count, const unsigned* textures);
  void (*Disable)(unsigned capability);
  void (*DrawArrays)(unsigned mode, int first, int count);
  void (*Enable)(unsigned capability);
  void (*EnableVertexAttribArray)(unsigned index);
  void (*Finish)();
  void (*Flush)();
  void (*GenBuffers)(int count, unsigned* buffers);
  void (*GenTextures)(int count, unsigned* textures);
  unsigned (*GetError)();
  void (*GetFloatv)(unsigned name, float* values);
  void (*GetProgramiv)(unsigned program, unsigned name, int* value);
  void (*GetShaderInfoLog)(unsigned shader, int size, int* length, char* log);
  void (*GetShaderiv)(unsigned shader, unsigned name, int* value);
  const unsigned char* (*GetString)(unsigned name);
  int (*GetUniformLocation)(unsigned program, const char* name);
  void (*LinkProgram)(unsigned program);
  void (*PixelStorei)(unsigned name, int value);
  void (*ReadPixels)(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels);
  void (*Scissor)(int x, int y, int width, int height);
  void (*ShaderSource)(unsigned shader, int count, const char* const* sources, const int* lengths);
  void (*TexImage2D)(unsigned target, int level, int internalFormat, int width, int height, int border, unsigned format,
                     unsigned type, const void* pixels);
  void (*TexParameteri)(unsigned target, unsigned name, int value);
  void (*Uniform1f)(int location, float value);
  void (*Uniform1i)(int location, int value);
  void (*UseProgram)(unsigned program);
  void (*VertexAttribPointer)(unsigned index, int size, unsigned type, unsigned char normalized, int stride,
                              const void* offset);
  void (*Viewport)(int x, int y, int width, int height);
};

// Fills every entry with `lookup` (eglGetProcAddress, emscripten_webgl_get_proc_address). Returns
// the name of the first function it could not find, or null when all were found.
const char* LoadGlesFunctions(GlesFunctions* functions, void* (*lookup)(const char* name));
