// The FlexRay report: one row per frame (indicator bits, frame ID, payload
// length, header CRC, cycle count, up to eight payload bytes with their
// ASCII text, the frame CRC, a DTS mark and the error notes), read back from
// the label and value items of the last decode.
#include "plugins/flexray/cFlexRayDecoder.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace flexray;

namespace {

enum Column {
    kColIndicators = 0,
    kColFid = 1,
    kColPayLen = 2,
    kColHcrc = 3,
    kColCycCnt = 4,
    kColD0 = 5,
    kColCrc = 13,
    kColDts = 14,
    kColAscii = 15,
    kColInformation = 16
};
constexpr int kColumnPairs[17] = {0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 11, 5, 14};

// The error note of a label with its error bit; null for none.
const char* errorNote(uint32_t code) {
    switch (code) {
    case kTss:
        return "Unable to detect TSS ";
    case kFss:
        return "Unable to detect FSS ";
    case kBss:
        return "Unable to detect BSS ";
    case kFes:
        return "Unable to detect FES ";
    case kHcrc:
        return "Header CRC Error ";
    case kCrc:
        return "Trailer CRC Error ";
    default:
        return nullptr;
    }
}

// The notes met since the last row that took them, in a fixed 128 bytes:
// notes of a long error run are cut, never written past it.
struct Note {
    char text[128] = {};
    size_t length = 0;
    void add(const char* s) {
        const size_t n = std::min(strlen(s), sizeof text - 1 - length);
        memcpy(text + length, s, n);
        length += n;
        text[length] = 0;
    }
    bool empty() const { return length == 0; }
    void clear() {
        length = 0;
        text[0] = 0;
    }
};

struct FieldCell {
    int column;
    int width;
    uint32_t radix;
};
// Labels 1..6 (5, the payload byte, has columns of its own).
constexpr FieldCell kFieldCells[7] = {{-1, 0, 0},
                                      {kColFid, 11, VQ_RADIX_DEC},
                                      {kColPayLen, 7, VQ_RADIX_DEC},
                                      {kColHcrc, 11, VQ_RADIX_HEX},
                                      {kColCycCnt, 6, VQ_RADIX_DEC},
                                      {-1, 0, 0},
                                      {kColCrc, 24, VQ_RADIX_HEX}};

// A value cell. Without Gray coding the plain radixes are written here, as
// the formatter writes them (hex zero-padded to the width, binary of the
// width, decimal), since a report makes several of them per frame; the rest
// goes through the formatter.
void valueText(uint32_t flags, uint32_t value, uint32_t radix, int width, char* cell, int size) {
    static const char kDigits[] = "0123456789ABCDEF";
    if ((flags & (VQ_DISPLAY_GRAY_ENCODE | VQ_DISPLAY_GRAY_DECODE)) || width > 24 || size < 26) {
        vqplugin::formatValueAscii(flags, value, radix, width, cell, size);
        return;
    }
    int n = 0;
    switch (radix) {
    case VQ_RADIX_HEX:
        value &= (1u << width) - 1;
        for (int d = (width + 3) / 4 - 1; d >= 0; --d)
            cell[n++] = kDigits[(value >> (4 * d)) & 0xF];
        break;
    case VQ_RADIX_BIN:
        value &= (1u << width) - 1;
        for (int d = width - 1; d >= 0; --d)
            cell[n++] = char('0' + ((value >> d) & 1));
        break;
    case VQ_RADIX_DEC: {
        char r[12];
        int m = 0;
        do
            r[m++] = char('0' + value % 10);
        while (value /= 10);
        while (m > 0)
            cell[n++] = r[--m];
        break;
    }
    default:
        vqplugin::formatValueAscii(flags, value, radix, width, cell, size);
        return;
    }
    cell[n] = 0;
}

} // namespace

void cFlexRayDecoder::buildReport(DecodeDataSetting* context, int64_t items) {
    writeSection(context, items);
}

