// Texts, colours, role names and the decode report of the PWM decoder.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/pwm/VkPWM.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace pwm;

namespace {

uint32_t g_pwmWidths[16] = {180, 180, 180, 180, 200, 200};
const char* const kPwmColumns[] = {"Frequency", "Duty Cycle", "Period", "RPM", nullptr};
const char* const kSpeedRoles[] = {"Pulse1", "Direction1", "Pulse2", "Direction2", "Pulse3", "Direction3"};
const char* const kPwmRole[] = {"PWM"};
constexpr int kPlainPair = 10;
constexpr int kPlainIndex = 7;
constexpr int kComposedIndex = 13;

uint32_t word(const DecodeDataSetting* c, int w) {
    return uint32_t(c->settingWords[w]);
}

// The palette index of duty slot 0..9.
int dutySlotIndex(const DecodeDataSetting* c, int slot) {
    if (slot < 8)
        return int((word(c, kWordDutyColours) >> (4 * slot)) & 0xF);
    return int((word(c, kWordOptions) >> (4 * (slot - 8))) & 0xF);
}

int64_t pwmHertz(uint32_t code) {
    const int64_t f = (code >> 8) & 0x3FFFFF;
    return code & kKiloHertz ? f * 1000 : f;
}

int64_t speedCodeHertz(uint32_t code) {
    const int64_t f = code & 0xFFFFFF;
    return code & kSpeedKiloHertz ? f * 1000 : f;
}

// Report cells without printf, which would cost most of the report's time:
// the decimal digits of v to `decimals` places, as "%.*f" writes them; values
// next to a rounding tie, or too large, still go through snprintf.
char* putUnsigned(char* out, uint64_t v) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    while (n)
        *out++ = digits[--n];
    return out;
}

char* putFixed(char* out, size_t room, double v, int decimals) {
    static const double kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const double scaled = v * kScale[decimals];
    if (!(v >= 0) || scaled > 1e15) {
        const int n = snprintf(out, room, "%.*f", decimals, v);
        return out + (n > 0 ? (size_t(n) < room ? n : int(room) - 1) : 0);
    }
    const double r = std::floor(scaled + 0.5);
    if (std::fabs(scaled - (r - 0.5)) < 1e-6 * (scaled + 1)) {
        const int n = snprintf(out, room, "%.*f", decimals, v);
        return out + (n > 0 ? (size_t(n) < room ? n : int(room) - 1) : 0);
    }
    const uint64_t whole = uint64_t(r);
    const uint64_t unit = uint64_t(kScale[decimals]);
    out = putUnsigned(out, whole / unit);
    if (decimals) {
        *out++ = '.';
        uint64_t frac = whole % unit;
        for (int i = decimals - 1; i >= 0; --i) {
            out[i] = char('0' + frac % 10);
            frac /= 10;
        }
        out += decimals;
    }
    return out;
}

void fixedCell(char* text, size_t size, double v, int decimals, const char* suffix) {
    char* end = putFixed(text, size - 8, v, decimals);
    strcpy(end, suffix);
}

// A period's cell in the report's unit (1 ms, 2 us, else seconds, with six
// decimals from 1 kHz up).
void periodCell(char* text, size_t size, double period, int64_t hertz, int unit) {
    if (unit == 1)
        fixedCell(text, size, period * 1e3, 3, " ms");
    else if (unit == 2)
        fixedCell(text, size, period * 1e6, 3, " us");
    else
        fixedCell(text, size, period, hertz >= 1000 ? 6 : 3, " s");
}

void frequencyText(char* text, size_t size, double f, const char* prefix) {
    const size_t lead = strlen(prefix);
    memcpy(text, prefix, lead);
    if (f >= 1000000)
        fixedCell(text + lead, size - lead, f / 1e6, 3, " MHz");
    else if (f >= 1000)
        fixedCell(text + lead, size - lead, f / 1e3, 3, " KHz");
    else
        fixedCell(text + lead, size - lead, f, 3, " Hz");
}

// A duty's text below 1000 %: the whole part's digits (no leading zero) and
// ".ddd", each as the bytes of a little-endian word; no division or loop a row.
struct DutyDigits {
    uint32_t whole[1000];
    uint8_t wholeLength[1000];
    uint32_t fraction[1000];
    constexpr DutyDigits() : whole(), wholeLength(), fraction() {
        for (uint32_t v = 0; v < 1000; ++v) {
            const int length = v >= 100 ? 3 : v >= 10 ? 2 : 1;
            uint32_t text = 0;
            for (uint32_t d = v, k = uint32_t(length); k-- > 0; d /= 10)
                text |= uint32_t('0' + d % 10) << (8 * k);
            whole[v] = text;
            wholeLength[v] = uint8_t(length);
            fraction[v] = uint32_t('.') | uint32_t('0' + v / 100) << 8 | uint32_t('0' + v / 10 % 10) << 16 |
                          uint32_t('0' + v % 10) << 24;
        }
    }
};
constexpr DutyDigits kDutyDigits;

