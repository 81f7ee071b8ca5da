/*
 * Turns the decoder's result groups into report rows. writeReport sends the groups in order
 * through one ReportPass, which keeps the bytes of a field until the field is complete and then
 * writes its row. Cells stay set in the report writer until a row is written, so a start, its
 * address and the first field after them share one row. A start or an idle group closes what the
 * previous transfer left behind, and finish does so after the last group. The order of the groups
 * therefore matters: a group is read in the light of those before it.
 */
#include "plugins/hid_over_i2c/HidReport.h"
#include "engine/protocols/hid_over_i2c/HIDReportItems.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/hid_over_i2c/HidItemText.h"
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"
#include "plugins/hid_over_i2c/HidTransactions.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace hidi2c {

namespace {

enum : int { kColStatus = 0, kColAddress = 1, kColField = 2, kColInfo = 3, kColumns = 4 };

using vqplugin::formatText;

// Two upper-case hex digits: the report writes one or two per byte, too many
// for a printf each.
void appendHex(std::string& s, uint32_t v) {
    static const char digits[] = "0123456789ABCDEF";
    const char pair[2] = {digits[(v >> 4) & 0xF], digits[v & 0xF]};
    s.append(pair, 2);
}

// The texts most rows take, "%s(%s) ", "%s_%d(%s) " and "%s %d-%d", built
// without a printf and kept, as formatText keeps them, to 511 characters.
std::string clipped(std::string s) {
    if (s.size() > 511)
        s.resize(511);
    return s;
}
std::string fieldText(const char* name, const std::string& hex) {
    return clipped(std::string(name) + '(' + hex + ") ");
}
std::string indexedFieldText(const char* name, int index, const std::string& hex) {
    return clipped(std::string(name) + '_' + std::to_string(index) + '(' + hex + ") ");
}
std::string rangeText(const char* name, int first, int last) {
    return clipped(std::string(name) + ' ' + std::to_string(first) + '-' + std::to_string(last));
}

// One pass over one result list. Its members hold the unfinished row and the unfinished field, so
// an object serves a single report and is fed in list order: header, then group for the groups,
// then finish.
class ReportPass {
public:
    ReportPass(const vqplugin::DecodeParams* params, const CustomFormats& names)
        : m_params(params), m_names(names) {}

    void header(uint32_t mode) {
        const std::string names = reportColumns(mode);
        size_t from = 0;
        for (int c = 0; c < kColumns; ++c) {
            // The last name has no comma behind it: find gives npos, and substr cuts that huge
            // length down to the rest of the string.
            const size_t comma = names.find(',', from);
            vqplugin::reportSetColumnName(c, names.substr(from, comma - from).c_str());
            from = comma + 1;
        }
        for (int role = 0; role <= 5; ++role) {
            const int palette = vqplugin::getColourIndex(m_params, role);
            vqplugin::reportSetColourPair(role, vqplugin::textColour(palette),
                                          vqplugin::backgroundColour(palette));
        }
        // Pairs 6 and 7 do not come from the colour settings. The columns start with pair 7 and
        // keep it until an address group recolours them by direction.
        vqplugin::reportSetColourPair(6, 0x000000, 0xFFFFFF);
        vqplugin::reportSetColourPair(7, 0xFFFFFF, 0x0000FF);
        vqplugin::reportWriteHeader();
        allColumns(7);
    }

