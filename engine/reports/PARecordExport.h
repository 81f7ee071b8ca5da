#pragma once
// The rows of a PA report as an export writes them: the texts the report
// table shows, formatted from the records straight into the file's bytes,
// without a model index, a lock or a variant per cell.
#include "engine/pa/framework/PATimeText.h"
#include "engine/reports/PAReportWriter.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>
#include <vector>

class PAFilterModel;
class PAProtocolInstance;
class PAReportColumns;
class PAReportRecord;
template <typename T> class vQListRAM;
using PARecordList = vQListRAM<PAReportRecord>;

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
        std::function<QString(int sourceRow, int column)> detailText;
    };

    explicit PARecordExportSource(Settings settings);

    int rowCount() const override;
    QString title(int column) const override { return m_s.titles.value(column); }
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

    Settings m_s;
    PAWallClock m_clock;
    bool m_startEndDiffer = false;            // the capture spans more than one day
    std::vector<int> m_valueTypes, m_formats; // by column
};
