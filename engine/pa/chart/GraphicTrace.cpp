/*
 * Keeps one time-ordered series in three parts that are read as one: blocks in the store file,
 * later blocks on the heap if the file fails, and the part-filled buffer. append() fills the
 * buffer; at 4096 points storeBlock() moves it out and adds its summary. The range queries and
 * draw() pick blocks by summary and read points where a summary is too coarse. m_lock guards the
 * points and summaries; storeBlock(), readPoints() and readBlock() expect it to be held already.
 * The view range lies outside the lock, so setViewRange() and draw() belong on one thread.
 */
#include "GraphicTrace.h"

#include "engine/foundation/TempFileBuffer.h"
#include "engine/foundation/UserNotice.h"
#include "engine/foundation/vQDataStream.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

// The store and the chart block keep the points as they lie in memory.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "GraphicPoint records are little-endian in memory");

namespace {

// Shared by all traces of the process, so only the first failure among them shows a notice.
QAtomicInt g_storeWarned;

// Two separate tests, not else-if: from the start values -1e20 and 1e20 the first value, say 5,
// must become both maximum and minimum. A NaN changes neither.
void widen(double v, double& maximum, double& minimum) {
    if (v > maximum)
        maximum = v;
    if (v < minimum)
        minimum = v;
}

// Pixel coordinates far off the plot are clipped by the painter anyway; keep
// them inside int so that the conversion is defined.
int toPixel(double v) {
    // Negated so that a NaN, which fails the comparison, lands here too rather than in the
    // undefined conversion to int.
    if (!(v > -1e9))
        return -1000000000;
    if (v > 1e9)
        return 1000000000;
    return int(v);
}

} // namespace

GraphicTrace::GraphicTrace(const QString& name) : m_name(name) {
    // Exclusively created, private to this user, and named after this process
    // so that cleaning the temporary folder leaves it alone.
    m_storePath = makeTempFileName();
    if (m_storePath.isEmpty()) {
        storeFailed(QStringLiteral("No chart store could be created in the temporary folder"));
        return;
    }
    m_store = new QFile(m_storePath);
    // Unbuffered, so a full disk shows up in write() itself, while storeBlock() still has the
    // points to fall back on.
    if (!m_store->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        const QString why = m_store->errorString();
        delete m_store;
        m_store = nullptr;
        QFile::remove(m_storePath);
        storeFailed(QStringLiteral("The chart store %1 could not be opened: %2").arg(m_storePath, why));
    }
}

GraphicTrace::~GraphicTrace() {
    if (m_store) {
        m_store->close();
        delete m_store;
        QFile::remove(m_storePath);
    }
}

void GraphicTrace::storeFailed(const QString& why) {
    // Nothing resets this flag, so later blocks go to the heap for good. m_store stays open after
    // a write error because earlier blocks are still read from it.
    m_storeFailed = true;
    if (!g_storeWarned.testAndSetRelaxed(0, 1))
        return;
    const QString text = why + QStringLiteral("; the chart keeps its points in memory.");
    // Queued to the GUI thread: the capture worker may fail here, and a box
    // shown while this trace is locked would block the paints it lets run.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [text] { userNotice(NoticeLevel::Warning, QStringLiteral("Chart"), text); },
            Qt::QueuedConnection);
    else
        userNotice(NoticeLevel::Warning, QStringLiteral("Chart"), text);
}

bool GraphicTrace::storeInFile() const {
    QMutexLocker g(&m_lock);
    return !m_storeFailed;
}

