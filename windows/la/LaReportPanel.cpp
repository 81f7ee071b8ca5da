// The report panel of the LA window: one table area that shows the decode
// report of a protocol label, the transition report or the measurement
// table, the two report menus, the enabled states of the report buttons,
// "Goto" and the jump from a double-clicked row to its time in the waveform.
#include "engine/foundation/EnvSettings.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/AdvSearch.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformZoomWindow.h"
#include "windows/la/LaSubWindow.h"
#include "engine/la/decode/LaCustomizeRptHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "widgets/la/decode/LaCustomizeRptSettingDlg.h"
#include "subwindow/LaToolBar.h"
#include "windows/la/LaTransitionReport.h"
#include "engine/la/decode/LaMeasReport.h"
#include "widgets/foundation/VqDrawItemDelegate.h"
#include "widgets/foundation/VqTableView.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QStatusBar>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>
#include <functional>

namespace {

constexpr int kEnvRowNumbers = 7; // "Display Row Number in LA Decode Report"
// Qt::UserRole + 3: under it a row gives its label rows as packed 4-byte integers, unpacked in
// onReportDoubleClicked.
constexpr int kLabelIndexesRole = 259;
const char kCustomizedReport[] = "Customized Report";

// A null model counts as an empty one, so callers can pass a view's model unchecked.
int modelRows(const QAbstractItemModel* m) {
    return m ? m->rowCount() : 0;
}

// Rows measured at each end of a report: times and counts grow down it, so
// its widest texts sit at the start and at the end.
constexpr int kFitRows = 64;
// A column fitted to its texts grows no wider than this; a wider text is
// scrolled to.
constexpr int kFitLimit = 640;

// Width that shows a column's header and texts whole: the text, the view's
// cell margins and the grid line.
int contentWidth(const VqTableView* view, int column) {
    const QAbstractItemModel* m = view->model();
    const QFontMetrics fm(view->font());
    const QTableView* inner = view->innerView();
    // The style's margin plus one pixel on both sides, and one more for the grid line: a style
    // margin of 2 gives 2 * (2 + 1) + 1 = 7.
    const int margins =
        2 * (inner->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, inner) + 1) + 1;
    int widest = view->horizontalHeader()->sectionSizeHint(column);
    // A cell may hold several lines; the widest line counts, not the whole text's length.
    auto measure = [&](int row) {
        const QString text = m->data(m->index(row, column), Qt::DisplayRole).toString();
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, fm.horizontalAdvance(line) + margins);
    };
    const int rows = m->rowCount();
    for (int r = 0; r < qMin(rows, kFitRows); ++r)
        measure(r);
    // Starts no earlier than row 64, so no row is measured twice: of 100 rows it takes 64 to 99,
    // of 1000 rows 936 to 999. A wider text between the two ends is not seen.
    for (int r = qMax(kFitRows, rows - kFitRows); r < rows; ++r)
        measure(r);
    return widest;
}

// Each column at least its given width, wider where its texts need it.
void fitColumns(VqTableView* view, const std::function<int(int)>& givenWidth) {
    if (!view->model())
        return;
    // The limit caps only the measured width. With 110 given, texts of 300 make the column 300 and
    // texts of 900 make it 640, while a given width of 700 stays 700.
    for (int c = 0; c < view->model()->columnCount(); ++c)
        view->setColumnWidth(c, qMax(givenWidth(c), qMin(contentWidth(view, c), kFitLimit)));
}

} // namespace

// When set, it is called with the prepared "Goto" dialog in place of exec(), and its result says
// whether the dialog was accepted.
bool (*LaSubWindow::s_gotoDialogHook)(QInputDialog* dialog) = nullptr;

// Tables shown earlier stay connected, so a header change counts only if its sender is the model
// now in the view; sender() is valid only in a call made by a signal. Passing the present widths
// as the given ones lets columns grow but not shrink.
void LaSubWindow::refitReportColumns() {
    if (m_pDecodeView->model() == sender())
        fitColumns(m_pDecodeView, [this](int c) { return m_pDecodeView->columnWidth(c); });
}

