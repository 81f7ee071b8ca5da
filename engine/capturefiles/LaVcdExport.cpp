// The Value Change Dump of the label rows: one variable per label, a time
// line whenever a label changes, and the new values.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/SharedProgress.h"
#include "engine/capturefiles/LaExportCommon.h"
#include "engine/capturefiles/LaExportFormat.h"

#include <algorithm>
#include <cstring>

using namespace laexport;

namespace {

constexpr int kMaxExponent = 14; // 100 s

// Exact division by 10^k = 2^k * 5^k: the low k bits must be clear and the
// rest a multiple of 5^k, tested and divided by the inverse of 5^k mod 2^64.
struct Pow10 {
    quint64 inverse5[kMaxExponent + 1];
    quint64 limit5[kMaxExponent + 1];
    Pow10() {
        quint64 p = 1;
        for (int k = 0; k <= kMaxExponent; ++k) {
            quint64 x = p; // Newton steps for the inverse of an odd number
            for (int i = 0; i < 6; ++i)
                x *= 2 - p * x;
            inverse5[k] = x;
            limit5[k] = kNone / p;
            p *= 5;
        }
    }
    bool divides(int k, quint64 v) const {
        return (v & ((quint64(1) << k) - 1)) == 0 && (v >> k) * inverse5[k] <= limit5[k];
    }
    // v / 10^k for a v that divides.
    quint64 divide(int k, quint64 v) const { return (v >> k) * inverse5[k]; }
};

const Pow10& pow10() {
    static const Pow10 p;
    return p;
}

// The time of the time lines as decimal text, moved forward by adding the
// step in decimal: times grow by small steps, and a full conversion costs
// more than the rest of a record.
class DecimalTime {
public:
    DecimalTime() { set(0); }
    void moveTo(quint64 v) {
        if (v < m_value || v - m_value >= 1000000) {
            set(v);
            return;
        }
        quint64 d = v - m_value;
        m_value = v;
        int i = kEnd - 1;
        unsigned carry = 0;
        while (d || carry) {
            if (i < m_start) {
                m_digits[i] = '0';
                m_start = i;
            }
            unsigned x = unsigned(m_digits[i] - '0') + unsigned(d % 10) + carry;
            d /= 10;
            carry = x >= 10;
            if (carry)
                x -= 10;
            m_digits[i--] = char('0' + x);
        }
    }
    // "#<time>\r\n" at p (room for 24 bytes); returns its length.
    size_t write(char* p) const {
        *p = '#';
        std::memcpy(p + 1, m_digits + m_start, 22); // the digits, CR LF and spare bytes
        return size_t(kEnd - m_start) + 3;
    }

private:
    static constexpr int kEnd = 20;
    void set(quint64 v) {
        m_value = v;
        char* e = m_digits + kEnd;
        char* q = putDecimal(m_digits, v);
        const int n = int(q - m_digits);
        std::memmove(e - n, m_digits, size_t(n));
        m_start = kEnd - n;
        m_digits[kEnd] = '\r';
        m_digits[kEnd + 1] = '\n';
    }
    char m_digits[48] = {};
    int m_start = kEnd;
    quint64 m_value = 0;
};

struct Var {
    bool vector = false;
    std::vector<int> channels;
    QByteArray suffix;        // "L<k>\r\n"
    char scalarLine[16] = {}; // "?L<k>\r\n"
};

class VcdExport : public ExportRun {
public:
    VcdExport(const LaExportJob& job, QIODevice* device)
        : ExportRun(job, device), width(walk.width()), words((width + 7) / 8) {}