// Under the lock.
void GraphicTrace::storeBlock() {
    const int k = blockCount();
    if (!m_storeFailed && m_store && k == m_fileBlocks) {
        // Widened before the multiplication: a block is 65536 bytes, so block 32768 starts at 2
        // GiB, beyond the range of int.
        const qint64 at = qint64(k) * kBlockBytes;
        if (m_store->seek(at) &&
            m_store->write(reinterpret_cast<const char*>(m_buffer), kBlockBytes) == kBlockBytes) {
            ++m_fileBlocks;
        } else {
            storeFailed(QStringLiteral("Writing the chart store %1 failed: %2")
                            .arg(m_storePath, m_store->errorString()));
        }
    }
    // True only if the file did not take the block, since a complete write has made m_fileBlocks k
    // + 1. The file's blocks thus stay an unbroken run from 0.
    if (k >= m_fileBlocks) {
        std::unique_ptr<GraphicPoint[]> copy(new GraphicPoint[kBlockPoints]);
        std::memcpy(copy.get(), m_buffer, size_t(kBlockBytes));
        m_memBlocks.push_back(std::move(copy));
    }
    GraphicBlockSummary s;
    s.firstTime = m_buffer[0].time;
    s.lastTime = m_buffer[kBlockPoints - 1].time;
    s.maximum = -1e20;
    s.minimum = 1e20;
    for (const GraphicPoint& p : m_buffer)
        widen(p.value, s.maximum, s.minimum);
    s.lastValue = m_buffer[kBlockPoints - 1].value;
    m_summaries.append(s);
}

// Times must not decrease from call to call, because the block searches depend on it. The caller
// has to see to that, as load() does.
bool GraphicTrace::append(const GraphicPoint& point) {
    QMutexLocker g(&m_lock);
    m_buffer[m_buffered++] = point;
    // Emptied as soon as it is full, so m_buffered is 0 to 4095 between calls and m_total equals
    // blockCount() * 4096 + m_buffered.
    if (m_buffered == kBlockPoints) {
        storeBlock();
        m_buffered = 0;
    }
    widen(point.value, m_maximum, m_minimum);
    m_lastTime = point.time;
    if (m_total == 0)
        m_firstTime = point.time;
    m_hasData = true;
    ++m_total;
    return true;
}

// Under the lock.
bool GraphicTrace::readPoints(int k, int from, int count, GraphicPoint* out) const {
    if (k < 0 || k >= blockCount() || from < 0 || count < 0 || from + count > kBlockPoints)
        return false;
    // With 3 blocks in the file, block 5 is m_memBlocks[2].
    if (k >= m_fileBlocks) {
        std::memcpy(out, m_memBlocks[size_t(k - m_fileBlocks)].get() + from,
                    size_t(count) * sizeof(GraphicPoint));
        return true;
    }
    const qint64 bytes = qint64(count) * qint64(sizeof(GraphicPoint));
    // Moves the file position shared with storeBlock(), so even reading needs the lock. A short
    // read counts as failure, with out possibly half filled.
    return m_store && m_store->seek(qint64(k) * kBlockBytes + qint64(from) * qint64(sizeof(GraphicPoint))) &&
           m_store->read(reinterpret_cast<char*>(out), bytes) == bytes;
}

bool GraphicTrace::readBlock(int k, GraphicPoint* out) const {
    return readPoints(k, 0, kBlockPoints, out);
}

QString GraphicTrace::name() const {
    QMutexLocker g(&m_lock);
    return m_name;
}
quint64 GraphicTrace::total() const {
    QMutexLocker g(&m_lock);
    return m_total;
}
quint64 GraphicTrace::firstTime() const {
    QMutexLocker g(&m_lock);
    return m_firstTime;
}
quint64 GraphicTrace::lastTime() const {
    QMutexLocker g(&m_lock);
    return m_lastTime;
}
double GraphicTrace::maximum() const {
    QMutexLocker g(&m_lock);
    return m_maximum;
}
double GraphicTrace::minimum() const {
    QMutexLocker g(&m_lock);
    return m_minimum;
}
bool GraphicTrace::hasData() const {
    QMutexLocker g(&m_lock);
    return m_hasData;
}
QVector<GraphicBlockSummary> GraphicTrace::summaries() const {
    QMutexLocker g(&m_lock);
    return m_summaries;
}
int GraphicTrace::bufferedCount() const {
    QMutexLocker g(&m_lock);
    return m_buffered;
}

