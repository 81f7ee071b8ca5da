// The SENT decode report: one row per fast-channel frame (sync width, status,
// data nibbles, CRC, pause) or per serial message (id, data, CRC and the id's
// name), and the names of the serial message ids.
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "plugins/sent/SentDecoder.h"
#include "plugins/sent/SentSettings.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace sent {

using namespace vqplugin;

namespace {

// The id is the index, so a row's place fixes its meaning: id 0x10 picks "Supplementary data
// channel #1,1", and the "Reserved" row at 0x1F keeps the names after it on their ids.
const char* const kNames8[] = {"Not assigned",
                               "Error and Status Codes",
                               "reserved",
                               "Channel 1/2 Sensor type",
                               "Configuration Code",
                               "Manufacturer Code",
                               "Protocol Standard Revision",
                               "Fast Channel 1 Characteristic X1",
                               "Fast Channel 1 Characteristic X2",
                               "Fast Channel 1 Characteristic Y1",
                               "Fast Channel 1 Characteristic Y2",
                               "Fast Channel 2 Characteristic X1",
                               "Fast Channel 2 Characteristic X2",
                               "Fast Channel 2 Characteristic Y1",
                               "Fast Channel 2 Characteristic Y2",
                               "Not Assigned",
                               "Supplementary data channel #1,1",
                               "Supplementary data channel #1,2",
                               "Supplementary data channel #1 Characteristic X1",
                               "Supplementary data channel #1 Characteristic X2",
                               "Supplementary data channel #1 Characteristic Y1",
                               "Supplementary data channel #1 Characteristic Y2",
                               "Supplementary data channel #2,1",
                               "Supplementary data channel #2,2",
                               "Supplementary data channel #2 Characteristic X1",
                               "Supplementary data channel #2 Characteristic X2",
                               "Supplementary data channel #2 Characteristic Y1",
                               "Supplementary data channel #2 Characteristic Y2",
                               "Supplementary data channel #3,1",
                               "Supplementary data channel #3,2",
                               "Supplementary data channel #3 Characteristic X1",
                               "Reserved",
                               "Supplementary data channel #3 Characteristic X2",
                               "Supplementary data channel #3 Characteristic Y1",
                               "Supplementary data channel #3 Characteristic Y2",
                               "Supplementary data channel #4,1",
                               "Supplementary data channel #4,2",
                               "Supplementary data channel #4 Characteristic X1",
                               "Supplementary data channel #4 Characteristic X2",
                               "Supplementary data channel #4 Characteristic Y1",
                               "Supplementary data channel #4Characteristic Y2",
                               "Sensor ID #1",
                               "Sensor ID #2",
                               "Sensor ID #3",
                               "Sensor ID #4"};
// Ties the table to the bound 0x2D that messageIdName tests before it indexes. A row added or
// dropped stops the build; two rows swapped would not be noticed.
static_assert(sizeof kNames8 / sizeof kNames8[0] == 0x2D, "8-bit id names");

// Names for the 4-bit ids 0 to 4; messageIdName answers for 5 and above without reading the table.
const char* const kNames4[5] = {"Air Temperature", "Undefinded", "Humidity", "Undefined",
                                "Barometric Pressure"};

// Colour pairs of the report itself. Pairs 0 to 5 belong to the settings' colours (kColourCount is
// 6), so these two start right behind them; another Colour entry would overwrite kPairPlain's
// number.
enum Pair : int { kPairPlain = 6, kPairRed = 7 };

} // namespace

// Returns a string literal in every case, so callers may keep the pointer. With 4 bits the id is
// not masked, and a value above 4 reads "Undefined"; any other width is handled as 8 bits. The
// tests run in rising order and rely on the ones before them: 0x2D to 0x7F is "Reserved", 0x90 to
// 0x97 has its own text, and 0x80 to 0x8F and 0x98 to 0xFF reach the last return.
const char* messageIdName(int idBits, uint32_t id) {
    if (idBits == 4)
        return id < 5 ? kNames4[id] : "Undefined";
    id &= 0xFF;
    if (id < 0x2D)
        return kNames8[id];
    if (id < 0x80)
        return "Reserved";
    if (id >= 0x90 && id <= 0x97)
        return "ASCII character OEM codes";
    return "To be defined by OEM/Supplier";
}

