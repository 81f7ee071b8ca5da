/*
 * Writes the rows of sideband requests and replies by walking the field table of the message type
 * bit by bit. A request is described in one call; a reply is gathered by appendReply and described
 * by describeReply, which keeps the position and the unread bytes when the data runs out and goes
 * on from there at the next call. Both use walkFields and its member state, so describeRequest
 * saves and restores that state around its own walk.
 */
#include "plugins/dpaux/SidebandMessage.h"
#include "engine/plugins/paReportWriter.h"
#include "plugins/dpaux/DpcdDescription.h"

#include <cstdio>
#include <cstring>

namespace dpaux {

// m_values and m_identifier are left alone: with m_complete true, the next describeReply sets both
// before it reads them.
void SidebandMessage::reset() {
    m_replyCount = m_fresh = 0;
    std::memset(m_reply, 0, sizeof m_reply);
    m_complete = true;
    m_type = nullptr;
    m_field = m_element = m_pass = 0;
}

void SidebandMessage::row(const char* name, const char* value) {
    m_writer->setTime(m_time);
    m_writer->setCell(kDpcdTextColumn, name);
    if (value)
        m_writer->setCell(kDpcdValueColumn, value);
    m_writer->writeRow();
}

// Shows the CRC byte as received and compares it with nothing. A position outside the received
// bytes gives XX.
void SidebandMessage::crcRow(const uint8_t* bytes, int received, int at) {
    char text[8];
    if (at >= 0 && at < received)
        std::snprintf(text, sizeof text, "%02X", unsigned(bytes[at]));
    else
        std::snprintf(text, sizeof text, "XX");
    row("=== Sideband_MSG_Data_CRC", text);
}

// The header rows; returns the index of the first body byte. Bytes past
// `count` read as 0.
int SidebandMessage::header(const uint8_t* b, int count, bool reply) {
    row(reply ? "===== Sideband MSG Header =====" : "===== Sideband_MSG_Header() =====");
    const SidebandHeader h = sidebandHeader(b, count);
    writeSidebandHeader(h, Spelling::Plugin,
                        [this](const char* name, const char* value) { row(name, value); });
    return h.length;
}

// Runs the table from m_field, m_element and m_pass and leaves them, with w.bit, at the first
// field that could not be read, so a second call with more bytes repeats no field. The result is
// true at the end of the table or of the body. m_values holds the last value read at each table
// position; later fields take their counts from it.
bool SidebandMessage::walkFields(Walk& w, bool reply) {
    const SidebandFieldEntry* fields = m_type->fields;
    // Bit 0 is the top bit of the first byte. Bits past the received bytes read as 0.
    auto bitAt = [&](int at) { return at / 8 < w.received ? (w.bytes[at / 8] >> (7 - at % 8)) & 1 : 0; };
    auto read = [&](int width) {
        uint32_t v = 0;
        for (int k = 0; k < width; ++k)
            v = v << 1 | uint32_t(bitAt(w.bit + k));
        w.bit += width;
        return v;
    };
    char name[80], text[16 * 3 + 1];
    while (m_field < kMaxFields && fields[m_field].width >= 0) {
        const SidebandFieldEntry& f = fields[m_field];
        int groupStart = m_field, groupEnd = m_field + 1;
        // Neighbouring entries with the same group number form a block that repeats. The number is
        // also the table position of the field that holds the repeat count, so 0 can stand for no
        // group. A count of 0 skips the block.
        if (f.group) {
            while (groupStart > 0 && fields[groupStart - 1].group == f.group)
                --groupStart;
            while (groupEnd < kMaxFields && fields[groupEnd].width >= 0 && fields[groupEnd].group == f.group)
                ++groupEnd;
            const uint32_t passes = f.group < kMaxFields ? m_values[f.group] : 0;
            if (uint32_t(m_pass) >= passes) {
                m_field = groupEnd;
                m_pass = m_element = 0;
                continue;
            }
        }
        auto next = [&] {
            m_element = 0;
            if (f.group && m_field + 1 == groupEnd) {
                ++m_pass;
                m_field = groupStart;
            } else {
                ++m_field;
            }
        };
        const uint32_t first = m_values[groupStart];
        int width = f.width, elements = 1;
        if (f.count == kSidebandIfGroupZero && reply) {
            if (first != 0) {
                next();
                continue;
            }
        } else if (f.count == kSidebandPadding) {
            // Padding in a request fills up to the next byte: at bit 20 it is 4 bits wide, at bit
            // 24 it is skipped. In a reply it is there, with the width of the table, when the
            // first value of the block is not 0.
            if (reply ? first == 0 : w.bit % 8 == 0) {
                next();
                continue;
            }
            if (!reply)
                width = 8 - w.bit % 8;
        } else if (f.count > 0 && f.count < kMaxFields) {
            // The count comes from the message itself; the test for the body's end below stops the
            // walk when it is too large.
            elements = int(m_values[f.count]);
        }
        if (m_element >= elements) {
            next();
            continue;
        }
        if (w.bit / 8 >= w.bodyEnd)
            return true; // the body is used up
        if (width == kSidebandGuidBits) {
            // A reply's identifier waits whole for its next chunk.
            if (reply && w.bit / 8 + 16 > w.received)
                return false;
            for (int k = 0; k < 16; ++k) {
                const int at = w.bit / 8;
                std::snprintf(text + 3 * k, 4, at < w.received ? "%02X " : "XX ",
                              at < w.received ? unsigned(w.bytes[at]) : 0u);
                w.bit += 8;
            }
            row(f.name, text);
            next();
            continue;
        }
        // Tested on the field's last bit before anything is read, so w.bit still points at its
        // start on return: at bit 36 a field of 8 bits needs byte 5.
        if ((w.bit + width - 1) / 8 >= w.received)
            return false; // more bytes to come
        const uint32_t v = read(width);
        if (m_field < kMaxFields)
            m_values[m_field] = v;
        if (f.group)
            std::snprintf(name, sizeof name, "%s[%d][%d]", f.name, m_pass, m_element);
        else if (elements > 1 || (f.count > 0 && f.count < kMaxFields))
            std::snprintf(name, sizeof name, "%s[%d]", f.name, m_element);
        else
            std::snprintf(name, sizeof name, "%s", f.name);
        std::snprintf(text, sizeof text, sidebandValueFormat(width), unsigned(v));
        row(name, text);
        ++m_element;
    }
    return true;
}

void SidebandMessage::describeRequest(paReportWriter& writer, const uint8_t* bytes, int count, int64_t time) {
    m_writer = &writer;
    m_time = time;
    const int body = header(bytes, count, false);
    // The length is in the low six bits of the byte two before the body, and it includes the CRC.
    const unsigned length = body - 2 < count ? bytes[body - 2] & 0x3F : 0;
    const unsigned id = body < count ? bytes[body] : 0;
    const SidebandMessageType* type = sidebandRequestType(id);
    if (!type)
        return;
    char text[64];
    row("===== Sideband_MSG_Body() ====");
    row("=== Sideband_MSG_Data");
    std::snprintf(text, sizeof text, "%s (%02Xh)", type->name, id);
    row("= Request_Identifier", text);
    row("= Request Data()");
    // The request walk keeps its own position: a reply in progress is not touched.
    const SidebandMessageType* keptType = m_type;
    const int kept[3] = {m_field, m_element, m_pass};
    uint32_t keptValues[kMaxFields];
    std::memcpy(keptValues, m_values, sizeof keptValues);
    m_type = type;
    m_field = m_element = m_pass = 0;
    std::memset(m_values, 0, sizeof m_values);
    // With the body at 3 and a length of 4, byte 3 is the identifier, bytes 4 and 5 are fields and
    // byte 6 is the CRC.
    const int crcAt = body + int(length) - 1;
    Walk w{bytes, count, crcAt, (body + 1) * 8};
    walkFields(w, false);
    crcRow(bytes, count, crcAt);
    m_type = keptType;
    m_field = kept[0];
    m_element = kept[1];
    m_pass = kept[2];
    std::memcpy(m_values, keptValues, sizeof keptValues);
}

// New bytes join those an unfinished walk kept. m_fresh counts just the new ones, so kept bytes
// alone do not make a reply pending.
void SidebandMessage::appendReply(const uint8_t* bytes, int count) {
    for (int i = 0; i < count && m_replyCount < kReplyBytes; ++i) {
        m_reply[m_replyCount++] = bytes[i];
        ++m_fresh;
    }
}

void SidebandMessage::describeReply(paReportWriter& writer, int64_t time) {
    m_writer = &writer;
    m_time = time;
    Walk w{m_reply, m_replyCount, 0, 0};
    if (m_complete) {
        // A byte past the buffer reads as 0.
        const int body = header(m_reply, kReplyBytes, true);
        const unsigned first = body < kReplyBytes ? m_reply[body] : 0;
        const unsigned length = m_reply[body - 2] & 0x3F;
        m_identifier = first;
        // A NAK carries its own layout whatever request it answers.
        m_type = first & 0x80 ? sidebandReplyType(0xFF) : sidebandReplyType(first & 0x7F);
        m_field = m_element = m_pass = 0;
        std::memset(m_values, 0, sizeof m_values);
        w.bodyEnd = body + int(length) - 1;
        w.bit = (body + 1) * 8;
    } else {
        // The rest of the message: the bytes kept from the last walk first.
        w.bodyEnd = m_bodyLeft;
        w.bit = m_bitInByte;
    }
    char text[64];
    row("===== Sideband_MSG_Body() =====");
    row("=== Sideband_MSG_Data");
    std::snprintf(text, sizeof text, "%01X", m_identifier >> 7);
    row("= Reply_Type", text);
    std::snprintf(text, sizeof text, "%s (%X)", m_type->name, m_identifier & 0x7F);
    row("= Request_Identifier", text);
    row("= Reply_Data()");
    m_complete = walkFields(w, true);
    // The walk can be complete before the CRC byte has arrived; the CRC row then shows XX. Bytes
    // held past the CRC are dropped with the rest.
    if (m_complete) {
        crcRow(m_reply, m_replyCount, w.bodyEnd);
        m_replyCount = 0;
    } else {
        // Keep the bytes the stopped field starts in for the next chunk.
        const int from = w.bit / 8 < m_replyCount ? w.bit / 8 : m_replyCount;
        // Position and body end become relative to the first byte kept. Stopped at bit 124 of 16
        // bytes with the body ending at 20, one byte stays, the bit is 4 and 5 is left.
        m_bitInByte = w.bit % 8;
        m_bodyLeft = w.bodyEnd - from;
        m_replyCount -= from;
        std::memmove(m_reply, m_reply + from, size_t(m_replyCount));
    }
    // Everything past m_replyCount has to be zero: the next header is read over the whole buffer,
    // and old bytes would pass for new ones.
    std::memset(m_reply + m_replyCount, 0, size_t(kReplyBytes - m_replyCount));
    m_fresh = 0;
}

} // namespace dpaux
