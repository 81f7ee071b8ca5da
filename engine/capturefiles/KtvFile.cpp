// The pattern generators' vector text file: a header, one line per output
// vector ("000h <value>h"), long idle runs folded into a counted loop, and
// the closing lines.
#include "engine/capturefiles/GeneratorConvertSetting.h"
#include "engine/capturefiles/LaExportCommon.h"
#include "engine/foundation/Formatting.h"
#include "engine/foundation/SafeSaveFile.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/SharedProgress.h"

#include <cstring>

namespace {

constexpr quint64 kLoopLines = 11;      // a run longer than this may become a loop
constexpr quint64 kWideLoop = 520000;   // from here the loop body grows
constexpr quint64 kProgressStep = 4096; // samples between progress updates

// Upper-case hexadecimal without leading zeros; returns the length.
int hexText(quint64 v, char* out) {
    char tmp[16];
    int n = 0;
    // The body runs before the test, so 0 still gives one digit. Digits come out lowest first:
    // 2FFh is stored as F, F, 2 and turned round below.
    do {
        tmp[n++] = "0123456789ABCDEF"[v & 15];
        v >>= 4;
    } while (v);
    for (int i = 0; i < n; ++i)
        out[i] = tmp[n - 1 - i];
    return n;
}

class KtvWriter {
public:
    KtvWriter(laexport::Out& out) : m_out(out) {}

    // "<code>h <value>h\n"
    void line(unsigned code, quint64 value) {
        // The longest line takes 28 bytes: 8 digits of code, 16 of value and 4 other characters.
        char* p = m_out.room(48);
        int k = hexText(code, p);
        p[k++] = 'h';
        p[k++] = ' ';
        k += hexText(value, p + k);
        p[k++] = 'h';
        p[k++] = '\n';
        m_out.advance(size_t(k));
    }

    // n lines "000h <value>h\n": the line made once and copied.
    void zeros(quint64 n, quint64 value) {
        char one[32];
        std::memcpy(one, "000h ", 5);
        int len = 5 + hexText(value, one + 5);
        one[len++] = 'h';
        one[len++] = '\n';
        m_out.putRepeated(one, size_t(len), n);
    }

    void text(const QByteArray& s) { m_out.put(s); }

private:
    laexport::Out& m_out;
};

} // namespace

