/*
 * Saves a chart as one block of a stream and reads it back. A mark and a version come first, then
 * tagged records: header, views, a line record and a series for each trace, and an end tag. The
 * header's counts govern the rest, as read() checks the later records against them while it
 * gathers the result in members. The caller then takes the traces out with takeSeries(); their
 * points are written and parsed by GraphicTrace::save() and load().
 */
#include "GraphicChartBlock.h"

#include "GraphicTrace.h"
#include "engine/foundation/vQDataStream.h"

#include <QtEndian>

namespace {

// left() never returns more than n bytes, so the padding count cannot be negative. A 20-byte line
// record gains 8 zeros and a 40-byte one keeps its first 28, so read() can rely on fixed lengths.
QByteArray sized(const QByteArray& record, int n) {
    QByteArray r = record.left(n);
    r.append(QByteArray(n - r.size(), '\0'));
    return r;
}

} // namespace

bool GraphicChartBlock::write(vQDataStream& stream, qint32 mainMode, qint32 mainIndex,
                              const QVector<QByteArray>& viewRecords, const QVector<QVector<Line>>& lines) {
    const int views = viewRecords.size();
    quint32 series = 0;
    // Counts with the same bounds as the writing loop below, so the header's total matches the
    // series written; lines without a view record are left out of both.
    for (int i = 0; i < views && i < lines.size(); ++i)
        series += quint32(lines[i].size());
    stream.writeInt64(kMagic);
    stream.writeInt64(kVersion);
    stream.writeInt32(kTagHeader);
    char header[kHeaderBytes];
    qToLittleEndian<qint32>(mainMode, header);
    qToLittleEndian<qint32>(mainIndex, header + 4);
    qToLittleEndian<quint32>(quint32(views), header + 8);
    qToLittleEndian<quint32>(series, header + 12);
    stream.writeRawData(header, kHeaderBytes);
    stream.writeInt32(kTagViews);
    for (const QByteArray& v : viewRecords) {
        const QByteArray r = sized(v, kViewRecordBytes);
        stream.writeRawData(r.constData(), r.size());
    }
    bool ok = true;
    for (int i = 0; i < views && i < lines.size(); ++i) {
        for (const Line& l : lines[i]) {
            stream.writeInt32(kTagLine);
            const QByteArray r = sized(l.record, kLineRecordBytes);
            stream.writeRawData(r.constData(), r.size());
            stream.writeInt32(kTagSeries);
            stream.writeInt32(i);
            // save() stands before ok so that it also runs after an earlier failure; the other
            // order would leave the remaining series tags without their data.
            ok = l.trace->save(stream) && ok;
        }
    }
    stream.writeInt32(kTagEnd);
    return ok && !stream.hasError();
}

// Defined here, where GraphicTrace is complete: the header only declares it, and destroying the
// unique_ptr members needs the full type.
GraphicChartBlock::GraphicChartBlock() = default;
GraphicChartBlock::~GraphicChartBlock() = default;

void GraphicChartBlock::clear() {
    m_mainMode = m_mainIndex = 0;
    m_viewRecords.clear();
    m_lineRecords.clear();
    // Destroys the traces that were not taken, which also removes their temporary store files.
    for (auto& s : m_series)
        s.clear();
    m_error.clear();
}

bool GraphicChartBlock::fail(const QString& why) {
    m_error = why;
    return false;
}

int GraphicChartBlock::seriesCount(int view) const {
    return view >= 0 && view < kMaxViews ? int(m_series[view].size()) : 0;
}

std::vector<std::unique_ptr<GraphicTrace>> GraphicChartBlock::takeSeries(int view) {
    if (view < 0 || view >= kMaxViews)
        return {};
    // Ownership passes to the caller and the view's list is left empty, so a second call returns
    // nothing and seriesCount() drops to 0.
    return std::move(m_series[view]);
}

