// The RC-5 item texts and colours (DataConv), the defaults, the column list
// and the report: one row a frame (S1, S2, toggle, the address with the
// device it names, the command and in extended mode its seven-bit value),
// idle rows unless the settings leave them out.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/rc5/VqRC5Analysis.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace rc5 {

namespace {

// Seven widths, one for each extended column, then a zero. The array is writable because
// columnWidthTable hands out a pointer to it.
uint32_t g_rc5Widths[] = {110, 30, 30, 60, 70, 70, 90, 0};
const char* const kRc5Columns[] = {"Status", "S1", "S2", "Toggle", "Address", "Command", nullptr};
const char* const kRc5ExtColumns[] = {"Status",  "S1",      "S2",          "Toggle",
                                      "Address", "Command", "Command Ext", nullptr};
constexpr uint32_t kRc5NoReport = 0x200;
// Indexed by the five-bit address. The leading space is part of each name because the report
// prints the name directly after the formatted number.
const char* const kRc5Devices[32] = {" (TV1)",
                                     " (TV2)",
                                     " (Teletext)",
                                     " (Video)",
                                     " (LV1)",
                                     " (VCR1)",
                                     " (VCR2)",
                                     " (Experimental)",
                                     " (Sat1)",
                                     " (Camera)",
                                     " (Sat2)",
                                     "",
                                     " (CDV)",
                                     " (Camcorder)",
                                     "",
                                     "",
                                     " (Pre-amp)",
                                     " (Tuner)",
                                     " (Recorder1)",
                                     " (Pre-amp)",
                                     " (CD Player)",
                                     " (Phono)",
                                     " (SatA)",
                                     " (Recorder2)",
                                     "",
                                     "",
                                     " (CDR)",
                                     "",
                                     "",
                                     " (Lighting)",
                                     " (Lighting)",
                                     " (Phone)"};

// The extended bit of the most recent S2 item: one for the whole plug-in, so
// the host's calls in item order give each command its own frame's S2.
uint32_t g_rc5ExtendedBit = 0;

// Colour n sits in bits 4n to 4n+3 of the colour word: with 0x321, n = 2 shifts by 8 and gives 3.
int rc5Nibble(const DecodeDataSetting* c, int n) {
    return int((uint32_t(c->settingWords[kWordColour]) >> (4 * n)) & 0xF);
}

} // namespace

// The mask keeps the index inside the 32 entries whatever higher bits the caller leaves in.
const char* deviceName(uint32_t address) {
    return kRc5Devices[address & 31];
}

// Turns one item code into its text and colours. The result is 1 for an item with text and colours
// and for an error, but 0 for idle, although "Idle" has been written to the buffer by then.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    // Cleared before the error and idle returns, so neither can carry over the colours of the item
    // converted before it.
    context->colourValid = 0;
    if (code & kError) {
        snprintf(text, size_t(size), "Unknown");
        return 1;
    }
    // Idle is compared as a whole code, not tested as a bit, and must be settled before the flag
    // chain below.
    if (code == kIdle) {
        snprintf(text, size_t(size), "Idle");
        return 0;
    }
    const bool extended = (context->settingsFlags & kFlagExtended) != 0;
    // Addresses and commands are numbers, not characters, so an ASCII display shows them in hex
    // here.
    const uint32_t radix = context->displayRadix == VQ_RADIX_ASCII ? VQ_RADIX_HEX : context->displayRadix;
    const uint32_t flags = context->displayFlags;
    char value[48], ext[48];
    int colour = 0;
    if (code & kS1) {
        snprintf(text, size_t(size), "S1");
        colour = rc5Nibble(context, kColourS1);
    } else if (code & kS2) {
        snprintf(text, size_t(size), "S2");
        // S2 carries the seventh command bit inverted: S2 = 1 adds nothing, S2 = 0 adds 64. The
        // value waits here because the command arrives as a later item.
        if (extended)
            g_rc5ExtendedBit = (code & 1) ? 0 : 64;
        colour = rc5Nibble(context, kColourS2);
    } else if (code & kToggle) {
        snprintf(text, size_t(size), (code & 1) ? "T1" : "T0");
        colour = rc5Nibble(context, (code & 1) ? kColourToggle1 : kColourToggle0);
    } else if (code & kAddress) {
        vqplugin::formatValueAscii(flags, code & 0x1F, radix, 5, value, sizeof value);
        snprintf(text, size_t(size), "Address:%s", value);
        colour = rc5Nibble(context, kColourAddress);
    } else if (code & kCommand) {
        vqplugin::formatValueAscii(flags, code & 0x3F, radix, 6, value, sizeof value);
        // The six-bit value stays first and the seven-bit one follows: command 5 after S2 = 0 is 5
        // | 64 = 69 in the Ext part.
        if (extended) {
            vqplugin::formatValueAscii(flags, (code & 0x3F) | g_rc5ExtendedBit, radix, 7, ext, sizeof ext);
            snprintf(text, size_t(size), "Command:%s (Ext:%s)", value, ext);
        } else {
            snprintf(text, size_t(size), "Command:%s", value);
        }
        colour = rc5Nibble(context, kColourCommand);
    } else {
        // A code with none of the known kinds gets an empty string, yet still counts as converted
        // and takes colour 0.
        text[0] = 0;
    }
    vqplugin::setItemColours(context, colour);
    return 1;
}

