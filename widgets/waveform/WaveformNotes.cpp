// The view's user notes: the note menu, placing a note by dragging its area,
// showing, colouring, finding and removing notes, their marks on the
// waveform, and their passage through capture files.
#include "widgets/waveform/LaUserComment.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformNotes.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

// Keeps up to kMaxNotes notes as two parallel stores, the records in m_notes and their floating
// windows in pNoteWidget. A note starts in the menu, which arms iNoteMode to 1; a press makes it
// 2, and the release sets it back to 0 and builds the record, then the window. Menu actions carry
// the note's index, so whatever adds, removes or moves a note must rebuild the menu through
// onReloadUserCommentMenu().
WaveformNotes::WaveformNotes(WaveformArea* pView)
    : QObject(pView), m_pView(pView), m_port(*pView), m_session(pView->session()), m_map(pView->mapping()),
      m_pNoteMenu(new QMenu(pView)) {}

WaveformNotes::~WaveformNotes() {
    // Must run here in the body, while m_notes still exists: the windows read the records that
    // m_notes holds.
    deleteNoteWidgets();
}

// Deleting a window fires the destroyed handler from connectNoteWidget, which already nulls the
// slot. Empty slots are harmless, since deleting null does nothing, so a second call has no
// effect.
void WaveformNotes::deleteNoteWidgets() {
    for (LaUserComment*& w : pNoteWidget) {
        delete w;
        w = nullptr;
    }
}

void WaveformNotes::pressPlacement(const QPoint& p) {
    if (iNoteMode == 1) {
        // Both corners start at the press point, so a click without a drag still leaves a defined,
        // one-point area.
        ptNote1 = ptNote2 = p;
        iNoteMode = 2;
    }
}

bool WaveformNotes::dragPlacement(const QPoint& p) {
    if (iNoteMode != 2)
        return false;
    ptNote2 = p;
    return true;
}

void WaveformNotes::releasePlacement(const QPoint& p) {
    if (iNoteMode != 2)
        return;
    ptNote2 = p;
    // The mode is reset before the note is made, so a repaint from here on draws no rubber band.
    iNoteMode = 0;
    onFinishAddComment();
}

void WaveformNotes::onCommentAdd() {
    auto* a = qobject_cast<QAction*>(sender());
    // This toggles: choosing an add entry while a note is already armed disarms it again instead
    // of starting a second one.
    iNoteMode = iNoteMode == 0 ? 1 : 0;
    // Both add entries share this slot; the action's data tells them apart, and anything but
    // NOTE_PICTURE counts as text.
    iNoteKind = a && a->data().toInt() == NOTE_PICTURE ? NOTE_PICTURE : NOTE_TEXT;
    m_port.widget().setCursor(Qt::CrossCursor);
    m_port.requestRepaint();
}

void WaveformNotes::onFinishAddComment() {
    // The menu disables its add entries when the list is full, but the list is asked again because
    // the note is only made after the drag.
    if (!m_notes.canAdd()) {
        onReloadUserCommentMenu();
        return;
    }
    QRect rc;
    auto note = m_notes.makeNote(iNoteKind, ptNote1, ptNote2, m_map.i64ViewLeft, m_map.i64ViewSpan,
                                 m_map.rcWave.width(), m_map.rcWave.left(), m_map.iVScrollOffset, &rc);
    // The count before add() is the new note's index and so also its window slot. The raw pointer
    // is taken before the move, which leaves the local owner empty.
    const int slot = m_notes.count();
    COMMENT_INFO* p = note.get();
    m_notes.add(std::move(note));
    if (p->iType == NOTE_PICTURE)
        onFinishAddCommentPic(p, rc, slot);
    else
        onFinishAddCommentText(p, rc, slot);
}

namespace {
// Only the origin is translated, the size stays. mapTo() needs sub to be an ancestor of the view.
QRect toSubWindow(WaveformArea* view, QWidget* sub, const QRect& rc) {
    return QRect(view->mapTo(sub, rc.topLeft()), rc.size());
}
} // namespace

