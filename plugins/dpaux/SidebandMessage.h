#pragma once
// Sideband messages in the AUX report: a down request written to DPCD
// 01000h, and a down reply read from 01400h-014FFh into a buffer that is
// described once the source moves on to other registers. A reply longer
// than what arrived resumes where its walk stopped when more bytes come.
#include "engine/protocols/dpaux/DPAUXSideband.h"

#include <cstdint>

class paReportWriter;

namespace dpaux {

class SidebandMessage {
public:
    static constexpr int kReplyBytes = 64;
    static constexpr int kMaxFields = 16;

    void reset();
    // The header and body rows of a request from the write's data bytes.
    void describeRequest(paReportWriter& writer, const uint8_t* bytes, int count, int64_t time);
    // Bytes read from the reply buffer; past 64 held they are dropped.
    void appendReply(const uint8_t* bytes, int count);
    bool replyPending() const { return m_fresh > 0; }
    // The rows of the reply bytes gathered so far.
    void describeReply(paReportWriter& writer, int64_t time);
    bool replyComplete() const { return m_complete; }

private:
    struct Walk {
        const uint8_t* bytes;
        int received; // bytes that exist
        int bodyEnd;  // the body's CRC byte: fields end before it
        int bit;      // from bytes[0] bit 7
    };
    // False when the walk stopped at the end of the received bytes.
    bool walkFields(Walk& w, bool reply);
    int header(const uint8_t* bytes, int count, bool reply);
    void row(const char* name, const char* value = nullptr);
    void crcRow(const uint8_t* bytes, int received, int at);

    paReportWriter* m_writer = nullptr;
    int64_t m_time = 0;
    uint8_t m_reply[kReplyBytes] = {};
    int m_replyCount = 0;
    int m_fresh = 0;
    // Where the last reply walk stopped.
    bool m_complete = true;
    const SidebandMessageType* m_type = nullptr;
    uint32_t m_identifier = 0;
    int m_field = 0, m_element = 0, m_pass = 0;
    int m_bitInByte = 0, m_bodyLeft = 0;
    uint32_t m_values[kMaxFields] = {};
};

} // namespace dpaux
