// The right-button menus of the waveform view (label column, measured range,
// information columns), the time-per-division menu and zoom to a range.
#include "engine/foundation/EnvSettings.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "widgets/waveform/MySeparateAction.h"
#include "engine/waveform/TimeBase.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformRows.h"
#include "widgets/waveform/WaveformReadout.h"
#include "widgets/waveform/WaveformInput.h"
#include "widgets/waveform/WaveformMenus.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformLabelSets.h"
#include "widgets/waveform/WaveformHost.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {

// Conditions a menu entry can ask for. They are separate bits, so an entry may need several at
// once, and showContextMenu collects those that hold at the moment of the click.
enum : quint32 {
    MF_SELECTED = 1,
    MF_BUS_SELECTED = 2,
    MF_MULTI_SELECTED = 4,
    MF_DECODERS = 8,
    MF_HAS_ROWS = 16,
    MF_FULL_VIEW = 256,
};

// The text is kept untranslated and goes through WaveformArea::tr when the menu is built, so the
// language in force at that time applies. The id travels as the action's data to
// onRBtnMenuClicked.
struct MenuEntry {
    quint32 needs;
    qint32 id;
    const char* text; // null: separator
    const char* icon;
};

// The order here is the order on screen. The ids are the case labels in onRBtnMenuClicked, so a
// new or renumbered entry needs a change there and in its upper bound of 14.
const MenuEntry kLabelMenu[] = {
    {0, 0, QT_TRANSLATE_NOOP("WaveformArea", "Add Label"), ":/icon/res/VAV_AddLabel.png"},
    {0, 1, QT_TRANSLATE_NOOP("WaveformArea", "Add Parallel Bus"), nullptr},
    {MF_DECODERS, 2, QT_TRANSLATE_NOOP("WaveformArea", "Add Protocol Decode"), nullptr},
    {0, 3, QT_TRANSLATE_NOOP("WaveformArea", "Add All Labels"), nullptr},
    {0, 0, nullptr, nullptr},
    {MF_SELECTED, 4, QT_TRANSLATE_NOOP("WaveformArea", "Delete Label"), ":/icon/res/VAV_DelLabel.png"},
    {MF_HAS_ROWS, 5, QT_TRANSLATE_NOOP("WaveformArea", "Delete All Labels"), nullptr},
    {0, 0, nullptr, nullptr},
    {MF_MULTI_SELECTED, 6, QT_TRANSLATE_NOOP("WaveformArea", "Combine Selected Labels"),
     "://Cursor//res//Cursor//Cur_Combine.png"},
    {MF_BUS_SELECTED, 7, QT_TRANSLATE_NOOP("WaveformArea", "Decompose Selected Label"), nullptr},
    {0, 0, nullptr, nullptr},
    {MF_SELECTED, 8, QT_TRANSLATE_NOOP("WaveformArea", "Add a Copy of Selected Label(s)"), nullptr},
    {0, 9, QT_TRANSLATE_NOOP("WaveformArea", "Import channel label from CSV"), nullptr},
};
const MenuEntry kRangeMenu[] = {
    {0, 10, QT_TRANSLATE_NOOP("WaveformArea", "Zoom Area"), ":/icon/res/ZoomIn.png"},
};
// The ids have to stay consecutive from 11, since the handler turns them into an index into
// fInfoShown. The length of this table is written out as 4 in showContextMenu.
const MenuEntry kColumnMenu[] = {
    {0, 11, QT_TRANSLATE_NOOP("WaveformArea", "Show/Hide Channel"), nullptr},
    {0, 12, QT_TRANSLATE_NOOP("WaveformArea", "Show/Hide Value"), nullptr},
    {MF_FULL_VIEW, 13, QT_TRANSLATE_NOOP("WaveformArea", "Show/Hide Trigger"), nullptr},
    {MF_FULL_VIEW, 14, QT_TRANSLATE_NOOP("WaveformArea", "Show/Hide Activity"), nullptr},
};

} // namespace

