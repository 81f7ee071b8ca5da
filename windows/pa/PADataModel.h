#pragma once
// The table model of one protocol-analyzer report. It reads PAReportRecord
// rows from a record list that the capture worker keeps appending to, so it
// announces rows only when the window refreshes it, and renders a row's time,
// cells, colours and marks on demand.
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/PARecordSource.h"
#include "engine/reports/PARecordExport.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QMutex>
#include <QPixmap>
#include <QStringList>

class PAFilterModel;
class PAProtocolInstance;

// Time texts of the report (picoseconds); exposed for the exports and tests.
namespace patime {
// 1:02:03.004.005.006; 0.000.001.500
QString elapsedText(quint64 ps);
// The delta from start to end, " 001.234us"; empty when end < start.
// inNs prints every delta in nanoseconds.
QString deltaText(quint64 start, quint64 end, bool inNs);
// Wall-clock time of a record and, when due, its date " (Jan-05-2024)".
void absoluteText(const QDateTime& start, quint64 diff, quint64 prev, bool showDate, QString* time,
                  QString* date);
} // namespace patime

class PADataModel : public QAbstractTableModel, public PARecordSource {
    Q_OBJECT
public:
    // The model's own roles: raw values, detail text of raw data, raw data
    // without the byte limit.
    enum { RawRole = 257, DetailRole = 258, FullRawRole = 259 };
    // Time display modes of the setting "Display Report Timestamp Information".
    enum { TimeElapsed = 0, TimeDateTime = 1, TimeSampleCount = 2, TimeFromZero = 3 };

    explicit PADataModel(PAProtocolInstance* instance = nullptr, QObject* parent = nullptr,
                         PARecordList* list = nullptr, int report = 0);
    ~PADataModel() override;

    PARecordList* recordList() override { return m_list; }
    const PARecordList* recordList() const { return m_list; }
    // The lock of the list this model reads (its own until another is set).
    QMutex* mutex() const { return m_listLock; }
    // A model reading another model's list reads its count under that
    // model's mutex, which guards the appends.
    void setListMutex(QMutex* m) { m_listLock = m ? m : &m_mutex; }
    // The mutex that guards the appends to the list this model reads.
    QMutex* listMutex() const override { return m_listLock; }
    void setRecordList(PARecordList* list);
    // A borrowing model takes an empty list of its own (the second report of
    // a protocol with two); an owning one keeps its list.
    void useOwnRecordList();
    bool ownsRecordList() const { return m_ownsList; }
    // Reads a list that someone else keeps (the window's capture session);
    // own: the list is this report's own, not another report's, and goes
    // empty with the rows. A model that turns to a list of its own starts
    // without rows.
    void useKeptRecordList(PARecordList* list, bool own);
    quint64 lockedRecordCount() const;
    quint64 recordCount() const { return lockedRecordCount(); }
    int report() const override { return m_report; }
    void setProtocolInstance(PAProtocolInstance* instance) { m_instance = instance; }
    PAProtocolInstance* protocolInstance() const override { return m_instance; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void setColumnInfo(const QStringList& names, const QList<int>& formats);
    int columnInfo(QStringList* names = nullptr, QList<int>* formats = nullptr);

    void resetRows();
    void clearRowCount() { m_rowCount = 0; }
    void resetModel();
    quint64 recordTime(int row) const;
    int findRowByTime(quint64 time) const;

    void setSearchContext(QList<bool>* hits, PAFilterModel* filter, QMutex* hitsMutex);
    // The filter model that shows this model in its table. Rows and their
    // times follow its hiding whether or not a search is attached.
    void setHideFilter(PAFilterModel* filter) { m_hideFilter = filter; }
    // Source rows of the window's bookmarks of this report.
    void setBookmarkList(const QList<int>* rows) { m_bookmarks = rows; }

    QDateTime startDateTime() const;
    void setStartDateTime(const QDateTime& t);
    // Kept for the capture worker, which stamps the start of each capture.
    void setCaptureStartTime(const QDateTime& t) override { setStartDateTime(t); }
    QDateTime captureStartTime() const { return startDateTime(); }
    void onSetTotalTimeStamp(quint64 totalPs);
    // Re-reads the time display mode from the settings and repaints.
    void refreshTimeFormat();
    // Display mode of this model only (the settings value, 0..3).
    void setTimeDisplayMode(int mode);
    int timeDisplayMode() const;
    // Deltas in nanoseconds, for this model only.
    void setDurationInNs(bool on) { m_durationNs = on; }

    void setUpdateEnabled(bool on) { m_updateEnabled = on; }
    void setRawLineBreaks(bool on) { m_rawLineBreaks = on; }
    void setRawByteLimit(int n) { m_rawByteLimit = qMax(0, n); }
    int rawByteLimit() const { return m_rawByteLimit; }
    // Raw-data cells (valueType 10) hold their 4 bytes as an int.
    void setIntegerRawData(bool on) { m_intRawData = on; }

    static QColor paletteColour(int index);
    // What an export needs to write the rows' texts as this model shows them
    // (the list, columns, time mode and start); the filter is the caller's.
    void exportSettings(PARecordExportSource::Settings* out) const;

signals:
    void UpdateUI();
    void UpdateDisplayUI(int iCurrIdx, int iUpdateCnt);

public slots:
    void BeginDataChange();
    void doUpdateUI();
    void doUpdateDisplayUI(int iCurrIdx, int iUpdateCnt);
    void GetWfmDecodeCnt(quint64* i64WfmCnt, quint64* i64DecodeCnt);

private:
    // While rows are hidden the record is copied into buffer under the
    // filter's lock, and buffer is returned.
    const PAReportRecord* rowRecord(int row, qint64* pos, PAReportRecord* buffer) const;
    PAFilterModel* hidingFilter() const { return m_filter ? m_filter : m_hideFilter; }
    const PAReportColumns* layout() const;
    QVariant timeText(int row, const PAReportRecord& rec, qint64 pos, int role) const;
    QVariant cellText(const QModelIndex& index, const PAReportRecord& rec, int role) const;
    QVariant byteArrayText(const QModelIndex& index, const PAReportRecord& rec, int cell, int valueType,
                           int role) const;
    QPixmap iconStrip(int row, int flags, qint64 pos) const;
    int columnFormat(int column) const;
    void setStartLocked(const QDateTime& t);

    PAProtocolInstance* m_instance;
    PARecordList* m_list;
    bool m_ownsList;
    bool m_deletesList; // the model made the list
    int m_report;
    mutable QMutex m_mutex;
    QMutex* m_listLock = &m_mutex;
    int m_rowCount = 0;
    quint64 m_lastTime = 0;
    int m_columnCount = 0;
    QStringList m_names;
    QList<int> m_formats;
    QDateTime m_start;
    // The start at its fixed UTC offset: texts of rows then need no time-zone
    // look-ups, which cost a file check each in the C library.
    QDateTime m_startFixed;
    QDateTime m_end;
    int m_timeMode = 0;
    bool m_durationNs = false;
    bool m_updateEnabled = true;
    bool m_rawLineBreaks = true;
    int m_rawByteLimit = 8;
    bool m_intRawData = false;
    QList<bool>* m_hits = nullptr;
    QMutex* m_hitsMutex = nullptr;
    PAFilterModel* m_filter = nullptr;
    PAFilterModel* m_hideFilter = nullptr;
    const QList<int>* m_bookmarks = nullptr;
    QPixmap m_icons[4];
    quint64 m_wfmCount = 0;
    quint64 m_decodeCount = 0;
};
