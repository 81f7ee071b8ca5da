/*
 * Turns the coded items of a decode into report rows. For AUX, start() has to run first, as it
 * sets the writer and context that item() uses; the items then come in order, from a sync that
 * opens a request or reply to a stop that writes its row. In between, item() collects both the
 * cell texts and the raw bytes, and the stop passes the bytes on to the DPCD, sideband or EDID
 * description, whose output follows the row. Address and write flag outlive the request so that
 * its reply can be interpreted. The HPD and power rows keep no state, and a code they don't know
 * gives no row.
 */
#include "plugins/dpaux/DpAuxReport.h"
#include "engine/plugins/EdidInterpreter.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/protocols/dpaux/DPAUXNames.h"
#include "plugins/dpaux/DpcdDescription.h"
#include "plugins/dpaux/VkDPAuxCh.h"

#include <cstdio>
#include <cstring>

namespace dpaux {

namespace {
constexpr uint8_t kEdidHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
// stop() picks the description by these addresses: the reply range spans 256 bytes, and its
// contents are collected rather than described register by register.
constexpr uint32_t kSidebandReplyFirst = 0x01400, kSidebandReplyLast = 0x014FF, kSidebandRequest = 0x01000;
// The order has to match both names and pairs in start().
enum {
    kSyncColumn,
    kCommandColumn,
    kAddressColumn,
    kLenColumn,
    kDataColumn,
    kDescriptionColumn,
    kRateColumn,
    kErrorColumn
};

bool isI2cWrite(uint32_t nibble) {
    // I2C Write, Write Status_Request and their MOT forms.
    return (nibble & 1) == 0 && (nibble & 3) != 3;
}
} // namespace

// The nibble is the low four bits of the value above bit 12. For a native request only its bit 0
// counts: 9 gives 8 | 1 = 9, a read, and 8 gives 8, a write. An I2C request drops bit 3, and a
// reply is looked up with the nibble moved to the high half of a byte, so 2 becomes 0x20.
const char* commandName(uint32_t code, uint32_t* nibble) {
    const bool request = (code & kRequestBit) != 0;
    const bool i2c = (code & kI2cBit) != 0;
    const uint32_t value = code >> 12;
    *nibble = value & 0xF;
    if (request && !i2c)
        return requestName(8 | (*nibble & 1), Spelling::Plugin); // Native Write, Native Read
    if (request)
        return requestName(*nibble & 7, Spelling::Plugin);
    return replyName(*nibble << 4, i2c, Spelling::Plugin);
}

void setReportPairs(paReportWriter& writer) {
    for (int p = 0; p < paReportWriter::kMaxPairs; ++p)
        writer.setColourPair(p, vqplugin::textColour(p), vqplugin::backgroundColour(p));
}

void AuxReport::start(paReportWriter& writer, const DecodeDataSetting* context, int64_t items) {
    m_writer = &writer;
    m_context = context;
    const uint32_t option = uint32_t(context->settingWords[kWordOption]);
    m_showDpcd = (option & kOptionShowDpcd) != 0;
    m_showEdid = (option & kOptionShowEdid) != 0;
    static const char* const names[] = {"SYNC",        "Command",   "Address(h)", "Len",  "Data(h)",
                                        "Description", "Data rate", "Error",      nullptr};
    setReportPairs(writer);
    vqplugin::reportDeclareColumns(&writer, names);
    if (items > 1) {
        static const int pairs[] = {0, 2, 3, 4, 4, 7, 7, 7};
        for (int c = 0; c < 8; ++c)
            writer.setColumnColour(c, pairs[c]);
    }
    m_dpcd.startReport();
    m_sideband.reset();
    m_readSide = Edid{};
    m_writeSide = Edid{};
    // A last period of 0 makes the first ratio in item() 0, below 0.9, so the first measured
    // period of each direction shows its rate.
    m_lastPeriod[0] = m_lastPeriod[1] = 0;
    m_byteCount = 0;
}

// Sets the cells again from the member copies, for when another description has used the writer
// between the transaction's items and its row.
void AuxReport::setTransactionCells() {
    m_writer->setTime(m_time);
    m_writer->setCell(kSyncColumn, m_direction);
    m_writer->setCell(kCommandColumn, m_command);
    m_writer->setCell(kAddressColumn, m_address);
    m_writer->setCell(kLenColumn, m_length);
    m_writer->setCell(kDataColumn, m_data);
    if (m_rate[0])
        m_writer->setCell(kRateColumn, m_rate);
}

// The low four bits of the code select the kind of item, and the value starts at bit 12. Each kind
// updates the members that stop() later reads, so a kind handled out of order would mix two
// transactions.
void AuxReport::item(int64_t position, uint32_t code) {
    const bool request = (code & kRequestBit) != 0;
    const uint32_t value = code >> 12;
    char v[64];
    // Each call overwrites v, so a result has to be used before the next call.
    auto format = [&](uint32_t x, int bits) {
        vqplugin::formatValueAscii(m_context->displayFlags, x, m_context->displayRadix, bits, v, sizeof v);
        return v;
    };
    switch (code & 0xF) {
    case kSync:
        m_time = position;
        m_request = request;
        std::snprintf(m_direction, sizeof m_direction, "%s",
                      value == kSyncWake      ? "AUX_PHY_WAKE Signal"
                      : value == kSyncWakeAck ? "AUX_PHY_WAKE_ACK Signal"
                      : request               ? "Request"
                                              : "Reply");
        // m_transactionAddress is left alone on purpose of the reply: data that comes back without
        // an address item is described at the address its request named.
        m_command[0] = m_address[0] = m_length[0] = m_rate[0] = m_data[0] = 0;
        m_dataLength = 0;
        if (request)
            m_byteCount = 0;
        m_writer->setTime(position);
        m_writer->setCell(kSyncColumn, m_direction);
        m_writer->setColumnColour(kSyncColumn, request ? 0 : 1);
        break;
    // The value holds the period in samples, with tenths in the low four bits: 0x325 is 50 + 5 /
    // 10 = 50.5. The rate is shown only when the period differs by more than about 10% from the
    // last one shown for that direction: after 50, a period of 50.5 gives 0.99 and stays silent,
    // while 60 gives 0.83 and is shown. Since last changes only then, a slow drift adds up until
    // it is reported. A period of 0 is ignored.
    case kSyncEnd: {
        const double p = double(value >> 4) + double(value & 15) / 10;
        double& last = m_lastPeriod[request ? 0 : 1];
        const double ratio = last / (p != 0 ? p : 1);
        if (p != 0 && (ratio > 1.1 || ratio < 0.9)) {
            const double rate = double(m_context->sampleRate) / p;
            const char* side = request ? "Tx" : "Rx";
            if (rate >= 1e9)
                std::snprintf(m_rate, sizeof m_rate, "%s: %3.2f GHz", side, rate / 1e9);
            else if (rate >= 1e6)
                std::snprintf(m_rate, sizeof m_rate, "%s: %3.2f MHz", side, rate / 1e6);
            else if (rate >= 1e3)
                std::snprintf(m_rate, sizeof m_rate, "%s: %3.2f KHz", side, rate / 1e3);
            else
                std::snprintf(m_rate, sizeof m_rate, "%s: %3.2f Hz", side, rate);
            m_writer->setCell(kRateColumn, m_rate);
            last = p;
        }
        break;
    }
    case kCommand: {
        uint32_t nibble = 0;
        const char* name = commandName(code, &nibble);
        std::snprintf(m_command, sizeof m_command, "%s (%s)", name, format(nibble, 4));
        m_writer->setCell(kCommandColumn, m_command);
        const bool i2c = (code & kI2cBit) != 0;
        m_i2c = i2c;
        // A reply doesn't touch m_write, which keeps the direction of the request; stop() and the
        // EDID collection need it to tell a read's reply from a write's.
        if (!request && i2c) {
            m_native = false;
            m_i2cReply = true;
        } else if (!request) {
            m_native = true;
        } else if (i2c) {
            m_write = isI2cWrite(nibble);
            m_native = m_i2cReply = false;
        } else {
            m_write = (nibble & 1) == 0;
            m_native = true;
        }
        m_byteCount = 0;
        break;
    }
    case kAddress:
        m_transactionAddress = value & 0xFFFFF;
        std::snprintf(m_address, sizeof m_address, "%s", format(m_transactionAddress, 20));
        m_writer->setCell(kAddressColumn, m_address);
        break;
    case kLength:
        // The field holds the length less one: 0x0F is shown as 16, and 0xFF as 256.
        std::snprintf(m_length, sizeof m_length, "%d", int(value & 0xFF) + 1);
        m_writer->setCell(kLenColumn, m_length);
        break;
    case kData: {
        const int index = int((code & 0xFFF) >> 4);
        const uint8_t byte = uint8_t(value & 0xFF);
        // Limits the cell text, not the bytes kept. At two characters a byte, 16 bytes take 47
        // characters, so a 17th is still added and makes 50; later bytes go only into m_bytes.
        if (m_dataLength <= 49) {
            const int n = std::snprintf(m_data + m_dataLength, sizeof m_data - size_t(m_dataLength), "%s%s",
                                        m_dataLength ? " " : "", format(byte, 8));
            m_dataLength += n > 0 ? n : 0;
            if (m_dataLength >= kDataText)
                m_dataLength = kDataText - 1;
        }
        if (index < 256) {
            // The index comes from the item, and the count follows the latest one, so the bytes
            // are expected in rising order from 0.
            m_bytes[index] = byte;
            m_byteCount = index + 1;
        }
        if (m_showEdid && m_i2c) {
            // Data counts only in the direction it travels: the reply to a read or the request of
            // a write. Other combinations have no side and are not collected.
            Edid* side = !m_request && !m_write ? &m_readSide : m_request && m_write ? &m_writeSide : nullptr;
            if (side && side->count < kEdidBytes)
                side->bytes[side->count++] = byte;
        }
        break;
    }
    case kStop:
        stop(code);
        break;
    default:
        break;
    }
}

// Finishes the transaction: a sideband reply still waiting is described first, then comes the
// transaction's own row, then the details of its bytes.
void AuxReport::stop(uint32_t code) {
    // Register contents travel in a native write's request or a native read's reply; the other two
    // halves have none to describe.
    const bool carried = m_native && (m_request ? m_write : !m_write);
    const uint32_t address = m_transactionAddress;
    const bool replyBuffer = address >= kSidebandReplyFirst && address <= kSidebandReplyLast;
    // A sideband reply may be spread over several reads, so it is held until a data-carrying
    // native transaction outside the reply range shows that its reading has ended. The description
    // uses the same writer, hence the cells are set again after it.
    if (m_showDpcd && carried && m_sideband.replyPending() && !replyBuffer) {
        m_sideband.describeReply(*m_writer, m_time);
        setTransactionCells();
    }
    // The data text goes in once, whole.
    if (m_dataLength)
        m_writer->setCell(kDataColumn, m_data);
    if (code >> 12)
        m_writer->setCell(kErrorColumn, "Error");
    // Written before the descriptions below, so that their rows stand under the transaction they
    // belong to.
    m_writer->writeRow();
    if (m_showDpcd && carried) {
        if (replyBuffer)
            m_sideband.appendReply(m_bytes, m_byteCount);
        else if (address == kSidebandRequest)
            m_sideband.describeRequest(*m_writer, m_bytes, m_byteCount, m_time);
        else
            for (int k = 0; k < m_byteCount; ++k)
                m_dpcd.describeByte(*m_writer, address + uint32_t(k), m_bytes[k], m_time);
    } else if (m_showEdid && m_i2c) {
        searchEdid();
    }
}

// Looks for one whole 128-byte EDID block in the bytes gathered over several I2C transactions. The
// write side is used once it holds 8 bytes, the length of a header, otherwise the read side. Once
// found is set, the header stands at bytes[0].
void AuxReport::searchEdid() {
    Edid& e = m_writeSide.count < 8 ? m_readSide : m_writeSide;
    auto dropTo = [&](int from) {
        std::memmove(e.bytes, e.bytes + from, size_t(e.count - from));
        e.count -= from;
    };
    auto headerAt = [&](int i) { return std::memcmp(e.bytes + i, kEdidHeader, 8) == 0; };
    if (!e.found && e.count >= 8) {
        int at = -1;
        for (int i = 0; i + 8 <= e.count && at < 0; ++i)
            if (headerAt(i))
                at = i;
        if (at >= 0) {
            dropTo(at);
            e.found = true;
        } else {
            // A header may be split between transactions, so the last 7 bytes stay: of 20 bytes,
            // 13 are dropped, and one more byte could complete a header.
            dropTo(e.count - 7);
        }
    }
    // A block needs 128 bytes. Waiting at 127 and adding a 16-byte transaction makes 143, which
    // still fits in kEdidBytes.
    if (e.count <= 127)
        return;
    // A further header is taken as the start of a newer block, and what precedes it is dropped. If
    // it is found at 40 of 128 bytes, 88 remain, and the check below waits for the rest.
    for (int i = 8; i <= e.count - 9; ++i)
        if (headerAt(i)) {
            dropTo(i);
            break;
        }
    if (e.count <= 127)
        return;
    if (&e == &m_readSide) {
        // Sixteen bytes take 2 + 15 * 3 = 47 characters, which with the terminator fills the 48
        // exactly.
        char text[16 * 3];
        for (int r = 0; r < 8; ++r) {
            int n = 0;
            for (int k = 0; k < 16; ++k)
                n += std::snprintf(text + n, sizeof text - size_t(n), k ? " %02X" : "%02X",
                                   unsigned(e.bytes[16 * r + k]));
            m_writer->setTime(m_time);
            m_writer->setCell(kDescriptionColumn, text);
            m_writer->writeRow();
        }
    }
    edid::EdidColumns columns;
    columns.offset = kAddressColumn;
    columns.label = kDataColumn;
    columns.value = kDescriptionColumn;
    columns.valuePair = columns.valueFailedPair = 7;
    m_edid.walkBlock(e.bytes, *m_writer, columns, m_context, m_time);
    m_writer->setColumnColour(kDescriptionColumn, 7);
    // Clears found along with the bytes, so the next block is searched for by its header again.
    e = Edid{};
}

void startHpdReport(paReportWriter& writer, int64_t items) {
    static const char* const names[] = {"Event", "Period", nullptr};
    setReportPairs(writer);
    vqplugin::reportDeclareColumns(&writer, names);
    (void)items;
}

// Plug and unplug are compared as whole codes, while an IRQ is known by its top four bits and
// carries its width in samples in the other 28. A width of 2500 at 100 MHz gives 2500 * 1e6 / 1e8,
// shown as 25.000 us.
void hpdRow(paReportWriter& writer, const DecodeDataSetting* context, int64_t position, uint32_t code) {
    char text[64] = {};
    int first = 7, second = 7;
    const char* event = nullptr;
    if (code == kHpdPlug) {
        event = "Hot Plug/Replug Event";
        first = 11;
    } else if (code == kHpdUnplug) {
        event = "Hot Unplug Event";
        first = 6;
    } else if ((code & 0xF0000000u) == kHpdIrq) {
        event = "HPD IRQ Event";
        first = second = 5;
        const double w = double(code & 0x0FFFFFFFu);
        if (context->sampleRate <= 0)
            std::snprintf(text, sizeof text, "no sample rate"); // a settings error, not a division
        else {
            const double rate = double(context->sampleRate);
            if (w >= 1e9)
                std::snprintf(text, sizeof text, "%3.3f s", w / rate);
            else if (w >= 1e6)
                std::snprintf(text, sizeof text, "%3.3f ms", w * 1e3 / rate);
            else if (w >= 1e3)
                std::snprintf(text, sizeof text, "%3.3f us", w * 1e6 / rate);
            else
                std::snprintf(text, sizeof text, "%3.3f ns", w * 1e9 / rate);
        }
    }
    if (!event)
        return;
    writer.setTime(position);
    writer.setColumnColour(0, first);
    writer.setColumnColour(1, second);
    writer.setCell(0, event);
    // Plug and unplug events have no width, so their Period cell is not set.
    if (text[0])
        writer.setCell(1, text);
    writer.writeRow();
}

void startPowerReport(paReportWriter& writer, int64_t items) {
    static const char* const names[] = {"State", nullptr};
    setReportPairs(writer);
    vqplugin::reportDeclareColumns(&writer, names);
    (void)items;
}

// The state is the top four bits of the code: 15 is on, 14 is off, and any other value returns
// before the writer is touched.
void powerRow(paReportWriter& writer, int64_t position, uint32_t code) {
    const uint32_t state = code >> 28;
    if (state != 14 && state != 15)
        return;
    writer.setTime(position);
    writer.setColumnColour(0, state == 15 ? 11 : 6);
    writer.setCell(0, state == 15 ? "Power On" : "Power Off");
    writer.writeRow();
}

} // namespace dpaux
