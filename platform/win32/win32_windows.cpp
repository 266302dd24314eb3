// Window classes, windows and their messages on Windows: the system's own calls. Every class of
// ours shares one native procedure that hands each message to the procedure the class was
// registered with, since the system calls its procedures with a calling convention of its own.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "platform/signals.h"
#include "platform/win32/win32_internal.h"

namespace {

// Filled by RegisterWindowClass under the widened class name and read when a window is created. A
// window keeps its own entry in g_windowProcedures, so unregistering a class does not disturb that
// map.
std::map<std::wstring, WindowProcedure> g_classProcedures;
std::map<HWND, WindowProcedure> g_windowProcedures;
// The procedure of the window being created: it receives messages before CreateWindowEx returns.
WindowProcedure g_creating = nullptr;

using win32_platform::Native;
using win32_platform::Ours;
using win32_platform::Widen;

// The first message of a new window arrives inside CreateWindowExW, before any code here knows its
// handle. That message binds the handle to g_creating; later ones find the entry in the map. A
// window with neither gets the system's default handling.
LRESULT CALLBACK ClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = g_windowProcedures.find(window);
  if (found == g_windowProcedures.end() && g_creating) found = g_windowProcedures.emplace(window, g_creating).first;
  if (found == g_windowProcedures.end()) return DefWindowProcW(window, message, wParam, lParam);
  // Copied out of the map because the call below may destroy the window, and the nested
  // WM_NCDESTROY then erases this entry.
  const WindowProcedure procedure = found->second;
  const LRESULT result = procedure(Ours(window), message, wParam, lParam);
  // WM_NCDESTROY is the last message a window gets, so the entry goes only after the procedure has
  // seen it. Erasing sooner would send the remaining messages to the default procedure.
  if (message == WM_NCDESTROY) g_windowProcedures.erase(window);
  return result;
}

// Posted rather than sent, so the close is handled later from the message loop and not in the
// middle of the pump call that noticed the request.
void PostClose(HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); }

// A quit request from the console asks every window to close, as its close button would.
void TakeQuitRequest() {
  // Taking the signal also clears it, so one request posts one round of WM_CLOSE.
  if (TakeQuitSignal() != 0) win32_platform::ForEachWindow(PostClose);
}

}  // namespace

namespace win32_platform {

void ForEachWindow(void (*visit)(HWND window)) {
  // Collected first: a visit may destroy a window.
  std::vector<HWND> windows;
  // Windows with a parent are left out.
  for (const auto& [window, procedure] : g_windowProcedures)
    if (!GetParent(window)) windows.push_back(window);
  for (HWND window : windows) visit(window);
}

}  // namespace win32_platform

ModuleInstance CurrentModuleInstance() { return GetModuleHandleW(nullptr); }

bool RegisterWindowClass(const WindowClass& windowClass) {
  // A null name is refused here, before Widen would build a string view from it.
  if (!windowClass.ClassName) return false;
  const std::wstring name = Widen(windowClass.ClassName);
  WNDCLASSEXW native{};
  native.cbSize = sizeof native;
  native.style = windowClass.Style;
  // The system only ever sees ClassProcedure; the caller's procedure is kept in g_classProcedures
  // below.
  native.lpfnWndProc = ClassProcedure;
  native.hInstance = static_cast<HINSTANCE>(windowClass.Instance);
  native.hIcon = reinterpret_cast<HICON>(windowClass.Icon);
  native.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  native.hbrBackground = reinterpret_cast<HBRUSH>(windowClass.Background);
  native.lpszClassName = name.c_str();
  // The map is written only after the system accepts the class, so a refused duplicate name keeps
  // the procedure of the first registration.
  if (!RegisterClassExW(&native)) return false;
  g_classProcedures[name] = windowClass.Procedure;
  return true;
}

bool UnregisterWindowClass(const char* className, ModuleInstance instance) {
  const std::wstring name = Widen(className ? className : "");
  // The system refuses while windows of the class still exist; the map entry then stays, and
  // further windows can be created.
  if (!UnregisterClassW(name.c_str(), static_cast<HINSTANCE>(instance))) return false;
  g_classProcedures.erase(name);
  return true;
}

