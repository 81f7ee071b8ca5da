// Item texts and colours, the report's columns and the report of the SSI
// decoder, and the settings its defaults write.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/ssi/SSI_Analysis.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace ssi {

namespace {
// The order is fixed by writeReport, which writes events to column 0, words to columns 1 to 8 and
// the characters to column 9.
const char* const kColumns[] = {"Event", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "ASCII"};
constexpr int kColumnCount = 10;
// Pairs 0 to 3 are the highlight entries, so an index from highlightOf serves directly as a pair
// number.
constexpr int kPlainPair = 4; // palette index 7, black on white
// Indexed by role, in the order in which the decode reads roleChannels.
const char* const kRoles[] = {"SCK", "FS", "DATA"};
} // namespace

namespace {

using vqplugin::SettingSlot;
const vqplugin::SettingChoice kModes[] = {{"Normal", "normal"}, {"Network", "network"}};
const vqplugin::SettingChoice kLines[] = {{"Transmit", "transmit"}, {"Receive", "receive"}};
// Highlight entry k's colour and value (a hex edit the dialog's hook makes
// beside the colour) in its word.
constexpr vqplugin::Setting highlightColourSetting(const char* name, int k) {
    // Entries 0 and 1 share one setting word and entries 2 and 3 the other; k & 1 selects the
    // place within the word.
    return vqplugin::colourSetting(name, "Hex", k < 2 ? kHighlight12 : kHighlight34, k & 1,
                                   k < 2 ? kDefaultHighlight12 : kDefaultHighlight34);
}
// The value's bits must match those highlightValue reads: 8 to 15 for an even k, 16 to 23 for an
// odd one. For k = 3 the default is therefore taken from bits 16 to 23 of kDefaultHighlight34.
constexpr vqplugin::Setting highlightValueSetting(int k) {
    const int word = k < 2 ? kHighlight12 : kHighlight34;
    const uint32_t defaults = k < 2 ? kDefaultHighlight12 : kDefaultHighlight34;
    const int shift = (k & 1) ? 16 : 8;
    return vqplugin::fixedSetting(vqplugin::wordBits(word, shift, 8), int32_t((defaults >> shift) & 0xFF));
}
// The order matters: the four value rows must stay together and start at kSettingFirstValue,
// because the dialog addresses them by index.
const vqplugin::Setting kSsiSettingRows[] = {
    vqplugin::withTextName(vqplugin::channelSetting("sckChannel", "SCK", 0, 0), "sckLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("fsChannel", "FS", 1, 1), "fsLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("dataChannel", "DATA", 2, 2), "dataLabel"),
    vqplugin::radioSetting("Mode", vqplugin::flagBits(2), 0, kModes, 2),
    vqplugin::radioSetting("Line Of Data", vqplugin::flagBits(1), 0, kLines, 2),
    vqplugin::checkSetting("merge", "Merge continuous unknown", vqplugin::flagBits(3), false, SettingSlot::Left),
    highlightColourSetting("colour1", 0),
    highlightColourSetting("colour2", 1),
    highlightColourSetting("colour3", 2),
    highlightColourSetting("colour4", 3),
    highlightValueSetting(0),
    highlightValueSetting(1),
    highlightValueSetting(2),
    highlightValueSetting(3),
    vqplugin::rangeFromSetting(kRangeWord, 0),
    vqplugin::rangeToSetting(kRangeWord, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 3, vqplugin::kWrittenByDefaults),
};

} // namespace

// The word mask has one bit for each of the three setting words in which the range and highlight
// rows keep their values.
const vqplugin::SettingsDeclaration kSettings = {"SSI Settings",
                                                 kSsiSettingRows,
                                                 int(std::size(kSsiSettingRows)),
                                                 0,
                                                 kValid,
                                                 1u << kRangeWord | 1u << kHighlight12 | 1u << kHighlight34,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {2, 4, 6, 8},
                                                 "Channel",
                                                 nullptr,
                                                 "Select Channel",
                                                 false,
                                                 false,
                                                 "Set color of data",
                                                 "Range Options"};
// Three channels, two radio rows, the check box and four colours come first, 3 + 2 + 1 + 4 = 10. A
// row inserted ahead of the values must raise this number too.
const int kSettingFirstValue = 10;

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size) {
    return vqplugin::channelNameText(context, role, kRoles, 3, text, size);
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kColumns, kColumnCount);
    return 1;
}

// Writes one character per byte and returns how many were written. The loop leaves room for the
// terminator, which is written in any case, so size must be at least 1. Bytes 0x41 0x00 0x42 give
// "A.B".
int asciiCell(const uint8_t* bytes, int count, char* out, int size) {
    int n = 0;
    for (int i = 0; i < count && n + 1 < size; ++i)
        out[n++] = bytes[i] < 0x1E || bytes[i] > 0x7F ? '.' : char(bytes[i]);
    out[n] = 0;
    return n;
}