// Needs the session and the timing report's parent widget to exist: the delegate keeps the address
// of the session's cursorInfo, and the new view takes its place in that parent's layout.
void LaSubWindow::buildReportPanel() {
    // Reports of any length: the view lays out one window of rows, and marks
    // the cursors' times in the first column.
    m_pDecodeView = new VqTableView(this);
    m_pDecodeView->setObjectName(QStringLiteral("tvDecodeReport"));
    const QFont font(QStringLiteral("Courier"), 10);
    m_pDecodeView->setFont(font);
    m_pDecodeView->innerView()->setFont(font);
    m_pDecodeView->innerView()->setWordWrap(false);
    m_pDecodeView->innerView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pDecodeView->setItemDelegate(
        new VqDrawItemDelegate(m_pDecodeView, &session->cursorInfo, m_pDecodeView));
    // Widths the user drags on the customised report are kept with it.
    connect(m_pDecodeView, &VqTableView::sig_ColumnWidthChanged, this, [this] {
        // Width changes made by code, as in fitColumns, must not be stored as the user's choice.
        // Hence the test for a held left button, besides the one that the customised report is the
        // table shown.
        if (!m_pCustRpt || m_pDecodeView->model() != m_pCustRpt->report() ||
            !(QGuiApplication::mouseButtons() & Qt::LeftButton))
            return;
        QList<int> widths;
        // Column 0, the time, is left out, so the first stored width belongs to column 1.
        for (int c = 1; c < m_pCustRpt->report()->columnCount(); ++c)
            widths << m_pDecodeView->horizontalHeader()->sectionSize(c);
        m_pCustRpt->setColumnWidths(widths);
    });
    // Inserting at the timing report's own index puts the decode view directly before it.
    if (auto* layout = qobject_cast<QVBoxLayout*>(m_pTimingReport->parentWidget()->layout()))
        layout->insertWidget(layout->indexOf(m_pTimingReport), m_pDecodeView);
    m_pDecodeView->hide();
    // The overview is rendered at the label's width; its pixmap must not
    // hold the window at that width.
    m_pZoomWfm->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_pZoomWfm->setMinimumWidth(1);
    m_pGotoBtn->hide();
    m_pRefreshDecodeBtn->hide();
    m_pTimingReport->hide();
    buildMeasReport();
}

// Must run after buildReportPanel, which creates m_pDecodeView: connecting a null sender only
// prints a warning and would leave double clicks without effect.
void LaSubWindow::connectReportPanel() {
    connect(session, &LaCaptureSession::sig_UpdateDecodeReport, this, &LaSubWindow::onReportWindowUpdate);
    connect(session, &LaCaptureSession::sig_ShowLastSelectedReport, this, &LaSubWindow::onShowLastSelReport);
    connect(waveform, &WaveformArea::sig_UpdateTimeStamp, this, &LaSubWindow::onReportWindowScrollTS);
    connect(waveform, &WaveformArea::sig_LabelUpdate, this, &LaSubWindow::on_LabelChanged);
    connect(waveform, &WaveformArea::sig_DecodeLabelUpdate, this, &LaSubWindow::on_DecodeLabelModified);
    connect(waveform, &WaveformArea::sig_CursorMoved, this, &LaSubWindow::on_CursorMoved);
    for (QTableView* t : {m_pMeasReportView, m_pTimingReport})
        connect(t, &QTableView::doubleClicked, this, &LaSubWindow::onReportDoubleClicked);
    connect(m_pDecodeView, &VqTableView::doubleClicked, this, &LaSubWindow::onReportDoubleClicked);
    connect(m_pMeasReportView, &QTableView::clicked, this, &LaSubWindow::on_tbMeasReport_clicked);
    // The combo box signals an index, but reports are selected by name, so the text is looked up
    // here.
    connect(m_pReportSelect, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { onDecodeReportSel(m_pReportSelect->itemText(i)); });
    connect(m_pTransRptMenu, &QMenu::triggered, this, &LaSubWindow::onTransRptMenuSel);
    connect(m_pDecodeRptMenu, &QMenu::triggered, this, &LaSubWindow::onDecodeRptMenuSel);
    connect(m_pRefreshDecodeBtn, &QToolButton::clicked, this, &LaSubWindow::on_bnRefreshDecode_clicked);
    connect(m_pMeasRptBtn, &QToolButton::clicked, this, &LaSubWindow::on_tbMeasRpt_clicked);
    connect(m_pGotoBtn, &QToolButton::clicked, this, &LaSubWindow::on_tbGoto_clicked);
    connect(m_pSaveReportBtn, &QToolButton::clicked, this, &LaSubWindow::on_tbSaveReport_clicked);
    connect(m_pZoomRedirector, &EventRedirector::sigMouseEvent, this, &LaSubWindow::onZoomWndMouseEvent);
    connect(toolBar, &LaToolBar::sig_UpdateZoomWnd, this, &LaSubWindow::onUpdateZoomWindow);
    waveform->zoomWindow().setZoomWidget(m_pZoomWfm);
}

