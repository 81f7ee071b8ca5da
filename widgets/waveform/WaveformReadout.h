#pragma once
// What follows the mouse over the waveform view: the ruler line with the time
// there, the value tool tip of the row under the mouse, and the information
// box of a right-button range measurement. Owned by the view; GUI thread.
#include "engine/waveform/RangeMeasure.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QStringList>

class QPainter;
class LaCaptureSession;
class WaveformArea;
class WaveformScopeRows;
class WaveformViewPort;
struct WaveformViewState;
class WaveformRows;
struct WaveformMapping;

class WaveformReadout {
public:
    explicit WaveformReadout(WaveformArea* pView);
    // The parts the view builds after this one, bound once they exist.
    void bindLaterParts(WaveformScopeRows& scopeRows);

    // The readout at the mouse: the ruler line, the time or value tool tip.
    void drawMouseReadout(QPainter* pOv);
    void drawMouseReadoutAt(QPainter* pOv, const QPoint& p);
    // The row under y: its kind (-1 none), row and channel (-1 none); an
    // expanded row's member sub-row reads as a channel row.
    int rowAtY(int y, int* piRow, int* piChannel) const;
    PulseAtTime pulseAtTime(quint64 t, int iChannel) const;
    // The channel of row iRow at point: a channel row's own, a member of an
    // expanded bus or decode row below its first part. Sets its bit in *pMask.
    bool channelAtPoint(QByteArray* pMask, int iRow, const QPoint& point, QString* pName) const;
    void drawRangeMeasurement(QPainter* pBg, QPainter* pOv);
    // The value tool tip's text at p; *pMarker gets a scope value's pixel.
    QString valueTipText(const QPoint& p, QPoint* pMarker = nullptr) const;
    static void hideValueToolTip();
    // The clock of the tool tips' throttle (ms); tests set their own.
    static qint64 (*pfnTipClockMs)();
    // What the last range box showed, and where.
    QStringList rangeInfoLines() const { return m_rangeLines; }
    QRect rangeInfoBox() const { return m_rcRangeBox; }

    // The right-button range: the input part drags it, the menus zoom to it.
    bool fRangeShown = false;
    bool fRangeInfoValid = false; // the range's information is computed
    int iRangeRow = -1;
    quint64 i64RangeStart = 0;
    quint64 i64RangeEnd = 0;
    QPoint ptRangePress, ptRangeLast;

private:
    WaveformArea* m_pView;
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformViewState& m_state;  // the view state the parts share
    WaveformRows& m_rows;        // the view's row widgets and scroll bars
    WaveformMapping& m_map;      // the view's time mapping and layout
    WaveformScopeRows* m_pScopeRows = nullptr;
    QStringList m_rangeLines;
    QRect m_rcRangeBox;
    RangeTransitions m_rangeInfo; // cached while fRangeInfoValid
    // The member of an expanded row at view y: its index, or -1 in the row's first part.
    int memberAtY(int iRow, int y, int* piChannel) const;
};
