/*
 * Computes the report's measurements by walking the level changes of one or two channels.
 * measure() picks a routine by the job's type; the routine places a Scan on the job's time window,
 * takes the changes one by one with next() and gathers sums, counts and extremes. Texts and fValid
 * are written only at the end, and only if there is a result and no stop came, so a job must be
 * reset beforehand for fValid to tell anything. runJobs() does this for an array of jobs under one
 * shared stop flag and reports the end through Done.
 */
#include "engine/la/decode/LaMeasThread.h"

#include "engine/foundation/Formatting.h"
#include "engine/foundation/SampleStore.h"
#include "engine/waveform/CursorSearch.h"

#include <algorithm>
#include <cstring>

void LA_RUNTIME_MEAS_VAR::reset() {
    iChA = iChB = iType = 0;
    i64From = i64To = 0;
    iRow = 0;
    iSkipA = iSkipB = 0;
    fValid = 0;
    i64MaxPos = i64MinPos = 0;
    strMin.clear();
    strMax.clear();
    strAvg.clear();
}

namespace {

// Masks hold at most 128 channels; a channel beyond them, or beyond the
// record, reads as level 0 and never changes.
constexpr int kMaxMaskBytes = 16;

// The smallest and largest value so far, with where each was found.
template <typename V> void trackExtremes(LA_RUNTIME_MEAS_VAR& j, V v, quint64 at, V* mn, V* mx) {
    // Both tests are made for each value, since the first one is usually maximum and minimum at
    // once. The comparisons are strict, so among equal values the earliest position stays.
    if (v > *mx) {
        *mx = v;
        j.i64MaxPos = at;
    }
    if (v < *mn) {
        *mn = v;
        j.i64MinPos = at;
    }
}

// Lets a long search for the next change be broken off midway, not just between two changes.
// Relaxed loads are enough, as the flag guards no other data; a null flag means no stop.
class StopFlag : public cScanProgress {
public:
    explicit StopFlag(const std::atomic<bool>* stop) : m_stop(stop) {}
    bool keepGoing(double) override { return !(m_stop && m_stop->load(std::memory_order_relaxed)); }
    bool stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

private:
    const std::atomic<bool>* m_stop;
};

// The walk over the changes of the followed channels inside a window: seek,
// then next() returns each change's time in order.
class Scan {
public:
    Scan(const cSampleStore& store, const std::atomic<bool>* stop)
        : m_store(store), m_search(store, nullptr), m_stop(stop) {
        m_count = qint64(store.sampleCount());
        m_width = qMin<int>(store.recordWidth, kMaxMaskBytes);
        // Done in the body because m_stop is declared after m_search and so is constructed later.
        m_search.setProgress(&m_stop);
    }

    bool empty() const { return m_count == 0; }
    bool stopped() const { return m_stop.stopped(); }

    // Starts before the first record at or after from (the state in effect
    // just before from) and ends after the last record at or before to.
    bool seek(quint64 from, quint64 to, std::initializer_list<int> channels) {
        // With records at 0, 100, 250 and 400 and a window from 200 to 400, the first search finds
        // index 2, so the walk stands on the record at 100 and next() can return 250 and 400. A
        // window from 0 stands on the first record itself, which then counts as the starting state
        // and not as a change.
        if (m_count == 0)
            return false;
        qint64 lo = 0, hi = m_count; // first record with time >= from
        while (lo < hi) {
            const qint64 mid = lo + (hi - lo) / 2;
            if (m_search.timeAt(mid) < from)
                lo = mid + 1;
            else
                hi = mid;
        }
        const qint64 l = std::min(lo, m_count - 1);
        m_pos = l > 0 ? l - 1 : 0;
        lo = m_pos;
        hi = m_count; // first record with time > to
        while (lo < hi) {
            const qint64 mid = lo + (hi - lo) / 2;
            if (m_search.timeAt(mid) <= to)
                lo = mid + 1;
            else
                hi = mid;
        }
        // If even the starting record lies after to, this is m_pos - 1 and next() returns false at
        // once.
        m_last = lo - 1;
        m_t0 = m_search.timeAt(m_pos);
        // Room for two channels, which is the most a routine here follows. Channels outside the
        // mask, -1 included, are left out of it.
        int chans[2];
        int n = 0;
        for (int c : channels)
            if (c >= 0 && c < m_width * 8)
                chans[n++] = c;
        m_search.setMask(cCursorSearch::channelMask(chans, n, m_width));
        // Loads the levels before the first change, which the routines compare that change with.
        readValue();
        return true;
    }

