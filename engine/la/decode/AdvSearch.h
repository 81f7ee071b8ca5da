#pragma once
// The advanced search over the report table an LA window shows: the options
// the search bar writes, the condition built from them, the worker that scans
// the table and the handler that runs it and answers the window. The table
// is read through the item-model interface only, possibly from several
// threads at once, and must not change while a search runs.
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QThread>

#include <atomic>
#include <vector>

class QAbstractItemModel;
class QTimer;

// Option bits and kinds, as the search bar writes them.
enum : qint32 {
    kSearchNotEmpty = 0,
    kSearchEmpty = 1,
    kSearchInclude = 2,
    kSearchNotInclude = 3,
    kSearchWhole = 4,
    kSearchNotWhole = 5,
    kSearchValue = 6,
    kSearchAlways = 7, // a piece left empty
};
enum : qint32 {
    kSearchCaseSensitive = 0x1,
    kSearchCaseInsensitive = 0x2,
    kSearchOperatorMask = 0x7,
    kSearchRegExp = 0x10,
    kSearchLogicMask = 0xF00,
    kSearchSingleColumn = 0x100,
    kSearchLogicOr = 0x200,
    kSearchLogicAnd = 0x300,
};

constexpr int kSearchTextArea = 64;
constexpr int kSearchRangeText = 32;

struct SEARCH_OPTION {
    quint64 columnMask = ~quint64(0);
    qint32 kind = kSearchInclude;
    qint32 flags = 0x12;
    // UTF-8, NUL-ended: one text over the whole area, or in range mode text
    // 1 in the first 32 bytes and text 2 in the last 32.
    char text[kSearchTextArea] = {};
    char separator = ',';

    bool rangeMode() const;
    QString text1() const;
    QString text2() const;
    // Copies in UTF-8; false (nothing copied) when a text does not fit.
    bool setText(const QString& text);
    bool setRangeTexts(const QString& low, const QString& high);
    bool operator==(const SEARCH_OPTION& o) const;
    bool operator!=(const SEARCH_OPTION& o) const { return !(*this == o); }
};

struct SEARCH_COND {
    quint64 columnMask = 0;
    qint32 kind = 0;
    qint32 flags = 0;
    bool useRegExp = false;
    bool regExpValid = false; // an invalid expression matches no text
    QRegularExpression regExp;
    QString text;
    double value1 = 0;
    double value2 = 0;
    // Owned by this node.
    SEARCH_COND* sameAnd = nullptr;
    SEARCH_COND* sameOr = nullptr;
    SEARCH_COND* nextAnd = nullptr;
    SEARCH_COND* nextOr = nullptr;

    SEARCH_COND() = default;
    SEARCH_COND(const SEARCH_COND&) = delete;
    SEARCH_COND& operator=(const SEARCH_COND&) = delete;
    ~SEARCH_COND();
};

struct SEARCH_MATCH {
    qint64 row = 0;
    qint32 column = 0;
    bool operator<(const SEARCH_MATCH& o) const { return row != o.row ? row < o.row : column < o.column; }
    bool operator==(const SEARCH_MATCH& o) const { return row == o.row && column == o.column; }
};

// Cell values: trimmed, hex digits only, at least one; false otherwise.
bool readSearchHexStrict(const QString& text, quint64* value);
// Search values: the hex digits before the first other character; 0 if none.
quint64 readSearchHexLenient(const QString& text);

class SEARCH_COND_CREATE_HELPER {
public:
    SEARCH_COND* createCondition(const SEARCH_OPTION& option) const;
    static void deleteCondition(SEARCH_COND* root) { delete root; }

protected:
    SEARCH_OPTION m_option;
};

// Whether a node holds at a cell of a table of nc columns; parallel: a cell
// reading one blank counts as empty for kinds 0 and 1 too.
bool evalSearchCondition(const SEARCH_COND* c, const QAbstractItemModel* model, qint64 row, int column,
                         int nc, bool upward, bool parallel);