    void group(uint32_t w1, uint32_t w2, uint32_t w3, int64_t pos) {
        // The first word holds the kind in bits 28-31 and, for data, the field's name index in
        // bits 20-27; the second holds the byte index in bits 8-23. So 0x9 at the top of the first
        // word with 0x03 below it is a written byte of field 3, and a second word of 0x500 is
        // index 5.
        const uint32_t kind = kindOf(w1);
        const uint32_t value = w3 & 0xFF;
        const uint32_t index = (w2 >> 8) & 0xFFFF;
        switch (kind) {
        case kKindStart:
            m_pairs.clear();
            m_pairCount = 0;
            m_lastField = -1;
            // a field cut short by the transfer's end belongs to that transfer
            m_hex.clear();
            m_hexBytes = 0;
            m_hexValue = 0;
            // A start whose transfer gave no field row still has its cells waiting. They are
            // written here with the time of that earlier start, before m_rowTime moves on to this
            // one.
            if (!m_first && m_pending)
                writeRow(m_rowTime);
            m_first = false;
            m_rowTime = pos;
            if (value)
                cell(kColStatus, "Repeat Start", 12);
            else
                cell(kColStatus, "Start", 5);
            break;
        case kKindAddr7:
            // The 7-bit address comes ahead of its direction, so its text waits here until the R/W
            // group can put "Rd" or "Wr" before it.
            m_address.clear();
            appendHex(m_address, value);
            m_address += ' ';
            break;
        case kKindRw:
            m_read = value != 0;
            cell(kColAddress, std::string(m_read ? "Rd " : "Wr ") + m_address);
            // The row is still unwritten at this point, so the colour of the direction also covers
            // the start cell set before it.
            allColumns(m_read ? kRoleRead : kRoleWrite);
            break;
        case kKindAddr8:
            cell(kColAddress, formatText("%s %02X ", value & 1 ? "Rd " : "Wr ", value));
            allColumns(value & 1 ? kRoleRead : kRoleWrite);
            break;
        case kKindAddr10First:
            // The low two bits are address bits 9 and 8. With 2 here and 0x5A in the second byte
            // the address shown is 0x25A.
            m_address10 = (value & 0x3) << 8;
            break;
        case kKindAddr10Second:
            cell(kColAddress, formatText("10b(11110) %s %03X ", m_read ? "Rd " : "Wr ", m_address10 | value));
            break;
        case kKindWriteData:
        case kKindReadData:
            fieldByte(int((w1 >> 20) & 0xFF), (w1 & kFieldEndBit) != 0, index, value, pos);
            break;
        case kKindHidDescriptor:
            descriptorByte(index, value, pos);
            break;
        case kKindReportDescriptor:
            reportDescriptorByte(index, value, pos);
            break;
        case kKindIdle:
            // The three flushes do nothing when their field is empty, so an idle after a complete
            // transfer adds no rows.
            flushField();
            flushData();
            flushPairs();
            break;
        // Acknowledge and stop groups end here; they give no rows of their own.
        default:
            break;
        }
    }

    // Must follow the last group: bytes without an end mark, and a start without a field, are
    // still held and would otherwise be missing from the report.
    void finish() {
        flushField();
        flushData();
        flushPairs();
        if (m_pending)
            writeRow(m_rowTime);
    }

private:
    // The length goes with the text: the row needs no measuring of it.
    void cell(int column, const char* text, int length) {
        vqplugin::reportSetCell(column, text, length);
        m_pending = true;
    }
    void cell(int column, const std::string& text) { cell(column, text.c_str(), int(text.size())); }
    // Writing clears m_pending, which keeps a later start or finish from writing the same cells
    // twice.
    void writeRow(int64_t time) {
        vqplugin::reportSetTime(time);
        vqplugin::reportWriteRow();
        m_pending = false;
    }
    void allColumns(int pair) {
        for (int c = 0; c < kColumns; ++c)
            vqplugin::reportSetColumnColour(c, pair);
    }

    void fieldByte(int field, bool end, uint32_t index, uint32_t value, int64_t pos) {
        const FieldNameEntry& name = m_names.name(field);
        m_lastField = field;
        // Data and report fields can run long, so they have collectors of their own that split
        // them into rows. Other fields fill one hex text that ends at the field's end mark.
        if (field == kFieldData) {
            dataByte(name.bigEndian != 0, index, value, pos);
            return;
        }
        if (field == kFieldReportField) {
            pairByte(name.bigEndian != 0, index, value, pos);
            return;
        }
        // The text reads with the high byte first. Bytes 34 then 12 become "3412" for a big-endian
        // field and "1234" for the others, where each new byte goes to the front.
        if (name.bigEndian) {
            appendHex(m_hex, value);
        } else {
            std::string hex;
            appendHex(hex, value);
            m_hex.insert(0, hex);
        }
        // The number is built with the first byte lowest, whatever the text order, and stops at
        // four bytes because a further shift would leave the 32 bits.
        if (m_hexBytes < 4)
            m_hexValue |= value << (8 * m_hexBytes);
        ++m_hexBytes;
        m_hexField = field;
        m_hexIndex = index;
        m_hexTime = pos;
        // A field without an end mark is cut at its 17th byte, so the text cannot grow without
        // limit.
        if (end || m_hexBytes > 16)
            flushField();
    }
    // Also at the idle after a transfer that ended inside a field, so that its
    // bytes keep their row.
    void flushField() {
        if (m_hexBytes == 0)
            return;
        const FieldNameEntry& name = m_names.name(m_hexField);
        cell(kColField, name.variable ? indexedFieldText(name.name, int(m_hexIndex), m_hex)
                                      : fieldText(name.name, m_hex));
        // The command field also gets its meaning in the info column, worked out from the
        // collected number and not from the text.
        if (m_hexField == kFieldCommand)
            cell(kColInfo, describeCommand(m_hexValue));
        writeRow(m_hexTime);
        m_hex.clear();
        m_hexBytes = 0;
        m_hexValue = 0;
    }