WaveformMenus::WaveformMenus(WaveformArea* pView)
    : QObject(pView), m_pView(pView), m_port(*pView), m_session(pView->session()), m_rows(pView->rows()), m_map(pView->mapping()),
      m_readout(pView->readout()), m_labelOps(pView->labelOperations()), m_labelSets(pView->labelSets()),
      m_pTimeDivMenu(new QMenu(pView)) {
    // Connected once here, while fillTimeDivMenu only exchanges the entries of the same menu.
    connect(m_pTimeDivMenu, &QMenu::triggered, this, &WaveformMenus::onTimeDivMenuClicked);
}

// Builds the menu anew for each click, because which entries are enabled depends on the current
// selection and rows. iMenu chooses the table: 0 labels, 1 measured range, 2 information columns;
// other values show nothing.
void WaveformMenus::showContextMenu(const QPoint& point, int iMenu) {
    if (m_session.isEmbedded())
        return;
    // Created on first use and then kept, so the signal is connected once and a choice is not
    // handled twice.
    if (!m_pRBtnMenu) {
        m_pRBtnMenu = new QMenu(m_pView);
        m_pRBtnMenu->setFont(m_port.widget().font());
        connect(m_pRBtnMenu, &QMenu::triggered, this, &WaveformMenus::onRBtnMenuClicked);
    }
    m_pRBtnMenu->clear();
    quint32 flags = MF_FULL_VIEW;
    int selected = 0;
    for (int i = 0; i < m_session.labels().count(); ++i) {
        if (!m_rows.isRowSelected(i))
            continue;
        ++selected;
        flags |= MF_SELECTED;
        if (m_session.labels().row(i).iLabelType == LABEL_BUS)
            flags |= MF_BUS_SELECTED;
    }
    if (selected > 1)
        flags |= MF_MULTI_SELECTED;
    const DecoderPluginLists& plugins = decoderPluginLists();
    if (!plugins.displayNames.isEmpty())
        flags |= MF_DECODERS;
    if (m_session.labels().count() > 0)
        flags |= MF_HAS_ROWS;

    const MenuEntry* table = kLabelMenu;
    int n = int(sizeof kLabelMenu / sizeof kLabelMenu[0]);
    if (iMenu == 1) {
        table = kRangeMenu;
        n = 1;
    } else if (iMenu == 2) {
        table = kColumnMenu;
        n = 4;
    } else if (iMenu != 0) {
        return;
    }
    for (int k = 0; k < n; ++k) {
        const MenuEntry& e = table[k];
        if (!e.text) {
            m_pRBtnMenu->addSeparator();
            continue;
        }
        // All needed bits have to be present. With two rows selected, one of them a bus, and no
        // decoders, flags is 256 + 16 + 4 + 2 + 1 = 279: combining (4) is enabled and protocol
        // decode (8) is not. An entry that needs 0 is always enabled.
        const bool enabled = (flags & e.needs) == e.needs;
        const QString text = WaveformArea::tr(e.text);
        // This entry becomes a submenu with one action per decoder. They share one id, so the
        // handler tells them apart by the action's text.
        if (e.needs & MF_DECODERS) {
            QMenu* sub = m_pRBtnMenu->addMenu(text);
            int caption = 64; // names from a digit or symbol get no caption
            for (const QString& name : plugins.displayNames) {
                const int c = name.isEmpty() ? 0 : name.at(0).toUpper().unicode();
                if (c > caption) {
                    caption = c;
                    sub->addAction(new MySeparateAction(QString(QChar(c)), sub));
                }
                sub->addAction(name)->setData(e.id);
            }
            sub->setEnabled(enabled);
            sub->menuAction()->setEnabled(enabled);
            if (e.icon)
                sub->setIcon(QIcon(QString::fromLatin1(e.icon)));
            continue;
        }
        QAction* a = m_pRBtnMenu->addAction(text);
        a->setData(e.id);
        a->setEnabled(enabled);
        if (e.icon)
            a->setIcon(QIcon(QString::fromLatin1(e.icon)));
    }
    // popup returns at once; the choice arrives later through the triggered signal.
    if (!m_pRBtnMenu->actions().isEmpty())
        m_pRBtnMenu->popup(m_port.widget().mapToGlobal(point));
}

