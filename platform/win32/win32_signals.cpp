// Quit requests on Windows come from the console (Ctrl+C, Ctrl+Break, its window closing, the
// session ending). There is no toggle signal: other programs post the show's window the toggle
// message (kMsgUser + 1) instead.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "platform/signals.h"

namespace {

std::atomic<int> g_quitSignal{0};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  g_quitSignal = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
  // A console that closes ends the process once this returns: give the show a moment to go.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(2000);
  return TRUE;
}

}  // namespace

void CatchQuitSignals() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

int TakeQuitSignal() { return g_quitSignal.exchange(0); }

bool QuitSignalPending() { return g_quitSignal != 0; }

bool TakeToggleRequest() { return false; }
