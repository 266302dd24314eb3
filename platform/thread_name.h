#pragma once
// Names the calling thread for debuggers and process lists, where the system keeps such names.
void NameCurrentThread(const char* name);
