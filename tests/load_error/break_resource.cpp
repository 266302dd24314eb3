// Writes a copy of a Windows executable whose "DATA" resource NAME is cut short by BYTES, as a
// damaged download would leave it, for the load error test under Wine.
//
//   break_resource IN.exe OUT.exe NAME BYTES
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Passing -1 makes the call count the terminating null too, so "DATA" gives a length of 5 and the
// final resize brings it back to 4.
std::wstring Widen(const char* text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length) - 1);
  return wide;
}

// Returns 1 so that main can report and exit in one statement; wrong usage exits with 2 instead.
int Fail(const char* what) {
  std::fprintf(stderr, "break_resource: %s (error %lu)\n", what, GetLastError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: break_resource IN.exe OUT.exe NAME BYTES\n", stderr);
    return 2;
  }
  const std::wstring in = Widen(argv[1]), out = Widen(argv[2]), name = Widen(argv[3]);
  const long cut = std::strtol(argv[4], nullptr, 10);
  // Mapped as data only: the resources can be read, but no code of the executable runs.
  HMODULE module = LoadLibraryExW(in.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return Fail("cannot read the executable");
  HRSRC found = FindResourceW(module, name.c_str(), L"DATA");
  if (!found) return Fail("no such resource");
  const DWORD size = SizeofResource(module, found);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  // The sign is tested before the cast to unsigned. Of 100 bytes at most 99 can be cut, so at
  // least one stays.
  if (!bytes || cut <= 0 || static_cast<DWORD>(cut) >= size) return Fail("nothing to cut");
  // Copied out because the bytes lie in the module's mapping, which FreeLibrary ends.
  std::vector<char> kept(bytes, bytes + size - cut);
  FreeLibrary(module);
  if (!CopyFileW(in.c_str(), out.c_str(), FALSE)) return Fail("cannot copy the executable");
  // FALSE keeps the copy's other resources.
  HANDLE update = BeginUpdateResourceW(out.c_str(), FALSE);
  if (!update) return Fail("cannot open the copy");
  if (!UpdateResourceW(update, L"DATA", name.c_str(), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), kept.data(),
                       static_cast<DWORD>(kept.size())))
    return Fail("cannot replace the resource");
  // FALSE commits the queued replacement; TRUE would discard it.
  if (!EndUpdateResourceW(update, FALSE)) return Fail("cannot write the copy");
  return 0;
}
