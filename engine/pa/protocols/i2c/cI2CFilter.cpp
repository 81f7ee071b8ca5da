#include "engine/pa/protocols/i2c/cI2CFilter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/I2CRecords.h"
#include "engine/pa/protocols/i2c/cPAI2C_FWData.h"

#include <QByteArray>
#include <QString>
#include <cstring>

cI2CFilter::cI2CFilter(PAProtocolInstance* instance, cPAI2C_FWData* decoder)
    : cDecoderListFilterOf(instance, decoder), m_decoder(decoder) {}

bool cI2CFilter::setFilter(const void* blob, int which) {
    if (!cDecoderListFilterOf::setFilter(blob, which))
        return false;
    // Counts read from a stored blob are bounded before use.
    if (m_filter.dataCount < 0 || m_filter.dataCount > 8)
        m_filter.dataCount = 0;
    return true;
}

bool cI2CFilter::matchRecord(const PAReportRecord& record) const {
    return !m_decoder || matchRecord(record, m_decoder->tenBitRecord());
}

bool cI2CFilter::matchRecord(const PAReportRecord& record, bool tenBitRecord) const {
    const I2CFilterBlob& f = m_filter;
    if (!f.header.enable)
        return true;
    // The address only when a criterion reads it.
    const bool needAddress = f.address7On || (f.address10On && tenBitRecord) || f.hideAddressAcked == 1 ||
                             f.hideAddressNacked == 1;
    int address = 0;
    bool nacked = false;
    const bool hasAddress = needAddress && i2cRecordAddress(record, &address, &nacked);

    if (!f.address10On && f.address7On) {
        const bool equal = (address & 0xFF) == f.address7;
        if (equal != (f.address7Not != 0))
            return false;
    }
    if (f.address10On && tenBitRecord) {
        const bool equal = (address & 0x3FF) == f.address10;
        if (equal != (f.address10Not != 0))
            return false;
    }
    if (f.dataOn) {
        int k = 0;
        const uchar* data = i2cRecordDataBytes(record, &k);
        QByteArray packed;
        if (!data && !record.cells.isNull(kI2CCellData)) {
            // A Data cell in another form, read as its bytes.
            packed = i2cRecordPackedData(record);
            k = packed.isEmpty() ? 0 : (packed.size() - 1) / 2;
            data = reinterpret_cast<const uchar*>(packed.constData()) + 1;
        }
        bool found = f.dataCount >= 1 && f.dataCount <= k;
        for (int i = 0; found && i < f.dataCount; ++i)
            found = data[i] == f.dataValues[i];
        if (found != (f.dataNot != 0))
            return false;
    }
    // Records without a direction (legend, data lost) read as 0, which no
    // direction criterion means.
    if (f.hideWrite != 0 || f.hideRead != 0) {
        const int rw = i2cRecordRW(record);
        if (rw != 0 && (rw == f.hideWrite || rw == f.hideRead))
            return false;
    }
    // Rows without an address (legend, data lost, continuations) have no
    // acknowledge to judge.
    if (hasAddress) {
        if (f.hideAddressAcked == 1 && !nacked)
            return false;
        if (f.hideAddressNacked == 1 && nacked)
            return false;
    }
    return true;
}
