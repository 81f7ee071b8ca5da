#pragma once
// The row painters of the waveform view: channel traces with their bit ticks,
// parallel buses as values, traces or a curve, decode rows with their items
// or state box, the expanded forms with their member channels, and rows
// without displayable data. Each paints over the rectangle (x0, top, W, h)
// of the waveform area and reads the view's pixel index, so W is the
// waveform area's width. Owned by the view; GUI thread.
#include "engine/waveform/ChInfo.h"

#include <QtGlobal>

class QPainter;
class QPainterPath;
class LaCaptureSession;
class WaveformArea;
class WaveformViewPort;
struct WaveformMapping;

class WaveformRowPainter {
public:
    explicit WaveformRowPainter(WaveformArea* pView);

    void drawChannelTrace(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W, int h,
                          quint64 i64BitTime);
    // Bit-boundary ticks over a channel's path (bit time in ps).
    void drawBitTicks(QPainter* pBg, const QPainterPath& path, const CHINFO& r, int x0, int top, int W, int h,
                      quint64 i64BitTime);
    void drawBusRow(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W, int h);
    void drawBusTrace(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W, int h);
    void drawBusCurve(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W, int h);
    void drawExpandedBusRow(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W, int h);
    // Decoded rows: the decode row with its items or state box, its expanded
    // form with the role channels, and a row without displayable data.
    void drawDecodeRow(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W, int h,
                       int iRow);
    void drawExpandedDecodeRow(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W, int h,
                               int iRow);
    void drawUnavailableRow(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W, int h);

private:
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformMapping& m_map;      // the view's time mapping and layout
};
