/*
 * Asks the C runtime to give unused heap memory back to the system.
 */
#include <malloc.h>

#include "platform/heap.h"

void ReturnFreedHeapPages() { _heapmin(); }
