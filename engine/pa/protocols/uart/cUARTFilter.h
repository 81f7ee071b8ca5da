#pragma once
// The UART record filter: hides all Tx or all Rx records by the "Status"
// cell. Its 44-byte blob travels with the settings and capture files.
#include "engine/pa/framework/cProtocolFilter.h"

#include <cstddef>

class cPAUART_FWData;

enum UARTHiddenChannel { kUARTHideNone = 0, kUARTHideTx = 1, kUARTHideRx = 2 };

struct UARTFilterBlob {
    PAFilterHeader header; // size 44, enable
    quint8 reserved[32];
    qint32 hiddenChannel; // 40: UARTHiddenChannel
};
PA_BLOB_LAYOUT(UARTFilterBlob, 44, PA_FIELD_AT(hiddenChannel, 40));

class cUARTFilter : public cDecoderListFilterOf<UARTFilterBlob> {
public:
    cUARTFilter(PAProtocolInstance* instance, cPAUART_FWData* decoder);

    // Records without a status (such as "*** Data Lost") read as Tx.
    bool matchRecord(const PAReportRecord& record) const override;
};
