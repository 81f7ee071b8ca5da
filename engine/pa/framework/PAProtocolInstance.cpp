#include "engine/pa/framework/PAProtocolInstance.h"

#include "engine/foundation/EnvSettings.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/cProtocolFilter.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/pa/framework/cProtocolStat.h"

#include <QAtomicInt>
#include <QMutex>
#include <QMutexLocker>
#include <cstring>

namespace {
QAtomicInt g_currentDevice;
QMutex g_folderLock;
QString g_workingFolder;
} // namespace

int paCurrentDeviceIndex() {
    return g_currentDevice.loadAcquire();
}

QString paWorkingFolderText() {
    QMutexLocker lock(&g_folderLock);
    return g_workingFolder;
}

PAProtocolInstance::~PAProtocolInstance() {
    freeParts();
}

const PAProtocolOps* PAProtocolInstance::row() const {
    return paProtocolRow(rowIndex);
}

void PAProtocolInstance::freeParts() {
    if (partsFreeing)
        partsFreeing();
    delete mainColumns;
    delete secondaryColumns;
    delete decoder;
    delete param;
    delete stat;
    delete stat2;
    delete filter;
    delete filter2;
    delete[] mainColumnOrder;
    delete[] secondaryColumnOrder;
    mainColumns = secondaryColumns = nullptr;
    decoder = nullptr;
    param = nullptr;
    stat = stat2 = nullptr;
    filter = filter2 = nullptr;
    mainColumnOrder = secondaryColumnOrder = nullptr;
    runtimeWidget = nullptr;
}

void PAProtocolInstance::releaseParts() {
    const PAProtocolOps* r = row();
    if (r && r->ReleaseInstance)
        r->ReleaseInstance(this);
    freeParts();
}

int PAProtocolInstance::selectProtocol(int code) {
    const int index = paProtocolRowOf(code);
    const PAProtocolOps* r = paProtocolRow(index);
    if (!r || !r->CreateInstance)
        return 0;
    rowIndex = index;
    if (r->ReleaseInstance)
        r->ReleaseInstance(this);
    freeParts();
    {
        const QString folder = getEnvSetting(ENV_WORKING_DIRECTORY).toString();
        QMutexLocker lock(&g_folderLock);
        g_workingFolder = folder;
    }
    const int result = r->CreateInstance(this, code);
    statLoaded = 0;
    if (r->ResetInstance)
        r->ResetInstance(this);
    return result;
}

int PAProtocolInstance::processData(const quint32* words, int bytes, int phase) {
    const PAProtocolOps* r = row();
    return r && r->ProcessData ? r->ProcessData(this, words, bytes, phase) : 0;
}

int PAProtocolInstance::buildDeviceConfig(void** out) {
    const PAProtocolOps* r = row();
    return r && r->BuildDeviceConfig ? r->BuildDeviceConfig(this, out) : 0;
}

int PAProtocolInstance::getParamBlob(void* out, int maxLen) {
    const PAProtocolOps* r = row();
    return r && r->GetParamBlob ? r->GetParamBlob(this, out, maxLen) : 0;
}

bool PAProtocolInstance::setParamBlob(const void* blob) {
    const PAProtocolOps* r = row();
    return r && r->SetParamBlob && r->SetParamBlob(this, blob);
}

void* PAProtocolInstance::paramData() {
    const PAProtocolOps* r = row();
    return r && r->GetParamData ? r->GetParamData(this) : nullptr;
}

bool PAProtocolInstance::getPortSelection(char* out, int len) {
    if (out && len > 0)
        std::memset(out, 0, size_t(len));
    const PAProtocolOps* r = row();
    // The port selection writes two bytes.
    return out && len >= 2 && r && r->GetPortSelection && r->GetPortSelection(this, out, len);
}

QList<PTC_STAT>* PAProtocolInstance::statList(int which) {
    const PAProtocolOps* r = row();
    return r && r->GetStatList ? r->GetStatList(this, which) : nullptr;
}

void PAProtocolInstance::attachOutputs(PARecordList* mainList, cSampleStore* store, void* extra,
                                       PARecordList* secondaryList) {
    const PAProtocolOps* r = row();
    if (r && r->AttachOutputs)
        r->AttachOutputs(this, mainList, store, extra, secondaryList);
}

int PAProtocolInstance::getFilterBlob(void* out, int maxLen, int which) {
    const PAProtocolOps* r = row();
    return r && r->GetFilterBlob ? r->GetFilterBlob(this, out, maxLen, which) : 0;
}

