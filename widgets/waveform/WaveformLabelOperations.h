#pragma once
// The label operations of the waveform view: rows added, changed, deleted,
// merged, split, moved and copied, the label setting pop-up, and the label
// records a quick set-up or a protocol analyzer's view sends. Owned by the
// view; GUI thread.
#include "engine/waveform/ChInfo.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class LaCaptureSession;
class WaveformArea;
class WaveformScrollBars;
class WaveformLabelSets;
class WaveformDecodeControls;
class WaveformViewPort;
struct WaveformViewState;
class WaveformRows;
struct WaveformMapping;
struct DecodeDataSetting;
struct QuickSetting;

class WaveformLabelOperations : public QObject {
    Q_OBJECT
public:
    explicit WaveformLabelOperations(WaveformArea* pView);
    // The parts the view builds after this one, bound once they exist.
    void bindLaterParts(WaveformScrollBars& scrollBars, WaveformLabelSets& labelSets, WaveformDecodeControls& decodeControls);

    // Rows iRow and every selected row joined into one bus at iRow, after a
    // confirmation; logic channels and buses only.
    void mergeSelectedLabels(int iRow);
    // A bus split into one logic-channel row per channel, at its position.
    void decomposeBusLabel(int iRow);
    // The selected rows moved before row iTarget; copies of the selected rows.
    void moveSelectedRows(int iTarget);
    void duplicateSelectedLabels();
    // The label setting pop-up for the current row, or with fApplyOnly the
    // record applied at once.
    void openLabelSettingPopup(LPCHINFO lpChInfo, bool fShow, LPCHINFO lpBackup, bool fApplyOnly);
    // Stops when a row stays (a decode is running) rather than spinning.
    bool deleteAllRows();
    int defaultLabelHeight() const;
    bool confirmDelete(const QString& text);
    // The channel mask and the label update to the window, unless held.
    void emitChannelMask();
    // Set around a batch of row changes that publishes once at its end.
    bool fLabelSignalHold = false;

public slots:
    bool onAddLabel(LPCHINFO lpChInfo, bool fTemp);
    bool onAddLabel(LPCHINFO lpChInfo);
    bool onAddDefaultLabel(bool fFocus);
    bool onAddDefaultLabel();
    bool onAddDefaultMSOLabel(bool fFocus);
    bool onAddDefaultMSOLabel();
    bool onAddDefaultParallelBus(bool fFocus);
    bool onAddDefaultParallelBus();
    bool onAddSpecifiedLabel(int iCh, QString strLabelName);
    bool onAddDefaultProtocol(QString strDecodeDisplayName);
    bool onAddLabels(QList<int> iaLACh, QList<int> iaMSOCh);
    void onAddMenuSelected(QAction* pAction);
    void onLabelUpdate(LPCHINFO lpChInfo);
    void onDelLabel(int iIndex, bool fTemp);
    void onDelLabel(int iIndex);
    void onDeleteBnClicked();
    void onDelLabelOptionClicked(int iLabelDelOption);
    void onLabelChanged(quint8* bLabelData);
    void onLabelChangedEx(quint8* bLabelData, int iDecodeCount, DecodeDataSetting* pSetting,
                          const char** pszDecodeName, const char** pszDisplayName, bool fDoAnalysis);

private:
    WaveformArea* m_pView;
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformViewState& m_state;  // the view state the parts share
    WaveformRows& m_rows;        // the view's row widgets and scroll bars
    WaveformMapping& m_map;      // the view's time mapping and layout
    WaveformScrollBars* m_pScrollBars = nullptr;
    WaveformLabelSets* m_pLabelSets = nullptr;
    WaveformDecodeControls* m_pDecodeControls = nullptr;
    // The packets' quick set-up records (QuickSetting), lent to the session.
    QByteArray m_quickSet;
    bool m_fQuickSetPresent = false;
    bool addDefaultRecord(CHINFO& record, bool fFocus, bool fBus);
    void setBackup(int iRow, const CHINFO& record);
};
