#pragma once
// The capture controller of one LA window: every capture setting of the
// window, the device set-up through the runtime wrappers, the raw capture
// buffer, the 150 ms poll of the runtime's read thread and the conversion of
// the finished transfer into the waveform view's sample store. GUI thread.
#include "engine/la/capture/DsoLink.h"
#include "engine/la/capture/LaTrigSettingStore.h"
#include "engine/la/capture/SWFilterSetting.h"
#include "engine/triggerblock/TriggerBlock.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

class cSampleStore;
class cSampleOverview;
class SWFilterThread;
class vQDataStream;
class BasicTriggerEditor;
class ClauseTriggerEditor;
class QWidget;
struct LaRecordFormat;
struct LaMemorySetting;

Q_DECLARE_METATYPE(LPTRIG)

// What the controller asks of the window that owns it (device position 0 of
// the window, its main window's memory budget, and the window's stop path).
class LaCaptureOwner {
public:
    virtual ~LaCaptureOwner() = default;
    // The window's getSampleRateLimits(mode, rate, value, width, 0).
    virtual void sampleRateLimits(int mode, qint64 rateHz, int* value, int* width) = 0;
    virtual int deviceOptionFlags() = 0;
    virtual int devicePortCount() = 0;
    virtual int channelsPerPort() = 0;
    // The main window's memory manager budget in KiB (0: none).
    virtual qint64 memoryBudgetKiB() = 0;
    // The window's onBreakCapture: it ends up in stopCapture().
    virtual void breakCapture() = 0;
    // Model code of device position 0 (0: none).
    virtual int deviceModelCode() { return 0; }
    // The primary protocol list of device position 0.
    virtual QList<int> deviceProtocolCodes() { return {}; }
    // The waveform view the basic trigger dialogs read labels from.
    virtual QWidget* waveformView() { return nullptr; }
    // The parent of the dialogs the controller opens without a sender.
    virtual QWidget* dialogParent() { return nullptr; }
};

// A yes/no question the controller asks the user; parent is the object that
// asked. True for yes. The dialogs' layer installs it; without one the
// answer is no.
using CaptureQuestionRunner = bool (*)(QObject* parent, const QString& title, const QString& text);
void setCaptureQuestionRunner(CaptureQuestionRunner runner);

// Most scope channel pairs a capture's settings hold: far above any scope's
// channel count, so a larger stored count is corrupt data.
constexpr qint32 kMaxDsoPairs = 64;