bool PAProtocolInstance::setFilterBlob(const void* blob, int which) {
    const PAProtocolOps* r = row();
    return r && r->SetFilterBlob && r->SetFilterBlob(this, blob, which);
}

bool PAProtocolInstance::prepareFilter(int which) {
    const PAProtocolOps* r = row();
    return r && r->PrepareFilter && r->PrepareFilter(this, which);
}

bool PAProtocolInstance::matchRecord(int recordIndex, int which) {
    const PAProtocolOps* r = row();
    return r && r->MatchRecord && r->MatchRecord(this, recordIndex, which);
}

QString PAProtocolInstance::recordTypeName(int type) {
    const PAProtocolOps* r = row();
    return r && r->GetRecordTypeName ? r->GetRecordTypeName(this, type) : QString();
}

int PAProtocolInstance::getLADecodeSettings(void* out, unsigned len, int** nameOut, void* extra) {
    const PAProtocolOps* r = row();
    return r && r->GetLADecodeSettings ? r->GetLADecodeSettings(this, out, len, nameOut, extra) : 0;
}

cPAFWData* PAProtocolInstance::fwData() {
    const PAProtocolOps* r = row();
    return r && r->GetFWData ? r->GetFWData(this) : nullptr;
}

bool PAProtocolInstance::attachGraph(VqGraphicContainer* chart) {
    const PAProtocolOps* r = row();
    return r && r->AttachGraph && r->AttachGraph(this, chart);
}

QString PAProtocolInstance::describeRawData(const QByteArray* raw) {
    const PAProtocolOps* r = row();
    return r && r->DescribeRawData ? r->DescribeRawData(this, raw) : QString();
}

bool PAProtocolInstance::recordDetail(PARecordList* list, int id, const QByteArray& data,
                                      const QModelIndex* index, QString* out) {
    const PAProtocolOps* r = row();
    return r && r->GetRecordDetail && r->GetRecordDetail(this, list, id, data, index, out);
}

void PAProtocolInstance::resetInstance() {
    statLoaded = 0;
    const PAProtocolOps* r = row();
    if (r && r->ResetInstance)
        r->ResetInstance(this);
}

bool PAProtocolInstance::handleDetailLink(int which, const QString& url) {
    const PAProtocolOps* r = row();
    return r && r->HandleDetailLink && r->HandleDetailLink(this, which, url);
}

void PAProtocolInstance::windowMenuTexts(int count, QStringList* out) {
    if (!out)
        return;
    out->clear();
    const PAProtocolOps* r = row();
    if (!r || !r->GetWindowMenuText)
        return;
    for (int i = 0; i < count; ++i)
        out->append(r->GetWindowMenuText(this, i));
}

bool PAProtocolInstance::supportsPcapExport() {
    const PAProtocolOps* r = rowIndex < 0 ? nullptr : row();
    return r && r->GetCapabilities && (r->GetCapabilities(this) & 2) != 0;
}

QWidget* PAProtocolInstance::createSettingDlg(int deviceIndex) {
    g_currentDevice.storeRelease(deviceIndex);
    const PAProtocolOps* r = row();
    return r && r->CreateSettingDlg ? r->CreateSettingDlg(this) : nullptr;
}

QWidget* PAProtocolInstance::createFilterWidget(int deviceIndex, int which) {
    g_currentDevice.storeRelease(deviceIndex);
    const PAProtocolOps* r = row();
    return r && r->CreateFilterWidget ? r->CreateFilterWidget(this, which) : nullptr;
}

bool PAProtocolInstance::isFilterResizable(int deviceIndex) {
    g_currentDevice.storeRelease(deviceIndex);
    const PAProtocolOps* r = row();
    return r && r->GetCapabilities && (r->GetCapabilities(this) & 1) != 0;
}

QWidget* PAProtocolInstance::createRuntimeWidget(int deviceIndex, QWidget* window, int mode) {
    g_currentDevice.storeRelease(deviceIndex);
    const PAProtocolOps* r = row();
    return r && r->CreateRuntimeWidget ? r->CreateRuntimeWidget(this, window, mode) : nullptr;
}

// The word-stream decoder's time base: the sample rate of the instance's
// protocol settings (0 while it has none).
quint64 paInstanceSampleRate(const PAProtocolInstance* instance) {
    return instance && instance->param ? instance->param->sampleRate() : 0;
}
