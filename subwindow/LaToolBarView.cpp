// The tool bar's controls that act on the owning window's view: zoom window,
// cursors, include-waveform and window menus, the search field and the
// packet box.
#include "subwindow/LaToolBar.h"

#include "ui_LaToolBar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <cstring>

namespace {

// Move-to entries before the cursor letters; the "Selected Labels" ones
// are for LA windows only.
struct MoveToEntry {
    const char* text;
    // Fixed entries must keep ids below kMoveToCursorBase: applyMoveToVisibility tells them from
    // the cursor entries by that bound alone.
    int data;
    bool laOnly;
};
const MoveToEntry kMoveToEntries[] = {
    {QT_TRANSLATE_NOOP("LaToolBar", "Waveform Start"), 0, false},
    {QT_TRANSLATE_NOOP("LaToolBar", "First Transition"), 1, false},
    {QT_TRANSLATE_NOOP("LaToolBar", "First Trans. on Selected Labels"), 2, true},
    {QT_TRANSLATE_NOOP("LaToolBar", "Waveform End"), 3, false},
    {QT_TRANSLATE_NOOP("LaToolBar", "Last Transition"), 4, false},
    {QT_TRANSLATE_NOOP("LaToolBar", "Last Trans. on Selected Labels"), 5, true},
    {QT_TRANSLATE_NOOP("LaToolBar", "Trigger Position"), 6, false},
};
// Data of the move-to entry of cursor "A"; the letter's code + 4031.
constexpr int kMoveToCursorBase = 4096;

// Include-waveform texts per support kind; the trailing blank belongs to each.
const char* const kWaveformTexts[3][4] = {
    {QT_TRANSLATE_NOOP("LaToolBar", "Hide Waveforms "), QT_TRANSLATE_NOOP("LaToolBar", "Show Waveforms ")},
    {QT_TRANSLATE_NOOP("LaToolBar", "Hide Waveforms "), QT_TRANSLATE_NOOP("LaToolBar", "Show All Waveforms "),
     QT_TRANSLATE_NOOP("LaToolBar", "Show Primary Waveforms "),
     QT_TRANSLATE_NOOP("LaToolBar", "Show Secondary Waveforms ")},
    {QT_TRANSLATE_NOOP("LaToolBar", "No Support Waveforms ")},
};

// Position in the returned list is the selection value used for m_iWaveformSel, so kind 0 gives
// two texts, kind 1 four and kind 2 one. An unknown kind gives an empty list, from which callers
// read an empty caption through value().
QStringList waveformTexts(int kind) {
    QStringList texts;
    if (kind < 0 || kind > 2)
        return texts;
    // Slots a row does not fill are null pointers and are skipped.
    for (const char* t : kWaveformTexts[kind])
        if (t)
            texts << LaToolBar::tr(t);
    return texts;
}

struct WindowEntry {
    // Null marks a separator. The texts are stored untranslated and go through tr() on use, so a
    // language change can apply them again.
    const char* text;
    // Doubles as the command: on_WindowMenuSelected branches on this number, so changing one here
    // means changing the ranges there. The separator's 1 is never put on an action.
    int data;
    const char* icon;
};
const WindowEntry kWindowEntries[] = {
    {QT_TRANSLATE_NOOP("LaToolBar", "Report List"), 0, ":/icon/res/VAV_ShowSearchResult.png"},
    {nullptr, 1, nullptr},
    {QT_TRANSLATE_NOOP("LaToolBar", "Show Both Report"), 2, ":/icon/res/VAV_ShowSplitWin.png"},
    {QT_TRANSLATE_NOOP("LaToolBar", "Show Main Report"), 3, ":/icon/res/VAV_ShowLeftWin.png"},
    {QT_TRANSLATE_NOOP("LaToolBar", "Show Secondary Report"), 4, ":/icon/res/VAV_ShowRightWin.png"},
};
// Extra window entries (run-time windows of a protocol) carry ids from here on.
constexpr int kExtraWindowBase = 256;

// Finds an entry by id, not by position, so callers do not depend on the menu's order. The
// isValid() test matters for id 0: an action without data also converts to 0 and would match.
QAction* actionWithData(QMenu* menu, int data) {
    if (!menu)
        return nullptr;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == data)
            return a;
    return nullptr;
}

