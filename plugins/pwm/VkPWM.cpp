/*
 * Turns level changes on the selected channels into entries in the parallel positions and codes
 * arrays, which the report code reads afterwards. decode loads the settings and range, then runs
 * one of two passes over a shared cursor that exists only for the length of that call. measurePwm
 * writes a pair of entries per period of one channel, while decodeSpeedCurves writes one signed
 * entry per pulse period and can append a second block holding the composed curve. Both passes
 * return 0 when aborted and 1 otherwise, and both leave the progress word at 500 after a full
 * walk.
 */
#include "plugins/pwm/VkPWM.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"

#include <cmath>

using namespace pwm;

namespace {

constexpr int kPwmBatch = 512;

uint32_t settingWord(const DecodeDataSetting* c, int w) {
    return uint32_t(c->settingWords[w]);
}

int levelOf(const uint8_t state[16], int channel) {
    return (state[channel >> 3] >> (channel & 7)) & 1;
}

// rate / samples to the nearest hertz, halves up.
int64_t roundedFrequency(int64_t rate, int64_t samples) {
    // Adding half the divisor before dividing rounds in integers: rate 5 over 2 samples gives (10
    // + 2) / 4 = 3. samples must not be 0.
    return (2 * rate + samples) / (2 * samples);
}

// A speed frequency above 1 MHz goes in kilohertz, keeping its megahertz.
uint32_t speedValue(int64_t f) {
    // 2,345,678 Hz becomes 2 * 1000 + 345 = 2345 with the kilohertz flag, and speedHertz reads it
    // back as 2,345,000.
    if (f > 1000000)
        return uint32_t(((f / 1000000) * 1000 + (f % 1000000) / 1000) & 0xFFFFFF) | kSpeedKiloHertz;
    return uint32_t(f & 0xFFFFFF);
}

int64_t speedHertz(uint32_t code) {
    const int64_t f = code & 0xFFFFFF;
    return code & kSpeedKiloHertz ? f * 1000 : f;
}

} // namespace

const char* pwm::sampleRateErrorText() {
    return "Settings error: the sample rate is 0, so no period can be measured";
}

void VkPWM::decode(DecodeDataSetting* c) {
    m_context = c;
    m_rate = c->sampleRate;
    m_channel = c->roleChannels[0];
    const uint32_t mode = settingWord(c, kWordMode);
    selectorRangeToLastSample(c, mode & 0xFF, &m_start, &m_end);
    resetArrays();
    m_composedStart = 0;
    // The arrays are already empty here, so a zero rate leaves no entries from an earlier decode;
    // m_lastResult keeps its value.
    if (m_rate <= 0) {
        vqplugin::showDecodeMessage("PWM", sampleRateErrorText());
        return;
    }
    paSampleCursor cursor;
    // The cursor is a local, so m_cursor must be cleared before decode returns.
    m_cursor = &cursor;
    cursor.setRange(c, m_start, m_end);
    m_showExtremes = (mode & kModeExtremes) != 0;
    const bool live = c->streamWord != 0;
    const bool speed =
        (mode & kModeDraw) && (mode & kModeFreqView) && (settingWord(c, kWordOptions) & kOptionSpeed);
    int result;
    // Speed curves are decoded only from a finished capture; a live one goes through measurePwm
    // whatever the options say.
    if (!live && speed) {
        for (int i = 0; i < 6; ++i)
            m_curveChannels[i] = c->roleChannels[i];
        result = decodeSpeedCurves();
    } else {
        result = measurePwm();
    }
    if (!live)
        m_lastResult = result;
    m_cursor = nullptr;
}