// Words are answered first, with their value and perhaps a highlight; the remaining codes get a
// fixed name.
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size) {
    // Items sharing a position: the first one speaks for them.
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, codeOrList, text, size, &code))
        return 0;
    // Start from colour 0 so that nothing is left from an earlier item; a matching highlight
    // replaces it below.
    vqplugin::setItemColours(context, 0);
    if (code & (kLaterWord | kFirstWord)) {
        char buf[16];
        vqplugin::formatValueAscii(context->displayFlags, code & 0xFF, context->displayRadix, 8, buf,
                                   int(sizeof buf));
        vqplugin::copyTextField(text, size_t(size), buf);
        // Only the low byte is compared, so a first word and a later word of the same value get
        // the same highlight.
        const int k = highlightOf(context, code);
        if (k >= 0)
            vqplugin::setItemColours(context, highlightColour(context, k));
        else
            context->colourValid = 0;
        return 1;
    }
    // Tested in order of precedence: a code with several of these bits is named Invalid before
    // Unknown, and Unknown before Idle.
    const char* word = code & kInvalid   ? "Invalid"
                       : code & kUnknown ? "Unknown"
                       : code & kIdle    ? "Idle"
                                         : nullptr;
    if (word) {
        vqplugin::copyTextField(text, size_t(size), word);
        context->colourValid = 0;
    }
    // A plain Idle returns 0 although its text has been written; Invalid, Unknown and a code with
    // none of the three bits return 1.
    return code & (kInvalid | kUnknown) || !(code & kIdle) ? 1 : 0;
}

} // namespace ssi

using namespace ssi;

void SSI_Analysis::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & 0x200u)
        return; // the label asks for no report
    // The range the decode had, for the progress of the pass.
    m_start = rangeStartPosition(context);
    // Clamped as in decode, so an end before the start gives an empty range and not a negative
    // one.
    m_end = std::max(m_start, rangeEndPosition(context));
    writeSection(context, positions.count());
}

// Turns the items into rows of up to eight words. Words collect in local arrays until a new frame,
// a full row, an Invalid item or the end of the items flushes them. Idle and Unknown items write
// nothing and do not end a row, so a frame's last words stay pending past its Idle.
void SSI_Analysis::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    for (int k = 0; k < 4; ++k) {
        const int c = highlightColour(context, k);
        writer->setColourPair(k, vqplugin::textColour(c), vqplugin::backgroundColour(c));
    }
    writer->setColourPair(kPlainPair, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    for (int c = 0; c < kColumnCount; ++c)
        writer->setColumnName(c, kColumns[c]);
    writer->writeHeader();
    const auto plainColumns = [writer] {
        for (int c = 0; c < kColumnCount; ++c)
            writer->setColumnColour(c, kPlainPair);
    };
    plainColumns();
    // The last item is the closing one that walk adds at the range end, and it is not reported. A
    // live decode has no final count yet, so the loop below leaves its end to reportContinues.
    const int64_t count = positions.count() - 1;
    const bool live = context->streamWord != 0;
    if (count <= 0 && !live)
        return;

    // The row is kept here and handed to the writer whole, so that an abort
    // leaves no half row for the writer's end to write.
    uint8_t words[8];
    int pairs[8];
    int n = 0;
    int64_t rowTime = 0;
    // With the ASCII radix the word cells are written in hexadecimal, as the last column carries
    // the characters anyway.
    const uint32_t radix =
        context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
    // Does nothing when no word is pending, so callers need not check first. The column colours
    // are set back to plain afterwards, or a highlight would carry over into the next row.
    const auto flush = [&] {
        if (n == 0)
            return;
        writer->setTime(rowTime);
        char cell[32];
        for (int i = 0; i < n; ++i) {
            vqplugin::formatValueAscii(context->displayFlags, words[i], radix, 8, cell, int(sizeof cell));
            writer->setCell(1 + i, cell);
            writer->setColumnColour(1 + i, pairs[i]);
        }
        // At most eight characters and a terminator, which the 32-byte cell holds.
        asciiCell(words, n, cell, int(sizeof cell));
        writer->setCell(9, cell);
        writer->writeRow();
        plainColumns();
        n = 0;
    };
    paProgress progress(context, m_start, m_end, 1);
    for (int64_t i = 0; reportContinues(context, i, live ? INT64_MAX : count); ++i) {
        const int64_t p = positions.at(i);
        // Returning here drops the pending words without a flush.
        if (!progress.update(p))
            return;
        const uint32_t c = codes.at(i);
        // The top byte tells the kind of item, the low byte holds the word's value.
        const uint32_t kind = c & 0xFF000000u;
        if (kind == kFirstWord || kind == kLaterWord) {
            // A first word closes whatever is pending, a later word only a full row, so n never
            // passes 8. A frame of ten words gives rows of eight and two, the second timed at the
            // ninth word.
            if (kind == kFirstWord ? n > 0 : n == 8)
                flush();
            if (n == 0)
                rowTime = p;
            const int k = highlightOf(context, c);
            pairs[n] = k >= 0 ? k : kPlainPair;
            words[n++] = uint8_t(c);
        } else if (kind == kInvalid) {
            // The pending words are earlier than this item, so they go out first to keep the rows
            // in time order.
            flush();
            writer->setTime(p);
            writer->setCell(0, "Invalid");
            writer->writeRow();
        }
    }
    // The last row has no following word to push it out.
    flush();
}