namespace {

// Maps the method in force to a radio index: 2 selects the second choice, and whatever else
// methodOf returns selects the first.
int32_t rc5ShownMethod(const DecodeDataSetting* c) {
    return methodOf(c->settingsFlags, uint32_t(c->settingWords[kWordMethod])) == 2 ? 1 : 0;
}

// The order matters: rc5ShownMethod returns an index into this array.
const vqplugin::SettingChoice kRc5Methods[] = {{"Mancherster", "envelope"},
                                               {"Mancherster with carrier", "carrier"}};
// The six colour rows share one setting word, a nibble each, and both range rows share another.
// The nibble constants must be the ones dataConv reads, or the dialog would edit a different
// item's colour.
const vqplugin::Setting kRc5SettingRows[] = {
    vqplugin::channelSetting("channel", "RC-5 Channel", 0),
    vqplugin::checkSetting("extended", "Extended mode", vqplugin::flagBits(1), false),
    vqplugin::checkSetting("noIdle", "Display without idle in report", vqplugin::flagBits(2), true),
    vqplugin::radioSetting("Encoding Method", vqplugin::wordBits(kWordMethod), 0, kRc5Methods, 2,
                           vqplugin::SettingSlot::Left, rc5ShownMethod),
    vqplugin::colourSetting("colourS1", "S1", kWordColour, kColourS1, kDefaultColours),
    vqplugin::colourSetting("colourS2", "S2", kWordColour, kColourS2, kDefaultColours),
    vqplugin::colourSetting("colourToggle0", "Toggle 0", kWordColour, kColourToggle0, kDefaultColours),
    vqplugin::colourSetting("colourToggle1", "Toggle 1", kWordColour, kColourToggle1, kDefaultColours),
    vqplugin::colourSetting("colourAddress", "Address", kWordColour, kColourAddress, kDefaultColours),
    vqplugin::colourSetting("colourCommand", "Command", kWordColour, kColourCommand, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
};

} // namespace

// The row count is taken from the array, so a new row needs no change here. The word mask does: it
// lists the colour, range and method words that the rows use.
const vqplugin::SettingsDeclaration kSettings = {"RC-5 Settings",
                                                 kRc5SettingRows,
                                                 int(std::size(kRc5SettingRows)),
                                                 0,
                                                 kFlagValid | kFlagNewNumbering,
                                                 1u << kWordColour | 1u << kWordRange | 1u << kWordMethod,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {1, 2, 3, 4},
                                                 "Channel"};

// Defaults come from the same declaration the dialog uses, so the two cannot drift apart.
void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

// Returns the array itself, not a copy, so a width written through the pointer stays for the whole
// plug-in.
uint32_t* columnWidthTable() {
    return g_rc5Widths;
}

// A null context is accepted and gives the six-column list.
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    // Without extended mode the list ends in the comma of "Command".
    const bool extended = context && (context->settingsFlags & kFlagExtended);
    if (!vqplugin::writeColumnText(text, size, extended ? kRc5ExtColumns : kRc5Columns, extended ? 7 : 6))
        return 0;
    if (!extended) {
        const size_t n = strlen(text);
        // Room is needed for the comma and a new terminator: a text of 10 characters takes 12
        // bytes. Otherwise the call fails and the text stays without its comma.
        if (n + 2 > size_t(size))
            return 0;
        text[n] = ',';
        text[n + 1] = 0;
    }
    return 1;
}

} // namespace rc5

