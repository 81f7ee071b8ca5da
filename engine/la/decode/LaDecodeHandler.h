#pragma once
// The host side of one decoder plug-in for one decode label: binds the plug-in
// file, owns the DecodeDataSetting lent to every call, keeps the plug-in told
// about labels and capture times, keeps and stores its settings, and runs its
// decodes on LaDecodeThread workers under the process-wide decode lock.
// GUI thread, except where a worker is said to write.
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/CursorInfo.h"
#include "platform/sys/SysFiles.h"
#include "engine/plugins/PluginInterface.h"

#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

class LaDecodeReport;
class LaDecodeScope;
struct DsoChannelRecord;
class LaDecodeThread;
class QPainter;
class cResultCopyFile;
struct LA_DECODE_DATA;
template <typename T> class vQListRAM;
class cSampleStore;
class cTempFileBuffer;
class vQDataStream;

// One group of results as the text export walks them (times in ps).
struct DecodeExportRecord {
    quint64 startTime;
    quint64 endTime;
    char text[64]; // empty when the text does not fit
};

// What the host tells a plug-in through SetMsgInfo, made on the handler's
// thread and handed to the plug-in only under the decode lock: a run keeps
// the set it was started with (its label table too) until it ends.
struct LaHostMessages {
    bool deviceFamily = false;
    char workingDirectory[260] = {};
    std::shared_ptr<const ChannelLabelTable> labels;
    CaptureTimeInfo time = {};
    bool hasScope = false;
    quint64 scopeWords[4] = {};
    // The whole set; the caller holds the decode lock.
    void sendTo(PFN_SetMsgInfo fn) const;
    void sendScopeTo(PFN_SetMsgInfo fn) const;
};

// The quick set-up record the view builds for applyQuickSetting.
struct QuickSetting {
    quint8 hasSettingWords;
    qint32 settingWords[32];
    quint8 flagsMode; // 1 replace settingsFlags, 2 OR into it, else unchanged
    quint16 flags;
    qint16 roleChannels[128];
    qint16 roleCount;
};

class LaDecodeHandler : public QObject {
    Q_OBJECT
public:
    explicit LaDecodeHandler(QObject* parent = nullptr);
    ~LaDecodeHandler() override;

    // ---- binding ----
    // Binds the plug-in file; false (and the text in errorString, also sent
    // through sig_Exception) when it does not load.
    bool loadPlugin(const QString& fileName);
    bool isLoaded() const { return library.isLoaded(); }
    QString fileName() const { return library.fileName(); }
    QString errorString() const { return m_error; }

    // ---- capture geometry ----
    void setCaptureData(cSampleStore* store, void* aux, bool fileBacked, quint64 sampleRate, qint64 trigger,
                        quint64 startMs);
    void setTriggerTime(qint64 t);
    void setMarkerPositions(LPCURSOR_INFO info);
    void setLabelTable(LPCHINFO table, qint32 count, qint32 own);
    void setChannelCount(qint32 n);
    void setDeviceCode(qint32 code) { deviceCode = code; }
    void setChannelOffsetMode(bool on, bool keepChannels);
    void sendHostMessages();
    // The stacked oscilloscope's records, lent to the plug-in as the scope
    // table at +176 with the time origin in message type 7; null, none or
    // only empty records: no scope (+176 is 0). A worker already running
    // keeps the table it was given.
    void setScopeRecords(const DsoChannelRecord* records, int count);
    const LaDecodeScope* scope() const { return m_scope.get(); }

    // ---- settings ----
    void loadDefaultSettings();
    bool runConfigDialog();
    void applyQuickSetting(const QuickSetting& record, bool noReportWanted);
    void setRoleChannels(const qint32* channels, int count);
    quint32 copySettingsFrom(const DecodeDataSetting& other);
    void initFromForeignSettings(quint16 flags, quint64 rate, const qint32* words, const qint32* roles,
                                 qint32 roleCnt, quint32 displayFlags);
    void saveSettings(vQDataStream& s, int version) const;
    void saveSettingsRemapped(vQDataStream& s, int fromChannel, int toChannel, int skipped,
                              int version) const;
    // False when the stream ran short (the settings are then not taken).
    bool loadSettings(vQDataStream& s, int version);
    bool isExpandable() const { return !(setting.displayFlags & VQ_DISPLAY_NOT_EXPANDABLE); }
    bool isSettingsValid() const { return settingsValid; }