// The view and the search let go of the model before it is deleted, or both would keep a dangling
// pointer. With the pointer back at null, showTransitionReport creates a new report when next
// asked.
void LaSubWindow::deleteTransitionReport() {
    if (m_pDecodeView && m_pDecodeView->model() == m_pTransReport) {
        m_pDecodeView->setModel(nullptr);
        updateSearchTable();
    }
    delete m_pTransReport;
    m_pTransReport = nullptr;
}

// Kind 1 is the transition report, 2 the decode report and 3 the measurement table. Kind 0 is
// judged by the transition report as well; the remaining kinds have no rows to go to.
bool LaSubWindow::currentReportHasRows() const {
    switch (m_iReportKind) {
    case 0:
    case 1:
        return m_pTransReport && m_pTransReport->rowCount() > 0;
    case 2:
        return modelRows(m_pDecodeView->model()) > 0;
    default:
        return false;
    }
}

void LaSubWindow::updateReportButtons(bool fBusy) {
    m_fReportBusy = fBusy;
    const bool rows = currentReportHasRows();
    const bool menuEntries = !m_pDecodeRptMenu->actions().isEmpty();
    if (fBusy) {
        m_pTransReportBtn->setEnabled(false);
        m_pDecodeRptBtn->setEnabled(false);
        m_pDecodeView->setEnabled(false);
    } else {
        m_pTransReportBtn->setEnabled(session->sampleCount() > 0);
        m_pDecodeView->setEnabled(true);
        m_pDecodeRptBtn->setEnabled(menuEntries);
    }
    m_pGotoBtn->setEnabled(rows);
    m_pRefreshDecodeBtn->setEnabled(rows);

    // State 1 means that a table is set or work is running. A repeated 0 ends here with nothing
    // left to change, while the first 0 after a busy spell goes on and enables the save and
    // measurement buttons again.
    const int state = (m_pDecodeView->model() != nullptr) || fBusy ? 1 : 0;
    if (state == m_iReportCtlState && state == 0)
        return;
    m_iReportCtlState = state;
    if (!fBusy && menuEntries) {
        m_pDecodeRptBtn->setEnabled(true);
        m_pGotoBtn->setEnabled(rows);
    } else {
        m_pDecodeRptBtn->setEnabled(false);
    }
    m_pSaveReportBtn->setEnabled(!fBusy);
    m_pMeasRptBtn->setEnabled(!fBusy);
}