const char kSearchFocusStyle[] =
    "QLineEdit { background: rgb(0, 255, 255); selection-background-color: rgb(233, 99, 0); }";

} // namespace

// ---- zoom window ----

void LaToolBar::on_ZoomWndMenuSelected(QAction* pAction) {
    if (!pAction || !m_pZoomWndMenu)
        return;
    // Entries behave as an exclusive group: the chosen one ends up checked even if the click has
    // just toggled it off.
    for (QAction* a : m_pZoomWndMenu->actions())
        if (!a->isSeparator())
            a->setChecked(a == pAction);
    emit sig_UpdateZoomWnd(pAction->data().toInt());
}

// The opposite direction to on_ZoomWndMenuSelected: the view's zoom choice is shown in the menu
// without emitting sig_UpdateZoomWnd, so it does not echo back. A value no entry carries leaves
// all of them unchecked.
void LaToolBar::on_UpdateZoomWnd(int i32ZoomSel) {
    if (!m_pZoomWndMenu)
        return;
    for (QAction* a : m_pZoomWndMenu->actions())
        if (!a->isSeparator())
            a->setChecked(a->data().isValid() && a->data().toInt() == i32ZoomSel);
}

// ---- cursors ----

void LaToolBar::on_CursorUpdate(LPCURSOR_INFO pCursorInfo) {
    // Copy first: both menu updates below read m_CursorInfo, not the argument. A null pointer
    // keeps the last known state and just refreshes the controls from it.
    if (pCursorInfo)
        std::memcpy(&m_CursorInfo, pCursorInfo, sizeof(m_CursorInfo));
    fillDeleteCursorMenu();
    // Adding is blocked only when every cursor slot, the trigger's included, is shown; with a null
    // argument it stays possible.
    bool all = pCursorInfo != nullptr;
    for (int k = 0; all && k < kCursorCount; ++k)
        all = pCursorInfo->fShown[k] != 0;
    ui->bnAddCursor->setEnabled(!all);
    applyMoveToVisibility();
}

// Builds the menu in the form onbnDelCursorMenu_clicked decodes: "Delete All" must stay first and
// each cursor letter must stay the last character of its entry.
void LaToolBar::fillDeleteCursorMenu() {
    // The view reports back while the menu's own entry is still being
    // handled: the old entries go later, not at once.
    for (QAction* a : m_pDelCursorMenu->actions()) {
        // Removed from the menu at once, although deleted later, so the entries added below are
        // not mixed with old ones.
        m_pDelCursorMenu->removeAction(a);
        a->deleteLater();
    }
    m_pDelCursorMenu->addAction(tr("Delete All"));
    for (int k = 0; k < kCursorCount; ++k)
        if (k != kTriggerCursor && m_CursorInfo.fShown[k])
            m_pDelCursorMenu->addAction(tr("Cursor") + QLatin1Char(' ') + QChar(QLatin1Char(char('A' + k))));
    // "Delete All" alone means there is no cursor to delete.
    ui->bnDelCursor->setEnabled(m_pDelCursorMenu->actions().size() > 1);
}

