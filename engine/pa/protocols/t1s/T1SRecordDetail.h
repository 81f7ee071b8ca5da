#pragma once
// The Detail pane text of a 10BASE-T1S record: addresses, EtherType with its
// name, the IPv4 fields, FCS and ESD code, then the payload as a raw dump.
#include <QString>

class PAReportRecord;

// The markup for the record's Data cell (cell); false, out unchanged, when
// the cell holds no bytes. Every captured value is escaped.
bool t1sFormatDetail(const char* const* etherTypeNames, const PAReportRecord& record, int cell, QString* out);
