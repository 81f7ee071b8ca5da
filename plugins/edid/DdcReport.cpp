// The transaction report of the DDC decoder: the E-DDC segment pointer, the
// EDID reads and the HDCP registers through the display plug-ins'
// interpreter, and in statistics mode the EDID bytes that changed between reads.
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/EdidInterpreter.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/edid/DdcEdidDecoder.h"

#include <cstdio>

namespace {

const char* const kDdcReportColumns[] = {"Address(h)", "Offset(h)", "EDID Register Name", "EDID Data", nullptr};
enum { kColAddress, kColOffset, kColName, kColData };

bool ddcStatisticsMode(const DecodeDataSetting* context) {
    // A host stream feeds the decode: no statistics then.
    return (uint32_t(context->settingWords[ddc::kWordRange]) & ddc::kRangeStatistics) && context->streamWord == 0;
}

} // namespace

void DdcEdidDecoder::buildReport(DecodeDataSetting* context, int64_t items) {
    writeSection(context, items);
}

void DdcEdidDecoder::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    using namespace ddc;
    if (!writer || !context)
        return;
    for (int c = 0; kDdcReportColumns[c]; ++c)
        writer->setColumnName(c, kDdcReportColumns[c]);
    // Each slot is four bits wide, so slot 4 starts at bit 16; the default word 0x76543210 gives 4
    // here.
    const int a = int((uint32_t(context->settingWords[kWordColour]) >> 16) & 0xF); // the address slot
    // Each entry is a text index and a background index. The partner for a failed byte is not
    // simply p + 4: pair 3 shares its background index with pair 6, and pair 2 with pair 7.
    const int pairs[8][2] = {{a, a}, {3, 3}, {4, 4}, {7, 7}, {14, a}, {14, 3}, {14, 7}, {14, 4}};
    for (int p = 0; p < 8; ++p) {
        // Pairs 4-7 mark failed bytes: the background colour of 14 as the text.
        const uint32_t text =
            p < 4 ? vqplugin::textColour(pairs[p][0]) : vqplugin::backgroundColour(pairs[p][0]);
        writer->setColourPair(p, text, vqplugin::backgroundColour(pairs[p][1]));
    }
    writer->writeHeader();
    const int64_t n = positions.count();
    if (ddcStatisticsMode(context)) {
        reportStatistics(*writer, context, n);
        reportTransactions(*writer, context, n - 4);
    } else {
        // Four items and the closing code make 13 codes. The limits are then 11 here and 9 above,
        // and interpreterItems stops after the item at index 6 with either one.
        reportTransactions(*writer, context, n - 2);
    }
    setProgressWord(context, 1000);
}

void DdcEdidDecoder::interpreterItems(int64_t limit, bool eightBit) {
    using namespace ddc;
    // The interpreter reads an address item as the whole byte, acknowledged
    // by the item behind it: the 7-bit address and its R/W item become one.
    m_reportCodes.clear();
    m_reportPositions.clear();
    const int64_t n = limit < codes.count() ? limit : codes.count();
    // With no items the limit is negative, hence the clamp before the conversion to size_t, which
    // would turn -2 into a huge size.
    m_reportCodes.reserve(size_t(n > 0 ? n : 0));
    m_reportPositions.reserve(size_t(n > 0 ? n : 0));
    // The finished arrays are read in place; their items end at n.
    const ReportItems items = reportItems(nullptr);
    for (int64_t i = 0; i + 2 < n; i += kSlots) {
        uint32_t type = items.code(i), value = items.code(i + 2);
        if (type == kReadWrite)
            continue;
        // Address 0x50 followed by an R/W item of 1 becomes 0xA1; without such an item inside the
        // limit the bit is 0. With eightBit the value already holds the whole byte.
        if (type == kAddress && !eightBit) {
            const uint32_t rw = i + 5 < n && items.code(i + 3) == kReadWrite ? items.code(i + 5) & 1 : 0;
            value = value << 1 | rw;
        }
        const int64_t p = items.position(i);
        const uint32_t slots[kSlots] = {type, items.code(i + 1), value};
        for (int s = 0; s < kSlots; ++s) {
            m_reportCodes.push_back(slots[s]);
            m_reportPositions.push_back(p);
        }
    }
}