    void dataByte(bool bigEndian, uint32_t index, uint32_t value, int64_t pos) {
        if (m_dataBytes == 0)
            m_dataFirst = index;
        ++m_dataBytes;
        appendHex(m_data, value);
        m_data += m_dataBytes % 8 == 0 ? "   " : " ";
        m_dataLast = index;
        m_dataTime = pos;
        // Indexes of a field that is not big-endian count down, so index 1 is its last byte and
        // closes the row. A big-endian field counts up and gives no such sign; its row closes at
        // 32 bytes or at a flush.
        if (m_dataBytes >= 32 || (!bigEndian && index == 1))
            flushData();
    }
    void flushData() {
        if (m_dataBytes == 0)
            return;
        cell(kColField, rangeText("Data", int(m_dataFirst), int(m_dataLast)));
        cell(kColInfo, m_data);
        writeRow(m_dataTime);
        m_data.clear();
        m_dataBytes = 0;
    }

    void pairByte(bool bigEndian, uint32_t index, uint32_t value, int64_t pos) {
        // The row takes its first index and its time from the first byte of its first pair.
        if (m_pairCount == 0 && !m_pairHalf) {
            m_pairFirst = index;
            m_pairTime = pos;
        }
        m_pairLast = index;
        if (!m_pairHalf) {
            m_pairHigh = value;
            m_pairHalf = true;
            return;
        }
        m_pairHalf = false;
        // Bytes 34 then 12 print as "1234", or as "3412" when the field is big-endian.
        appendHex(m_pairs, bigEndian ? m_pairHigh : value);
        appendHex(m_pairs, bigEndian ? value : m_pairHigh);
        m_pairs += ' ';
        // Eight pairs, 16 bytes, fill a row; fewer wait for flushPairs.
        if (++m_pairCount < 8)
            return;
        cell(kColField, rangeText(m_names.name(kFieldReportField).name, int(m_pairFirst), int(index)));
        cell(kColInfo, m_pairs);
        writeRow(m_pairTime);
        m_pairs.clear();
        m_pairCount = 0;
    }
    void flushPairs() {
        // With an odd number of bytes the last one has no partner, so it is printed alone as two
        // digits and counted as a pair to get its row written.
        if (m_pairHalf) {
            appendHex(m_pairs, m_pairHigh);
            m_pairs += ' ';
            m_pairHalf = false;
            ++m_pairCount;
        }
        if (m_pairCount == 0)
            return;
        const char* name = m_names.name(m_lastField >= 0 ? m_lastField : kFieldReportField).name;
        cell(kColField, rangeText(name, int(m_pairFirst), int(m_pairLast)));
        cell(kColInfo, m_pairs);
        writeRow(m_pairTime);
        m_pairs.clear();
        m_pairCount = 0;
    }

