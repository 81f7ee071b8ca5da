#pragma once
// The scroll bars of the waveform view: the horizontal bar over the capture,
// the vertical bar over the rows and the automatic row scroll of a drag.
// Owned by the view; GUI thread.
#include <QObject>

class LaCaptureSession;
class WaveformArea;
class WaveformViewPort;
class WaveformRows;
struct WaveformMapping;

class WaveformScrollBars : public QObject {
    Q_OBJECT
public:
    explicit WaveformScrollBars(WaveformArea* pView);

    void updateScrollBars(bool fKeepState);
    // The rows scrolled by wheel notches.
    void scrollRowsBy(int iNotches);
    // The left edge kept so that the data end stays at the middle at most.
    quint64 clampLeft(quint64 left) const;

public slots:
    void onHScrollBarDragged(int iValue);
    void onHScrollBarAction(int iAction);
    void onVScroll(int iValue);
    void onVScrollTimer();

private:
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformRows& m_rows;        // the view's row widgets and scroll bars
    WaveformMapping& m_map;      // the view's time mapping and layout
};
