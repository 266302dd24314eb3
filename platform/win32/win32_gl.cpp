// Pixel formats, WGL contexts, buffer swaps and the swap interval on Windows. A device context of
// ours is the window's own (its class keeps one), released when the window goes.
#include <windows.h>

#include <cstring>

#include "platform/win32/win32_internal.h"

namespace {

using win32_platform::NativeDc;

using SwapIntervalExt = BOOL(WINAPI*)(int interval);
using ExtensionsStringExt = const char*(WINAPI*)();
// Set by LookupSwapIntervalFunction and called through SetSwapInterval; null until a lookup has
// succeeded.
SwapIntervalExt g_swapInterval = nullptr;

// Fields not set here stay zero. The same request should go to both choosing and setting, since
// each builds its descriptor anew from it.
PIXELFORMATDESCRIPTOR DescriptorOf(const PixelFormatRequest& request) {
  PIXELFORMATDESCRIPTOR descriptor{};
  descriptor.nSize = sizeof descriptor;
  descriptor.nVersion = 1;
  descriptor.dwFlags = request.Flags;
  descriptor.iPixelType = request.PixelType;
  descriptor.cColorBits = request.ColorBits;
  descriptor.cAlphaBits = request.AlphaBits;
  descriptor.cAccumBits = request.AccumBits;
  descriptor.cDepthBits = request.DepthBits;
  descriptor.cStencilBits = request.StencilBits;
  descriptor.cAuxBuffers = request.AuxBuffers;
  descriptor.iLayerType = request.LayerType;
  return descriptor;
}

template <typename Function>
Function LookUp(const char* name) {
  // wglGetProcAddress finds extension functions only while a context is current. The step through
  // void* avoids a direct cast between unrelated function types.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

// Wraps the driver's function, whose WINAPI calling convention and BOOL result differ from a plain
// function returning bool.
bool SetSwapInterval(int interval) { return g_swapInterval && g_swapInterval(interval); }

}  // namespace

DeviceContextHandle GetDeviceContext(WindowHandle window) {
  return reinterpret_cast<DeviceContextHandle>(GetDC(win32_platform::Native(window)));
}

bool ReleaseDeviceContext(WindowHandle window, DeviceContextHandle dc) {
  return ReleaseDC(win32_platform::Native(window), NativeDc(dc)) == 1;
}

// The system picks the nearest format it has, which may differ from the request; 0 means failure.
int ChoosePixelFormatFor(DeviceContextHandle dc, const PixelFormatRequest* request) {
  const PIXELFORMATDESCRIPTOR descriptor = DescriptorOf(*request);
  return ChoosePixelFormat(NativeDc(dc), &descriptor);
}

// Must come before CreateRenderContext, and the system lets a window's pixel format be set only
// once.
bool SetPixelFormatOf(DeviceContextHandle dc, int format, const PixelFormatRequest* request) {
  const PIXELFORMATDESCRIPTOR descriptor = DescriptorOf(*request);
  return SetPixelFormat(NativeDc(dc), format, &descriptor);
}

RenderContextHandle CreateRenderContext(DeviceContextHandle dc) {
  return reinterpret_cast<RenderContextHandle>(wglCreateContext(NativeDc(dc)));
}

bool MakeRenderContextCurrent(DeviceContextHandle dc, RenderContextHandle rc) {
  // With a null rc the dc is dropped too, which releases the thread's current context whatever dc
  // was passed.
  return wglMakeCurrent(rc ? NativeDc(dc) : nullptr, reinterpret_cast<HGLRC>(rc));
}

bool DeleteRenderContext(RenderContextHandle rc) { return wglDeleteContext(reinterpret_cast<HGLRC>(rc)); }

bool SwapDeviceBuffers(DeviceContextHandle dc) { return SwapBuffers(NativeDc(dc)); }

// Call it after MakeRenderContextCurrent has succeeded; without a current context it returns null
// at once. What it hands out is the wrapper SetSwapInterval, not the driver's own pointer.
SwapIntervalFunction LookupSwapIntervalFunction() {
  if (!wglGetCurrentContext()) return nullptr;
  // Offered when the driver names the extension; a driver without the list may still have it.
  if (auto extensions = LookUp<ExtensionsStringExt>("wglGetExtensionsStringEXT")) {
    const char* list = extensions();
    if (!list || !std::strstr(list, "WGL_EXT_swap_control")) return nullptr;
  }
  g_swapInterval = LookUp<SwapIntervalExt>("wglSwapIntervalEXT");
  return g_swapInterval ? SetSwapInterval : nullptr;
}