using namespace rc5;

void VqRC5Analysis::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & kRc5NoReport)
        return;
    writeSection(context, items);
}

namespace {

// A report pass's cell texts, each made the first time a row needs it: a
// pass formats the same few values for every frame.
class Rc5ReportTexts {
public:
    // Filling the lengths with 0xFF bytes makes each int -1, the mark for a text not made yet.
    // Flags and radix are fixed for the object's life, so a text once made stays valid.
    Rc5ReportTexts(uint32_t flags, uint32_t radix) : m_flags(flags), m_radix(radix) {
        memset(m_length, 0xFF, sizeof m_length);
    }
    // 32 addresses with their devices, 64 commands, 128 seven-bit commands.
    enum { kAddresses = 0, kCommands = 32, kExtCommands = 96, kTexts = 224 };
    // Gives only the cell's address, which is filled by length(). Both may stand as arguments of
    // one call in either order, since the cell is complete before the callee reads it.
    const char* text(int k) const { return m_text[k]; }
    int length(int k) {
        if (__builtin_expect(m_length[k] < 0, 0))
            make(k);
        return m_length[k];
    }

private:
    // Kept out of line so that length() stays small for the usual case of a text already made.
    void make(int k) __attribute__((noinline)) {
        char* const cell = m_text[k];
        // The index range picks the kind: 0 to 31 addresses, 32 to 95 commands, 96 to 223
        // seven-bit commands. Index 165 is therefore the seven-bit value 165 - 96 = 69.
        if (k < kCommands) {
            char value[48];
            const uint32_t address = uint32_t(k - kAddresses);
            vqplugin::formatValueAscii(m_flags, address, m_radix, 5, value, sizeof value);
            snprintf(cell, paReportWriter::kCellSize, "%s%s", value, deviceName(address));
        } else if (k < kExtCommands) {
            vqplugin::formatValueAscii(m_flags, uint32_t(k - kCommands), m_radix, 6, cell, paReportWriter::kCellSize);
        } else {
            vqplugin::formatValueAscii(m_flags, uint32_t(k - kExtCommands), m_radix, 7, cell,
                                       paReportWriter::kCellSize);
        }
        // Measured from the stored text, because snprintf's result would also count characters cut
        // off at the cell size.
        m_length[k] = int(strlen(cell));
    }
    const uint32_t m_flags, m_radix;
    int m_length[kTexts];
    char m_text[kTexts][paReportWriter::kCellSize];
};

} // namespace

