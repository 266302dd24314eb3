#pragma once
// The stand-in for the windowing platform the show was designed on: window classes, windows that
// receive messages through a window procedure, display settings, an OpenGL context per window,
// message boxes and a millisecond tick count. Today it runs on SDL2; a native Windows backend can
// implement the same calls. The show's window and frame-loop code read like the design because
// these calls keep its shape; only their names are ours.
#include <cstdint>

struct PlatformWindow;
struct PlatformIcon;
struct PlatformContext;

using WindowHandle = PlatformWindow*;
using DeviceContextHandle = PlatformWindow*;  // a window draws through itself
using RenderContextHandle = PlatformContext*;
using IconHandle = PlatformIcon*;
using ModuleInstance = void*;

using MessageResult = std::intptr_t;
using WindowProcedure = MessageResult (*)(WindowHandle, std::uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam);

// Messages, with the numbers a window procedure of the original platform sees.
constexpr std::uint32_t kMsgCreate = 0x0001;
constexpr std::uint32_t kMsgNcCreate = 0x0081;  // sent before kMsgCreate
constexpr std::uint32_t kMsgSize = 0x0005;
constexpr std::uint32_t kMsgClose = 0x0010;
constexpr std::uint32_t kMsgQuit = 0x0012;
constexpr std::uint32_t kMsgKeyDown = 0x0100;
constexpr std::uint32_t kMsgKeyUp = 0x0101;
constexpr std::uint32_t kMsgChar = 0x0102;
constexpr std::uint32_t kMsgSysKeyDown = 0x0104;
constexpr std::uint32_t kMsgSysKeyUp = 0x0105;
constexpr std::uint32_t kMsgSysCommand = 0x0112;
constexpr std::uint32_t kMsgUser = 0x0400;

constexpr std::uintptr_t kSizeRestored = 0;
constexpr std::uintptr_t kSizeMinimized = 1;
constexpr std::uintptr_t kSizeMaximized = 2;

constexpr std::uintptr_t kSysCommandClose = 0xF060;
constexpr std::uintptr_t kSysCommandScreenSave = 0xF140;
constexpr std::uintptr_t kSysCommandMonitorPower = 0xF170;

// Virtual-key codes.
constexpr std::uintptr_t kKeyEscape = 27;
constexpr std::uintptr_t kKeyF4 = 0x73;

constexpr std::uint32_t kClassHorizontalRedraw = 0x0002;
constexpr std::uint32_t kClassVerticalRedraw = 0x0001;
constexpr std::uint32_t kClassOwnDeviceContext = 0x0020;

constexpr std::uint32_t kStyleOverlappedWindow = 0x00CF0000;
constexpr std::uint32_t kStylePopup = 0x80000000;
constexpr std::uint32_t kStyleExAppWindow = 0x00040000;
constexpr std::uint32_t kStyleExTopmost = 0x00000008;

constexpr int kShowNormal = 1;

constexpr std::uint32_t kMessageBoxOk = 0x00;
constexpr std::uint32_t kMessageBoxIconWarning = 0x30;

constexpr std::uint32_t kPeekRemove = 1;

struct Rect {
  std::int32_t Left, Top, Right, Bottom;
};

struct WindowClass {
  std::uint32_t Size;
  std::uint32_t Style;
  WindowProcedure Procedure;
  ModuleInstance Instance;
  IconHandle Icon;
  std::uintptr_t Background;
  const char* ClassName;
};

struct CreationParameters {
  void* CreateParam;  // what the creator passed, seen by the procedure at kMsgCreate
};

struct WindowMessage {
  WindowHandle Window;
  std::uint32_t Message;
  std::uintptr_t WParam;
  std::intptr_t LParam;
};

// Display settings: the fields of the original record that the show reads and writes.
constexpr std::uint32_t kDisplaySettingsSize = 156;
constexpr std::uint32_t kFieldBitsPerPixel = 0x00040000;
constexpr std::uint32_t kFieldWidth = 0x00080000;
constexpr std::uint32_t kFieldHeight = 0x00100000;
constexpr std::uint32_t kFieldFrequency = 0x00400000;
constexpr std::int32_t kCurrentSettings = -1;  // mode number for the mode in use

constexpr std::uint32_t kChangeTest = 0x02;
constexpr std::uint32_t kChangeFullscreen = 0x04;
constexpr std::int32_t kChangeSuccessful = 0;
constexpr std::int32_t kChangeFailed = -1;
constexpr std::int32_t kChangeBadMode = -2;

struct DisplaySettings {
  std::uint32_t Size;
  std::uint32_t Fields;
  std::uint32_t BitsPerPixel;
  std::uint32_t Width;
  std::uint32_t Height;
  std::uint32_t DisplayFlags;
  std::uint32_t Frequency;
};

// Pixel format request: the members the show fills.
constexpr std::uint32_t kPixelDrawToWindow = 0x04;
constexpr std::uint32_t kPixelSupportOpenGL = 0x20;
constexpr std::uint32_t kPixelDoubleBuffer = 0x01;
constexpr std::uint8_t kPixelTypeRgba = 0;
constexpr std::uint8_t kMainPlane = 0;

