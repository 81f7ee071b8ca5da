#pragma once
// The chart block of capture files: the chart container's layout, its views'
// and lines' raw records and every series with its points. Reading fills a
// pending state that the container takes over only when the whole block was
// sound, so a bad block leaves the current chart as it is.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <memory>
#include <vector>

class GraphicTrace;
class vQDataStream;

class GraphicChartBlock {
public:
    static constexpr qint64 kMagic = 0x29993275;
    static constexpr qint64 kVersion = 256;
    static constexpr qint32 kTagHeader = 256;
    static constexpr qint32 kTagViews = 257;
    static constexpr qint32 kTagSeries = 258;
    static constexpr qint32 kTagLine = 259;
    static constexpr qint32 kTagEnd = 272;
    static constexpr int kHeaderBytes = 16;
    static constexpr int kViewRecordBytes = 128;
    static constexpr int kLineRecordBytes = 28;
    static constexpr int kMaxViews = 8;
    static constexpr int kMaxSeriesPerView = 8;

    // One series of a view as written: its line record and its points.
    struct Line {
        QByteArray record; // kLineRecordBytes raw bytes
        const GraphicTrace* trace;
    };

    // Writes a whole block; viewRecords[i] (kViewRecordBytes each) belongs to
    // lines[i]. Records of another size are cut or padded with zeros.
    static bool write(vQDataStream& stream, qint32 mainMode, qint32 mainIndex,
                      const QVector<QByteArray>& viewRecords, const QVector<QVector<Line>>& lines);

    GraphicChartBlock();
    ~GraphicChartBlock();
    GraphicChartBlock(const GraphicChartBlock&) = delete;
    GraphicChartBlock& operator=(const GraphicChartBlock&) = delete;

    // Reads a block into this pending state; false with errorString() on a
    // block that is not sound (then nothing of it should be used).
    bool read(vQDataStream& stream);
    QString errorString() const { return m_error; }

    qint32 mainMode() const { return m_mainMode; }
    qint32 mainIndex() const { return m_mainIndex; }
    int viewCount() const { return m_viewRecords.size(); }
    const QVector<QByteArray>& viewRecords() const { return m_viewRecords; }
    // In writing order: the lines of view 0, then of view 1, ...
    const QVector<QByteArray>& lineRecords() const { return m_lineRecords; }
    // Hands over the series read for a view (0 .. viewCount()-1), in order.
    std::vector<std::unique_ptr<GraphicTrace>> takeSeries(int view);
    int seriesCount(int view) const;

private:
    bool fail(const QString& why);
    void clear();

    qint32 m_mainMode = 0;
    qint32 m_mainIndex = 0;
    QVector<QByteArray> m_viewRecords;
    QVector<QByteArray> m_lineRecords;
    std::vector<std::unique_ptr<GraphicTrace>> m_series[kMaxViews];
    QString m_error;
};