int VkPWM::measurePwm() {
    DecodeDataSetting* c = m_context;
    paSampleCursor& cursor = *m_cursor;
    const int64_t start = cursor.rangeStart(), end = cursor.rangeEnd();
    // A channel outside the capture's 128 cannot be measured: no entries.
    if (m_channel < 0 || m_channel > 127)
        return 1;
    // The report reads entries two at a time, frequency word first, and skips a pair whose first
    // word is kIdle. Hence idle markers are doubled too.
    addItem(start, kIdle);
    addItem(start, kIdle);
    cursor.clearChannels();
    cursor.addChannel(m_channel);
    uint8_t state[16] = {};
    cursor.readState(start, state);
    cursor.rewind(); // the walk begins at the range, not at the capture
    const int ch = m_channel;
    const int byte = ch >> 3, shift = ch & 7;
    int level = levelOf(state, ch);
    const uint32_t edge = settingWord(c, kWordEdge);
    // S is the level that begins a period: 1 measures from rising edge to rising edge, 0 from
    // falling to falling.
    const int S = (edge >> 31) & 1;
    const bool highDuty = (edge >> 30) & 1;
    const bool extremes = m_showExtremes;
    const int64_t rate = m_rate;

    // P says that p holds a period's opening edge, M that m holds the opposite edge after it.
    // Opposite edges before the first opening one are ignored, so a period cut off by the range
    // start is not measured.
    bool P = false, M = false, written = false;
    int64_t p = 0, m = 0, first = 0;
    paProgress progress(c, start, end, 0);
    int64_t at[kPwmBatch];
    uint8_t states[kPwmBatch][16];
    for (;;) {
        const int got = cursor.nextChanges(at, states, kPwmBatch);
        if (got <= 0)
            break;
        if (!progress.update(at[0]) && abortRequested(c))
            return 0;
        for (int i = 0; i < got; ++i) {
            const int now = (states[i][byte] >> shift) & 1;
            if (now == level)
                continue;
            level = now;
            const int64_t cur = at[i];
            if (now == S) {
                if (M) {
                    // With S = 1, highDuty set, a 1 MHz rate and edges at 100, 129 and 200: first
                    // = 29, second = 71 and T = 100. That gives f = 10000, whole = 29 and fine =
                    // 29000, in thousandths of a percent, both stored at position 100.
                    const int64_t second = cur - m;
                    const int64_t T = first + second;
                    // first is the phase at S: high for a high start pulse.
                    const int64_t high = S ? first : second;
                    const int64_t num = highDuty ? high : T - high;
                    int64_t f = roundedFrequency(rate, T);
                    uint32_t khz = 0;
                    // The frequency field has 22 bits, up to 4,194,303, so from 1 MHz on it holds
                    // kilohertz: 1,234,567 becomes 1234 plus the flag.
                    if (f >= 1000000) {
                        f /= 1000;
                        khz = kKiloHertz;
                    }
                    // Integer duty: the exact percentages, without a double's
                    // 28.999 for 29.
                    const uint32_t whole = uint32_t((num * 200 + T) / (2 * T));
                    const uint32_t fine = uint32_t(num * 100000 / T);
                    if (!extremes && whole == 0 && fine == 0) {
                        addItem(p, kIdle);
                        addItem(p, kIdle);
                    } else {
                        addItem(p, whole | (uint32_t(f & 0x3FFFFF) << 8) | khz);
                        addItem(p, fine);
                    }
                    written = true;
                    // Clearing both flags lets the test below reuse this closing edge as the
                    // opening edge of the next period.
                    P = M = false;
                }
                if (!P) {
                    p = cur;
                    P = true;
                }
            } else if (P) {
                m = cur;
                M = true;
                first = cur - p;
            }
        }
    }
    const int64_t lastWritten = positions.last();
    // The signal stayed at the start level after its last opening edge, so no period closes. The
    // entry gets full duty and zero frequency bits, for which the report leaves the frequency and
    // period cells unset.
    if (extremes && P && level == S && end > lastWritten) {
        addItem(p, 100);
        addItem(p, 100000);
        written = true;
    } else if (!written && !P && !M && lastWritten == 0 && end > 0) {
        if (extremes) {
            resetArrays();
            const bool full = level == S;
            addItem(0, full ? 100 : 0);
            addItem(0, full ? 100000 : 0);
        }
        written = true;
    }
    // This single idle entry makes the count odd; the report's loop stops before it, so it never
    // becomes a row.
    addItem(end - 1 > start ? end - 1 : start, kIdle);
    setProgressWord(c, 500);
    if (!written)
        resetArrays();
    return 1;
}

int VkPWM::decodeSpeedCurves() {
    DecodeDataSetting* c = m_context;
    paSampleCursor& cursor = *m_cursor;
    // Each curve has one byte of this word: bit 4 turns it on and bit 5 holds its direction sense.
    // Bit 24 asks for the composed curve.
    const uint32_t word = settingWord(c, kWordSpeed);
    for (int k = 0; k < 3; ++k)
        m_curveLast[k] = 0;
    m_lastSpeed = 0;
    // n counts accepted edges, r is the latest rising edge and q the latest falling one.
    struct Curve {
        bool on;
        int pulse, dir, sense, level;
        int64_t n, r, q;
    } curves[3];
    bool any = false;
    cursor.clearChannels();
    for (int k = 0; k < 3; ++k) {
        Curve& cv = curves[k];
        cv.pulse = m_curveChannels[2 * k];
        cv.dir = m_curveChannels[2 * k + 1];
        // Curve 1 is always on; a channel outside the capture drops its curve.
        cv.on = (k == 0 || (word >> (4 + 8 * k)) & 1) && cv.pulse >= 0 && cv.pulse <= 127 && cv.dir >= 0 &&
                cv.dir <= 127;
        cv.sense = (word >> (5 + 8 * k)) & 1;
        cv.n = cv.r = cv.q = 0;
        if (cv.on) {
            cursor.addChannel(cv.pulse);
            cursor.addChannel(cv.dir);
            any = true;
        }
    }
    if (!any)
        return 1;
    const int64_t start = cursor.rangeStart(), end = cursor.rangeEnd();
    uint8_t state[16] = {};
    cursor.readState(start, state);
    cursor.rewind();
    for (Curve& cv : curves)
        cv.level = cv.on ? levelOf(state, cv.pulse) : 0;
    // Scales progress to 500: 1,000,000 samples give a step of 2000. Under 1000 samples the step
    // is 0, and the update is skipped to avoid dividing by it.
    const int64_t step = ((end - start) / 1000) * 2;
    int64_t at[kPwmBatch];
    uint8_t states[kPwmBatch][16];
    for (;;) {
        const int got = cursor.nextChanges(at, states, kPwmBatch);
        if (got <= 0)
            break;
        if (abortRequested(c))
            return 0;
        if (step)
            setProgressWord(c, int32_t((at[got - 1] - start) / step));
        for (int i = 0; i < got; ++i) {
            const int64_t cur = at[i];
            for (int k = 0; k < 3; ++k) {
                Curve& cv = curves[k];
                if (!cv.on)
                    continue;
                const int now = levelOf(states[i], cv.pulse);
                if (now == cv.level)
                    continue;
                if (now) {
                    // Rising edges at 100 and 200 with a fall at 150 arrive here as edges 1 and 3.
                    // The first is rejected for lack of a full period; the second yields T = 100,
                    // with the direction sampled at the closing edge.
                    addSpeedEntry(cv.n + 1, cv.sense, cur, cv.r, levelOf(states[i], cv.dir), kCurveMarks[k],
                                  cv.q);
                    cv.r = cur;
                    ++cv.n;
                } else if (cv.r < cur && cv.r > 0) {
                    ++cv.n;
                    cv.q = cur;
                }
                cv.level = now;
            }
        }
    }
    if ((word >> 24) & 1)
        addComposedCurve();
    setProgressWord(c, 500);
    return 1;
}