// Takes over a decode table: puts its name on the report button, shows it unless the transition
// report holds the panel, and rebuilds the report menu in either case. An empty name or a null
// table leaves the button with its icon only.
void LaSubWindow::onReportWindowUpdate(QString strName, QAbstractTableModel* pTable, int* piSizeHint) {
    // The advanced search over the shown table comes with its handler.
    if ((m_iReportKind != 0 && m_iReportKind != 2) || strName.isEmpty() || !pTable) {
        m_pDecodeRptBtn->setText(QString());
        m_pDecodeRptBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m_pRefreshDecodeBtn->hide();
    } else {
        m_pDecodeRptBtn->setText(strName);
        m_pDecodeRptBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_pRefreshDecodeBtn->show();
        m_pRefreshDecodeBtn->setEnabled(true);
    }

    // While the transition report is shown (kind 1), a finished decode must not replace it; then
    // only the buttons and the menu follow.
    const bool shown = m_iReportKind != 1;
    if (shown) {
        // A null table empties the view. The connection below is unique because the same table can
        // be handed over repeatedly; Qt supports that check for member functions but not for
        // lambdas.
        m_pDecodeView->setModel(pTable);
        // The time format follows the decode, and with it the first title
        // ("Timestamp (hh:mm:ss.ms.us.ns)"): its column grows to it.
        if (pTable)
            connect(pTable, &QAbstractItemModel::headerDataChanged, this, &LaSubWindow::refitReportColumns,
                    Qt::UniqueConnection);
        m_pDecodeView->verticalHeader()->setVisible(getEnvSetting(kEnvRowNumbers).toBool());
        m_pDecodeView->show();
        m_pGotoBtn->show();
        m_pGotoBtn->setEnabled(modelRows(pTable) > 0);
        m_pMeasReportView->hide();
        m_pTimingReport->hide();
        m_iReportKind = 2;
    }

    // Built anew at each update so that the entries match the present decode labels; clear() also
    // deletes the actions the menu owns.
    m_pDecodeRptMenu->clear();
    const QStringList names = session->decodeLabelNames();
    for (const QString& name : names) {
        QAction* a = m_pDecodeRptMenu->addAction(name);
        a->setCheckable(true);
        a->setChecked(pTable && name == strName);
    }
    // Must stay the last entry, since onDecodeRptMenuSel knows it by position and not by text:
    // with two labels it is entry 2 of 0 to 2. Without labels the menu stays empty and its button
    // disabled.
    if (!names.isEmpty()) {
        QAction* a = m_pDecodeRptMenu->addAction(tr(kCustomizedReport) + QStringLiteral("..."));
        a->setCheckable(true);
        a->setChecked(pTable && strName == QLatin1String(kCustomizedReport));
    }
    m_pDecodeRptBtn->setMenu(m_pDecodeRptMenu);
    m_pDecodeRptBtn->setEnabled(!m_pDecodeRptMenu->actions().isEmpty());
    m_pGotoBtn->setEnabled(modelRows(pTable) > 0);

    if (piSizeHint && shown && pTable) {
        fitColumns(m_pDecodeView, [piSizeHint](int i) {
            // The hints start at column 1, so the array needs one entry fewer than the table has
            // columns. The time column and zero hints count as 100, and a tenth is added: 100
            // becomes 110.
            const int hint = i == 0 ? 100 : (piSizeHint[i - 1] ? piSizeHint[i - 1] : 100);
            return int(hint * 1.1);
        });
    } else if (piSizeHint && !shown) {
        return;
    }
    // Comes last because both calls read what was set above: the report kind, the view's model and
    // which view is hidden.
    if (shown) {
        updateReportButtons(false);
        updateSearchTable();
    }
}

void LaSubWindow::onDecodeRptMenuSel(QAction* pAction) {
    // Set before the session is asked for the report: onReportWindowUpdate would not show the
    // table while the kind is still 1.
    m_iReportKind = 2;
    const QList<QAction*> actions = m_pDecodeRptMenu->actions();
    const int pos = actions.indexOf(pAction);
    if (pos < 0)
        return;
    if (pos == actions.size() - 1) {
        // The column dialog is not opened during a decode; the user gets a hint instead.
        if (session->isDecoding()) {
            waveform->showHintMessage(tr("Another decoder is processing, please try again later"));
            return;
        }
        if (!LaCustomizeRptSettingDlg::editColumns(*m_pCustRpt, m_pCustView, this))
            return;
        // The report's hand-over rebuilt the menu: its old entries are gone.
        setModified(true);
        for (QAction* a : m_pTransRptMenu->actions())
            a->setChecked(false);
        return;
    } else {
        onDecodeReportSel(pAction->text());
    }
    for (QAction* a : actions)
        a->setChecked(a == pAction);
    for (QAction* a : m_pTransRptMenu->actions())
        a->setChecked(false);
}

void LaSubWindow::onDecodeReportSel(QString strName) {
    session->selectDecodeReport(strName);
}

// An empty combo box has an empty text, which selects nothing.
void LaSubWindow::onShowLastSelReport() {
    const QString name = m_pReportSelect->currentText();
    if (!name.isEmpty())
        onDecodeReportSel(name);
}

void LaSubWindow::onTransRptMenuSel(QAction* pAction) {
    const QList<QAction*> actions = m_pTransRptMenu->actions();
    const int pos = actions.indexOf(pAction);
    for (QAction* a : actions)
        a->setChecked(a == pAction);

    QVector<int> rows;
    // The second entry takes the rows selected in the waveform, any other entry all labels.
    if (pos == 1) {
        rows = waveform->selectedRows();
    } else {
        for (int i = 0; i < session->labels().count(); ++i)
            rows.append(i);
    }
    showTransitionReport(rows);
}

