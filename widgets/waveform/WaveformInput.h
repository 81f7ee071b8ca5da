#pragma once
// The mouse, wheel, pinch and keyboard input of the waveform view: cursor and
// column-edge drags, row presses, moves and resizes, panning with its fling,
// the range drag, the wheel's zoom and scale steps, the key commands and the
// pulse statistics of Shift+F12. The view's event handlers hand their events
// here. Owned by the view; GUI thread.
#include <QPoint>
#include <QPointF>
#include <QStringList>
#include <Qt>

class QGestureEvent;
class QKeyEvent;
class QMouseEvent;
class QTimer;
class QWheelEvent;
class LaCaptureSession;
class WaveformArea;
class WaveformViewPort;
struct WaveformViewState;
class WaveformRows;
struct WaveformMapping;
class WaveformNotes;
class WaveformScopeRows;
class WaveformLabelOperations;
class WaveformMenus;
class WaveformDecodeControls;
class WaveformInfoColumns;
class WaveformScrollBars;
class WaveformCursorSearch;
class WaveformReadout;

class WaveformInput {
public:
    explicit WaveformInput(WaveformArea* pView);

    void mousePressEvent(QMouseEvent* e);
    void mouseMoveEvent(QMouseEvent* e);
    void mouseReleaseEvent(QMouseEvent* e);
    void wheelEvent(QWheelEvent* e);
    bool gestureEvent(QGestureEvent* e);
    // False when the key is not the view's: the widget's own handling follows.
    bool keyPressEvent(QKeyEvent* e);

    bool inLabelColumn(const QPoint& p) const;
    // A view y in the label area's coordinates.
    int labelAreaY(int y) const;
    // The row whose lower border is at view y, -1 none.
    int rowBorderAt(int y) const;
    // The pulse widths of every selected channel row into
    // "Temp/Ch<n>_Calculate_<mode>.csv"; the files written.
    QStringList writePulseStatistics(char mode);
    // The clock of the fling gesture, in ms; tests replace it.
    static qint64 (*s_inputClockMs)();
    // The fling after a quick pan: the timer steps the view until it stops.
    QTimer* flingTimer() const { return m_pFlingTimer; }
    void onNewtonTimer();
    void stopFling();

    // The state of a press and its drag, the fling's and the pinch's.
    QPoint ptMouse, ptMousePrev;
    int iResizeRow = -1;
    bool fDragColumnEdge[5] = {}; // label strip, then Channel, Value, Trigger, Activity
    bool fRowPressed = false;
    bool fRowDragArmed = false;
    bool fRowDragMoved = false;
    int iPressRow = -1;
    int iDragScopeRow = -1;
    bool fPanDrag = false;
    bool fPhaseDrag = false;
    bool fRangeDrag = false;
    qint64 i64FlingPressMs = 0;
    qint64 i64FlingLastMoveMs = 0;
    QPoint ptFlingPress, ptFlingRelease;
    double dbPinchScale = 1.0;
    int iDragCursor = -1; // the cursor being dragged, -1 none
    // The fling: set on a quick pan's release, stepped by the fling timer.
    double dbFlingSpeed = 0;
    int iFlingDirection = 1; // 1 towards later times
    double dbFlingVelocity = 0;
    double dbFlingDecay = 0;

private:
    WaveformArea* m_pView;
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformViewState& m_state;  // the view state the parts share
    WaveformRows& m_rows;        // the view's row widgets and scroll bars
    WaveformMapping& m_map;      // the view's time mapping and layout
    WaveformReadout& m_readout;  // the range box it drags
    WaveformNotes& m_notes;      // the note area it drags
    WaveformScopeRows& m_scopeRows;
    WaveformLabelOperations& m_labelOps;
    WaveformMenus& m_menus;
    WaveformDecodeControls& m_decodeControls;
    WaveformInfoColumns& m_infoColumns;
    WaveformScrollBars& m_scrollBars;
    WaveformCursorSearch& m_cursorSearch;
    QTimer* m_pFlingTimer; // a child of the view
    void leftPress(QMouseEvent* e);
    void rowPress(QMouseEvent* e, int y_row);
    void rightPress(QMouseEvent* e);
    void leftRelease(QMouseEvent* e);
    void rightRelease(QMouseEvent* e);
    void hoverPointer(const QPoint& point);
    void applySelectionRule(int iRow, Qt::KeyboardModifiers mods);
    void wheelZoom(int iSteps, int x);
    void sendWheel(const QPointF& at, int delta);
    void pulseSearchTest();
    void pulseStatisticsExport();
};
