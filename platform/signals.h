#pragma once
// Requests other programs send by signal: to switch the show between full screen and a window
// (SIGUSR1), and to quit (SIGINT, SIGTERM). The toggle is caught from the process's first
// instruction on; the quit signals once a program asks for it, until then they end the process.
// A request waits, once, until it is taken.

// From now on SIGINT and SIGTERM are kept as a quit request instead of ending the process.
void CatchQuitSignals();
// The quit signal received since the last call (the latest, if several came), or 0.
int TakeQuitSignal();
// Whether a quit signal waits to be taken; it stays waiting.
bool QuitSignalPending();
// True once for each toggle signal received since the last call (several count as one).
bool TakeToggleRequest();