    // ---- plug-in queries ----
    const qint32* channelRoles(qint32* count);
    QString channelText(qint32 role);
    QString channelName(qint32 role);
    QString reportColumnHeader();
    const quint32* columnWidthTable();
    quint64 ps() const { return psPerSample; }

    // ---- decode runs ----
    bool startDecode();
    bool decodeNow(bool notify);
    void abortDecode();
    bool clearResults();
    void discardQueuedWorker();
    void buildIndexBytes(DecodeDataSetting& run, qint32 count); // by the worker, on its run's copy
    const char* openReport(bool* viaCallback);

    bool isBusy() const { return busy.load() != 0; }
    bool isDecoded() const { return decoded; }
    quint32 results() const { return resultCount; }
    const quint32* resultCodes() const { return setting.hostResultCodes; }
    const int64_t* resultPositions() const { return setting.hostResultPositions; }
    // One byte per result: bits 0..4 the size of its group of results at one
    // position, bit 5 the group is idle. Null when none were built.
    const quint8* indexBytes() const;
    quint64 indexByteCount() const;
    // The report text of the last decode (NUL-ended, size without the NUL);
    // null when there is none. fromFile: a mapped file rather than the section.
    const char* reportText(qint64* size, bool* fromFile = nullptr) const;
    bool pluginDrawsRow() const { return pluginDraws; }
    bool reportColours() const { return m_reportColours; }
    const DecodeDataSetting& decodeSetting() const { return setting; }
    DecodeDataSetting& decodeSetting() { return setting; }
    const CaptureTimeInfo& captureTimeInfo() const { return timeInfo; }
    const ChannelLabelTable* channelLabelTable() const { return labelRows.get(); }

    // ---- decoded items (empty answers without a finished decode) ----
    bool hasResults() const;
    // position x ps of a result; all ones beyond the results.
    quint64 itemTime(quint32 index) const;
    // One item per group of the results in and next to [from, to] (ps);
    // the same range again returns the list as it is.
    vQListRAM<LA_DECODE_DATA>* buildVisibleItems(quint64 from, quint64 to);
    bool itemRange(quint64 from, quint64 to, qint32* first, qint32* last) const;
    // The group at index (its size from the index byte); item->time is the
    // sample position, not ps.
    bool itemAt(qint32 index, LA_DECODE_DATA* item);
    bool itemText(qint32 index, QString* text);
    // The group's text without the plug-in's address prefix.
    QString exportText(qint32 index);
    // The short text the painter falls back on when a text does not fit.
    QString shortText(qint32 index);
    // The export walk: null rewinds; false past the last group.
    bool nextResultText(DecodeExportRecord* record);
    quint64 firstResultTime() const;
    qint64 findItemByText(quint64 timePs, bool forward, const QString& pattern, qint32* index, bool* found);
    // The report model of the last decode (reset while there is none).
    LaDecodeReport* decodeReport() const { return reportModel; }
    // The replay of a plug-in's recorded drawing belongs to the view's layer,
    // which passes it with its painter.
    using PluginPainter = bool (*)(PFN_DrawItQ drawItQ, DecodeDataSetting* setting, QPainter* painter, int x,
                                   int y, int width, int height, quint64 from, quint64 to,
                                   quint64 psPerSample, quint32 resultCount, QString* error);
    // Replays the plug-in's own drawing of [from, to] (ps) into the rectangle.
    bool drawPluginItems(PluginPainter paint, QPainter* painter, int x, int y, int width, int height,
                         quint64 from, quint64 to);