bool GraphicChartBlock::read(vQDataStream& stream) {
    clear();
    qint64 magic = 0, version = 0;
    stream.readInt64(magic).readInt64(version);
    if (magic != kMagic || version != kVersion)
        return fail(QStringLiteral("The chart block has an unknown mark or version"));
    bool haveHeader = false, haveViews = false;
    quint32 views = 0, series = 0, seriesRead = 0;
    bool ended = false;
    // An end tag is not required: the end of the stream stops the loop too, and the count checks
    // after it decide.
    while (!ended && !stream.atEnd()) {
        qint32 tag = 0;
        stream.readInt32(tag);
        if (stream.hasError())
            break;
        switch (tag) {
        case kTagHeader: {
            if (haveHeader)
                return fail(QStringLiteral("The chart block has a second header"));
            char h[kHeaderBytes];
            if (!stream.readRawFully(h, kHeaderBytes))
                return fail(QStringLiteral("The chart block's header is cut off"));
            m_mainMode = qFromLittleEndian<qint32>(h);
            m_mainIndex = qFromLittleEndian<qint32>(h + 4);
            views = qFromLittleEndian<quint32>(h + 8);
            series = qFromLittleEndian<quint32>(h + 12);
            if (views > quint32(kMaxViews))
                return fail(QStringLiteral("The chart block names %1 views; at most %2 are possible")
                                .arg(views)
                                .arg(kMaxViews));
            // The limit on views has to be checked first: with at most 8 views the product stays
            // at 64 or less and cannot overflow. 3 views allow up to 24 series.
            if (series > views * quint32(kMaxSeriesPerView))
                return fail(
                    QStringLiteral("The chart block names %1 series for %2 views").arg(series).arg(views));
            haveHeader = true;
            break;
        }
        case kTagViews: {
            if (!haveHeader)
                return fail(QStringLiteral("The chart block's views come before its header"));
            if (haveViews)
                return fail(QStringLiteral("The chart block lists its views twice"));
            for (quint32 i = 0; i < views; ++i) {
                QByteArray r(kViewRecordBytes, '\0');
                if (!stream.readRawFully(r.data(), kViewRecordBytes))
                    return fail(QStringLiteral("The chart block's views are cut off"));
                m_viewRecords.append(r);
            }
            haveViews = true;
            break;
        }
        case kTagLine: {
            if (!haveHeader)
                return fail(QStringLiteral("The chart block's lines come before its header"));
            // Line records name no view, so only their order ties them to series. The limit also
            // keeps a bad block from growing the list past 64 entries.
            if (quint32(m_lineRecords.size()) >= series)
                return fail(QStringLiteral("The chart block has more lines than its %1 series").arg(series));
            QByteArray r(kLineRecordBytes, '\0');
            if (!stream.readRawFully(r.data(), kLineRecordBytes))
                return fail(QStringLiteral("A line of the chart block is cut off"));
            m_lineRecords.append(r);
            break;
        }
        case kTagSeries: {
            if (!haveHeader)
                return fail(QStringLiteral("The chart block's series come before its header"));
            qint32 view = -1;
            stream.readInt32(view);
            if (stream.hasError())
                return fail(QStringLiteral("A series of the chart block is cut off"));
            if (view < 0 || quint32(view) >= views)
                return fail(
                    QStringLiteral("A series of the chart block names view %1 of a block with %2 views")
                        .arg(view)
                        .arg(views));
            // The header check bounds only the total: 2 views and 10 series pass it, yet a ninth
            // series for view 0 stops here.
            if (seriesRead >= series || m_series[view].size() >= size_t(kMaxSeriesPerView))
                return fail(QStringLiteral("The chart block has more series than it names"));
            // load() replaces this name with the stored one; if it fails, the unique_ptr destroys
            // the trace and its store file goes too.
            std::unique_ptr<GraphicTrace> t(new GraphicTrace(QStringLiteral("TMP")));
            if (!t->load(stream))
                return fail(QStringLiteral("A series of the chart block is cut off or out of time order"));
            m_series[view].push_back(std::move(t));
            ++seriesRead;
            break;
        }
        case kTagEnd:
            ended = true;
            break;
        default: // a record of a later version: skipped
            break;
        }
    }
    if (stream.hasError())
        return fail(QStringLiteral("The chart block is cut off"));
    // The container gives line record s + j to series j of a view whose
    // earlier views hold s series: all three counts must agree.
    if (!haveHeader || !haveViews)
        return fail(QStringLiteral("The chart block has no header or no views"));
    // Neither count can exceed series by now, so a mismatch means too few records: 3 named with 3
    // series and 2 lines is refused.
    if (seriesRead != series || quint32(m_lineRecords.size()) != series)
        return fail(QStringLiteral("The chart block names %1 series but holds %2 series and %3 lines")
                        .arg(series)
                        .arg(seriesRead)
                        .arg(m_lineRecords.size()));
    return true;
}
