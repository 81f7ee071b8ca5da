#pragma once
// The live objects of a PA window's current protocol and the wrappers through
// which the window, the capture worker and the dialogs call the protocol's
// row of the operations table.
#include "engine/pa/framework/PAProtocolOps.h"

#include <QStringList>

#include <atomic>
#include <cstddef>
#include <functional>

class PAReportColumns;
class cProtocolFilter;
class cProtocolParam;
class cProtocolStat;

// The main layout, used as a plain pointer. The capture thread may put a new
// one in place while the window reads it (cPAFWData::useMainColumns), so it
// is published with release and read with acquire.
class PAColumnsPointer {
public:
    PAColumnsPointer(std::nullptr_t = nullptr) {}
    explicit PAColumnsPointer(PAReportColumns* p) : m_p(p) {}
    PAColumnsPointer(const PAColumnsPointer& other) : m_p(other.get()) {}
    PAColumnsPointer& operator=(PAReportColumns* p) {
        m_p.store(p, std::memory_order_release);
        return *this;
    }
    PAColumnsPointer& operator=(const PAColumnsPointer& other) { return *this = other.get(); }
    PAReportColumns* get() const { return m_p.load(std::memory_order_acquire); }
    operator PAReportColumns*() const { return get(); }
    PAReportColumns* operator->() const { return get(); }

private:
    std::atomic<PAReportColumns*> m_p{nullptr};
};

class PAProtocolInstance {
public:
    PAProtocolInstance() = default;
    ~PAProtocolInstance();
    PAProtocolInstance(const PAProtocolInstance&) = delete;
    PAProtocolInstance& operator=(const PAProtocolInstance&) = delete;

    // Parts, filled by the row's CreateInstance; all owned.
    PAColumnsPointer mainColumns;
    cPAFWData* decoder = nullptr;
    cProtocolParam* param = nullptr;
    cProtocolStat* stat = nullptr;
    cProtocolFilter* filter = nullptr;
    QWidget* runtimeWidget = nullptr; // not owned
    void* reserved1 = nullptr;
    void* reserved2 = nullptr;
    int* mainColumnOrder = nullptr; // new[]: count, then that many column indexes
    int* secondaryColumnOrder = nullptr;
    PAReportColumns* secondaryColumns = nullptr;
    cProtocolStat* stat2 = nullptr;
    cProtocolFilter* filter2 = nullptr;
    int reservedInt = 0;
    // Set by the window to have the next statistics request start empty.
    quint8 statResetFlag = 0;
    // Set when the window takes statistics read from a file: the display
    // keeps them instead of the decoder's tree until the next capture resets
    // the instance.
    quint8 statLoaded = 0;
    int rowIndex = 0;
    // Run before the parts are freed: whoever made widgets over them (the
    // window's filter editors) lets them go first.
    std::function<void()> partsFreeing;

    // Selects the protocol: 0 (nothing changed) when no row with that code
    // has a module; else rebuilds every part and returns CreateInstance's result.
    int selectProtocol(int code);
    // ReleaseInstance, then the parts are freed.
    void releaseParts();
    // Frees the parts without ReleaseInstance (the window closing).
    void freeParts();
    // The current row; null when the row index lies outside the table.
    const PAProtocolOps* row() const;

    int processData(const quint32* words, int bytes, int phase);
    int buildDeviceConfig(void** out);
    int getParamBlob(void* out, int maxLen);
    bool setParamBlob(const void* blob);
    void* paramData();
    bool getPortSelection(char* out, int len);
    QList<PTC_STAT>* statList(int which);
    void attachOutputs(PARecordList* mainList, cSampleStore* store, void* extra, PARecordList* secondaryList);
    int getFilterBlob(void* out, int maxLen, int which);
    bool setFilterBlob(const void* blob, int which);
    bool prepareFilter(int which);
    bool matchRecord(int recordIndex, int which);
    QString recordTypeName(int type);
    int getLADecodeSettings(void* out, unsigned len, int** nameOut, void* extra);
    cPAFWData* fwData();
    bool attachGraph(VqGraphicContainer* chart);
    QString describeRawData(const QByteArray* raw);
    bool recordDetail(PARecordList* list, int id, const QByteArray& data, const QModelIndex* index,
                      QString* out);
    void resetInstance();
    bool handleDetailLink(int which, const QString& url);
    void windowMenuTexts(int count, QStringList* out);
    bool supportsPcapExport();
    // These first make deviceIndex the current device the settings pages read.
    QWidget* createSettingDlg(int deviceIndex);
    QWidget* createFilterWidget(int deviceIndex, int which);
    bool isFilterResizable(int deviceIndex);
    QWidget* createRuntimeWidget(int deviceIndex, QWidget* window, int mode);
};

// The device whose settings page is open (set by the wrappers above).
int paCurrentDeviceIndex();
// Working folder text (setting "Working Directory"), refreshed on every protocol selection.
QString paWorkingFolderText();
