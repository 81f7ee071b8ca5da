#pragma once
// The UART record filter: its 44-byte blob travels with the settings; the
// rule that hides the records of one line reads the "Status" cell and comes
// with the filter panel. Until then every record is kept.
#include "pa/framework/cProtocolFilter.h"

#include <cstddef>

struct UARTFilterBlob {
    PAFilterHeader header; // size 44, enable
    quint8 reserved[32];
    qint32 hiddenChannel; // 40: 0 none, 1 Tx, 2 Rx
};
static_assert(sizeof(UARTFilterBlob) == 44, "the UART filter blob is 44 bytes");
static_assert(offsetof(UARTFilterBlob, hiddenChannel) == 40, "UART filter blob layout");

class cUARTFilter : public cProtocolFilter {
public:
    explicit cUARTFilter(PAProtocolInstance* instance);

    // Null resets the blob; otherwise one of the current size is taken.
    bool setFilter(const void* blob, int which) override;
    bool prepare(int) override { return true; }
    bool match(int, int) override { return true; }

    UARTFilterBlob& blob() { return m_filter; }

private:
    UARTFilterBlob m_filter;
};