    quint64 t0() const { return m_t0; }

    // The next change's time; false at the window's end or on a stop.
    bool next(quint64* t) {
        if (m_pos >= m_last)
            return false;
        const qint64 c = m_search.nextChange(m_pos, m_last);
        // The window's end and a stop look the same to the caller, so each routine asks stopped()
        // before it publishes a result.
        if (c < 0)
            return false;
        m_pos = c;
        *t = m_search.timeAt(c);
        readValue();
        return true;
    }

    int level(int ch) const {
        if (ch < 0 || ch >= m_width * 8)
            return 0;
        // The lowest bit of a byte is its lowest channel: channel 10 is bit 2 of byte 1.
        return (m_value[ch / 8] >> (ch % 8)) & 1;
    }

private:
    void readValue() {
        // The record is read whole into a larger buffer, then its first 16 bytes are kept. The
        // buffer starts as zeros, so narrow records leave the upper channels at 0, and a record
        // wider than 256 bytes reads as all 0.
        unsigned char buf[256] = {};
        const int w = m_store.recordWidth;
        if (w <= int(sizeof buf))
            m_store.valueAt(quint64(m_pos), buf);
        std::memcpy(m_value, buf, sizeof m_value);
    }

    const cSampleStore& m_store;
    cCursorSearch m_search;
    StopFlag m_stop;
    qint64 m_count = 0;
    int m_width = 0;
    qint64 m_pos = 0;
    qint64 m_last = -1;
    quint64 m_t0 = 0;
    unsigned char m_value[kMaxMaskBytes] = {};
};

QString timeText(double ps) {
    return formatTime(ps, 3, false);
}

QString percentG(double v) {
    return QString::asprintf("%g%%", v);
}

QString percent3(double v) {
    return QString::asprintf("%.3f%%", v);
}

const QString kDashes = QStringLiteral("---");

void startPositions(LA_RUNTIME_MEAS_VAR& j) {
    j.i64MaxPos = j.i64MinPos = j.i64From;
}

quint64 windowLength(const LA_RUNTIME_MEAS_VAR& j) {
    return j.i64To - j.i64From;
}

// ---- periods, counts, duty, widths ----

void periods(Scan& s, LA_RUNTIME_MEAS_VAR& j, bool frequency) {
    startPositions(j);
    if (!s.seek(j.i64From, j.i64To, {j.iChA}))
        return;
    quint64 t, tm2 = 0, tm1 = 0, sum = 0, count = 0;
    // No period between two changes in the window is longer than the window, so its length can
    // start the minimum.
    quint64 mn = windowLength(j), mx = 0;
    qint64 n = 0;
    while (s.next(&t)) {
        // A period runs from a change to the second one after it, which has the same direction.
        // Changes at 100, 150, 300 and 370 give 200 and 220, so rising and falling edges both
        // contribute.
        if (++n >= 3) {
            const quint64 p = t - tm2;
            ++count;
            sum += p;
            trackExtremes(j, p, tm2, &mn, &mx);
        }
        tm2 = tm1;
        tm1 = t;
    }
    if (count == 0 || s.stopped())
        return;
    const double avg = double(sum) / double(count);
    if (frequency) {
        if (avg <= 0 || mn == 0 || mx == 0)
            return; // equal timestamps: no frequency
        // The mean is taken over periods and then inverted: 1000 and 3000 ps average to 2000 ps,
        // or 500 MHz. The shortest period gives the highest frequency.
        j.strAvg = formatFrequency(1e12 / avg, 3);
        j.strMax = formatFrequency(1e12 / double(mn), 3);
        j.strMin = formatFrequency(1e12 / double(mx), 3);
        j.strTotal = kDashes;
    } else {
        j.strMin = timeText(double(mn));
        j.strMax = timeText(double(mx));
        j.strAvg = timeText(avg);
        j.strTotal = timeText(double(windowLength(j)));
    }
    j.fValid = 1;
}

void countResult(LA_RUNTIME_MEAS_VAR& j, qint64 count) {
    // A count of zero is no result here, unlike in directedCount.
    if (count == 0)
        return;
    j.strMin = j.strMax = j.strAvg = kDashes;
    j.strTotal = QString::number(count);
    j.fValid = 1;
}

// kind 0 edges, 1 cycles, 2 positive pulses, 3 negative pulses
void counts(Scan& s, LA_RUNTIME_MEAS_VAR& j, int kind) {
    startPositions(j);
    if (!s.seek(j.i64From, j.i64To, {j.iChA}))
        return;
    const int l0 = s.level(j.iChA);
    qint64 n = 0;
    bool opened = false;
    quint64 t;
    while (s.next(&t)) {
        const int l = s.level(j.iChA);
        switch (kind) {
        case 0:
            ++n;
            break;
        case 1:
            // A cycle is complete when the level is back at what it was before the window: from
            // low, the changes 1, 0, 1, 0 make two.
            n += l == l0;
            break;
        case 2: // falls after the first rise
            if (l == 1)
                opened = true;
            else if (opened)
                ++n;
            break;
        default:
            if (l == 0)
                opened = true;
            else if (opened)
                ++n;
            break;
        }
    }
    if (!s.stopped())
        countResult(j, n);
}

void duty(Scan& s, LA_RUNTIME_MEAS_VAR& j, int p) {
    startPositions(j);
    if (!s.seek(j.i64From, j.i64To, {j.iChA}))
        return;
    quint64 t, tm2 = 0, tm1 = 0;
    qint64 n = 0, count = 0;
    // A ratio is at most 1, so the first one replaces the starting minimum.
    double sum = 0, mn = 1e12, mx = 0;
    while (s.next(&t)) {
        if (++n >= 3 && t > tm2) {
            // The level after t is also the level between tm2 and tm1. For p = 1, a rise at 100, a
            // fall at 130 and a rise at 200 give 30 / 100, shown as 30%. If t is instead the fall,
            // the high part is t - tm1. Equal outer times are passed over above, as they would
            // divide by zero.
            const quint64 at = s.level(j.iChA) == p ? tm1 - tm2 : t - tm1;
            const double r = double(at) / double(t - tm2);
            ++count;
            sum += r;
            trackExtremes(j, r, tm1, &mn, &mx);
        }
        tm2 = tm1;
        tm1 = t;
    }
    if (count == 0 || s.stopped())
        return;
    j.strAvg = percentG(100.0 * (sum / double(count)));
    j.strMax = percentG(100.0 * mx);
    j.strMin = percentG(100.0 * mn);
    j.strTotal = kDashes;
    j.fValid = 1;
}

void widths(Scan& s, LA_RUNTIME_MEAS_VAR& j, int p) {
    startPositions(j);
    if (!s.seek(j.i64From, j.i64To, {j.iChA}))
        return;
    quint64 t, start = 0, sum = 0, mn = windowLength(j), mx = 0;
    qint64 count = 0;
    bool in = false; // a pulse that started at a change in the window
    while (s.next(&t)) {
        // Only pulses with both edges in the window are measured: one already running at its start
        // has no start time, and one still open at its end is dropped.
        if (s.level(j.iChA) == p) {
            in = true;
            start = t;
        } else if (in) {
            in = false;
            const quint64 w = t - start;
            ++count;
            sum += w;
            trackExtremes(j, w, start, &mn, &mx);
        }
    }
    if (count == 0 || s.stopped())
        return;
    j.strMin = timeText(double(mn));
    j.strMax = timeText(double(mx));
    j.strAvg = timeText(double(sum) / double(count));
    j.strTotal = timeText(double(sum));
    j.fValid = 1;
}

// ---- channel delays and phase ----

void delays(Scan& s, LA_RUNTIME_MEAS_VAR& j, int type) {
    startPositions(j);
    if (!s.seek(j.i64From, j.i64To, {j.iChA, j.iChB}))
        return;
    // Type 15 measures like 11, rise to rise, but shows a share of the period. Type 12 is fall to
    // fall, 13 A's rise to B's fall, 14 A's fall to B's rise.
    const int code = type == 15 ? 11 : type;
    const int openTo = code == 11 || code == 13 ? 1 : 0;  // A's level after its opening edge
    const int closeTo = code == 11 || code == 14 ? 1 : 0; // B's level after its closing edge
    int a = s.level(j.iChA), b = s.level(j.iChB);
    quint64 t, start = 0, sum = 0, mn = windowLength(j), mx = 0;
    qint64 count = 0, rises = 0;
    quint64 firstRise = 0, lastRise = 0;
    bool pending = false;
    while (s.next(&t)) {
        const int na = s.level(j.iChA), nb = s.level(j.iChB);
        const bool aOpens = a != openTo && na == openTo;
        const bool bCloses = b != closeTo && nb == closeTo;
        // Tested first, because a pending opening would otherwise be closed by this same edge of
        // B. The delay is 0, so the count grows and the sum does not.
        if (aOpens && bCloses) { // both edges at one instant
            ++count;
            if (mn != 0)
                j.i64MinPos = t;
            mn = 0;
            pending = false;
        } else if (pending && bCloses) {
            const quint64 d = t - start;
            trackExtremes(j, d, t, &mn, &mx);
            sum += d;
            ++count;
            pending = false;
        } else if (aOpens) {
            // A further opening edge before B answers restarts the delay: A at 100 and 300 and B
            // at 340 give 40, not 240.
            pending = true;
            start = t;
            if (rises++ == 0)
                firstRise = t;
            lastRise = t;
        }
        a = na;
        b = nb;
    }
    if (count == 0 || s.stopped())
        return;
    if (type == 15) {
        // A single rise spans no time and would give a period of 0 to divide by.
        if (firstRise == lastRise)
            return;
        // The rises' span over their number, as the instrument has always
        // shown it.
        const double period = double(lastRise - firstRise) / double(rises);
        j.strAvg = percent3(100.0 * (double(sum) / double(count)) / period);
        j.strMax = percent3(100.0 * double(mx) / period);
        j.strMin = percent3(100.0 * double(mn) / period);
    } else {
        // Whole picoseconds: delays of 10 and 15 average to 12.
        j.strAvg = timeText(double(sum / quint64(count)));
        j.strMax = timeText(double(mx));
        j.strMin = timeText(double(mn));
    }
    j.strTotal = kDashes;
    j.fValid = 1;
}

// ---- edge-to-edge family ----

struct EdgeQuery {
    int ch = -1;
    int level = 1; // the level the edge goes into
    int skip = 0;  // qualified edges passed over (first-edge queries)
    bool last = false;
    bool fromA = false; // changes before a are passed over unfollowed
    quint64 a = 0;
    quint64 to = 0;
};

// A qualified edge goes into the level and stays there longer than the
// minimum level time; when the scan finds none and its last change went into
// the level, that change is taken.
bool findEdge(Scan& s, const LA_RUNTIME_MEAS_VAR& j, const EdgeQuery& q, quint64* out) {
    // Also when only edges after a are wanted, the walk begins at the window's start, and the loop
    // passes over the earlier changes.
    if (!s.seek(j.i64From, q.to, {q.ch}))
        return false;
    int prev = s.level(q.ch);
    int skip = q.skip;
    bool cand = false, found = false;
    quint64 candT = 0, foundT = 0, t;
    while (s.next(&t)) {
        if (q.fromA && t < q.a)
            continue;
        const int l = s.level(q.ch);
        if (l == prev)
            continue; // the first change followed after a: no edge
        prev = l;
        // An edge can be judged only at the following change, which shows how long its level
        // lasted. Looking for a rise, 5000 up, 5600 down, 9000 up, 12000 down yields 9000: the
        // first pulse lasts 600 ps, and exactly 1000 would not be enough either.
        if (cand && t - candT > LaMeasThread::kMinLevelTime) {
            // A last-edge query goes on to the end and overwrites its find with each later
            // qualified edge; skip plays no part in it.
            if (q.last) {
                found = true;
                foundT = candT;
            } else if (skip-- == 0) {
                *out = candT;
                return true;
            }
        }
        cand = l == q.level;
        candT = t;
    }
    if (s.stopped())
        return false;
    // A qualified edge goes before a later one whose duration is still open.
    if (found) {
        *out = foundT;
        return true;
    }
    if (cand) {
        *out = candT;
        return true;
    }
    return false;
}

void edgeToEdge(Scan& s, LA_RUNTIME_MEAS_VAR& j) {
    const int type = j.iType;
    // Each group has four types, in the order rise-rise, rise-fall, fall-rise, fall-fall for A and
    // B. Type 279 is group 277 with offset 2: A falls, B rises.
    const int group = type >= 285 ? 285 : type >= 281 ? 281 : type >= 277 ? 277 : 256;
    const int o = type - group;
    const int aLevel = o < 2 ? 1 : 0;
    const int bLevel = o % 2 == 0 ? 1 : 0;

    EdgeQuery qa;
    qa.ch = j.iChA;
    qa.level = aLevel;
    qa.skip = j.iSkipA;
    qa.to = j.i64To;
    quint64 a = 0, b = 0;
    if (!findEdge(s, j, qa, &a))
        return;

    auto after = [&](bool last) {
        EdgeQuery q;
        q.ch = j.iChB;
        q.level = bLevel;
        q.skip = last ? 0 : j.iSkipB;
        q.last = last;
        q.fromA = true;
        q.a = a;
        q.to = j.i64To;
        return findEdge(s, j, q, &b);
    };
    // Takes B's last qualified edge from the window's start up to and including a; iSkipB is not
    // used.
    auto before = [&]() {
        EdgeQuery q;
        q.ch = j.iChB;
        q.level = bLevel;
        q.last = true;
        q.to = a;
        return findEdge(s, j, q, &b);
    };
    bool ok = false;
    // Group 256 looks for B's edge independently of A's, 277 after A's edge first and before it as
    // a fallback, 281 the other way round, and 285 takes the last one after it. The short-circuit
    // keeps b from the search that succeeded.
    switch (group) {
    case 256: {
        EdgeQuery q;
        q.ch = j.iChB;
        q.level = bLevel;
        q.skip = j.iSkipB;
        q.to = j.i64To;
        ok = findEdge(s, j, q, &b);
        break;
    }
    case 277:
        ok = after(false) || before();
        break;
    case 281:
        ok = before() || after(false);
        break;
    default:
        ok = after(true);
        break;
    }
    if (!ok || s.stopped())
        return;
    // B may come before A. The unsigned difference then wraps, and the cast brings back the sign:
    // a = 500 and b = 300 give -200.
    j.strMin = timeText(double(qint64(b - a)));
    j.strMax.clear();
    j.strAvg.clear();
    j.strTotal.clear();
    j.i64MinPos = a;
    j.i64MaxPos = b;
    j.fValid = 1;
}

// ---- level time, directed counts, level at a condition ----

void levelTime(Scan& s, LA_RUNTIME_MEAS_VAR& j, int p) {
    startPositions(j);
    if (!s.seek(j.i64From, j.i64To, {j.iChA}))
        return;
    quint64 t, begin = s.t0(), total = 0;
    int l = s.level(j.iChA);
    while (s.next(&t)) {
        // A stretch is added at the change that ends it, by the level that held before that
        // change; l is therefore updated only afterwards. With changes up at 100, down at 400 and
        // up at 900, the high time is 300, and the stretch still running at the end adds nothing.
        if (l == p)
            total += t - begin;
        begin = t;
        l = s.level(j.iChA);
    }
    if (s.stopped())
        return;
    j.strMin = j.strMax = timeText(double(total));
    j.strAvg.clear();
    j.strTotal.clear();
    j.fValid = 1;
}

void directedCount(Scan& s, LA_RUNTIME_MEAS_VAR& j, int p) {
    startPositions(j);
    if (!s.seek(j.i64From, j.i64To, {j.iChA}))
        return;
    qint64 n = 0;
    quint64 t;
    while (s.next(&t))
        n += s.level(j.iChA) == p;
    if (s.stopped())
        return;
    // Zero is a valid count here and is shown as such.
    j.strMin = j.strMax = j.strAvg = j.strTotal = QString::number(n);
    j.fValid = 1;
}

void levelAt(Scan& s, LA_RUNTIME_MEAS_VAR& j) {
    startPositions(j);
    if (!s.seek(j.i64From, j.i64To, {j.iChB}))
        return;
    const int cond = j.iType - 512;
    quint64 moment = s.t0();
    int b = s.level(j.iChB);
    // Conditions 0 to 2 can be met by the starting state, 2 always; 3 to 5 (rise, fall, either
    // edge) need a change of B.
    bool met = (cond == 0 && b == 0) || (cond == 1 && b == 1) || cond == 2;
    quint64 t;
    while (!met && s.next(&t)) {
        const int nb = s.level(j.iChB);
        met = (cond == 0 && nb == 0) || (cond == 1 && nb == 1) || (cond == 3 && nb == 1 && b == 0) ||
              (cond == 4 && nb == 0 && b == 1) || (cond == 5 && nb != b);
        b = nb;
        moment = t;
    }
    if (!met || s.stopped())
        return;
    // Only B is followed, but each step loads the levels of all channels in the mask range, so A
    // can be read at the same record.
    j.strAvg = QString::number(s.level(j.iChA));
    j.strMin.clear();
    j.strMax.clear();
    j.strTotal.clear();
    j.i64MinPos = j.i64MaxPos = moment;
    j.fValid = 1;
}

bool bothBelow4096(const LA_RUNTIME_MEAS_VAR& j) {
    return j.iChA < 4096 && j.iChB < 4096;
}

} // namespace

