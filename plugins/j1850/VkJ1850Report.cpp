// The SAE J1850 report: one row per frame read back from the decode's items.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/j1850/VkJ1850.h"

#include <cstdio>
#include <cstring>

using namespace j1850;

namespace {

// The position in each table is the report column index. VPW has NB at 3, which PWM lacks, so its
// IFR, IFR CRC and Information columns sit one higher; the column numbers in reportPass must
// change together with these tables.
const char* const kVpwNames[7] = {"SOF/BRK", "Data", "Data CRC", "NB", "IFR", "IFR CRC", "Information"};
const char* const kPwmNames[6] = {"SOF/BRK", "Data", "Data CRC", "IFR", "IFR CRC", "Information"};

// Each enumerator indexes the palette array in setColourPairs, so the two must keep the same
// order.
enum Pair { kPairSof, kPairData, kPairIfr, kPairNb, kPairBrk, kPairGood, kPairPlain, kPairBad };
// Palette indexes of the fixed pairs.
constexpr int kGoodPalette = 11, kPlainPalette = 7, kBadPalette = 14;
constexpr uint32_t kNoReportFlag = 0x200u;
constexpr int kTextSize = 128;

// Value texts joined by single blanks, cut where the buffer ends.
struct JoinedText {
    char text[kTextSize] = {};
    int length = 0;
    // Appends a whole value or nothing. `need` counts the joining blank, and the test leaves one
    // byte for the terminator: with two-digit hex, 42 values take 2 + 41 * 3 = 125 characters, and
    // a 43rd would reach 128 and is dropped.
    void append(const char* value) {
        const int n = int(strlen(value));
        const int need = n + (length ? 1 : 0);
        if (length + need >= kTextSize)
            return; // full: later values are dropped, the text stays whole
        if (length)
            text[length++] = ' ';
        // Copying n + 1 bytes brings the terminator along, so `text` is a valid string after every
        // append.
        memcpy(text + length, value, size_t(n) + 1);
        length += n;
    }
    bool empty() const { return length == 0; }
    void clear() {
        length = 0;
        text[0] = 0;
    }
};

} // namespace

bool VkJ1850::reportProgress(int64_t position, int pass) {
    return updateProgress(m_context, m_start, m_end, position, pass);
}

void VkJ1850::setColumnNames(paReportWriter* w, bool pwm) {
    // The count must match the length of the name table chosen below; resetColumnColours uses the
    // same 6 and 7.
    const int n = pwm ? 6 : 7;
    for (int i = 0; i < n; ++i)
        w->setColumnName(i, pwm ? kPwmNames[i] : kVpwNames[i]);
}

void VkJ1850::resetColumnColours(paReportWriter* w, bool pwm) {
    for (int i = 0, n = pwm ? 6 : 7; i < n; ++i)
        w->setColumnColour(i, kPairPlain);
}

void VkJ1850::setColourPairs(paReportWriter* w) {
    const uint32_t colours = uint32_t(m_context->settingWords[kWordColours]);
    // Setting k sits in bits 4k to 4k + 3, so a colour word of 0x00050000 gives nibble(4) = 5, the
    // IFR colour. Nibbles 2, 5 and 6 are not read here, as EOD, EOF and IFS fill no cell.
    auto nibble = [colours](int k) { return int((colours >> (4 * k)) & 0xFu); };
    // Nibbles of the colour word: SOF 0, DATA 1, EOD 2, NB 3, IFR 4, EOF 5, IFS 6, BRK 7.
    const int palette[8] = {nibble(0), nibble(1),    nibble(4),     nibble(3),
                            nibble(7), kGoodPalette, kPlainPalette, kBadPalette};
    for (int i = 0; i < 8; ++i)
        w->setColourPair(i, vqplugin::textColour(palette[i]), vqplugin::backgroundColour(palette[i]));
}

// Context and range are stored first because reportProgress and reportPass read them from the
// members. With the no-report flag set, the function returns before it touches `section`.
void VkJ1850::buildReport(DecodeDataSetting* context, int64_t) {
    m_context = context;
    settingsRange(&m_start, &m_end);
    if (context->displayFlags & kNoReportFlag)
        return;
    section.close();
    paReportWriter writer;
    if (!writer.open(context, itemCount(), false))
        return;
    if (uint32_t(context->settingWords[kWordOptions]) & kOptPwm)
        reportPwm(&writer);
    else
        reportVpw(&writer);
    section = writer.finish();
}

int64_t VkJ1850::reportVpw(paReportWriter* w) {
    return reportPass(w, false);
}

int64_t VkJ1850::reportPwm(paReportWriter* w) {
    return reportPass(w, true);
}

