#include "render/music_time.h"

// Written by the frame loop; here because the vector helpers and every scene read it.
double MusicTime = 0;
