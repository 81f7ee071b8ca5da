/*
 * Connects the PWM decoder and settings to the protocol operations table. pwmOpsRow() starts from
 * the shared row, puts in the module's own entries and lets stubs answer for statistics and
 * filtering. pwmCreateInstance() has to run first: processing, attaching outputs and resetting all
 * look up the decoder it stores in the instance and do nothing without one.
 */
#include "engine/pa/protocols/pwm/PWMOpsRow.h"

#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/protocols/pwm/cPAPWM_FWData.h"
#include "engine/pa/protocols/pwm/cPWMFilter.h"
#include "engine/pa/protocols/pwm/cPWMParam.h"

namespace {
using Parts = PAOpsParts<cPWMParam, cPAPWM_FWData, cProtocolStat>;

QList<PTC_STAT>* noStatList(PAProtocolInstance*, int) {
    return nullptr;
}
int noFilterBlob(PAProtocolInstance*, void*, int, int) {
    return 0;
}
bool noSetFilterBlob(PAProtocolInstance*, const void*, int) {
    return false;
}
bool noPrepareFilter(PAProtocolInstance*, int) {
    return false;
}
bool noMatchRecord(PAProtocolInstance*, int, int) {
    return false;
}
} // namespace

int pwmCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->decoder = new cPAPWM_FWData(instance, 1);
    auto* param = new cPWMParam;
    instance->param = param;
    instance->filter = new cPWMFilter(instance);
    // Written after construction, because the constructor fills the whole blob with defaults
    // through setDefaults().
    param->blob().header.protocolCode = code;
    return 1;
}

int pwmProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAPWM_FWData* d = Parts::decoder(instance);
    if (!d || !Parts::param(instance))
        return 0;
    // Phase 3 takes the settings before a word is decoded; phase 0 drops unfinished periods but
    // keeps those settings. In other phases the edges seen so far stay, so a period may begin in
    // one chunk and end in a later one.
    if (phase == 3)
        d->startCapture(bytes);
    d->resetWordState();
    if (phase == 0)
        d->resetMeasurements();
    if (!d->setInput(words, bytes))
        return 0;
    d->decodeWords();
    return d->dataLostCount();
}

int pwmBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    return Parts::buildDeviceConfig<kPWMDeviceConfigSize>(instance, out);
}

void pwmAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                      PARecordList*) {
    cPAPWM_FWData* d = Parts::decoder(instance);
    if (!d)
        return;
    if (store) {
        // logLevels() appends two bytes per sample, one bit for each of the 16 inputs, so the
        // store gets this layout before the decoder can write to it.
        store->channelBits = 16;
        store->recordWidth = 2;
    }
    d->attachOutputs(mainList, store, extra, nullptr);
}

void pwmResetInstance(PAProtocolInstance* instance) {
    if (cPAPWM_FWData* d = Parts::decoder(instance))
        d->clearPending();
}

PAProtocolOps pwmOpsRow() {
    PAProtocolOps r = paModuleOpsRow(paSharedOpsRow(kPWMProtocolCode), pwmCreateInstance, pwmProcessData,
                                     pwmBuildDeviceConfig);
    r.GetStatList = noStatList;
    r.AttachOutputs = pwmAttachOutputs;
    // These stubs ignore the instance, so calls through the row do not reach the cPWMFilter that
    // pwmCreateInstance() made.
    r.GetFilterBlob = noFilterBlob;
    r.SetFilterBlob = noSetFilterBlob;
    r.PrepareFilter = noPrepareFilter;
    r.MatchRecord = noMatchRecord;
    r.ResetInstance = pwmResetInstance;
    return r;
}

void registerPWMOps() {
    paRegisterModuleOps(pwmOpsRow());
}