void LaSubWindow::showTransitionReport(QVector<int> rows) {
    // One report object is reused for each build until deleteTransitionReport removes it.
    if (!m_pTransReport)
        m_pTransReport = new LaTransitionReport(this);
    const quint64 start = session->captureStartTime();
    // A negative sample rate is raised to 0 before the cast; as an unsigned number, -1 would turn
    // into the largest 64-bit value.
    m_pTransReport->updateTimeFormat(&start, quint64(qMax<qint64>(0, sampleRate())));
    // build() gets a bare pointer without a count, so -1 ends the list: rows 2 and 5 are passed as
    // 2, 5, -1, and an empty choice as -1 alone. The vector is taken by value, so the caller's
    // list is not changed.
    rows.append(-1);
    m_pTransReport->setActivity(session->activityStore());
    m_pTransReport->build(session->sampleStore(), session->labels().records(), rows.constData(),
                          session->triggerPosition(), false);
    if (m_pTransReport->isTruncated())
        statusBar()->showMessage(m_pTransReport->limitMessage());

    m_pDecodeView->setModel(m_pTransReport);
    m_pDecodeView->verticalHeader()->setVisible(getEnvSetting(kEnvRowNumbers).toBool());
    m_pDecodeView->show();
    m_pGotoBtn->show();
    m_pGotoBtn->setEnabled(m_pTransReport->rowCount() > 0);
    m_pRefreshDecodeBtn->hide();
    m_pMeasReportView->hide();
    m_pTimingReport->hide();
    fitColumns(m_pDecodeView, [](int) { return 110; });

    // Set before updateReportButtons, which picks the table whose rows it counts by this kind.
    // From here on onReportWindowUpdate leaves the view alone.
    m_iReportKind = 1;
    for (QAction* a : m_pDecodeRptMenu->actions())
        a->setChecked(false);
    m_pDecodeRptBtn->setText(QString());
    m_pDecodeRptBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
    updateReportButtons(false);
    updateSearchTable();
}

// The decode view is only hidden and keeps its model, so going by a set model alone would not tell
// which report is on screen.
void LaSubWindow::on_tbMeasRpt_clicked() {
    m_pDecodeView->hide();
    m_pTimingReport->hide();
    m_pRefreshDecodeBtn->hide();
    m_pGotoBtn->hide();
    m_pMeasReportView->show();
    showMeasReportModel();
    refreshMeasReport();
    m_pMeasReport->startRefreshTimer();
    for (QAction* a : m_pDecodeRptMenu->actions())
        a->setChecked(false);
    updateReportButtons(false);
    m_iReportKind = 3;
    updateSearchTable();
}

// The measurement table comes first if it is not hidden. isHidden() tells only whether the view
// itself was hidden, so a report still counts as shown while the window around it is not visible.
QAbstractItemModel* LaSubWindow::shownReportModel() const {
    if (!m_pMeasReportView->isHidden())
        return m_pMeasReportView->model();
    return m_pDecodeView->isHidden() ? nullptr : m_pDecodeView->model();
}

// To be called after each change of the shown view or its model, so that the search works on the
// table the user sees.
void LaSubWindow::updateSearchTable() {
    m_pSearch->setSearchTable(shownReportModel(), true);
}

void LaSubWindow::showSearchCell(qint64 row, int column) {
    QAbstractItemModel* model = shownReportModel();
    // A match may lie beyond the end of the table now shown and is then dropped. Passing the check
    // also means that the row fits the cast to int below.
    if (!model || row < 0 || row >= model->rowCount())
        return;
    const QModelIndex idx = model->index(int(row), column);
    if (model == m_pMeasReportView->model()) {
        m_pMeasReportView->setCurrentIndex(idx);
        m_pMeasReportView->scrollTo(idx);
    } else {
        m_pDecodeView->ensureRowVisible(idx);
    }
}

void LaSubWindow::onSearchStart(bool fUpward) {
    QAbstractItemModel* model = shownReportModel();
    QModelIndex at;
    if (model && model == m_pMeasReportView->model())
        at = m_pMeasReportView->currentIndex();
    else if (model)
        at = m_pDecodeView->currentIndex();
    // The search starts at the current cell, or at row 0, column 0 if there is none or no report
    // is shown.
    m_pSearch->startSearch(fUpward, at.isValid() ? at.row() : 0, at.isValid() ? at.column() : 0);
}

