#pragma once
// One LA window's capture and what is made of it: the sample store and its
// activity store, the labels, each decode label's host with its worker and
// results, the cursors the decoders are told of, and the decode runs with
// their progress. The window, the remote commands, the exports and the file
// save and load reach decoding here; the waveform view reads it and draws.
// GUI thread; the hosts' workers write only their own results.
#include "engine/waveform/CursorInfo.h"
#include "engine/waveform/LaLabelTable.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class LaDecodeHandler;
class LaDecodeReport;
class QAbstractTableModel;
class QTimer;
class cSampleOverview;
class cSampleStore;
struct DecodeDataSetting;
struct QuickSetting;

struct DsoChannelRecord;

class LaCaptureSession : public QObject {
    Q_OBJECT
public:
    explicit LaCaptureSession(QObject* parent = nullptr);
    ~LaCaptureSession() override;

    // ---- the capture ----
    cSampleStore* sampleStore() const { return m_pStore; }
    cSampleOverview* activityStore() const { return m_pActivity; }
    bool isFileBacked() const { return m_fFileBacked; }
    // The store's lists in RAM or in mapped files; the samples go.
    void setFileBackedStorage(bool fFileBacked);
    qint64 sampleCount() const;
    quint64 firstSampleTime() const;
    quint64 lastSampleTime() const;
    qint64 findSampleIndex(qint64 iFrom, qint64 iTo, quint64 t) const;
    // Bit iBit of sample i; of the activity record i, both bytes or one bit
    // seen high in any (or every) sample it stands for.
    bool sampleBit(qint64 i, int iBit) const;
    bool activityRecords(qint64 i, quint8* pOr, quint8* pAnd) const;
    bool activityAnyHigh(qint64 i, int iBit) const;
    bool activityAllHigh(qint64 i, int iBit) const;
    // Every host stopped and emptied, then the samples cleared (the hosts
    // read them); the activity store stays.
    void clearSamples();
    void clearActivity();
    // The trigger (valid or not) and the capture's start time in ms.
    bool fTrigValid = false;
    quint64 i64TrigPos = 0;
    quint64 i64CaptureStartTime = 0;
    quint64 triggerPosition() const { return fTrigValid ? i64TrigPos : 0; }
    quint64 captureStartTime() const { return i64CaptureStartTime; }
    // The cursors, lent to every host.
    CURSOR_INFO cursorInfo;
    // The instrument's channel facts as the capture reports them: pods
    // connected, firmware data width, activity seen low and high, and the
    // glitch filter's on/off bits.
    quint64 i64PodConnect[2] = {~quint64(0), ~quint64(0)};
    quint64 i64FwDataWidth[2] = {~quint64(0), ~quint64(0)};
    quint64 i64ChActZero[2] = {0, 0};
    quint64 i64ChActOne[2] = {0, 0};
    quint8 i8GlitchFilter[16] = {};
    // Channel iCh inside the firmware's data width; above 4095 always,
    // 128..4095 never.
    bool isChannelPresent(int iCh) const;
    int channelCount() const { return m_iChCount; }
    void setChannelCount(int n) { m_iChCount = n; }

    // ---- labels ----
    LaLabelTable& labels() { return m_labels; }
    const LaLabelTable& labels() const { return m_labels; }
    // "<label>(<decoder display name>)", the name of the row's report.
    QString reportName(int iRow) const;

    // ---- decode hosts ----
    // The stacked oscilloscope's records of the capture (copied; their
    // samples shared), lent to every host as it is set up; none clears them.
    void setScopeRecords(const DsoChannelRecord* records, int count);
    // A new host connected to the session (queued results), not yet placed
    // in a row.
    LaDecodeHandler* newDecodeHost();
    // The row's host, created on first use (queued results for all-row runs).
    LaDecodeHandler* prepareDecodeHandler(int iRow, bool fQueued);
    // The row's host taken out of its row and deleted.
    void deleteDecodeHandler(int iRow);
    void deleteDecodeHandlers();
    bool hasDecoders() const;
    QStringList decodeLabelNames() const;
    QStringList decoderRoleNames(int iRow) const;
    LaDecodeReport* decodeReportModel(int iRow) const;
    const int* decoderChannels(int iRow, int* piCount) const;
    // A copy of the row host's setting; all zero (size 0) without a host.
    void decodeSetting(int iRow, DecodeDataSetting* out) const;
    void refreshReportTimeFormats();
    static int pluginIndexByName(const QString& name);

