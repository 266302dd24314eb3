// The show's "DATA" resources, compiled into the executable by the resource script the build
// makes (cmake/embed_resources.cmake).
#include <windows.h>

#include "platform/resources.h"
#include "platform/win32/win32_internal.h"

namespace win32_platform {

std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

}  // namespace win32_platform

std::span<const std::uint8_t> FindDataResource(std::string_view name) {
  const std::wstring wide = win32_platform::Widen(name);
  HRSRC found = FindResourceW(nullptr, wide.c_str(), L"DATA");
  HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) throw ResourceNotFound(std::string(name));
  // Resources stay mapped with the executable for the whole run.
  return {static_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(SizeofResource(nullptr, found))};
}
