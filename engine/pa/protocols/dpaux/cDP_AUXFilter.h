#pragma once
// The DisplayPort AUX record filter: checked request and reply kinds, DPCD
// addresses, rows without a command and "Unknown" rows are hidden. Rows with
// an empty Command or Address cell follow the decision of the row before
// them, so the hide worker must ask for records in ascending order.
#include "engine/pa/framework/cProtocolFilter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class cPADP_AUX_FWData;
struct DpcdRegisterEntry;
class PAReportRecord;

constexpr int kDPAUXFilterRequestKinds = 8;
constexpr int kDPAUXFilterReplyKinds = 6;
constexpr int kDPAUXFilterAddresses = 1024;

struct DPAUXFilterBlob {
    PAFilterHeader header; // size 1096, enable
    quint8 reserved8[32];
    qint32 requestCount; // 40
    qint32 replyCount;
    qint32 addressCount;
    quint8 requests[kDPAUXFilterRequestKinds]; // 52, in dpAuxRequestKinds order
    quint8 replies[kDPAUXFilterReplyKinds];    // 60, dpAuxFilterReplyName order
    quint8 addresses[kDPAUXFilterAddresses];   // 66, dpAuxFilterAddress rows
    quint8 hideDetail;                         // 1090
    quint8 hideUnknown;
    quint8 wake;    // 1092: hides the AUX_PHY_WAKE rows
    quint8 wakeAck; // 1093: hides the AUX_PHY_WAKE_ACK rows
    quint8 reserved1094[2];
};
PA_BLOB_LAYOUT(DPAUXFilterBlob, 1096, PA_FIELD_AT(requestCount, 40), PA_FIELD_AT(requests, 52),
               PA_FIELD_AT(replies, 60), PA_FIELD_AT(addresses, 66), PA_FIELD_AT(hideDetail, 1090),
               PA_FIELD_AT(wake, 1092));

// "AUX ACK", "AUX NACK", "AUX DEFER", "I2C ACK", "I2C NACK", "I2C DEFER".
const char* dpAuxFilterReplyName(int i);
// The rows of the address list: one per row of the DPCD description, in its
// order, except 00081h-0008Fh (described by the port type in 00080h).
int dpAuxFilterAddressRows();
// The description row of an address row; null outside the list.
const DpcdRegisterEntry* dpAuxFilterAddressEntry(int row);
uint32_t dpAuxFilterAddress(int row);
// Row i below 1024 is bit 0 of check byte i, as blobs have always stored it;
// the description has more rows than the blob has bytes, so row 1024 + i is
// bit 1 of the same byte.
bool dpAuxAddressChecked(const DPAUXFilterBlob& f, int row);
void dpAuxSetAddressChecked(DPAUXFilterBlob& f, int row, bool on);

class cDP_AUXFilter : public cDecoderListFilterOf<DPAUXFilterBlob> {
public:
    cDP_AUXFilter(PAProtocolInstance* instance, cPADP_AUX_FWData* decoder);

    // Changes to the blob's kind and address checks count from here on.
    bool setFilter(const void* blob, int which) override;
    bool prepare(int which) override;
    bool matchRecord(const PAReportRecord& record) const override;

private:
    struct CheckedAddress {
        char text[16];
        int size;
    };
    // The names of the checked request and reply kinds and the texts of the
    // checked addresses, made on the first record after the filter was set
    // or prepared.
    void makeChecks() const;
    // Whether a command text holds a checked kind and "Unknown", remembered
    // per text until the checks are made again.
    struct CommandDecision {
        char text[40];
        int size = -1; // -1: nothing remembered
        bool checkedKind = false;
        bool unknown = false;
    };
    const CommandDecision& decide(std::string_view command) const;

    mutable bool m_checkedValid = false;
    mutable std::vector<std::string_view> m_checkedKinds;
    mutable std::vector<CheckedAddress> m_checked;
    static constexpr size_t kDecisions = 32;
    mutable std::array<CommandDecision, kDecisions> m_decisions;
    mutable CommandDecision m_spare;
    // Carried from one record to the next (rows with empty cells).
    mutable int m_kindFlag = 1;
    mutable int m_addressFlag = 1;
};