// Grows a client rectangle to the outer one for the given styles. On failure the caller's
// rectangle is unchanged.
bool AdjustWindowRectangle(Rect* rect, std::uint32_t style, bool menu, std::uint32_t exStyle) {
  RECT native{rect->Left, rect->Top, rect->Right, rect->Bottom};
  if (!AdjustWindowRectEx(&native, style, menu, exStyle)) return false;
  *rect = {native.left, native.top, native.right, native.bottom};
  return true;
}

WindowHandle CreatePlatformWindow(std::uint32_t exStyle, const char* className, const char* title, std::uint32_t style,
                                  int x, int y, int width, int height, ModuleInstance instance, void* createParam) {
  const std::wstring name = Widen(className ? className : "");
  const auto procedure = g_classProcedures.find(name);
  // Only classes registered through RegisterWindowClass are accepted, since ClassProcedure needs a
  // procedure to bind.
  if (procedure == g_classProcedures.end()) return nullptr;
  g_creating = procedure->second;
  // The creation parameter reaches the procedure as the first member of the creation record,
  // the way CreationParameters lays it out.
  HWND window = CreateWindowExW(exStyle, name.c_str(), Widen(title ? title : "").c_str(), style, x, y, width, height,
                                nullptr, nullptr, static_cast<HINSTANCE>(instance), createParam);
  // Cleared whether or not creation worked; otherwise a later message for an unknown window would
  // be bound to this class's procedure.
  g_creating = nullptr;
  return window ? Ours(window) : nullptr;
}

bool DestroyPlatformWindow(WindowHandle window) { return DestroyWindow(Native(window)); }

// Reports true whatever the three calls return; ShowWindow's own result tells whether the window
// was visible before, not whether the call succeeded.
bool ShowPlatformWindow(WindowHandle window, int command) {
  ShowWindow(Native(window), command);
  SetForegroundWindow(Native(window));
  SetFocus(Native(window));
  return true;
}

void SetWindowUserData(WindowHandle window, void* data) {
  SetWindowLongPtrW(Native(window), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
}

void* GetWindowUserData(WindowHandle window) {
  return reinterpret_cast<void*>(GetWindowLongPtrW(Native(window), GWLP_USERDATA));
}

bool GetWindowRectangle(WindowHandle window, Rect* outer) {
  RECT native;
  if (!GetWindowRect(Native(window), &native)) return false;
  *outer = {native.left, native.top, native.right, native.bottom};
  return true;
}

bool GetClientSize(WindowHandle window, int* width, int* height) {
  RECT native;
  if (!GetClientRect(Native(window), &native)) return false;
  *width = native.right - native.left;
  *height = native.bottom - native.top;
  return true;
}

bool PeekWindowMessage(WindowMessage* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax,
                       std::uint32_t remove) {
  // Done before looking at the queue, so a WM_CLOSE posted for a quit request can be found by this
  // very call.
  TakeQuitRequest();
  MSG native;
  // A null window takes messages for any window of this thread. Of the remove flags only
  // kPeekRemove is passed on; without it the message stays queued.
  if (!PeekMessageW(&native, Native(window), filterMin, filterMax, (remove & kPeekRemove) ? PM_REMOVE : PM_NOREMOVE))
    return false;
  *message = {Ours(native.hwnd), native.message, native.wParam, native.lParam};
  return true;
}

bool TranslateWindowMessage(const WindowMessage* message) {
  MSG native{Native(message->Window), message->Message, message->WParam, message->LParam, 0, {}};
  return TranslateMessage(&native);
}

MessageResult DispatchWindowMessage(const WindowMessage* message) {
  // WindowMessage carries neither time nor pointer position: the time is that of the last message
  // retrieved, and the position is left zero.
  MSG native{Native(message->Window),
             message->Message,
             message->WParam,
             message->LParam,
             static_cast<DWORD>(GetMessageTime()),
             {}};
  return DispatchMessageW(&native);
}

// True does not promise a message, as the wait may simply have timed out. Messages a peek has
// already seen but left queued do not end the wait, so empty the queue before calling.
bool WaitWindowMessage() {
  // Wakes at least every 50 ms to look for a quit request from the console.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  TakeQuitRequest();
  return true;
}

// Returns as soon as the message is queued; SendWindowMessage instead waits for the procedure's
// result.
bool PostWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  return PostMessageW(Native(window), message, wParam, lParam);
}

MessageResult SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  return SendMessageW(Native(window), message, wParam, lParam);
}

MessageResult DefaultWindowProcedure(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
  return DefWindowProcW(Native(window), message, wParam, lParam);
}