void cFlexRayDecoder::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    for (int g = 0; g < 15; ++g) {
        const int index = colourIndex(context, g);
        // Errors stand out: their pair is the group's colours the other way round.
        if (g == kErrorGroup)
            writer->setColourPair(g, vqplugin::backgroundColour(index), vqplugin::textColour(index));
        else
            writer->setColourPair(g, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    for (int c = 0; c < 17; ++c) {
        writer->setColumnName(c, kReportColumns[c]);
        writer->setColumnColour(c, kColumnPairs[c]);
    }
    writer->writeHeader();

    int64_t count = itemCount();
    if (count == 0 && context->streamWord == 0)
        return;
    const uint32_t flags = context->displayFlags;
    const uint32_t dataRadix =
        context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
    Note note;
    int n = -1;
    int expected = -1;
    bool rowFlag = false;
    uint8_t ascii[8] = {};
    uint32_t indicators = 0;
    const int64_t step = std::max<int64_t>(4 * (count / 1000), 1);
    char cell[96];

    // The bytes as text, '.' for those that print as none; the writer's own
    // quoting escapes quotes and backslashes, so they are not escaped here twice.
    auto asciiCell = [&](int bytes) {
        char text[9];
        for (int i = 0; i < bytes; ++i)
            text[i] = ascii[i] < 0x1E || ascii[i] >= 0x80 ? '.' : char(ascii[i]);
        text[bytes] = 0;
        writer->setCell(kColAscii, text);
    };
    const bool live = context->streamWord != 0;
    // The mapped arrays are read in place; host streams through the arrays.
    const uint32_t* codeView = live || codes.isStream() ? nullptr : codes.view();
    const int64_t* positionView = live || positions.isStream() ? nullptr : positions.view();
    if (codeView && positionView && count > std::min(codes.count(), positions.count()))
        count = std::min(codes.count(), positions.count());
    auto codeAt = [&](int64_t i) { return codeView ? codeView[i] : codes.at(i); };
    auto positionAt = [&](int64_t i) { return positionView ? positionView[i] : positions.at(i); };
    for (int64_t k = 0; k < count || live; ++k) {
        // The host's stop and the live streams' end are looked at every 256
        // items, and at every item in live mode; the progress once a step.
        if ((live || (k & 255) == 0) && !reportContinues(context, k, count))
            break;
        if (live)
            count = itemCount();
        if (k % step == 0) {
            const int32_t progress = int32_t(std::min<int64_t>(750 + k / step, VQ_PROGRESS_MAX));
            if (progress > progressWord(context))
                setProgressWord(context, progress);
        }
        uint32_t code = codeAt(k);
        if (code & kErrorBit) {
            code &= ~kErrorBit;
            if (const char* text = errorNote(code))
                note.add(text);
        }
        // The value item after the label.
        auto value = [&]() -> uint32_t { return k + 1 < count ? codeAt(++k) : 0; };
        switch (code) {
        case kFid:
        case kPayLen:
        case kHcrc:
        case kCycCnt:
        case kCrc: {
            rowFlag = false;
            const uint32_t v = value();
            if (code == kPayLen)
                expected = int(2 * v);
            const FieldCell& f = kFieldCells[code];
            valueText(flags, v, f.radix, f.width, cell, sizeof cell);
            writer->setCell(f.column, cell);
            break;
        }
        case kDat: {
            if (n >= 8) {
                // More bytes than the length said: the row is full, as by the eight-byte rule.
                asciiCell(8);
                if (!note.empty())
                    writer->setCell(kColInformation, note.text);
                writer->writeRow();
                rowFlag = true;
                n = 0;
            }
            if (n < 0)
                n = 0;
            if (n == 0 && rowFlag)
                writer->setTime(positionAt(k));
            const uint32_t b = value() & 0xFF;
            valueText(flags, b, dataRadix, 8, cell, sizeof cell);
            writer->setCell(kColD0 + n, cell);
            ascii[n++] = uint8_t(b);
            --expected;
            if (n == 8 && expected > 0) {
                if (!note.empty())
                    writer->setCell(kColInformation, note.text);
                asciiCell(8);
                writer->writeRow();
                rowFlag = true;
                n = 0;
            }
            break;
        }
        case kTss:
        case kFss:
            if (!note.empty()) {
                writer->setTime(positionAt(k));
                writer->setCell(kColInformation, note.text);
                note.clear();
                writer->writeRow();
            }
            break;
        case kDts:
            writer->setCell(kColDts, "X");
            if (!note.empty())
                writer->setCell(kColInformation, note.text);
            break;
        case kCid:
            // The frame's row, with its notes: a frame without payload bytes
            // keeps them too, rather than leaving them to a row of its own
            // at the next frame's start.
            if (n >= 0) {
                if (n > 0)
                    asciiCell(n);
                if (!note.empty()) {
                    writer->setCell(kColInformation, note.text);
                    note.clear();
                }
                n = -1;
                writer->writeRow();
            }
            break;
        case kBitR:
            writer->setTime(positionAt(k));
            n = 0;
            expected = -1;
            indicators = value() & 1;
            break;
        case kBitR + 1:
        case kBitR + 2:
        case kBitR + 3:
            indicators = indicators << 1 | (value() & 1);
            break;
        case kBitS:
            indicators = indicators << 1 | (value() & 1);
            valueText(flags, indicators & 0x1F, VQ_RADIX_BIN, 5, cell, sizeof cell);
            writer->setCell(kColIndicators, cell);
            break;
        default:
            break;
        }
    }
    writer->writeRow();
}
