// The 3-wire report: an EEPROM table (instruction, address, eight data words
// and, for x8, their characters) or a driver-IC listing with one row per
// command or data nibble and running addresses.
#include "plugins/three_wire/Vq3WireAnalysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>
#include <cstring>

using namespace threewire;

namespace {

const char* const kThreeWireDriverNames[] = {"Operation", "Command", "Address", "Data", nullptr};
const char* const kThreeWireX8Names[] = {"Instruction", "Address", "D0", "D1", "D2",           "D3",
                                         "D4",          "D5",      "D6", "D7", "ASCII(D0-D7)", nullptr};
const char* const kThreeWireX16Names[] = {"Instruction", "Address", "D0", "D1", "D2",   "D3",
                                          "D4",          "D5",      "D6", "D7", nullptr};
constexpr int kThreeWireAsciiColumn = 10;
constexpr int kThreeWireRowWords = 8;

void threeWirePair(paReportWriter* w, int pair, int palette) {
    w->setColourPair(pair, vqplugin::textColour(palette), vqplugin::backgroundColour(palette));
}

int threeWireNibble(uint32_t word, int shift) {
    return int((word >> shift) & 0xF);
}

// Progress of a report pass: 750 + i / step, from the pass's own item count.
struct ThreeWireReportProgress {
    int32_t step;
    explicit ThreeWireReportProgress(int64_t n)
        : step(vqplugin::reportProgressStep(int32_t(n > INT32_MAX ? INT32_MAX : n))) {}
    void at(DecodeDataSetting* context, int64_t i) const {
        if (i % step == 0) {
            const int64_t p = 750 + i / step;
            setProgressWord(context, int32_t(p > 1000 ? 1000 : p));
        }
    }
};

} // namespace

void Vq3WireAnalysis::updateColumnWidths(DecodeDataSetting* context) {
    fillColumnWidths(context);
}

void Vq3WireAnalysis::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & 0x200)
        return;
    writeSection(context, items);
}

void Vq3WireAnalysis::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    if (uint32_t(context->settingWords[kWordDevice]) & kAppEeprom)
        writeEepromReport(w, context);
    else
        writeDriverIcReport(w, context);
}

void Vq3WireAnalysis::writeEepromReport(paReportWriter* w, DecodeDataSetting* context) {
    const uint32_t device = uint32_t(context->settingWords[kWordDevice]);
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    const bool x16 = organisation(colours) == 1;
    const EepromGeometry g = eepromGeometry(eepromChip(device), organisation(colours));
    threeWirePair(w, 0, threeWireNibble(colours, kColourOperation));
    threeWirePair(w, 1, threeWireNibble(colours, kColourAddress));
    for (int p = 2; p <= 9; ++p)
        threeWirePair(w, p, threeWireNibble(colours, kColourData));
    w->setColourPair(10, 0x000000u, 0xFFFFFFu);
    vqplugin::reportDeclareColumns(w, x16 ? kThreeWireX16Names : kThreeWireX8Names);
    const int columns = x16 ? 10 : 11;
    auto defaultColours = [&] {
        for (int c = 0; c < columns; ++c)
            w->setColumnColour(c, c);
    };
    defaultColours();
    const int64_t n = itemCount();
    if (n == 0 && context->streamWord == 0)
        return;
    const ThreeWireReportProgress progress(n);
    const uint32_t radix =
        context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
    const uint32_t flags = context->displayFlags;
    char cell[96];
    char ascii[kThreeWireRowWords + 1];
    int words = 0; // data words in the row being built
    bool rowOpen = false;
    auto row = [&] {
        if (rowOpen) {
            w->writeRow();
            defaultColours();
        }
        rowOpen = false;
        words = 0;
    };
    for (int64_t i = 0; reportContinues(context, i, n); ++i) {
        progress.at(context, i);
        const uint32_t c = codes.at(i);
        if (c == kStart) {
            row();
            w->setTime(positions.at(i));
        } else if (c & kOperation) {
            const uint32_t kind = c & 0xFF0000u;
            vqplugin::formatValueAscii(flags, c & 3u, radix, 2, cell, int(sizeof cell));
            const char* name = kind == kKindRead ? "(READ)" : kind == kKindWrite ? "(WRITE)" : "(ERASE)";
            snprintf(cell + strlen(cell), sizeof cell - strlen(cell), "%s", name);
            w->setCell(0, cell);
            rowOpen = true;
        } else if (c & kSpecial) {
            const uint32_t s = c & 0xF;
            w->setCell(0, s == 1 ? "EWEN" : s == 2 ? "EWDS" : s == 4 ? "ERAL" : "WRAL");
            rowOpen = true;
        } else if (c & kAddress) {
            vqplugin::formatValueAscii(flags, c & ((1u << g.addressBits) - 1), radix, g.addressBits, cell,
                                       int(sizeof cell));
            w->setCell(1, cell);
            rowOpen = true;
        } else if (c & kData) {
            // A ninth word of a frame goes on in a row of its own, at its time.
            if (words == kThreeWireRowWords) {
                w->writeRow();
                defaultColours();
                words = 0;
                w->setTime(positions.at(i));
            }
            const uint32_t word = c & ((1u << g.dataBits) - 1);
            vqplugin::formatValueAscii(flags, word, radix, g.dataBits, cell, int(sizeof cell));
            w->setCell(2 + words, cell);
            if (!x16) {
                // The writer shows characters below the space as ".".
                ascii[words] = word >= 0x1F && word <= 0x7E ? char(word) : '.';
                ascii[words + 1] = 0;
                w->setCell(kThreeWireAsciiColumn, ascii);
            }
            ++words;
            rowOpen = true;
        }
    }
    row();
}

