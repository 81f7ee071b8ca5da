#pragma once
// The Detail text of a PMBus record's command data cell: the meaning of the
// data bytes of about forty commands, then a hex dump of the raw bytes.
#include <QByteArray>
#include <QString>

class PAReportRecord;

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
