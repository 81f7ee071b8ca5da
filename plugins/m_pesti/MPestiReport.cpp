// The M-PESTI report: one row per request, payload phase or byte group,
// with the payload's field texts when "Detail Report" is ticked.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/m_pesti/MPestiFields.h"
#include "plugins/m_pesti/MPestiTexts.h"
#include "plugins/m_pesti/VkMPESTI.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

using namespace mpesti;

namespace {

// Index of the last entry of pairIndex in writeReport, the colour pair for cells that have no item
// colour.
constexpr int kPlainPair = 9;

// State carried from item to item while the report is written, with the helpers that turn cells
// into rows. The payload phases share phase and gathered, so each of them clears these when it
// starts.
struct Report {
    Report(paReportWriter* writer, bool detailRows) : w(writer), detail(detailRows) {}
    paReportWriter* w;
    bool detail;
    PayloadInfo info;
    uint32_t running = 0; // the kind of the last item handled
    int phase = 0;        // bytes of the running header, descriptor or padding run
    int descriptors = 0;  // endpoint descriptors of the running run
    int rowBytes = 0;     // values gathered in the open row
    int groupBytes = 0;   // bytes of the running virtual-wire group
    std::string gathered;

    // The columns' pairs as last set here (none at first): a colour call that
    // changes nothing is left out, so the writer keeps its row codes.
    int pairs[3] = {-1, -1, -1};

    void colour(int column, int pair) {
        // The pair is remembered only if setColumnColour returns true; otherwise the next call
        // tries it again.
        if (pairs[column] != pair && w->setColumnColour(column, pair))
            pairs[column] = pair;
    }
    void colours(int pair) {
        for (int i = 0; i < 3; ++i)
            colour(i, pair);
    }
    void reset() { colours(kPlainPair); }
    void cell(int column, const char* text, int pair) {
        colour(column, pair);
        w->setCell(column, text);
    }
    void cell(int column, const char* text, int length, int pair) {
        colour(column, pair);
        w->setCell(column, text, length);
    }
    // A literal cell: its length known at compile time.
    template <size_t N> void literal(int column, const char (&text)[N], int pair) {
        cell(column, text, int(N - 1), pair);
    }
    // Leaves the column's colour alone, so the caller has to set it first, as with colours().
    template <size_t N> void put(int column, const char (&text)[N]) { w->setCell(column, text, int(N - 1)); }
    void gather(const char* value, int length) {
        if (!gathered.empty())
            gathered += ' ';
        gathered.append(value, size_t(length));
    }
    void flushGathered(int pair) {
        // Writing no row for an empty buffer lets the closing code flush without asking for the
        // mode: with detail rows the payload bytes are never gathered.
        if (gathered.empty())
            return;
        cell(1, gathered.c_str(), int(gathered.size()), pair);
        w->writeRow();
        gathered.clear();
    }
    // One row per line of the field text: the first row also holds the value.
    void fieldRows(const char* value, int valueLength, FieldLinesOf routine, int32_t byte, int pair) {
        // Called even without detail rows, because the routine also updates info, and the endpoint
        // count stored that way is needed in the plain report too.
        const FieldLines text = routine(byte, &info);
        if (!detail)
            return;
        cell(1, value, valueLength, pair);
        // A byte without text still gets a row holding its value.
        if (!text.fits || text.count == 0) {
            w->writeRow();
            return;
        }
        const char* line = text.lines;
        for (int k = 0; k < text.count; ++k) {
            const size_t n = text.lengths[k];
            cell(2, line, int(n), pair);
            w->writeRow();
            // The lines lie one behind the other, so the step is the length plus the NUL.
            line += n + 1;
        }
    }
    void uncomplete(const char* text) {
        cell(2, text, 8);
        w->writeRow();
        reset();
    }
    // Handles one byte of a group of count bytes; pair also tells the direction, 0 for input and 1
    // for output. With detail rows the first byte is explained line by line and the others are
    // gathered eight to a row. A count of 10 then gives the explained byte, a row of eight and a
    // row of one; without detail it gives rows of eight and two.
    void vwByte(int64_t p, int32_t byte, const char* value, int valueLength, int pair, const char* caption,
                int count, FieldLinesOf routine) {
        // running still holds the kind of the previous item here, so a group also starts anew when
        // an item of another kind was handled in between.
        if (groupBytes == 0 || running != (pair == 0 ? kVwInput : kVwOutput)) {
            if (rowBytes)
                flushGathered(pair);
            rowBytes = 0;
            groupBytes = 0;
            colours(pair);
            w->setTime(p);
            w->setCell(0, caption);
        }
        if (detail && groupBytes == 0) {
            fieldRows(value, valueLength, routine, byte, pair);
        } else {
            gather(value, valueLength);
            if (++rowBytes == 8) {
                flushGathered(pair);
                rowBytes = 0;
            }
        }
        // groupBytes is at least 1 after the increment, so a count of 0 never matches and the
        // group stays open until an item of another kind interrupts it.
        if (++groupBytes == count) {
            if (rowBytes)
                flushGathered(pair);
            rowBytes = 0;
            groupBytes = 0;
            reset();
        }
    }
};

} // namespace