GraphicPointsRange GraphicTrace::lastPointsRange(quint64 n) const {
    QMutexLocker g(&m_lock);
    if (n == 0)
        n = 1;
    GraphicPointsRange r{m_lastTime, m_firstTime, m_maximum, m_minimum};
    // Fewer points than asked for: the running totals already cover the whole series. An empty one
    // gives times 0 and the inverted extremes -1e20 and 1e20.
    if (m_total < n)
        return r;
    r.maximum = -1e20;
    r.minimum = 1e20;
    if (quint64(m_buffered) >= n) {
        const int from = m_buffered - int(n);
        r.firstTime = m_buffer[from].time;
        for (int i = from; i < m_buffered; ++i)
            widen(m_buffer[i].value, r.maximum, r.minimum);
        return r;
    }
    // The stored part: the oldest point and the rest of its block are read,
    // whole blocks after it are taken from their summaries (the same values).
    const quint64 stored = n - quint64(m_buffered);
    // Here m_buffered < n <= m_total, so stored is at least 1 and the difference cannot go below
    // 0. With 10000 points and n = 5000, 1808 are buffered, 3192 are needed from the blocks, and
    // 8192 - 3192 = 5000 gives block 1, point 904.
    const quint64 startIndex = quint64(blockCount()) * kBlockPoints - stored;
    const int k0 = int(startIndex / kBlockPoints);
    const int from = int(startIndex % kBlockPoints);
    std::unique_ptr<GraphicPoint[]> scratch(new GraphicPoint[kBlockPoints]);
    if (readPoints(k0, from, kBlockPoints - from, scratch.get())) {
        r.firstTime = scratch[0].time;
        for (int i = 0; i < kBlockPoints - from; ++i)
            widen(scratch[i].value, r.maximum, r.minimum);
    } else {
        // Unreadable: the summary stands in for the block.
        r.firstTime = m_summaries[k0].firstTime;
        widen(m_summaries[k0].maximum, r.maximum, r.minimum);
        widen(m_summaries[k0].minimum, r.maximum, r.minimum);
    }
    for (int k = k0 + 1; k < blockCount(); ++k) {
        widen(m_summaries[k].maximum, r.maximum, r.minimum);
        widen(m_summaries[k].minimum, r.maximum, r.minimum);
    }
    for (int i = 0; i < m_buffered; ++i)
        widen(m_buffer[i].value, r.maximum, r.minimum);
    return r;
}

GraphicValueRange GraphicTrace::lastPeriodRange(quint64 period) const {
    QMutexLocker g(&m_lock);
    if (qint64(m_lastTime - m_firstTime) < qint64(period))
        return {m_maximum, m_minimum};
    const quint64 start = m_lastTime - period;
    // Starts inverted, maximum at the series minimum and the reverse, so the first value replaces
    // both: in a series from 2 to 9, values 4 and 6 give maximum 6 and minimum 4.
    GraphicValueRange r{m_minimum, m_maximum};
    for (int i = m_buffered - 1; i >= 0; --i) {
        widen(m_buffer[i].value, r.maximum, r.minimum);
        if (m_buffer[i].time <= start)
            return r;
    }
    std::unique_ptr<GraphicPoint[]> scratch;
    for (int k = blockCount() - 1; k >= 0; --k) {
        const GraphicBlockSummary& s = m_summaries[k];
        if (s.firstTime > start) {
            widen(s.maximum, r.maximum, r.minimum);
            widen(s.minimum, r.maximum, r.minimum);
            continue;
        }
        // Only the newest block that begins at or before start is read; older ones cannot matter,
        // hence the breaks below.
        if (!scratch)
            scratch.reset(new GraphicPoint[kBlockPoints]);
        if (!readBlock(k, scratch.get())) {
            widen(s.maximum, r.maximum, r.minimum);
            widen(s.minimum, r.maximum, r.minimum);
            break;
        }
        for (int i = kBlockPoints - 1; i >= 0; --i) {
            widen(scratch[i].value, r.maximum, r.minimum);
            if (scratch[i].time <= start)
                break;
        }
        break;
    }
    return r;
}

bool GraphicTrace::setViewRange(quint64 xStart, quint64 xEnd, double yMin, double yMax) {
    // A flat range would make draw() divide by zero; 5 to 5 becomes 4 to 6.
    if (yMin == yMax) {
        yMin -= 1;
        yMax += 1;
    }
    m_xStart = xStart;
    m_xEnd = xEnd;
    m_yMin = yMin;
    m_yMax = yMax;
    return xEnd > xStart;
}

