// The SGPIO report: one layout per decoding mode.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/sgpio/VkSGPIO.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

using namespace sgpio;

namespace {

// Each in 16 bytes, NULs after it: the writer takes it in one copy.
struct DriveText {
    char text[16];
    int length;
};
template <size_t N> constexpr DriveText driveText(const char (&text)[N]) {
    // N counts the closing NUL, so the longest text has 15 characters; "No Activity" has N = 12
    // and length 11. Value initialisation leaves the rest of the array NUL.
    static_assert(N <= 16, "a drive text fits its 16 bytes");
    DriveText t{};
    for (size_t k = 0; k + 1 < N; ++k)
        t.text[k] = text[k];
    t.length = int(N) - 1;
    return t;
}
// Bit j of a drive's three bits selects entry 2 * j + bit.
constexpr DriveText kSgpioDriveTexts[6] = {driveText("No Activity"), driveText("   Activity"),
                                           driveText("No locate"),   driveText("   Locate"),
                                           driveText("OK"),          driveText("Fail")};

void sgpioPair(paReportWriter* w, int pair, int colour) {
    w->setColourPair(pair, vqplugin::textColour(colour), vqplugin::backgroundColour(colour));
}

} // namespace

void VkSGPIO::updateColumnWidths(DecodeDataSetting* context) {
    setColumnWidths(context);
}

void VkSGPIO::buildReport(DecodeDataSetting* context, int64_t items) {
    m_context = context;
    lines = lineSelection(context);
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    // Three palette indices of four bits each: 0x321 gives start 1, DO 2 and DI 3.
    colourStart = int(colours & 0xF);
    colourOut = int((colours >> 4) & 0xF);
    colourIn = int((colours >> 8) & 0xF);
    // A stream pass's fresh decoder has not run: the progress span from the settings.
    rangeStart = rangeStartPosition(context);
    rangeEnd = rangeEndPosition(context);
    writeSection(context, items);
}

void VkSGPIO::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    if (userDataMode(context))
        writeUserReport(writer, context);
    else
        writeDriveReport(writer, context);
}

