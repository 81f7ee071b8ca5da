// The sensor's report: one row per reading (Start, Echo, Humidity,
// Temperature, Checksum, End), timed at its Start.
#include "plugins/htsensor/VkHTSensor.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>

using namespace htsensor;

namespace {
// The same three headings stand in kHtColumns of HTSensorTexts.cpp, so a change of wording belongs
// in both.
const char* const kHtReportNames[] = {"Humidity(RH)", "Temperature", "Checksum", nullptr};
// Four entries, because unitOf masks two bits and can return 3; that unit prints 0.00 with no
// name.
const char* const kHtUnitNames[] = {"Celsius degree", "Fahrenheit degree", "Kelvin degree", ""};
// Indexed by colour pair: 0 humidity, 1 temperature, 2 a good checksum, 3 an error, 4 the blanked
// cells of a range error. The first three equal the lowest nibbles of kDefaultColours and 14 is
// kErrorPalette.
const int kHtPairPalette[] = {5, 1, 11, 14, 7};
constexpr int kHtItemsPerRow = 6;

// A reading's value in thousandths, exactly as humidityValue and
// temperatureValue give it before rounding: tenths or hundredths of the raw
// word, then the unit's conversion. `negativeZero` is the -0.0 those give for
// a signed zero in Celsius.
int64_t thousandths(uint32_t raw, int type, bool temperature, int unit, bool* negativeZero) {
    *negativeZero = false;
    // Type 0 counts tenths: 0x028C is 652 and becomes 65200. Type 1 has whole units in the high
    // byte and hundredths in the low one: 0x1932 becomes 25000 + 500 = 25500.
    if (!temperature)
        return type == 0 ? int64_t(raw & 0xFFFF) * 100 : int64_t((raw >> 8) & 0xFF) * 1000 + int64_t(raw & 0xFF) * 10;
    int64_t t = type == 0 ? int64_t(raw & 0x7FFF) * 100 : int64_t((raw >> 8) & 0x7F) * 1000 + int64_t(raw & 0xFF) * 10;
    // Bit 15 is a plain sign, not two's complement: in tenths 0x80FF is -25.5, which is why the
    // masks above leave it out of the magnitude.
    if (raw & 0x8000) {
        *negativeZero = t == 0;
        t = -t;
    }
    switch (unit) {
    case 0:
        return t;
    case 1:
        *negativeZero = false;
        // Dividing first is exact here and leaves an even last digit: 25010 gives 45018 + 32000 =
        // 77018, printed as 77.02.
        return t / 5 * 9 + 32000; // t is a multiple of ten
    case 2:
        *negativeZero = false;
        return t + 273150;
    default:
        *negativeZero = false;
        return 0;
    }
}

// "%.02lf" of such a value. Its thousandths digit is never 5, so the
// nearest hundredth is the one printf rounds the double to.
int putHundredths(char* out, int64_t t, bool negativeZero) {
    int n = 0;
    const int64_t magnitude = t < 0 ? -t : t;
    const int64_t h = (magnitude + 5) / 10;
    // The sign comes from the unrounded value, as in printf: -17.78 Celsius is -4 thousandths
    // Fahrenheit and prints as -0.00.
    if (t < 0 || negativeZero)
        out[n++] = '-';
    char digits[24];
    int d = 0;
    // Digits come out lowest first and are reversed below; the d == 0 test forces one pass, so 450
    // prints as 0.45 and not .45.
    for (int64_t whole = h / 100; d == 0 || whole; whole /= 10)
        digits[d++] = char('0' + whole % 10);
    while (d)
        out[n++] = digits[--d];
    out[n++] = '.';
    out[n++] = char('0' + h / 10 % 10);
    out[n++] = char('0' + h % 10);
    return n;
}

const char kHexDigits[] = "0123456789ABCDEF";

// Writes exactly `digits` characters and no terminator; the caller advances by the returned count
// and ends the string itself.
int putHex(char* out, uint32_t v, int digits) {
    for (int i = digits - 1; i >= 0; --i, v >>= 4)
        out[i] = kHexDigits[v & 0xF];
    return digits;
}

int putText(char* out, const char* text) {
    int n = 0;
    while (text[n]) {
        out[n] = text[n];
        ++n;
    }
    return n;
}

// "%.02lf%% (%04Xh)" of a humidity, "%.02lf %s (%04Xh)" of a temperature.
int readingCell(char* out, uint32_t raw, int type, bool temperature, int unit) {
    // No length is passed or checked. The longest text, such as "-5866.06 Fahrenheit degree
    // (FFFFh)", has 34 characters and fits the caller's 64.
    bool negativeZero;
    const int64_t t = thousandths(raw, type, temperature, unit, &negativeZero);
    int n = putHundredths(out, t, negativeZero);
    if (temperature) {
        out[n++] = ' ';
        n += putText(out + n, kHtUnitNames[unit]);
    } else {
        out[n++] = '%';
    }
    out[n++] = ' ';
    out[n++] = '(';
    n += putHex(out + n, raw & 0xFFFF, 4);
    out[n++] = 'h';
    out[n++] = ')';
    out[n] = 0;
    return n;
}

} // namespace

