#pragma once
// Names the calling thread for debuggers and process lists, where the system keeps such names,
// and raises the priority of the threads that feed the sound device.
void NameCurrentThread(const char* name);
// Gives the calling thread the highest priority the system grants this user without privileges:
// real time where the limits allow it, else the lowest niceness they allow. Returns false when
// nothing better than the default was granted.
bool RaiseCurrentThreadPriority();