void WaveformMenus::onRBtnMenuClicked(QAction* pAction) {
    if (!pAction)
        return;
    bool ok = false;
    // An action that carries no number leaves ok false and is ignored. The range test also
    // protects the array index computed in the default case.
    const int id = pAction->data().toInt(&ok);
    if (!ok || id < 0 || id > 14)
        return;
    switch (id) {
    case 0:
        m_labelOps.onAddDefaultLabel(true);
        break;
    case 1:
        m_labelOps.onAddDefaultParallelBus(true);
        break;
    case 2:
        m_labelOps.onAddDefaultProtocol(pAction->text());
        break;
    case 3:
        // One publication for the whole batch (a single addition publishes twice).
        m_labelOps.fLabelSignalHold = true;
        for (int ch = 0; ch < m_session.channelCount(); ++ch)
            m_labelOps.onAddDefaultLabel(false);
        m_labelOps.fLabelSignalHold = false;
        m_labelOps.emitChannelMask();
        break;
    case 4:
        m_labelOps.onDeleteBnClicked();
        break;
    case 5: {
        const int rows = m_session.labels().count();
        // With one row or none, the ordinary delete path is used in place of the question about
        // all labels.
        if (rows <= 1) {
            m_labelOps.onDeleteBnClicked();
            break;
        }
        if (!m_labelOps.confirmDelete(WaveformArea::tr("Do you wish to delete all labels?")))
            break;
        // Deletes row 0 as often as there were rows at the start, since the rest move up each
        // time. The fixed count ends the loop even if a row cannot be deleted.
        for (int k = 0; k < rows; ++k)
            m_labelOps.onDelLabel(0, false);
        break;
    }
    case 6: {
        const QVector<int> sel = m_rows.selectedRows();
        if (!sel.isEmpty())
            m_labelOps.mergeSelectedLabels(sel.first());
        break;
    }
    case 7: {
        const QVector<int> sel = m_rows.selectedRows();
        // Goes from the last selected row to the first because splitting a bus adds rows below it.
        // With buses at 1 and 3, splitting row 1 into four first would move the other bus to 6.
        // This needs selectedRows in ascending order.
        for (int k = sel.size() - 1; k >= 0; --k)
            if (m_session.labels().isValidRow(sel[k]) &&
                m_session.labels().row(sel[k]).iLabelType == LABEL_BUS)
                m_labelOps.decomposeBusLabel(sel[k]);
        break;
    }
    case 8:
        m_labelOps.duplicateSelectedLabels();
        break;
    case 9:
        m_labelSets.iCsvImportLine = 0;
        m_labelSets.onLableBtnImportFromCSVClicked();
        break;
    case 10:
        // The two columns may come in either order, as the range can be dragged to the left;
        // zoomToRange accepts both.
        zoomToRange(m_map.xToTime(m_readout.ptRangePress.x()), m_map.xToTime(m_readout.ptRangeLast.x()));
        break;
    default: {
        // Ids 11 to 14 become columns 0 to 3, and the settings written below use the same offset:
        // id 12 toggles fInfoShown[1], stored as setting 12.
        const int k = id - 11;
        m_map.fInfoShown[k] = !m_map.fInfoShown[k];
        for (int c = 0; c < 4; ++c)
            setEnvSetting(11 + c, m_map.fInfoShown[c] ? 1 : 0);
        m_port.relayout(true);
        m_port.requestRepaint();
        break;
    }
    }
}

// Offers a thinned-out list of scales the device can use. The early returns come before the clear,
// so without a host window or a usable rate the previous entries remain.
void WaveformMenus::fillTimeDivMenu() {
    auto* win = dynamic_cast<WaveformHost*>(WaveformArea::findParentSubWindow(&m_port.widget()));
    if (!win)
        return;
    const qint64 rate = win->getDeviceMaxSampleRate(-1);
    // The sample period in picoseconds: 200 MHz gives 5000. A rate above 10^12 would divide to 0
    // and is treated like no rate.
    const quint64 p = rate > 0 ? quint64(1000000000000LL / rate) : 0;
    if (p == 0)
        return;
    m_pTimeDivMenu->clear();
    if (m_map.iZoomLimitIdx < 0)
        m_port.computeZoomLimit();
    for (int i = 0; i <= m_map.iZoomLimitIdx && i < kTimeDivCount; ++i) {
        const quint64 v = TimeDivTable[i];
        // Takes every third step plus the zoom limit itself, so the coarsest scale is offered even
        // off the pattern: a limit of 25 gives 0, 3, up to 24, and 25. Steps not above a hundredth
        // of the sample period, or not above 10000, are left out.
        if ((i % 3 == 0 || i == m_map.iZoomLimitIdx) && v > p / 100 && v > 10000)
            m_pTimeDivMenu->addAction(formatRulerTime(v, false, false, false))->setData(i);
    }
}

