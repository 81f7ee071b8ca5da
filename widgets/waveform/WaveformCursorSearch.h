#pragma once
// The cursor searches of the move tool over the view's capture: edges, a
// value, a decoded text and pulse widths from a reference cursor, the hits
// placed on the view's cursors. Owned by the view; GUI thread.
#include <QObject>
#include <QString>

class LaCaptureSession;
class WaveformArea;
class WaveformViewPort;
struct WaveformViewState;
class WaveformRows;
struct CursorSearchResult;

class WaveformCursorSearch : public QObject {
    Q_OBJECT
public:
    explicit WaveformCursorSearch(WaveformArea* pView);

public slots:
    void onCursorMoveByEdge(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iChannel,
                            int iEdgeCount, int iEdgeType);
    void onCursorMoveByValueMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iLabel,
                                  qulonglong i64Value, qulonglong i64Mask);
    void onCursorMoveByTextMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iLabel,
                                 QString strText);
    void onCursorMoveByPulseWidthNew(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                     int iLabel, int iPulseType, int iCondition, qlonglong iT1_ps,
                                     qlonglong iT2_ps);
    void onCursorMoveByPulseWidth(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iLabel,
                                  int iPulseType, int iCondition, qlonglong iT1_ps, qlonglong iT2_ps);

private:
    WaveformArea* m_pView;
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformViewState& m_state;  // the view state the parts share
    WaveformRows& m_rows;        // the view's row widgets and scroll bars
    quint64 refCursorTime(int iRefCursor) const;
    // Places the hits from cursor iCursor on, shows the outcome and emits.
    void finishCursorSearch(int iCursor, bool fMoveRight, const CursorSearchResult& r, bool fEmitAtStart);
};