void LaToolBar::retranslateViewControls() {
    // The form's own texts have just been set again: the menus, the
    // include-waveform caption and the packet total take the state back.
    rebuildMoveToMenu();
    // An empty menu has not been filled by a cursor update yet and is left so.
    if (!m_pDelCursorMenu->actions().isEmpty())
        fillDeleteCursorMenu();
    if (!m_fPAMode)
        return;
    // Sets the caption directly: setWaveformDisplayMode would also emit sig_bnIncludeWavefrom,
    // though the selection has not changed.
    ui->bnPaWaveform->setText(waveformTexts(m_iWaveformSupport).value(m_iWaveformSel));
    if (m_pWaveformMenu && m_iWaveformSupport != 2)
        rebuildWaveformMenu();
    ui->bnPaTotalLine->setText(QStringLiteral("/ %1").arg(m_iTotalPackets));
    ui->bnPaLine->setToolTip(tr("Current Packet"));
}

void LaToolBar::onbnDelCursorMenu_clicked(QAction* pAction) {
    if (!pAction)
        return;
    const QList<QAction*> acts = m_pDelCursorMenu->actions();
    if (!acts.isEmpty() && acts.first() == pAction) {
        // One signal for each slot, shown or not. The loop counts slots instead of walking the
        // menu, which may be refilled while a signal is being handled.
        for (int k = 0; k < kCursorCount; ++k)
            if (k != kTriggerCursor)
                emit sigDelCursor_clicked(k);
        return;
    }
    // The cursor index comes from the caption's last character, whatever the translation of the
    // word before it: "Cursor C" gives 'C' - 'A' = 2.
    const QString text = pAction->text();
    if (text.isEmpty())
        return;
    const ushort code = text.at(text.size() - 1).unicode();
    emit sigDelCursor_clicked(int(code > 255 ? 0 : code) - 'A');
}

// Adds an entry for every cursor, hidden ones and the trigger included; applyMoveToVisibility then
// shows the right ones. A cursor update therefore only switches visibility and needs no rebuild.
void LaToolBar::rebuildMoveToMenu() {
    m_pMoveToMenu->clear();
    for (const MoveToEntry& e : kMoveToEntries) {
        if (e.laOnly && m_fPAMode)
            continue;
        m_pMoveToMenu->addAction(tr(e.text))->setData(e.data);
    }
    m_pMoveToMenu->addSeparator();
    for (int k = 0; k < kCursorCount; ++k)
        m_pMoveToMenu->addAction(tr("Cursor") + QLatin1Char(' ') + QChar(QLatin1Char(char('A' + k))))
            ->setData(kMoveToCursorBase + k);
    applyMoveToVisibility();
}

void LaToolBar::applyMoveToVisibility() {
    for (QAction* a : m_pMoveToMenu->actions()) {
        const int d = a->data().toInt();
        if (a->isSeparator() || d < kMoveToCursorBase)
            continue;
        // Undoes the offset given in rebuildMoveToMenu: 4098 is index 2, cursor "C". The bound is
        // tested before fShown is indexed.
        const int k = d - kMoveToCursorBase;
        a->setVisible(k < kCursorCount && m_CursorInfo.fShown[k]);
    }
}

// ---- include waveforms ----

void LaToolBar::setWaveformDisplayMode(int iSel, bool fLabelChange, bool fRefreshDecode) {
    // Single place where a selection is stored, displayed and announced. It emits even when iSel
    // is unchanged, so a caller that wants no repeat must compare first.
    m_iWaveformSel = iSel;
    ui->bnPaWaveform->setText(waveformTexts(m_iWaveformSupport).value(iSel));
    ui->bnPaWaveform->setIcon(QIcon(iSel != 0 ? QStringLiteral(":/icon/res/VAV_ProtocolWaveform.png")
                                              : QStringLiteral(":/icon/res/VAV_ProtocolWaveformHide.png")));
    ui->tbTag->setEnabled(iSel != 0);
    emit sig_bnIncludeWavefrom(iSel, fLabelChange, fRefreshDecode);
}