struct PixelFormatRequest {
  std::uint16_t Size;
  std::uint16_t Version;
  std::uint32_t Flags;
  std::uint8_t PixelType;
  std::uint8_t ColorBits;
  std::uint8_t AlphaBits;
  std::uint8_t AccumBits;
  std::uint8_t DepthBits;
  std::uint8_t StencilBits;
  std::uint8_t AuxBuffers;
  std::uint8_t LayerType;
};

using SwapIntervalFunction = bool (*)(int interval);

ModuleInstance CurrentModuleInstance();

// Window classes: registering a name twice fails, as does unregistering an unknown one.
bool RegisterWindowClass(const WindowClass& windowClass);
bool UnregisterWindowClass(const char* className, ModuleInstance instance);
IconHandle LoadIconResource(ModuleInstance instance, const char* name);  // null when not found

// Adds the frame of a decorated window around a client rectangle.
bool AdjustWindowRectangle(Rect* rect, std::uint32_t style, bool menu, std::uint32_t exStyle);
// Creates a hidden window; its procedure receives kMsgCreate with lParam pointing to the
// CreationParameters before this returns. Null on failure.
WindowHandle CreatePlatformWindow(std::uint32_t exStyle, const char* className, const char* title, std::uint32_t style,
                                  int x, int y, int width, int height, ModuleInstance instance, void* createParam);
bool DestroyPlatformWindow(WindowHandle window);
bool ShowPlatformWindow(WindowHandle window, int command);
void SetWindowUserData(WindowHandle window, void* data);
void* GetWindowUserData(WindowHandle window);
// The window's outer rectangle and its client size, as the window system has them.
bool GetWindowRectangle(WindowHandle window, Rect* outer);
bool GetClientSize(WindowHandle window, int* width, int* height);

// Messages. Input reaches a window only while the pump runs.
bool PeekWindowMessage(WindowMessage* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax,
                       std::uint32_t remove);
bool TranslateWindowMessage(const WindowMessage* message);
MessageResult DispatchWindowMessage(const WindowMessage* message);
bool WaitWindowMessage();
bool PostWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
MessageResult SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam);
MessageResult DefaultWindowProcedure(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);

// Display settings of the default display.
bool EnumerateDisplaySettings(std::int32_t modeNumber, DisplaySettings* settings);
std::int32_t ChangeDisplaySettings(const DisplaySettings* settings, std::uint32_t flags);
int ShowPointer(bool show);  // returns the display counter, visible while >= 0

// OpenGL on a window.
DeviceContextHandle GetDeviceContext(WindowHandle window);
bool ReleaseDeviceContext(WindowHandle window, DeviceContextHandle dc);
int ChoosePixelFormatFor(DeviceContextHandle dc, const PixelFormatRequest* request);  // 0 on failure
bool SetPixelFormatOf(DeviceContextHandle dc, int format, const PixelFormatRequest* request);
RenderContextHandle CreateRenderContext(DeviceContextHandle dc);
bool MakeRenderContextCurrent(DeviceContextHandle dc, RenderContextHandle rc);  // rc null: none current
bool DeleteRenderContext(RenderContextHandle rc);
bool SwapDeviceBuffers(DeviceContextHandle dc);
// The swap-interval setter when the driver can set an interval, else null.
SwapIntervalFunction LookupSwapIntervalFunction();

// Modal message box with no owner. Where no display can show one, caption and text go to
// standard error and the program goes on.
int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, std::uint32_t style);
using MessageBoxObserver = void (*)(const char* text, const char* caption, std::uint32_t style);
// Tests watch message boxes instead of showing them; null restores the real ones.
void SetMessageBoxObserver(MessageBoxObserver observer);

std::uint32_t TickCount();  // milliseconds

// Asks the system to wake sleeping threads to the millisecond while the show runs: Windows wakes
// them on its 15.6 ms tick unless a program asks, and frame pacing sleeps until a frame is due.
// True when the request was made; each such call is matched by one EndFineTimer. Systems whose
// sleeps are fine already have nothing to do and say false.
bool BeginFineTimer();
void EndFineTimer();

// Points standard output and error at the console the program was started from, where the system
// gives a program of the desktop none of its own (Windows); a stream the parent redirected to a file
// or pipe stays where it goes. Nothing to do elsewhere.
void ConnectStandardStreams();

// Windows made between these two calls are drawn at the desktop's scale by the system, as it draws
// a program that knows nothing of scales (the setup dialog, laid out in pixels of a 96 dpi
// desktop); the rest keep one pixel per pixel, as the program's manifest asks. Nothing to do where
// windows are not scaled, or where Windows is older than 10.
void BeginSystemScaledWindows();
void EndSystemScaledWindows();

// Why no window can appear here, or null when the window system has a display to show on.
const char* MissingDisplayReason();

// Puts the desktop's display mode back and shows the pointer, for the ways out that skip the
// normal teardown (an error escaping the show, a fatal signal).
void RestoreDisplayForExit();

// Closes the window system at program end; the desktop's display mode comes back with it.
void ShutdownPlatform();
