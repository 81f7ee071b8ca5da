#pragma once
// The external-scope rows of the waveform view: the grid with its scale text
// and zero marker, the min/max-decimated trace, the value and pixel readouts,
// the zero-line drag and the scale wheel, and the scope data of the shown
// capture. Owned by the view; GUI thread.
#include "engine/waveform/ChInfo.h"

#include <QPoint>
#include <QtGlobal>

class QPainter;
class LaCaptureSession;
class WaveformArea;
class WaveformLabelOperations;
class WaveformRowPainter;
class WaveformInput;
class WaveformViewPort;
struct WaveformViewState;
class WaveformRows;
struct WaveformMapping;
struct ExternalScopeChannelData;

class WaveformScopeRows {
public:
    explicit WaveformScopeRows(WaveformArea* pView);
    // The parts the view builds after this one, bound once they exist.
    void bindLaterParts(WaveformRowPainter& rowPainter, WaveformInput& input);

    // Rows over the rectangle (x0, top, W, h) of the waveform area.
    void drawScopeRow(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W, int h);
    void drawScopeTrace(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W, int h);
    void drawScopeGrid(QPainter* pBg, QPainter* pOv, const CHINFO& r, const ExternalScopeChannelData& d,
                       int x0, int top, int W, int h);
    // The scope value at time t, x 10^6 in the channel's unit; false (and
    // *pInvalid) without a usable sample. Ids of 8192 and above give 0.
    bool scopeValueAt(int iChId, quint64 t, double* pValue, quint64* pSampleTime, bool* pCurrent,
                      bool* pInvalid) const;
    QPoint scopePointAt(int iRow, quint64 t, double value) const;
    // Scope records of channels 4096 + k, k below the count (default 1).
    void setExternalScopeChannelCount(int n);
    // The row whose zero line is at the point (-1 none), the zero line
    // dragged to the point, the scale stepped by the wheel.
    int hitScopeZeroLine(const QPoint& point) const;
    void dragScopeOffset(int iRow, const QPoint& point);
    void stepScopeVoltDiv(int iRow, int iSteps);
    // Scope data of the shown capture (not owned; null for none).
    void setExternalScopeData(const ExternalScopeChannelData* pData);
    void setStackedScopeDataPresent(bool fPresent);

    // The scope data of the shown capture, the sample range the view shows,
    // and the stacked scope's delay against the trigger.
    const ExternalScopeChannelData* pExtScope = nullptr; // not owned
    int iExtScopeCount = 1;
    bool fStackedScopeData = false;
    qint64 i64ExtFirst = 0;
    qint64 i64ExtLast = 0;
    qint64 i64DsoStackDelay = 0;

private:
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformViewState& m_state;  // the view state the parts share
    WaveformRows& m_rows;        // the view's row widgets and scroll bars
    WaveformMapping& m_map;      // the view's time mapping and layout
    WaveformLabelOperations& m_labelOps;
    WaveformRowPainter* m_pRowPainter = nullptr;
    WaveformInput* m_pInput = nullptr;
};
