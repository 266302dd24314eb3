// The setup dialog on Windows: a fixed 625 x 500 form over its background picture, with the
// system's controls. Tab, Enter ("Demo!") and Escape ("Die") work as in any dialog because the
// message loop hands keys to IsDialogMessage.
#include "setup/win32_setup_dialog.h"

#include <png.h>
#include <windows.h>

#include "assets/resource_names.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "platform/signals.h"

namespace {

constexpr int kFormWidth = 625;
constexpr int kFormHeight = 500;
// Without WS_VISIBLE the form stays hidden until show() has filled and placed it, and without a
// sizing frame the user cannot resize it.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW;
constexpr wchar_t kFormClass[] = L"TVorklanDemoSetup";
// The two push buttons use IDOK and IDCANCEL instead, the ids IsDialogMessage sends for Enter and
// Escape.
constexpr int kResolutionId = 100, kVerticalSyncId = 101, kWindowedId = 102;

// Converts UTF-8 in two calls, the first for the length, the second for the text. The length
// counts the terminating zero, so "Demo!" gives 6 and a string of 5, and the second call writes
// its zero onto the string's own terminator. A failed conversion (0) and an empty text (1) both
// give an empty string.
std::wstring Widen(const char* text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
  if (length > 1) MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  return wide;
}

// The picture as a bitmap the form can draw; null when it is missing or unreadable, as the dialog
// works without it.
HBITMAP LoadBackgroundPicture(SIZE* size) {
  try {
    const auto bytes = FindDataResource(kDialogPictureResource.Name);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    // Blue first at four bytes a pixel is the memory layout of a 32-bit BI_RGB bitmap, so libpng
    // can decode straight into the bitmap's own pixels.
    image.format = PNG_FORMAT_BGRA;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(image.width);
    info.bmiHeader.biHeight = -static_cast<LONG>(image.height);  // top row first, as PNG stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!bitmap) {
      // The begun read holds decoder state that png_image_finish_read would release; leaving
      // before that call means releasing it here.
      png_image_free(&image);
      return nullptr;
    }
    // White under any transparency, as the form is.
    png_color white{255, 255, 255};
    // A row stride of 0 means tightly packed rows, which at four bytes a pixel already meet the
    // bitmap's 4-byte row alignment. The call releases the decoder state even when it fails, so
    // just the bitmap is left to delete.
    if (!png_image_finish_read(&image, &white, pixels, 0, nullptr)) {
      DeleteObject(bitmap);
      return nullptr;
    }
    *size = {static_cast<LONG>(image.width), static_cast<LONG>(image.height)};
    // The caller owns the bitmap; the dialog's destructor deletes it.
    return bitmap;
  } catch (const ResourceNotFound&) {
    return nullptr;
  }
}

// Fills the client area with white, then copies the picture unscaled to the top left corner, so a
// smaller or absent picture leaves white around it. BeginPaint and EndPaint also mark the area as
// painted; without them Windows would keep sending WM_PAINT.
void Paint(TVorklanDemoSetup& dialog) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog.Form, &paint);
  RECT client;
  GetClientRect(dialog.Form, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (dialog.BackgroundPicture) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, dialog.BackgroundPicture);
    BitBlt(dc, 0, 0, dialog.PictureSize.cx, dialog.PictureSize.cy, source, 0, 0, SRCCOPY);
    // A bitmap still selected into a device context cannot be deleted later, so the old one goes
    // back before the context is destroyed.
    SelectObject(source, old);
    DeleteDC(source);
  }
  EndPaint(dialog.Form, &paint);
}