void WaveformNotes::onFinishAddCommentText(LPCOMMENT_INFO pCmt, QRect rect, int iCmtIdx) {
    addNoteWidget(pCmt, rect, iCmtIdx, false);
}

void WaveformNotes::onFinishAddCommentPic(LPCOMMENT_INFO pCmt, QRect rect, int iCmtIdx) {
    addNoteWidget(pCmt, rect, iCmtIdx, true);
}

// Gives a new record its window. The rectangle comes in view coordinates and is stored in those of
// the sub-window, the window's parent, which is also how recreateNotesFromLaw() reads it back.
// iCmtIdx must be the record's index in m_notes.
void WaveformNotes::addNoteWidget(LPCOMMENT_INFO pCmt, const QRect& rect, int iCmtIdx, bool picture) {
    QWidget* sub = WaveformArea::findParentSubWindow(m_pView);
    const QRect r = sub == m_pView ? rect : toSubWindow(m_pView, sub, rect);
    pCmt->iX = r.x();
    pCmt->iY = r.y();
    pCmt->iWidth = r.width();
    pCmt->iHeight = r.height();
    LaUserComment* w = picture ? static_cast<LaUserComment*>(new LaUserComment_Pic(pCmt, r, m_pView, sub))
                               : new LaUserComment_Text(pCmt, r, m_pView, sub);
    pNoteWidget[iCmtIdx] = w;
    w->show();
    connectNoteWidget(w);
    onReloadUserCommentMenu();
}

void WaveformNotes::connectNoteWidget(LaUserComment* w) {
    // The sub-window may delete its children before the view.
    connect(w, &QObject::destroyed, this, [this, w] {
        for (LaUserComment*& p : pNoteWidget)
            if (p == w)
                p = nullptr;
    });
    // The menu shows each note's title, so a change made in the window has to rebuild it.
    connect(w, &LaUserComment::sig_DataChanged, this, &WaveformNotes::onReloadUserCommentMenu);
    // Queued: the window is deleted after its own click handler has returned.
    connect(w, &LaUserComment::sig_CommentDelete, this, &WaveformNotes::onDelUserComment,
            Qt::QueuedConnection);
    // The window is the receiver here, so Qt drops this connection by itself when the window is
    // destroyed.
    connect(m_pView, &WaveformArea::sig_DisplayRangeChange, w, &LaUserComment::onWfmAreaTSChanged);
}

// Rebuilds the menu from scratch: clear() drops the old actions, whose stored indexes may no
// longer fit the list.
void WaveformNotes::onReloadUserCommentMenu() {
    m_pNoteMenu->clear();
    const bool room = m_notes.canAdd();
    QAction* a =
        m_pNoteMenu->addAction(WaveformArea::tr("Add Text Note"), this, &WaveformNotes::onCommentAdd);
    a->setData(NOTE_TEXT);
    a->setEnabled(room);
    a = m_pNoteMenu->addAction(WaveformArea::tr("Add Picture"), this, &WaveformNotes::onCommentAdd);
    a->setData(NOTE_PICTURE);
    a->setEnabled(room);
    m_pNoteMenu->addSeparator();
    for (int i = 0; i < m_notes.count(); ++i) {
        const COMMENT_INFO* n = m_notes.at(i);
        QMenu* sub = m_pNoteMenu->addMenu(n->title());
        a = sub->addAction(WaveformArea::tr("Show"), this, &WaveformNotes::onCommentShowHide);
        a->setCheckable(true);
        a->setChecked(n->iShow != 0);
        a->setData(i);
        sub->addAction(WaveformArea::tr("Remove"), this, &WaveformNotes::onCommentDelete)->setData(i);
        sub->addAction(WaveformArea::tr("Move to mark area"), this, &WaveformNotes::onCommentGoto)
            ->setData(i);
        onCreateCommentColorSelector(sub->addMenu(WaveformArea::tr("Color")), i);
    }
    m_pNoteMenu->addSeparator();
    m_pNoteMenu->addAction(WaveformArea::tr("Remove all notes"), this, &WaveformNotes::onDelAllUserComment)
        ->setEnabled(m_notes.count() > 0);
}

