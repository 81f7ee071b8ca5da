#pragma once
// The information columns of the waveform view, between the label column and
// the waveform: channel names, the value at the active cursor, the trigger
// condition and the channel activity of the last capture. Owned by the view;
// GUI thread.
#include <QString>

class QFontMetrics;
class QPainter;
class LaCaptureSession;
class WaveformArea;
class WaveformScopeRows;
class WaveformViewPort;
struct WaveformViewState;
struct WaveformMapping;
struct TRIG;

class WaveformInfoColumns {
public:
    explicit WaveformInfoColumns(WaveformArea* pView);
    // The parts the view builds after this one, bound once they exist.
    void bindLaterParts(WaveformScopeRows& scopeRows);

    void drawChannelColumn(QPainter* pBg, QPainter* pOv);
    void drawValueColumn(QPainter* pBg, QPainter* pOv);
    void drawTriggerColumn(QPainter* pBg, QPainter* pOv);
    void drawActivityColumn(QPainter* pBg, QPainter* pOv);
    // The texts the columns draw for row iRow (whole-row text).
    QString channelColumnText(int iRow) const;
    QString valueColumnText(int iRow) const;
    QString triggerColumnText(int iRow) const;
    // Activity entry of channel ch in a column of the given width; *pIcon
    // set (text empty) when the channel saw both levels.
    QString activityText(int ch, int iWidth, const QFontMetrics& fm, bool* pIcon);
    // Trigger condition code of channel n: 0/1 level, 2 don't care, 3..5 edges.
    int triggerConditionCode(int n) const;
    // The owning window's trigger block (not owned; null for none).
    void setTriggerBlock(const TRIG* pTrig) { m_pTrig = pTrig; }
    void openTriggerSettings();

private:
    WaveformArea* m_pView;
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformViewState& m_state;  // the view state the parts share
    WaveformMapping& m_map;      // the view's time mapping and layout
    WaveformScopeRows* m_pScopeRows = nullptr;
    const TRIG* m_pTrig = nullptr;
};
