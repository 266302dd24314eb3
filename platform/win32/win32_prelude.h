#pragma once
// Read before every source of the Windows build (the build passes it with -include): the system
// headers come in once, here, because OpenGL's header pulls them into everything that draws, and
// the system's ChangeDisplaySettings macro would otherwise rename our own call of that name.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef ChangeDisplaySettings
