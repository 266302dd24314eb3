// A program in a page runs on the page's one thread (threads need memory shared between them,
// which a page gets only from servers that send the headers for it): there is no thread to name
// or to raise.
#include "platform/thread_name.h"

void NameCurrentThread(const char*) {}

bool RaiseCurrentThreadPriority() { return false; }