class AdvSearchThread : public QThread, public SEARCH_COND_CREATE_HELPER {
    Q_OBJECT
public:
    AdvSearchThread(std::atomic<bool>* abort, const QAbstractItemModel* model, qint64 row, int column,
                    bool findAll, QObject* parent);
    void setSearchParam(const SEARCH_OPTION& option, bool upward, std::vector<SEARCH_MATCH>* matches);
    qint64 currentRow() const { return m_currentRow.load(std::memory_order_relaxed); }
    // Whether the columns of the rows are evaluated on all processors; read
    // from the environment setting at construction.
    void setParallel(bool on) { m_parallel = on; }

protected:
    void run() override;

private:
    void runSequential(const SEARCH_COND* root, qint64 row, int column, qint64 nr, int nc);
    void runParallel(const SEARCH_COND* root, qint64 row, int column, qint64 nr, int nc);

    std::atomic<bool>* m_abort;
    const QAbstractItemModel* m_model;
    qint64 m_row;
    int m_column;
    bool m_findAll;
    bool m_upward = false;
    bool m_parallel = false;
    std::vector<SEARCH_MATCH>* m_matches = nullptr;
    std::atomic<qint64> m_currentRow{0};
};

// What the handler tells the search bar; the bar lives in the widgets layer.
class AdvSearchPanel {
public:
    virtual ~AdvSearchPanel() = default;
    virtual void setSearchModel(QAbstractItemModel* model) = 0;
    virtual void searchStarted() = 0;
    virtual void searchFinished(bool found) = 0;
    virtual void setProgress(const QString& text, int percent) = 0;
    virtual void setMatchIndex(int index, int count) = 0;
    virtual void retranslate() = 0;
    virtual void focusSearchText() = 0;
};

class AdvSearchHandler : public QObject {
    Q_OBJECT
public:
    explicit AdvSearchHandler(QObject* parent = nullptr);
    // Stops a running search and waits for its worker.
    ~AdvSearchHandler() override;

    SEARCH_OPTION* options() { return &m_option; }
    // The bar that shows this handler (not owned); null: none.
    void setPanel(AdvSearchPanel* panel) { m_panel = panel; }
    AdvSearchPanel* panel() const { return m_panel; }

    // A new table stops a search still running on the old one.
    void setSearchTable(QAbstractItemModel* model, bool findAll);
    void focusSearchText();
    void retranslate();
    // A start while a search runs stops that one and waits for it first.
    void startSearch(bool upward, qint64 row, int column);
    // Stops a running search and waits for its worker, keeping the matches
    // found so far; for a table about to change or go away.
    void stopSearch();
    bool nextMatch(qint64* row, int* column);
    bool matchAt(int index, qint64* row, int* column) const;

    bool isSearching() const { return m_worker != nullptr; }
    const std::vector<SEARCH_MATCH>& matches() const { return m_matches; }
    QAbstractItemModel* searchTable() const { return m_model; }

signals:
    void sig_SearchFinished();
    void sig_StartSearch(bool fUpward);
    void sig_JumpToSearch(int iIndex);

public slots:
    void on_SearchOptionUpdated();
    void on_ProgressTimer();
    void on_ForceStopSearch();
    void on_SearchFinished();

private:
    bool matchBeyondPosition() const;
    void stopAndWait();

    bool m_findAll = true;
    std::atomic<bool> m_abort{false};
    bool m_upward = false;
    qint64 m_row = 0;
    int m_column = 0;
    QTimer* m_progress;
    AdvSearchPanel* m_panel = nullptr;
    AdvSearchThread* m_worker = nullptr;
    QAbstractItemModel* m_model = nullptr;
    SEARCH_OPTION m_option;
    // The last started search; none at first, so the first request searches.
    bool m_haveSnapshot = false;
    SEARCH_OPTION m_snapOption;
    const QAbstractItemModel* m_snapModel = nullptr;
    int m_snapRows = 0;
    int m_snapColumns = 0;
    bool m_stoppedByForce = false;
    std::vector<SEARCH_MATCH> m_matches;
};
