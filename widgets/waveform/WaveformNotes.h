#pragma once
// The view's user notes: the records, their floating windows, the note menu
// and its actions, the notes' marks on the waveform, and their passage
// through the capture file's LAW block. Owned by the view; GUI thread.
#include "engine/waveform/UserNotes.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QStringList>

class LaUserComment;
class QAction;
class QMenu;
class QPainter;
class QWidget;
class LaCaptureSession;
class WaveformArea;
class WaveformViewPort;
struct WaveformMapping;

class WaveformNotes : public QObject {
    Q_OBJECT
public:
    explicit WaveformNotes(WaveformArea* pView);
    ~WaveformNotes() override;

    const cNoteList& notes() const { return m_notes; }
    LaUserComment* noteWidget(int i) const { return i >= 0 && i < kMaxNotes ? pNoteWidget[i] : nullptr; }
    // Warnings of the last notes re-created from a capture file.
    QStringList noteLoadWarnings() const { return m_noteWarnings; }
    void applyNoteFonts();
    void drawNoteAnchors(QPainter* pBg, int x0, int y0, int W, int H, quint64 i64Start, quint64 i64End,
                         int iYOffset);
    void drawRubberBand(QPainter* pBg);
    void syncNotesToLaw();
    void recreateNotesFromLaw();
    // The windows are the sub-window's children but read our records.
    void deleteNoteWidgets();
    // The note menu: add a note, and each note's own sub-menu.
    QMenu* noteMenu() const { return m_pNoteMenu; }

    // Placing a new note: the note menu arms it, the mouse drags its area.
    bool placing() const { return iNoteMode != 0; }
    void pressPlacement(const QPoint& p);
    // False when no area is being dragged.
    bool dragPlacement(const QPoint& p);
    // The note is made once its area was dragged.
    void releasePlacement(const QPoint& p);
    int iNoteMode = 0; // 1 armed by the note menu, 2 dragging the area
    int iNoteKind = 0; // NOTE_TEXT or NOTE_PICTURE
    QPoint ptNote1, ptNote2;

public slots:
    void onCommentAdd();
    void onFinishAddComment();
    void onFinishAddCommentText(LPCOMMENT_INFO pCmt, QRect rect, int iCmtIdx);
    void onFinishAddCommentPic(LPCOMMENT_INFO pCmt, QRect rect, int iCmtIdx);
    void onReloadUserCommentMenu();
    void onCreateCommentColorSelector(QMenu* pMenu, int iIndex);
    void onCommentShowHide();
    void onCommentColorChange(QAction* pAction);
    void onCommentGoto();
    void onCommentDelete();
    void onDelUserComment(QWidget* pWidget);
    void onDelAllUserComment();

private:
    WaveformArea* m_pView;
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformMapping& m_map;      // the view's time mapping and layout
    QMenu* m_pNoteMenu;          // a child of the view, the comment button's
    // Slot i of both belongs to note i.
    cNoteList m_notes;
    LaUserComment* pNoteWidget[kMaxNotes] = {};
    QStringList m_noteWarnings;
    void connectNoteWidget(LaUserComment* w);
    // The note's widget placed on the sub-window at rect: a text or a picture.
    void addNoteWidget(LPCOMMENT_INFO pCmt, const QRect& rect, int iCmtIdx, bool picture);
};