// Walks the decoded items in order and gathers them into report rows: a sync opens a fast-channel
// row, later items fill its cells, and the CRC, the pause, an error or the next sync sends it out.
// A serial message is a row by itself. If beginReport fails, nothing is written and m_report keeps
// its value.
void SentDecoder::buildReport(DecodeParams* params) {
    if (!beginReport(params))
        return;
    const bool serial = messageKind(params) != kFastChannel;
    // Columns: fast channel Sync Width, S & C, Data, CRC, Pause Ticks, Information;
    // serial ID, Data, CRC, Information.
    const int cSync = 0, cStatus = 1, cId = 0;
    // Column 0 is the sync width or the id, depending on the message kind. The fast-only columns
    // cStatus and cPause must not be used for serial rows, where number 1 is the data column.
    const int cData = serial ? 1 : 2, cCrc = serial ? 2 : 3, cPause = 4, cInfo = serial ? 3 : 5;
    if (serial) {
        reportSetColumnName(cId, "ID");
        reportSetColumnName(cData, "Data");
        reportSetColumnName(cCrc, "CRC");
        reportSetColumnName(cInfo, "Information");
    } else {
        const char* const names[] = {"Sync Width", "S & C", "Data", "CRC", "Pause Ticks", "Information"};
        for (int i = 0; i < 6; ++i)
            reportSetColumnName(i, names[i]);
    }
    // Pair i takes the colours the user chose for Colour slot i, which lets the column calls below
    // pass the Colour constants as pair numbers.
    for (int i = 0; i < kColourCount; ++i) {
        const int p = getColourIndex(params, i);
        reportSetColourPair(i, textColour(p), backgroundColour(p));
    }
    // Text colour first, then background, as in the loop above: black on white, and white on red
    // with red in the low byte.
    reportSetColourPair(kPairPlain, 0x000000, 0xFFFFFF);
    reportSetColourPair(kPairRed, 0xFFFFFF, 0x0000FF);
    if (serial) {
        reportSetColumnColour(cId, kColourId);
    } else {
        reportSetColumnColour(cSync, kColourSync);
        reportSetColumnColour(cStatus, kColourStatus);
        reportSetColumnColour(cPause, kColourPause);
    }
    reportSetColumnColour(cData, kColourData);
    reportSetColumnColour(cCrc, kColourCrc);
    reportSetColumnColour(cInfo, kPairPlain);
    reportWriteHeader();

    const int64_t count = positions.count();
    const uint32_t radix = params->displayRadix;
    const bool version2010 = field(params, kVersion) == kVersion2010;
    // A pause setting stored along with version 2008 is ignored. The flag decides whether a CRC
    // ends the row or leaves it open for the pause item.
    const bool pause = version2010 && field(params, kPause) != 0;
    const int nibbles = dataNibbles(params);
    const double rate = double(params->sampleRate);
    char v[64];
    // The result points into the shared buffer v and lasts until the next call, so each caller
    // hands it on or copies it at once. Clearing v[0] first gives an empty text should the
    // formatter write nothing.
    auto format = [&](uint32_t x, int width) {
        v[0] = 0;
        formatValueForContext(x, radix, width, v, sizeof v);
        return v;
    };
    // A nibble's text depends on its value alone here: made once, not per nibble.
    char nibbleText[16][sizeof v];
    size_t nibbleLength[16];
    for (uint32_t x = 0; x < 16; ++x) {
        memcpy(nibbleText[x], format(x, 4), sizeof v);
        nibbleLength[x] = strlen(nibbleText[x]);
    }
    // Sync widths repeat: each distinct width is formatted once.
    struct SyncText {
        // No real width equals this start value, since widths are masked to 26 bits, so an unused
        // slot is never taken for a match.
        uint32_t ticks = ~0u;
        int length = 0;
        char text[48];
    };
    std::vector<SyncText> syncTexts(256);
    // A direct-mapped cache on the low 8 bits of the width; widths that share a slot replace each
    // other, which costs a new format but never gives a wrong text. Example: code 0x40041A0 holds
    // 16800 samples, uses slot 0xA0 and reads "168.00 us" at 100 MHz. A rate of 0 gives "0.00 us"
    // instead of a division by zero.
    auto syncText = [&](uint32_t code) -> const SyncText& {
        const uint32_t ticks = code & 0x3FFFFFFu;
        SyncText& t = syncTexts[ticks & 0xFF];
        if (t.ticks != ticks) {
            snprintf(t.text, sizeof t.text, "%0.2f us", rate > 0 ? double(ticks) * 1e6 / rate : 0.0);
            t.length = int(strlen(t.text));
            t.ticks = ticks;
        }
        return t;
    };
    // True while the current row holds cells that have not been written; whoever starts a new row
    // must write this one first.
    bool open = false;
    // The data cell grows a nibble at a time; it is handed over once, before
    // the row goes out or its text is cleared.
    bool dataPending = false;
    // At most eight nibbles of below 64 bytes each and their spaces between
    // clears, with room for a whole word past the end.
    char dataText[8 * 64 + 16];
    size_t dataLength = 0;
    // Turns a pulse length into a nibble by taking off the offset, clamped to 0 to 15 because it
    // indexes nibbleText: 17 ticks less 12 is 5. A nibble that would not fit is left out.
    auto addNibble = [&](uint32_t code, int offset) {
        int value = int(code & 0xFFFFFFu) - offset;
        value = value < 0 ? 0 : value > 15 ? 15 : value;
        const size_t length = nibbleLength[value];
        if (dataLength + length + 1 + 8 <= sizeof dataText) {
            // The fixed 8-byte copy may carry bytes beyond the text's end. The space and the next
            // nibble overwrite them, and the terminator is set when the cell is handed over, so
            // dataLength alone tells where the text stops.
            if (length <= 8)
                memcpy(dataText + dataLength, nibbleText[value], 8); // the text's row is 64 bytes long
            else
                memcpy(dataText + dataLength, nibbleText[value], length);
            dataLength += length;
            dataText[dataLength++] = ' ';
        }
    };
    auto flushData = [&] {
        if (dataPending) {
            dataText[dataLength] = 0;
            reportSetCell(cData, dataText, int(dataLength));
        }
        dataPending = false;
    };
    // The CRC and information columns turn red for a row with an error and
    // back after it; a row without one leaves them as they are.
    bool recoloured = false;
    // The order matters: the data cell must be in place before the row goes out, and the normal
    // colours return only after it, since the row is written with the colours set at that moment.
    auto write = [&] {
        flushData();
        reportWriteRow();
        if (recoloured) {
            reportSetColumnColour(cCrc, kColourCrc);
            reportSetColumnColour(cInfo, kPairPlain);
            recoloured = false;
        }
        open = false;
    };
    // Marks the row but does not write it. Callers that also turn the CRC column red rely on this
    // to set recoloured; without it that column would stay red for the following rows.
    auto error = [&](const char* text) {
        reportSetCell(cInfo, text);
        reportSetColumnColour(cInfo, kPairRed);
        recoloured = true;
    };
    // 12 ticks stand for nibble value 0, so data met before any status item is still read with the
    // usual offset.
    int statusTicks = 12, dataCount = 0;
    // The finished arrays are read in place.
    const uint32_t* const codeView = codes.view();
    const int64_t* const positionView = positions.view();
    // Falls back to element access when the array offers no contiguous view; the codes get the
    // same treatment in the loop.
    auto positionAt = [&](int64_t i) { return positionView ? positionView[i] : positions.at(i); };
    // Sync, status, the data nibbles and the CRC, each without a nibble error.
    const bool wholeFrames = !serial && version2010 && !pause && codeView;
    // The sync, the status and the CRC make the extra three: 9 items for 6 data nibbles.
    const int frameItems = nibbles + 3;
    // Checks the items after the sync by the marker bit of their kind: bit 25 for status, 24 for
    // data, 23 for CRC. It reads up to f[nibbles + 2], so the caller must first know that the
    // whole frame lies within the array. A wrong checksum still passes, as the fast path reports
    // it itself.
    auto wholeFrame = [nibbles](const uint32_t* f) {
        bool whole = (f[1] >> 25) == 1 && (f[1] & 0xFFFFFFu) != kNibbleError;
        for (int k = 0; k < nibbles; ++k)
            whole &= (f[2 + k] >> 24) == 1 && (f[2 + k] & 0xFFFFFFu) != kNibbleError;
        const uint32_t crc = f[2 + nibbles];
        return whole && (crc >> 23) == 1 && (crc & 0xFFu) != kNibbleError;
    };
    setProgressRange(750, 1000, count);
    for (int64_t i = 0; i < count; ++i) {
        // The host's stop check and the progress word cost a call each: once in 256 items is soon enough.
        if ((i & 255) == 0) {
            // Stopping leaves the loop only: the row in progress is still written and the report
            // closed, so the rows made so far remain.
            if (checkAbort() & 2)
                break;
            setProgress(i);
        }
        const uint32_t code = codeView ? codeView[i] : codes.at(i);
        // A whole fast-channel frame without a nibble error, ended by its CRC,
        // is one row written at once; the rest goes item by item below.
        if (wholeFrames && (code >> 26) == 1 && code != kSyncError && i + frameItems <= count &&
            (i & 255) + frameItems <= 256 && wholeFrame(codeView + i)) {
            const uint32_t* f = codeView + i;
            // An earlier frame that broke off may have left its row open; it has to go out before
            // this frame's cells replace its own.
            if (open)
                write();
            reportSetTime(positionAt(i));
            const SyncText& t = syncText(code);
            reportSetCell(cSync, t.text, t.length);
            statusTicks = int(f[1] & 0xFFFFFFu);
            const int status = statusTicks < 12 ? 0 : statusTicks > 27 ? 15 : statusTicks - 12;
            reportSetCell(cStatus, nibbleText[status], int(nibbleLength[status]));
            // A status pulse shorter than 12 ticks becomes the zero point for the data. With a
            // status of 11 ticks the status shows 0 and a data pulse of 16 ticks shows 5.
            const int offset = statusTicks > 11 ? 12 : statusTicks;
            dataLength = 0;
            for (int k = 0; k < nibbles; ++k)
                addNibble(f[2 + k], offset);
            dataText[dataLength] = 0;
            // The cell is set directly and dataPending stays false, so the flush inside write()
            // does not send it twice.
            reportSetCell(cData, dataText, int(dataLength));
            dataLength = 0;
            dataCount = 0;
            // Bits 4 to 7 hold the received CRC and bits 0 to 3 its mark: 0xA3 shows nibble 10
            // and, through the mark 3, "CRC ERR".
            const uint32_t low = f[2 + nibbles] & 0xFFu;
            reportSetCell(cCrc, nibbleText[(low >> 4) & 0xF], int(nibbleLength[(low >> 4) & 0xF]));
            if ((low & 0xF) == kCrcWrong) {
                reportSetColumnColour(cCrc, kPairRed);
                error("CRC ERR");
            }
            open = true;
            write();
            // The loop's own increment supplies the last step past the frame.
            i += frameItems - 1;
            continue;
        }
        const Kind kind = kindOf(code);
        const bool wrong = (code & kMessageCrcWrong) != 0;
        char info[96];
        switch (kind) {
        case kKindShort:
        case kKindEnhanced8:
        case kKindEnhanced4: {
            const int idBits = kind == kKindEnhanced8 ? 8 : 4;
            uint32_t id, data, crc;
            int dataBits, crcBits;
            if (kind == kKindShort) {
                // Id in bits 12 to 15, data in 4 to 11, CRC in 0 to 3: 0x200035A7 is id 3, data
                // 0x5A, CRC 7.
                id = (code >> 12) & 0xF, data = (code >> 4) & 0xFF, crc = code & 0xF, dataBits = 8,
                crcBits = 4;
            } else if (kind == kKindEnhanced8) {
                // Here the CRC sits between id and data: 0x80055234 is id 1, CRC 0x15, data 0x234.
                id = (code >> 18) & 0xFF, data = code & 0xFFF, crc = (code >> 12) & 0x3F, dataBits = 12,
                crcBits = 6;
            } else {
                // Data is on top in this form: bits 10 to 25, then the id in 6 to 9 and the CRC in
                // 0 to 5.
                id = (code >> 6) & 0xF, data = (code >> 10) & 0xFFFF, crc = code & 0x3F, dataBits = 16,
                crcBits = 6;
            }
            if (open)
                write();
            reportSetTime(positionAt(i));
            reportSetCell(cId, format(id, idBits));
            reportSetCell(cData, format(data, dataBits));
            reportSetCell(cCrc, format(crc, crcBits));
            if (wrong) {
                reportSetColumnColour(cCrc, kPairRed);
                // The error takes the information cell, so a message with a wrong CRC shows its id
                // without the id's name.
                error(kind == kKindShort ? "CRC4-ERR" : "CRC6-ERR");
            } else {
                snprintf(info, sizeof info, "%db Msg ID:%s", idBits, messageIdName(idBits, id));
                reportSetCell(cInfo, info);
            }
            write();
            break;
        }
        case kKindSync:
            // Closes a frame that never reached its last item, so its cells don't mix with the new
            // one's.
            if (open)
                write();
            reportSetTime(positionAt(i));
            dataLength = 0;
            dataCount = 0;
            // A bad sync is a complete row with its time and the error, and leaves no row open.
            if (code == kSyncError) {
                error("SYNC ERR");
                write();
            } else {
                const SyncText& t = syncText(code);
                reportSetCell(cSync, t.text, t.length);
                open = true;
            }
            break;
        case kKindStatus: {
            if ((code & 0xFFFFFFu) == kNibbleError) {
                error("NIBBLES ERR");
                write();
                break;
            }
            statusTicks = int(code & 0xFFFFFFu);
            // Pulses of 12 to 27 ticks map to 0 to 15, so 19 ticks is 7; lengths outside are held
            // at the ends.
            const int status = statusTicks < 12 ? 0 : statusTicks > 27 ? 15 : statusTicks - 12;
            reportSetCell(cStatus, nibbleText[status], int(nibbleLength[status]));
            open = true;
            break;
        }
        case kKindData: {
            if ((code & 0xFFFFFFu) == kNibbleError) {
                error("NIBBLES ERR");
                write();
                break;
            }
            addNibble(code, statusTicks > 11 ? 12 : statusTicks);
            dataPending = true;
            open = true;
            // The full cell must be flushed before the length is cleared, or the text would be
            // lost. In version 2008 the row ends here, without waiting for a CRC.
            if (++dataCount >= nibbles) {
                flushData();
                dataLength = 0;
                dataCount = 0;
                if (!version2010)
                    write();
            }
            break;
        }
        case kKindCrc: {
            const uint32_t low = code & 0xFFu;
            if (low == kNibbleError) {
                error("NIBBLES ERR");
            } else {
                reportSetCell(cCrc, nibbleText[(low >> 4) & 0xF], int(nibbleLength[(low >> 4) & 0xF]));
                if ((low & 0xF) == kCrcWrong) {
                    reportSetColumnColour(cCrc, kPairRed);
                    error("CRC ERR");
                }
            }
            open = true;
            // With a pause pulse configured the row waits for it; if none follows, the next sync
            // writes the row.
            if (!pause)
                write();
            break;
        }
        case kKindPause:
            if (code == kPauseError) {
                error("PAUSE ERR");
            } else {
                // The low 22 bits are the pause length, shown in decimal whatever the display
                // radix.
                snprintf(info, sizeof info, "%d", int(code & 0x3FFFFFu));
                reportSetCell(cPause, info);
            }
            write();
            break;
        case kKindSettings:
            if (open)
                write();
            reportSetTime(positionAt(i));
            error("Settings error: sample rate 0");
            write();
            break;
        default:
            break;
        }
    }
    // The capture can end in the middle of a frame; what was gathered of it still becomes a row.
    if (open)
        write();
    m_report = reportClose();
}

} // namespace sent
