#pragma once
// The channel a settings dialog's channel edit names when the user confirms,
// as the audio plug-ins' dialogs read it back (SoundWire, codec SSI).
#include <cstdint>

// The digit number of the text is all its decimal digits in order (0 without
// any). Outside letter mode that is the channel. In letter mode (the host
// names channels by group letter) the first of A, B, C, D (either case) the
// text holds adds its group offset 0, 32, 64 or 96; a text without any of
// them names channel 0. " A5" gives 5, "B12" 44; "12" gives 12 outside letter
// mode and 0 in it. A null text gives 0.
int32_t parseChannelText(const char* text, bool letterMode);
