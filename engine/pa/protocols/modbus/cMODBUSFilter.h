#pragma once
// The Modbus record filter: hides the records whose address or function
// cell holds one of the listed values, together with the data-block
// records that continue those frames.
#include "engine/pa/framework/cProtocolFilter.h"

#include <QByteArray>
#include <QString>
#include <cstddef>

class cPAFWData;

struct MODBUSFilterBlob {
    PAFilterHeader header; // size 1072, enable
    quint8 reserved[32];
    qint32 addressCount;   // 40
    qint32 functionCount;  // 44
    qint32 addresses[128]; // 48
    qint32 functions[128]; // 560
};
PA_BLOB_LAYOUT(MODBUSFilterBlob, 1072, PA_FIELD_AT(addressCount, 40), PA_FIELD_AT(functionCount, 44),
               PA_FIELD_AT(addresses, 48), PA_FIELD_AT(functions, 560));

class cMODBUSFilter : public cDecoderListFilterOf<MODBUSFilterBlob> {
public:
    cMODBUSFilter(PAProtocolInstance* instance, cPAFWData* decoder);

    // The match texts: the values as two upper-case hex digits each, in order.
    bool prepare(int which) override;
    // Judged in list order through match() only: a hidden frame's
    // continuation records (empty address and function cells) are hidden
    // with it.
    bool matchRecord(const PAReportRecord& record) const override;
    bool canMatchListed(const vQListBase<PAReportRecord>*, int) const override { return false; }

    const QByteArray& addressMatchText() const { return m_addressText; }
    const QByteArray& functionMatchText() const { return m_functionText; }
    // The texts the filter panel applied last (not in the blob).
    QString panelAddressText;
    QString panelFunctionText;

private:
    QByteArray m_addressText;
    QByteArray m_functionText;
    // Whether the frame of the last judged row is hidden; prepare() clears it.
    mutable bool m_hidingAddress = false;
    mutable bool m_hidingFunction = false;
};