class LaCapture : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 kNoDevice = 32;
    static constexpr quint32 kLaModeCode = 0x110041A;
    static constexpr qint64 kDefaultMemory = 0xFA00000; // 250 MiB

    // The controller of a window that `owner` (owned) answers for.
    explicit LaCapture(std::unique_ptr<LaCaptureOwner> owner);
    // A controller that asks `owner` (not owned) instead; tests stand in here.
    explicit LaCapture(LaCaptureOwner* owner);
    ~LaCapture() override;

    // The waveform view's stores that a conversion fills; not owned.
    void setSampleStore(cSampleStore* store) { m_sampleStore = store; }
    void setActivitySummary(cSampleOverview* summary) { m_summary = summary; }

    void startCapture();
    void stopCapture();
    void abortCapture(bool noConversion);
    void rebuildActivitySummary();

    qint64 currentSampleRate() const { return m_capturedSampleRate ? m_capturedSampleRate : m_sampleRate; }
    qint64 sampleRate(bool captured) const { return captured ? m_capturedSampleRate : m_sampleRate; }
    void stopAndTriggerTime(qint64* stop, qint64* trigger) const;
    // Sends both thresholds when threshold 0 differs from the last one any
    // controller of the process sent.
    void applyThresholds();
    void setTransitionalStorage(bool on);

    // Silent programming of the current trigger type, and the silent refresh
    // of the stored program before a capture.
    void sendTriggerSetting();
    void applyStoredTriggerProgram();
    // Programs the edge or protocol trigger a decoder's quick set asks for.
    bool applyQuickSetTrigger(int type, bool fMapping, int threshold_mV);
    // The block of a PA capture converted into an LA window: channelList holds
    // up to 128 channels ended by -1, paSettings at most 40960 bytes.
    static void buildProtocolTriggerBlock(TRIG* out, qint32 protocolCode, quint32 channelWord, qint64 rate,
                                          const qint16* channelList, bool portFlag, const quint8* paSettings,
                                          int paSettingsLength);
    const LaTrigSettingStore& triggerStore() const { return m_store; }
    QList<int> triggerChannels() const { return m_triggerChannels; }

    // The capture settings block of LA file bodies (block versions 100-116).
    void writeSettings(vQDataStream& s, int* progress, bool settingsOnly);
    // False when the block is of an unknown version or cut short: the
    // controller then holds its defaults and settingsError() says why.
    bool readSettings(vQDataStream& s, int* progress);
    QString settingsError() const { return m_settingsError; }
    static void writeConvertedSettings(vQDataStream& s, int modeCode, qint64 paSampleRate, quint16 threshold,
                                       const TRIG& block);
    static constexpr qint32 kSettingsVersion = 116;

    // The stacked oscilloscope.
    bool isDsoAcquisitionComplete();
    void readDsoWaveforms();
    DsoChannelRecord* dsoChannelData(int* count);
    void unstackDso();
    int writeDsoChannelData(vQDataStream& s, int* progress);
    bool readDsoChannelData(vQDataStream& s, int* progress);
    const StackDsoLink& dsoLink() const { return m_dso; }
    bool dsoStacked() const { return m_dsoStacked != 0; }
    int dsoSampleRate() const { return m_dsoSampleRate; }

    // The software glitch filter (flags set by the LA window).
    const SWFilterSetting& swFilterSetting() const { return m_swFilter; }
    bool isSWFilterRunning() const { return m_swBusy; }
    // The number in this window's software-filter file names.
    int windowNumber() const { return m_windowNumber; }
    quint8 fDataReady = 0;
    quint8 fNewData = 0;
    quint8 fSWFilterOn = 0;
    quint8 fSWFilterChanged = 0;
    qint32 iSWFilterSize = 0;

    // Read access for the window, the settings block and tests.
    quint32 deviceIndex() const { return m_device; }
    qint64 memorySize() const { return m_memorySize; }
    quint64 rawBufferSize() const { return m_rawSize; }
    bool hasRawBuffer() const { return m_raw != nullptr; }
    quint32 laMode() const { return m_laMode; }
    int channelMode() const { return m_channelMode; }
    int threshold(int pod) const { return pod == 1 ? m_threshold[1] : m_threshold[0]; }
    quint64 channelMask() const { return m_channelMask; }
    int clockMode() const { return m_clockMode; }
    bool isRunning() const { return m_running; }
    bool portMappingOn() const { return m_portMapping != 0; }
    int mappedPort() const { return m_mappedPort; }
    bool stopAfterTime() const { return m_stopAfterTime != 0; }
    int stopAfterTimeMs() const { return m_stopAfterTimeMs; }
    const TRIG& triggerBlock() const { return m_trig; }
    TRIG* triggerBlockPointer() { return &m_trig; }
    bool hasTriggerProgram() const { return m_program && m_programLength > 0; }
    QByteArray triggerProgram() const;
    const quint8* glitchFilterSetting() const { return m_glitch; }
    void setGlitchFilterSetting(const quint8 setting[24]);

    quint8 repeatCapture = 0;

signals:
    void SetRunning();
    void ClearRunning();
    void UpdateCaptureProgress(double dbProgress, int iFlag);
    void UpdateTrigCursorPos(qulonglong i64TrigPos, bool fTrigValid);
    void sig_UpdateDsoInfo(QString strSN, int iChNum);
    void sig_UpdateDsoMask(ushort i16DsoSel);
    void sig_UpdateCaptureInfo(LPTRIG lpTrig, uint iUniqueID, qint32* pui32Threshold, int i32ClkMode,
                               int i32ChWidth, bool fSchmitt, bool fThresByTip);
    void sig_UpdateCaptureTime(qulonglong i64CaptureTime);
    void sig_UpdateMemory(QString strMemory, QString strCh, QString strIcon);
    // Never emitted; a picture would travel as encoded image bytes.
    void sig_UpdateCaptureInfoPic(QByteArray pix);
    void sig_UpdateMappingPort(bool fMapping, QStringList strName, int iChMapBegin);
    void sig_DataChange();
    void sig_UpdateGlitchFilter(QString strFilter, bool fDisable);
    void sig_UpdateGlitchFilterData(quint8* i8FilterData, int iSize, int iValue);
    void sig_UpdateWFTConvertProgress(double dbProgress, int iFlag);
    void sig_SWFilterDisplayUpdate(QString);
    void sigWaveError(qlonglong i64FirstError, int iErrorCnt);
    void sig_UpdateDataWidth(qulonglong i64FwChMaskL, qulonglong i64FwChMaskH);
    // A software-filter pass that left the capture as it was, and why.
    void sig_SWFilterError(QString strError);