void LaToolBar::setWaveformSupport(int iKind, int iParam) {
    m_iWaveformSupport = iKind;
    m_iWaveformSupportParam = iParam;
    // Fits the old selection to the new kind: with kind 0, a selection of 3 becomes 1, while 0
    // stays hidden. Kind 2 has one text, so only 0 is left; kind 1 keeps the value.
    int sel = m_iWaveformSel;
    if (iKind == 0)
        sel = (sel == 0 || sel == 1) ? sel : 1;
    else if (iKind == 2)
        sel = 0;
    // Must follow the storing of the kind, which picks the caption, and precede the menu rebuild,
    // which checks the entry matching m_iWaveformSel.
    setWaveformDisplayMode(sel, true, false);
    rebuildWaveformMenu();
}

void LaToolBar::rebuildWaveformMenu() {
    if (m_iWaveformSupport == 2) {
        // Only detaches the menu; the object is kept and attached again when another kind is set.
        ui->bnPaWaveform->setMenu(nullptr);
        m_iWaveformSel = 0;
        return;
    }
    // Created and connected once, then just refilled; connecting on each rebuild would handle one
    // click several times.
    if (!m_pWaveformMenu) {
        m_pWaveformMenu = new QMenu(this);
        connect(m_pWaveformMenu, &QMenu::triggered, this, &LaToolBar::onbnWFTMenu_clicked);
    }
    m_pWaveformMenu->clear();
    const QStringList texts = waveformTexts(m_iWaveformSupport);
    for (int i = 0; i < texts.size(); ++i) {
        QAction* a = m_pWaveformMenu->addAction(texts[i]);
        a->setCheckable(true);
        a->setChecked(i == m_iWaveformSel);
    }
    ui->bnPaWaveform->setMenu(m_pWaveformMenu);
}

void LaToolBar::onbnWFTMenu_clicked(QAction* pAction) {
    if (!pAction || !m_pWaveformMenu)
        return;
    const QList<QAction*> acts = m_pWaveformMenu->actions();
    const int n = acts.size();
    for (QAction* a : acts)
        a->setChecked(a == pAction);
    const int i = acts.indexOf(pAction);
    if (i < 0)
        return;
    const int previous = m_iWaveformSel;
    if (i != previous) {
        // The last visible selection decides what is refreshed. With four entries, going from 2 to
        // 0 differs from it and sends (true, true); going back to 2 matches it, and as the
        // previous selection was 0 sends (false, true). With two entries the way back sends
        // (false, false). A pending selection forces the full form once for a visible choice.
        if ((m_fWaveformSelPending && i != 0) || i != m_iLastWaveformSel) {
            setWaveformDisplayMode(i, true, true);
            m_fWaveformSelPending = false;
        } else {
            setWaveformDisplayMode(i, n > 2 && previous != 0, n > 2);
        }
    }
    // Hiding is not remembered, so showing the same waveforms again can be recognised. Must come
    // after the comparison above.
    if (i != 0)
        m_iLastWaveformSel = i;
}

// ---- window menu ----

void LaToolBar::fillWindowMenu() {
    // The first call builds the entries; later calls only renew their texts, which keeps check
    // marks and extra windows.
    if (!m_pWindowMenu)
        return;
    if (m_pWindowMenu->actions().isEmpty()) {
        for (const WindowEntry& e : kWindowEntries) {
            if (!e.text) {
                m_pWindowMenu->addSeparator();
                continue;
            }
            QAction* a = m_pWindowMenu->addAction(QIcon(QLatin1String(e.icon)), tr(e.text));
            a->setCheckable(true);
            a->setData(e.data);
            a->setChecked(e.data == 0);
        }
        return;
    }
    for (const WindowEntry& e : kWindowEntries)
        if (e.text)
            if (QAction* a = actionWithData(m_pWindowMenu, e.data))
                a->setText(tr(e.text));
}

