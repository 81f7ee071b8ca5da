// The PA window's search part: the workers of both report tables and the
// tool bar's search.
#include "windows/pa/PASubWindowSearch.h"

#include "engine/pa/framework/PACaptureSession.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/reports/PAFilterModel.h"
#include "subwindow/LaToolBar.h"
#include "subwindow/MainWindowServices.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PAReportSearch.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowFilter.h"
#include "windows/pa/PASubWindowResults.h"
#include "windows/pa/PASubWindowStatusBar.h"

#include <QAbstractItemModel>
#include <QScrollBar>
#include <QTableView>
#include <QThread>

PASubWindowSearch::PASubWindowSearch(PASubWindow* window) : QObject(window), w(window) {}

void PASubWindowSearch::setup() {
    // A load's end searches the loaded rows again.
    connect(w, &PASubWindow::sig_FinishLoad, this, &PASubWindowSearch::reset,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    for (int t = 0; t < 2; ++t) {
        auto* search = new PASearch;
        auto* thread = new QThread;
        search->moveToThread(thread);
        connect(thread, &QThread::started, search, &PASearch::process);
        connect(search, &PASearch::finished, search, &QObject::deleteLater);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        connect(search, &PASearch::sig_ShowFindingUI, this, &PASubWindowSearch::showFinding,
                Qt::QueuedConnection);
        connect(search, &PASearch::sig_ShowFindItemsUI, this, &PASubWindowSearch::showFoundItems,
                Qt::QueuedConnection);
        connect(search, &PASearch::sig_FoundRec, w->resultsPart(),
                qOverload<int>(&PASubWindowResults::onGotoRec), Qt::QueuedConnection);
        thread->start(QThread::LowestPriority);
        auto* ui = new PASearchUI(search);
        auto* uiThread = new QThread;
        ui->moveToThread(uiThread);
        connect(uiThread, &QThread::started, ui, &PASearchUI::UpdateUI);
        connect(ui, &PASearchUI::finished, ui, &QObject::deleteLater);
        connect(uiThread, &QThread::finished, uiThread, &QObject::deleteLater);
        uiThread->start(QThread::LowestPriority);
        m_search[t] = search;
        m_searchUI[t] = ui;
        m_searchThread[t] = thread;
        m_searchUIThread[t] = uiThread;
    }
    connect(w->toolBar, &LaToolBar::sig_bnSearchChange, this, &PASubWindowSearch::on_SearchChange);
    connect(w->toolBar, &LaToolBar::sig_bnSearchNext, this, &PASubWindowSearch::next);
}

void PASubWindowSearch::stop() {
    for (int t = 0; t < 2; ++t) {
        PASearch* s = m_search[t];
        if (!s)
            continue;
        disconnect(s, &PASearch::sig_ShowFindingUI, nullptr, nullptr);
        disconnect(s, &PASearch::sig_ShowFindItemsUI, nullptr, nullptr);
        disconnect(s, &PASearch::sig_ShowFindMsg, nullptr, nullptr);
        disconnect(s, &PASearch::sig_FoundRec, nullptr, nullptr);
        // The prodding worker lets go of the search first; then the search
        // ends its pass, so neither reads a list the window frees next.
        if (m_searchUI[t])
            m_searchUI[t]->wake(true);
        if (m_searchUIThread[t])
            m_searchUIThread[t]->wait(3000);
        s->stop();
        if (m_searchThread[t])
            m_searchThread[t]->wait(3000);
        m_search[t] = nullptr;
        m_searchUI[t] = nullptr;
    }
}

int PASubWindowSearch::foundCount(int table) const {
    const PASearch* s = m_search[table & 1];
    return s ? s->foundCount() : -1;
}

bool PASubWindowSearch::foundRecord(int table, int i, int* out) const {
    const PASearch* s = m_search[table & 1];
    return s && s->foundRecord(i, out);
}

void PASubWindowSearch::interrupt() {
    for (int t = 0; t < w->m_iTableCount && t < 2; ++t)
        if (m_search[t])
            m_search[t]->interrupt();
    for (int t = 0; t < w->m_iTableCount && t < 2; ++t)
        if (w->m_pFilterModel[t])
            w->m_pFilterModel[t]->pauseHideWorker();
}

void PASubWindowSearch::startTable(int table, const QString& text, int field, bool useFilter) {
    PASearch* s = m_search[table & 1];
    PADataModel* m = w->m_pModel[table & 1];
    if (!s)
        return;
    // Type names and raw-data texts are matched through the window's protocol.
    setSearchInstance(w->m_session->instance());
    s->start(m, w->m_pFilterModel[table & 1], m ? w->m_session->recordList(table & 1) : nullptr, text, field,
             useFilter && w->m_pFilterModel[table & 1]);
}

void PASubWindowSearch::detachFromRecords() {
    for (int t = 0; t < 2; ++t)
        if (m_search[t])
            m_search[t]->start(nullptr, nullptr, nullptr, QString(), 0, false);
}

void PASubWindowSearch::detach() {
    detachFromRecords();
    w->resultsPart()->resetResultLists(0);
}

void PASubWindowSearch::restartOnRunning() {
    const QString text = m_lastText[w->m_iCurrTable & 1];
    for (int t = 0; t < w->m_iTableCount && t < 2; ++t)
        startTable(t, text, 0, false);
}

void PASubWindowSearch::change(const QString& text, int field) {
    if (m_filling || w->isGraphMode())
        return;
    const int t = w->m_fSingleList ? 0 : w->m_iCurrTable;
    PADataModel* m = w->m_pModel[t];
    if (!m || !m->recordList())
        return;
    if (m->lockedRecordCount() != 0) {
        w->m_fFollowLatest[t] = false;
        if (m_search[t]) {
            if (text == m_lastText[t] && field == m_lastField[t])
                return;
            w->resultsPart()->resetResultLists(0);
            m_lastText[t] = text;
            m_lastField[t] = field;
            startTable(t, text, field, w->filterPart()->isFilterOn() && !text.isEmpty());
        }
        w->m_fFollowLatest[t] = false;
        if (m_searchUI[t])
            m_searchUI[t]->wake(false);
        return;
    }
    startTable(t, text, field, w->filterPart()->isFilterOn() && !text.isEmpty());
}

void PASubWindowSearch::next(bool forward) {
    const int t = w->m_fSingleList ? 0 : w->m_iCurrTable;
    PASearch* s = m_search[t];
    if (!s || w->isGraphMode())
        return;
    QTableView* v = w->currentTableView();
    const int row = v ? v->currentIndex().row() : -1;
    if (forward)
        s->findNext(row);
    else
        s->findPrevious(row);
}

void PASubWindowSearch::reset() {
    const int current = w->m_iCurrTable;
    for (int t = 0; t < w->m_iTableCount && t < 2; ++t) {
        w->m_iCurrTable = t;
        const QString text = m_lastText[t];
        m_lastText[t].clear();
        change(text, m_lastField[t]);
    }
    w->m_iCurrTable = current;
    w->resultsPart()->refreshBookmarkList();
    w->resultsPart()->OnUpdateResultWinData();
}

void PASubWindowSearch::setLast(int table, const QString& text, int field) {
    m_lastText[table & 1] = text;
    m_lastField[table & 1] = field;
}

void PASubWindowSearch::showFinding() {
    if (w->toolBar)
        w->toolBar->stepSearchAnimation();
}

void PASubWindowSearch::showFoundItems() {
    for (int t = 0; t < w->m_iTableCount && t < 2; ++t) {
        QTableView* v = w->m_pTableView[t];
        QAbstractItemModel* m = v ? v->model() : nullptr;
        if (!m)
            continue;
        const int top = v->verticalScrollBar()->value();
        emit m->dataChanged(m->index(top, 0), m->index(top + v->verticalScrollBar()->pageStep(), 0));
    }
}

void PASubWindowSearch::fillFieldList() {
    m_filling = true;
    const int t = w->m_fSingleList ? 0 : w->m_iCurrTable;
    PADataModel* m = w->m_pModel[t];
    LaToolBar* bar = w->toolBar;
    bar->addSearchField(QString());
    if (m && !w->isGraphMode()) {
        bar->addSearchField(PASubWindow::tr("Search All Field  "));
        PAProtocolInstance* instance = w->m_session->instance();
        const PAReportColumns* cols = instance ? instance->mainColumns : nullptr;
        if (t == 1 && instance && instance->secondaryColumns)
            cols = instance->secondaryColumns;
        for (int i = 1; i < m->columnCount(); ++i) {
            const QString name = m->headerData(i, Qt::Horizontal).toString();
            if (name.isEmpty())
                break;
            if (!cols || (i < cols->count() && cols->entryWidth(i) != 0))
                bar->addSearchField(name);
        }
    }
    m_filling = false;
}

void PASubWindowSearch::updateStatus() {
    const int t = w->m_fSingleList ? 0 : w->m_iCurrTable;
    if (m_search[t]) {
        QString text;
        const int state = m_search[t]->message(&text);
        w->statusBarPart()->showSearchState(state, text);
    }
    for (int i = 0; i < 2; ++i) {
        if (m_search[i])
            m_search[i]->wake();
        if (m_searchUI[i])
            m_searchUI[i]->wake(false);
    }
}

// ---- the window's own entries ----

void PASubWindowSearch::on_SearchChange(QString Txt, QLabel*, int iFieldSelect) {
    change(Txt, iFieldSelect);
}

bool PASubWindow::isGraphMode() const {
    return m_iDisplayMode == 1 && m_pChart;
}