    void descriptorByte(uint32_t index, uint32_t value, int64_t pos) {
        // Words arrive low byte first and the row is written at the odd index. Indexes count from
        // the transfer's start, so 0 and 1 are the register bytes; 1E 00 at indexes 2 and 3 gives
        // row 1 with "(001E)".
        if (index % 2 == 0) {
            m_descLow = value;
            return;
        }
        // Keeps the row number inside the 16 entries of m_descTexts; bytes from index 32 on are
        // left out.
        if (index / 2 >= 16)
            return;
        const HidDescriptorRow row = hidDescriptorRow(index / 2);
        std::string hex;
        appendHex(hex, value);
        appendHex(hex, m_descLow);
        cell(kColField, clipped(std::string(row.name) + '(' + hex + ')'));
        // a descriptor read again mostly reads the same words
        const uint32_t word = value << 8 | m_descLow;
        DescriptorText& info = m_descTexts[index / 2];
        // The made flag is needed because a first word of 0 equals the initial value and would
        // otherwise show an empty text.
        if (!info.made || info.word != word) {
            info.text = formatText(row.description, int(word));
            info.word = word;
            info.made = true;
        }
        cell(kColInfo, info.text);
        writeRow(pos);
    }

    // Items after the two address bytes, read as the PA module reads them;
    // each decoded byte holds one descriptor byte.
    void reportDescriptorByte(uint32_t index, uint32_t value, int64_t pos) {
        if (index == 0) {
            m_descField = "Report Descriptor Address(";
            appendHex(m_descField, value);
            // The item reader keeps state between bytes, so a new descriptor must start it afresh
            // or its first item would join an unfinished older one.
            m_items.reset();
            return;
        }
        if (index == 1) {
            std::string field = m_descField;
            appendHex(field, value);
            field += ')';
            cell(kColField, field);
            writeRow(pos);
            return;
        }
        // An item can span several bytes; until feed reports a whole one there is no row, and the
        // row then takes the time of the item's last byte.
        if (!m_items.feed(uint8_t(value)))
            return;
        char field[256];
        hidItemFieldText(m_items.item(), HIDSpelling::Plugin, field, int(sizeof field));
        cell(kColField, field, int(strnlen(field, sizeof field)));
        cell(kColInfo, "Report Descriptor", 17);
        writeRow(pos);
    }

    const vqplugin::DecodeParams* m_params;
    // Held by reference, so the name table must outlive the pass.
    const CustomFormats& m_names;
    bool m_first = true;
    bool m_pending = false;
    int64_t m_rowTime = 0;
    bool m_read = false;
    std::string m_address;
    uint32_t m_address10 = 0;
    int m_lastField = -1;
    // a plain field
    std::string m_hex;
    int m_hexBytes = 0;
    uint32_t m_hexValue = 0;
    int m_hexField = 0;
    uint32_t m_hexIndex = 0;
    int64_t m_hexTime = 0;
    // the Data field
    std::string m_data;
    int m_dataBytes = 0;
    uint32_t m_dataFirst = 0, m_dataLast = 0;
    int64_t m_dataTime = 0;
    // the Report Field
    std::string m_pairs;
    int m_pairCount = 0;
    bool m_pairHalf = false;
    uint32_t m_pairHigh = 0;
    uint32_t m_pairFirst = 0, m_pairLast = 0;
    int64_t m_pairTime = 0;
    // descriptors
    uint32_t m_descLow = 0;
    struct DescriptorText {
        bool made = false;
        uint32_t word = 0;
        std::string text;
    };
    DescriptorText m_descTexts[16];
    std::string m_descField;
    HIDItemReader m_items;
};

} // namespace

void writeReport(const vqplugin::DecodeParams* params, const CustomFormats& names, const VQcUIntArray& codes,
                 const VQcI64Array& positions) {
    ReportPass pass(params, names);
    pass.header(params ? uint32_t(params->settingWords[kWordMode]) : 0);
    const int64_t groups = codes.count() / 3;
    vqplugin::setProgressRange(750, 1000, groups);
    // Group 0 is passed over; the rows begin with group 1.
    for (int64_t g = 1; g < groups; ++g) {
        if ((g & 0xFFF) == 0) {
            // Abort is polled once in 4096 groups. A stop leaves the loop but still reaches
            // finish, so the rows collected so far are completed.
            if (vqplugin::checkAbort() & 2)
                break;
            vqplugin::setProgress(g);
        }
        pass.group(codes.at(3 * g), codes.at(3 * g + 1), codes.at(3 * g + 2), positions.at(3 * g));
    }
    pass.finish();
}

} // namespace hidi2c