void VkPWM::addSpeedEntry(int64_t e, int sense, int64_t D, int64_t r, int dir, uint32_t mark, int64_t q) {
    if (e < 3 || !(e & 1) || D <= r)
        return;
    const int64_t T = D - r;
    uint32_t value = speedValue(roundedFrequency(m_rate, T));
    // A high phase that rounds to 0 % of the period, such as 1 sample in 1000, sets the stopped
    // flag.
    if (int64_t(double(q - r) / double(T) * 100.0 + 0.5) == 0)
        value |= kSpeedStopped;
    // Entries are added when a period closes but placed at its start, so a slow curve's entry can
    // lie before one already stored by a faster curve.
    const bool outOfPlace = positions.count() > 0 && r < positions.last() && value &&
                            double(m_lastSpeed) / double(value) > 1000.0;
    const uint32_t code = value | mark | (dir == 1 - sense ? kPositive : kNegative);
    const int64_t index = positions.count();
    addItem(r, code);
    const int k = mark == kCurveMarks[0] ? 0 : mark == kCurveMarks[1] ? 1 : 2;
    m_curveLast[k] = index;
    if (outOfPlace && !positions.isStream() && !codes.isStream()) {
        positions.dropLast();
        codes.dropLast();
        const int64_t n = positions.count();
        int64_t j = 0;
        while (j < n && positions.at(j) <= r)
            ++j;
        if (j < n) {
            // Re-adding the last entry grows both arrays by one before the shift. Starts 10, 20,
            // 50 with r = 15 become 10, 20, 50, 50, then 10, 20, 20, 50, and finally 10, 15, 20,
            // 50.
            addItem(positions.at(n - 1), codes.at(n - 1));
            for (int64_t i = n - 1; i > j; --i) {
                positions.setAt(i, positions.at(i - 1));
                codes.setAt(i, codes.at(i - 1));
            }
            positions.setAt(j, r);
            codes.setAt(j, code);
        } else {
            addItem(r, code);
        }
    }
    m_lastSpeed = value;
}

void VkPWM::addComposedCurve() {
    // N is taken before appending, so the loop reads only curve entries. Composed entry N + i
    // belongs to curve entry i, a pairing the report relies on.
    const int64_t N = codes.count();
    m_composedStart = uint32_t(N);
    int64_t value[3] = {0, 0, 0};
    for (int64_t i = 0; i < N; ++i) {
        // A curve counts as 0 once its last entry has passed; until then its latest speed is held
        // between entries.
        for (int k = 0; k < 3; ++k)
            if (m_curveLast[k] < i)
                value[k] = 0;
        const uint32_t code = codes.at(i);
        const int k = code & kCurveMarks[2] ? 2 : code & kCurveMarks[1] ? 1 : 0;
        value[k] = speedHertz(code);
        // Speeds of 3000 and 4000 Hz combine to 5000. The squares are doubles because the largest
        // kilohertz code, squared in hertz, exceeds 64 bits.
        const double sum =
            double(value[0]) * value[0] + double(value[1]) * value[1] + double(value[2]) * value[2];
        const int64_t f = int64_t(std::sqrt(sum));
        // kComposed includes the kPositive bit, so the composed speed is printed without a minus
        // sign.
        addItem(positions.at(i), speedValue(f) | kComposed);
    }
}

void pwm::writeDefaults(DecodeDataSetting* c) {
    vqplugin::writeDeclaredDefaults(kSettings, c);
}
