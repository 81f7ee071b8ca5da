#pragma once
// The tool bar of the LA and PA windows: a tab widget of large tool buttons.
// Its buttons only emit signals; the owning window connects them and drives
// the tool bar back through the setters and slots below. The owner picks the
// LA or PA variant once with setWindowKind right after construction.
#include "engine/waveform/CursorInfo.h"

#include <QStringList>
#include <QVariantList>
#include <QWidget>

class QAction;
class QFontMetrics;
class QIcon;
class QLabel;
class QMenu;
class LaPopupScrollBar;
class LaCursorMove;
struct CHINFO;
typedef CHINFO* LPCHINFO;
struct TRIG;
typedef TRIG* LPTRIG;

namespace Ui {
class LaToolBar;
}

class LaToolBar : public QWidget {
    Q_OBJECT
public:
    explicit LaToolBar(QWidget* pOwner);
    ~LaToolBar() override;

    // ---- construction and variants ----
    void setWindowKind(bool fPA);
    void buildOpenFileMenu();
    // Runs more than once per language change; gives the same result each time.
    void retranslateTexts();

    // ---- setters of the owner ----
    void setCurrentTab(int iIndex);
    void setConvertToLaEnabled(bool fEnable);
    void setSaveCsvEnabled(bool fEnable);
    void setPcapSupported(bool fSupported);
    void setStopEnabled(bool fEnable);
    void setVisibleStopEnabled(bool fEnable);
    void setCaptureRunning(bool fRunning);
    void addSearchField(const QString& strField);
    void setSearchState(const QString& strText, int iField);
    int waveformDisplayMode() const { return m_iWaveformSel; }
    LaCursorMove* cursorMove() const { return m_pCursorMove; }
    void handleEnterKey();

    // ---- view, cursor, window and search controls ----
    void rebuildMoveToMenu();
    // Waveform support of the protocol: 0 plain, 1 primary and secondary,
    // 2 none. The second value is kept for the owner only.
    void setWaveformSupport(int iKind, int iParam);
    void setWaveformDisplayMode(int iSel, bool fLabelChange, bool fRefreshDecode);
    void rebuildWaveformMenu();
    // The owner has no stored include-waveform choice for the protocol.
    void setWaveformSelPending(bool fPending) { m_fWaveformSelPending = fPending; }
    int waveformSupport() const { return m_iWaveformSupport; }
    void fillWindowMenu();
    void setReportListChecked(int iIndex, bool fChecked);
    void addExtraWindowEntry(const QIcon& icon, const QString& strName, int iId);
    void clearExtraWindowEntries();
    void clearSearchText();
    QString searchText() const;
    void searchState(QString& strText, int& iField) const;
    // Shows the next picture of the "searching" animation; true when a
    // cycle has ended.
    bool stepSearchAnimation();
    void setPacketCount(int iCount);
    void setCurrentPacket(int iPacket);
    int packetCount() const { return m_iTotalPackets; }
    QMenu* deleteCursorMenu() const { return m_pDelCursorMenu; }
    QMenu* moveToMenu() const { return m_pMoveToMenu; }
    QMenu* waveformMenu() const { return m_pWaveformMenu; }

    // ---- device state ----
    // A device is attached (new pages and the open menu may be used), the
    // model code of the window's device and whether it lacks a serial number;
    // enables the model's buttons and rebuilds the device menus.
    void applyModelCode(bool fAttached, int iModelCode, bool fNoSerial);
    // USB connection speed code of the window's device (0..3); nothing
    // happens for an unchanged code unless forced.
    void refreshForDevice(int iUsbSpeed, bool fForce);
    void rebuildQuickSetMenu();
    void updateQuickSetEnabling();

    // ---- capture settings ----
    void rebuildSampleRateMenu();
    void rebuildTriggerMenu();
    // The rates the sample-rate menu offers, in menu order (hertz).
    QList<qint64> sampleRateList(bool fRebuild);
    // The highest rate the window's device and its connection allow.
    qint64 highestSampleRate();
    // Shows a rate set without the menu (by a remote command) as the
    // button's caption.
    void showSampleRate(qint64 rate);

