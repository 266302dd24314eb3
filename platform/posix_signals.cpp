#include <csignal>

#include "platform/signals.h"

namespace {

volatile std::sig_atomic_t g_quitSignal = 0;
volatile std::sig_atomic_t g_togglePending = 0;

void OnQuitSignal(int signal) { g_quitSignal = signal; }
void OnToggleSignal(int) { g_togglePending = 1; }

void Catch(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

// Runs before any library's initialiser and before main: a toggle signal sent the moment the
// process appears must not end it with the signal's default action.
void CatchToggleSignal() { Catch(SIGUSR1, OnToggleSignal); }

[[gnu::used, gnu::section(".preinit_array")]] void (*g_catchToggleEarly)() = CatchToggleSignal;

}  // namespace

void CatchQuitSignals() {
  Catch(SIGINT, OnQuitSignal);
  Catch(SIGTERM, OnQuitSignal);
}

int TakeQuitSignal() {
  const int signal = g_quitSignal;
  if (signal != 0) g_quitSignal = 0;
  return signal;
}

bool QuitSignalPending() { return g_quitSignal != 0; }

bool TakeToggleRequest() {
  if (!g_togglePending) return false;
  g_togglePending = 0;
  return true;
}
