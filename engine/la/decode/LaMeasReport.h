#pragma once
// The measurement report of an LA window: up to 200 user-defined
// measurements (type, one or two labels, From and To bounds) with their
// Minimum, Maximum, Average and Total, computed by LaMeasThread away from the
// GUI thread when a refresh timer fires. The editor delegate and the
// description dialog live in the widgets layer (widgets/la/decode). GUI
// thread, Qt Core only.
#include "engine/la/decode/FileSaveStatusRecord.h"
#include "engine/la/decode/LaMeasReportBlock.h"
#include "engine/la/decode/LaMeasThread.h"
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/CursorInfo.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QReadWriteLock>
#include <QStringList>
#include <QVector>

#include <cstddef>

class cSampleStore;
class LaLabelTable;
class QTimer;
class vQDataStream;

// One measurement row, 136 bytes as stored in capture files.
struct LA_MEAS_ITEM {
    qint32 iType;
    qint32 iFrom; // 0 Begin, k = 1..26 cursor 'A' + k - 1
    qint32 iTo;   // 0 End, likewise
    qint32 iChannelA;
    qint32 iChannelB;
    char szLabelA[32];
    char szLabelB[32];
    quint8 reserved[44];
    quint8 fValid;
    quint8 padding[7];
};
static_assert(sizeof(LA_MEAS_ITEM) == LaMeasReportBlock::kRowSize, "LA_MEAS_ITEM size");
static_assert(offsetof(LA_MEAS_ITEM, szLabelA) == 20, "offset");
static_assert(offsetof(LA_MEAS_ITEM, szLabelB) == 52, "offset");
static_assert(offsetof(LA_MEAS_ITEM, reserved) == 84, "offset");
static_assert(offsetof(LA_MEAS_ITEM, fValid) == LaMeasReportBlock::kValidAt, "offset");

class LaMeasReport : public QAbstractTableModel, public FileSaveStatusRecord {
    Q_OBJECT
public:
    static constexpr int kRows = LaMeasReportBlock::kRows;
    static constexpr int kColumns = 10;
    enum {
        PositionRole = Qt::UserRole + 2,
        EditValueRole = Qt::UserRole + 10,
        ExportRole = Qt::UserRole + 11
    };

    // An item of an editor's list: its text, its code and whether it shows
    // the scope icon (else the LA icon, or none for the type column).
    struct EditorItem {
        QString text;
        int code;
        int icon; // 0 none, 1 LA, 2 scope
    };

    explicit LaMeasReport(QObject* parent = nullptr);
    ~LaMeasReport() override;

    static QString typeName(int type);
    static bool isTwoLabelType(int type);
    static bool isScopeType(int type) { return type >= 1280 && type <= 1308; }
    // The icons of the decoration role come from the widgets layer; without
    // this the role gives nothing. which: 1 LA, 2 scope.
    static void setIconFactory(QVariant (*factory)(int which));

    // ---- model ----
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // ---- what the window gives ----
    // The labels are copied (names, kinds, channels), since a report save or
    // a search reads them on threads of their own while the user edits the
    // window's table; the window gives them again after every label change.
    // The cursor record is the window's and must outlive the model's use of
    // it. A changed count, first label or cursor record makes every result
    // stale.
    void setLabelInfo(const CHINFO* labels, int count, const CURSOR_INFO* cursorInfo);
    // Gives the decoder channel lists of protocol labels to the next
    // setLabelInfo; may be null.
    void setLabelTable(const LaLabelTable* table) { m_labelTable = table; }
    // A new sample list makes every result stale.
    void setDataSource(const cSampleStore* store);
    void onCursorMoved();
    void invalidateResults();
    // stop: stops the timer and the running worker and waits until it has
    // ended, so the caller may refill the sample store; its late answer is
    // dropped. Without stop, only the result cells are signalled.
    void resetCalculation(bool stop);
    void startRefreshTimer();
    bool isCalculating() const { return m_running; }
    bool isRefreshPending() const;
    bool hasResult(int row) const;
    QString description(int row) const;
    // The description dialog's result for a row (the widgets layer runs the
    // dialog): pads the list and signals the new text.
    void applyDescription(int row, const QString& text);
    void retranslate();