// Walks the items once and gathers cells until something ends the row: an EOF, an error frame, or
// the next SOF or break when the row is still pending.
int64_t VkJ1850::reportPass(paReportWriter* w, bool pwm) {
    const DecodeDataSetting* c = m_context;
    const int64_t n = itemCount();
    const bool live = c->streamWord != 0;
    if (!live && n <= 1)
        return 0;
    setColumnNames(w, pwm);
    setColourPairs(w);
    resetColumnColours(w, pwm);
    // PWM drops the NB column, so the later ones move left by one. nbColumn is used for VPW only,
    // since the kNb case leaves early for PWM.
    const int nbColumn = 3, ifrColumn = pwm ? 3 : 4, ifrCrcColumn = pwm ? 4 : 5, infoColumn = pwm ? 5 : 6;
    // Any setting other than 1 selects entry 0, which keeps the index inside the two-entry table.
    const int manufacturer = c->settingWords[kWordManufacturer] == 1 ? 1 : 0;

    JoinedText data, ifr;
    char value[32];
    char note[kTextSize];
    // True while the current row holds something not yet written; a SOF or break tests it to
    // decide whether an earlier row must go out first.
    bool pending = false;
    // Hex always; the formatter only where the display flags recode values.
    const bool plainHex = (c->displayFlags & (VQ_DISPLAY_GRAY_ENCODE | VQ_DISPLAY_GRAY_DECODE)) == 0;
    // Returns the shared `value` buffer, which the next call overwrites; JoinedText::append copies
    // it at once. In plain hex 0x3A becomes "3A", and bits above the low byte are ignored.
    auto valueText = [&](uint32_t v) {
        if (plainHex) {
            static const char kHex[] = "0123456789ABCDEF";
            value[0] = kHex[(v >> 4) & 0xFu];
            value[1] = kHex[v & 0xFu];
            value[2] = 0;
        } else {
            vqplugin::formatValueAscii(c->displayFlags, v & 0xFFu, 0, 8, value, sizeof value);
        }
        return value;
    };
    // Without data bytes the cell and its colour stay untouched, so an empty column keeps the
    // plain pair.
    auto flushData = [&] {
        if (data.empty())
            return;
        w->setCell(1, data.text);
        w->setColumnColour(1, kPairData);
        data.clear();
    };
    auto flushIfr = [&] {
        if (ifr.empty())
            return;
        w->setCell(ifrColumn, ifr.text);
        w->setColumnColour(ifrColumn, kPairIfr);
        ifr.clear();
    };
    // Colours are set per column while a row fills, so they go back to plain here; otherwise a bad
    // CRC's colour could carry over into the next row.
    auto writeRow = [&] {
        w->writeRow();
        resetColumnColours(w, pwm);
        pending = false;
    };

    int64_t i = 0;
    for (; reportContinues(c, i, n - 1); ++i) {
        const int64_t at = positions.at(i);
        // The host's abort and the progress word, looked at every 256 items.
        if ((i & 0xFF) == 0 && !reportProgress(at, 1))
            break;
        const uint32_t code = codes.at(i);
        // For example, 0xC000003A splits into kDataByte and payload 0x3A.
        const uint32_t kind = code & kKindMask, payload = code & kPayloadMask;
        // The header goes out before the first cell (the writer keeps the
        // names in the row's cells), and never for a result of idle items.
        if (kind != kIfs && kind != kEod && kind != kIdle && kind != 0 && !(pwm && kind == kNb))
            w->writeHeader();
        switch (kind) {
        case kDataByte:
            data.append(valueText(payload));
            pending = true;
            break;
        case kDataCrcBad:
        case kDataCrcGood:
            // The CRC ends the data block, so the bytes gathered so far become the Data cell now.
            flushData();
            w->setCell(2, valueText(payload));
            w->setColumnColour(2, kind == kDataCrcBad ? kPairBad : kPairGood);
            pending = true;
            break;
        case kNb:
            if (pwm)
                break;
            // Whether the IFR carries a CRC depends on the manufacturer: with nbWithCrc at 1, NB 1
            // reads "Enable CRC" and NB 0 "Disable CRC".
            snprintf(note, sizeof note, "Manufacture Name: %s, NB: %d, %s", kManufacturers[manufacturer].name,
                     int(payload & 1u),
                     int(payload & 1u) == kManufacturers[manufacturer].nbWithCrc ? "Enable CRC"
                                                                                 : "Disable CRC");
            w->setCell(nbColumn, note);
            w->setColumnColour(nbColumn, kPairNb);
            pending = true;
            break;
        case kIfrByte:
            ifr.append(valueText(payload));
            pending = true;
            break;
        case kIfrCrcBad:
        case kIfrCrcGood:
            flushIfr();
            w->setCell(ifrCrcColumn, valueText(payload));
            w->setColumnColour(ifrCrcColumn, kind == kIfrCrcBad ? kPairBad : kPairGood);
            pending = true;
            break;
        case kSof:
        case kBreak:
            // The previous frame had no EOF or error item to end its row. Its bytes must be
            // flushed and written before the time and first cell are set for the new frame, or
            // they would land in the wrong row.
            if (pending) {
                flushData();
                flushIfr();
                writeRow();
            }
            w->setTime(at);
            w->setCell(0, kind == kSof ? "SOF" : "BRK");
            w->setColumnColour(0, kind == kSof ? kPairSof : kPairBrk);
            pending = true;
            break;
        // An error frame ends its row at once, keeping the whole bytes received before it. The
        // payload is the count of leftover bits, so 0x10000003 reports 3.
        case kErrorFrame:
            flushData();
            flushIfr();
            snprintf(note, sizeof note, "Error Frame. Extra bits amount: %d", int(payload));
            w->setCell(infoColumn, note);
            w->setColumnColour(infoColumn, kPairBad);
            writeRow();
            break;
        case kEof:
            // Bytes left without their CRC stay in their own frame's row.
            flushData();
            flushIfr();
            writeRow();
            break;
        // kSettingsError has kind 0 and also lands here, so it produces no row.
        default: // IFS, EOD, Idle
            break;
        }
    }
    // After an abort this is the index of the first item not handled, which equals the number
    // handled.
    return i;
}