// The frequency, period and one-period RPM texts of a row depend on its
// frequency alone, and a capture holds few frequencies: each is formatted
// once. A frequency takes the first free slot of the four from its own, one
// cache line each; when all four are taken, its own slot is formatted anew.
// A text too long for its slot is formatted every time.
class RowTextCache {
public:
    struct alignas(64) Texts {
        int64_t hertz = -1;
        double period;
        // Each text ends in its NUL; the last byte holds its length.
        char frequency[16];
        char periodText[16];
        char rpm[16];
        static int length(const char (&text)[16]) { return text[15]; }
    };
    RowTextCache() : m_slots(new (std::nothrow) Texts[kSlots + kWays]) {}
    // Asks for the slot of a row to come: the table is larger than the
    // nearest caches, and rows seldom repeat the frequency before them.
    void prefetch(int64_t hertz) const {
        if (m_slots)
            __builtin_prefetch(&m_slots[slot(hertz)]);
    }
    // The texts of `hertz` (> 0), formatted on a miss; null without room.
    const Texts* find(int64_t hertz, int unit) {
        if (!m_slots)
            return nullptr;
        Texts* const home = &m_slots[slot(hertz)];
        Texts* t = home;
        for (int k = 0; k < kWays; ++k, ++t) {
            if (t->hertz == hertz)
                return t;
            if (t->hertz < 0)
                break;
        }
        if (t == home + kWays)
            t = home;
        t->hertz = -1; // the slot's texts are no one's until all three are in
        char cell[64];
        const double period = 1.0 / double(hertz);
        frequencyText(cell, sizeof cell, double(hertz), "");
        if (!put(t->frequency, cell))
            return nullptr;
        periodCell(cell, sizeof cell, period, hertz, unit);
        if (!put(t->periodText, cell))
            return nullptr;
        // What the RPM cell shows when a single period makes the sum.
        *putUnsigned(cell, uint64_t(60.0 / period + 0.5)) = 0;
        if (!put(t->rpm, cell))
            return nullptr;
        t->period = period;
        t->hertz = hertz;
        return t;
    }

private:
    static constexpr int kSlotBits = 13;
    static constexpr int kSlots = 1 << kSlotBits;
    static constexpr int kWays = 4;
    static uint64_t slot(int64_t hertz) { return (uint64_t(hertz) * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits); }
    static bool put(char (&slot)[16], const char* text) {
        const size_t n = strlen(text);
        if (n >= 15)
            return false;
        memcpy(slot, text, n + 1);
        slot[15] = char(n);
        return true;
    }
    std::unique_ptr<Texts[]> m_slots;
};

} // namespace

uint32_t* pwm::columnWidths() {
    return g_pwmWidths;
}

void pwm::formatSpeedValue(uint32_t code, char* text, int size) {
    frequencyText(text, size_t(size), double(speedCodeHertz(code)), code & kPositive ? "" : "-");
}

int32_t pwm::dataConv(DecodeDataSetting* c, uint64_t item, char* text, int32_t size) {
    if (!c || !text || size <= 0)
        return 0;
    int slot = 0;
    if (!(c->displayFlags & VQ_DISPLAY_CODE_LIST)) {
        text[0] = 0;
    } else {
        const uint8_t* group = reinterpret_cast<const uint8_t*>(uintptr_t(item));
        if (!group || group[0] != 2)
            return 0;
        uint32_t code = 0, fine = 0;
        memcpy(&code, group + 4, 4);
        memcpy(&fine, group + 8, 4);
        if (code == kIdle)
            return 0;
        const uint32_t mode = word(c, kWordMode), options = word(c, kWordOptions);
        char buf[64];
        if ((mode & kModeDraw) && (mode & kModeFreqView)) {
            const double f = double(options & kOptionSpeed ? speedCodeHertz(code) : pwmHertz(code));
            const uint32_t lines = word(c, kWordLines);
            if ((options & kOptionEncoder) && lines != 0)
                snprintf(buf, sizeof buf, "%0.3f", f * 60 / lines);
            else
                frequencyText(buf, sizeof buf, f, "Freq.: ");
        } else if ((mode & kModeDraw) && (mode & kModeRpmView)) {
            snprintf(buf, sizeof buf, "RPM: %" PRId64, 60 * pwmHertz(code));
        } else {
            snprintf(buf, sizeof buf, "Duty: %u.%03u%%", fine / 1000, fine % 1000);
            slot = int(fine / 1000 / 10);
            if (slot > 9)
                slot = 9;
        }
        snprintf(text, size_t(size), "%s", buf);
    }
    vqplugin::setItemColours(c, dutySlotIndex(c, slot));
    return 1;
}