// Walks the items in order and gathers a frame's cells into one row. S1 opens the row and the
// command writes it; an error, a shown idle, the next S1 or the end of the items writes a frame
// that never reached its command.
void VqRC5Analysis::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    const bool extended = (c->settingsFlags & kFlagExtended) != 0;
    const int columns = extended ? 7 : 6;
    // Pairs 0 to 5 come from the same nibbles of the colour word. Below, 0 is used for S1, 1 for
    // S2, 2 and 3 for the toggle values, 4 for the address and 5 for both command columns.
    for (int p = 0; p < 6; ++p) {
        const int index = rc5Nibble(c, p);
        w->setColourPair(p, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    // Pair 6 is the neutral one that a column returns to after each row.
    w->setColourPair(6, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    for (int col = 0; col < columns; ++col)
        w->setColumnColour(col, 6);
    vqplugin::reportDeclareColumns(w, extended ? kRc5ExtColumns : kRc5Columns);
    const int64_t count = positions.count();
    // With at most one item and no stream, the report ends with its columns declared and no rows.
    if (count <= 1 && c->streamWord == 0)
        return;
    const bool idleRows = !(c->settingsFlags & kFlagNoIdleRows);
    // Starting at 1 means a command seen before any S2 gets no extra 64. This pass tracks S2
    // itself and does not touch the global that dataConv uses.
    uint32_t s2 = 1;
    bool pending = false;
    // Resets the colours after writing, so a column left unset in the next row does not keep this
    // row's colour.
    auto writeRow = [&] {
        w->writeRow();
        for (int col = 0; col < columns; ++col)
            w->setColumnColour(col, 6);
        pending = false;
    };
    auto bitCell = [&](int col, int pair, uint32_t v) {
        w->setColumnColour(col, pair);
        w->setCell(col, v ? "1" : "0", 1);
        pending = true;
    };
    const char* const status = extended ? "Extended RC-5" : "RC-5";
    // These are the lengths of the two literals above and must change with them.
    const int statusLength = extended ? 13 : 4;
    // One object per pass, on the heap because it holds 224 full-size cells.
    std::unique_ptr<Rc5ReportTexts> texts(new Rc5ReportTexts(c->displayFlags, c->displayRadix));
    const ReportItems items = reportItems(c);
    // The progress word moves every d items: it is written only then.
    const int64_t d = (count / 1000) * 4 > 0 ? (count / 1000) * 4 : 1;
    // For 100000 items d is 400, so the word climbs from 750 to 750 + 99999 / 400 = 999.
    int64_t nextProgress = 0;
    for (int64_t i = 0; reportContinues(c, i, count - 1); ++i) {
        if (__builtin_expect(i >= nextProgress, 0)) {
            setProgressWord(c, int32_t(750 + i / d));
            // The next multiple of d above i: at i = 400 with d = 400 this is 800.
            nextProgress = (i / d + 1) * d;
        }
        const uint32_t code = items.code(i);
        // An error gets no row of its own; it only closes the frame in progress.
        if (code & kError) {
            if (pending)
                writeRow();
        } else if (code == kIdle) {
            // Skipped before the pending check, so a hidden idle leaves an unfinished row open for
            // a later item to close.
            if (!idleRows)
                continue;
            if (pending)
                writeRow();
            w->setTime(items.position(i));
            w->setCell(0, "Idle", 4);
            writeRow();
        } else if (code & kS1) {
            // A row still pending here belongs to an earlier frame without a command, and must go
            // out before its cells are overwritten.
            if (pending)
                writeRow();
            // The row carries the time of its S1 item.
            w->setTime(items.position(i));
            w->setCell(0, status, statusLength);
            bitCell(1, 0, code & 1);
        } else if (code & kS2) {
            // Kept beyond the cell because the command's seven-bit value needs it.
            s2 = code & 1;
            bitCell(2, 1, s2);
        } else if (code & kToggle) {
            bitCell(3, (code & 1) ? 3 : 2, code & 1);
        } else if (code & kAddress) {
            const int k = Rc5ReportTexts::kAddresses + int(code & 0x1F);
            w->setColumnColour(4, 4);
            w->setCell(4, texts->text(k), texts->length(k));
            pending = true;
        } else if (code & kCommand) {
            // Command 5 uses text 32 + 5 = 37; in extended mode with S2 = 0 the second cell uses
            // 96 + 69 = 165.
            const int k = Rc5ReportTexts::kCommands + int(code & 0x3F);
            w->setColumnColour(5, 5);
            w->setCell(5, texts->text(k), texts->length(k));
            if (extended) {
                const int x = Rc5ReportTexts::kExtCommands + int((code & 0x3F) | (s2 ? 0 : 64));
                w->setColumnColour(6, 5);
                w->setCell(6, texts->text(x), texts->length(x));
            }
            // The command is the frame's last field, so the row is written at once without waiting
            // for the next S1.
            writeRow();
        }
    }
    // Writes the row of a frame that the end of the items cut short.
    if (pending)
        writeRow();
}
