// The report pass of the MCTP decoder: one 16-column row per packet, further
// rows for long bodies, and the OEM field row of vendor-defined bodies.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/protocols/mctp/MCTPEidNote.h"
#include "engine/protocols/mctp/MCTPMessageTypeLabel.h"
#include "plugins/mctp/MctpSettingsView.h"
#include "plugins/mctp/MctpMessageTypes.h"
#include "plugins/mctp/cVqMCTPAnalysis.h"

#include <cstdio>
#include <cstring>
#include <array>
#include <string>
#include <vector>

using namespace mctp;

const char* const mctp::kReportColumns[kReportColumnCount] = {
    "Address", "CMD code", "ByteCount", "SlaveAddr", "HeaderVer", "DEID",    "SEID",    "SOM",
    "EOM",     "PktSeq.",  "TO",        "MsgTag",    "IC",        "MsgType", "MsgBody", "PEC"};

namespace {

const char* messageTypeName(uint32_t t) {
    if (const char* label = mctpMessageTypeLabel(t))
        return label;
    switch (t) {
    case 4:
        return "NVMe";
    case 126:
        return "Vendor PCI";
    case 127:
        return "Vendor IANA";
    default:
        return "Reserved";
    }
}

// The long name of a message field's value for its detail line; null when
// nothing names it. `v` is the field's 16-bit value, `low` its low byte.
const char* fieldValueName(uint32_t key, const MctpFieldRow& r, uint32_t v, uint32_t& pldmType) {
    const uint32_t low = v & 0xFF;
    const uint32_t family = key & 0xFF;
    const char* name = nullptr;
    if (key == 0x9C)
        return ncsiReasonLongText(v);
    if (key == 0x9A)
        return ncsiResponseText(v, true);
    if (key == 0x77)
        name = pldmBaseCompletionName(v >> 8, low);
    if (key == 0x65)
        name = controlSpecificCompletionName(v >> 8, low);
    if (!name) {
        const uint32_t swapped = (v >> 8 | v << 8) & 0xFFFF;
        if (family == 0xCD) {
            const MctpValueName* e =
                findCode(((key >> 8) & 0x7F) == 7 ? kCxlFmApiOpcodes : kCxlComponentOpcodes, swapped);
            name = e ? e->longName : nullptr;
        } else if (family == 0xD0 && ((key >> 16) & 0xFF) == 1) {
            const MctpValueName* e = findCode(kCxlReturnCodes, swapped);
            name = e ? e->longName : nullptr;
        } else if (r.table) {
            if (r.selector == 1 && r.table == kPldmTypes) {
                pldmType = low;
                name = valueLongName(low, r.table);
            } else if (r.selector == 1 && r.table == kPldmCommands) {
                name = pldmCommandName(pldmType, low);
            } else if (r.selector == 2) {
                name = valueLongNameWithResponseBit(low, r.table);
            } else {
                name = valueLongName(low, r.table);
            }
            if (!name)
                name = valueFallbackText(r.table, low);
        }
    }
    if (!name && key == 0x64 && v >= 21)
        name = controlCommandName(v);
    if (!name && key == 0x65 && low >= 6)
        name = controlCompletionName(int(low));
    return name;
}

// A detail line cut at 255 bytes by its buffer loses a UTF-8 character's
// lead bytes with its tail: the partial character goes too.
void capLine(char* line) {
    size_t n = strlen(line);
    if (n < 255)
        return;
    size_t start = n;
    while (start > 0 && (uint8_t(line[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0 && uint8_t(line[start - 1]) >= 0xC0) {
        const uint8_t lead = uint8_t(line[start - 1]);
        const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (n - (start - 1) < need)
            line[start - 1] = 0;
    }
}

} // namespace

void cVqMCTPAnalysis::runReport(vqplugin::DecodeParams* params) {
    m_reportParams = params;
    if (!params || (params->displayFlags & 0x200))
        return;
    if (m_reportSection) {
        m_reportSection->close();
        m_reportSection = nullptr;
    }
    m_mctpPositions.finish();
    m_mctpCodes.finish();
    if (m_mctpPositions.count() == 0)
        return;
    if (vqplugin::reportOpen(m_mctpPositions.count(), true))
        writeReport();
    m_reportSection = vqplugin::reportClose();
}

void cVqMCTPAnalysis::writeReport() {
    using namespace vqplugin;
    vqplugin::DecodeParams* params = m_reportParams;
    m_mctpPositions.finish();
    m_mctpCodes.finish();
    const int64_t count = m_mctpCodes.count();
    if (count == 0 || !params)
        return;
    MctpSettingsView view(params);
    int c[kColourCount];
    for (int i = 0; i < kColourCount; ++i)
        c[i] = view.getColourIndex(i);
    for (int i = 0; i < kReportColumnCount; ++i)
        reportSetColumnName(i, kReportColumns[i]);
    for (int p = 0; p < 16; ++p)
        reportSetColourPair(p, textColour(p), backgroundColour(p));
    reportWriteHeader();
    setProgressRange(800, 1000, m_mctpPositions.count());
    auto packetColours = [&] {
        reportSetColumnColour(0, c[0]);
        for (int col = 1; col <= 11; ++col)
            reportSetColumnColour(col, c[1]);
        for (int col = 12; col <= 14; ++col)
            reportSetColumnColour(col, 7);
        reportSetColumnColour(15, c[7]);
    };
    auto allColours = [](int pair) {
        for (int col = 0; col < 16; ++col)
            reportSetColumnColour(col, pair);
    };
    packetColours();

    // Detail lines of message fields for these message types only.
    bool advanced[128] = {};
    for (int t = 0; t <= 5; ++t)
        advanced[t] = view.messageTypeDecode(t);
    advanced[7] = advanced[8] = true;
    advanced[126] = view.messageTypeDecode(messageTypeFlagIndex(126));
    advanced[127] = view.messageTypeDecode(messageTypeFlagIndex(127));

    const uint32_t radix = params->displayRadix;
    auto format = [radix](uint32_t value, int width, char* text, int size) {
        if (formatValueForContext(value, radix, width, text, size) < 0)
            snprintf(text, size_t(size), "%X", value);
    };
    // Nearly every value is a byte, or a few bits, of 1 to 8 bits' width:
    // their texts are made once a pass.
    std::vector<std::array<char, 64>> byteTexts(8 * 256);
    for (int w = 1; w <= 8; ++w)
        for (uint32_t b = 0; b < 256; ++b)
            format(b, w, byteTexts[size_t(w - 1) * 256 + b].data(), 64);
    auto fmt = [&](uint32_t value, int width, char* text, int size) {
        if (value < 256 && width >= 1 && width <= 8)
            vqplugin::copyTextField(text, size_t(size), byteTexts[size_t(width - 1) * 256 + value].data());
        else
            format(value, width, text, size);
    };
    const std::array<char, 64>* const byteText8 = &byteTexts[7 * 256];
    uint32_t key = 0;
    uint32_t messageType = 0;
    uint32_t pldmType = 0;
    int32_t byteIndex = 0; // of the current item, minus 6
    bool request = false;
    // Detail lines of the packet, each of at most 255 characters.
    std::vector<std::array<char, 256>> details(kDetailLinesMax);
    int detailCount = 0;
    std::string collected;
    int bodyCount = 0;
    char text[64], text2[64], cell[paReportWriter::kCellSize];
    for (int64_t i = 0; i < count; ++i) {
        if (checkAbort() & 2)
            break;
        setProgress(i);
        const uint32_t code = m_mctpCodes.at(i);
        if (code & (1u << 24)) {
            key = code & 0xFFFFFF;
            continue;
        }
        if (code & (1u << 26)) {
            byteIndex = int32_t(code & 0xFFFFFF) - 6;
            continue;
        }
        if (!(code & (1u << 27)))
            continue;
        const uint32_t value = code & 0xFFFFFF;
        if (key >= 0x60) {
            if (key == 0x60 || key == 0x70)
                request = value & 1;
            if (key == 0x61)
                reportSetCell(13, request ? "MCTP Control(0)-Request" : "MCTP Control(0)-Response");
            if (key == 0x71)
                reportSetCell(13, request ? "PLDM(1)-Request" : "PLDM(1)-Response");
            const MctpFieldRow* r = findFieldRow(key);
            if (!r)
                continue;
            uint32_t v = value;
            const uint32_t family = key & 0xFF;
            if (key == 0x9C || key == 0x9A || key == 0x65 || key == 0x77 || family == 0xCD ||
                (family == 0xD0 && ((key >> 16) & 0xFF) == 1))
                v &= 0xFF;
            if (bodyCount < kReportBodyMax) {
                if (r->high == 7)
                    m_reportBody[bodyCount] = 0;
                m_reportBody[bodyCount] = uint8_t(m_reportBody[bodyCount] | (v << r->low));
                if (r->low == 0)
                    ++bodyCount;
            }
            if (!advanced[messageType & 0x7F] || detailCount >= kDetailLinesMax)
                continue;
            const char* name = fieldValueName(key, *r, value & 0xFFFF, pldmType);
            fmt(v & 0xFF, int(r->high) - int(r->low) + 1, text, sizeof text);
            if (r->high == r->low)
                snprintf(text2, sizeof text2, "%d[%u]", byteIndex, r->high);
            else
                snprintf(text2, sizeof text2, "%d[%u-%u]", byteIndex, r->high, r->low);
            char* line = details[size_t(detailCount++)].data();
            const char* fieldName = r->name ? r->name : "";
            if (name)
                snprintf(line, 256, "%s: %s = %s (%s)", text2, fieldName, text, name);
            else
                snprintf(line, 256, "%s: %s = %s", text2, fieldName, text);
            capLine(line);
            continue;
        }
        switch (key) {
        case kKeyTargetAddress:
            reportWriteRow();
            allColours(7);
            fmt((value >> 1) & 0x7F, 8, text, sizeof text);
            snprintf(cell, sizeof cell, "%s(%s)", text, (value & 1) ? "RD" : "WR");
            reportSetCell(0, cell);
            packetColours();
            if (i < m_mctpPositions.count())
                reportSetTime(m_mctpPositions.at(i));
            break;
        case 0x58:
        case 0x5A:
            fmt(value, 8, text, sizeof text);
            reportSetCell(key == 0x58 ? 1 : 3, text);
            break;
        case 0x59:
            fmt(value & 0xFF, 8, text, sizeof text);
            if (value & 0x100)
                snprintf(text + strlen(text), sizeof text - strlen(text), " (MISMATCH, actual %d)",
                         int((value >> 9) & 0xFF));
            reportSetCell(2, text);
            break;
        case 0x42:
            fmt(value, 4, text, sizeof text);
            if ((value & 0xF) != 1)
                snprintf(text + strlen(text), sizeof text - strlen(text), " (invalid!)");
            reportSetCell(4, text);
            break;
        case 0x43:
        case 0x44: {
            fmt(value, 8, text, sizeof text);
            const char* name = mctpEidNote(value, key == 0x43);
            if (name)
                snprintf(text + strlen(text), sizeof text - strlen(text), " (%s)", name);
            reportSetCell(key == 0x43 ? 5 : 6, text);
            break;
        }
        case 0x45:
        case 0x46:
        case 0x48:
        case 0x49:
        case 0x4A:
            fmt(value, 4, text, sizeof text);
            reportSetCell(key == 0x45 ? 7 : key == 0x46 ? 8 : int(key) - 0x48 + 10, text);
            break;
        case 0x47:
            fmt(value & 0xFF, 4, text, sizeof text);
            if (value & 0x100)
                snprintf(text + strlen(text), sizeof text - strlen(text), " (OoS, exp %X)", (value >> 9) & 3);
            reportSetCell(9, text);
            break;
        case 0x4B: {
            const uint32_t t = value & 0xFF;
            messageType = t & 0x7F;
            if (t == 1)
                pldmType = 0;
            bodyCount = 0;
            collected.clear();
            detailCount = 0;
            fmt(value, 8, text, sizeof text);
            snprintf(cell, sizeof cell, "%s(%s)", messageTypeName(t), text);
            reportSetCell(13, cell);
            for (int col = 12; col <= 14; ++col)
                reportSetColumnColour(col, t <= 8 ? c[t + 2] : c[7]);
            break;
        }
        case 0x4F:
            fmt(value, 8, text, sizeof text);
            snprintf(cell, sizeof cell, "IBI(%s)", text);
            reportSetCell(13, cell);
            for (int col = 12; col <= 14; ++col)
                reportSetColumnColour(col, 2);
            reportWriteRow();
            allColours(7);
            collected.clear();
            break;
        case 0x4C:
            if (bodyCount < kReportBodyMax)
                m_reportBody[bodyCount++] = uint8_t(value);
            collected += byteText8[value & 0xFF].data();
            if (bodyCount % 16 == 0) {
                reportSetCell(14, collected.c_str());
                collected.clear();
            }
            break;
        case kKeyPecGood:
        case kKeyPecBad: {
            std::string row;
            for (int b = 0; b < bodyCount; ++b) {
                if (!row.empty())
                    row += ' ';
                row += byteText8[m_reportBody[b]].data();
                if (b == bodyCount - 1) {
                    reportSetCell(14, row.c_str());
                } else if (b % 16 == 15) {
                    reportSetCell(14, row.c_str());
                    reportWriteRow();
                    row.clear();
                }
            }
            if (key == kKeyPecGood) {
                fmt(value & 0xFF, 8, text, sizeof text);
                reportSetCell(15, text);
            } else {
                fmt((value >> 8) & 0xFF, 8, text, sizeof text);
                fmt(value & 0xFF, 8, text2, sizeof text2);
                snprintf(cell, sizeof cell, "%s(expect:%s)", text, text2);
                reportSetCell(15, cell);
            }
            reportSetColumnColour(15, key == kKeyPecGood ? 11 : 14);
            reportWriteRow();
            for (int d = 0; d < detailCount; ++d) {
                reportSetCell(14, details[size_t(d)].data());
                reportWriteRow();
            }
            const std::string oem = m_oem.oemOverlayText(messageType, m_reportBody, bodyCount);
            if (!oem.empty()) {
                reportSetCell(14, oem.c_str());
                reportWriteRow();
            }
            bodyCount = 0;
            collected.clear();
            detailCount = 0;
            allColours(7);
            break;
        }
        default:
            break;
        }
    }
    reportWriteRow();
}
