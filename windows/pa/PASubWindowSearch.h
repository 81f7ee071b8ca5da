#pragma once
// The PA window's search part: a search worker and its prodding worker per
// report table, the last search of each table and the tool bar's search
// field list. The window hands the tool bar's search to it.
#include <QObject>
#include <QPointer>
#include <QString>

class PASearch;
class PASearchUI;
class PASubWindow;
class QLabel;
class QThread;

class PASubWindowSearch : public QObject {
    Q_OBJECT
public:
    explicit PASubWindowSearch(PASubWindow* window);

    // Starts the workers and connects the tool bar's search.
    void setup();
    void stop();
    PASearch* worker(int table) const { return m_search[table & 1]; }
    // The worker's hits of a table (found count, -1 without a worker; entry i).
    int foundCount(int table) const;
    bool foundRecord(int table, int i, int* out) const;
    void interrupt();
    // Ends every search pass and lets go of the record lists, from any thread
    // and without touching a widget: a pass reads runs of records outside the
    // list's lock, so nothing may empty or replace the list under it.
    void detachFromRecords();
    // Capture start: detached searches; capture running: searches again.
    void detach();
    void restartOnRunning();
    void fillFieldList();
    // The status bar's search label and a wake for the workers.
    void updateStatus();

    void change(const QString& text, int field);
    // The tool bar's search text or field changed.
    void on_SearchChange(QString Txt, QLabel* pStatus, int iFieldSelect);
    void next(bool forward);
    // Every table searches its last text again.
    void reset();

    QString lastText(int table) const { return m_lastText[table & 1]; }
    int lastField(int table) const { return m_lastField[table & 1]; }
    void setLast(int table, const QString& text, int field);

private:
    void startTable(int table, const QString& text, int field, bool useFilter);
    void showFinding();
    void showFoundItems();

    PASubWindow* w;
    PASearch* m_search[2] = {nullptr, nullptr};
    PASearchUI* m_searchUI[2] = {nullptr, nullptr};
    QPointer<QThread> m_searchThread[2];
    QPointer<QThread> m_searchUIThread[2];
    QString m_lastText[2];
    int m_lastField[2] = {0, 0};
    bool m_filling = false;
};