LRESULT CALLBACK FormProcedure(HWND form, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages that arrive before WM_NCCREATE has stored the pointer, hence the checks
  // below; those messages fall through to the default handling.
  auto* dialog = reinterpret_cast<TVorklanDemoSetup*>(GetWindowLongPtrW(form, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE:
      // The dialog passes itself as the last argument of CreateWindowExW. The break lets
      // DefWindowProcW answer, as a zero result here would abort the creation.
      SetWindowLongPtrW(form, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
      break;
    case WM_PAINT:
      if (!dialog) break;
      Paint(*dialog);
      return 0;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Text straight on the picture.
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_COMMAND:
      if (!dialog) break;
      // Button clicks and the keys translated by IsDialogMessage arrive here alike. Commands from
      // the other controls are ignored: their state is read when "Demo!" is pressed.
      if (LOWORD(wParam) == IDOK) dialog->DemoButtonClick();
      else if (LOWORD(wParam) == IDCANCEL) dialog->CancelButtonClick();
      return 0;
    case WM_CLOSE:
      if (!dialog) break;
      // Hides the window instead of letting the default handling destroy it, which would leave
      // Form a stale handle. Cancelled keeps the true that FormCreate gave it, so closing counts
      // as cancelling.
      dialog->FormClose();
      return 0;
    default: break;
  }
  return DefWindowProcW(form, message, wParam, lParam);
}

// Makes a visible child at client coordinates of the form. For a child window the menu argument
// carries the control's id. Form and FormFont must exist already, as the control is given both.
HWND Control(TVorklanDemoSetup& dialog, const wchar_t* windowClass, const wchar_t* text, DWORD style, int x, int y,
             int width, int height, int id) {
  HWND control = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, dialog.Form,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(dialog.FormFont), FALSE);
  return control;
}

}  // namespace

// Builds the form from the outside in: class, window, font, picture, controls. FormCreate comes
// last because it sets the check boxes through this class's overrides, which need their handles.
TVorklanDemoSetup::TVorklanDemoSetup() : SetupForm(PlatformDisplay()) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW formClass{};
  formClass.cbSize = sizeof formClass;
  formClass.lpfnWndProc = FormProcedure;
  formClass.hInstance = instance;
  formClass.hIcon = LoadIconW(instance, L"ICONEN");
  formClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  formClass.lpszClassName = kFormClass;
  // For a second dialog in the same process this call fails because the name is taken, and the
  // class registered first serves again.
  RegisterClassExW(&formClass);

  // The form's size is that of its client area. The adjusted rectangle grows outwards, with a
  // negative left and top, so the outer size is taken from the differences of its edges.
  RECT frame{0, 0, kFormWidth, kFormHeight};
  AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
  Form = CreateWindowExW(kFormExStyle, kFormClass, L"Caption", kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, this);
  // Tahoma at 8 points on a 96 dpi screen.
  FormFont = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
  BackgroundPicture = LoadBackgroundPicture(&PictureSize);

  // Created in the order of keyboard focus.
  ResolutionLabel = Control(*this, L"STATIC", L"Resolution:", SS_LEFT, 112, 195, 70, 13, -1);
  // A drop-down list: a mode is chosen, never typed.
  cbResolution = Control(*this, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 184, 192, 201,
                         300, kResolutionId);
  cbVerticalSync =
      Control(*this, L"BUTTON", L"Use Vertical Sync", BS_AUTOCHECKBOX | WS_TABSTOP, 184, 219, 121, 17, kVerticalSyncId);
  cbWindowed = Control(*this, L"BUTTON", L"Windowed", BS_AUTOCHECKBOX | WS_TABSTOP, 184, 242, 121, 17, kWindowedId);
  DemoButton = Control(*this, L"BUTTON", L"Demo!", BS_DEFPUSHBUTTON | WS_TABSTOP, 113, 288, 75, 25, IDOK);
  CancelButton = Control(*this, L"BUTTON", L"Die", BS_PUSHBUTTON | WS_TABSTOP, 286, 288, 75, 25, IDCANCEL);
  NoModeNote = Control(*this, L"STATIC", L"", SS_LEFT, 100, 318, 290, 30, -1);
  ShowWindow(NoModeNote, SW_HIDE);
  FormCreate();
}

