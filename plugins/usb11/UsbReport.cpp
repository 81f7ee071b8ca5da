// The decode report: one row per packet, a data packet split at the bytes
// per row, the standard request in words on its data packet.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/usb11/UsbNames.h"
#include "plugins/usb11/CVkUsb.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace usb11;

namespace usb11 {
// Eleven names and a closing null, in the order of UsbColumn; a column added to one needs its
// place in the other.
extern const char* const kUsbColumnNames[12];
}

namespace {

enum UsbColumn {
    kColNumber = 0,
    kColPid = 1,
    kColFrame = 2,
    kColAddress = 3,
    kColEndpoint = 4,
    kColCrc5 = 5,
    kColData = 6,
    kColAscii = 7,
    kColCrc16 = 8,
    kColDuration = 9,
    kColInformation = 10,
    kUsbColumnCount = 11
};
constexpr int kPidPre = 9; // in the PID filter's order
// Pairs 0 to 3 take their palettes from the low four nibbles of the colour word, so kPairData
// follows the chosen field colour; writeReport gives the others fixed colours.
enum UsbPair { kPairData = 2, kPairPlain = 5, kPairMarked = 6, kPairCrcGood = 7, kPairCrcBad = 8 };

// The requests that wait for their wValue: 1 in hex, 2 its descriptor type.
int requestWaits(uint32_t bRequest) {
    switch (bRequest) {
    case 5: // SET_ADDRESS
    case 9: // SET_CONFIGURATION
        return 1;
    case 6: // GET_DESCRIPTOR
    case 7: // SET_DESCRIPTOR
        return 2;
    default:
        return 0;
    }
}

// The packet number: the decimal digits of a count from 1 on.
const char* decimalText(int32_t value, char* out) {
    char digits[12];
    int n = 0;
    uint32_t v = uint32_t(value);
    // The do loop gives zero its one digit. Digits come out lowest first, 305 as 5, 0, 3, so the
    // loop below turns them round.
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    out[n] = 0;
    return out;
}

void resetColumnColours(paReportWriter* writer) {
    for (int c = 0; c < kUsbColumnCount; ++c)
        writer->setColumnColour(c, kPairPlain);
}

void setPair(paReportWriter* writer, int pair, int palette) {
    writer->setColourPair(pair, vqplugin::textColour(palette), vqplugin::backgroundColour(palette));
}

// A data row's bytes: their hex text and the bytes themselves.
struct UsbDataRow {
    // Sixteen is the longest row writeReport asks for. clear() only cuts the text at its start,
    // since each added byte writes its own closing NUL.
    uint8_t bytes[16];
    int count = 0;
    char hex[16 * 3 + 1] = {};
    void clear() {
        count = 0;
        hex[0] = 0;
    }
};

} // namespace

void CVkUsb::updateColumnWidths(DecodeDataSetting* context) {
    // The same nibble test sets perRow in writeReport, so the DATA column is wide when rows hold
    // sixteen bytes.
    selectColumnWidths(((uint32_t(context->settingWords[kWordOption]) >> 24) & 0xFu) != 0);
}

void CVkUsb::buildReport(DecodeDataSetting* context, int64_t) {
    writeReport(context);
}

void CVkUsb::writeReport(DecodeDataSetting* context) {
    if (!context)
        return;
    writeSection(context, codes.count(), true);
}

