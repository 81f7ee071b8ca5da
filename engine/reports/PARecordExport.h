#pragma once
// The rows of a PA report as an export writes them: the texts the report
// table shows, formatted from the records straight into the file's bytes,
// without a model index, a lock or a variant per cell.
#include "engine/pa/framework/PARecordList.h"
#include "engine/pa/framework/PATimeText.h"
#include "engine/reports/PAReportWriter.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class PAFilterModel;
class PAProtocolInstance;
class PAReportColumns;

// The rows of a result list (search hits, trigger records, records of a
// statistics item, bookmarks), each showing a record of the table.
struct PAListRows {
    QVector<int> sources;      // per list row: the table's source row
    QVector<int> numbers;      // per list row: column 0, the row the table shows it at, from 1
    QVector<int> tableColumns; // per list column from 1: the table's column it shows; 0 the time
    QStringList titles;
    int columnCount = 0; // columns a row holds
    // The wall-clock text of a time, for the time-and-date display mode.
    std::function<QString(quint64 time, quint64 prev, bool showDate)> wallTime;
};

class PARecordExportSource : public PAExportSource {
public:
    // What the table model shows the rows by.
    struct Settings {
        const PARecordList* list = nullptr;
        int rows = 0; // rows of the list the table has announced
        // While it hides rows, the filter's accepted rows are the rows.
        const PAFilterModel* filter = nullptr;
        const PAReportColumns* layout = nullptr; // cell value types
        QStringList titles;                      // one per column
        QList<int> formats;                      // column formats
        PAProtocolInstance* instance = nullptr;  // record-type names, raw-data texts
        int timeMode = 0;                        // the table model's time display mode
        QDateTime start;                         // capture start
        quint64 lastTime = 0;                    // time of the last record seen, 0 unknown
        bool durationNs = false;
        bool intRawData = false;
        // A column written from its detail text (by source row) instead of its cell; -1 none.
        int detailColumn = -1;
        // Asked only for cells whose detail is the protocol's own or does not
        // read as plain text; raw bytes are dumped here.
        std::function<QString(int sourceRow, int column)> detailText;
        // Set: the rows of this result list instead of the table's. Its time
        // column is the time since the start and the delta to the entry before.
        std::shared_ptr<const PAListRows> listRows;
    };

    explicit PARecordExportSource(Settings settings);

    int rowCount() const override;
    QString title(int column) const override;
    bool cellText(int row, int column, QString* out) const override;
    bool concurrentReads() const override { return true; }
    int appendRows(PAExportBytes& out, int first, int end, int firstColumn, int columns,
                   const PAReportWriter& writer) const override;

private:
    struct Names;
    struct Row;
    bool hiding() const;
    bool rowAt(int row, int prevSource, Row* out) const;
    // True when the text written is plain for the writer's endField().
    bool writeCell(PAExportBytes& out, const Row& row, int column, Names& names) const;
    void writeTime(PAExportBytes& out, const Row& row) const;
    // The advanced report's detail of a raw-data cell as the writer frames it
    // from the dump's text; false when the cell takes the other ways.
    bool writeDump(PAExportBytes& out, const Row& row, int column, int prior, bool first,
                   const PAReportWriter& writer) const;
    int appendListRows(PAExportBytes& out, int first, int end, int firstColumn, int columns,
                       const PAReportWriter& writer) const;
    const PAReportRecord* shownRecord(int source) const;
    quint64 listTime(int source) const;
    bool writeListTime(PAExportBytes& out, int row) const;

    Settings m_s;
    PAWallClock m_clock;
    bool m_startEndDiffer = false;            // the capture spans more than one day
    std::vector<int> m_valueTypes, m_formats; // by column
};