    LaExportResult run() {
        if (!prepare(true))
            return result;
        // Times count from the start taken down to the sample grid.
        const quint64 origin = start == kNone ? 0 : start / period * period;
        const int k = timescale(period, origin, first, last);
        buildVars();
        header(k);
        if (stopRequested(job))
            return finish();

        std::vector<quint64> prev(size_t(words), 0), cur(size_t(words), 0), unionMask(size_t(words), 0);
        // For every channel bit, the variables (a bit set in label order)
        // whose value it is part of.
        const size_t varWords = (vars.size() + 63) / 64;
        std::vector<quint64> varsOfBit(size_t(words) * 64 * varWords, 0), changedVars(varWords, 0);
        for (size_t i = 0; i < vars.size(); ++i)
            for (int c : vars[i].channels)
                if (c >= 0 && c < 8 * width) {
                    unionMask[size_t(c >> 6)] |= quint64(1) << (c & 63);
                    varsOfBit[size_t(c) * varWords + i / 64] |= quint64(1) << (i % 64);
                }
        load(walk.record(first), prev.data());
        for (const Var& v : vars)
            valueLine(v, prev.data());

        Progress progress(job, first, last);
        const Pow10& p10 = pow10();
        quint64 lastTime = 0;
        DecimalTime timeText;
        auto timeLine = [&](quint64 w) {
            const quint64 t = p10.divide(k, walk.time(w) - origin);
            if (t == lastTime)
                return;
            timeText.moveTo(t);
            out.advance(timeText.write(out.room(24)));
            lastTime = t;
        };
        if (words == 1 && varWords == 1) {
            // Up to 64 channels and labels: everything in registers.
            quint64 pv = prev[0];
            const quint64 um = unionMask[0];
            for (quint64 w = first + 1; w <= last; ++w) {
                if (stopRequested(job) || out.failed())
                    break;
                progress.at(w);
                const unsigned char* rec = walk.record(w);
                quint64 cv = 0;
                for (int i = 0; i < width; ++i)
                    cv |= quint64(rec[i]) << (8 * i);
                const quint64 d = (cv ^ pv) & um;
                if (!d && w != last)
                    continue;
                timeLine(w);
                quint64 m = 0;
                for (quint64 x = d; x; x &= x - 1)
                    m |= varsOfBit[size_t(__builtin_ctzll(x))];
                for (; m; m &= m - 1)
                    valueLine(vars[size_t(__builtin_ctzll(m))], &cv);
                pv = cv;
            }
            return finish();
        }
        for (quint64 w = first + 1; w <= last; ++w) {
            if (stopRequested(job) || out.failed())
                break;
            progress.at(w);
            load(walk.record(w), cur.data());
            bool changed = false;
            for (int i = 0; i < words; ++i)
                if ((cur[size_t(i)] ^ prev[size_t(i)]) & unionMask[size_t(i)])
                    changed = true;
            // The last record keeps its time line, so a reader sees where
            // the data ends.
            if (!changed && w != last)
                continue;
            timeLine(w);
            if (!changed)
                continue;
            for (int i = 0; i < words; ++i) {
                quint64 d = (cur[size_t(i)] ^ prev[size_t(i)]) & unionMask[size_t(i)];
                while (d) {
                    const size_t bit = size_t(i) * 64 + size_t(__builtin_ctzll(d));
                    d &= d - 1;
                    for (size_t j = 0; j < varWords; ++j)
                        changedVars[j] |= varsOfBit[bit * varWords + j];
                }
            }
            for (size_t j = 0; j < varWords; ++j) {
                quint64 m = changedVars[j];
                changedVars[j] = 0;
                while (m) {
                    valueLine(vars[j * 64 + size_t(__builtin_ctzll(m))], cur.data());
                    m &= m - 1;
                }
            }
            prev.swap(cur);
        }
        return finish();
    }

private:
    // The largest 10^k ps that divides the period and every record time of
    // the range, so that the times written are exact.
    int timescale(quint64 period, quint64 origin, quint64 first, quint64 last) {
        const Pow10& p10 = pow10();
        int k = 0;
        while (k < kMaxExponent && p10.divides(k + 1, period))
            ++k;
        for (quint64 w = first + 1; w <= last && k > 0; ++w) {
            const quint64 d = walk.time(w) - origin;
            while (k > 0 && !p10.divides(k, d))
                --k;
        }
        return k;
    }

    void buildVars() {
        vars.reserve(job.labels.size());
        for (size_t k = 0; k < job.labels.size(); ++k) {
            const LaExportLabel& l = job.labels[k];
            Var v;
            v.vector = l.kind != 0;
            if (l.kind == 0) {
                if (!l.channels.empty())
                    v.channels.push_back(l.channels[0]);
            } else if (l.kind == 2 && l.decoder) {
                v.channels = l.decoder->roleChannels();
            } else {
                v.channels = l.channels;
            }
            // A variable of no bits is not legal VCD.
            if (v.channels.empty())
                continue;
            v.suffix = "L" + QByteArray::number(qulonglong(k)) + "\r\n";
            std::memcpy(v.scalarLine + 1, v.suffix.constData(), size_t(v.suffix.size()));
            names.push_back(vcdReferenceName(l.name, int(k)));
            vars.push_back(std::move(v));
        }
    }

