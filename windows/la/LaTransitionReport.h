#pragma once
// The transition report of an LA window: one row per sample at which the
// value of any chosen channel or bus label changes, a "Timestamp" column and
// one value column per label. Rows keep sample indexes only; cells are
// formatted when asked.
#include "engine/foundation/vQListRAM.h"
#include "engine/la/decode/FileSaveStatusRecord.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <vector>

class cPASaveCSVDat;
class cSampleOverview;
class cSampleStore;
struct CHINFO;

class LaTransitionReport : public QAbstractTableModel, public FileSaveStatusRecord {
    Q_OBJECT
public:
    enum { RawTimeRole = 257, TimePsRole = 258 };

    explicit LaTransitionReport(QObject* owner);
    ~LaTransitionReport() override;

    // Label rows and the store are the view's and must outlive the content
    // (clear before they go). labelIndexes ends with -1.
    void build(const cSampleStore* store, const CHINFO* labels, const int* labelIndexes, quint64 origin,
               bool everySample);
    void clear();
    void reset() { clear(); }
    // The view's activity store (not owned, may be null or stale): lets the
    // build pass over blocks without a change.
    void setActivity(const cSampleOverview* activity) { m_activity = activity; }
    // Rereads the timestamp display mode; a null start or a rate of 0 keeps
    // the value held.
    void updateTimeFormat(const quint64* startMs, quint64 sampleRate);
    void refreshTimestamps() { updateTimeFormat(nullptr, 0); }
    bool isBuilding() const { return m_building; }
    bool isBusy() const { return m_building; }
    // Rows a table model can count; a build that finds more keeps the first
    // ones and says so in limitMessage(). Lowered only by tests.
    static constexpr int kMaxRows = 0x7ffffffe;
    void setRowLimit(int rows) { m_rowLimit = qBound(2, rows, int(kMaxRows)); }
    bool isTruncated() const { return m_truncated; }
    QString limitMessage() const;
    // The row nearest cursor letter (A..Z) of a table with four entries
    // before A; 0 for other letters. On equal distance the later row.
    int nearestRow(const qint64* cursorTimes, char letter) const;

    bool saveText(const QString& fileName, const cPASaveCSVDat& settings, double* progress = nullptr);
    bool saveCsv(const QString& fileName, const cPASaveCSVDat& settings, double* progress = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    quint64 sampleAt(int row) const;
    const QStringList& headers() const { return m_headers; }

private:
    bool writeText(const QString& fileName, const cPASaveCSVDat& settings, int mode, double* progress);
    void readMasked(quint64 i, char* out) const;
    // No rows, columns or headers, over `store` and `labels`.
    void resetContents(const cSampleStore* store, const CHINFO* labels);
    bool addRow(quint64 t, quint64* changes);
    quint64 scanChanges(quint64 n);
    template <typename U>
    quint64 scanWords(const unsigned char* rec, quint64 t, quint64 stop, const unsigned char* mask,
                      unsigned char* previous, quint64* changes);
    quint64 scanWideWords(const unsigned char* rec, quint64 t, quint64 stop, const int* offsets, int count,
                          const unsigned char* mask, unsigned char* previous, quint64* changes);
    quint64 firstSampleAtOrAfter(qint64 time) const;
    qint64 rowNumberOf(quint64 sample) const;
    QString labelValue(int labelRow, quint64 sample) const;
    QString timeText(quint64 sample) const;
    quint64 timestamp(quint64 sample) const;

    vQListRAM<unsigned long long> m_rowSamples; // sample of each row, one spare entry
    const cSampleStore* m_store = nullptr;
    const cSampleOverview* m_activity = nullptr;
    const CHINFO* m_labels = nullptr;
    QStringList m_headers;
    int m_columnCount = 0;
    int m_rowCount = 0;
    QVector<int> m_labelIndexes;
    QByteArray m_mask;
    quint64 m_origin = 0;
    bool m_everySample = false;
    bool m_absoluteTime = false;
    bool m_sampleNumbers = false;
    QDateTime m_captureStart;
    quint64 m_sampleRate = 200000000;
    std::atomic<bool> m_building{false};
    int m_rowLimit = kMaxRows;
    bool m_truncated = false;
    quint64 m_rowsFound = 0;
};
