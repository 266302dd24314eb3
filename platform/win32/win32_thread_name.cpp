#include <windows.h>

#include <string>

#include "platform/thread_name.h"
#include "platform/win32/win32_internal.h"

// Thread descriptions came with Windows 10: looked up, so the executable still starts on older ones.
void NameCurrentThread(const char* name) {
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (!kernel) return;
  auto set = reinterpret_cast<SetDescription>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetThreadDescription")));
  if (set) set(GetCurrentThread(), win32_platform::Widen(name).c_str());
}

// Within the process's normal class every thread may take the top of the range unprivileged.
bool RaiseCurrentThreadPriority() { return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL) != 0; }