LaMeasThread::LaMeasThread() : QThread(nullptr) {}

LaMeasThread::~LaMeasThread() = default;

void LaMeasThread::measure(const cSampleStore& store, LA_RUNTIME_MEAS_VAR& j, const std::atomic<bool>* stop) {
    Scan s(store, stop);
    if (s.empty())
        return;
    const int type = j.iType;
    switch (type) {
    case 1:
    case 2:
        periods(s, j, type == 2);
        return;
    case 3:
    case 266:
        counts(s, j, 0);
        return;
    case 4:
        counts(s, j, 1);
        return;
    case 5:
    case 262:
        counts(s, j, 2);
        return;
    case 6:
    case 263:
        counts(s, j, 3);
        return;
    case 7:
    case 8:
        duty(s, j, type == 7 ? 1 : 0);
        return;
    case 9:
    case 10:
        widths(s, j, type == 9 ? 1 : 0);
        return;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        delays(s, j, type);
        return;
    case 260:
    case 261:
        if (bothBelow4096(j))
            levelTime(s, j, type == 260 ? 1 : 0);
        return;
    case 264:
    case 265:
        directedCount(s, j, type == 264 ? 1 : 0);
        return;
    default:
        break;
    }
    // Any other type, 0 included, leaves the job untouched.
    if (((type >= 256 && type <= 259) || (type >= 277 && type <= 288)) && bothBelow4096(j))
        edgeToEdge(s, j);
    else if (type >= 512 && type <= 517 && bothBelow4096(j))
        levelAt(s, j);
}

void LaMeasThread::runJobs() {
    bool stopped = false;
    for (int i = 0; i < m_count && m_store && m_jobs; ++i) {
        if (m_stop) {
            stopped = true;
            break;
        }
        // Type 0 jobs keep the result they already carry.
        if (m_jobs[i].iType != 0)
            measure(*m_store, m_jobs[i], &m_stop);
    }
    // Catches a stop that came during the last job, after the loop's own check. Done is emitted on
    // a stopped run too, with 0 as the count.
    stopped = stopped || m_stop;
    emit Done(m_jobs, stopped ? 0 : m_count);
}
