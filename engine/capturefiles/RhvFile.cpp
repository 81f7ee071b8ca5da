// The digital generators' vector text file: a header naming the data
// groups, one tab-separated line per vector ("\tNP\t0" and the record's
// bytes), long runs as repeat lines or a counted loop, and the closing lines.
#include "engine/capturefiles/GeneratorWriter.h"
#include "engine/foundation/Formatting.h"
#include "engine/foundation/SampleStore.h"

#include <string>

namespace {

// Turns a range of samples into text lines, one record behind the walk: a record's value is
// written once the next sample's time shows how long it lasted, and t moves on by the vectors
// written. A run becomes repeat lines, a counted loop or plain lines, depending on the settings
// and its length. RhvLines carries the value from setValue into the lines after it, so setValue
// has to come before them.
constexpr quint64 kShortRun = 4;         // runs up to this stay plain lines
constexpr quint64 kRepeatMax = 524288;   // most vectors one repeat line holds
constexpr quint64 kRhvWideLoop = 520000;    // from here the loop body grows
constexpr quint64 kWideLoopStep = 65000; // vectors per body line of a wide loop

// ",Data[k+7..k]" per group of eight below n, with ":k+7..k" when ranges.
std::string dataGroupText(int n, bool ranges) {
    std::string s;
    for (int k = 0; k < n; k += 8) {
        const std::string hi = std::to_string(k + 7), lo = std::to_string(k);
        s += ",Data[" + hi + ".." + lo + "]";
        if (ranges)
            s += ":" + hi + ".." + lo;
    }
    return s;
}

// A tab and "XXh" per byte of the whole record: any width, no fixed line.
std::string valueText(const unsigned char* rec, int width) {
    static const char kHex[] = "0123456789ABCDEF";
    // Four characters per byte, byte 0 first: the bytes 3A 05 give a tab, 3Ah, a tab, 05h.
    std::string s(size_t(width) * 4, '\0');
    for (int i = 0; i < width; ++i) {
        s[size_t(i) * 4] = '\t';
        s[size_t(i) * 4 + 1] = kHex[rec[i] >> 4];
        s[size_t(i) * 4 + 2] = kHex[rec[i] & 15];
        s[size_t(i) * 4 + 3] = 'h';
    }
    return s;
}

class RhvLines {
public:
    explicit RhvLines(laexport::Out& out) : m_out(out) {}
    void setValue(const std::string& x) {
        m_x = x;
        m_np = "\tNP\t0" + x + "\r\n";
    }
    void np(quint64 n) { m_out.putRepeated(m_np.data(), m_np.size(), n); }
    // "\t<cmd>\t<param>" and the value.
    void line(const char* cmd, const std::string& param) {
        m_out.put("\t" + std::string(cmd) + "\t" + param + m_x + "\r\n");
    }
    void text(const std::string& s) { m_out.put(s); }

private:
    laexport::Out& m_out;
    std::string m_x, m_np;
};

} // namespace

bool writeRhvFile(const QString& fileName, const cSampleStore& store, const GeneratorConvertSetting& setting,
                  double* progress, const bool* cancel, GeneratorConvertInfo* info, QString* error) {
    generatorfile::Run run(store, setting, progress, cancel, error);
    if (!run.open(fileName))
        return false;
    laexport::SampleWalk& walk = run.walk;
    const int width = walk.width();
    RhvLines w(*run.out);

    const int n = setting.channelCount - 1;
    w.text("INPUTS RH_CMD:-2,RH_PARA:-1" + dataGroupText(n, true) + ";\r\n");
    w.text("DataRate " + formatBitRate(double(setting.workingFrequency), 1).toStdString() + ";\r\n");
    w.text("VOLTAGE 2.5,3.3,3.3,3.3,3.3,3.3,3.3,1.6;\r\n");
    w.text("PATTERN\r\n//RH_CMD, RH_PARA, " + dataGroupText(n, false) + ";\r\n");

    const quint64 first = run.first, count = run.count, period = run.period;
    std::vector<unsigned char> current;
    auto take = [&](quint64 i) {
        const unsigned char* r = walk.record(i);
        current.assign(r, r + width);
    };
    // The ten opening lines hold the value from just before the range, or the first sample's when
    // the range starts at 0.
    take(first > 0 ? first - 1 : 0);
    w.setValue(valueText(current.data(), width));
    w.np(10);

    const bool idleLoops = setting.idleThreshold != -1;
    const quint64 idlePs = quint64(qint64(setting.idleThreshold) * 1000000);
    quint64 lines = 10;
    quint64 label = 0;
    quint64 t = setting.startTime;

    for (quint64 j = first; j < count; ++j) {
        if (run.stopBefore(j, lines))
            break;
        const quint64 tj = walk.time(j);
        const bool pastEnd = tj > setting.endTime;
        if (pastEnd || tj >= t) {
            // A t already at or past the end time gives 0 here, as the unsigned subtraction would
            // wrap.
            const quint64 d = pastEnd ? (setting.endTime > t ? setting.endTime - t : 0) : tj - t;
            quint64 nv = generatorVectorCount(d, period);
            w.setValue(valueText(current.data(), width));
            if (setting.timestamped && nv > kShortRun) {
                // Splits q over several lines: 600000 gives 524288, then 75712. Each adds one to
                // the line count, however many vectors it stands for.
                for (quint64 q = nv - kShortRun; q;) {
                    const quint64 k = q < kRepeatMax ? q : kRepeatMax;
                    w.line("RP", std::to_string(k));
                    ++lines;
                    q -= k;
                }
            } else if (idleLoops && d >= idlePs && nv > kShortRun) {
                // Four vectors stand outside the counted part: the first NP, the LC line and two
                // more NPs. With nv = 1000, q is 996, m 8 and r 4, so 124 passes of 8, the 4 left
                // over and those four make 1000 again.
                const quint64 q = nv - kShortRun;
                // The body grows with q so that the LC count does not: it stays below 65000 with 8
                // lines and below 73125 in a wide loop.
                const quint64 m = q < kRhvWideLoop ? 8 : q / kWideLoopStep;
                const quint64 r = q % m;
                const std::string a = std::to_string(label++);
                w.np(1);
                w.line("LC", std::to_string(q / m));
                w.np(2);
                w.text(":A" + a + "\r\n");
                w.np(m - 1);
                w.line("LP", "A" + a);
                w.np(r);
                // Counts text lines, not vectors, the label line included: 17 for the 1000 vectors
                // above.
                lines += m + 5 + r;
            } else {
                nv = run.cutToLimit(lines, nv);
                w.np(nv);
                lines += nv;
            }
            // Moves by whole vectors, not to tj, so a rounding difference goes into the next run
            // instead of adding up.
            t += nv * period;
        }
        // Must follow the writing above, which still needs the previous record.
        take(j);
        run.stepDone(j);
        if (pastEnd) {
            run.setRange(j > 0 ? j - 1 : 0);
            break;
        }
        if (run.out->failed())
            break;
    }

    // The closing lines carry the value last given to setValue, that of the last run handled.
    w.np(5);
    if (setting.repeat)
        w.line("JP", "0");
    w.np(1);
    w.line("WE", "0");
    w.text(";");
    return run.finish(info);
}
