#pragma once
// The palette lives in the foundation, where the report tables draw cursors too.
#include "widgets/foundation/LabelColorTable.h"

// Palette entry of the letter drawn on a cursor of palette colour 0..15.
constexpr int CURSOR_TEXT_COLOR[16] = {16, 0, 16, 16, 16, 16, 4, 0, 0, 16, 16, 16, 16, 16, 0, 16};
