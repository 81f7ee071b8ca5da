#pragma once
// The one place where I2C report records are built and read. The decoder
// hands over plain fields; the filter reads cells back through the helpers.
#include <QtGlobal>

class PAReportRecord;
class QByteArray;
class QString;

// Cells of an I2C record (cell i is report column i + 1).
enum I2CCell {
    kI2CCellStatus = 0,
    kI2CCellAddress = 1,
    kI2CCellRW = 2,
    kI2CCellData = 3,
    kI2CCellAscii = 4,
    kI2CCellError = 5,
    kI2CCellInfo = 6,
};

// One record as the decoder sees it; pointers stay valid for the call only.
struct I2CRecordFields {
    quint64 time = 0;         // picoseconds
    quint8 kind = 15;         // 2 read, 3 write, 0 error, 15 legend
    int status = -1;          // -1 empty, 0 "Start", 1 "Repeat Start"
    int address = -1;         // -1: empty
    quint8 addressDigits = 2; // "%02X" or "%03X"
    bool addressNack = false; // followed by "*"
    int rw = -1;              // -1 empty, 2 "Rd", 3 "Wr"
    const quint8* data = nullptr;
    const quint8* nacks = nullptr;
    int dataCount = 0; // 0: Data and ASCII stay empty
    const char* ascii = nullptr;
    int asciiLength = 0;
    const char* error = nullptr; // cell 5
    const char* info = nullptr;  // cell 6
};

// Fills a freshly constructed or cleared record (a builder reused with
// clearCells() allocates nothing once its block has grown).
void buildI2CRecord(const I2CRecordFields& f, PAReportRecord& out);
// The Address text of the fields ("28", "055*"); empty without an address.
QString i2cAddressText(const I2CRecordFields& f);

// Reads of the cells the record filter tests.
QString i2cRecordAddressText(const PAReportRecord& r);
int i2cRecordRW(const PAReportRecord& r);
// The Data cell as packed (count byte, data bytes, their flags).
QByteArray i2cRecordPackedData(const PAReportRecord& r);

// Typed reads for the record filter: no text is built for numbers and bytes.
// The Address cell as a number and whether it carries the NACK "*"; false
// for a record without an address (address 0, no NACK). A text that is not
// plain hex digits reads as the display text parsed back would.
bool i2cRecordAddress(const PAReportRecord& r, int* address, bool* nack);
// The data bytes of the Data cell without a copy (the first half of the
// packed pair after its tag); null with n = 0 for a record without data.
const uchar* i2cRecordDataBytes(const PAReportRecord& r, int* n);