// Packs note and colour into one integer, the index in the low 16 bits and the colour above: note
// 3 with colour 5 stores 3 + 5 * 65536 = 327683.
void WaveformNotes::onCreateCommentColorSelector(QMenu* pMenu, int iIndex) {
    pMenu->setStyleSheet(QStringLiteral("icon-size: 80px 20px;height: %1px; width: %2px;").arg(432).arg(84));
    for (int k = 0; k < 16; ++k) {
        QPixmap swatch(80, 20);
        swatch.fill(QColor(QRgb(noteColor(k))));
        QAction* a = pMenu->addAction(QIcon(swatch), QString());
        a->setData(iIndex + k * 65536);
    }
    connect(pMenu, &QMenu::triggered, this, &WaveformNotes::onCommentColorChange);
}

void WaveformNotes::onCommentColorChange(QAction* pAction) {
    const int d = pAction ? pAction->data().toInt() : -1;
    // Undoes the packing: 327683 % 65536 is note 3 and 327683 / 65536 is colour 5. Without an
    // action d is -1, and nothing is changed.
    COMMENT_INFO* n = m_notes.at(d % 65536);
    if (!n || d < 0)
        return;
    n->iColorIdx = (d / 65536) % 16;
    m_port.requestRepaint();
}

void WaveformNotes::onCommentShowHide() {
    auto* a = qobject_cast<QAction*>(sender());
    const int i = a ? a->data().toInt() : -1;
    COMMENT_INFO* n = m_notes.at(i);
    if (!n || !pNoteWidget[i])
        return;
    // Qt flips a checkable action before it emits triggered, so isChecked() is already the state
    // wanted.
    pNoteWidget[i]->setVisible(a->isChecked());
    n->iShow = a->isChecked() ? kNoteShown : 0;
    m_port.requestRepaint();
}

void WaveformNotes::onCommentGoto() {
    auto* a = qobject_cast<QAction*>(sender());
    const COMMENT_INFO* n = m_notes.at(a ? a->data().toInt() : -1);
    // Midpoint without adding the two times, whose sum could overflow. Halving each drops a half
    // twice when both are odd, and the last term puts that one back: 5 and 7 give 2 + 3 + 1 = 6.
    if (n)
        m_port.centerOnTime(n->i64StartTS / 2 + n->i64EndTS / 2 + (n->i64StartTS & n->i64EndTS & 1), false);
}

void WaveformNotes::onCommentDelete() {
    auto* a = qobject_cast<QAction*>(sender());
    const int i = a ? a->data().toInt() : -1;
    if (m_notes.at(i))
        onDelUserComment(pNoteWidget[i]);
}

// Looks the window up by address before touching it, so a queued request for a window that has
// left the slots finds no match and is ignored. The null test comes after the search because an
// empty slot would match a null pointer.
void WaveformNotes::onDelUserComment(QWidget* pWidget) {
    int i = 0;
    while (i < m_notes.count() && pNoteWidget[i] != pWidget)
        ++i;
    if (!pWidget || i >= m_notes.count())
        return;
    pWidget->hide();
    delete pWidget;
    // Taken before remove() lowers the count.
    const int last = m_notes.count() - 1;
    m_notes.remove(i);
    // The last window fills the gap, so slot and record keep matching only as long as
    // cNoteList::remove() moves its last record the same way. With four notes, removing note 1
    // puts window 3 into slot 1 and empties slot 3.
    pNoteWidget[i] = pNoteWidget[last];
    pNoteWidget[last] = nullptr;
    onReloadUserCommentMenu();
    m_port.requestRepaint();
}

void WaveformNotes::onDelAllUserComment() {
    // Windows go before the records they read.
    for (LaUserComment*& w : pNoteWidget) {
        delete w;
        w = nullptr;
    }
    m_notes.clear();
    onReloadUserCommentMenu();
    m_port.requestRepaint();
}

