#pragma once
// What the waveform view's parts ask of the view itself: a repaint, the view's
// signals, the view's operations and its acts as a widget (the cursor shape,
// the mapping to the screen, the parent of a dialog). The view implements it
// and hands it to the parts, so that a part's contact with the view goes
// through this one interface. GUI thread.
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/CursorInfo.h"

#include <QPoint>
#include <QRect>
#include <QtGlobal>

class QString;
class QWidget;

class WaveformViewPort {
public:
    virtual ~WaveformViewPort() = default;
    // Schedules a repaint of the whole view.
    virtual void requestRepaint() = 0;
    // The view as a widget: its cursor shape, font and palette, its mapping
    // to the screen, the parent of a part's dialogs and menus.
    virtual QWidget& widget() = 0;

    // ---- the view's signals ----
    virtual void notifyLabelUpdate(LPCHINFO lpChInfo, int iLabelCount, LPCHINFO lpBackup) = 0;
    virtual void notifyCursorUpdate(LPCURSOR_INFO lpCursorInfo) = 0;
    virtual void notifyCursorMoved() = 0;
    virtual void notifyCursorMovedWithIdx(int iCursorIdx) = 0;
    virtual void notifyDisplayRangeChange() = 0;
    virtual void notifyChannelMaskUpdate(qulonglong i64ChMask) = 0;
    virtual void notifyUpdateDsoStackInfo(qlonglong i64DsoStackDelay) = 0;
    virtual void notifyUpdateTimeStamp(qulonglong i64TimeStamp, bool fHighLightFocus) = 0;
    virtual void notifyCloseChSetting() = 0;
    virtual void notifyDecodeLabelUpdate(bool fNameChangeOnly) = 0;
    virtual void notifyOpenTrigSettingDlg(int iTrigType) = 0;

    // ---- the view's operations ----
    virtual void relayout(bool fForce) = 0;
    virtual void placeCornerButtons() = 0;
    virtual void showHintMessage(const QString& text) = 0;
    virtual void centerOnTime(quint64 t, bool fAddCursor) = 0;
    virtual void centerOnCursor(int iCursor) = 0;
    virtual int hitCursor(const QPoint& point) const = 0;
    virtual void placeCursorAt(const QPoint& point, int iCursor) = 0;
    virtual void computeZoomLimit() = 0;
    virtual bool isChannelEnabled(int iCh) = 0;
    virtual bool rowHasData(const CHINFO& record, int iRow) = 0;
    // One mouse step of a column-edge drag: -1 the label column, 0..3 an
    // information column.
    virtual void dragColumnEdge(int iColumn, int dx) = 0;
    // The "Acquired:" line's rectangle.
    virtual QRect acquiredRect() const = 0;
    virtual void onForceStopDecode() = 0;

protected:
    WaveformViewPort() = default;
    WaveformViewPort(const WaveformViewPort&) = default;
    WaveformViewPort& operator=(const WaveformViewPort&) = default;
};
