// Sideband messages of DisplayPort multi-stream topology management, written
// by the source into the DPCD message buffers 16 bytes or fewer at a time.
// After every write the header and the request body collected so far are
// shown below the request row; CRCs are shown as carried, never checked.
#include "engine/pa/framework/PAProtocolHelpers.h"
#include "engine/pa/protocols/dpaux/cPADP_AUX_FWData.h"
#include "engine/protocols/dpaux/DPAUXSideband.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

namespace {

constexpr int kMaxFields = 16;

// The field walk of one request body; the rows go to the decoder.
class BodyWalk {
public:
    BodyWalk(const quint8* buffer, int byteCount, int dataStart,
             std::function<void(const char*, const char*)> sink)
        : m_buffer(buffer), m_count(byteCount), m_start(dataStart), m_emit(std::move(sink)) {}

    void run(const SidebandFieldEntry* fields) {
        int i = 0;
        while (i < kMaxFields && fields[i].width >= 0) {
            const int group = fields[i].group;
            if (!group) {
                if (!field(fields, i, -1))
                    return;
                ++i;
                continue;
            }
            int end = i;
            while (end < kMaxFields && fields[end].width >= 0 && fields[end].group == group)
                ++end;
            const int blocks = m_values[group];
            for (int b = 0; b < blocks; ++b)
                for (int j = i; j < end; ++j)
                    if (!field(fields, j, b))
                        return;
            i = end;
        }
    }

private:
    // The last collected byte is taken for the data CRC: a field starting
    // there or later has not arrived yet.
    bool arrived() const { return m_start + m_bit / 8 < m_count - 1; }
    int bit(int at) const {
        const int byte = m_start + at / 8;
        return byte < cPADP_AUX_FWData::kSidebandBufferBytes ? (m_buffer[byte] >> (7 - at % 8)) & 1 : 0;
    }
    int read(int width) {
        int v = 0;
        for (int k = 0; k < width; ++k)
            v = (v << 1) | bit(m_bit + k);
        m_bit += width;
        return v;
    }
    void emitValue(const char* name, int width, int v) {
        char text[12];
        std::snprintf(text, sizeof text, sidebandValueFormat(width), unsigned(v));
        m_emit(name, text);
    }

    bool field(const SidebandFieldEntry* fields, int index, int block) {
        const SidebandFieldEntry& f = fields[index];
        if (f.count == kSidebandPadding) {
            while (m_bit % 8) {
                if (!arrived())
                    return false;
                emitValue(f.name, f.width, read(f.width));
            }
            return true;
        }
        if (f.width == kSidebandGuidBits) {
            if (!arrived())
                return false;
            char text[16 * 3 + 1];
            // Bytes from the last collected one on have not arrived.
            for (int k = 0; k < 16; ++k) {
                const bool missing = !arrived();
                const int v = read(8);
                if (missing)
                    std::snprintf(text + 3 * k, 4, "XX ");
                else
                    std::snprintf(text + 3 * k, 4, "%02X ", unsigned(v));
            }
            m_emit(f.name, text);
            return true;
        }
        const int times = f.count ? m_values[f.count] : 1;
        for (int e = 0; e < times; ++e) {
            if (!arrived())
                return false;
            const int v = read(f.width);
            m_values[index] = v;
            char name[64];
            if (block >= 0)
                std::snprintf(name, sizeof name, "%s[%d][%d]", f.name, block, f.count ? e : 0);
            else if (f.count)
                std::snprintf(name, sizeof name, "%s[%d]", f.name, e);
            else
                std::snprintf(name, sizeof name, "%s", f.name);
            emitValue(name, f.width, v);
        }
        return true;
    }

    const quint8* m_buffer;
    int m_count, m_start;
    std::function<void(const char*, const char*)> m_emit;
    int m_bit = 0;
    int m_values[kMaxFields] = {};
};

} // namespace

void cPADP_AUX_FWData::emitSidebandRow(const char* name, const char* value) {
    m_record.cells.clear();
    m_record.cells.setLatin1(kDPAUXCellData, name, int(std::strlen(name)));
    if (*value)
        m_record.cells.setLatin1(kDPAUXCellDescription, value, int(std::strlen(value)));
    emitRecord();
}

void cPADP_AUX_FWData::decodeSidebandData() {
    // Only native writes into the message buffers carry a request.
    if (!m_dpcdDecodeEnabled || m_requestKind != 0 || extractBits(m_dpcdAddress, 12, 19) != 1 ||
        m_byteCount <= 4)
        return;
    for (int i = 4; i < m_byteCount && i < kMaxTransactionBytes; ++i) {
        if (m_sidebandByteCount == 0)
            std::memset(m_sidebandBuffer, 0, sizeof m_sidebandBuffer);
        // Bytes past a full buffer are dropped; the message shown stays the first 64 bytes.
        if (m_sidebandByteCount < kSidebandBufferBytes)
            m_sidebandBuffer[m_sidebandByteCount++] = m_bytes[i];
    }
    decodeSidebandHeader(m_sidebandBuffer);
    decodeSidebandBody(m_sidebandByteCount, m_sidebandBuffer);
}

void cPADP_AUX_FWData::decodeSidebandHeader(const quint8* b) {
    m_sidebandHeader = ::sidebandHeader(b, kSidebandBufferBytes);
    emitSidebandRow("===== Sideband MSG Header =====", "");
    writeSidebandHeader(m_sidebandHeader, dpaux::Spelling::Module,
                        [this](const char* name, const char* value) { emitSidebandRow(name, value); });
}

void cPADP_AUX_FWData::decodeSidebandBody(int byteCount, const quint8* b) {
    const SidebandHeader& h = m_sidebandHeader;
    // Replies have bit 7 of the identifier set and never match.
    const int id = b[h.length];
    const SidebandMessageType* type = sidebandRequestType(uint32_t(id));
    if (!type)
        return;
    char text[64];
    emitSidebandRow("===== Sideband_MSG_Body() ====", "");
    emitSidebandRow("=== Sideband_MSG_Data", "");
    std::snprintf(text, sizeof text, "%s (%02xh)", type->name, unsigned(id));
    emitSidebandRow("= Request_Identifier", text);
    emitSidebandRow("= Request Data()", "");
    BodyWalk(b, byteCount, h.length + 1, [this](const char* name, const char* value) {
        emitSidebandRow(name, value);
    }).run(type->fields);
    // A CRC position past the collected bytes has not arrived.
    const int crcAt = h.length + h.bodyLength - 1;
    if (crcAt < byteCount)
        std::snprintf(text, sizeof text, "%02X", unsigned(b[crcAt]));
    else
        std::snprintf(text, sizeof text, "XX");
    emitSidebandRow("=== Sideband_MSG_Data_CRC", text);
}
