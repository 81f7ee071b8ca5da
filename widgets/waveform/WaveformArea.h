#pragma once
// The logic-analyzer waveform view: it draws the capture session's labels,
// samples, activity, cursors and decode results; the data belong to the
// session (LaCaptureSession), which the window that owns it lends. It owns the
// time mapping and layout (WaveformMapping), the row widgets (WaveformRows)
// and the state its parts share (WaveformViewState); its parts take these and
// the session from it, and reach the view itself through WaveformViewPort
// (repaints, signals, operations) and for their siblings. It reports through
// signals and is driven through slots and plain operations. GUI thread,
// apart from suspendUpdates.
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/waveform/CursorInfo.h"
#include "engine/capturefiles/LawFile.h"
#include "engine/waveform/LaLabelTable.h"
#include "engine/waveform/RangeMeasure.h"
#include "engine/waveform/UserNotes.h"
#include "widgets/waveform/WaveformMapping.h"
#include "widgets/waveform/WaveformRows.h"
#include "widgets/waveform/WaveformViewPort.h"
#include "widgets/waveform/WaveformViewState.h"

#include <QByteArray>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class ChannelLabel;
class LaUserComment;
class WaveformNotes;
class WaveformLabelSets;
class WaveformCursorSearch;
class WaveformZoomWindow;
class WaveformReadout;
class WaveformInfoColumns;
class WaveformScopeRows;
class WaveformDecodeControls;
class WaveformScrollBars;
class WaveformRuler;
class WaveformMenus;
class WaveformRowPainter;
class WaveformInput;
class WaveformLabelOperations;
class LaDecodeHandler;
class LaDecodeReport;
class LaCaptureSession;
struct DecodeDataSetting;
struct QuickSetting;
class QAbstractTableModel;
class QAction;
class QDialog;
class cLabelSetStore;
class QLineEdit;
class QScrollBar;
class QMenu;
class QPainter;
class QFontMetrics;
struct TRIG;
class QPainterPath;
class QPen;
class QTimer;
class QMouseEvent;
class QWheelEvent;
class QKeyEvent;
class QGestureEvent;
struct CursorSearchResult;
class QToolButton;
class QWheelEvent;
class cSampleOverview;
class cSampleStore;
class vQDataStream;
struct ExternalScopeChannelData;

namespace Ui {
class WaveformArea;
}

