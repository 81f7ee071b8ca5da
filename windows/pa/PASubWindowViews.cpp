// The report tables of the PA window: which list is current, the detail
// text and hint of a record, following the newest record, top and bottom,
// double-click between the lists and copying a row.
#include "widgets/waveform/WaveformArea.h"
#include "subwindow/LaToolBar.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PAFilterPanel.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowModels.h"
#include "windows/pa/PASubWindowFilter.h"
#include "windows/pa/PASubWindowResults.h"
#include "windows/pa/PASubWindowChart.h"
#include "windows/pa/PASubWindowHints.h"
#include "windows/pa/PASubWindowWaveform.h"
#include "windows/pa/PASubWindowStatistics.h"
#include "ui_PA_Report.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDockWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <cstring>

#include "widgets/foundation/vQMessageBox.h"

namespace {
const char kCurrentHeaderStyle[] = "QHeaderView { font-weight:bold; color:rgb(0, 0, 220);}";
constexpr int kHintLines = 20;

const PAReportColumns* layoutOf(const PAProtocolInstance* inst, int list, bool single) {
    if (!inst)
        return nullptr;
    if (list == 1 && !single && inst->secondaryColumns)
        return inst->secondaryColumns;
    return inst->mainColumns;
}
} // namespace

void PASubWindow::setupPanels() {
    for (int t = 0; t < 2; ++t) {
        QTableView* v = m_pTableView[t];
        connect(v, &QTableView::doubleClicked, this,
                [this, t](const QModelIndex& index) { TableViewDBClicked_Proc(index, t); });
        QScrollBar* bar = v->verticalScrollBar();
        connect(bar, &QScrollBar::sliderPressed, this, &PASubWindow::OnScrollBarPress);
        connect(bar, &QScrollBar::sliderReleased, this, &PASubWindow::OnScrollBarRelease);
        connect(bar, &QScrollBar::actionTriggered, this, &PASubWindow::OnScrollBarTriggered);
        m_pHintTimer[t]->setSingleShot(true);
        m_pHintTimer[t]->setInterval(500);
        connect(m_pHintTimer[t], &QTimer::timeout, this, [this, t] { m_hintsPart->onHintTimer(t); });
    }
    // Each table's clicks make its record current; its hovers go to the hints.
    connect(m_ui->tableView, &QTableView::clicked, this,
            [this](const QModelIndex& index) { onTableCurrentChanged(0, index); });
    connect(m_ui->tableView, &QTableView::entered, this,
            [this](const QModelIndex& index) { m_hintsPart->onTableEntered(0, index); });
    connect(m_ui->tableView_2, &QTableView::clicked, this,
            [this](const QModelIndex& index) { onTableCurrentChanged(1, index); });
    connect(m_ui->tableView_2, &QTableView::entered, this,
            [this](const QModelIndex& index) { m_hintsPart->onTableEntered(1, index); });
    for (QTextBrowser* b : {m_ui->detialEdit, m_ui->detailEdit2})
        connect(b, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            if (m_session->instance() && m_session->instance()->handleDetailLink(0, url.toString()))
                refreshDetail();
        });
    connect(this, &PASubWindow::sig_TableView_Show, this, &PASubWindow::onTableView_Show);
    connect(this, &PASubWindow::sig_UpdateStatistics, this, &PASubWindow::refreshStatistics);
    connect(this, &PASubWindow::sig_UpdateDockWidgetGeo, this, &PASubWindow::on_UpdateDockWidgetGeo);
    // The export emits from its own thread: the texts are copied and shown on the GUI thread.
    connect(
        this, &PASubWindow::sig_ShowWarning, this,
        [this](QString& title, QString& text) {
            const QString t = title, x = text;
            QMetaObject::invokeMethod(
                this,
                [this, t, x] {
                    QString a = t, b = x;
                    on_ShowWarning(a, b);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    m_statPart->connectDock();
    connect(m_pNavSaveBtn, &QToolButton::clicked, this, &PASubWindow::on_NavSaveBtnClicked);
    m_pNavSaveBtn->setEnabled(false);
    connectViewSignals();
}

void PASubWindow::connectViewSignals() {
    for (int t = 0; t < 2; ++t) {
        QItemSelectionModel* sel = m_pTableView[t] ? m_pTableView[t]->selectionModel() : nullptr;
        // Once per selection model, as a unique connection would be.
        if (!sel || (sel == m_currentWatched[t] && m_currentWatch[t]))
            continue;
        disconnect(m_currentWatch[t]);
        m_currentWatched[t] = sel;
        m_currentWatch[t] =
            connect(sel, &QItemSelectionModel::currentChanged, this,
                    [this, t](const QModelIndex& current) { onTableCurrentChanged(t, current); });
    }
}

bool PASubWindow::setWindowProtocol(PAProtocolInstance* instance, int code) {
    if (!instance)
        return false;
    int count;
    {
        // The hide workers call the filter the selection rebuilds.
        PAHideHold hold(this);
        count = instance->selectProtocol(code);
    }
    if (!applyReportListCount(instance, count))
        return false;
    // The old editors edited the filters the selection has just freed.
    if (instance == m_session->instance())
        m_filterPart->ResetFilterSettings();
    return true;
}

bool PASubWindow::applyReportListCount(PAProtocolInstance* instance, int count) {
    if (!instance || count <= 0)
        return false;
    if (count == 1) {
        m_fSingleList = true;
        m_iTableCount = 1;
        emit sig_TableView_Show(1);
    } else {
        m_fSingleList = false;
        m_iTableCount = 2;
        emit sig_TableView_Show(0);
    }
    QStringList menu;
    if (count == 2)
        instance->windowMenuTexts(count, &menu);
    emit sig_ChangeWindowMenu(menu);
    m_filterPart->bindBookmarkLists(false);
    return true;
}

void PASubWindow::SetCurrProtocolFieldInfo() {
    for (int i = 0; i < 2; ++i) {
        const PAReportColumns* cols = layoutOf(m_session->instance(), m_fSingleList ? 0 : i, m_fSingleList);
        if (!cols || !m_pModel[i])
            continue;
        QStringList names;
        QList<int> formats;
        for (int c = 0; c < cols->count(); ++c) {
            char name[33] = {};
            cols->entryName(c, name);
            names << QString::fromUtf8(name);
            formats << cols->entryFormat(c);
        }
        m_pModel[i]->setColumnInfo(names, formats);
        m_pModel[i]->resetModel();
    }
}

QVariant PASubWindow::reportCellData(const QModelIndex& index, int list, int role) const {
    if (list < 0 || list > 1 || !index.isValid() || !m_pModel[list])
        return QVariant();
    const qint64 record = pafilter::viewRowToRecord(this, list, index.row());
    if (record < 0 || record > INT_MAX)
        return QVariant();
    PADataModel* m = m_pModel[list];
    return m->data(m->index(int(record), index.column()), role);
}

void PASubWindow::onTableCurrentChanged(int list, const QModelIndex& current) {
    if (m_fSuppressHandler || !m_pModel[list] || m_pModel[list]->rowCount() == 0)
        return;
    if (toolBar && current.isValid())
        toolBar->setCurrentPacket(current.row() + 1);
    const int previous = m_iCurrTable;
    const bool switched = previous != list;
    if (switched) {
        m_statPart->saveTreeState(previous);
    }
    m_iCurrTable = list;
    followCurrentRecord(current, switched);
    if (switched) {
        pafilter::pauseHiding(this, previous);
        refreshStatistics();
        m_statPart->restoreTreeState(list);
    }
    if (m_fLoadingFile)
        m_iCurrTable = previous;
}

void PASubWindow::followCurrentRecord(const QModelIndex& index, bool) {
    const int list = m_iCurrTable & 1;
    m_fFollowLatest[list] = false;
    markCurrentTable();
    const PAReportColumns* cols = layoutOf(m_session->instance(), list, m_fSingleList);
    const int stretch = cols ? cols->firstStretch() : 0;
    if (index.isValid())
        setDetailText(
            reportCellData(index.sibling(index.row(), stretch), list, PADataModel::DetailRole).toString());
    QTableView* v = m_pTableView[list];
    if (v && index.isValid() && v->currentIndex().row() != index.row())
        v->selectRow(index.row());
    // The filter dock shows the editor of the filter index.
    if (QWidget* editor = m_filterPart->filterWidget(m_filterPart->filterIndex())) {
        m_filterPart->showFilterEditor(editor);
        if (m_session->instance())
            m_ui->saFilterWidget->setWidgetResizable(m_session->instance()->isFilterResizable(0));
    }
}

void PASubWindow::markCurrentTable() {
    const int list = m_iCurrTable & 1;
    if (QTableView* v = m_pTableView[list])
        v->horizontalHeader()->setStyleSheet(QLatin1String(kCurrentHeaderStyle));
    if (m_iTableCount == 2)
        if (QTableView* o = m_pTableView[list ^ 1])
            o->horizontalHeader()->setStyleSheet(QString());
    m_fFollowLatest[list] = false;
    m_modelsPart->refreshPcapExportState();
}

PASubWindowHints::PASubWindowHints(PASubWindow* window) : QObject(window), w(window) {}

void PASubWindowHints::onTableEntered(int list, const QModelIndex& index) {
    if (!w->isActiveWindow() || w->noHint)
        return;
    if (index.row() != m_hoverIndex[list].row()) {
        w->m_pHintTimer[list]->start(500);
        QToolTip::hideText();
    }
    m_hoverIndex[list] = index;
}

QString PASubWindowHints::hintText(int list) const {
    const QModelIndex& idx = m_hoverIndex[list & 1];
    QTableView* v = w->m_pTableView[list & 1];
    const QAbstractItemModel* model = v ? v->model() : nullptr;
    if (!idx.isValid() || idx.row() == 0 || !model || model->rowCount() == 0 || idx.model() != model)
        return QString();
    const QString header = model->headerData(idx.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    if (header != QLatin1String("Data") && header != QLatin1String("Data(h)"))
        return QString();
    if (idx.row() >= model->rowCount())
        return QString();
    const PAReportColumns* cols = layoutOf(w->m_session->instance(), list & 1, w->m_fSingleList);
    const int stretch = cols ? cols->firstStretch() : 0;
    return hintCut(
        w->reportCellData(idx.sibling(idx.row(), stretch), list & 1, PADataModel::DetailRole).toString());
}

QString PASubWindowHints::hintCut(const QString& text) {
    int at = -1;
    for (int n = 0; n <= kHintLines; ++n) {
        at = text.indexOf(QLatin1Char('\n'), at + 1);
        if (at < 0)
            return text;
    }
    // More than 20 line feeds: cut before the 21st.
    return text.left(at) + QStringLiteral("\n...");
}

void PASubWindowHints::onHintTimer(int list) {
    w->m_pHintTimer[list]->stop();
    if (w->noHint || !w->isActiveWindow())
        return;
    const QString text = hintText(list);
    if (text.isEmpty())
        return;
    m_hintShown = text;
    QToolTip::setFont(QFont(QStringLiteral("Courier"), 10));
    QToolTip::showText(QCursor::pos(), text, w->m_pTableView[list]);
}

void PASubWindow::setDetailText(const QString& text) {
    QTextBrowser* pane = m_waveformPart->usesSecondDetailPane() ? m_ui->detailEdit2 : m_ui->detialEdit;
    if (text.isEmpty())
        pane->clear();
    else if (Qt::mightBeRichText(text))
        pane->setHtml(text);
    else
        pane->setPlainText(text);
}

void PASubWindow::refreshDetail() {
    const int list = m_iCurrTable & 1;
    QTableView* v = m_pTableView[list];
    if (!v || !v->currentIndex().isValid())
        return;
    const PAReportColumns* cols = layoutOf(m_session->instance(), list, m_fSingleList);
    const QModelIndex cur = v->currentIndex();
    setDetailText(
        reportCellData(cur.sibling(cur.row(), cols ? cols->firstStretch() : 0), list, PADataModel::DetailRole)
            .toString());
}

void PASubWindow::TableViewDBClicked_Proc(const QModelIndex& index, int list) {
    list &= 1;
    if (!index.isValid())
        return;
    const QVariant t = reportCellData(index.sibling(index.row(), 0), list, PADataModel::RawRole);
    if (m_pWaveform && t.isValid())
        m_pWaveform->onSetCenterTimeStamp(t.toULongLong());
    m_fFollowLatest[m_iCurrTable & 1] = false;
    if (m_iTableCount != 2)
        return;
    const qint64 record = pafilter::viewRowToRecord(this, list, index.row());
    const int other = list ^ 1;
    if (record < 0 || !m_pModel[list] || !m_pModel[other])
        return;
    const quint64 time = m_pModel[list]->recordTime(int(record));
    const int pos = m_pModel[other]->findRowByTime(time);
    const int row = pafilter::recordToViewRow(this, other, pos);
    if (row < 0)
        return;
    const int previous = m_iCurrTable;
    m_fSuppressHandler = true;
    m_iCurrTable = other;
    m_resultsPart->onGotoRec(row, other);
    m_iCurrTable = previous;
    m_fSuppressHandler = false;
}

void PASubWindow::onTableView_Show(int mode) {
    m_pTableView[0]->setVisible(mode != 2);
    m_pTableView[1]->setVisible(mode != 1);
    if (mode == 1)
        onTableCurrentChanged(0, QModelIndex());
    else if (mode == 2)
        onTableCurrentChanged(1, QModelIndex());
}

void PASubWindow::on_ShowLatest() {
    const int list = m_iCurrTable & 1;
    if (isCaptureRunning()) {
        // The refresh keeps the newest record in view.
        m_fFollowLatest[list] = true;
        if (isGraphMode())
            m_chartPart->chartFollowLatest();
        return;
    }
    ToBottom(true);
}

void PASubWindow::ToBottom(bool fBottom) {
    if (isGraphMode() && fBottom) {
        m_chartPart->chartFollowLatest();
        return;
    }
    const int list = m_iCurrTable & 1;
    QTableView* v = m_pTableView[list];
    QAbstractItemModel* m = v ? v->model() : nullptr;
    if (!m || m->rowCount() == 0)
        return;
    const int row = fBottom ? m->rowCount() - 1 : 0;
    const QModelIndex idx = m->index(row, qMax(0, m->columnCount() - 1));
    onTableCurrentChanged(list, idx);
    v->setCurrentIndex(idx);
    v->selectRow(row);
    v->scrollTo(idx);
    QScrollBar* bar = v->verticalScrollBar();
    bar->setValue(fBottom ? bar->maximum() : 0);
}

void PASubWindow::OnScrollBarPress() {
    const int list = m_iCurrTable & 1;
    m_fFollowLatest[list] = false;
    if (m_pModel[list])
        m_pModel[list]->setUpdateEnabled(false);
}

void PASubWindow::OnScrollBarRelease() {
    const int list = m_iCurrTable & 1;
    if (m_pModel[list])
        m_pModel[list]->setUpdateEnabled(true);
    QScrollBar* bar = m_pTableView[list]->verticalScrollBar();
    if (bar->value() >= bar->maximum())
        m_fFollowLatest[list] = true;
}

void PASubWindow::OnScrollBarTriggered(int iAction) {
    if (iAction != QAbstractSlider::SliderNoAction)
        m_fFollowLatest[m_iCurrTable & 1] = false;
}

void PASubWindow::doCopyAction() {
    copyCurrentRow();
}

void PASubWindow::copyCurrentRow() {
    const int list = m_iCurrTable & 1;
    QTableView* v = m_pTableView[list];
    QAbstractItemModel* m = v ? v->model() : nullptr;
    if (!m || !m_pModel[list] || m_pModel[list]->rowCount() == 0 || !v->currentIndex().isValid())
        return;
    const int row = v->currentIndex().row();
    const PAReportColumns* cols = layoutOf(m_session->instance(), list, m_fSingleList);
    // The layout's columns as far as the table shows them.
    const int columns = cols ? qMin(cols->count(), m->columnCount()) : m->columnCount();
    QString text;
    for (int c = 0; c < columns; ++c)
        text += m->data(m->index(row, c), Qt::DisplayRole).toString() + QStringLiteral(", ");
    QApplication::clipboard()->setText(text);
}

void PASubWindow::on_UpdateDockWidgetGeo() {
    if (m_dockGeoCountdown == 0)
        for (QDockWidget* d : findChildren<QDockWidget*>()) {
            d->setMinimumSize(0, 0);
            d->setMaximumSize(16777215, 16777215);
        }
    if (m_dockGeoCountdown >= 0)
        --m_dockGeoCountdown;
}

void PASubWindow::on_ShowWarning(QString& title, QString& text) {
    vQMessageBox::warning(nullptr, title, text);
}

void PASubWindow::onRuntimeWidgetSettingChanged() {
    if (!m_session->instance())
        return;
    m_session->instance()->createRuntimeWidget(0, nullptr, 2);
    if (!m_session->settings())
        return;
    QByteArray blob(40960, '\0');
    const int n = m_session->instance()->getParamBlob(blob.data(), blob.size());
    if (n > 0)
        m_session->settings()->setParamBlob(protocolCode, blob.data(), n);
}

void PASubWindow::on_ShowExtraRuntimeWnd(int id) {
    if (id == 256 && m_session->instance() && m_session->instance()->runtimeWidget)
        m_session->instance()->runtimeWidget->setVisible(!m_session->instance()->runtimeWidget->isVisible());
}
