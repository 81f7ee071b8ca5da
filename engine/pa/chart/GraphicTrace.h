#pragma once
// One series of the PA chart: points (time, value) appended by the capture
// worker, the newest 4096 in memory and every full block of 4096 moved to a
// private temporary file, with a per-block summary so that painting and range
// queries over hours of capture read only the blocks they need.
#include <QMutex>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <memory>
#include <vector>

class QFile;
class vQDataStream;

#pragma pack(push, 1)
// The same 16 bytes in memory, in the store and in capture files (little-endian).
struct GraphicPoint {
    quint64 time; // picoseconds from the capture start
    double value;
};
#pragma pack(pop)
static_assert(sizeof(GraphicPoint) == 16, "GraphicPoint is a 16-byte record");

struct GraphicBlockSummary {
    quint64 firstTime;
    quint64 lastTime;
    double maximum;
    double minimum;
    double lastValue;
};

// Where a trace strokes its line; the chart view backs it with a painter path.
class GraphicPainter {
public:
    virtual ~GraphicPainter() = default;
    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
};

struct GraphicPointsRange {
    quint64 lastTime;
    quint64 firstTime;
    double maximum;
    double minimum;
};

struct GraphicValueRange {
    double maximum;
    double minimum;
};

class GraphicTrace {
public:
    static constexpr int kBlockPoints = 4096;
    static constexpr int kBlockBytes = kBlockPoints * int(sizeof(GraphicPoint));
    static constexpr int kNameField = 64;
    static constexpr int kRecordBytes = kNameField + 8;

    explicit GraphicTrace(const QString& name);
    ~GraphicTrace();
    GraphicTrace(const GraphicTrace&) = delete;
    GraphicTrace& operator=(const GraphicTrace&) = delete;

    // Capture worker (and load): always true.
    bool append(const GraphicPoint& point);

    QString name() const;
    quint64 total() const;
    quint64 firstTime() const;
    quint64 lastTime() const;
    double maximum() const;
    double minimum() const;
    bool hasData() const;
    QVector<GraphicBlockSummary> summaries() const;
    int bufferedCount() const;
    QString storePath() const { return m_storePath; }
    // False when the store could not be created, opened or written: the blocks
    // from then on stay in memory instead, and the user is told once a run.
    bool storeInFile() const;

    // n counts from 1; 0 is taken as 1.
    GraphicPointsRange lastPointsRange(quint64 n) const;
    GraphicValueRange lastPeriodRange(quint64 period) const;

    bool setViewRange(quint64 xStart, quint64 xEnd, double yMin, double yMax);
    quint64 viewStart() const { return m_xStart; }
    quint64 viewEnd() const { return m_xEnd; }
    double viewMin() const { return m_yMin; }
    double viewMax() const { return m_yMax; }
    // Maps the view range onto the rectangle and strokes the series, at most
    // four vertices per pixel column. Needs a view range with xStart < xEnd.
    bool draw(GraphicPainter& painter, int left, int top, int width, int height) const;

    // The trace record of the chart block: 64-byte Latin-1 name, total, points.
    // save is false when a stored block could not be read back (its points are
    // written as zeros so that the record keeps its announced length).
    bool save(vQDataStream& stream) const;
    // Appends the record's points; false on a short record or on times that go
    // backwards (the points read so far are kept).
    bool load(vQDataStream& stream);

private:
    int blockCount() const { return m_summaries.size(); }
    // Block k into out (kBlockPoints points); false when it cannot be read.
    bool readBlock(int k, GraphicPoint* out) const;
    bool readPoints(int k, int from, int count, GraphicPoint* out) const;
    void storeBlock();
    void storeFailed(const QString& why);

    QString m_name;
    GraphicPoint m_buffer[kBlockPoints];
    int m_buffered = 0;
    quint64 m_total = 0;
    QString m_storePath;
    QFile* m_store = nullptr;                                 // null when not open
    int m_fileBlocks = 0;                                     // blocks 0 .. m_fileBlocks-1 lie in the file
    std::vector<std::unique_ptr<GraphicPoint[]>> m_memBlocks; // the blocks after them
    bool m_storeFailed = false;
    QVector<GraphicBlockSummary> m_summaries;
    double m_maximum = -1e20;
    double m_minimum = 1e20;
    quint64 m_firstTime = 0;
    quint64 m_lastTime = 0;
    bool m_hasData = false;
    quint64 m_xStart = 0;
    quint64 m_xEnd = 0;
    double m_yMin = 0;
    double m_yMax = 0;
    mutable QMutex m_lock;
};