    // ---- read back by owners and tests ----
    bool isCaptureRunning() const { return m_fCaptureRunning; }
    bool isPAMode() const { return m_fPAMode; }
    int deviceModelCode() const { return m_iModelCode; }
    bool isDemo() const { return m_fNoSerial; }
    int connectionCode() const { return m_iUsbSpeed; }
    int maxChannels() const { return m_iMaxCh; }
    int podCount() const { return m_iPodCount; }
    int threshold_mv(int iPod) const { return m_iThreshold_mv[iPod & 1]; }
    LaPopupScrollBar* thresholdPopup() const { return m_pThresPopup; }
    QMenu* openFileMenu() const { return m_pOpenFileMenu; }
    QMenu* languageMenu() const { return m_pLanguageMenu; }
    QMenu* clockModeMenu() const { return m_pClkModeMenu; }
    QMenu* sampleRateMenu() const { return m_pSampleRateMenu; }
    QMenu* triggerMenu() const { return m_pTrigMenu; }
    QMenu* quickSetMenu() const { return m_pQuickSetMenu; }
    int sampleRateIndex() const { return m_iSampleRateIdx; }
    int triggerSelection() const { return m_iTrigSel; }
    bool dsoStackAllowed() const { return m_fDsoStackAllowed; }
    // The rates the sample-rate menu takes from, highest first.
    static QList<qint64> sampleRateTable();
    QMenu* zoomWindowMenu() const { return m_pZoomWndMenu; }
    QMenu* phaseDelayMenu() const { return m_pPhaseDelayMenu; }
    QMenu* windowMenu() const { return m_pWindowMenu; }
    static QStringList clockModeMenuTexts() { return s_lstClkModeMenuText; }
    static QStringList clockModeButtonTexts() { return s_lstClkModeButtonText; }

signals:
    void sig_bnAddPA_clicked();
    void sig_bnAddLA_clicked();
    void sig_bnOpenFile_clicked();
    void sig_bnOpenSelFile(QString strFile);
    void sig_bnSaveFile_clicked();
    void sig_bnCvtToLa_clicked(bool fStackDso);
    void sig_bnConnectDevice_clicked();
    void sig_bnSaveAsFile_clicked();
    void sig_bnSaveAllFile_clicked();
    void sig_bnSaveAsKTVFile_Clicked();
    void sig_bnImportClicked();
    void sig_bnSaveRptClicked();
    void sig_bnBatchCvt_Clicked();
    void sig_bnEnvSettingClicked();
    void sig_bnFontSettingClicked();
    void sig_bnVISAMonitorClicked();
    void sig_bnSaveAnalogClicked();
    void sig_bnStartCapture_clicked();
    void sig_bnPauseCapture_clicked();
    void sig_bnStopCapture_clicked(bool fDevFull = false);
    void sig_bnRepeatCapture_clicked();
    void sig_bnFastRepeatCapture_clicked();
    void sig_bnPaProtocol_clicked();
    void sig_bnPaThreshold_clicked();
    void sig_bnPaMemory_clicked();
    void sig_bnTunning_Clicked();
    void sig_ThresholdChanged(int iThreshold_mv, int iPod);
    void sig_UpdateSchmitt(bool fSchmitt, bool fSetThresByTip);
    void sig_bnLaMemory_clicked(QWidget* pToolBar);
    void sig_LaChModeChanged(int iLaMode);
    void sig_SampleRateChanged(qlonglong i64SampleRate);
    void sig_TrigTypeSelected(int iTrigType);
    void sig_UpdateClkMode(int i32ClkMode);
    void sig_UpdateZoomWnd(int i32ZoomSel);
    void sig_GlitchFilter_clicked(QWidget* pToolBar);
    void sig_SWGlitchFilter_clicked(QWidget* pToolBar);
    void sig_SWFilterDisplayUpdate(QString strText);
    void sig_PhaseSet_clicked(QWidget* pToolBar);
    void sig_bnTimingCheckClicked();
    void sig_bnAutoThresClicked();
    void sig_bnLaProtocolSetting_clicked();
    bool sigAddLabel_clicked();
    void sigDelLabel_clicked(int iFlag);
    void sigOnChInfoChanged(LPCHINFO pChInfo);
    void sigAddCursor_clicked();
    void sigDelCursor_clicked(int iCursorIdx);
    void sigConnectDSO_Clicked();
    void sigResetDsoPhase();
    void sig_bnCh2Language(QString& strLanguage);
    void sig_bnIncludeWavefrom(int iSel, bool fLabelChange, bool fRefeshDecode);
    void sig_bnSearchChange(QString Txt, QLabel* pStatus, int iFieldSelect);
    void sig_bnSearchNext(bool fDown);
    void sig_setSearchFocus();
    void sig_MoveToAction(QAction* pAction);
    void sig_bnHideToolBar();
    void sig_bnSaveCSV_clicked();
    void sig_bnSavePCAP_clicked();
    void sig_bnShowLatest_clicked();
    void sig_QuickEnvSelect(int iQuickSetIndex, bool fExtPort);
    void sig_QuickEnvSelectKVA(int iQuickSetIndex, int iTipSel);
    void sig_QuickEnvSelectLA(QString strDecodeName);
    void sig_bnShowSearchResult_clicked(bool checked);
    void sig_bnPaShowTrigger_clicked(bool checked);
    void sig_bnPaShowStatistic_clicked(bool checked);
    void sig_bnPaShowBookmark_clicked(bool checked);
    void sig_bnPaShowExtraRuntimeWnd_clicked(int iIndex);
    void sig_TableView_Show(int iTableSel);
    void sig_bnPALineTextEdited(QString txt);
    void sig_ExtClkSpeedChanged(double dbExtClkSpeed, int iSpdUnit);
    void sig_ShowMsgHintOnWfmArea(QString strMsg);

public slots:
    // Forwarding slots, connected by name to the buttons' clicked signals.
    void on_bnNewLA_clicked();
    void on_bnNewPA_clicked();
    void on_bnSaveFile_clicked();
    void on_bnSaveAsFile_clicked();
    void on_bnSaveAllFile_clicked();
    void on_bnCvtToLA_clicked();
    void on_bnStackDSO_clicked();
    void on_bnStackDSO2_clicked();
    void on_bnEnvSetting_clicked();
    void on_bnFontSetting_clicked();
    void on_bnVISAMonitor_clicked();
    // Runs the about box with the tool bar as parent.
    void on_bnAbout_clicked();
    void on_bnSaveAnalog_clicked();
    void on_bnConnectDevPa_clicked();
    void on_bnConnectDevLa_clicked();
    void on_bnPaProtocol_clicked();
    void on_bnPaMemory_clicked();
    void on_bnPaStart_clicked();
    void on_bnLaStart_clicked();
    void on_bnPaStop_clicked();
    void on_bnLaStop_clicked();
    void on_bnLaRepeatStart_clicked();
    void on_bnPaSavePCAP_clicked();
    void on_bnPaSaveCSV_clicked();
    void on_bnPaShowLatest_clicked();
    void on_bnAddCursor_clicked();
    void on_bnGlitchFilter_clicked();
    void on_bnSWGlitchFilter_clicked();
    void on_bnPhaseSet_clicked();
    void on_bnTimingCheck_clicked();
    void on_bnAutoThres_clicked();
    void on_tbHide_clicked();
    void on_tbHide_2_clicked();
    void on_tbHide_3_clicked();
    void on_tbHide_4_clicked();
    void on_tbHide_5_clicked();
    void on_pbConnectDSO_clicked();
    void on_bnPaSearchUp_clicked();
    void on_bnPaSearchDown_clicked();
    void on_bnPaSearchEdit_textChanged(QString arg1);
    void on_tabWidget_tabBarClicked(int index);
    void on_setSearchFocus();
    void on_QuickSetSelected(QAction* pAction);
    void on_LaCaptureInfoPicUpdate(QPixmap pixmap);
    void on_ExtClkSpeedUnitChanged(int iIdx);
    void on_ExtClkSpeedValueChanged(double dbValue);
    void on_ExtClkUpdated(double dbValue, int iUnit);
    void on_bnLaMemory_clicked();

