#pragma once
// The statistics dock of the PA window; the parts that need no window live
// in the engine beside the statistics.
#include "engine/pa/framework/PAStatLists.h"