void LaSubWindow::onSearchEnd() {
    qint64 row = 0;
    int column = 0;
    // Without a match the view stays where it is; the same holds in onSearchJump for an index that
    // has no match.
    if (m_pSearch->nextMatch(&row, &column))
        showSearchCell(row, column);
}

void LaSubWindow::onSearchJump(int iIndex) {
    qint64 row = 0;
    int column = 0;
    if (m_pSearch->matchAt(iIndex, &row, &column))
        showSearchCell(row, column);
}

void LaSubWindow::on_tbGoto_clicked() {
    const QAbstractItemModel* model = m_pDecodeView->model();
    // Kinds 3 and 4 are not shown in the decode view, whose model may still be one left from
    // before.
    if (m_iReportKind == 3 || m_iReportKind == 4 || !model)
        return;
    const int rows = model->rowCount();
    QInputDialog dlg(this);
    dlg.setFont(QFont(QStringLiteral("Arial"), 9));
    dlg.setStyleSheet(QStringLiteral("font: 9pt \"Arial\";"));
    dlg.setWindowFlags(dlg.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dlg.setWindowTitle(tr("Goto"));
    dlg.setInputMode(QInputDialog::IntInput);
    dlg.setLabelText(tr("Go to row number") + QLatin1Char(' ') + tr("(%1 to %2):").arg(1).arg(rows));
    // An empty report still gets the valid range 1 to 1; accepting it moves nothing, since
    // ensureReportRowVisible turns row 0 away.
    dlg.setIntRange(1, qMax(1, rows));
    const QModelIndex current = m_pDecodeView->currentIndex();
    // The dialog counts rows from 1, the model from 0.
    dlg.setIntValue(current.isValid() ? current.row() + 1 : 1);
    const bool ok = s_gotoDialogHook ? s_gotoDialogHook(&dlg) : dlg.exec() == QDialog::Accepted;
    if (ok)
        gotoReportRow(dlg.intValue());
}

void LaSubWindow::gotoReportRow(int v) {
    if (!m_pDecodeView->model() || v < 1)
        return;
    // Scrolls first, then makes sure that the row is in view. For 500 in a report of 200 rows the
    // scroll bar stops at its maximum and the second call ignores row 499.
    m_pDecodeView->verticalScrollBar()->setValue(v - 1);
    ensureReportRowVisible(v - 1);
}

void LaSubWindow::ensureReportRowVisible(int iRow) {
    const QAbstractItemModel* model = m_pDecodeView->model();
    if (!model || iRow < 0 || iRow >= model->rowCount())
        return;
    m_pDecodeView->ensureRowVisible(model->index(iRow, 0));
}

void LaSubWindow::onReportDoubleClicked(QModelIndex index) {
    if (!index.isValid())
        return;
    if (m_iReportKind == 4) {
        const QByteArray bytes = index.data(kLabelIndexesRole).toByteArray();
        // Each 4 bytes are one row number in the machine's byte order; an incomplete rest is
        // ignored, so 10 bytes give two rows. memcpy is used because the bytes need not be aligned
        // for an integer.
        for (int k = 0; k + 4 <= bytes.size(); k += 4) {
            qint32 row;
            std::memcpy(&row, bytes.constData() + k, 4);
            // Numbers outside the present labels are skipped. The rows are added to the selection,
            // which is not cleared here.
            if (row >= 0 && row < session->labels().count())
                waveform->setRowSelected(row, true);
        }
    }
    // In kinds 3 and 4 the clicked cell itself is asked for its time; in the other reports column
    // 0 holds it, so a double click anywhere in the row jumps to the same time.
    const QModelIndex source =
        m_iReportKind == 3 || m_iReportKind == 4 ? index : index.sibling(index.row(), 0);
    bool ok = false;
    const qlonglong ts = source.data(LaDecodeReport::TimePsRole).toLongLong(&ok);
    if (!ok || ts < 0)
        return; // a row without a time moves nothing
    // Forgets the last scroll time before the jump is signalled; -1 cannot be mistaken for a time,
    // as negative ones were turned away above.
    m_i64LastScrollTs = -1;
    emit UpdateDisplayTS(ts);
}