void LaToolBar::on_WindowMenuSelected(QAction* pAction) {
    if (!pAction)
        return;
    const int index = pAction->data().toInt();
    const bool checked = pAction->isChecked();
    setReportListChecked(index, checked);
    // "Report List" switches four windows together, all with its new check state.
    if (index <= 0) {
        const bool show = index == 0 && checked;
        emit sig_bnShowSearchResult_clicked(show);
        emit sig_bnPaShowTrigger_clicked(show);
        emit sig_bnPaShowStatistic_clicked(show);
        emit sig_bnPaShowBookmark_clicked(show);
    } else if (index >= 2 && index <= 4) {
        // Ids 2, 3 and 4 become 0 for both reports, 1 for the main and 2 for the secondary one.
        emit sig_TableView_Show(index - 2);
    } else if (index >= kExtraWindowBase) {
        emit sig_bnPaShowExtraRuntimeWnd_clicked(index);
    }
}

// Ignores every id but 0, so on_WindowMenuSelected can pass any index. A missing menu is handled
// by actionWithData.
void LaToolBar::setReportListChecked(int iIndex, bool fChecked) {
    if (iIndex != 0)
        return;
    if (QAction* a = actionWithData(m_pWindowMenu, 0))
        a->setChecked(fChecked);
}

void LaToolBar::on_ChangeWindowMenu(QStringList strLst) {
    QAction* main = actionWithData(m_pWindowMenu, 3);
    QAction* second = actionWithData(m_pWindowMenu, 4);
    if (!main || !second)
        return;
    // Fewer than two names bring the default captions back; names after the second are ignored.
    if (strLst.size() >= 2) {
        main->setText(QStringLiteral("Show ") + strLst[0] + QStringLiteral(" Report"));
        second->setText(QStringLiteral("Show ") + strLst[1] + QStringLiteral(" Report"));
    } else {
        main->setText(tr("Show Main Report"));
        second->setText(tr("Show Secondary Report"));
    }
}

// iId must be at least kExtraWindowBase, or the entry is neither routed as an extra window nor
// removed by clearExtraWindowEntries. A repeated id is ignored, even with another name.
void LaToolBar::addExtraWindowEntry(const QIcon& icon, const QString& strName, int iId) {
    if (!m_pWindowMenu || m_lstWindowIds.contains(iId))
        return;
    m_lstWindowNames << strName;
    m_lstWindowIds << iId;
    m_pWindowMenu->addAction(icon, strName)->setData(iId);
}

void LaToolBar::clearExtraWindowEntries() {
    m_lstWindowNames.clear();
    m_lstWindowIds.clear();
    if (!m_pWindowMenu)
        return;
    const QList<QAction*> acts = m_pWindowMenu->actions();
    // Works on a copy of the action list, so removing entries does not disturb the loop. The fixed
    // entries stay, their ids being below the base.
    for (int i = acts.size() - 1; i >= 0; --i) {
        QAction* a = acts[i];
        if (!a->isSeparator() && a->data().isValid() && a->data().toInt() >= kExtraWindowBase) {
            m_pWindowMenu->removeAction(a);
            delete a;
        }
    }
}

// ---- search ----

void LaToolBar::on_bnPaSearchSelect_currentIndexChanged(int index) {
    const QString text = ui->bnPaSearchEdit->text();
    // Index -1 means no field is selected, and without text there is nothing to search again.
    if (!text.isEmpty() && index != -1)
        emit sig_bnSearchChange(text, nullptr, index);
}

// Announces an empty search for the current field; the edit's own text is not touched here.
void LaToolBar::clearSearchText() {
    emit sig_bnSearchChange(QString(), nullptr, ui->bnPaSearchSelect->currentIndex());
}

QString LaToolBar::searchText() const {
    return ui->bnPaSearchEdit->text();
}

void LaToolBar::searchState(QString& strText, int& iField) const {
    strText = ui->bnPaSearchEdit->text();
    iField = ui->bnPaSearchSelect->currentIndex();
}

