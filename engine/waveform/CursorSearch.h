#pragma once
// Cursor searches over the samples of a capture: edges of a channel, places
// where masked channels take a value, pulses of a given width, the first and
// last transitions of a channel set, and the pulse widths of one channel.
// Every search walks the value changes under a mask; whole 10000-sample
// blocks that the overview shows constant under the mask are stepped over,
// so a search that finds nothing in billions of samples costs little more
// than a pass over the overview. Qt Core only.
#include <QByteArray>
#include <QVector>
#include <QtGlobal>

class cSampleStore;
class cSampleOverview;

// Codes shared with the cursor move tool.
enum { CM_EDGE_RISING = 0, CM_EDGE_FALLING = 1, CM_EDGE_EITHER = 2 };
enum { CM_PULSE_HIGH = 0, CM_PULSE_LOW = 1, CM_PULSE_ALL = 2 };

// Asked now and then during a long scan; false cancels it.
class cScanProgress {
public:
    virtual ~cScanProgress() = default;
    virtual bool keepGoing(double fraction) = 0;
};

struct CursorSearchResult {
    enum Status {
        Found,       // all wanted hits
        RanOut,      // the samples ended first (hits may hold some)
        AtEnd,       // a rightward search could not start
        AtBeginning, // a leftward search could not start
        Cancelled,   // by the progress callback (hits may hold some)
        Empty        // no samples
    };
    Status status = Empty;
    QVector<quint64> hits; // times in ps, nearest first
};

struct PulseWidthCount {
    qint64 width; // ps
    qint64 count;
};

class cCursorSearch {
public:
    // overview may be null, empty or stale: a block is stepped over only
    // when the samples at both of its ends agree with it.
    cCursorSearch(const cSampleStore& store, const cSampleOverview* overview);

    void setProgress(cScanProgress* progress) { m_progress = progress; }
    qint64 count() const { return m_count; }
    int recordWidth() const { return m_width; }
    bool usesBlocks() const { return m_blocks > 0; }

    // A record-wide mask with the bit of every listed channel that fits.
    static QByteArray channelMask(const int* channels, int n, int width);

    // The searches of the cursor move tool; t0 is the reference time.
    CursorSearchResult edges(quint64 t0, bool fRight, int iChannel, int iEdgeCount, int iEdgeType, int iWant);
    CursorSearchResult valueMatch(quint64 t0, bool fRight, const QByteArray& mask, const QByteArray& value,
                                  int iWant);
    // fChannelRow: the row is a logic channel (the outer level decides which
    // pulses count); otherwise every pulse counts for types 0 and 2.
    CursorSearchResult pulses(quint64 t0, bool fRight, const QByteArray& mask, bool fChannelRow,
                              int iPulseType, int iCondition, qint64 iT1, qint64 iT2, int iWant);
    // Move-to: the first sample whose masked value differs from sample 0's
    // (AtEnd when none); the last sample whose masked value differs from the
    // last sample's (AtBeginning when none).
    CursorSearchResult firstTransition(const QByteArray& mask);
    CursorSearchResult lastTransition(const QByteArray& mask);

    // Widths of the completed runs of one channel in order of first
    // appearance, with their counts; mode 'A' all runs, 'H' high, 'L' low.
    // False when cancelled.
    bool pulseWidths(int iChannel, char mode, QVector<PulseWidthCount>* out);
    // "Time(ps),Count\n" and one "width,count\n" line per entry.
    static QByteArray pulseWidthCsv(const QVector<PulseWidthCount>& widths);

    // Low-level walk (public for tests and the benchmark): the first u in
    // (from, last] whose masked value differs from u - 1's, the last u in
    // [max(first, 1), from] likewise; -1 none, -2 cancelled.
    void setMask(const QByteArray& mask);
    qint64 nextChange(qint64 from, qint64 last);
    qint64 prevChange(qint64 from, qint64 first);
    quint64 timeAt(qint64 i) const;

private:
    struct Key {
        quint64 lo = 0, hi = 0;
        bool operator==(const Key& o) const { return lo == o.lo && hi == o.hi; }
        bool operator!=(const Key& o) const { return !(*this == o); }
        bool isZero() const { return (lo | hi) == 0; }
    };
    Key keyOf(const QByteArray& bytes) const;
    CursorSearchResult outerTransition(const QByteArray& mask, bool fFirst);
    Key masked(qint64 i) const;
    // The values list from a byte on, through the run last handed out where
    // it reaches; *avail bytes follow (0: none). Every public call drops the
    // run first, so a pointer is never used across a change of the store.
    const unsigned char* valuesAt(quint64 byte, quint64* avail) const;
    void dropRun() const;
    // True when records u - 1 and u both lie in the run at hand and differ
    // under the mask; false also when that cannot be told at once.
    bool changesAt(qint64 u) const;
    qint64 walkNext(qint64 from, qint64 last);
    qint64 walkPrev(qint64 from, qint64 first);
    // The next change under the mask from a sample, in the scan's direction
    // (-1 none, -2 cancelled).
    qint64 walk(qint64 from, bool fRight);
    // Walks on to the next change; false, with the result's status set to
    // RanOut or Cancelled, when there is none to go on with.
    bool walkOn(qint64 from, bool fRight, qint64* change, CursorSearchResult* r);
    bool blockConstant(qint64 b) const;
    bool judgeBlock(qint64 b) const;
    qint64 scanRight(qint64 a, qint64 b) const;
    qint64 scanLeft(qint64 a, qint64 b) const;
    template <typename U> qint64 scanRightWords(qint64 a, qint64 b) const;
    qint64 scanRightGeneric(qint64 a, qint64 b) const;
    template <typename U> qint64 scanLeftWords(qint64 a, qint64 b) const;
    qint64 scanLeftGeneric(qint64 a, qint64 b) const;
    // Progress over a search starting at origin in one direction.
    void beginScan(qint64 origin, bool fRight);
    bool tick(qint64 i);
    qint64 startIndex(quint64 t0) const;

    const cSampleStore& m_store;
    const cSampleOverview* m_overview;
    qint64 m_count = 0;
    int m_width = 0;
    qint64 m_blocks = 0; // 0: the overview is not used
    Key m_mask;
    cScanProgress* m_progress = nullptr;
    qint64 m_nextTick = 0;
    qint64 m_tickOrigin = 0;
    bool m_tickRight = true;
    bool m_cancelled = false;
    // The last block judged under the current mask (-1 none) and the answer.
    mutable qint64 m_knownBlock = -1;
    mutable bool m_knownConstant = false;
    mutable const unsigned char* m_runBase = nullptr;
    mutable quint64 m_runFirst = 0, m_runEnd = 0;
};