    // Capture settings: sample rate, trigger, clock mode, memory.
    void onbnSampleRateMenu_clicked(QAction* pAction);
    void on_bnTrigger_clicked();
    void on_TrigMenuClicked(QAction* pAction);
    void on_ClkModeSelected(QAction* pAction);
    void on_LaCaptureInfoUpdate(LPTRIG lpTrig, uint iUniqueID, qint32* piThreshold, int i32ClkMode,
                                int iChMode, bool fSchimitt, bool fThresByTip);
    void on_LaRecLengthUpdate(QString strMemory, QString strCh, QString strIcon);

    // Filter and scope captions.
    void on_UpdateGlitchFilter(QString strText, bool fDisabled);
    void onSWFilterDisplayUpdate(QString strText);
    void on_DsoDataUpdate(QString strSN, int iChNum);
    void on_DsoStackInfoUpdate(qlonglong i64StackDelay);
    void on_PhaseDelayMenuClicked(QAction* pAction);

    // Threshold pop-up and device type.
    void on_bnLaThreshold_clicked();
    void on_LAThresSliderCtrlMoved();
    void on_DeviceTypeChanged(int iMaxCh, int iPodCount);

    // Open-file and language menus.
    void on_bnOpenFile_clicked();
    void on_OpenFileMenuClicked(QAction* pAction);
    void onbnLanguageMenu_clicked(QAction* pAction);