public slots:
    void CheckDsoReady();
    void checkDataReady();
    void setVMIndex(int iVMIdx);
    void onMemoryChanged(QWidget* pWidget);
    void onUpdateSchmitt(bool fEnable, bool fThresByTip);
    void setThreshold(int iThreshold_mv, int iPod);
    void setLaMode(int iUniqueID);
    void setChannelMode(int iChannel);
    void setSampleRate(qlonglong i64SampleRate);
    void setChannelMask(qulonglong i64ChMask);
    void setClockMode(int i32ClockMode);
    void on_UpdateTrigPos(qulonglong i64TrigPos, bool fTrigValid);
    void on_ThreadFinish();
    void on_setRepeatCapture(bool fRepeatCapture);
    void on_TriggerSetting(int iTrigTypeSel);
    void onGlitchFilterChanged(QWidget* pWidget);
    void on_ConnectDSO();
    void onSWGlitchFilterChanged(QWidget* pWidget);
    void onSWFilterUpdate(bool* fEnable, int iType, double dPara);
    void on_UpdateSWFilter();
    bool onCheckSWFilterSetting(bool* fEnable);
    QString onCalSWGlitchFilterDisplay();
    void onSWFilterInitProcessing();
    void onSWFilterLoadProcessing(double dbProgress);
    void onSWFilterSaveProcessing(double dbProgress);
    void onSWFilterReplaceProcessing(double dbProgress);
    void onSWFilterUpdateSize(int iSize);
    void onSWFilterFinishProcessing();

private:
    bool hasDevice() const { return m_device < kNoDevice; }
    void startDeviceCapture();
    void startConversion();
    void prepareDsoStack();
    bool dsoLinked() const { return m_dso.driver && !m_dso.name.isEmpty(); }
    void freeDsoRecords();
    void resetDsoLink();
    int deviceChannelCount() const;
    void emitCaptureInfo();
    void sendBasicProgram(const LA_TRIG_SETTING& local, bool withDevice);
    void resetSettingsToDefaults();
    void sendThresholds();
    void deleteTriggerProgram();
    void setTriggerProgram(const void* bytes, int length);
    // Takes an editor's command (new[]) as the program; one without bytes is
    // freed and the program kept.
    void adoptTriggerProgram(quint8* command, int length);
    // The clause editor's program and channels as the capture's.
    void takeClauseProgram(ClauseTriggerEditor* clause);
    void allocateRawBuffer();
    void freeRawBuffer();
    LaMemorySetting memorySetting() const;
    void applyMemorySetting(const LaMemorySetting& s);
    void computeEffectiveGlitchFilter();
    void emitGlitchFilter(const quint8* setting, qint64 clock);
    // A basic trigger editor with the window's view, the sample rate, the
    // pass count, the kept program and the block's parameter area.
    void prepareBasicEditor(BasicTriggerEditor* editor);
    double transferRatio() const;

    LaCaptureOwner* m_ownWindowOwner = nullptr; // owned: the adapter of an LA window
    LaCaptureOwner* m_owner;
    cSampleStore* m_sampleStore = nullptr;
    cSampleOverview* m_summary = nullptr;
    quint32 m_device = kNoDevice;
    uchar* m_raw = nullptr;
    qint64 m_memorySize = kDefaultMemory;
    quint64 m_rawSize = 0;
    quint64 m_bytesTransferred = 0;
    QTimer m_pollTimer;
    QTimer m_dsoTimer;
    QElapsedTimer m_triggerWatch;
    bool m_running = false;
    bool m_endReported = false;
    bool m_transferDone = false;
    bool m_noConversion = false;
    bool m_triggered = false;
    bool m_stopRequested = false;
    quint32 m_laMode = kLaModeCode;
    int m_channelMode = 16;
    qint32 m_threshold[2] = {1600, 1600};
    qint64 m_sampleRate = 200000000;
    qint64 m_capturedSampleRate = 0;
    quint64 m_channelMask = ~quint64(0);
    qint64 m_startTime = 0, m_triggerTime = 0, m_stopTime = 0;
    TRIG m_trig;
    quint8* m_program = nullptr;
    int m_programLength = 0;
    QList<int> m_triggerChannels;
    int m_clockMode = 0;
    quint8 m_portMapping = 0;
    int m_mappedPort = -1;
    quint64 m_readStart = 0, m_readEnd = 0, m_readTrigger = 0;
    quint8 m_stopAfterTime = 0;
    int m_stopAfterTimeMs = 0;
    quint8 m_glitch[24] = {};
    quint8 m_glitchEffective[24] = {};
    LaTrigSettingStore m_store;
    QString m_settingsError;
    StackDsoLink m_dso;
    quint8 m_dsoStacked = 0;
    int m_dsoPairs = 0;
    int m_dsoSampleRate = 0;
    qint32 m_constantWord = 1;
    DsoChannelRecord* m_dsoRecords = nullptr;
    int m_dsoRecordCount = 0;
    SWFilterSetting m_swFilter;
    QPointer<SWFilterThread> m_swWorker;
    bool m_swBusy = false;
    bool m_swPending = false;
    int m_windowNumber;
};