// Shows one picture per call and returns true on the call that ends a round: steps 0, 1 and 2 give
// false, step 3 gives true and starts over.
bool LaToolBar::stepSearchAnimation() {
    // One set of pictures and one step for all windows: a single search
    // runs at a time. Kept to the end of the program: pixmaps may not
    // outlive the application object.
    static const QList<QPixmap>* const pictures = [] {
        auto* list = new QList<QPixmap>;
        for (int i = 0; i < 4; ++i)
            *list << QPixmap(QStringLiteral(":/image/res/VAV_SearchTxt_%1.png").arg(i));
        *list << QPixmap();
        return list;
    }();
    static int step = 0;
    ui->bnPaSearchLabel->setPixmap(pictures->value(step));
    if (step >= 3) {
        step = 0;
        return true;
    }
    ++step;
    return false;
}

// Only reacts to the search field's events and still passes them on, so the edit handles focus and
// keys as usual.
bool LaToolBar::eventFilter(QObject* pObj, QEvent* e) {
    if (pObj == ui->bnPaSearchEdit) {
        switch (e->type()) {
        case QEvent::FocusIn:
            ui->bnPaSearchEdit->setStyleSheet(QLatin1String(kSearchFocusStyle));
            break;
        case QEvent::FocusOut:
            ui->bnPaSearchEdit->setStyleSheet(QString());
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                ui->bnPaSearchEdit->clear();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(pObj, e);
}

// ---- packet box ----

void LaToolBar::setPacketCount(int iCount) {
    QLabel* total = ui->bnPaTotalLine;
    const QString text = QStringLiteral("/ %1").arg(iCount);
    total->setText(text);
    // Wide enough for the label's own font and margins too, and as high as
    // the layout makes it: a height taken before the first layout hid it.
    total->setFixedWidth(qMax(m_pPacketMetrics->horizontalAdvance(text), total->sizeHint().width()));
    // Also the upper limit on_TextEdited accepts, so it has to follow each change of the record
    // count.
    m_iTotalPackets = iCount;
    // Without records there is no current one: a new protocol or capture
    // does not keep the row number of the last.
    if (iCount <= 0 && !ui->bnPaLine->text().isEmpty()) {
        ui->bnPaLine->clear();
        ui->bnPaLine->setStyleSheet(QString());
    }
    ui->bnPaLine->setEnabled(iCount > 0);
    total->setEnabled(iCount > 0);
}

void LaToolBar::setCurrentPacket(int iPacket) {
    const QString text = QString::number(iPacket);
    // Skipping an equal number avoids a needless setText, which would move the text cursor while
    // the user is in the box.
    if (iPacket < 0 || ui->bnPaLine->text() == text)
        return;
    ui->bnPaLine->setText(text);
    resizePacketBox();
}

void LaToolBar::resizePacketBox() {
    // One width for every number the box takes (an int has at most ten
    // digits), so that the buttons right of it never move.
    QLineEdit* box = ui->bnPaLine;
    const int margins = box->textMargins().left() + box->textMargins().right() + 8;
    // Eleven nines leave room for one digit more than the largest int.
    box->setFixedWidth(m_pPacketMetrics->horizontalAdvance(QStringLiteral("99999999999")) + margins);
}

void LaToolBar::on_TextEdited(QString txt) {
    resizePacketBox();
    // Read as a 64-bit number: a long digit string fails to convert instead
    // of wrapping into the accepted range.
    bool ok = false;
    const qlonglong v = txt.trimmed().toLongLong(&ok);
    // Packet numbers typed here run from 1 to the total: with 500 packets "1" and "500" pass,
    // while "0", "501", "12a" and an empty box get the red border and emit nothing. With a total
    // of 0 no input passes.
    if (ok && v > 0 && v <= m_iTotalPackets) {
        ui->bnPaLine->setStyleSheet(QString());
        // Sends the text as typed; blanks around the number were trimmed only for the check.
        emit sig_bnPALineTextEdited(txt);
    } else {
        ui->bnPaLine->setStyleSheet(QStringLiteral("border: 1px solid red"));
    }
}
