// The QSPI report: command, address and data bytes in rows of 8 or 16 with
// their ASCII text and the display stream's sync information, or one column
// per stage of the user-defined format.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/qspi/QspiFormat.h"
#include "plugins/qspi/QspiSettings.h"
#include "plugins/qspi/VkQSPI.h"

#include <cstdio>
#include <cstring>
#include <memory>

using namespace qspi;

namespace {

constexpr int kNeutralPair = 7;

void setPairs(paReportWriter* writer) {
    for (int i = 0; i < 16; ++i)
        writer->setColourPair(i, vqplugin::textColour(i), vqplugin::backgroundColour(i));
}

// The progress word over the report's half, never backwards, never past 1000.
struct ReportProgress {
    DecodeDataSetting* context;
    int64_t start, end;
    void at(int64_t position) {
        if (end <= start)
            return;
        // Multiplying before dividing keeps the integer precision: with start 0, end 1000 and
        // position 250 the word becomes 500 + 125 = 625.
        const int64_t v = 500 + 500 * (position - start) / (end - start);
        if (v > progressWord(context) && v <= 1000)
            setProgressWord(context, int32_t(v));
    }
};

const char kHexDigits[] = "0123456789ABCDEF";

// "%02X" of a byte, without its NUL.
inline void hexByte(char* out, uint32_t v) {
    out[0] = kHexDigits[v >> 4 & 0xF];
    out[1] = kHexDigits[v & 0xF];
}

} // namespace

// The option bit decides how the codes are read: kinds 0xB to 0xF in the top four bits, or a stage
// index there with 0xF for idle. The codes carry no mark of which layout they use, so the items
// must come from a decode run with the same option.
void VkQSPI::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    if (optionWord(context) & kUserDefineFormat)
        writeUserReport(writer, context);
    else
        writeStandardReport(writer, context);
}

void VkQSPI::writeStandardReport(paReportWriter* writer, DecodeDataSetting* context) {
    static const char* const kData16[16] = {"D0", "D1", "D2",  "D3",  "D4",  "D5",  "D6",  "D7",
                                            "D8", "D9", "D10", "D11", "D12", "D13", "D14", "D15"};
    const uint32_t options = optionWord(context);
    const uint32_t mode = decodeMode(options);
    // P and A serve both as switches and as column offsets, so data byte n lands in column P + A +
    // n. In command and address mode with eight data columns, D0 is column 2, ASCII column 10 and
    // Information column 11.
    const int P = (mode == kCmdAddr || mode == kCmd) ? 1 : 0;
    const int A = mode == kCmdAddr ? 1 : 0;
    const int N = (options & kSixteenColumns) ? 16 : 8;
    const char* names[21];
    int count = 0;
    if (P)
        names[count++] = "Command";
    if (A)
        names[count++] = "Address";
    for (int i = 0; i < N; ++i)
        names[count++] = kData16[i];
    names[count++] = "ASCII";
    names[count++] = "Information";
    names[count] = nullptr;
    setPairs(writer);
    vqplugin::reportDeclareColumns(writer, names);
    const int columns = count;
    const int asciiColumn = P + A + N, infoColumn = asciiColumn + 1;
    const uint32_t colours = uint32_t(context->settingWords[kColourWord]);
    const int commandPair = int(colours & 0xF), addressPair = int(colours >> 4 & 0xF),
              dataPair = int(colours >> 8 & 0xF);
    for (int c = 0; c < columns; ++c)
        writer->setColumnColour(c, kNeutralPair);

    char command[32] = {}, address[512] = {}, info[96] = {}, ascii[256] = {};
    int commandLength = 0, addressLength = 0;
    int dataBytes = 0, rowItems = 0, asciiLength = 0;
    int64_t lastVsync = 0;
    // Stamps the row with its first item's position; a nonzero rowItems also tells the code below
    // that a row is waiting to be written.
    const auto row = [&](int64_t at) {
        if (rowItems++ == 0)
            writer->setTime(at);
    };
    // Writes the waiting row and resets what belongs to that row. The command, address and
    // information texts are left alone; the branches below clear them where a new packet or
    // command starts.
    const auto flush = [&] {
        writer->setCell(asciiColumn, ascii, asciiLength);
        writer->writeRow();
        for (int c = 0; c < columns; ++c)
            writer->setColumnColour(c, kNeutralPair);
        ascii[0] = 0;
        asciiLength = 0;
        dataBytes = 0;
        rowItems = 0;
    };
    // Two hex digits onto a text of `length` bytes while they fit `size`.
    const auto append = [](char* text, int* length, int size, uint32_t v) {
        // Keeps one place for the NUL and drops digits that don't fit: the 32-character command
        // text stops at 30 digits, which is fifteen bytes.
        if (*length + 2 < size) {
            hexByte(text + *length, v);
            *length += 2;
            text[*length] = 0;
        }
    };
    const ReportItems items = reportItems(context);
    paProgress progress(context, m_start, m_end, 1);
    const int64_t last = itemCount() - 1;
    for (int64_t i = 0; reportContinues(context, i, last); ++i) {
        if (m_end == m_start)
            break;
        const int64_t at = items.position(i);
        progress.update(at);
        const uint32_t code = items.code(i);
        const uint32_t kind = code >> 28, v = code & 0xFF;
        char text[4];
        hexByte(text, v);
        text[2] = 0;
        if (kind == kKindDisplay) {
            // Bits 8 and 9 number the bytes of a display packet. Byte 0 closes the waiting row and
            // starts a new text, the following bytes extend the text in the same cell, and byte 3
            // brings the sync flags in bits 16 and 17.
            const uint32_t b = code >> 8 & 3;
            if (b == 0) {
                if (rowItems)
                    flush();
                command[0] = 0;
                commandLength = 0;
                info[0] = 0;
            }
            row(at);
            append(command, &commandLength, int(sizeof command), v);
            writer->setColumnColour(0, commandPair);
            writer->setCell(0, command, commandLength);
            if (b == 3) {
                info[0] = 0;
                if (code >> 16 & 1) {
                    // The frame rate is the sample rate over the samples since the previous VSYNC:
                    // a rate of 1000000 and a gap of 20000 print 50.000000 FPS. The first VSYNC
                    // has no predecessor and prints the bare word.
                    const int64_t rate = context->sampleRate, gap = at - lastVsync;
                    if (lastVsync != 0 && rate >= 1 && gap >= 1)
                        snprintf(info, sizeof info, "VSYNC, %3.6f FPS", double(rate) / double(gap));
                    else
                        snprintf(info, sizeof info, "VSYNC");
                    lastVsync = at;
                } else if (code >> 17 & 1) {
                    snprintf(info, sizeof info, "HSYNC");
                }
                if (info[0])
                    writer->setCell(infoColumn, info);
            }
        } else if (kind == kKindCommand) {
            if (!P)
                continue;
            if (rowItems)
                flush();
            row(at);
            writer->setColumnColour(0, commandPair);
            writer->setCell(0, text, 2);
            memcpy(command, text, 3);
            commandLength = 2;
            address[0] = 0;
            addressLength = 0;
        } else if (kind == kKindAddress) {
            if (!A)
                continue;
            row(at);
            // The cell is rewritten with the text so far, so address bytes 0x12 and 0x34 show as
            // 12 and then 1234 in one cell.
            append(address, &addressLength, int(sizeof address), v);
            writer->setColumnColour(1, addressPair);
            writer->setCell(1, address, addressLength);
        } else if (kind == kKindData) {
            // A row that a command or address opened keeps that earlier time; a continuation row
            // takes the time of its first data byte.
            if (dataBytes == 0 && rowItems == 0)
                writer->setTime(at);
            ++rowItems;
            writer->setColumnColour(P + A + dataBytes, dataPair);
            writer->setCell(P + A + dataBytes, text, 2);
            if (asciiLength < 255) {
                ascii[asciiLength++] = v >= 0x20 && v <= 0x7E ? char(v) : '.';
                ascii[asciiLength] = 0;
            }
            // A full row is written at once. With eight columns, 20 data bytes after a command
            // make rows of 8, 8 and 4: the command shows in the first, and the last waits for the
            // next flush.
            if (++dataBytes == N)
                flush();
        } else if (kind == kKindIdle) {
            if (rowItems)
                flush();
            command[0] = 0;
            commandLength = 0;
            info[0] = 0;
        }
    }
    if (rowItems)
        flush();
}

