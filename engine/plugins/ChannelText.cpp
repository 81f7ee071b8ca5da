/*
 * Reads a channel number out of free text in separate passes for the digits and the group letter,
 * so their order does not matter.
 */
#include "engine/plugins/ChannelText.h"

#include <cctype>

int32_t parseChannelText(const char* text, bool letterMode) {
    if (!text)
        return 0;
    int64_t digits = 0;
    // The limit keeps the number at 999999999 or less, so it fits 32 bits even with a group
    // offset.
    for (const char* p = text; *p; ++p)
        if (*p >= '0' && *p <= '9' && digits < 100000000)
            digits = digits * 10 + (*p - '0');
    if (!letterMode)
        return int32_t(digits);
    // Goes by letter, not position: "B1A" is in group A.
    for (int g = 0; g < 4; ++g)
        for (const char* p = text; *p; ++p)
            if (toupper(static_cast<unsigned char>(*p)) == 'A' + g)
                return int32_t(digits + 32 * g);
    return 0;
}
