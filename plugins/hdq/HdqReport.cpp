// The HDQ report, normal form: one row per transaction, begun by its command.
#include "plugins/hdq/HdqAnalysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>
#include <cstring>

using namespace hdq;

namespace {
// These captions match the list reportColumnText returns for the normal form, so a change here
// must be made there too.
const char* const kNormalNames[] = {"Address/Command Code", "Write/Read", "Data/Content", "Units", "Information"};
const int kNormalPalette[7] = {3, 5, 1, 9, 11, 7, 14};
} // namespace

// Nothing is built while bit 0x200 of displayFlags is set. The range settings are read before the
// section is written, and the row loops below hand rangeStart and rangeEnd to updateProgress.
void HDQ_Analysis::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & 0x200)
        return;
    setRangeFromSettings(context);
    writeSection(context, items);
}

// The battery option with models 0 to 3 goes to writeBatteryReport; other settings use this
// five-column form. A row stays open while direction, data and error items fill its cells, and is
// written when the next command arrives or the loop ends.
void HDQ_Analysis::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    if (batteryForm(uint32_t(context->settingWords[kWordOption]))) {
        writeBatteryReport(w, context);
        return;
    }
    for (int c = 0; c < 5; ++c)
        w->setColumnName(c, kNormalNames[c]);
    for (int p = 0; p < 7; ++p)
        w->setColourPair(p, vqplugin::textColour(kNormalPalette[p]), vqplugin::backgroundColour(kNormalPalette[p]));
    w->writeHeader();
    // The closing idle and the terminator after it are not reported.
    const int64_t items = codes.count() >= 2 ? codes.count() - 2 : 0;
    // A nonzero streamWord lets the loop start without items; reportContinues then decides where
    // it ends.
    if (items == 0 && context->streamWord == 0)
        return;
    w->setColumnColour(0, 0);
    w->setColumnColour(1, 2);
    w->setColumnColour(2, 1);
    w->setColumnColour(3, 5);
    w->setColumnColour(4, 5);
    const uint32_t option = uint32_t(context->settingWords[kWordOption]);
    // Model 4 keeps the normal form but shows command names, units and decimal data. Other
    // settings show plain hex.
    const bool named = (option & kOptionBattery) && modelIndex(option) == 4;
    bool pending = false, control = false;
    char text[96];
    for (int64_t i = 0;; ++i) {
        if (!reportContinues(context, i, items))
            break;
        const int64_t at = positions.at(i);
        if (!updateProgress(context, rangeStart, rangeEnd, at, 1))
            return; // stopped: the pending row is dropped
        const uint32_t c = uint32_t(codes.at(i));
        if (c & kCommand) {
            // Before the first command there is no row to write.
            if (pending)
                w->writeRow();
            pending = true;
            // An error in the row before may have left this column on colour pair 6.
            w->setColumnColour(4, 5);
            w->setTime(at);
            w->setColumnColour(0, 0);
            const uint32_t address = c & 0x7F;
            // Addresses 0 and 1 are followed by subcommands, so their data bytes get a subcommand
            // name for the named model. The flag holds until the next command.
            control = address <= 1;
            if (named) {
                snprintf(text, sizeof text, "(%02Xh) %s", address, model4CommandName(address));
                w->setCell(3, model4Unit(address));
            } else {
                snprintf(text, sizeof text, "%02X", address);
            }
            w->setCell(0, text);
        } else if ((c & 0xFF000000u) == kError) {
            w->setColumnColour(4, 6);
            const uint32_t n = c & 0xFF;
            w->setCell(4, n == 0 ? "Address Error" : n == 1 ? "Rd/Wr bit Error" : "Data Error");
        } else if (c == kWrite) {
            w->setColumnColour(1, 4);
            w->setCell(1, "Write");
        } else if (c == kRead) {
            w->setColumnColour(1, 3);
            w->setCell(1, "Read");
        } else if ((c & 0xFF000000u) == kData) {
            const uint32_t d = c & 0xFF;
            // Data byte 0x1A shows as 26 for the named model and as 1A otherwise; after a control
            // address its subcommand name follows the number.
            if (named && control)
                snprintf(text, sizeof text, "%u, %s", d, model4SubcommandName(d));
            else
                snprintf(text, sizeof text, named ? "%u" : "%02X", d);
            w->setCell(2, text);
            w->setColumnColour(2, 1);
        }
    }
    // The last transaction has no later command to write it out.
    if (pending)
        w->writeRow();
}

