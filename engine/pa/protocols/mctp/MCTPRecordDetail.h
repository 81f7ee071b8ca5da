#pragma once
// The HTML detail page of an MCTP record: for a message its field list and
// byte diagram (cut to ten rows behind an expand link); for an MCTP packet
// its binding, transport header, type byte, body and PEC with a hex dump;
// for another transfer a short listing of its bytes. And the expand links.
#include <QString>

class cPAMCTP_FWData;
struct MCTPSettings;
class PAReportRecord;
template <typename T> class vQListRAM;

// The page of row in list into out; false (out untouched) for a record with
// neither a usable transaction image nor message bytes, or a row outside the
// list. settings may be null.
bool mctpBuildRecordDetail(cPAMCTP_FWData* decoder, const MCTPSettings* settings,
                           vQListRAM<PAReportRecord>* list, int row, QString* out);
// "mctp:toggle?row=N[&n=M]": toggles row N; true when the detail changed.
bool mctpHandleDetailLink(cPAMCTP_FWData* decoder, const QString& link);
bool mctpToggleExpandedRow(cPAMCTP_FWData* decoder, qint64 row);