void Vq3WireAnalysis::writeDriverIcReport(paReportWriter* w, DecodeDataSetting* context) {
    const uint32_t device = uint32_t(context->settingWords[kWordDevice]);
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    const bool lcd = (device & kAppLcd) != 0;
    threeWirePair(w, 0, threeWireNibble(colours, kColourOperation));
    threeWirePair(w, 1, threeWireNibble(colours, kColourCommand));
    threeWirePair(w, 2, threeWireNibble(colours, kColourAddress));
    threeWirePair(w, 3, threeWireNibble(colours, kColourData));
    vqplugin::reportDeclareColumns(w, kThreeWireDriverNames);
    auto defaultColours = [&] {
        for (int c = 0; c < 4; ++c)
            w->setColumnColour(c, c);
    };
    defaultColours();
    const int64_t n = itemCount();
    if (n == 0 && context->streamWord == 0)
        return;
    const ThreeWireReportProgress progress(n);
    const uint32_t radix =
        context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
    const uint32_t flags = context->displayFlags;
    char cell[96];
    bool written = false;
    uint32_t address = 0;
    auto put = [&](int column, uint32_t value, int bits, const char* suffix) {
        vqplugin::formatValueAscii(flags, value, radix, bits, cell, int(sizeof cell));
        snprintf(cell + strlen(cell), sizeof cell - strlen(cell), "%s", suffix);
        w->setCell(column, cell);
    };
    for (int64_t i = 0; reportContinues(context, i, n); ++i) {
        progress.at(context, i);
        const uint32_t c = codes.at(i);
        if (c & (kUnknown | kIdle)) {
            written = false;
            address = 0;
        } else if (c & kOperation) {
            const uint32_t kind = c & 0xFF0000u;
            w->setTime(positions.at(i));
            put(0, c & 7u, 3,
                kind == kKindRead              ? "(READ)"
                : kind == kKindWrite           ? "(WRITE)"
                : kind == kKindReadModifyWrite ? "(READ-MODIFY-WRITE)"
                                               : "(COMMAND)");
        } else if (c & kAddress) {
            address = c & 0x7Fu;
            put(2, address, 7, "");
        } else if (c & kCommand) {
            if (written)
                w->setTime(positions.at(i));
            put(1, c & 0x1FFu, 9, commandName(lcd, lcdChip(device), c & 0x1FFu));
            w->writeRow();
            defaultColours();
            written = true;
        } else if (c & kData) {
            if (written) {
                w->setTime(positions.at(i));
                if (!(c & kWrittenWithRd))
                    ++address;
                put(2, address, 7, "");
            }
            put(3, c & 0xFu, 4, "");
            w->writeRow();
            defaultColours();
            written = true;
        }
    }
}