// Walks the items once as a small state machine: SYNC opens a packet, the PID decides whether it
// is filtered, fields fill cells, and EOP writes the row. With no items it still declares the
// columns when streamWord is set.
void CVkUsb::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    const int64_t count = codes.count();
    if (count <= 0 && !context->streamWord)
        return;
    const uint16_t mode = context->settingsFlags;
    const uint32_t colour = uint32_t(context->settingWords[kWordColour]);
    const uint32_t option = uint32_t(context->settingWords[kWordOption]);
    const uint32_t filter = uint32_t(context->settingWords[kWordRange]);
    const bool filterOn = (filter & kFilterOn) != 0;
    const int marked = int(option >> 28);
    const int perRow = ((option >> 24) & 0xFu) ? 16 : 8;
    const uint32_t flags = context->displayFlags;
    const int64_t rate = context->sampleRate;
    const double spb = double(rate) / ((mode & 0xF) == kSpeedLow ? 1500000.0 : 12000000.0);
    // Samples per bit, rounded to the nearest whole number: 200 MHz at full speed gives 16.67, so
    // 17. The floor of 1 keeps the bit count's division defined.
    int64_t w = int64_t((spb * 10 + 5) / 10);
    if (w < 1)
        w = 1;

    for (int pair = 0; pair < 4; ++pair)
        setPair(writer, pair, int((colour >> (4 * pair)) & 0xFu));
    setPair(writer, kPairPlain, 7);
    writer->setColourPair(kPairMarked, 0x0000FFu, 0xE0DC8Du);
    setPair(writer, kPairCrcGood, 11);
    setPair(writer, kPairCrcBad, 14);
    vqplugin::reportDeclareColumns(writer, kUsbColumnNames);
    resetColumnColours(writer);

    // 100000 items give a step of 400, and the progress word then runs from 750 to 999. Below 1000
    // items the division gives 0, and the step of 1 keeps h / step defined.
    int64_t step = (count / 1000) * 4;
    if (step < 1)
        step = 1;
    char cell[paReportWriter::kCellSize];
    UsbDataRow row;
    std::string request;
    int waitingValue = 0;
    bool inPacket = false;
    bool filtered = false;
    bool afterPre = false;
    int64_t packetStart = 0;
    int32_t packetNumber = 0;
    // Packets mostly last one of a few hundred lengths: a duration's text is
    // made once and kept by its length in samples (a longer text is made
    // each time).
    struct DurationText {
        int64_t distance = -1;
        char text[40];
    };
    // A power of two, so that a mask can pick the slot: a length of 5000 samples goes to slot 904.
    // Lengths that share a slot replace each other.
    constexpr size_t kDurationSlots = 2048;
    std::vector<DurationText> durations(kDurationSlots);

    // The result points into the shared cell buffer and holds only until the next text is
    // formatted there.
    auto hexCell = [&](uint32_t value, int width) {
        vqplugin::formatValue(flags, value, VQ_RADIX_HEX, width, cell, int(sizeof cell), nullptr);
        return cell;
    };
    // Fills the data cells without ending the row, and does nothing when no bytes wait, so a
    // packet without data can call it too.
    auto putData = [&] {
        if (row.count == 0)
            return;
        writer->setColumnColour(kColData, kPairData);
        writer->setCell(kColData, row.hex);
        cell[0] = 0;
        vqplugin::asciiCellText(cell, int(sizeof cell), row.bytes, row.count);
        writer->setCell(kColAscii, cell);
        row.clear();
    };
    auto endRow = [&] {
        writer->writeRow();
        resetColumnColours(writer);
    };

    // The progress word moves once a step.
    int64_t nextStep = 0;
    for (int64_t h = 0; reportContinues(context, h, count); ++h) {
        if (h == nextStep) {
            setProgressWord(context, int32_t(h / step + 750));
            nextStep += step;
        }
        const uint32_t code = codes.at(h);
        if (code == kIdle || code == kUnknown || code == kReset)
            continue;
        const int64_t position = positions.at(h);
        if (code == kSync) {
            if (inPacket && !filtered) {
                // The packet before never ended: its row stands with the mark
                // rather than merging into the next packet's. A PRE has no EOP
                // of its own: the low-speed packet follows it directly.
                putData();
                if (!afterPre)
                    writer->setCell(kColInformation, "EOP Lost");
                endRow();
            }
            inPacket = true;
            filtered = false;
            packetStart = position;
            row.clear();
            continue;
        }
        const uint32_t kind = (code >> 16) & 0xFu;
        if (kind == 1) {
            // Counted before the filter is applied, so filtered packets leave gaps in the numbers.
            ++packetNumber;
            const int pid = pidIndex(code);
            afterPre = pid == kPidPre;
            // A set bit hides its PID: 0x41 hides SOF and ACK. The pid >= 0 test has to come
            // before the shift, which is undefined for a negative count.
            filtered = filterOn && pid >= 0 && ((filter >> pid) & 1u);
            if (filtered)
                continue;
            // The row's first cells are set here and not at SYNC, because only the PID tells
            // whether the packet is shown.
            writer->setTime(packetStart);
            writer->setCell(kColNumber, decimalText(packetNumber, cell));
            writer->setCell(kColPid, pid >= 0 ? pidName(pid, NameReader::PluginReport) : "");
            writer->setColumnColour(kColPid, pid >= 0 && pid == marked ? kPairMarked : 1);
            continue;
        }
        if (code == kEop) {
            if (!filtered) {
                putData();
                // The packet ends where the item after EOP begins, even if that is an Idle; an EOP
                // that is the last item counts to its own position.
                const int64_t end = h + 1 < positions.count() ? positions.at(h + 1) : position;
                const int64_t distance = end - packetStart;
                DurationText& d = durations[size_t(distance) & (kDurationSlots - 1)];
                const char* text = d.text;
                // An unused slot holds -1, so a negative distance must not count as a match: it
                // could pick up text that was never written.
                if (d.distance != distance || distance < 0) {
                    const double us = rate > 0 ? double(distance) * 1000000.0 / double(rate) : 0.0;
                    // A distance of 579 samples at 200 MHz, with w at 17, reads 2.895 us(35 Bits).
                    const int n = snprintf(cell, sizeof cell, "%.3f us(%d Bits)", us, int(distance / w + 1));
                    text = cell;
                    if (n >= 0 && size_t(n) < sizeof d.text) {
                        memcpy(d.text, cell, size_t(n) + 1);
                        d.distance = distance;
                    }
                }
                writer->setCell(kColDuration, text);
                if (!request.empty())
                    writer->setCell(kColInformation, request.c_str());
                endRow();
            }
            // Done for filtered packets too, so the packet after this EOP starts with no request
            // text and no pending value.
            request.clear();
            waitingValue = 0;
            inPacket = false;
            filtered = false;
            continue;
        }
        if (filtered)
            continue;
        // Each continue moves on to the next item; only kind 0, the request items, breaks out to
        // the code below the switch.
        switch (kind) {
        case 2:
            writer->setCell(kColFrame, hexCell(code & 0xFFFFu, 16));
            writer->setColumnColour(kColFrame, kPairData);
            continue;
        case 3:
            writer->setCell(kColAddress, hexCell(code & 0xFFu, 8));
            writer->setColumnColour(kColAddress, kPairData);
            continue;
        case 4:
            writer->setCell(kColEndpoint, hexCell(code & 0xFFu, 8));
            continue;
        case 5: {
            const bool good = (code & kCrc5Correct) != 0;
            writer->setCell(kColCrc5, hexCell(code & 0xFFu, 8));
            writer->setColumnColour(kColCrc5, good ? kPairCrcGood : kPairCrcBad);
            if (!good)
                writer->setCell(kColInformation, "Invalid CRC 5");
            continue;
        }
        case 6: {
            const bool good = (code & kCrc16Correct) != 0;
            writer->setCell(kColCrc16, hexCell(code & 0xFFFFu, 16));
            writer->setColumnColour(kColCrc16, good ? kPairCrcGood : kPairCrcBad);
            if (!good)
                writer->setCell(kColInformation, "Invalid CRC 16");
            continue;
        }
        case 7: {
            // A full row is written only when one more byte arrives, so at eight a row eight bytes
            // make one row and nine make two. The new row takes its first byte's time and gets no
            // number or PID.
            if (row.count >= perRow) {
                putData();
                endRow();
                writer->setTime(position);
            }
            // Two digits and a blank a byte; Gray display goes through the formatter.
            char* at = row.hex + 3 * row.count;
            if (flags & kFlagGray) {
                const char* digits = hexCell(code & 0xFFu, 8);
                at[0] = digits[0];
                at[1] = digits[1];
            } else {
                at[0] = "0123456789ABCDEF"[(code >> 4) & 0xFu];
                at[1] = "0123456789ABCDEF"[code & 0xFu];
            }
            at[2] = ' ';
            at[3] = 0;
            row.bytes[row.count++] = uint8_t(code);
            continue;
        }
        case 8:
            // Bits 0 to 3 are the link state, 4 to 7 BESL and bit 8 remote wake: 0x80141 gives
            // L1-Sleep, BESL 4 and wake 1.
            snprintf(cell, sizeof cell, "%sBESL(%X);bRemoteWake(%X)",
                     (code & 0xFu) == 1 ? "bLinkState(L1-Sleep);" : "bLinkState(Reserved);",
                     (code >> 4) & 0xFu, (code >> 8) & 1u);
            writer->setCell(kColInformation, cell);
            continue;
        case 0:
            break;
        default:
            continue;
        }
        if ((code & 0xFFFF00FFu) == kRequest && (code & 0xFF00u)) {
            const int number = requestNumber(code);
            // The first request named in a packet is kept; a later one does not replace it.
            if (number >= 0 && request.empty()) {
                request = standardRequestName(uint32_t(number), NameReader::PluginReport);
                waitingValue = requestWaits(uint32_t(number));
                if (waitingValue)
                    request += ": ";
            }
            continue;
        }
        if (waitingValue && (code & 0x01F00000u) == kValue) {
            const uint32_t v = code & 0xFFFFu;
            const int waited = waitingValue;
            // Taken once, so a second value item is not appended to the same request.
            waitingValue = 0;
            if (waited == 1) {
                snprintf(cell, sizeof cell, "%Xh", v);
                request += cell;
            } else {
                // The high byte is the descriptor type and the low byte its index, so 0x0200 is
                // type 2.
                const uint32_t type = v >> 8;
                const char* name = descriptorTypeName(type, NameReader::PluginReport);
                request += *name ? name : "Unknown";
            }
        }
    }
}