bool writeKtvFile(const QString& fileName, const cSampleStore& store, const GeneratorConvertSetting& setting,
                  double* progress, const bool* cancel, GeneratorConvertInfo* info, QString* error) {
    if (error)
        error->clear();
    const quint64 count = store.sampleCount();
    if (count == 0 || store.recordWidth == 0)
        return false;
    laexport::SampleWalk walk(store);
    const quint64 first = walk.firstAtOrAfter(setting.startTime);
    // A start after the last sample returns here with no error text and before any file is opened.
    if (first >= count)
        return false;
    const quint64 period = generatorVectorPeriod(setting);
    if (period == 0) {
        if (error)
            *error = laexport::text("The working frequency of the generator is not valid.");
        return false;
    }

    SafeSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    laexport::Out out(&file);
    KtvWriter w(out);

    const int channels = setting.channelCount;
    // A shift by 64 is undefined, so 64 channels or more take all ones directly; 4 channels give
    // 0Fh.
    const quint64 mask = channels >= 64 ? ~quint64(0) : channels <= 0 ? 0 : (quint64(1) << channels) - 1;
    const int valueBytes = walk.width() < 8 ? walk.width() : 8;
    // Record bytes are joined lowest first, so 34h 12h reads as 1234h. Bytes past the eighth are
    // left out.
    auto valueOf = [&](quint64 i) {
        const unsigned char* r = walk.record(i);
        quint64 v = 0;
        for (int k = valueBytes - 1; k >= 0; --k)
            v = (v << 8) | r[k];
        return v & mask;
    };

    GeneratorConvertInfo range;
    auto setRange = [&](quint64 endIndex) {
        range.startIndex = first;
        range.endIndex = endIndex;
        range.startTime = walk.time(first);
        range.endTime = walk.time(endIndex);
    };
    setRange(count - 1);

    const bool idleLoops = setting.idleThreshold != -1;
    // The factor brings the setting to the picoseconds of the sample times, so 5 means 5
    // microseconds; -1 turns folding off.
    const quint64 idlePs = quint64(qint64(setting.idleThreshold) * 1000000);
    const double limit = setting.deviceLimit != 0 ? 0.95 * double(setting.deviceLimit) : 0.0;
    const double perSample = 1.0 / double(count - first);
    if (progress)
        setProgress(progress, 0.0);

    // The output begins on the level that held just before the first converted sample. At index 0
    // there is no earlier one, so sample 0 stands in.
    quint64 current = valueOf(first > 0 ? first - 1 : 0);
    w.text("INPUTS KT_Function DATA;\nASSIGN DATA " + QByteArray::number(channels - 1) + "..0\n");
    w.text("RADIX AUTO;\nFREQUENCYMODE  ;\nFREQUENCY " +
           formatFrequency(double(setting.workingFrequency), 0).toLocal8Bit() + ";\nPATTERN\n");
    w.line(0x8FF, current);
    w.line(0x2FF, current);
    w.line(0x900, current);
    w.zeros(4, current);
    quint64 lines = 7; // vector lines from the first 8FFh line on
    // The time the written vectors have reached. It moves on in whole periods and can therefore
    // run ahead of the samples.
    quint64 t = setting.startTime;
    // A step cut to the limit fills the device: the next step stops, as one
    // past the limit does, so the range and the closing value say where the
    // file ends.
    bool full = false;

    for (quint64 j = first; j < count; ++j) {
        if (stopRequested(cancel) || full || (limit != 0.0 && double(lines) > limit)) {
            setRange(j > 0 ? j - 1 : 0);
            break;
        }
        const quint64 tj = walk.time(j);
        const bool pastEnd = tj > setting.endTime;
        // The output has already passed this sample, for example t at 1000 and tj at 990, so its
        // value is taken over and no vector is written.
        if (!pastEnd && tj < t) {
            current = valueOf(j);
        } else {
            // Past the end time the step reaches only to endTime. It is 0 once t is there, as the
            // unsigned difference would wrap.
            const quint64 d = pastEnd ? (setting.endTime > t ? setting.endTime - t : 0) : tj - t;
            quint64 n = generatorVectorCount(d, period);
            if (idleLoops && d >= idlePs && n > kLoopLines) {
                const quint64 q = n - kLoopLines;
                // m grows with q so that q / m stays below 65000 and k fits the two bytes written
                // below: q = 519999 with m = 8 gives 64999, q = 520000 gives m = 9 and 57777.
                const quint64 m = q < kWideLoop ? 8 : q / 65000 + 1;
                // What m does not divide is written as plain lines after the coded ones: n = 1014
                // gives q = 1003, m = 8, r = 3 and k = 123.
                const quint64 r = q % m;
                const quint32 k = quint32(q / m - 2);
                const quint64 a = lines + 24;
                w.zeros(5, current);
                w.line(0x200 + ((k >> 8) & 0xFF), current);
                w.line(0x400 + (k & 0xFF), current);
                w.zeros(10 + (m - 8), current);
                w.line(unsigned(0x800 + (a & 0xFF)), current);
                w.line(unsigned(0x200 + ((a >> 8) & 0xFF)), current);
                w.line(unsigned(0x300 + ((a >> 16) & 0xFF)), current);
                w.zeros(r, current);
                // Counts lines in the file, not the vectors they stand for: 5 + 2 + (m + 2) + 3 +
                // r. The n = 1014 above adds 23, while t still moves on by all 1014 periods.
                lines += m + 12 + r;
            } else {
                if (limit != 0.0 && double(lines + n) > limit) {
                    // The stop test above has kept lines at or below limit, so the difference is
                    // not negative. With a limit of 950 and 900 lines written, 50 of 200 vectors
                    // go out.
                    n = quint64(limit - double(lines));
                    full = true;
                }
                w.zeros(n, current);
                lines += n;
            }
            t += n * period;
            current = valueOf(j);
        }
        if (progress && (j - first) % kProgressStep == 0)
            setProgress(progress, double(j - first + 1) * perSample);
        if (pastEnd) {
            setRange(j > 0 ? j - 1 : 0);
            break;
        }
        if (out.failed())
            break;
    }

    w.zeros(5, current);
    if (setting.repeat) {
        w.line(0x813, current);
        w.line(0x200, current);
        w.line(0x100, current);
        w.zeros(2, current);
    }
    w.text(";");
    if (progress)
        setProgress(progress, 1.0);
    if (info)
        *info = range;

    // The buffered text has to reach the file before the commit, and a failed write skips the
    // commit altogether.
    out.flush();
    if (out.failed() || !file.commit()) {
        if (error)
            *error = out.failed() ? out.errorString() : file.errorString();
        return false;
    }
    return true;
}