    void header(int k) {
        QByteArray h = "$version\r\n\tVelqor LA\r\n$end\r\n\r\n";
        h += "$timescale ";
        h += vcdTimescaleText(k);
        h += " $end\r\n\r\n$scope module VelqorLA $end\r\n";
        out.put(h);
        for (size_t i = 0; i < vars.size() && !stopRequested(job); ++i) {
            const Var& v = vars[i];
            QByteArray line = "$var reg " + QByteArray::number(int(v.channels.size())) + ' ' +
                              v.suffix.left(v.suffix.size() - 2) + ' ' + names[i] + " $end\r\n";
            out.put(line);
        }
        out.put(QByteArray("$upscope $end\r\n\r\n$enddefinitions $end\r\n#0\r\n"));
    }

    void load(const unsigned char* rec, quint64* w) const {
        if (words == 1) {
            // Composed in a register: a copy of a few bytes into the word
            // would stall the load that follows.
            quint64 v = 0;
            for (int i = 0; i < width; ++i)
                v |= quint64(rec[i]) << (8 * i);
            w[0] = v;
            return;
        }
        std::memset(w, 0, size_t(words) * 8);
        std::memcpy(w, rec, size_t(width));
    }

    static int bitOf(const quint64* w, int c, int width) {
        return c >= 0 && c < 8 * width ? int((w[c >> 6] >> (c & 63)) & 1) : 0;
    }

    void valueLine(const Var& v, const quint64* w) {
        const size_t n = v.channels.size();
        char* p = out.room(n + size_t(v.suffix.size()) + sizeof v.scalarLine);
        if (!v.vector) {
            // "<0|1>L<k>\r\n" in one copy of the prepared line.
            std::memcpy(p, v.scalarLine, sizeof v.scalarLine);
            *p = char('0' + bitOf(w, v.channels[0], width));
            out.advance(size_t(v.suffix.size()) + 1);
            return;
        } else {
            *p++ = 'b';
            for (size_t j = n; j-- > 0;)
                *p++ = char('0' + bitOf(w, v.channels[j], width));
            *p++ = ' ';
        }
        std::memcpy(p, v.suffix.constData(), size_t(v.suffix.size()));
        p += v.suffix.size();
        out.advance(size_t(p - out.mark()));
    }

    int width;
    int words;
    std::vector<Var> vars;
    std::vector<QByteArray> names;
};

LaExportResult vcdBody(const LaExportJob& job, QIODevice* device) {
    VcdExport x(job, device);
    return x.run();
}

} // namespace

int vcdTimescaleExponent(quint64 periodPs) {
    int k = 0;
    while (k < kMaxExponent && periodPs && pow10().divides(k + 1, periodPs))
        ++k;
    return k;
}

const char* vcdTimescaleText(int exponent) {
    static const char* const texts[kMaxExponent + 1] = {"1 ps",   "10 ps",  "100 ps", "1 ns",   "10 ns",
                                                        "100 ns", "1 us",   "10 us",  "100 us", "1 ms",
                                                        "10 ms",  "100 ms", "1 s",    "10 s",   "100 s"};
    return texts[qBound(0, exponent, kMaxExponent)];
}

QByteArray vcdReferenceName(const QString& name, int index) {
    QByteArray r;
    const QVector<uint> points = name.toUcs4();
    for (uint c : points) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        r += ok ? char(c) : '_';
    }
    if (r.isEmpty())
        return "L" + QByteArray::number(index);
    if (r[0] >= '0' && r[0] <= '9')
        r.prepend('_');
    return r;
}

LaExportResult exportVcd(const LaExportJob& job, QIODevice* out) {
    return vcdBody(job, out);
}
LaExportResult exportVcd(const LaExportJob& job, const QString& fileName) {
    return runIntoFile(job, fileName, &vcdBody);
}
