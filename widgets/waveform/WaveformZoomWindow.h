#pragma once
// The zoom window's renderer of the waveform view: the overview of up to
// four rows over the whole capture, the mask outside the visible range, the
// cursor marks, and the mouse actions that move the view from the overview.
// Owned by the view; GUI thread.
#include <QPixmap>
#include <QPoint>
#include <QVector>

class QEvent;
class QPainter;
class QWheelEvent;
class QWidget;
class LaCaptureSession;
class WaveformArea;
class WaveformRowPainter;
class WaveformViewPort;
class WaveformRows;
struct WaveformMapping;

class WaveformZoomWindow {
public:
    explicit WaveformZoomWindow(WaveformArea* pView);
    // The parts the view builds after this one, bound once they exist.
    void bindLaterParts(WaveformRowPainter& rowPainter);

    // Selections: -1 none, 1..4 the first rows, 0 the selected rows, -2 all
    // channel and bus rows overlapped in one band.
    int zoomWindowHeight(int iZoomSel);
    // Null while the view is frozen.
    QPixmap renderZoomWindow(int iZoomSel, int W, int H);
    void drawZoomRangeMask(QPainter* painter, int W, int H);
    void drawZoomCursorMarks(QPainter* painter, int W, int H);
    // Draws row iRow over [i64Start, i64End] into *pTarget; returns a copy.
    QPixmap renderRowOverview(int iRow, quint64 i64Start, quint64 i64End, int W, int H, int iTop,
                              QPixmap* pTarget);
    QPixmap renderOverlappedOverview(const QVector<int>& rows, const QVector<bool>& skip, int W, int H,
                                     quint64 i64Start, quint64 i64End);
    // The rows a selection shows, in row order.
    QVector<int> zoomWindowRows(int iZoomSel) const;
    // The widget that shows the overview (its mouse pointer follows a drag).
    void setZoomWidget(QWidget* pWidget) { m_pZoomWidget = pWidget; }
    bool isZoomDragging() const { return m_fZoomDragging; }
    // A press, release, move or wheel event of the zoom widget, W its width.
    void ZoomWindowMouseEvent(QEvent* pEvent, int iZoomWidth);

private:
    WaveformArea* m_pView;
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformRows& m_rows;        // the view's row widgets and scroll bars
    WaveformMapping& m_map;      // the view's time mapping and layout
    WaveformRowPainter* m_pRowPainter = nullptr;
    QWidget* m_pZoomWidget = nullptr;
    bool m_fZoomDragging = false;
    QPoint m_ptZoomCurrent, m_ptZoomPrevious;
    void zoomWheelToView(const QWheelEvent& source);
};