void DdcEdidDecoder::reportTransactions(paReportWriter& writer, DecodeDataSetting* context, int64_t limit) {
    using namespace ddc;
    // Stream mode: as far as the streams hold items.
    if (context->streamWord != 0)
        limit = itemCount();
    const bool eightBit = (uint32_t(context->settingWords[kWordRange]) & kRangeEightBit) != 0;
    interpreterItems(limit, eightBit);
    edid::EdidColumns columns;
    columns.address = kColAddress;
    columns.offset = kColOffset;
    columns.label = kColName;
    columns.value = kColData;
    columns.addressPair = 0;
    columns.addressFailedPair = 4;
    columns.valuePair = 3;
    columns.valueFailedPair = 6;
    columns.ddcAddressRows = true;
    columns.addressByte = eightBit;
    // The handler copies columns as they are now, so the column numbers and colour pairs must be
    // set above this line.
    ScdcHandler scdc(columns);
    columns.scdc = &scdc;
    writer.setColumnColour(kColOffset, 1);
    writer.setColumnColour(kColName, 2);
    // items only points into the two vectors, so they must stay unchanged until walkStream
    // returns.
    const edid::DdcItems items{m_reportCodes.data(), m_reportPositions.data(), int64_t(m_reportCodes.size())};
    edid::EdidInterpreter interpreter;
    if (interpreter.walkStream(items, items.count, writer, columns, context) < 0)
        vqplugin::showDecodeMessage("Error", "Decoder Error");
    m_reportCodes = {};
    m_reportPositions = {};
}

// Works as a small state machine: an address item sets what the next data byte means, and an EDID
// byte is compared with the value last seen at its offset. Acknowledges and other items are passed
// over. Only offsets 0 to 127 are compared.
void DdcEdidDecoder::reportStatistics(paReportWriter& writer, DecodeDataSetting* context, int64_t count) {
    using namespace ddc;
    writer.setColumnColour(kColAddress, 4);
    writer.setColumnColour(kColOffset, 5);
    writer.setColumnColour(kColData, 6);
    writer.setColumnColour(kColName, 7);
    const bool eightBit = (uint32_t(context->settingWords[kWordRange]) & kRangeEightBit) != 0;
    int last[128];
    int64_t lastAt[128];
    // -1 marks an offset not read yet; a byte lies in 0 to 255 and can't equal it. lastAt is read
    // only where last is already set.
    for (int& v : last)
        v = -1;
    int offset = -1;            // the offset the next EDID byte is read from, -1 unknown
    enum { kNone, kSegmentByte, kOffsetByte, kBytes } expect = kNone;
    char text[48];
    const int64_t n = count < codes.count() ? count : codes.count();
    for (int64_t i = 0; i + 2 < n; i += kSlots) {
        if (abortRequested(context))
            return;
        const uint32_t type = codes.at(i), value = codes.at(i + 2);
        if (type == kAddress) {
            uint32_t address = value, read = 0;
            if (eightBit) {
                // 0xA1 splits into address 0x50 and read 1, so both address modes meet the same
                // tests below.
                address = value >> 1;
                read = value & 1;
            } else if (i + 6 < n && codes.at(i + 3) == kReadWrite) {
                read = codes.at(i + 5) & 1;
            }
            if (address == 0x30) {
                offset = 0;
                expect = read ? kNone : kSegmentByte;
            } else if (address == 0x50) {
                // The offset is left as it is, so a read that follows the offset write goes on
                // from the byte just named.
                expect = read ? kBytes : kOffsetByte;
            } else {
                offset = -1;
                expect = kNone;
            }
            continue;
        }
        if (type != kData)
            continue;
        if (expect == kSegmentByte) {
            // After a segment byte the offset is unknown, and EDID bytes are skipped until it is
            // set again.
            offset = -1;
            expect = kNone;
        } else if (expect == kOffsetByte) {
            offset = int(value & 0xFF);
            expect = kBytes;
        } else if (expect == kBytes && offset >= 0 && offset < 128) {
            const int64_t at = positions.at(i);
            const int v = int(value & 0xFF);
            if (last[offset] >= 0 && last[offset] != v) {
                // If offset 8 held 16 and now reads 18, the first row carries the time of the
                // earlier read with Old Value 16, the second the current time with New Value 18.
                writer.setTime(lastAt[offset]);
                std::snprintf(text, sizeof text, "Offset %d", offset);
                writer.setCell(kColOffset, text);
                writer.setCell(kColName, "Data Duplicate");
                std::snprintf(text, sizeof text, "Old Value %d", last[offset]);
                writer.setCell(kColData, text);
                writer.writeRow();
                writer.setTime(at);
                std::snprintf(text, sizeof text, "New Value %d", v);
                writer.setCell(kColData, text);
                writer.writeRow();
            }
            // Updated on each compared byte, so a change is measured against the read just before:
            // 16, 18, 18 reports once, 16, 18, 16 twice.
            last[offset] = v;
            lastAt[offset] = at;
            ++offset;
        }
    }
}