void VkMPESTI::updateColumnWidths(DecodeDataSetting* context) {
    // The qualifier is needed: the bare name would find this member function, not the one in the
    // namespace.
    mpesti::updateColumnWidths(context);
}

void VkMPESTI::buildReport(DecodeDataSetting* context, int64_t items) {
    if (!context || (context->displayFlags & 0x200u))
        return;
    writeSection(context, items);
}

// Sets up colours and columns, then walks the items once and writes each row as soon as it is
// complete. What spans several items is kept in the Report object, and the switch after the loop
// closes whatever the last item left open.
void VkMPESTI::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    static const char* const names[3] = {"Payload", "Data (h)", "Information"};
    // Pairs 0 to 5 take the six item colours of the settings. The others are fixed: 6 for plain
    // data, 7 for a passed checksum, 8 for a failed one, unknown bytes and uncompleted groups, 9
    // for the rest.
    const int pairIndex[10] = {colourNibble(c, 0),
                               colourNibble(c, 1),
                               colourNibble(c, 2),
                               colourNibble(c, 3),
                               colourNibble(c, 4),
                               colourNibble(c, 5),
                               4,
                               11,
                               14,
                               7};
    for (int i = 0; i < 10; ++i)
        w->setColourPair(i, vqplugin::textColour(pairIndex[i]), vqplugin::backgroundColour(pairIndex[i]));
    for (int i = 0; i < 3; ++i)
        w->setColumnName(i, names[i]);
    w->writeHeader();
    Report r(w, (uint32_t(c->settingWords[kColourWord]) & kDetailReport) != 0);
    r.reset();
    const uint32_t range = uint32_t(c->settingWords[kRangeWord]);
    // Group lengths in bytes, 0 to 15 each: a range word of 00210000h gives one input byte and two
    // output bytes.
    const int vwIn = int((range >> 16) & 0xF), vwOut = int((range >> 20) & 0xF);
    const int64_t count = itemCount();
    // Items per progress step. With a count of 10001, 10000 / 1000 = 10 gives d = 40, so 10000
    // items make 250 steps; with a count of 1000 or less every item is a step.
    const int64_t d = (count - 1) / 1000 > 0 ? 4 * ((count - 1) / 1000) : 1;
    // The value column's text (two hex digits) depends only on the byte and
    // the display flags, the same for the whole report: each formatted once.
    char values[256][16];
    int valueLengths[256];
    for (uint32_t b = 0; b < 256; ++b) {
        // The shift puts the byte into bits 4 to 11, where the item codes carry it.
        valueText(c, b << 4, values[b], sizeof values[b]);
        valueLengths[b] = int(strnlen(values[b], sizeof values[b] - 1));
    }
    char t[64];
    int padding = 0;
    // Item i is shown while a later one (the closing entry at least) follows it.
    // The progress word is 500 + i / d, its quotient kept by counting rather
    // than divided out for every item, and stored when it steps.
    int64_t progress = 500, sinceStep = 0;
    const ReportItems items = reportItems(c);
    const bool live = c->streamWord != 0;
    // The stop check runs once in 256 items, and again at the last count it gave.
    int64_t nextCheck = 0;
    for (int64_t i = 0;; ++i) {
        if (i >= nextCheck) {
            if (!reportContinues(c, i + 1, count))
                break;
            // With the stream word set the count is read again, as it may have grown. For a fixed
            // count of 1000 the checks fall at items 0, 256, 512, 768 and 999, so no item is read
            // past the end between two checks.
            const int64_t now = (live ? itemCount() : count) - 1;
            nextCheck = i + 256 < now ? i + 256 : now;
        }
        if (sinceStep == d) {
            sinceStep = 0;
            ++progress;
        }
        if (sinceStep++ == 0 && progress <= VQ_PROGRESS_MAX)
            setProgressWord(c, int32_t(progress));
        // The kind is in the top eight bits and the byte in bits 4 to 11: 05000A30h is kind 5 with
        // byte A3h.
        const uint32_t code = items.code(i), kind = code >> 24;
        const int64_t p = items.position(i);
        const int32_t byte = int32_t((code >> 4) & 0xFF);
        const char* const value = values[byte];
        const int valueLength = valueLengths[byte];
        switch (kind) {
        case kRequest:
            w->setTime(p);
            r.literal(0, "Request Cmd", 0);
            r.cell(1, value, valueLength, 0);
            w->writeRow();
            r.reset();
            break;
        case kBroadcast:
        case kPowerBreak:
        case kInitiatorBreak:
            w->setTime(p);
            r.cell(0,
                   kind == kBroadcast    ? "Broadcast"
                   : kind == kPowerBreak ? "PWR_BRK"
                                         : "Initiator Break",
                   kind == kInitiatorBreak ? 1 : 0);
            w->writeRow();
            r.reset();
            break;
        case kVwCommand:
            w->setTime(p);
            r.colours(0);
            r.put(0, "Virtual Wire Command");
            w->setCell(1, value, valueLength);
            w->writeRow();
            r.reset();
            break;
        case kUnknown:
            w->setTime(p);
            r.cell(1, value, valueLength, 8);
            r.literal(2, "Unknown Byte", 8);
            w->writeRow();
            r.reset();
            break;
        case kData:
            w->setTime(p);
            r.cell(1, value, valueLength, 6);
            w->writeRow();
            r.reset();
            break;
        case kHeader: {
            if (r.running != kHeader)
                r.phase = 0;
            const int n = r.phase++;
            if (n == 0) {
                r.info = PayloadInfo{};
                r.gathered.clear();
                w->setTime(p);
                r.literal(0, "Header", 2);
            }
            r.fieldRows(value, valueLength, n < 12 ? kHeaderLines[n] : nullptr, byte, 2);
            if (!r.detail)
                r.gather(value, valueLength);
            // Byte 12 completes the header. Setting phase back to 0 lets a header that follows
            // directly open its own group, and tells the closing switch that nothing is missing.
            // It also keeps n below 12 above.
            if (n >= 11) {
                if (!r.detail)
                    r.flushGathered(2);
                r.reset();
                r.phase = 0;
            }
            break;
        }
        case kEndpoint: {
            if (r.running != kEndpoint) {
                r.phase = 0;
                r.descriptors = 0;
                r.gathered.clear();
                w->setTime(p);
                r.literal(0, "EndPoint Descriptor", 3);
            }
            // phase counts through the whole run of descriptors, which share one caption; the
            // remainder is the position within the current one. Byte 7 of a run, counted from 0,
            // is position 2 of the second descriptor.
            const int n = r.phase++ % 5;
            r.fieldRows(value, valueLength, kEndpointLines[n], byte, 3);
            if (!r.detail)
                r.gather(value, valueLength);
            if (n == 4) {
                if (!r.detail)
                    r.flushGathered(3);
                if (++r.descriptors >= r.info.endpointCount && !r.detail)
                    r.reset();
            }
            break;
        }
        case kDestWire: {
            // A finished descriptor leaves phase at 2, so the next one starts over with its own
            // caption even if no other item lies between.
            if (r.running != kDestWire || r.phase >= 2) {
                r.phase = 0;
                r.gathered.clear();
            }
            const int n = r.phase++;
            if (n == 0) {
                w->setTime(p);
                r.literal(0, "Destination Wire Descriptor", 4);
            }
            r.fieldRows(value, valueLength, kDestWireLines[n], byte, 4);
            if (!r.detail)
                r.gather(value, valueLength);
            if (n == 1) {
                if (!r.detail)
                    r.flushGathered(4);
                r.reset();
            }
            break;
        }
        case kPadding:
            // Padding bytes are only counted here, and the time is that of the first one. The row
            // with the total is written when the checksum arrives.
            if (r.running != kPadding) {
                padding = 0;
                w->setTime(p);
            }
            ++padding;
            break;
        case kChecksumPass:
        case kChecksumFail:
            // This row has to be written before the checksum sets its own time and cells.
            if (r.running == kPadding && padding) {
                r.colours(5);
                w->setCell(0, "Padding");
                std::snprintf(t, sizeof t, "Padding (x%d)", padding);
                w->setCell(2, t);
                w->writeRow();
                r.reset();
            }
            padding = 0;
            w->setTime(p);
            r.colours(kind == kChecksumPass ? 7 : 8);
            r.put(0, "Checksum");
            w->setCell(1, value, valueLength);
            r.put(2, kind == kChecksumPass ? "Pass" : "Fail");
            w->writeRow();
            r.reset();
            break;
        case kVwInput:
            r.vwByte(p, byte, value, valueLength, 0, "Virtual Wire Input", vwIn, vwInputLines);
            break;
        case kVwOutput:
            r.vwByte(p, byte, value, valueLength, 1, "Virtual Wire Output", vwOut, vwOutputLines);
            break;
        default:
            continue; // idle and unknown kinds leave the running kind as it is
        }
        r.running = kind;
    }

    // A capture that ends inside a group or a payload phase.
    switch (r.running) {
    case kVwInput:
    case kVwOutput: {
        const bool input = r.running == kVwInput;
        if (r.rowBytes)
            r.flushGathered(input ? 0 : 1);
        // The notice needs a group that was begun but not filled. If only the explained first byte
        // came, nothing is gathered and the notice stands alone.
        if (r.groupBytes && r.groupBytes < (input ? vwIn : vwOut))
            r.uncomplete(input ? "Uncomplete Virtual Wire Input" : "Uncomplete Virtual Wire Output");
        break;
    }
    case kDestWire:
        if (r.phase == 1) {
            r.flushGathered(4);
            r.uncomplete("Uncomplete Destination Wire Descriptor");
        }
        break;
    case kEndpoint:
        // Besides a descriptor cut in the middle, this catches missing whole ones: with 3
        // announced and 2 read, phase is 10 and 10 % 5 is 0, but 2 < 3 still gives the notice.
        if (r.phase % 5 != 0 || r.descriptors < r.info.endpointCount) {
            r.flushGathered(3);
            r.uncomplete("Uncomplete Endpoint Descriptor");
        }
        break;
    case kHeader:
        // A complete header has set phase back to 0, so any other value means that bytes are
        // missing.
        if (r.phase != 0) {
            r.flushGathered(2);
            r.uncomplete("Uncomplete Header");
        }
        break;
    default:
        break;
    }
}