void VkQSPI::writeUserReport(paReportWriter* writer, DecodeDataSetting* context) {
    std::unique_ptr<FormatTables> tables(new FormatTables);
    if (!loadFormat(context, tables.get()))
        return;
    const FormatTables& t = *tables;
    const int stages = t.stageCount < kMaxStages ? t.stageCount : kMaxStages;
    const char* names[kMaxStages + 1];
    for (int s = 0; s < stages; ++s)
        names[s] = t.stageLabels[s];
    names[stages] = nullptr;
    setPairs(writer);
    vqplugin::reportDeclareColumns(writer, names);
    for (int s = 0; s < stages; ++s)
        writer->setColumnColour(s, kNeutralPair);

    char text[16 * 3 + 1] = {};
    char cell[128 + 8 + sizeof text];
    int bytes = 0, previous = -1;
    bool pending = false;
    ReportProgress progress{context, m_start, m_end};
    const int64_t items = itemCount() - 1;
    for (int64_t i = 0; reportContinues(context, i, items); ++i) {
        if (m_end == m_start)
            break;
        const int64_t at = positions.at(i);
        progress.at(at);
        const uint32_t code = codes.at(i);
        const int s = int(code >> 28);
        // The top four bits hold the stage index, and 0xF is kept for idle, which ends the row in
        // hand.
        if (s == int(kKindIdle)) {
            if (pending)
                writer->writeRow();
            pending = false;
            previous = -1;
            text[0] = 0;
            bytes = 0;
            continue;
        }
        for (int k = 0; k < stages; ++k)
            writer->setColumnColour(k, t.stageColours[k] & 15);
        if (s >= stages)
            continue;
        const int command = int(code >> 24 & 0xF);
        if (s == 0)
            writer->setTime(at);
        // Successive bytes of one stage share a cell: 0x12 after 0x0B turns "0B " into "0B 12 ". A
        // change of stage starts the text again, while the cells already set stay in the same row.
        if (s == previous && bytes < 16) {
            const size_t n = strlen(text);
            snprintf(text + n, sizeof text - n, "%02X ", code & 0xFF);
            ++bytes;
        } else {
            snprintf(text, sizeof text, "%02X ", code & 0xFF);
            bytes = 1;
        }
        // Stage 0 shows the matched command's label round its bytes; a code whose command index is
        // past the table shows the bytes alone.
        if (s == 0 && command < t.commandCount)
            snprintf(cell, sizeof cell, "%s(%s)", t.commandLabels[command], text);
        else
            snprintf(cell, sizeof cell, "%s", text);
        writer->setCell(s, cell);
        writer->setColumnColour(s, t.stageColours[s] & 15);
        previous = s;
        pending = true;
        // Sixteen bytes fill the text, which is sized for sixteen groups of three characters and
        // the NUL, so the row is written and the stage goes on in a new one.
        if (bytes == 16) {
            writer->writeRow();
            pending = false;
            text[0] = 0;
            bytes = 0;
        }
    }
    if (pending)
        writer->writeRow();
}
