/*
 * Connects the PMBus decoder to the framework's operations table. The row starts as the shared row
 * 119, gets the module's create, process and device setup functions, and then has three slots
 * replaced here. Captured words reach the decoder through the SMBus family routine, which is
 * handed three small callbacks for starting, decoding and flushing. A request for a record's
 * Detail copies that record and the one before it out of the list and passes both to the text
 * builder.
 */
#include "engine/pa/protocols/pmbus/PMBusOpsRow.h"

#include "engine/foundation/vQListBase.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/I2CVocabulary.h"
#include "engine/pa/protocols/pmbus/PMBusDetail.h"
#include "engine/pa/protocols/pmbus/cPAPMBus_FWData.h"
#include "engine/pa/protocols/pmbus/cPMBusFilter.h"
#include "engine/pa/protocols/pmbus/cPMBusParam.h"
#include "engine/pa/protocols/pmbus/cPMBusStat.h"
#include "engine/pa/protocols/smbus/SMBusFamilyOps.h"

#include <QModelIndex>

namespace {
using Parts = PAOpsParts<cPMBusParam, cPAPMBus_FWData, cPMBusStat>;

// Kinds 0 to 3 share the I2C names; any other number gives a null string instead of reaching the
// I2C lookup.
QString pmbusRecordTypeName(PAProtocolInstance*, int type) {
    return type >= 0 && type <= 3 ? i2cRecordTypeName(type) : QString();
}

// The id carries the data cell's 32-bit header. Column 6 becomes cell 5, the command data cell.
// True means the record was found: the result of pmbusCommandDetail is not passed on, so out may
// be unchanged.
bool pmbusRecordDetail(PAProtocolInstance* instance, PARecordList* list, int id, const QByteArray&,
                       const QModelIndex* index, QString* out) {
    if (!out || !index)
        return false;
    cPAPMBus_FWData* d = Parts::decoder(instance);
    PAReportRecord record, previous;
    if (!paCopyRecord(d, list, index->row(), &record))
        return false;
    // Row 0 asks for row -1; a failed copy becomes the null pointer that stands for "no previous
    // record".
    const bool hasPrevious = paCopyRecord(d, list, index->row() - 1, &previous);
    pmbusCommandDetail(record, hasPrevious ? &previous : nullptr, index->column() - 1, quint32(id), out);
    return true;
}
} // namespace

PA_MODULE_ROW_PARTS(pmbus, PMBus, cPMBusFilter, pmbusColumnTable(0), kPMBusColumnOrder, kPMBusDeviceSetupSize,
                    true)

int pmbusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return smbusFamilyProcessData<Parts>(
        instance, words, bytes, phase, pmbusColumnTable,
        [](cPAPMBus_FWData* d, int n, bool laMode) { d->startCapture(n, laMode); },
        [](cPAPMBus_FWData* d) { d->decodeWords(); }, [](cPAPMBus_FWData* d) { d->flushFrame(); });
}

PAProtocolOps pmbusOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(119), pmbusCreateInstance, pmbusProcessData, pmbusBuildDeviceConfig);
    r.SetParamBlob = smbusFamilySetParamBlob<Parts, pmbusColumnTable>;
    r.GetRecordTypeName = pmbusRecordTypeName;
    r.GetRecordDetail = pmbusRecordDetail;
    return r;
}