    // ---- editor (used by the delegate) ----
    QVector<EditorItem> editorItems(int row, int column) const;
    void setEditingCell(int row, int column) {
        m_editRow = row;
        m_editColumn = column;
    }

    // ---- capture-file block and export ----
    void saveSettings(vQDataStream& stream) const;
    // False, the report unchanged and why set, on a bad block. The rows; the
    // descriptions follow only after a block of the newest tag.
    bool loadSettings(vQDataStream& stream, QString* why = nullptr);
    bool loadDescriptions(vQDataStream& stream, QString* why = nullptr);
    qint32 loadedTag() const { return m_tag; }
    // The rows and descriptions as a capture file carries them, and back
    // (every result stale).
    LaMeasReportBlock settingsBlock() const;
    void applySettingsBlock(const LaMeasReportBlock& block);
    // Both write the same text; the status word tells why they failed.
    bool saveCsv(const QString& fileName, double* progress = nullptr);
    bool saveText(const QString& fileName, double* progress = nullptr);

    // ---- rows (tests, remote commands) ----
    const LA_MEAS_ITEM& row(int i) const { return m_rows[i]; }
    int measRowCount() const { return m_rowCount; }
    const LA_RUNTIME_MEAS_VAR* result(int row) const;
    int findLabel(const QString& name) const;
    int labelChannel(int label, int n) const;
    QString labelText(const char* name, int n) const;
    bool isScopeLabel(const char* name) const;

signals:
    void sigForceStop();
    void sig_UserInfoBtnChange(QString strValue, int iRow);
    void sig_UserInfoEnable(bool fEnable, int iRow);

public slots:
    void StartCalcThread();
    void onCalcFinished(LA_RUNTIME_MEAS_VAR* pRunTimeVar, int iMeasCount);
    void on_EditDecode() {}

private:
    void buildTitles();
    void clearValid();
    void markAllStale(); // under m_lock
    void signalResults(int lastRow);
    void startTimer(int ms);
    void dropResults();
    void takeAnswer(LaMeasThread* worker, LA_RUNTIME_MEAS_VAR* jobs, int n);
    QString labelName(const char* field) const;
    int labelKind(int label) const;
    quint64 boundTime(int bound, bool end) const;
    bool writeExport(const QString& fileName, double* progress);

    // The rows, results and titles are replaced on the GUI thread under it;
    // the model's readers take it, since a search of the table reads them on
    // threads of its own. Nothing is signalled while it is held.
    mutable QReadWriteLock m_lock;
    QStringList m_titles;
    int m_rowCount = kRows;
    LA_MEAS_ITEM m_rows[kRows];
    QStringList m_descriptions;
    struct LabelCopy {
        QString name;
        qint32 kind;
        QVector<qint32> channels;
    };
    // Replaced on the GUI thread under m_lock.
    QVector<LabelCopy> m_labels;
    int m_labelCount = -1;
    const LaLabelTable* m_labelTable = nullptr;
    const CURSOR_INFO* m_cursor = nullptr;
    QByteArray m_lastFirstLabel;
    QByteArray m_lastCursor;
    const cSampleStore* m_store = nullptr;
    const void* m_storeList = nullptr;
    QTimer* m_timer = nullptr;
    bool m_running = false;
    LA_RUNTIME_MEAS_VAR* m_results = nullptr;
    int m_resultCount = 0;
    // The worker whose answer is awaited; answers of others are dropped.
    QPointer<LaMeasThread> m_worker;
    struct Outstanding {
        QPointer<LaMeasThread> worker;
        LA_RUNTIME_MEAS_VAR* jobs;
    };
    QVector<Outstanding> m_outstanding; // started, answer not yet taken
    // Counts the invalidations of each row; a worker's result is current only
    // for rows not invalidated while it ran.
    quint32 m_rowEdits[kRows] = {};
    QVector<quint32> m_startEdits;
    int m_editRow = -1;
    int m_editColumn = -1;
    qint32 m_tag = LaMeasReportBlock::kTag;
};