TVorklanDemoSetup::~TVorklanDemoSetup() {
  // Destroying the form destroys its controls too, so the font is no longer in use when it is
  // deleted. After RunSetupDialog Form is already null.
  if (Form) DestroyWindow(Form);
  if (BackgroundPicture) DeleteObject(BackgroundPicture);
  if (FormFont) DeleteObject(FormFont);
}

void TVorklanDemoSetup::label(const char* caption) { SetWindowTextW(Form, Widen(caption).c_str()); }

void TVorklanDemoSetup::show() {
  // Centres on the work area, which leaves out the taskbar: in one 1920 pixels wide starting at 0,
  // a 631 pixel frame gets its left edge at (1920 - 631) / 2 = 644.
  RECT work, frame;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(Form, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(Form, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Must precede the focus choice below: filling the list decides whether the resolution box is
  // enabled, and a disabled control cannot take the keyboard.
  FormShow();
  ShowWindow(Form, SW_SHOWNORMAL);
  SetForegroundWindow(Form);
  SetFocus(IsWindowEnabled(cbResolution) ? cbResolution : DemoButton);
}

void TVorklanDemoSetup::FormClose() { ShowWindow(Form, SW_HIDE); }

void TVorklanDemoSetup::ShowModes(const std::vector<std::string>& items, int selected, bool choosable) {
  // Emptied first, since the list is filled anew on every call. The box does not sort, so an
  // item's index stays its row in DisplayModes, which TakeListedMode depends on.
  SendMessageW(cbResolution, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items)
    SendMessageW(cbResolution, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item.c_str()).c_str()));
  SendMessageW(cbResolution, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  EnableWindow(cbResolution, choosable ? TRUE : FALSE);
}

// With nothing selected CB_GETCURSEL gives CB_ERR, which is the -1 the base class expects. The
// placeholder of an empty mode list reads as 0, and TakeListedMode turns that down because there
// is no such row.
int TVorklanDemoSetup::SelectedMode() const { return static_cast<int>(SendMessageW(cbResolution, CB_GETCURSEL, 0, 0)); }

bool TVorklanDemoSetup::IsChecked(CheckBox box) const {
  return SendMessageW(box == CheckBox::VerticalSync ? cbVerticalSync : cbWindowed, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Sets the tick even on a disabled box, which is how "Windowed" is shown ticked and locked when no
// mode is listed.
void TVorklanDemoSetup::SetCheckBox(CheckBox box, bool checked, bool enabled) {
  HWND button = box == CheckBox::VerticalSync ? cbVerticalSync : cbWindowed;
  SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  EnableWindow(button, enabled ? TRUE : FALSE);
}

void TVorklanDemoSetup::ShowNote(const std::string& text) {
  SetWindowTextW(NoModeNote, Widen(text.c_str()).c_str());
  ShowWindow(NoModeNote, text.empty() ? SW_HIDE : SW_SHOW);
}

bool OpenSetupDialogDisplay(std::string*) { return true; }

// Runs the dialog modally: FormClose hides the window, shown() turns false and the loop ends. The
// outcome stays in the dialog's LaunchSettings fields.
void RunSetupDialog(TVorklanDemoSetup& dialog) {
  dialog.show();
  while (dialog.shown()) {
    // Wakes now and then to see a quit request from the console.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 200, QS_ALLINPUT);
    MSG message;
    // Drains the queue completely, because the wait above returns for new input and not for
    // messages already seen but left there.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // A message IsDialogMessageW accepts has been dispatched by it; passing it on would handle
      // it twice.
      if (IsDialogMessageW(dialog.Form, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // A dialog that closed during this pass keeps the outcome of its own button.
    if (TakeQuitSignal() != 0 && dialog.shown()) dialog.CancelButtonClick();
  }
  // Off the screen before the show's window appears.
  DestroyWindow(dialog.Form);
  // Keeps the destructor from destroying the window again and makes shown() false.
  dialog.Form = nullptr;
}
