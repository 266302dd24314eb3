/*
 * Hands free heap memory back to the system under glibc; elsewhere does nothing.
 */
#include "platform/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>

void ReturnFreedHeapPages() { malloc_trim(0); }
#else
void ReturnFreedHeapPages() {}
#endif