int32_t pwm::channelName(DecodeDataSetting* c, int32_t role, char* text, int32_t size) {
    if (!c)
        return 0;
    if (word(c, kWordOptions) & kOptionSpeed)
        return vqplugin::channelNameText(c, role, kSpeedRoles, 6, text, size);
    return vqplugin::channelNameText(c, role, kPwmRole, 1, text, size);
}

int32_t pwm::columns(DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kPwmColumns, 4) ? 1 : 0;
}

void VkPWM::buildReport(DecodeDataSetting* c, int64_t) {
    m_context = c;
    if (m_end <= m_start)
        selectorRangeToLastSample(c, word(c, kWordMode) & 0xFF, &m_start, &m_end);
    section.close();
    paReportWriter writer;
    if (!writer.open(c, positions.count(), false))
        return;
    writeReport(&writer, c);
    section = writer.finish();
}

void VkPWM::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    m_context = c;
    if (word(c, kWordOptions) & kOptionSpeed)
        writeSpeedReport(w);
    else
        writePwmReport(w);
}

void VkPWM::writeLiveRow(paReportWriter* w, bool pwmColours) {
    const DecodeDataSetting* c = m_context;
    if (!c->streamWord || !(c->displayFlags & VQ_DISPLAY_PLUGIN_DRAWS))
        return;
    w->setTime(0);
    if (pwmColours)
        for (int i = 0; i < 4; ++i)
            w->setColumnColour(i, kPlainPair);
    w->setCell(0, vqplugin::liveModeNotice());
    w->writeRow();
}