void WaveformMenus::zoomToRange(quint64 t1, quint64 t2) {
    const quint64 d = t1 > t2 ? t1 - t2 : t2 - t1;
    m_readout.fRangeShown = false;
    // A fling still running would go on moving the view away from the range. The input part has to
    // be bound through bindLaterParts before this is called.
    m_pInput->stopFling();
    auto* win = dynamic_cast<WaveformHost*>(WaveformArea::findParentSubWindow(&m_port.widget()));
    if (!win || m_map.iPixelsPerDiv <= 0)
        return;
    const qint64 rate = win->getDeviceMaxSampleRate(-1);
    const quint64 p = rate > 0 ? quint64(1000000000000LL / rate) : 0;
    // Divisions across the waveform area, fractions included: 850 pixels at 100 per division are
    // 8.5.
    const double D = double(m_map.rcWave.width()) / double(m_map.iPixelsPerDiv);
    int idx = qBound(0, m_map.iTimeDivIdx, kTimeDivCount - 1);
    // Walks towards finer steps while the view is wider than the range, and stops one step too
    // fine. With 8 divisions, a range of 3000 and steps of 1000, 500 and 200, it stops at 200
    // (1600 wide), and the step back gives 500 (4000 wide).
    while (double(d) < double(TimeDivTable[idx]) * D) {
        if (TimeDivTable[idx] <= p / 100 || idx == 0)
            break;
        --idx;
    }
    // One step back up: the finest step that still holds the range. The
    // coarsest step is the limit.
    m_map.iTimeDivIdx = qMin(idx + 1, kTimeDivCount - 1);
    m_map.i64ViewSpan = quint64(double(TimeDivTable[m_map.iTimeDivIdx]) * D + 0.5);
    // Halves before adding so that two large times cannot overflow; the last term restores the
    // unit lost when both are odd: 5 and 7 give 2 + 3 + 1 = 6.
    const quint64 mid = t1 / 2 + t2 / 2 + (t1 % 2 + t2 % 2) / 2;
    // The times are unsigned, so a range near the start is tested first and the view begins at 0
    // instead of wrapping round.
    m_map.i64ViewLeft = mid > m_map.i64ViewSpan / 2 ? mid - m_map.i64ViewSpan / 2 : 0;
    m_map.fViewChanged = true;
    m_port.requestRepaint();
    m_port.notifyDisplayRangeChange();
}

void WaveformMenus::onTimeDivMenuClicked(QAction* pAction) {
    if (!pAction)
        return;
    const int idx = pAction->data().toInt();
    if (idx < 0 || idx >= kTimeDivCount || m_map.iPixelsPerDiv <= 0)
        return;
    // The centre of the view is taken before the span changes, so that the new scale opens around
    // the same point in time.
    const quint64 mid = m_map.i64ViewLeft + m_map.i64ViewSpan / 2;
    m_map.iTimeDivIdx = idx;
    m_map.i64ViewSpan =
        quint64(double(m_map.rcWave.width()) / m_map.iPixelsPerDiv * double(TimeDivTable[idx]) + 0.5);
    // Near the start the centre cannot be kept: with the centre at 3000 and a span of 10000, half
    // the span is larger, so the view starts at 0 and its centre moves to 5000.
    m_map.i64ViewLeft = m_map.i64ViewSpan / 2 >= mid ? 0 : mid - m_map.i64ViewSpan / 2;
    m_map.fViewChanged = true;
    m_port.requestRepaint();
    m_port.notifyDisplayRangeChange();
}

// Only the address is kept, so the input part has to live as long as zooming to a range is
// possible.
void WaveformMenus::bindLaterParts(WaveformInput& input) {
    m_pInput = &input;
}
