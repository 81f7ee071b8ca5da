#include "pa/protocols/i2c/I2CRecords.h"

#include "pa/framework/PARecordText.h"
#include "pa/framework/PAReportRecord.h"

#include <QByteArray>
#include <QString>

void buildI2CRecord(const I2CRecordFields& f, PAReportRecord& out) {
    out.clearCells();
    out.timestamp = f.time;
    out.kind = f.kind;
    out.report = 0;
    if (f.status >= 0)
        out.cells[kI2CCellStatus] = f.status;
    if (f.address)
        out.cells[kI2CCellAddress] = QString::fromLatin1(f.address);
    if (f.rw >= 0)
        out.cells[kI2CCellRW] = f.rw;
    if (f.dataCount > 0) {
        out.cells[kI2CCellData] = packRawBytesPair(f.data, f.nacks, f.dataCount);
        out.cells[kI2CCellAscii] = QString::fromLatin1(f.ascii, f.asciiLength);
    }
    if (f.error)
        out.cells[kI2CCellError] = QString::fromLatin1(f.error);
    if (f.info)
        out.cells[kI2CCellInfo] = QString::fromLatin1(f.info);
}

QString i2cRecordAddressText(const PAReportRecord& r) {
    return r.cells[kI2CCellAddress].toString();
}

int i2cRecordRW(const PAReportRecord& r) {
    return r.cells[kI2CCellRW].toInt();
}

QByteArray i2cRecordPackedData(const PAReportRecord& r) {
    return r.cells[kI2CCellData].toByteArray();
}