    // The process-wide abort word of all decodes.
    static volatile qint32* abortWord();
    // The name a run's report section is given: "TMP", eight hex digits of the
    // handler's address mixed with the process, "_" and the plug-in's file.
    static QString reportSectionName(quintptr handler, quint32 process, const QString& file);

signals:
    void sig_DecodeProgress(int iProgress, int iFlag);
    void sig_resultReady(QObject* handler, int iAnalysisCount);
    void sig_Exception(QString strException);

public slots:
    void onThreadFinished(QObject* pCurrThread, int iAnalysisCount);
    bool onDecodeProgressTimer();

private:
    friend class LaDecodeThread;
    void unbind();
    // Runs a plug-in call; an exception thrown there goes out as sig_Exception.
    template <typename F> bool call(F&& f);
    // The plug-in's information block (zeroed first); false when the plug-in
    // has no such call or it failed.
    bool queryPluginInfo(PluginInfo* pi);
    void closeReport();
    bool mapReportSection();
    void dropUnreadSection();
    bool takeWriterReport();
    void takeReport();
    // A threaded run gets a copy of the settings of its own (ownCopy), as the
    // window reads and changes them while the plug-in decodes.
    void fillWorker(LaDecodeThread* w, bool ownCopy);
    void takeRunResults(const DecodeDataSetting& run);
    void finishRun(int iAnalysisCount);
    void prepareRun(bool withReport);
    // Without samples a run ends at once, decoded with no items; false when
    // there are samples to decode.
    bool endWithoutSamples();
    bool workerRunning() const;

public:
    // Members in the order of the host's record; not owned unless said.
    LaDecodeReport* reportModel = nullptr; // owned
    cSampleStore* sampleStore = nullptr;
    void* auxStore = nullptr;
    quint8 fileBackedStore = 0;
    quint8 pluginDraws = 0;
    quint32 resultCount = 0;
    // How far the results' lookups widen for positions out of order (0: sorted).
    qint64 resultReach = 0;
    quint64 cachedFrom = ~quint64(0), cachedTo = ~quint64(0);
    qint64 triggerTime = 0;
    qint32 deviceCode = 0;
    quint8 decoded = 0;
    quint8 settingsValid = 0;
    quint8 keepSettingsOnce = 0;
    quint8 noReport = 0;
    std::atomic<quint8> indexing{0};
    std::atomic<quint8> workerActive{0};
    quint8 channelOffsetMode = 0;
    quint8 keepRoleChannels = 0;
    LPCURSOR_INFO cursorInfo = nullptr;
    LPCHINFO labelTable = nullptr;
    qint32 labelCount = 0;
    qint32 labelIndex = -1;
    std::atomic<quint8> busy{0};
    LaDecodeThread* queuedWorker = nullptr;
    quint64 psPerSample = 1;
    qint64 exportCursor = 0;
    cTempFileBuffer* reportWriter = nullptr;
    quint8 reportViaCallback = 0;
    cResultCopyFile* codeCopy = nullptr;
    cResultCopyFile* positionCopy = nullptr;
    cTempFileBuffer* indexWriter = nullptr;
    DecodeDataSetting setting;
    CaptureTimeInfo timeInfo;
    QLibrary library;

    PFN_GetPluginInfo pfnGetPluginInfo = nullptr;
    PFN_ConfigDialog pfnConfigDialog = nullptr;
    PFN_Analysis pfnAnalysis = nullptr;
    PFN_DataConv pfnDataConv = nullptr;
    PFN_ChannelName pfnChannelName = nullptr;
    PFN_DrawItQ pfnDrawItQ = nullptr;
    PFN_DeleteNotify pfnDeleteNotify = nullptr;
    PFN_SearchPattern pfnSearchPattern = nullptr;
    PFN_DefaultSettings pfnDefaultSettings = nullptr;
    PFN_SetMsgInfo pfnSetMsgInfo = nullptr;
    PFN_GetReportColumnStr pfnGetReportColumnStr = nullptr;

    std::shared_ptr<const ChannelLabelTable> labelRows;

private:
    // The one writer of the setting's scope table pointer.
    void lendScopeTable();
    void sendScopeMessage();
    // Rebuilds the messages from the handler's state without sending them.
    void refreshMessages();
    void fillScopeWords(LaHostMessages& m) const;
    // Tells the plug-in m (or only its scope words); the caller holds the
    // decode lock.
    void deliverMessages(const std::shared_ptr<const LaHostMessages>& m, bool scopeOnly);
    std::shared_ptr<const LaHostMessages> m_messages; // the set the next run tells
    std::shared_ptr<const LaHostMessages> m_sent;     // the set told last; under the decode lock
    QString m_error;
    std::shared_ptr<const LaDecodeScope> m_scope;
    QPointer<LaDecodeThread> m_running;
    // The copies the threaded runs decode on: the running worker's and a
    // queued one's. They live here, not in the worker, as a plug-in may keep
    // its context past the run; the running one's becomes the settings when
    // its results are taken.
    DecodeDataSetting m_runCopies[2] = {};
    DecodeDataSetting* m_runCopy = nullptr;
    // The named report section as mapped, or the report file's text.
    void* m_sectionView = nullptr;
    qint64 m_sectionSize = 0;
    const char* m_report = nullptr;
    qint64 m_reportSize = 0;
    bool m_reportFromFile = false;
    QString m_fallbackFile; // the report file of the Temp folder, when mapped
    vqsys::MappedFile m_fallback;
    bool m_reportColours = false;
    vQListRAM<LA_DECODE_DATA>* m_visibleItems = nullptr;
};