void VkHTSensor::buildReport(DecodeDataSetting* context, int64_t) {
    // The last position is the closing one at the range end, not an item to report; with no
    // positions the count stays 0 instead of -1.
    writeSection(context, positions.count() > 0 ? positions.count() - 1 : 0);
}

void VkHTSensor::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    setRangeFromSettings(context);
    const uint32_t options = uint32_t(context->settingWords[kWordOptions]);
    const int type = calculationOf(options), unit = unitOf(options);
    for (int p = 0; p < 5; ++p)
        w->setColourPair(p, vqplugin::textColour(kHtPairPalette[p]),
                         vqplugin::backgroundColour(kHtPairPalette[p]));
    vqplugin::reportDeclareColumns(w, kHtReportNames);
    // The final separator is left out.
    const int64_t last = codes.count() - 1;
    // Items of the current row so far. walk() gives a finished reading exactly six codes, bad ones
    // included, which keeps the rows in step with the readings.
    int counted = 0;
    // Set once the row shows a range error: its later items still count towards the six but must
    // not overwrite the message.
    bool marked = false;
    char cell[64];
    const ReportItems items = reportItems(context);
    paProgress progress(context, rangeStart, rangeEnd, 1);
    for (int64_t i = 0; reportContinues(context, i, last); ++i) {
        const int64_t at = items.position(i);
        if (!progress.update(at))
            break;
        const uint32_t code = items.code(i);
        switch (code >> 28) {
        case 0xA:
            w->setTime(at);
            break;
        case 0x8:
        case 0x9:
            break;
        case 0xC:
            if (!marked) {
                const int n = readingCell(cell, code & 0xFFFF, type, false, unit);
                w->setColumnColour(0, 0);
                w->setCell(0, cell, n);
            }
            break;
        case 0xD:
            if (!marked) {
                const int n = readingCell(cell, code & 0xFFFF, type, true, unit);
                w->setColumnColour(1, 1);
                w->setCell(1, cell, n);
            }
            break;
        case 0xE:
        case 0xF:
            if (!marked) {
                const bool ok = code >> 28 == 0xE;
                int n = putText(cell, ok ? "OK: (" : "Error: (");
                n += putHex(cell + n, code & 0xFF, 2);
                cell[n++] = 'h';
                cell[n++] = ')';
                cell[n] = 0;
                w->setColumnColour(2, ok ? 2 : 3);
                w->setCell(2, cell, n);
            }
            break;
        case 0x7:
            if (!marked) {
                // A failed Start brings no 0xA code, so the row takes its time from the error that
                // stands in its place.
                if (counted == 0)
                    w->setTime(at);
                for (int c = 0; c < 3; ++c) {
                    w->setColumnColour(c, 4);
                    w->setCell(c, "");
                }
                w->setColumnColour(0, 3);
                w->setCell(0, "Time Range Error");
                marked = true;
            }
            break;
        default: // the separator
            continue;
        }
        // Separators skip this count through `continue`. A reading cut off by the range end never
        // reaches six and writes no row.
        if (++counted == kHtItemsPerRow) {
            w->writeRow();
            counted = 0;
            marked = false;
        }
    }
}
