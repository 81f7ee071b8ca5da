/*
 * Gives the host the decoder's item texts, channel names, column lists and settings, and runs one
 * decode from start to end. The text functions keep no state of their own; the width table is the
 * one piece of mutable state here, and analysis refreshes it for the current report mode. The
 * settings rows serve both the dialog and the defaults, and reportMode reads back the mode bits
 * they store. A decode detects the format, passes over the characters, publishes the two item
 * arrays and then builds the report.
 */
#include "plugins/iolink/IOLinkTexts.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/iolink/IOLinkColumns.h"
#include "plugins/iolink/VkIOLink.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace iolink {

namespace {

uint32_t g_widths[40];

const uint32_t kOverviewWidths[] = {80, 80, 120, 60, 60, 60, 60, 60, 450, 200};
const uint32_t kFrameWidths[] = {100, 70, 60, 80, 40, 80, 80, 80, 70, 70, 40, 100, 90, 200, 200};
const uint32_t kIsduWidths[] = {60, 200, 50, 50, 60, 70, 100, 200, 50, 300};
const uint32_t kEventWidths[] = {100, 100, 100, 100, 100, 100, 100, 100};

} // namespace

int32_t dataConv(DecodeDataSetting* c, uint64_t code64, char* text, int32_t size) {
    if (!c)
        return 0;
    // Set before the text buffer is looked at, so a call with a null text still gets the colours
    // and the return value.
    c->textColour = vqplugin::textColour(7);
    c->backColour = vqplugin::backgroundColour(7);
    c->colourValid = 0;
    const uint32_t code = uint32_t(code64);
    const bool canWrite = text && size > 0;
    auto put = [&](const char* t) {
        if (canWrite)
            vqplugin::copyTextField(text, size_t(size), t);
    };
    // Bit 29 is masked out, so two codes that differ only there get the same text.
    switch (code & 0xDF000000u) {
    case kIdleLong:
    case kIdleShort:
        put("IDLE");
        return 0;
    case kData: {
        char v[64] = {};
        // characterPass packs the character from bit 4 up, and bits 4 to 11 are shown: low code
        // bits 0xA50 give the value 0xA5.
        vqplugin::formatValue(c->displayFlags, (code >> 4) & 0xFF, c->displayRadix, 8, v, sizeof v, nullptr);
        if (code & kStopError)
            strncat(v, "*", sizeof v - strlen(v) - 1);
        put(v);
        return 1;
    }
    case kParity:
        put("PARITY");
        return 1;
    case kStop:
        put((code >> 4) & 0xFF ? "P*" : "P");
        return 1;
    case kStart:
        put("S");
        return 1;
    default:
        return 1;
    }
}

int32_t channelName(DecodeDataSetting* c, int32_t role, char* text, int32_t size) {
    if (!c || !text || size <= 0 || role < 0 || role >= 256)
        return 0;
    snprintf(text, size_t(size), "%d %s", c->roleChannels[role], role == 0 ? "Tx" : "Rx");
    return 1;
}

int32_t reportColumnText(DecodeDataSetting* c, char* text, int32_t size) {
    if (!c || !text || size <= 0)
        return 0;
    const ColumnSet set = reportColumns(reportMode(c));
    if (!vqplugin::writeColumnText(text, size, set.names, set.count)) {
        text[0] = 0; // a cut list is no column list
        return 0;
    }
    return 1;
}

uint32_t* columnWidthTable() {
    return g_widths;
}

void updateColumnWidths(const DecodeDataSetting* c) {
    const uint32_t* w = kOverviewWidths;
    size_t n = sizeof kOverviewWidths / sizeof *w;
    switch (reportMode(c)) {
    case kFrame:
        w = kFrameWidths, n = sizeof kFrameWidths / sizeof *w;
        break;
    case kIsdu:
        w = kIsduWidths, n = sizeof kIsduWidths / sizeof *w;
        break;
    case kEvent:
        w = kEventWidths, n = sizeof kEventWidths / sizeof *w;
        break;
    default:
        break;
    }
    // Clearing all 40 entries first drops the tail of a longer mode: going from Frame (15 widths)
    // to Event (8) leaves entries 8 to 14 at zero.
    memset(g_widths, 0, sizeof g_widths);
    memcpy(g_widths, w, n * sizeof *w);
}

