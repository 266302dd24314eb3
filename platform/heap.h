#pragma once
// Hands the pages of freed heap blocks back to the system. The allocator keeps them for reuse,
// and after a burst that is over (the driver compiling a new scene's shaders, a sound that has
// played out) they are mostly holes nothing will fill soon. Takes a few milliseconds.
void ReturnFreedHeapPages();