namespace {
const char* const kBatteryNames[] = {"Address/Command Code", "Write/Read", "Content", "Units"};
} // namespace

// Unlike the normal form, a row here is written when a data byte arrives, so formatRegister can
// turn address and data into a finished value. Codes with none of the four tested bits are passed
// over.
void HDQ_Analysis::writeBatteryReport(paReportWriter* w, DecodeDataSetting* context) {
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    // Each colour takes four bits of the word: with 0x320, nibble(1) gives 2.
    auto nibble = [colours](int n) { return int((colours >> (4 * n)) & 0xF); };
    const int palette[5] = {nibble(kColourAddress), nibble(kColourRead), nibble(kColourData), 7,
                            nibble(kColourWrite)};
    for (int c = 0; c < 4; ++c)
        w->setColumnName(c, kBatteryNames[c]);
    for (int p = 0; p < 5; ++p)
        w->setColourPair(p, vqplugin::textColour(palette[p]), vqplugin::backgroundColour(palette[p]));
    w->writeHeader();
    const int64_t items = codes.count() >= 2 ? codes.count() - 2 : 0;
    if (items == 0 && context->streamWord == 0)
        return;
    // Columns start on the colour pair of their own number. Column 1 later moves between pair 1
    // for reads and pair 4 for writes.
    for (int c = 0; c < 4; ++c)
        w->setColumnColour(c, c);
    const int model = int(modelIndex(uint32_t(context->settingWords[kWordOption])));
    // previous is the data byte before last and is carried over from one command to the next; both
    // start at 0.
    uint32_t address = 0, previous = 0, last = 0;
    bool read = false;
    int64_t rowTime = 0;
    char value[256], unit[16];
    for (int64_t i = 0;; ++i) {
        if (!reportContinues(context, i, items))
            break;
        const int64_t at = positions.at(i);
        if (!updateProgress(context, rangeStart, rangeEnd, at, 1))
            return;
        const uint32_t c = uint32_t(codes.at(i));
        int state = 0;
        if (c & 0x80000000u) {
            rowTime = at;
            w->setTime(at);
            // With state 0 this call supplies the text of the command cell, and its result is not
            // used.
            formatRegister(model, c & 0xFF, previous, last, value, unit, context->displayRadix, read, &state);
            w->setCell(0, value);
            address = c & 0xFF;
        } else if (c & 0x20000000u) {
            read = true;
            w->setColumnColour(1, 1);
            w->setCell(1, "Read");
        } else if (c & 0x10000000u) {
            read = false;
            w->setColumnColour(1, 4);
            w->setCell(1, "Write");
        } else if (c & 0x40000000u) {
            last = c & 0xFF;
            state = 1;
            // A true result means one row, whose value and unit are filled in just when state
            // comes back as 2. A false result means value holds a list to be split.
            if (formatRegister(model, address, previous, last, value, unit, context->displayRadix, read, &state)) {
                if (state == 2) {
                    w->setCell(2, value);
                    w->setCell(3, unit);
                }
                w->writeRow();
            } else {
                // One row per "/"-separated piece; the first keeps the command and direction.
                char* piece = value;
                // The list is cut in place: "A//B" gives rows A and B, because the empty piece is
                // skipped. Each row gets the command's time, not that of the data byte.
                while (*piece) {
                    char* slash = strchr(piece, '/');
                    if (slash)
                        *slash = 0;
                    if (*piece) {
                        w->setTime(rowTime);
                        w->setCell(2, piece);
                        w->setCell(3, unit);
                        w->writeRow();
                    }
                    if (!slash)
                        break;
                    piece = slash + 1;
                }
            }
            // This runs after both branches, so the next data byte sees this one as previous.
            previous = last;
        }
    }
}