void VkSGPIO::writeDriveReport(paReportWriter* w, DecodeDataSetting* context) {
    // Columns after "Clock": Device, then LOAD and the SDataOut columns
    // unless SDataIn stands alone, then the SDataIn columns.
    const bool outColumns = lines != 2, inColumns = lines != 1;
    int column = 0;
    const int deviceColumn = column++;
    const int loadColumn = outColumns ? column++ : -1;
    const int outColumn = outColumns ? column : -1;
    column += outColumns ? 3 : 0;
    const int inColumn = inColumns ? column : -1;
    column += inColumns ? 3 : 0;
    static const char* const kOutNames[] = {"Activity(ODn.0)", "Locate/Vender Specific(ODn.1)",
                                            "Locate/Vender Specific(ODn.2)"};
    static const char* const kInNames[] = {"Vender Specific(IDn.0)", "Vender Specific(IDn.1)",
                                           "Vender Specific(IDn.2)"};
    w->setColumnName(deviceColumn, "Device");
    if (outColumns) {
        w->setColumnName(loadColumn, "LOAD");
        for (int j = 0; j < 3; ++j)
            w->setColumnName(outColumn + j, kOutNames[j]);
    }
    if (inColumns)
        for (int j = 0; j < 3; ++j)
            w->setColumnName(inColumn + j, kInNames[j]);
    sgpioPair(w, 0, colourStart);
    sgpioPair(w, 1, colourOut);
    sgpioPair(w, 2, 7);
    sgpioPair(w, 3, 0);
    sgpioPair(w, 4, 1);
    w->writeHeader();
    const int64_t n = itemCount();
    // A finished pass without items ends with the header alone; a stream goes on to the loop,
    // where reportContinues decides.
    if (n <= 0 && context->streamWord == 0)
        return;
    for (int c = 0; c < column; ++c)
        w->setColumnColour(c, c == 0 ? 2 : c == 1 ? 0 : 1);
    // Pair 3 is palette 0 and pair 4 palette 1. If the DO colour is itself palette 0, clear bits
    // take pair 4, so set and clear bits still differ in colour.
    const int clearPair = colourOut == 0 ? 4 : 3;
    // A drive's three cells and their pairs for each value of its bits.
    struct DriveCells {
        const DriveText* text[3];
        int pair[3];
    } drives[8];
    // The eight values of three bits are resolved before the item loop. Bits 5 (101 in binary)
    // give "   Activity", "No locate" and "Fail", with pair 1 on the first and last and clearPair
    // on the middle one.
    for (uint32_t bits = 0; bits < 8; ++bits)
        for (int j = 0; j < 3; ++j) {
            const uint32_t b = (bits >> j) & 1;
            drives[bits].text[j] = &kSgpioDriveTexts[2 * j + b];
            drives[bits].pair[j] = b ? 1 : clearPair;
        }
    // Padded cells: "OK" against "Fail" would be a branch on the data's bits.
    auto fill = [&](int first, uint32_t bits) {
        const DriveCells& d = drives[bits];
        for (int j = 0; j < 3; ++j) {
            w->setPaddedCell(first + j, d.text[j]->text, d.text[j]->length);
            w->setColumnColour(first + j, d.pair[j]); // no test: the bits are the data's
        }
    };
    // The sixteen SLoad texts and the device texts, made once a pass: no
    // printf per row. A device text is read from where it was written long
    // before, never straight after a byte-wise build.
    char loadTexts[16][32] = {};
    int loadLengths[16];
    for (uint32_t v = 0; v < 16; ++v) {
        vqplugin::formatValueAscii(context->displayFlags, v, context->displayRadix, 4, loadTexts[v],
                                   sizeof loadTexts[v]);
        loadLengths[v] = int(strlen(loadTexts[v]));
    }
    constexpr uint32_t kTabledDevices = 256;
    char deviceTexts[kTabledDevices][16] = {};
    int deviceLengths[kTabledDevices];
    // Digits come out lowest first and are then reversed: 42 gives '2', '4' and so "Device 42",
    // length 9. The count == 0 test makes drive 0 print one digit. Callers pass at most 0xFFFF,
    // five digits, so text and NUL take at most 13 bytes.
    const auto deviceText = [](uint32_t drive, char* device) {
        memcpy(device, "Device ", 7);
        char digits[8];
        int count = 0;
        for (uint32_t v = drive; count == 0 || v != 0; v /= 10)
            digits[count++] = char('0' + v % 10);
        for (int k = 0; k < count; ++k)
            device[7 + k] = digits[count - 1 - k];
        device[7 + count] = 0;
        return 7 + count;
    };
    for (uint32_t v = 0; v < kTabledDevices; ++v)
        deviceLengths[v] = deviceText(v, deviceTexts[v]);
    char device[32];
    // Below 1000 items the step is 0, which turns progress off here and must be tested before the
    // divisions by step. With 10000 items it is 40, so item 40 sets 751 and the next update is due
    // at item 80.
    const int32_t step = int32_t((n / 1000) * 4);
    int64_t nextProgress = 0;
    const ReportItems items = reportItems(context);
    // The finished arrays' pass asks the abort word inline; a live one as the framework does.
    const bool live = context->streamWord != 0;
    volatile int32_t* const abort = context->abortFlag;
    // A live pass leaves the end to reportContinues; a finished one stops at n, or earlier when
    // there is an abort word and it is nonzero.
    for (int64_t i = 0; live ? reportContinues(context, i, n)
                             : i < n && !(abort && __atomic_load_n(abort, __ATOMIC_RELAXED));
         ++i) {
        if (step != 0 && i >= nextProgress) {
            // The word only rises, so it is set where its value moves on.
            setProgressWord(context, int32_t(750 + i / step));
            nextProgress = (i / step + 1) * step;
        }
        const uint32_t code = items.code(i);
        // Done before the drive test, so a frame start without the drive bit still puts its SLoad
        // value, bits 8 to 11, in the cell without writing a row.
        if ((code & kFrameStart) && outColumns)
            w->setPaddedCell(loadColumn, loadTexts[(code >> 8) & 0xF], loadLengths[(code >> 8) & 0xF]);
        if (!(code & kDrive))
            continue;
        w->setTime(items.position(i));
        if (outColumns)
            fill(outColumn, code & 7);
        // The DI bits sit at 4 to 6 beside DO, but at 0 to 2 when SDataIn is decoded alone.
        if (inColumns)
            fill(inColumn, (lines == 2 ? code : code >> 4) & 7);
        // A frame-start code stands for drive 0, and its bits from 8 up hold SLoad; other codes
        // carry the drive number in bits 12 to 27, so 3 << 12 there means drive 3.
        const uint32_t drive = (code & kFrameStart) ? 0 : (code >> 12) & 0xFFFF;
        if (drive < kTabledDevices) {
            w->setPaddedCell(deviceColumn, deviceTexts[drive], deviceLengths[drive]);
        } else {
            const int length = deviceText(drive, device);
            w->setCell(deviceColumn, device, length);
        }
        w->writeRow();
    }
}