    // View, cursor, include-waveform, window and search controls.
    void on_ZoomWndMenuSelected(QAction* pAction);
    void on_UpdateZoomWnd(int i32ZoomSel);
    void on_CursorUpdate(LPCURSOR_INFO pCursorInfo);
    void onbnDelCursorMenu_clicked(QAction* pAction);
    void onbnWFTMenu_clicked(QAction* pAction);
    void on_WindowMenuSelected(QAction* pAction);
    void on_ChangeWindowMenu(QStringList strLst);
    void on_bnPaSearchSelect_currentIndexChanged(int index);
    void on_TextEdited(QString txt);

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* pObj, QEvent* e) override;

private:
    void applyExtClkSpeedRange();
    void updateLanguageIcon();
    void setThresholdCaption();
    static void fillClockModeTexts();
    void setClockModeIcon(bool fSync);
    void setTriggerCaption(const QString& strName);
    void applyMoveToVisibility();
    void fillDeleteCursorMenu();
    void retranslateViewControls();
    void resizePacketBox();

    Ui::LaToolBar* ui;
    QWidget* m_pOwner;
    LaPopupScrollBar* m_pThresPopup = nullptr;
    QMenu* m_pOpenFileMenu = nullptr;
    QMenu* m_pTrigMenu = nullptr;
    QMenu* m_pDelCursorMenu = nullptr;
    CURSOR_INFO m_CursorInfo;
    QMenu* m_pSampleRateMenu = nullptr;
    QMenu* m_pPhaseDelayMenu = nullptr;
    QMenu* m_pClkModeMenu = nullptr;
    QMenu* m_pZoomWndMenu = nullptr;
    QMenu* m_pLanguageMenu = nullptr;
    QMenu* m_pQuickSetMenu = nullptr;
    QMenu* m_pWaveformMenu = nullptr;
    QMenu* m_pMoveToMenu = nullptr;
    QMenu* m_pWindowMenu = nullptr;
    LaCursorMove* m_pCursorMove = nullptr;
    QString m_strMemory;
    QString m_strCh;
    qint32 m_iThreshold_mv[2] = {1600, 1600};
    qint32 m_iThresholdLast_mv[2] = {1600, 1600};
    qint32 m_iTrigSel = 0;
    bool m_fPAMode = true;
    bool m_fCaptureRunning = false;
    int m_iTabBeforeRun = -1; // the user's tab, given back when the run ends
    bool m_fPcapSupported = false;
    bool m_fSchmitt = false;
    bool m_fThresByTip = false;
    qint32 m_iCurrentTab = 1;
    qint32 m_iUsbSpeed = 0;
    qint32 m_iSampleRateIdx = -1;
    qint32 m_iMaxCh = 16;
    qint32 m_iPodCount = 1;
    qint32 m_iModelCode = 101;
    bool m_fDsoStackAllowed = true;
    bool m_fCvtToLaEnabled = false;
    qint32 m_iWaveformSel = 0;
    qint32 m_iLastWaveformSel = 0;
    QStringList m_lstWindowNames;
    QVariantList m_lstWindowIds;
    QList<qint64> m_lstSampleRates;
    qint32 m_iWaveformSupport = 0;
    qint32 m_iWaveformSupportParam = 0;
    bool m_fWaveformSelPending = false;
    qint32 m_iTotalPackets = 0;
    QFontMetrics* m_pPacketMetrics = nullptr;
    bool m_fNoSerial = true;

    static QString s_strThreshold;
    static QString s_strMemory;
    static QStringList s_lstClkModeMenuText;
    static QStringList s_lstClkModeButtonText;
};