class WaveformArea : public QWidget,
                     public LawView,
                     public WaveformViewPort {
    Q_OBJECT
    // The capture session: the view's parts take it from here.
    LaCaptureSession* m_pSession;
    // The time mapping and layout, which the view owns and its parts read.
    WaveformMapping m_map;
    // The row widgets and the form's scroll bars, which the view owns and its
    // parts use.
    WaveformRows m_rows;
    // The view state its parts share.
    WaveformViewState m_state;

public:
    // Over the session of the window that owns it, which must outlive the view.
    WaveformArea(bool fEmbedded, int iChCount, int iPodCount, QWidget* parent, LaCaptureSession& session);
    ~WaveformArea() override;

    // ---- structure ----
    void setDeviceInfo(int iChCount, int iPodCount, bool fStackedScopeNumbering);
    void retranslateTexts();
    void relayout(bool fForce) override;
    void applyInfoColumnSettings();
    void layoutRows() { m_rows.layoutRows(); }
    void placeCornerButtons() override;
    void requestRepaint() override { update(); }
    QWidget& widget() override { return *this; }
    // The parts emit the view's signals through these.
    void notifyLabelUpdate(LPCHINFO lpChInfo, int iLabelCount, LPCHINFO lpBackup) override {
        emit sig_LabelUpdate(lpChInfo, iLabelCount, lpBackup);
    }
    void notifyCursorUpdate(LPCURSOR_INFO lpCursorInfo) override { emit sig_CursorUpdate(lpCursorInfo); }
    void notifyCursorMoved() override { emit sig_CursorMoved(); }
    void notifyCursorMovedWithIdx(int iCursorIdx) override { emit sig_CursorMoved_WithIdx(iCursorIdx); }
    void notifyDisplayRangeChange() override { emit sig_DisplayRangeChange(); }
    void notifyChannelMaskUpdate(qulonglong i64ChMask) override { emit sig_ChannelMaskUpdate(i64ChMask); }
    void notifyUpdateDsoStackInfo(qlonglong i64Delay) override { emit sig_UpdateDsoStackInfo(i64Delay); }
    void notifyUpdateTimeStamp(qulonglong i64TimeStamp, bool fHighLightFocus) override {
        emit sig_UpdateTimeStamp(i64TimeStamp, fHighLightFocus);
    }
    void notifyCloseChSetting() override { emit sig_CloseChSetting(); }
    void notifyDecodeLabelUpdate(bool fNameChangeOnly) override { emit sig_DecodeLabelUpdate(fNameChangeOnly); }
    void notifyOpenTrigSettingDlg(int iTrigType) override { emit sig_OpenTrigSettingDlg(iTrigType); }
    void showHintMessage(const QString& text) override;
    // The nearest ancestor named "VirtualSubWindow", else the widget itself.
    static QWidget* findParentSubWindow(QWidget* widget);
    bool isEmbedded() const { return m_fEmbedded; }
    QRect waveRect() const { return m_map.rcWave; }
    LaLabelTable& labelTable() { return m_pSession->labels(); }
    // The row widgets; the view's own calls pass on to them.
    WaveformRows& rows() { return m_rows; }
    WaveformViewState& viewState() { return m_state; }
    const WaveformViewState& viewState() const { return m_state; }
    ChannelLabel* rowWidget(int i) const { return m_rows.rowWidget(i); }
    int rowAt(const QPoint& point) const { return m_rows.rowAt(point); }
    QByteArray rowMask(int iRow, bool fRoleChannels) const { return m_rows.rowMask(iRow, fRoleChannels); }
    void updateGlitchMarks() { m_rows.updateGlitchMarks(); }

    // ---- the view's parts, each owned by the view ----
    // The channel, bus and decode row painters.
    WaveformRowPainter& rowPainter() const { return *m_pRowPainter; }
    // The external-scope rows, their gestures and data.
    WaveformScopeRows& scopeRows() const { return *m_pScopeRows; }
    // The time ruler and the cursor bar.
    WaveformRuler& ruler() const { return *m_pRuler; }
    WaveformInfoColumns& infoColumns() const { return *m_pInfoColumns; }
    // The zoom window's overview and its mouse actions.
    WaveformZoomWindow& zoomWindow() const { return *m_pZoomWindow; }
    // The mouse readouts and the range measurement box.
    WaveformReadout& readout() const { return *m_pReadout; }
    // The mouse, wheel, pinch and key handling the event handlers hand on to.
    WaveformInput& input() const { return *m_pInput; }
    // The right-button and time-per-division menus.
    WaveformMenus& menus() const { return *m_pMenus; }
    // The horizontal and vertical scroll bars.
    WaveformScrollBars& scrollBars() const { return *m_pScrollBars; }
    // Rows added, changed, deleted, merged, split, moved and copied.
    WaveformLabelOperations& labelOperations() const { return *m_pLabelOps; }
    // The saved label sets, their dialogs and the CSV import.
    WaveformLabelSets& labelSets() const { return *m_pLabelSets; }
    // The user notes, their windows and the note menu.
    WaveformNotes& userNotes() const { return *m_pNotes; }
    // The move tool's cursor searches.
    WaveformCursorSearch& cursorSearch() const { return *m_pCursorSearch; }
    // The decode buttons, the protocol setting dialog, decoder exceptions.
    WaveformDecodeControls& decodeControls() const { return *m_pDecodeControls; }

    // ---- capture cycle and data ----
    LaCaptureSession& session() const { return *m_pSession; }
    // The session's; the protocol analyzer's side asks the view.
    quint64 triggerPosition() const { return m_pSession->triggerPosition(); }
    cSampleStore* sampleStore() const { return m_pSession->sampleStore(); }
    cSampleOverview* activityStore() const { return m_pSession->activityStore(); }
    qint64 sampleCount() const;
    void setFileBackedStorage(bool fFileBacked);
    void suspendUpdates();
    void resumeUpdates();
    void setTimeBase(const quint64& stopTime, const quint64& trigTime);
    // The "Acquired:" line: the ruler's rows that the label column leaves free.
    QRect acquiredRect() const override {
        return QRect(QPoint(m_map.rcLabel.left(), m_map.rcRuler.top()),
                     QPoint(m_map.rcWave.left() - 1, m_map.rcLabel.top() - 1));
    }
    void sampleIndexRange(quint64 i64Start, quint64 i64End, quint64* pFirstTS, qint64* pFirst, qint64* pLast,
                          qint64* pCount) const;
    bool isChannelEnabled(int iCh) override;
    bool rowHasData(const CHINFO& record, int iRow) override;
    void rebuildLabelWidgets(bool fStartDecode);
    // The file loader's side of rebuildLabelWidgets: a row added without a
    // widget until the rebuild.
    bool addPendingRow(const CHINFO& record, const QRect& rect) { return m_rows.addPendingRow(record, rect); }
    // The pod-B mapping of the label table (the 4.101 slot switches it).
    bool podBMapping() const { return m_pSession->labels().podBMapping(); }

    // ---- the capture file's LAW block ----
    QObject* lawObject() override { return this; }
    LawViewState lawState() override;
    cSampleStore* lawSampleStore() override { return sampleStore(); }
    qint64 lawSampleCount() override { return sampleCount(); }
    void lawSampleRange(quint64 start, quint64 end, qint64* first, qint64* last) override;
    LaLabelTable& lawLabels() override { return labelTable(); }
    void lawSuspendUpdates() override { suspendUpdates(); }
    void lawResumeUpdates() override;
    void lawChooseStorage(qint64 samples) override;
    bool lawRemoveFirstRow() override;
    void lawApplyState(const LawViewState& state) override;
    void lawAddRow(const CHINFO& record, int y) override;
    void lawApplyCursor(const CURSOR_INFO& cursor) override;
    LaDecodeHandler* lawNewDecoder() override;
    void lawFinishLoad(bool samplesRead) override;
    void lawReleaseSamples() override { onClearWaveformEx(); }

    // ---- time base and scrolling ----
    quint64 xToTime(int x) const { return m_map.xToTime(x); }
    int timeToX(quint64 t) const { return m_map.timeToX(t); }
    void centerOnTime(quint64 t, bool fAddCursor) override;
    void centerOnCursor(int iCursor) override;
    bool storeView(int iFlags);
    bool restoreView(int iFlags);
    bool setTimePerDivision(quint64 i64Ps);
    void computeZoomLimit() override;
    bool highlightMode() const { return m_state.fHighlightMode; }
    void setHighlightMode(bool f) { m_state.fHighlightMode = f; }
    int hitCursor(const QPoint& point) const override;
    void placeCursorAt(const QPoint& point, int iCursor) override;
    static QPen gridPen();
    // The span of the current scale over the waveform area's width.
    void recomputeSpan() { m_map.recomputeSpan(); }
    // The device's finest sample period in ps (10^12 / maximum rate).
    double finestSamplePeriod();

    // ---- the time mapping and the frozen snapshot ----
    // The parts read the mapping through this; the view lays it out and
    // scrolls it.
    WaveformMapping& mapping() { return m_map; }
    const WaveformMapping& mapping() const { return m_map; }


    QPixmap pmSnapshot;

    // Stored view (-1: nothing stored).
    int iStoredTimeDivIdx = -1;
    qint64 i64StoredLeft = -1;

    // ---- buttons, menus, region rectangles and fonts ----
    QMenu* pAddMenu = nullptr;
    QMenu* pProtocolMenu = nullptr;
    QAction* pAddParallelBusAction = nullptr;
    QAction* pImportCsvAction = nullptr;
    QVector<QAction*> addLabelActions;

    QSize szLastLayout; // parent size of the last layout


    // ---- the instrument's shape ----
    int iChCount = 16;
    int iPodCount = 1;

    // ---- cursors ----
    bool GetCursorMoveResult() const { return m_state.fCursorMoveResult; }

    qint64 i64PrevTrigCursor = 0;

    // ---- painting ----
    // The frame painter: background layer first, overlay layer second.
    void drawWaveformLayers(QPainter* pBg, QPainter* pOv);

    // ---- decoding of protocol rows: the session's; PA asks the view ----
    bool isDecoding() const;

    // One mouse step of a column-edge drag: -1 the label column, 0..3 an
    // information column (Channel, Value, Trigger, Activity).
    void dragColumnEdge(int iColumn, int dx) override;


    // ---- row selection ----
    bool isRowSelected(int i) const { return m_rows.isRowSelected(i); }
    void setRowSelected(int i, bool f) { m_rows.setRowSelected(i, f); }
    QVector<int> selectedRows() const { return m_rows.selectedRows(); }

signals:
    void sig_LabelUpdate(LPCHINFO lpChInfo, int iLabelCount, LPCHINFO lpBackup);
    void sig_CursorUpdate(LPCURSOR_INFO lpCursorInfo);
    void sig_CursorMoved();
    void sig_CursorMoved_WithIdx(int iCursorIdx);
    void sig_DisplayRangeChange();
    void sig_ChannelMaskUpdate(qulonglong i64ChMask);
    void sig_UpdateDecodeReport(QString strReportName, QAbstractTableModel* pTable, int* piWidths);
    void sig_UpdateDsoStackInfo(qlonglong i64DsoStackDelay);
    void sig_UpdateDecodeProgress(double dbProgress, int iCaptureFlag);
    void sig_SetToolbarDisable(bool fDisable);
    void sig_ShowLastSelectedReport();
    void sig_UpdateTimeStamp(qulonglong i64TimeStamp, bool fHighLightFocus);
    void sig_CloseChSetting();
    void sig_DecodeLabelUpdate(bool fNameChangeOnly);
    void sig_OpenTrigSettingDlg(int iTrigType);

public slots:
    // The LAW block of a protocol analyzer's view converted for an LA capture
    // file: i32FWID is the protocol code, fMappingMode moves the channels past
    // the protocol's data bits to the top of the word. False when a write
    // failed. The progress word is not moved.
    bool onCvtSaveLAW(vQDataStream* pDataStream, uint i32FWID, bool fMappingMode, int* piProgress);
    // capture cycle and data
    void onStartCapture();
    void onStopCapture();
    void onStopCaptureEx(bool fRunDecode);
    void onClearWaveform();
    void onClearWaveformEx();
    void onDataUpdate();
    void onTrigCursorPosChanged(qulonglong i64TrigPos, bool fTrigValid);
    void onWaveErrorOccur(qlonglong i64Timestamp, int iCount);
    void on_ResetDsoPhase();
    void onUpdateCaptureTime(qulonglong i64CaptureTime);
    void onUpdateChGlitchFilter(quint8* pi8FilterOnOff, int iSize, int iValue);
    void onUpdateChActivity(qulonglong i64ChActZero_L, qulonglong i64ChActZero_H, qulonglong i64ChActOne_L,
                            qulonglong i64ChActOne_H);
    void on_setFwDataWidth(qulonglong i64FwDataL, qulonglong i64FwDataH);
    // time base and scrolling
    void onSetCenterTimeStamp(qulonglong ui64TimeStamp);
    void onZoomBtnClicked();
    // cursors
    void onAddNewCursor();
    void onDelCursor(int iCursorIdx);
    void onCursorMoveByTime(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                            qulonglong i64Time_ps);
    // decoding
    void onForceStopDecode() override;
    // label operations: the protocol analyzer's view sends its records here
    void onLabelChangedEx(quint8* bLabelData, int iDecodeCount, DecodeDataSetting* pSetting,
                          const char** pszDecodeName, const char** pszDisplayName, bool fDoAnalysis);

    // move-to and hints
    void onMoveToAction(QAction* pAction);
    void on_ShowMsgHint(QString strText);

protected:
    bool event(QEvent* event) override;
    // Follows the parent's size, whose frame the view takes.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // ---- mouse, wheel and keys: handed on to the input part ----
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WaveformLabelSets* m_pLabelSets = nullptr; // a child of the view
    WaveformCursorSearch* m_pCursorSearch = nullptr; // a child of the view
    WaveformNotes* m_pNotes = nullptr; // a child of the view
    WaveformLabelOperations* m_pLabelOps = nullptr; // a child of the view
    WaveformMenus* m_pMenus = nullptr; // a child of the view
    WaveformScrollBars* m_pScrollBars = nullptr; // a child of the view
    WaveformDecodeControls* m_pDecodeControls = nullptr; // a child of the view
    void buildCornerButtons();
    void buildAddMenu();
    void layoutRegions(const QSize& parentSize);
    QSize layoutSize() const;
    // The paint driver: background and traces into one image, overlays into
    // the other. The data update runs first unless the view is frozen.
    void drawLayers(QImage& background, QImage& overlay);
    void drawSizeMessage(QPainter& painter);

    Ui::WaveformArea* ui;
    bool m_fEmbedded;
    std::unique_ptr<WaveformZoomWindow> m_pZoomWindow;
    std::unique_ptr<WaveformReadout> m_pReadout;
    std::unique_ptr<WaveformInfoColumns> m_pInfoColumns;
    std::unique_ptr<WaveformScopeRows> m_pScopeRows;
    std::unique_ptr<WaveformRowPainter> m_pRowPainter;
    std::unique_ptr<WaveformRuler> m_pRuler;
    std::unique_ptr<WaveformInput> m_pInput;
};
