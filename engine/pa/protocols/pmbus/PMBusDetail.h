#pragma once
// The Detail text of a PMBus record's command data cell: the meaning of the
// data bytes of about forty commands, then a hex dump of the raw bytes.
#include <QByteArray>
#include <QString>

class PAReportRecord;

// A decoder's array: the cell's bytes from the data on (the data bytes, then
// their flags). Bytes past the array read as 0 and are never touched.
struct PMBusBytes {
    const quint8* data;
    int size;
    int at(int i) const { return i >= 0 && i < size ? data[i] : 0; }
};

// The decoders append their lines to text; each starts with its title.
void pmbusFormatCapability(const PMBusBytes& b, QByteArray* text);
void pmbusFormatQueryRequest(const PMBusBytes& b, QByteArray* text);
void pmbusFormatQueryResponse(const PMBusBytes& b, QByteArray* text);
void pmbusFormatVoutMode(const PMBusBytes& b, QByteArray* text);
void pmbusFormatVoutValue(const PMBusBytes& b, int mode, int exponent, int command, QByteArray* text);
void pmbusFormatStatusByteWord(const PMBusBytes& b, int command, QByteArray* text);
void pmbusFormatStatusVout(const PMBusBytes& b, QByteArray* text);
void pmbusFormatStatusIout(const PMBusBytes& b, QByteArray* text);
void pmbusFormatStatusInput(const PMBusBytes& b, QByteArray* text);
void pmbusFormatStatusTemperature(const PMBusBytes& b, QByteArray* text);
void pmbusFormatStatusBits(const PMBusBytes& b, const char* title, const char* const names[8],
                           QByteArray* text);
void pmbusFormatReadLinearUnit(const PMBusBytes& b, int command, QByteArray* text);
void pmbusFormatReadLinearUnit2(const PMBusBytes& b, int command, QByteArray* text);
void pmbusFormatReadTemperature(const PMBusBytes& b, int index, int command, QByteArray* text);
void pmbusFormatReadFanSpeed(const PMBusBytes& b, int index, int command, QByteArray* text);
void pmbusFormatMfrMaxTemp(const PMBusBytes& b, int index, int command, QByteArray* text);
void pmbusFormatRevision(const PMBusBytes& b, QByteArray* text);
void pmbusFormatAppProfileSupport(const PMBusBytes& b, QByteArray* text);
void pmbusFormatMfrPinAccuracy(const PMBusBytes& b, QByteArray* text);
void pmbusFormatOperation(const PMBusBytes& b, QByteArray* text);
void pmbusFormatOnOffConfig(const PMBusBytes& b, QByteArray* text);
void pmbusFormatReadKwhConfig(const PMBusBytes& b, QByteArray* text);
void pmbusFormatWriteProtect(const PMBusBytes& b, QByteArray* text);
void pmbusFormatPagePlusWrite(const PMBusBytes& b, QByteArray* text);
void pmbusFormatPagePlusRead(const PMBusBytes& b, bool answer, QByteArray* text);
void pmbusFormatCoefficients(const PMBusBytes& b, bool answer, QByteArray* text);

// The plain text the command's decoder gives for a record's Data cell (cell
// `cell`), with the previous record for the process calls (null for record
// 0) and the cell's 32-bit header. Empty for a header count of 0 or a cell
// that is not a command data cell.
QByteArray pmbusDecodedText(const PAReportRecord& record, const PAReportRecord* previous, int cell,
                            quint32 header);
// The whole Detail: the decoded text and the "[Raw Data]" dump of the first
// count bytes (never more than the cell holds) as monospaced markup, captured
// bytes escaped. Unchanged (false) for a header count of 0.
bool pmbusCommandDetail(const PAReportRecord& record, const PAReportRecord* previous, int cell,
                        quint32 header, QString* out);
