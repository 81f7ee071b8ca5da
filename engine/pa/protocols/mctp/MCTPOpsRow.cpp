/*
 * Supplies the operations that the analyzer framework calls for MCTP, and registers them for the
 * SMBus and the I3C transport. Both rows use the same functions; the protocol code given to
 * mctpCreateInstance sets the variant that the instance keeps. Creation builds the decoder,
 * settings, columns, filters and statistics, and the other operations fetch the decoder and
 * settings back from the instance through Parts.
 */
#include "engine/pa/protocols/mctp/MCTPOpsRow.h"

#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i3c/I3CNames.h"
#include "engine/pa/protocols/mctp/MCTPAddressConfig.h"
#include "engine/protocols/mctp/MCTPOemFile.h"
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"
#include "engine/pa/protocols/mctp/MCTPRecordDetail.h"
#include "engine/pa/protocols/mctp/cMCTPFilter.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cMCTPStat.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"

#include <QModelIndex>

namespace {
using Parts = PAOpsParts<cMCTPParam, cPAMCTP_FWData, cMCTPStat>;

// Fills the instance with two sets of objects: index 0 is the packet report, index 1 the message
// report. Returns 0 for a null instance, before anything is created.
int mctpCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(mctpPacketColumnTable());
    setReportColumns(instance->mainColumns, 0);
    // Takes the column count, so the main columns must exist by now.
    auto* decoder = new cPAMCTP_FWData(instance, instance->mainColumns->count());
    instance->decoder = decoder;
    auto* param = new cMCTPParam;
    instance->param = param;
    param->setParam(nullptr);
    instance->stat = new cMCTPStat(instance);
    instance->filter = new cMCTPFilter(instance, 0);
    // Written after setParam, so that call cannot overwrite the code and variant. The decoder then
    // gets the same variant as the settings.
    param->blob().header.protocolCode = code;
    param->blob().transportVariant = mctpVariantOfCode(code);
    decoder->transportVariant = param->blob().transportVariant;
    instance->mainColumnOrder = paNewColumnOrder(kMCTPColumnOrder);
    instance->secondaryColumnOrder = paNewColumnOrder(kMCTPColumnOrder);
    instance->secondaryColumns = new PAReportColumns(mctpMessageColumnTable());
    setReportColumns(instance->secondaryColumns, 1);
    instance->stat2 = new cMCTPStat(instance);
    instance->filter2 = new cMCTPFilter(instance, 1);
    return 2;
}

// Decodes one block of words. Phase 3 first prepares a capture, and every phase then goes on to
// the same word loop.
int mctpProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAMCTP_FWData* d = Parts::decoder(instance);
    cMCTPParam* param = Parts::param(instance);
    if (!d || !param)
        return 0;
    // A reference, so the layout selector set below stays in the instance's settings.
    MCTPSettings& s = param->blob();
    if (phase == 3) {
        d->beginCapture(bytes, s.header.laMode != 0);
        s.header.layoutSelector = 2;
        // Addresses, the OEM file and the SPDM sizes are set before the word loop, so the first
        // word is already decoded with them in place.
        mctpPrepareAddresses(d, s, d->workFolder());
        writeDefaultOemFile(mctpOemFilePath(d->workFolder().isEmpty() ? paWorkFolder() : d->workFolder()));
        d->setSpdmStartup(s.spdmSignatureSize, s.spdmHashCount, s.spdmExtAsymCount, s.spdmExtHashCount);
    }
    d->resetWordState();
    if (phase == 0)
        d->runWordHook();
    // The 0 returned here looks the same as a finished block with no lost data.
    if (!d->setInput(words, bytes))
        return 0;
    d->forEachProtocolWord([d] { d->processWord(); });
    return d->dataLostCount();
}

int mctpBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    return Parts::buildDeviceConfig<kMCTPDeviceSetupSize>(instance, out);
}

QString mctpGetRecordTypeName(PAProtocolInstance*, int type) {
    const int t = type & 0xFF;
    // The flag lies above the low byte, so it is tested on type and not on t. For 20007h the
    // result is the name for code 07h followed by "(07)".
    if (type & 0x20000)
        return i3cCccName(t) + QLatin1Char('(') + hexByte(t) + QLatin1Char(')');
    return t <= 42 ? i3cTypeName(t) : QString();
}

void mctpResetInstance(PAProtocolInstance* instance) {
    // The shared reset below runs even when there is no decoder.
    if (cPAMCTP_FWData* d = Parts::decoder(instance))
        d->resetMessages();
    protocolResetInstance(instance);
}

bool mctpGetRecordDetail(PAProtocolInstance* instance, PARecordList* list, int, const QByteArray&,
                         const QModelIndex* index, QString* out) {
    if (!index)
        return false;
    cMCTPParam* param = Parts::param(instance);
    // The settings may be absent and are then passed as null; the row comes from the model index,
    // which was checked above.
    return mctpBuildRecordDetail(Parts::decoder(instance), param ? &param->blob() : nullptr, list,
                                 index->row(), out);
}

bool mctpHandleDetailLinkOp(PAProtocolInstance* instance, int, const QString& url) {
    return mctpHandleDetailLink(Parts::decoder(instance), url);
}
} // namespace

// Starts from the shared row with the three functions above and then replaces four entries; the
// rest stay as the framework set them.
PAProtocolOps mctpOpsRow(int code) {
    PAProtocolOps r =
        paModuleOpsRow(paSharedPairOpsRow(code), mctpCreateInstance, mctpProcessData, mctpBuildDeviceConfig);
    r.GetRecordTypeName = mctpGetRecordTypeName;
    r.ResetInstance = mctpResetInstance;
    r.GetRecordDetail = mctpGetRecordDetail;
    r.HandleDetailLink = mctpHandleDetailLinkOp;
    return r;
}

void registerMCTPOps() {
    paRegisterModuleOps(mctpOpsRow(kMCTPOverSMBusCode));
    paRegisterModuleOps(mctpOpsRow(kMCTPOverI3CCode));
}