namespace {

// Four bits per colour, lowest first: colour0 gets 4, then 2, 3, 6 and 8.
constexpr uint32_t kIOLinkDefaultColours = 0x00086324u;
// The report modes in the dialog's order; the mode word holds the chosen
// one's bit (8 >> index).
const vqplugin::SettingChoice kIOLinkModes[] = {
    {"Overview", "Overview"}, {"Frame", "Frame"}, {"ISDU", "ISDU"}, {"Event", "Event"}};
// Inverse of storedMode. It goes through reportMode, so a word with no mode bit set shows index 0.
int32_t ioLinkShownMode(const DecodeDataSetting* c) {
    const Mode mode = reportMode(c);
    return mode == kOverview ? 0 : mode == kFrame ? 1 : mode == kIsdu ? 2 : 3;
}

// kModeRow refers to the Analysis Mode row by its index, 3, so a row inserted above it must change
// that constant too. Bit positions have to match the readers: transmissionTimeout takes bits 0 to
// 7, responseTime bits 16 to 23, and rangeBounds takes From at 28 and To at 24.
const vqplugin::Setting kIOLinkSettingRows[] = {
    vqplugin::channelSetting("channel", "CQ", 0),
    vqplugin::numberSetting("timeout", "Transmission Timeout > ", vqplugin::wordBits(kTimingWord, 0, 8), 30, 0,
                            255, "Tbit"),
    vqplugin::numberSetting("response", "Response Time < ", vqplugin::wordBits(kTimingWord, 16, 8), 10, 0, 255,
                            "Tbit"),
    vqplugin::writtenBy(vqplugin::radioSetting("Analysis Mode", vqplugin::wordBits(kModeWord, 0, 4), 0,
                                               kIOLinkModes, 4, vqplugin::SettingSlot::Left, ioLinkShownMode),
                        vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::wordBits(kModeWord, 0, 4), kOverview, vqplugin::kWrittenByDefaults),
    vqplugin::rangeFromSetting(kModeWord, 28, "From", "rangeFrom"),
    vqplugin::rangeToSetting(kModeWord, 24, "To", nullptr, "rangeTo"),
    vqplugin::colourSetting("colour0", "Direct Parameter", kColourWord, 0, kIOLinkDefaultColours),
    vqplugin::colourSetting("colour1", "CMD", kColourWord, 1, kIOLinkDefaultColours),
    vqplugin::colourSetting("colour2", "Data Storage", kColourWord, 2, kIOLinkDefaultColours),
    vqplugin::colourSetting("colour3", "Event", kColourWord, 3, kIOLinkDefaultColours),
    vqplugin::colourSetting("colour4", "Wakeup / Fallback", kColourWord, 4, kIOLinkDefaultColours),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
    // The defaults clear the flags; OK sets the valid bit.
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 1, vqplugin::kWrittenByDialog),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"IOLink Settings",
                                                 kIOLinkSettingRows,
                                                 int(std::size(kIOLinkSettingRows)),
                                                 0,
                                                 0,
                                                 1u << kModeWord | 1u << kTimingWord | 1u << kColourWord,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {4, 2, 3, 6},
                                                 nullptr};

// The mask keeps the shift within 0 to 3; index 2 gives 8 >> 2 = 2, the ISDU bit.
int32_t storedMode(int32_t shownIndex) {
    return int32_t(uint32_t(kOverview) >> (shownIndex & 3));
}

void writeDefaults(DecodeDataSetting* c) {
    vqplugin::writeDeclaredDefaults(kSettings, c);
}

int32_t analysis(VkIOLink* d, DecodeDataSetting* c) {
    // Cleared before the arrays are reset, so the early return below leaves null pointers and not
    // the last run's.
    c->resultCodes = nullptr;
    c->resultPositions = nullptr;
    d->itemCodes().reset();
    d->itemPositions().reset();
    updateColumnWidths(c);
    // A stop before the decode: no items, never the last decode's.
    if (c->stopCheckCallback && (c->stopCheckCallback(d, c, 1) & 1))
        return 0;
    UartFrameParams format{};
    d->detect(c, &format);
    // The return value is not used: items flushed before an abort are still counted and published.
    d->characterPass(c, &format);
    d->itemCodes().finish();
    d->itemPositions().finish();
    int64_t n = d->itemPositions().count();
    // Entry i of the codes belongs to entry i of the positions, so unequal counts void both, as
    // does a failed or unmapped array.
    if (d->itemCodes().failed() || d->itemPositions().failed() || !d->itemCodes().isMapped() ||
        !d->itemPositions().isMapped() || d->itemCodes().count() != n)
        n = 0;
    if (n > 0) {
        c->resultCodes = d->itemCodes().view();
        c->resultPositions = d->itemPositions().view();
    }
    if (c->reportName[0]) // no report asked, no text for the host to drop
        d->buildReport(c, format.baud);
    if (!abortRequested(c))
        setProgressWord(c, VQ_PROGRESS_MAX);
    // The count is 64-bit, so one too large for the return type is capped, not narrowed to a wrong
    // number.
    return n > INT32_MAX ? INT32_MAX : int32_t(n);
}

} // namespace iolink