    // ---- decode runs ----
    // A run of one row, or of all rows for -1.
    void runDecode(int iRow);
    // Every host aborted and the run count reset, with the end announced.
    void stopDecode();
    // The row's decoder settings dialog; a run it starts is counted.
    void runConfigDialog(int iRow);
    void selectDecodeReport(const QString& strName);
    bool isDecoding() const { return m_iDecodeRunning != 0; }
    int decodeRunCount() const { return m_iDecodeRunning; }
    void clearSelectedDecodeReport() { m_iSelectedReport = -2; }
    bool hasSelectedDecodeReport() const { return m_iSelectedReport != -2; }
    int selectedDecodeReport() const { return m_iSelectedReport; }
    void setSelectedDecodeReport(int iRow) { m_iSelectedReport = iRow; }
    void setHoldDecode(bool f) { m_fHoldDecode = f; }
    bool holdDecode() const { return m_fHoldDecode; }
    void setDecoderChanged(bool f) { m_fDecoderChanged = f; }
    // The decode sample rate and device model code; a rate of 0 decodes at
    // the capture's rate.
    void setDecodeParameters(quint64 i64Rate, int iModelCode);
    // The rate the capture's samples are taken at, read at each run; set by
    // the window that owns the session and its capture. Without it (or at a
    // rate of 0) nothing decodes.
    using CaptureRate = std::function<qint64()>;
    void setCaptureRate(CaptureRate rate) { m_captureRate = std::move(rate); }
    quint64 captureSampleRate() const;
    // Embedded (protocol analyzer) decoding: runs only with quick set-up
    // records, one for all rows (count 0) or one per row. Not owned.
    void setEmbedded(bool f) { m_fEmbedded = f; }
    bool isEmbedded() const { return m_fEmbedded; }
    void setQuickSetRecords(const QuickSetting* pRecords, int iCount);
    QTimer* decodeProgressTimer() const { return m_pDecodeProgressTimer; }
    void emitToolbarState();

signals:
    void sig_LabelUpdate(LPCHINFO lpChInfo, int iLabelCount, LPCHINFO lpBackup);
    void sig_UpdateDecodeReport(QString strReportName, QAbstractTableModel* pTable, int* piWidths);
    void sig_UpdateDecodeProgress(double dbProgress, int iCaptureFlag);
    void sig_SetToolbarDisable(bool fDisable);
    void sig_ShowLastSelectedReport();
    // A host's run started (true) or one ended (false).
    void sig_DecodeBusy(bool fBusy);
    void sig_Exception(QString strException);

public slots:
    void onDecodeProgressUpdate(int iProgress, int iFlag);
    void onThreadFinished(QObject* pHandler, int iAnalysisCount);
    void onDecodeProgressTimer();

private:
    std::vector<DsoChannelRecord> m_scopeRecords;
    bool decodeParameters(quint64* pRate, int* pModel) const;
    void configureDecodeHandler(int iRow, LaDecodeHandler* pHost, quint64 i64Rate, int iModel);
    void connectHost(LaDecodeHandler* h, bool fQueued);

    cSampleStore* m_pStore = nullptr;
    cSampleOverview* m_pActivity = nullptr;
    bool m_fFileBacked = false;
    int m_iChCount = 16;
    LaLabelTable m_labels;
    QTimer* m_pDecodeProgressTimer = nullptr;
    int m_iDecodeRunning = 0;
    bool m_fHoldDecode = false;
    int m_iSelectedReport = -1;
    bool m_fDecoderChanged = false;
    bool m_fEmbedded = false;
    quint64 m_i64DecodeRate = 0;
    int m_iModelCode = 0;
    CaptureRate m_captureRate;
    const QuickSetting* m_pQuickSet = nullptr;
    int m_iQuickSetCount = 0;
};
