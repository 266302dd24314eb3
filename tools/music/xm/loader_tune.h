#pragma once
// The loading screen's tune: a cheerful chip tune in C major, 32 bars in 8 orders.

#include "tools/music/xm/xm_module.h"

XmModule ComposeLoaderTune();
