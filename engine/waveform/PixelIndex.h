#pragma once
// Sample lookups of the waveform view over a capture's sample store and its
// activity store (one block start time per 10000 samples). The pixel index
// maps every pixel column to the last sample at or before the column's time;
// it costs a search per column, never a walk over the samples. Qt Core only.
#include <QtGlobal>

#include <vector>

class cSampleStore;
class cSampleOverview;

class SampleLocator {
public:
    // activity may be null, empty or stale: its blocks only guide a search
    // whose result is checked against the samples themselves.
    SampleLocator(const cSampleStore& store, const cSampleOverview* activity);

    qint64 count() const { return m_count; }
    quint64 timeAt(qint64 i) const;
    bool usesBlocks() const { return m_blockTimes != nullptr; }

    // The view's binary search: while lo + 1 < hi halve; an exact hit returns
    // at once; at the end hi when the sample at lo is before t, else lo.
    qint64 findSampleIndex(qint64 lo, qint64 hi, quint64 t) const;
    // The last sample in [lo, hi] at or before t; lo when t is before it.
    qint64 lastAtOrBefore(qint64 lo, qint64 hi, quint64 t) const;
    // The first sample at or after t; count() when none is.
    qint64 firstAtOrAfter(quint64 t) const;

private:
    qint64 searchBlock(qint64 b, qint64 lo, qint64 hi, quint64 t) const;
    qint64 plainLastAtOrBefore(qint64 lo, qint64 hi, quint64 t) const;

    const cSampleStore& m_store;
    qint64 m_count = 0;
    // Contiguous block start times (null when the activity store does not fit).
    const unsigned long long* m_blockTimes = nullptr;
    qint64 m_blocks = 0;
};

// W + 1 entries: entry j for the column at time left + span x j / W is the
// last sample at or before that time (searched from entry j - 1, first for
// column 0, up to last), or count - 1 from the data end on; entry W is the
// count. Nothing for an empty store or W < 1.
void buildPixelIndex(const SampleLocator& loc, quint64 left, quint64 span, quint64 dataEnd, qint64 first,
                     qint64 last, int width, std::vector<qint64>& out);
