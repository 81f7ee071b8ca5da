/*
 * Lets an oscilloscope program drive the CAN decoder: request fields become decoder settings, the
 * decoder's item and value pairs are folded into single words, and each word can later be turned
 * into text. No state is kept between the calls. Packing and text agree only through the bit
 * layout of the word, so both must change together.
 */
#include "plugins/can/CanDso.h"
#include "engine/plugins/DsoSource.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/can/VkCan.h"

#include <cstdio>
#include <cstring>

namespace can {

void canDsoSourceName(char* name) {
    snprintf(name, 32, "%s", "DSPLUGINCAN");
}

bool canDsoSettings(DecodeDataSetting* c, uint8_t* request, const uint32_t* widths) {
    using namespace vqplugin::dso;
    c->roleChannels[0] = 0;
    uint32_t flags = readI32(request, kDsoLine) != 0 ? kFlagCanH : kFlagCanL;
    const int32_t rate = readI32(request, kDsoRate);
    if (rate > 0) {
        // Kbit/s into bits 16-27, saturated at the field's largest value.
        const uint32_t kbit = uint32_t(rate / 1000);
        // 500000 bit/s is stored as 500; a positive rate below 1000 bit/s gives 0, which the
        // decoder raises to 5 kbit/s.
        c->settingWords[0] = int32_t((kbit > 0xFFF ? 0xFFFu : kbit) << 16);
    } else {
        c->settingWords[0] = 0;
        flags |= kFlagAutoRate;
    }
    if (readI32(request, kDsoFd) != 0) {
        flags &= ~kFlagAutoRate;
        flags |= kFlagFd;
        if (readI32(request, kDsoIsoCrc) == 0)
            flags |= kFlagNonIso;
        // 250 kbit/s steps from 250 kbit/s, saturated to 0 .. 39 (250 kbit/s .. 10 Mbit/s).
        int64_t index = (int64_t(readI32(request, kDsoDataRate)) / 1000 - 250) / 250;
        // 2000000 bit/s gives (2000 - 250) / 250 = 7, which the decoder reads back as (7 + 1) *
        // 250; rates between steps round down.
        index = index < 0 ? 0 : index > 39 ? 39 : index;
        flags |= uint32_t(index) << 9;
        c->settingWords[0] |= int32_t(kRangeData250);
    }
    // Without the current-layout bit, migrateSettings would rebuild the flags and lose the choices
    // made above.
    c->settingsFlags = uint16_t(flags | kFlagValid | kFlagCurrentLayout);
    c->roleCount = 1;
    c->displayRadix = 0;
    c->displayFlags = 0;
    writePointer(request, kColumnWidths, widths);
    writeText(request, kName, 32, "CAN Bus");
    return true;
}

// Two neighbours at one position are taken as an item and its value. Type 11 with value 8 becomes
// 8 << 5 | 11 = 0x10B, and at most count / 2 codes come out.
int64_t canDsoPackResults(int64_t count, DecodeDataSetting*, uint32_t* codes, uint32_t* positions,
                          const uint32_t* codeView, const int64_t* positionView) {
    int64_t n = 0;
    for (int64_t i = 0; i + 1 < count;) {
        if (positionView[i + 1] != positionView[i]) {
            ++i; // no value: not handed back
            continue;
        }
        const uint32_t type = codeView[i];
        codes[n] = (type == 0 ? 0x80000000u : type) | codeView[i + 1] << 5;
        positions[n] = uint32_t(uint64_t(positionView[i]));
        ++n;
        i += 2;
    }
    return n;
}

int32_t dsoDataConv(uint32_t code, char* text, int32_t size) {
    if (!text || size <= 0)
        return 1;
    const uint32_t type = code & 0x1F, value = code >> 5;
    // The formatted values get at most size - 10 bytes, or the whole buffer when it is smaller.
    const size_t limit = size_t(size > 10 ? size - 10 : size);
    switch (type) {
    case kBaseId:
    case kExtendedId:
        snprintf(text, limit, "ID=%03X", value);
        break;
    case kDlc:
        snprintf(text, limit, "L=%01X", value);
        break;
    case kData:
    case kDataNext:
        snprintf(text, limit, "D=%02X", value);
        break;
    case kCrc15:
        snprintf(text, limit, "C=%04X", value);
        break;
    case kAck:
        // The decoder's error mark in bit 31 is shifted out in packing, so a recessive ACK bit
        // arrives as plain 1.
        snprintf(text, size_t(size), "%s", value == 1 ? "n" : "A");
        break;
    default:
        snprintf(text, size_t(size), "%s", "I");
        break;
    }
    return 1;
}

} // namespace can
