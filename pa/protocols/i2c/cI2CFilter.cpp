/*
 * Decides whether an I2C record stays visible. match copies the record out of the decoder's list
 * under its lock and matchRecord then tests the copy against the blob. Each criterion hides the
 * rows that meet it, while its "Not" switch turns this round and hides those that don't. A row is
 * kept only if no criterion hides it, and a disabled filter or an index outside the list keeps it.
 */
#include "pa/protocols/i2c/cI2CFilter.h"

#include "foundation/vQListBase.h"
#include "pa/framework/PAReportRecord.h"
#include "pa/protocols/i2c/I2CRecords.h"
#include "pa/protocols/i2c/cPAI2C_FWData.h"

#include <QByteArray>
#include <QMutexLocker>
#include <QString>
#include <cstring>

cI2CFilter::cI2CFilter(PAProtocolInstance* instance, cPAI2C_FWData* decoder)
    : cProtocolFilter(instance, &m_filter), m_decoder(decoder) {
    resetBlob(sizeof m_filter);
}

bool cI2CFilter::setFilter(const void* blob, int which) {
    if (!blob) {
        resetBlob(sizeof m_filter);
        return true;
    }
    if (!cProtocolFilter::setFilter(blob, which))
        return false;
    // Counts read from a stored blob are bounded before use.
    if (m_filter.dataCount < 0 || m_filter.dataCount > 8)
        m_filter.dataCount = 0;
    return true;
}

bool cI2CFilter::match(int recordIndex, int) {
    if (!isEnabled() || !m_decoder)
        return true;
    vQListBase<PAReportRecord>* list = m_decoder->recordList();
    if (!list || recordIndex < 0)
        return true;
    // Working on a copy lets the lock go before the text parsing, so the list is held only
    // briefly.
    PAReportRecord record;
    {
        QMutex* lock = m_decoder->recordLock();
        if (lock)
            lock->lock();
        const bool inside = quint64(recordIndex) < list->size();
        if (inside)
            record = *list->constAt(quint64(recordIndex));
        if (lock)
            lock->unlock();
        if (!inside)
            return true;
    }
    return matchRecord(record, m_decoder->tenBitRecord());
}

bool cI2CFilter::matchRecord(const PAReportRecord& record, bool tenBitRecord) const {
    const I2CFilterBlob& f = m_filter;
    if (!f.header.enable)
        return true;
    const QString addressText = i2cRecordAddressText(record);
    const bool nacked = addressText.contains('*');
    QString hex = addressText;
    // The star must go before the hex conversion, which would otherwise fail: "50*" becomes "50"
    // and then 0x50. A row without an address is judged as address 0.
    if (nacked)
        hex.chop(1);
    bool ok = false;
    int address = hex.toInt(&ok, 16);
    if (!ok)
        address = 0;

    // The 7-bit test runs only while the 10-bit one is off. With address7 at 0x50, a row at 0x50
    // is hidden; with address7Not set, it is kept and others are hidden.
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
        const QByteArray packed = i2cRecordPackedData(record);
        // The packed form is read as one leading byte and two equal runs, the data values first: 7
        // bytes give k = 3. The wanted values must match from the first data byte on, so 10 20
        // matches 10 20 30 but not 30 10 20.
        const int k = packed.isEmpty() ? 0 : (packed.size() - 1) / 2;
        bool found = f.dataCount >= 1 && f.dataCount <= k;
        for (int i = 0; found && i < f.dataCount; ++i)
            found = quint8(packed.at(1 + i)) == f.dataValues[i];
        if (found != (f.dataNot != 0))
            return false;
    }
    // Records without a direction (legend, data lost) read as 0, which no
    // direction criterion means.
    const int rw = i2cRecordRW(record);
    // hideWrite and hideRead hold the direction value to hide, not a plain on/off flag.
    if (rw != 0 && (rw == f.hideWrite || rw == f.hideRead))
        return false;
    // Rows without an address (legend, data lost, continuations) have no
    // acknowledge to judge.
    if (!addressText.isEmpty()) {
        if (f.hideAddressAcked == 1 && !nacked)
            return false;
        if (f.hideAddressNacked == 1 && nacked)
            return false;
    }
    return true;
}