void VkPWM::writePwmReport(paReportWriter* w) {
    DecodeDataSetting* c = m_context;
    for (int i = 0; i < 4; ++i)
        w->setColumnName(i, kPwmColumns[i]);
    for (int i = 0; i < 10; ++i) {
        const int index = dutySlotIndex(c, i);
        w->setColourPair(i, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    w->setColourPair(kPlainPair, vqplugin::textColour(kPlainIndex), vqplugin::backgroundColour(kPlainIndex));
    w->writeHeader();
    writeLiveRow(w, true);

    const uint32_t mode = word(c, kWordMode);
    const int unit = int((mode >> 13) & 3);
    const int cycles = int((mode >> 8) & 0xF) + 1;
    int counted = 0;
    double sum = 0;
    char cell[64];
    RowTextCache cache;
    bool plainColumns = false;
    const int64_t n = itemCount();
    paProgress progress(c, m_start, m_end, 1);
    if (m_end <= m_start)
        setProgressWord(c, 500);
    const uint32_t* const shownCode = codes.view(); // none for a host stream
    const ReportItems items = reportItems(c);
    // The finished arrays' pass asks the abort word inline; a live one as the framework does.
    const bool live = c->streamWord != 0;
    volatile int32_t* const abort = c->abortFlag;
    // A row a pair of items: the frequency's item, then the duty's.
    for (int64_t i = 1; live ? reportContinues(c, i, n - 1)
                             : i < n - 1 && !(abort && __atomic_load_n(abort, __ATOMIC_RELAXED));
         i += 2) {
        const int64_t at = items.position(i);
        if (m_end > m_start) {
            progress.update(items.position(i - 1));
            progress.update(at);
        }
        const uint32_t first = items.code(i - 1);
        const uint32_t code = items.code(i);
        if (shownCode && i + 1 < n)
            cache.prefetch(pwmHertz(shownCode[i + 1])); // the next row's frequency
        w->setTime(at);
        if (first == kIdle)
            continue;
        const int64_t f = pwmHertz(first);
        // These columns keep the plain pair once a row has set it.
        if (!plainColumns) {
            for (int col : {0, 2, 3})
                w->setColumnColour(col, kPlainPair);
            plainColumns = true;
        }
        const RowTextCache::Texts* texts = f > 0 ? cache.find(f, unit) : nullptr;
        const double period = texts ? texts->period : f ? 1.0 / double(f) : 0.0;
        if (texts) {
            w->setPaddedCell(0, texts->frequency, RowTextCache::Texts::length(texts->frequency));
            w->setPaddedCell(2, texts->periodText, RowTextCache::Texts::length(texts->periodText));
        } else if (f > 0) {
            frequencyText(cell, sizeof cell, double(f), "");
            w->setCell(0, cell);
            periodCell(cell, sizeof cell, period, f, unit);
            w->setCell(2, cell);
        }
        const uint32_t duty = first & 0xFF;
        const bool extreme = duty == 0 || duty == 100;
        if (!extreme || period != 0) {
            ++counted;
            sum += period;
            if (counted >= cycles) {
                if (sum > 0 && texts && cycles == 1) {
                    w->setPaddedCell(3, texts->rpm, RowTextCache::Texts::length(texts->rpm));
                } else if (sum > 0) {
                    *putUnsigned(cell, uint64_t(60.0 / sum + 0.5)) = 0;
                    w->setCell(3, cell);
                }
                counted = 0;
                sum = 0;
            } else if (extreme) {
                w->setCell(3, "---");
            }
        }
        w->setColumnColour(1, int(code / 10000));
        if (code < 1000000) {
            // Gathered in a word from the two tables and stored whole with
            // its NUL: the cell's copy then reads what one store wrote.
            const uint32_t whole = code / 1000;
            const int length = kDutyDigits.wholeLength[whole] + 4;
            const uint64_t text = kDutyDigits.whole[whole] |
                                  uint64_t(kDutyDigits.fraction[code % 1000]) << (8 * (length - 4));
#ifdef __SSE2__
            // One 16-byte store, which the cell's 16-byte copy reads back.
            alignas(16) char duty[16];
            _mm_store_si128(reinterpret_cast<__m128i*>(duty), _mm_set_epi64x(0, int64_t(text)));
            w->setPaddedCell(1, duty, length);
#else
            memcpy(cell, &text, 8);
            w->setCell(1, cell, length);
#endif
        } else {
            char* e = putUnsigned(cell, code / 1000);
            *e++ = '.';
            e[0] = char('0' + code % 1000 / 100);
            e[1] = char('0' + code % 100 / 10);
            e[2] = char('0' + code % 10);
            e[3] = 0;
            w->setCell(1, cell, int(e + 3 - cell));
        }
        w->writeRow();
    }
}

void VkPWM::writeSpeedReport(paReportWriter* w) {
    DecodeDataSetting* c = m_context;
    const uint32_t sw = word(c, kWordSpeed);
    for (int k = 0; k < 3; ++k) {
        const int index = int((sw >> (8 * k)) & 0xF);
        w->setColourPair(k, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    w->setColourPair(3, vqplugin::textColour(kComposedIndex), vqplugin::backgroundColour(kComposedIndex));
    // Curve 1 always at column 0, the others at the next free column.
    int column[4] = {0, -1, -1, -1};
    static const char* const kNames[4] = {"Frequency (Curve1)", "Frequency (Curve2)", "Frequency (Curve3)",
                                          "Frequency (Composed)"};
    const bool composed = (sw >> 24) & 1;
    const bool on[4] = {true, bool((sw >> 12) & 1), bool((sw >> 20) & 1), composed};
    int next = 0;
    for (int k = 0; k < 4; ++k)
        if (on[k]) {
            column[k] = next++;
            w->setColumnName(column[k], kNames[k]);
            w->setColumnColour(column[k], k);
        }
    w->writeHeader();
    writeLiveRow(w, false);

    const int64_t all = codes.count();
    const int64_t rows = composed ? all - m_composedStart : all;
    const int64_t step = (rows / 1000) * 2;
    char cell[64];
    for (int64_t i = 0; reportContinues(c, i, rows); ++i) {
        if (step)
            setProgressWord(c, int32_t(500 + i / step));
        if (abortRequested(c))
            break;
        w->setTime(positions.at(i));
        const uint32_t code = codes.at(i);
        const int k = code & kCurveMarks[2] ? 2 : code & kCurveMarks[1] ? 1 : 0;
        if (column[k] >= 0) {
            formatSpeedValue(code, cell, sizeof cell);
            w->setCell(column[k], cell);
        }
        if (composed && m_composedStart + i < all) {
            formatSpeedValue(codes.at(m_composedStart + i), cell, sizeof cell);
            w->setCell(column[3], cell);
        }
        w->writeRow();
    }
}