// Items at one sample position form a group of kind and value pairs. Groups collect into outValues
// and inValues until a packet start or incomplete words make flushDue true; writeRows then turns
// the lists into rows of up to eight words per direction. Words still held after the loop are
// written at the end.
void VkSGPIO::writeUserReport(paReportWriter* w, DecodeDataSetting* context) {
    static const char* const kNames[] = {"State", "Dir", "D_0", "D_1", "D_2",
                                         "D_3",   "D_4", "D_5", "D_6", "D_7"};
    for (int c = 0; c < 10; ++c)
        w->setColumnName(c, kNames[c]);
    sgpioPair(w, 0, 7);
    sgpioPair(w, 1, 0);
    sgpioPair(w, 2, colourStart);
    sgpioPair(w, 3, colourOut);
    sgpioPair(w, 4, colourIn);
    sgpioPair(w, 5, 7);
    sgpioPair(w, 6, 7);
    w->writeHeader();
    const int64_t n = itemCount();
    if (n <= 0 && context->streamWord == 0)
        return;
    const int width = bitsPerWord(context);
    // lines is read as a bit mask here: bit 0 is DO, bit 1 is DI, and 3 is both.
    const bool outSelected = (lines & 1) != 0, inSelected = (lines & 2) != 0;
    outValues.clear();
    inValues.clear();
    rowPositions.clear();
    groupCodes.clear();
    bool outIncomplete = false, inIncomplete = false, unknown = false, packetStart = false;

    // packetStart is left alone, as it belongs to the word now arriving and not to the rows just
    // written.
    auto clearLists = [&] {
        outValues.clear();
        inValues.clear();
        rowPositions.clear();
        outIncomplete = inIncomplete = unknown = false;
    };
    // The codes gathered at one place, read as pairs.
    auto gather = [&] {
        // Codes come as kind, then value; a last kind without its value is dropped. Bit 0 of a
        // word kind is the packet-start mark, masked off here because the main loop reads it.
        // After kCutShort the value names the stream whose word was cut; any other value sets
        // unknown.
        const int64_t g = int64_t(groupCodes.size());
        for (int64_t j = 0; j + 1 < g; j += 2) {
            const uint32_t kind = groupCodes[size_t(j)], value = groupCodes[size_t(j + 1)];
            if ((kind & ~1u) == kOutWord)
                outValues.push_back(value);
            else if ((kind & ~1u) == kInWord)
                inValues.push_back(value);
            else if (kind == kCutShort && value == kOutWord)
                outIncomplete = true;
            else if (kind == kCutShort && value == kInWord)
                inIncomplete = true;
            else if (kind == kCutShort)
                unknown = true;
        }
        groupCodes.clear();
    };
    // The pairs the writer holds, so that a row names only those that change.
    int pairOf[10];
    // -1 equals no pair, so the first colour call of each column reaches the writer.
    for (int c = 0; c < 10; ++c)
        pairOf[c] = -1;
    auto colour = [&](int c, int pair) {
        if (pairOf[c] != pair) {
            pairOf[c] = pair;
            w->setColumnColour(c, pair);
        }
    };
    // Ten words give two rows, eight and two, both with the time of the first gathered position.
    // Three words and an incomplete one give D_0 to D_2, then "Unknown" in D_3 and blanks after
    // it. The do-while writes one row even for an empty list, and rowPositions must not be empty.
    auto dirRows = [&](const std::vector<uint32_t>& values, bool incomplete, int dirPair, const char* dir,
                       bool startRow) {
        const int64_t count = int64_t(values.size());
        int64_t v = 0;
        bool first = true;
        do {
            w->setTime(rowPositions.front());
            w->setCell(0, first && startRow ? "Start" : "");
            colour(0, first && startRow ? 2 : 0);
            w->setCell(1, dir);
            colour(1, dirPair);
            for (int c = 0; c < 8; ++c) {
                if (v < count) {
                    char word[16];
                    wordText(values[size_t(v++)], width, word, sizeof word);
                    w->setCell(2 + c, word);
                    colour(2 + c, 0);
                } else if (incomplete && v == count) {
                    w->setCell(2 + c, "Unknown");
                    colour(2 + c, 1);
                    ++v; // once
                } else {
                    colour(2 + c, 0); // no "Unknown" colour left on a blank cell
                }
            }
            w->writeRow();
            first = false;
        } while (v < count);
    };
    auto writeRows = [&] {
        bool outRows = false;
        if (outSelected) {
            dirRows(outValues, outIncomplete, 3, "Out", true);
            outRows = true;
        }
        // "In" carries the "Start" mark when no "Out" rows were written before it.
        if (inSelected)
            dirRows(inValues, inIncomplete, 4, "In", !outRows);
    };
    // A held word of either direction is due when the next word starts a packet. Without a start,
    // incomplete words make the rows due: both directions cut when both lines are decoded, or the
    // one line cut when it stands alone.
    auto flushDue = [&] {
        const bool outHeld = !outValues.empty(), inHeld = !inValues.empty();
        return (outHeld && inHeld && (packetStart || (lines == 3 && outIncomplete && inIncomplete))) ||
               (outHeld && (packetStart || (lines == 1 && outIncomplete))) ||
               (inHeld && (packetStart || (lines == 2 && inIncomplete)));
    };

    const int64_t span = rangeEnd - rangeStart;
    int64_t groupPosition = 0;
    for (int64_t i = 0; reportContinues(context, i, n); ++i) {
        const int64_t p = positions.at(i);
        const uint32_t code = codes.at(i);
        // Maps the position to 500 upward: halfway through the span gives 500 + 250 = 750. A span
        // of zero or less leaves 500, which also avoids dividing by zero.
        const int64_t part = span > 0 ? 500 * (p - rangeStart) / span : 0;
        if (500 + part <= VQ_PROGRESS_MAX)
            setProgressWord(context, int32_t(500 + part));
        if (i == 0) {
            rowPositions.push_back(p);
            groupCodes.push_back(code);
            groupPosition = p;
            continue;
        }
        if (p == groupPosition) {
            groupCodes.push_back(code);
            continue;
        }
        // The order matters: gather reads the finished group, the arriving code then sets
        // packetStart, and flushDue judges the held words by it. Pushing the new code or position
        // earlier would mix it into the old rows.
        gather();
        if ((code & ~1u) == kOutWord || (code & ~1u) == kInWord)
            packetStart = (code & 1) != 0;
        if (flushDue()) {
            writeRows();
            clearLists();
        }
        if (unknown) {
            // A marker without its word: one row of its own.
            w->setTime(rowPositions.front());
            for (int c = 0; c < 10; ++c) {
                w->setCell(c, c == 0 ? "Unknown" : "");
                colour(c, 1);
            }
            w->writeRow();
            clearLists();
        }
        // After a flush rowPositions is empty, so this position becomes the time of the next rows.
        groupCodes.push_back(code);
        groupPosition = p;
        rowPositions.push_back(p);
    }
    // The last place's codes belong to the final rows.
    gather();
    if (unknown && outValues.empty() && inValues.empty() && !rowPositions.empty()) {
        w->setTime(rowPositions.front());
        for (int c = 0; c < 10; ++c) {
            w->setCell(c, c == 0 ? "Unknown" : "");
            colour(c, 1);
        }
        w->writeRow();
    } else if (!outValues.empty() || !inValues.empty()) {
        writeRows();
    }
    clearLists();
}