bool GraphicTrace::draw(GraphicPainter& painter, int left, int top, int width, int height) const {
    if (m_xEnd <= m_xStart)
        return true;
    const double xScale = double(width) / double(m_xEnd - m_xStart);
    const double yScale = double(height) / (m_yMax - m_yMin);
    const double column = 1.0 / xScale;
    const quint64 xStart = m_xStart;
    // Signed distance: the start point may lie before the window.
    auto xOf = [&](quint64 t) { return toPixel(double(qint64(t - xStart)) * xScale + left); };
    // Pixel rows grow downwards, so m_yMin maps to top + height. With top 10, height 100 and a
    // range of 0 to 50, value 25 gives 60.5 and so pixel 60.
    auto yOf = [&](double v) { return toPixel(m_yMin * yScale + top + height - v * yScale + 0.5); };

    // Vertices are collected under the lock and stroked after it, so a slow painter does not hold
    // up append().
    QVector<QPoint> path;
    {
        QMutexLocker g(&m_lock);
        const int blocks = blockCount();
        // Times never decrease, so the blocks' last times are sorted.
        auto firstIt =
            std::lower_bound(m_summaries.cbegin(), m_summaries.cend(), xStart,
                             [](const GraphicBlockSummary& s, quint64 t) { return s.lastTime < t; });
        const int firstBlock = int(firstIt - m_summaries.cbegin());
        int lastBlock = blocks - 1;
        if (firstBlock < blocks) {
            auto lastIt =
                std::upper_bound(firstIt, m_summaries.cend(), m_xEnd,
                                 [](quint64 t, const GraphicBlockSummary& s) { return t < s.lastTime; });
            // The first block ending past the window is still included, as it may begin inside it.
            if (lastIt != m_summaries.cend())
                lastBlock = int(lastIt - m_summaries.cbegin());
        }
        const bool useBlocks = firstBlock < blocks;

        std::unique_ptr<GraphicPoint[]> scratch(new GraphicPoint[kBlockPoints]);
        bool scratchHolds = false; // scratch holds firstBlock
        GraphicPoint startPoint{0, 0};
        bool found = false;
        auto findIn = [&](const GraphicPoint* pts, int count) {
            for (int i = 0; i < count; ++i) {
                if (pts[i].time >= xStart) {
                    // The point before the window, if this array has one, starts the line so that
                    // it enters from the left edge: times 90 and 110 with xStart 100 start at 90.
                    startPoint = (pts[i].time > xStart && i > 0) ? pts[i - 1] : pts[i];
                    found = true;
                    return;
                }
            }
        };
        if (useBlocks && readBlock(firstBlock, scratch.get())) {
            scratchHolds = true;
            findIn(scratch.get(), kBlockPoints);
        }
        if (!found)
            findIn(m_buffer, m_buffered);
        if (!found)
            return true;

        path.append(QPoint(xOf(startPoint.time), yOf(startPoint.value)));
        quint64 colTime = startPoint.time;
        double first = startPoint.value, maxV = first, minV = first, last = first;
        double boundary = double(xStart);
        // A column becomes a vertical stroke at one x: first and last join it to its neighbours,
        // while maximum and minimum keep spikes visible that share the pixel with many points.
        auto close = [&] {
            const int x = xOf(colTime);
            path.append(QPoint(x, yOf(first)));
            path.append(QPoint(x, yOf(maxV)));
            path.append(QPoint(x, yOf(minV)));
            path.append(QPoint(x, yOf(last)));
        };
        auto feed = [&](const GraphicPoint& p) {
            // With columns of 2000 from xStart 0, a point at 0 opens a column and moves boundary
            // to 2000; points at 500 and 1999 join it, and one at 2000 closes it.
            if (boundary > double(p.time)) {
                last = p.value;
                widen(p.value, maxV, minV);
                return;
            }
            close();
            boundary += column;
            colTime = p.time;
            first = maxV = minV = last = p.value;
        };
        if (useBlocks) {
            for (int k = firstBlock; k <= lastBlock; ++k) {
                const GraphicBlockSummary& s = m_summaries[k];
                const bool haveIt = k == firstBlock && scratchHolds;
                // The points of such a block would only widen the open column, so the summary
                // gives the same picture without a read. lastValue keeps the column's exit point
                // right.
                if (!haveIt && double(s.lastTime) < boundary) {
                    widen(s.maximum, maxV, minV);
                    widen(s.minimum, maxV, minV);
                    last = s.lastValue;
                    continue;
                }
                if (!haveIt && !readBlock(k, scratch.get())) {
                    // Unreadable: drawn as its summary, like a skipped block.
                    widen(s.maximum, maxV, minV);
                    widen(s.minimum, maxV, minV);
                    last = s.lastValue;
                    continue;
                }
                for (int i = 0; i < kBlockPoints; ++i)
                    feed(scratch[i]);
            }
        }
        for (int i = 0; i < m_buffered; ++i)
            feed(m_buffer[i]);
        // The last column is still open here and would otherwise not be drawn.
        close();
    }
    painter.moveTo(path[0].x(), path[0].y());
    for (int i = 1; i < path.size(); ++i)
        painter.lineTo(path[i].x(), path[i].y());
    return true;
}

