#pragma once
// The record filter of one MCTP report (which 0 packets, 1 messages): its
// 112-byte blob travels with the window's settings and capture files. Until
// its conditions are built every record is kept.
#include "engine/pa/framework/cProtocolFilter.h"

constexpr int kMCTPFilterBlobSize = 112;

class cMCTPFilter : public cProtocolFilter {
public:
    cMCTPFilter(PAProtocolInstance* instance, int which);

    // Null clears the blob (true); otherwise only a blob of the current size.
    bool setFilter(const void* blob, int which) override;
    bool prepare(int) override { return true; }
    bool match(int, int) override { return true; }

    int which() const { return m_which; }

private:
    int m_which;
    alignas(4) quint8 m_filter[kMCTPFilterBlobSize];
};