void WaveformNotes::applyNoteFonts() {
    for (int i = 0; i < m_notes.count(); ++i)
        if (pNoteWidget[i])
            pNoteWidget[i]->applyFont();
}

void WaveformNotes::drawNoteAnchors(QPainter* pBg, int x0, int y0, int W, int H, quint64 i64Start,
                                    quint64 i64End, int iYOffset) {
    // QRect includes both corner points, hence the - 1: the area is exactly W by H pixels.
    const QRect area(QPoint(x0, y0), QPoint(x0 + W - 1, y0 + H - 1));
    for (int i = 0; i < m_notes.count(); ++i)
        if (pNoteWidget[i])
            pNoteWidget[i]->drawMark(pBg, m_notes.at(i), i64Start, i64End, iYOffset, area, m_pView);
}

void WaveformNotes::drawRubberBand(QPainter* pBg) {
    if (iNoteMode != 2)
        return;
    // XOR on the background image: the band vanishes when drawn twice.
    const QPainter::CompositionMode old = pBg->compositionMode();
    // With white as the source, XOR inverts the colours below the line, so the band stands out on
    // dark and light traces alike.
    pBg->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    pBg->setPen(QPen(Qt::white, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    pBg->setBrush(Qt::NoBrush);
    // The first corner is repeated to close the outline. The corners may lie in any order, so
    // dragging up or left works too.
    const QPoint pts[5] = {ptNote1, QPoint(ptNote2.x(), ptNote1.y()),
                           ptNote2, QPoint(ptNote1.x(), ptNote2.y()),
                           ptNote1};
    pBg->drawPolyline(pts, 5);
    pBg->setCompositionMode(old);
}

void WaveformNotes::syncNotesToLaw() {
    // Notes nobody touched since they were read stay in the extras as read,
    // with whatever was set there straight.
    if (!m_notes.changedSinceRead())
        return;
    LawViewExtras* extras = LawViewExtras::of(m_pView);
    // The list is written anew as a whole, so removed notes disappear from the extras as well.
    extras->comments.clear();
    for (const auto& r : m_notes.toRecords()) {
        LawComment c;
        c.record = r.first;
        c.payload = r.second;
        extras->comments.append(c);
    }
}

void WaveformNotes::recreateNotesFromLaw() {
    // The old windows must be gone before fromRecords() replaces the records they read.
    for (LaUserComment*& w : pNoteWidget) {
        delete w;
        w = nullptr;
    }
    m_noteWarnings.clear();
    const LawViewExtras* extras = LawViewExtras::find(m_pView);
    QVector<QPair<QByteArray, QByteArray>> recs;
    // Without extras the list is loaded from no records at all.
    if (extras)
        for (const LawComment& c : extras->comments)
            recs.append({c.record, c.payload});
    m_notes.fromRecords(recs, &m_noteWarnings);
    QWidget* sub = WaveformArea::findParentSubWindow(m_pView);
    for (int i = 0; i < m_notes.count(); ++i) {
        COMMENT_INFO* n = m_notes.at(i);
        // The stored position is already in sub-window coordinates, so it is used unmapped.
        // addNoteWidget() is not used here, as it would map it again and show every note whatever
        // its iShow says.
        const QRect r(n->iX, n->iY, n->iWidth, n->iHeight);
        LaUserComment* w = n->iType == NOTE_PICTURE
                               ? static_cast<LaUserComment*>(new LaUserComment_Pic(n, r, m_pView, sub))
                               : new LaUserComment_Text(n, r, m_pView, sub);
        pNoteWidget[i] = w;
        connectNoteWidget(w);
        w->setVisible(n->iShow != 0);
    }
    // Taken after the windows are built, so that whatever they wrote into their records meanwhile
    // belongs to the state that syncNotesToLaw() compares with.
    m_notes.takeCurrentAsRead();
    onReloadUserCommentMenu();
}
