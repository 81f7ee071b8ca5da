// The CBUS decode report: one row a character (SYNC to ACK or NACK), the value
// in the column of the side that sends it (set by the last arbitration), and
// rows of their own for wake, discovery and unknown items.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "plugins/mhl_cbus/VkCBUS.h"

#include <cstdio>
#include <cstring>
#include <memory>

using namespace cbus;

namespace {
// Column numbers in display order; kColumns is their count, and names[] and the five-entry
// setPairs lists must keep the same order.
enum { kHeaderColumn, kCtrlColumn, kSourceColumn, kSinkColumn, kInfoColumn, kColumns };
// When this bit is set in displayFlags, buildReport returns before it does any work.
constexpr uint32_t kNoReportFlag = 0x200;

// The texts of the codes a report names, each made once: a report names few
// distinct codes, over and over.
class CodeTexts {
public:
    explicit CodeTexts(const DecodeDataSetting* context) : m_context(context) {}
    // As itemText: the colour index (negative for none), the text in *text.
    int text(uint32_t code, const char** text) {
        // The kind sits in the upper half and the byte in the lower, so both are folded into the
        // nine index bits. Code 0x14000033 lands in slot 0x027, which is 39.
        Entry& e = m_entries[(code ^ (code >> 16) ^ (code >> 24)) & (kEntries - 1)];
        // The used flag is needed because a fresh entry holds code 0 and would otherwise match a
        // real code of 0.
        if (e.used && e.code == code) {
            *text = e.text;
            return e.colour;
        }
        const int colour = itemText(m_context, code, m_spare, sizeof m_spare);
        *text = m_spare;
        // A text of up to 51 characters fits with its terminator and replaces whatever code shared
        // the slot. A longer one is handed out from m_spare, which the next miss overwrites, so
        // the caller must use the text before asking again.
        if (std::strlen(m_spare) < sizeof e.text) {
            e.used = true;
            e.code = code;
            e.colour = colour;
            std::strcpy(e.text, m_spare);
            *text = e.text;
        }
        return colour;
    }

private:
    enum { kEntries = 512 };
    struct Entry {
        bool used = false;
        uint32_t code = 0;
        int colour = 0;
        char text[52];
    };
    const DecodeDataSetting* m_context;
    Entry m_entries[kEntries];
    char m_spare[128];
};

// The position in the list is the column number, so the first pair colours the Header column.
void setPairs(paReportWriter* w, std::initializer_list<int> pairs) {
    int column = 0;
    for (int p : pairs)
        w->setColumnColour(column++, p);
}
} // namespace

void VkCBUS::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & kNoReportFlag)
        return;
    paBuildReport::buildReport(context, items);
}

void VkCBUS::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    // Pair p takes nibble p of the colour word, the same numbering codeText uses. A word of
    // 0x90000000 gives pair 7 palette index 9.
    for (int p = 0; p < 8; ++p) {
        const int index = int((colours >> (4 * p)) & 0xF);
        w->setColourPair(p, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    // Pairs 8 and 9 do not depend on the settings: 8 colours the columns without a value, 9 the
    // notes and unknown items.
    w->setColourPair(8, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    w->setColourPair(9, vqplugin::textColour(14), vqplugin::backgroundColour(14));
    static const char* const names[kColumns] = {"Header", "Ctrl", "SRC Packet", "SINK Packet", "Information"};
    for (int i = 0; i < kColumns; ++i)
        w->setColumnName(i, names[i]);
    w->writeHeader();
    setPairs(w, {1, 2, 4, 4, 8});

    // Values count as the source's until an arbitration item says otherwise.
    bool source = true;
    char info[256] = {};
    bool started = false;
    // Notes pile up in info until the next SYNC clears it, so a parity error followed by a NACK
    // reads "P: Error, NACK". The size passed to strncat leaves room for the terminator.
    auto note = [&](const char* text) {
        w->setColumnColour(kInfoColumn, 9);
        if (started)
            std::strncat(info, ", ", sizeof info - std::strlen(info) - 1);
        std::strncat(info, text, sizeof info - std::strlen(info) - 1);
        started = true;
        w->setCell(kInfoColumn, info);
    };
    const int64_t count = itemCount();
    // For 10000 items the step is 40, and the progress word runs from 750 to 999. Below 1000 items
    // the division gives 0, which would break the division by step in the loop.
    int64_t step = count / 1000 * 4;
    if (step == 0)
        step = 1;
    char text[128];
    // The table takes about 32 KB, so it is kept on the heap.
    std::unique_ptr<CodeTexts> texts(new CodeTexts(context));
    const char* cell = nullptr;
    // The progress word moves once a step of items.
    int64_t nextStep = 0;
    for (int64_t i = 0; reportContinues(context, i, count); ++i) {
        if (i == nextStep) {
            setProgressWord(context, int32_t(750 + i / step));
            nextStep += step;
        }
        const uint32_t code = codes.at(i);
        const int64_t at = positions.at(i);
        switch (code & 0xFFFF0000u) {
        // SYNC only opens the row: it sets the time and drops the notes and colours of the
        // previous character. The row is written at ACK or NACK.
        case kSyncCode:
            w->setTime(at);
            setPairs(w, {1, 2, 4, 4, 8});
            info[0] = 0;
            started = false;
            break;
        case kHeaderCode:
            texts->text(code, &cell);
            w->setCell(kHeaderColumn, cell);
            break;
        case kPacketType:
            w->setCell(kCtrlColumn, code & 1 ? "cPacket" : "dPacket");
            w->setColumnColour(kCtrlColumn, code & 1 ? 2 : 3);
            break;
        // The side stays in force across characters until the next arbitration.
        case kArbSource:
        case kArbSink:
            source = (code & 0xFFFF0000u) == kArbSource;
            break;
        case kParityError:
            note("P: Error");
            break;
        // The note must come before writeRow, or it would miss the row of its own character.
        case kNack:
            note("NACK");
            w->writeRow();
            break;
        case kAckCode:
            w->writeRow();
            break;
        // The first writeRow ends the row in progress, so the time and text set next belong to a
        // row of their own. Pair 7 carries the Arbitration colour, as in codeText.
        case kWakePulse:
        case kDiscoveryPulse:
            w->writeRow();
            w->setTime(at);
            setPairs(w, {8, 8, 7, 8, 8});
            itemText(context, code, text, sizeof text);
            w->setCell(kSourceColumn, text);
            w->writeRow();
            break;
        case kUnknown:
            w->writeRow();
            w->setTime(at);
            setPairs(w, {8, 8, 8, 8, 9});
            // This replaces earlier notes, and started is set so that a note before the next SYNC
            // is joined with a comma.
            std::snprintf(info, sizeof info, "unknown");
            started = true;
            w->setCell(kInfoColumn, info);
            w->writeRow();
            break;
        case kParityGood:
        case kIdle:
            break;
        default:
            // A value: in the column of the side that sends.
            if (texts->text(code, &cell) < 0)
                break;
            w->setCell(source ? kSourceColumn : kSinkColumn, cell);
            // The side that is not sending goes back to the plain pair, since an arbitration may
            // have changed sides within the row.
            w->setColumnColour(kSourceColumn, source ? 4 : 8);
            w->setColumnColour(kSinkColumn, source ? 8 : 4);
            break;
        }
    }
}
