#include "engine/pa/protocols/modbus/MODBUSOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/modbus/cMODBUSFilter.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "engine/pa/protocols/modbus/cMODBUSStat.h"
#include "engine/pa/protocols/modbus/cPAMODBUS_FWData.h"

#include <QMutexLocker>
#include <cstring>

namespace {
cMODBUSParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cMODBUSParam*>(i->param) : nullptr;
}
cPAMODBUS_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPAMODBUS_FWData*>(i->decoder) : nullptr;
}
cMODBUSStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cMODBUSStat*>(i->stat) : nullptr;
}
} // namespace

int modbusCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(modbusColumnTable());
    auto* param = new cMODBUSParam;
    auto* stat = new cMODBUSStat(instance);
    auto* decoder = new cPAMODBUS_FWData(instance, instance->mainColumns->count(), param, stat);
    instance->decoder = decoder;
    instance->param = param;
    instance->stat = stat;
    instance->filter = new cMODBUSFilter(instance, decoder);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[10];
    std::memcpy(instance->mainColumnOrder, kMODBUSColumnOrder, sizeof kMODBUSColumnOrder);
    return 1;
}

int modbusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAMODBUS_FWData* d = decoderOf(instance);
    cMODBUSParam* param = paramOf(instance);
    cMODBUSStat* stat = statOf(instance);
    if (!d || !param || !stat)
        return 0;
    // The statistics change only under their mutex; one lock per chunk.
    QMutexLocker lock(stat->mutex());
    if (phase == 3)
        d->beginCapture(bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    if (phase == 0) {
        d->runWordHook();
        d->flushFrames();
        stat->finishCapture();
    }
    if (!d->setInput(words, bytes))
        return 0;
    d->forEachProtocolWord([d] { d->handleWord(); });
    return d->dataLostCount();
}

int modbusBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cMODBUSParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kMODBUSDeviceConfigSize;
}

QString modbusRecordTypeName(PAProtocolInstance*, int type) {
    return modbusRecordTypeText(type);
}

QString modbusRecordDetailText(const QByteArray& data) {
    // formatRawBytes writes every captured byte of its ASCII column as a
    // character reference, so no byte reaches the markup as markup.
    return monospaceHtml(formatRawBytes(data, 8, 0, QStringLiteral("[Data Block]"), true, -1));
}

bool modbusGetRecordDetail(PAProtocolInstance*, PARecordList*, int, const QByteArray& data,
                           const QModelIndex*, QString* out) {
    if (!out)
        return false;
    *out = modbusRecordDetailText(data);
    return true;
}

void registerMODBUSOps() {
    paRegisterModuleOps(modbusOpsRow());
}
