#pragma once
// The time ruler and the cursor bar of the waveform view: the ruler's labels
// and ticks with the trigger mark and the "Acquired:" line, the cursors'
// flags and the intervals between neighbouring cursors. Owned by the view;
// GUI thread.
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVector>

class QFontMetrics;
class QPainter;
class LaCaptureSession;
class WaveformArea;
class WaveformViewPort;
struct WaveformViewState;
struct WaveformMapping;

class WaveformRuler {
public:
    explicit WaveformRuler(WaveformArea* pView);

    void drawTimeRuler(QPainter* pBg, QPainter* pOv);
    // The ruler's labels: each centred in its box, with its text.
    struct RulerLabel {
        QRect box;
        QString text;
    };
    QVector<RulerLabel> rulerLabels() const;

    struct CursorFlag {
        int iCursor, x, iHeight; // flag height; 0 when no flag piece shows
        bool fLine;              // the line and the letter (lowest cursor at x)
    };
    // The flags in drawing order (Z first) over a waveform area width W.
    QVector<CursorFlag> cursorFlags(int W) const;
    // The time between neighbouring cursors, each in the box it is centred in
    // (setting 18), given the flag font's metrics.
    struct CursorIntervalLabel {
        QRect box;
        QString text;
    };
    QVector<CursorIntervalLabel> cursorIntervalLabels(int W, const QFontMetrics& fm) const;
    void drawCursorBar(QPainter* pBg, QPainter* pOv, int W);

private:
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformViewState& m_state;  // the view state the parts share
    WaveformMapping& m_map;      // the view's time mapping and layout
    QPixmap m_pmCursorTag;       // the cursor tags, one strip per colour
};