bool GraphicTrace::save(vQDataStream& stream) const {
    // Held through the whole write: a point appended midway would make the recorded total disagree
    // with the points that follow it.
    QMutexLocker g(&m_lock);
    char record[kRecordBytes];
    std::memset(record, 0, sizeof(record));
    // Cut to 63 bytes so that a zero ends the 64-byte field even for a long name.
    const QByteArray name = m_name.toLatin1().left(kNameField - 1);
    std::memcpy(record, name.constData(), size_t(name.size()));
    qToLittleEndian<quint64>(m_total, record + kNameField);
    stream.writeRawData(record, kRecordBytes);
    bool ok = true;
    std::unique_ptr<GraphicPoint[]> scratch(new GraphicPoint[kBlockPoints]);
    for (int k = 0; k < blockCount(); ++k) {
        if (!readBlock(k, scratch.get())) {
            std::memset(scratch.get(), 0, size_t(kBlockBytes));
            ok = false;
        }
        stream.writeRawData(reinterpret_cast<const char*>(scratch.get()), kBlockBytes);
    }
    stream.writeRawData(reinterpret_cast<const char*>(m_buffer), m_buffered * int(sizeof(GraphicPoint)));
    return ok && !stream.hasError();
}

bool GraphicTrace::load(vQDataStream& stream) {
    char record[kRecordBytes];
    if (!stream.readRawFully(record, kRecordBytes))
        return false;
    // Written as Latin-1, so read back as Latin-1: names survive the round trip.
    const QString name = QString::fromLatin1(record, int(qstrnlen(record, kNameField)));
    {
        // The scope ends before hasData(), lastTime() and append(), which lock for themselves;
        // QMutex is not recursive by default, so holding on would deadlock.
        QMutexLocker g(&m_lock);
        m_name = name;
    }
    quint64 n = qFromLittleEndian<quint64>(record + kNameField);
    // Loading into a trace that has points continues it, so the first new time is compared with
    // the existing last one.
    bool any = hasData();
    quint64 prev = lastTime();
    std::unique_ptr<GraphicPoint[]> chunk(new GraphicPoint[kBlockPoints]);
    while (n > 0) {
        // The announced total sizes no allocation here: 10000 points arrive as 4096, 4096 and
        // 1808, and an exaggerated total ends at the first short read.
        const int count = int(std::min<quint64>(n, kBlockPoints));
        if (!stream.readRawFully(reinterpret_cast<char*>(chunk.get()),
                                 qint64(count) * qint64(sizeof(GraphicPoint))))
            return false;
        for (int i = 0; i < count; ++i) {
            // The store's block search relies on times that never decrease.
            if (any && chunk[i].time < prev)
                return false;
            append(chunk[i]);
            any = true;
            prev = chunk[i].time;
        }
        n -= quint64(count);
    }
    return true;
}
