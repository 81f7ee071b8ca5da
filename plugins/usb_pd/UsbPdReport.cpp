// The USB PD report pass: the committed items in order, one row per
// message with its header fields, further rows for further data objects,
// detail lines and payload bytes, and the bit rate, warnings and errors in
// the Information column.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/usb_pd/UsbPdNames.h"
#include "plugins/usb_pd/UsbPdCodes.h"
#include "plugins/usb_pd/UsbPdReport.h"
#include "plugins/usb_pd/UsbPdSettings.h"
#include "plugins/usb_pd/VdmDefinitionTable.h"
#include "plugins/usb_pd/VkUSB_PD.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace usb_pd;

namespace {

// The item kind: the highest kind flag of the code.
inline uint32_t pdKindOf(uint32_t code) {
    // Kind flags occupy bits 31..20, and if several are set the highest wins: 00300000 gives
    // 00200000. The zero test is needed because __builtin_clz(0) is undefined.
    const uint32_t flags = code & 0xFFF00000u;
    return flags ? 1u << (31 - __builtin_clz(flags)) : 0u;
}

// Padding counts as payload, so a row is also closed when padding is what comes next.
inline bool pdIsPayloadByte(uint32_t kind) {
    return kind == kCodeByte || kind == kCodePadding;
}

bool pdInList(uint32_t value, const uint8_t* list, int n) {
    for (int i = 0; i < n; ++i)
        if (list[i] == value)
            return true;
    return false;
}

// Message types that only SOP packets may carry.
const uint8_t kSopOnlyControl[] = {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19, 20};
// The elements are single bytes, which is why header() can pass sizeof as the count.
const uint8_t kSopOnlyData[] = {1, 2, 4, 5, 6, 7};

constexpr uint32_t kSvidDisplayPort = 0xFF01;

// What one message keeps while its items pass.
struct PdMessageState {
    // Set by an ordered set and cleared at the end of the message. While it is false, error items
    // leave no row.
    bool open = false;
    // A row was closed with more objects or bytes to come. The next row is started when they
    // arrive, because its time is theirs.
    bool newRowPending = false;
    // Warnings collected by appendInfo and printed when the message's last row is written. A
    // non-empty text also holds back the bit rate.
    char info[256] = {};
    int infoLength = 0;
    char warning[256] = {};
    // Counts 16-bit halves of data objects. An odd value means half an object is waiting in low.
    uint32_t halves = 0;
    uint32_t low = 0;
    // Counts the objects after the VDM header from zero. Several texts print it plus one.
    uint32_t vdoIndex = 0;
    // Says that the VDM header has been consumed, not that its contents were found valid.
    bool headerValid = false;
    uint32_t crcHalves = 0;
    int sopType = -1;
    uint32_t revision = 0;
    bool extended = false;
    uint32_t objectCount = 0;
    bool control = true;
    uint32_t dataType = 0, controlType = 0, extendedType = 0;
    bool chunked = false, requestChunk = false;
    uint32_t chunkNumber = 0, dataSize = 0;
    // byteIndex, fieldStart are for the row decoders of extended messages. The others put EPR
    // power objects together from bytes.
    uint32_t byteIndex = 0, fieldStart = 0, word = 0, wordBytes = 0, byteCount = 0, chunkBytes = 0;
    uint32_t vdmCommand = 0, svid = 0;
};

class PdReportPass {
public:
    PdReportPass(VkUSB_PD& decoder, paReportWriter& writer, DecodeDataSetting* context)
        : m_dec(decoder), m_w(writer), m_context(context) {}
    void run();

private:
    // An index outside the list yields 0, which has no kind flag, so looking at the neighbours of
    // the first or last item needs no check of its own.
    uint32_t codeAt(int64_t i) const { return i >= 0 && i < m_count ? m_dec.codes.at(i) : 0u; }
    void setUp();
    void clearMessage(int sopType);
    void appendInfo(const char* text);
    void cell(int column, int pair, const char* text);
    void cellf(int column, int pair, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void startContinuationRow(int64_t position);
    void writeField(int field, uint32_t header, int pair);

    void orderedSet(uint32_t code, int64_t position);
    void extendedHeader(uint32_t code);
    void header(uint32_t code);
    void error(int64_t i);
    void dataHalf(uint32_t code, int64_t position, int64_t i);
    void dataObject(uint32_t object);
    void vendorDefined(uint32_t object);
    void payloadByte(uint32_t code, int64_t position, int64_t i);
    void eprCapabilitiesByte(uint32_t byte, int64_t i);
    void badCrc(int64_t position);
    void eop();

    VkUSB_PD& m_dec;
    paReportWriter& m_w;
    DecodeDataSetting* m_context;
    int64_t m_count = 0;
    // Lives for the whole pass. clearMessage resets its line and counters but leaves the recorded
    // power objects, which a later request message needs.
    MessageContext m_mc;
    PdMessageState m_msg;
    // Owns the table that m_mc.vdmTable points to, so it must stay in place while items are
    // decoded.
    std::unique_ptr<VdmDefinitionTable> m_vdm;
    // Kept outside m_msg, so that it survives from one message to the next.
    uint32_t m_productType = 0;
    // Object count of the last capabilities data message. eprCapabilitiesByte tests whether it is
    // above zero.
    uint32_t m_expectedPdoCount = 0;
    bool m_bitRateShown = false;
    int64_t m_nextBitRate = 0;
};

void PdReportPass::cell(int column, int pair, const char* text) {
    m_w.setColumnColour(column, pair);
    m_w.setCell(column, text);
}

void PdReportPass::cellf(int column, int pair, const char* format, ...) {
    // Text longer than a cell is cut here by vsnprintf.
    char text[paReportWriter::kCellSize];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    cell(column, pair, text);
}

void PdReportPass::appendInfo(const char* text) {
    // One byte must remain for the terminator, so with room for it alone nothing more is added. A
    // text that does not fit is cut and the length set to 255, which stops later additions.
    const int room = int(sizeof m_msg.info) - m_msg.infoLength;
    if (room <= 1)
        return;
    const int n = snprintf(m_msg.info + m_msg.infoLength, size_t(room), "%s", text);
    m_msg.infoLength = n < room ? m_msg.infoLength + n : int(sizeof m_msg.info) - 1;
}

void PdReportPass::clearMessage(int sopType) {
    // Callers may pass m_msg.sopType itself: the parameter is a copy, so the type survives the
    // replacement of the state. Everything else returns to its initial value, including open,
    // which orderedSet then sets.
    m_msg = PdMessageState();
    m_msg.sopType = sopType;
    m_mc.clearLine();
    m_mc.eprRequestObject = 0;
    m_mc.rowReady = false;
    m_mc.accumulator = 0;
}

void PdReportPass::setUp() {
    // Must come before the first header item, since header() and writeField read these
    // descriptors.
    initHeaderFields(m_dec.headerFields);
    const UsbPdSettings settings(m_context);
    m_mc.vdmEnabled = settings.option(kOptionVdm);
    m_mc.detailReport = settings.option(kOptionDetailReport);
    if (m_mc.vdmEnabled) {
        // A missing or unreadable file leaves the custom texts out.
        m_vdm.reset(new VdmDefinitionTable);
        if (m_vdm->load(vdmFilePath()))
            m_mc.vdmTable = m_vdm.get();
    }
    // Pairs 0..10 follow the colour roles; the writer holds pairs 0..14 only,
    // so the reset kinds keep the plain pair in cell 0.
    for (int k = 0; k <= 10; ++k) {
        // The colour settings are numbered from 1, the pairs from 0.
        const int index = int(settings.colour(k + 1));
        m_w.setColourPair(k, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    // The pass uses 11 for warnings and errors, 12 for ordinary Information cells and reset rows,
    // 13 for a set extended flag and a power role of 0, and 14 for the extended header column.
    m_w.setColourPair(11, 0x0000FF, 0xFFFFFF);
    m_w.setColourPair(12, 0xFF0000, 0xFFFFFF);
    m_w.setColourPair(13, 0x000000, 0xFFFFBE);
    const int extendedIndex = int(settings.colour(kColourExtendedHeader));
    m_w.setColourPair(14, vqplugin::textColour(extendedIndex), vqplugin::backgroundColour(extendedIndex));
    vqplugin::reportDeclareColumns(&m_w, kReportColumns);
    // Until an ordered set arrives the SOP type is -1, which no header field accepts.
    clearMessage(-1);
}

void PdReportPass::run() {
    setUp();
    m_count = m_dec.positions.count();
    // Positions and codes are read in parallel, so the shorter list sets the limit.
    if (m_dec.codes.count() < m_count)
        m_count = m_dec.codes.count();
    const int64_t start = m_dec.rangeStart, end = m_dec.rangeEnd;
    // A range of one sample has no span to divide by: only the abort word is read.
    std::unique_ptr<paProgress> progress;
    if (end > start)
        progress.reset(new paProgress(m_context, start, end, 1));
    // Stops one short of the count, so each visited item has a successor to look at.
    for (int64_t i = 0; i + 1 < m_count; ++i) {
        const uint32_t code = m_dec.codes.at(i);
        const int64_t p = m_dec.positions.at(i);
        // Positions are clamped to the range before they are reported as progress. When the user
        // stops the pass, rows already written remain.
        if (progress ? !progress->update(p < start ? start : p > end ? end : p) : abortRequested(m_context))
            break;
        switch (pdKindOf(code)) {
        case kCodeOrderedSet:
            orderedSet(code, p);
            break;
        case kCodeExtendedHeader:
            extendedHeader(code);
            break;
        case kCodeHeader:
            header(code);
            break;
        case kCodeError:
            error(i);
            break;
        case kCodeData:
            dataHalf(code, p, i);
            break;
        case kCodeByte:
        case kCodePadding:
            payloadByte(code, p, i);
            break;
        case kCodeBadCrc:
            badCrc(p);
            break;
        case kCodeEop:
            eop();
            break;
        default: // idle, preamble, a valid CRC
            break;
        }
    }
}

void PdReportPass::orderedSet(uint32_t code, int64_t position) {
    // The low four bits select the ordered set. A kind without a name leaves the SOP cell empty.
    const uint32_t kind = code & 15u;
    // Drops whatever an unfinished message had gathered. It must precede the next line, because it
    // also clears open.
    clearMessage(int(kind));
    m_msg.open = true;
    m_w.setTime(position);
    cell(kColSop, 0, kind < uint32_t(kOrderedSetKinds) ? orderedSetName(kind) : "");
    m_w.setColumnColour(kColExtendedHeader, 14);
    m_mc.sopType = int(kind);
    // These resets have no header or end item to wait for, so their row is written at once.
    // Closing the message makes a following error item have no effect.
    if (kind == kHardReset || kind == kCableReset) {
        for (int c = kColHeader; c <= kColInformation; ++c)
            cell(c, 12, "");
        m_w.writeRow();
        m_msg.open = false;
    }
}

void PdReportPass::extendedHeader(uint32_t code) {
    // Bit 15 is chunked, 14..11 the chunk number, 10 the request and 8..0 the size. The value 8C1E
    // reads as chunked 1, number 1, request 1, size 30.
    const uint32_t x = code & 0xFFFFu;
    m_msg.chunked = (x >> 15) & 1;
    m_msg.chunkNumber = (x >> 11) & 0xF;
    m_msg.requestChunk = (x >> 10) & 1;
    m_msg.dataSize = x & 0x1FF;
    m_msg.warning[0] = 0;
    cellf(kColExtendedHeader, 14, "Chunked(%d)/Number(%u)/Request(%d)/Size(%u)", int(m_msg.chunked),
          m_msg.chunkNumber, int(m_msg.requestChunk), m_msg.dataSize);
}

void PdReportPass::writeField(int field, uint32_t h, int pair) {
    const HeaderFieldDescriptor& f = m_dec.headerFields[field];
    // A field the packet type does not carry still gets its cell, blanked.
    if (!f.onSop(m_msg.sopType)) {
        cell(int(f.column), pair, "");
        return;
    }
    const uint32_t v = f.valueOf(h);
    if (f.name)
        cell(int(f.column), pair, f.name(v));
    else
        cellf(int(f.column), pair, "%u", v);
}

void PdReportPass::header(uint32_t code) {
    const uint32_t h = code & 0xFFFFu;
    const HeaderFieldDescriptor* f = m_dec.headerFields;
    cellf(kColHeader, 1, "%04X", h);
    // The two revision bits hold 2 for revision 3.0, the one value that sets revision30 and lets
    // bit 15 count as the extended flag.
    m_msg.revision = (h >> 6) & 3;
    const bool rev3 = m_msg.revision == 2;
    m_mc.revision30 = rev3;
    if (rev3) {
        m_msg.extended = (h & 0x8000) != 0;
        cell(kColExtended, m_msg.extended ? 13 : 1, extendedFlagName(m_msg.extended));
    } else {
        cell(kColExtended, 1, extendedFlagName(0));
    }
    m_msg.objectCount = f[kFieldObjectCount].valueOf(h);
    // An extended message may also have an object count of 0, so the branches below test extended
    // first.
    m_msg.control = m_msg.objectCount == 0;
    writeField(kFieldObjectCount, h, 1);
    writeField(kFieldRevision, h, 1);

    const uint32_t type = h & 0x1F;
    // Only the data branch sets this again, so control and extended messages do not inherit a
    // source or sink type from an earlier message.
    m_mc.dataMessageType = 0;
    if (m_msg.extended) {
        m_msg.extendedType = type;
        writeField(kFieldExtendedType, h, 14);
        // Extended types 17 and 18 carry power objects as bytes. The flag makes recordPdo start a
        // new list at the first of them.
        if (type == 17 || type == 18)
            m_mc.pdoListReset = true;
    } else if (m_msg.control) {
        m_msg.controlType = type;
        writeField(kFieldControlType, h, 1);
    } else {
        m_msg.dataType = type;
        m_mc.dataMessageType = type;
        writeField(kFieldDataType, h, 1);
        // Source and sink capabilities replace the list that later requests refer to.
        if (type == 1 || type == 4) {
            m_expectedPdoCount = m_msg.objectCount;
            m_mc.pdoListReset = true;
        }
    }

    // The power role completes the data role's text in the same cell.
    if (f[kFieldDataRole].onSop(m_msg.sopType)) {
        char roles[paReportWriter::kCellSize];
        const uint32_t power = f[kFieldPowerRole].valueOf(h);
        snprintf(roles, sizeof roles, "%s%s", f[kFieldDataRole].name(f[kFieldDataRole].valueOf(h)),
                 f[kFieldPowerRole].onSop(m_msg.sopType) ? f[kFieldPowerRole].name(power) : "");
        cell(kColRoles, power == 0 ? 13 : 1, roles);
    } else {
        cell(kColRoles, 1, "");
    }
    writeField(kFieldMessageId, h, 1);
    writeField(kFieldCablePlug, h, 1);
    m_mc.cablePlug = f[kFieldCablePlug].valueOf(h) == 1;

    // On any type but SOP, a message type reserved for SOP adds a warning. Control type 2 on type
    // 1 is such a case. The text waits in info until the row is written.
    if (m_msg.sopType != int(kSop)) {
        bool sopOnly;
        if (m_msg.extended)
            sopOnly = (type >= 1 && type <= 18) || type == 30;
        else if (m_msg.control)
            sopOnly = pdInList(type, kSopOnlyControl, int(sizeof kSopOnlyControl));
        else
            sopOnly = pdInList(type, kSopOnlyData, int(sizeof kSopOnlyData));
        if (sopOnly)
            appendInfo("Invalid Signaling(HDR);");
    }
}

void PdReportPass::error(int64_t i) {
    if (!m_msg.open)
        return;
    const uint32_t previous = pdKindOf(codeAt(i - 1));
    // With no object decoded yet, the object cell is blanked: either the error follows the header
    // directly, or the message had no objects and the error follows its CRC.
    if (previous == kCodeHeader ||
        ((previous == kCodeCrc || previous == kCodeBadCrc) && m_msg.objectCount == 0))
        cell(kColObjects, 2, "");
    m_w.setColumnColour(kColInformation, 11);
    // Collected warnings are kept if no half object is waiting. Otherwise they give way to
    // "Invalid EOP": with three halves read, even an earlier header warning is replaced.
    if (!(m_msg.infoLength > 0 && m_msg.halves % 2 == 0)) {
        m_msg.info[0] = 0;
        m_msg.infoLength = 0;
        appendInfo("Invalid EOP");
    }
    // A shared line in progress replaces the cell; a decoded object's text stays.
    if (m_msg.halves % 2)
        m_w.setColumnColour(kColObjects, 2);
    if (m_mc.lineLength > 0)
        m_w.setCell(kColObjects, m_mc.lineText);
    m_w.setCell(kColInformation, m_msg.info);
    m_w.writeRow();
    clearMessage(m_msg.sopType);
    m_msg.open = false;
}

void PdReportPass::startContinuationRow(int64_t position) {
    // The row gets the time of the object or byte that starts it. The cells describing the message
    // are blanked, as they belong to its first row.
    m_w.setTime(position);
    cell(kColSop, 0, "");
    for (int c = kColMessageType; c <= kColExtended; ++c)
        cell(c, 1, "");
    m_w.setColumnColour(kColExtendedHeader, 14);
}

void PdReportPass::dataHalf(uint32_t code, int64_t position, int64_t i) {
    ++m_msg.halves;
    // The low half comes first and is only stored. Halves 912C and then 0001 make object 0001912C.
    if (!(code & kUpperHalf)) {
        m_msg.low = code & 0xFFFFu;
        return;
    }
    const uint32_t object = (code & 0xFFFFu) << 16 | m_msg.low;
    // Reached only with a complete object, so a lone low half does not start a row.
    if (m_msg.newRowPending) {
        startContinuationRow(position);
        m_msg.newRowPending = false;
    }
    m_w.setColumnColour(kColObjects, 2);
    dataObject(object);
    // Another half follows, so this row can be closed. Otherwise it stays open for the end, CRC or
    // error item, which decides its Information text.
    if (pdKindOf(codeAt(i + 1)) == kCodeData) {
        cell(kColInformation, 12, "");
        m_w.writeRow();
        m_msg.newRowPending = true;
    }
}

void PdReportPass::dataObject(uint32_t object) {
    switch (m_msg.dataType) {
    case 1:
    case 4:
        // Remembers the kind by position, for the layout choice that decodeRequest makes in a
        // later message.
        m_mc.recordPdo(int(object >> 30));
        kPdoDecoders[object >> 30](object, m_mc, m_w);
        break;
    case 2:
        decodeRequest(object, m_mc, m_w);
        break;
    case 3:
        decodeBist(object, m_mc, m_w);
        break;
    case 5:
        decodeBsdo(object, m_mc, m_w);
        break;
    case 6:
        decodeAlert(object, m_mc, m_w);
        break;
    case 7:
        decodeCountryInfoRequest(object, m_mc, m_w);
        break;
    case 8:
        decodeEudo(object, m_mc, m_w);
        break;
    case 9:
        // Called once per object. The decoder itself counts whether it has the request or the
        // copied power object.
        decodeEprRequest(object, m_mc, m_w);
        break;
    case 10:
        decodeEprMode(object, m_mc, m_w);
        break;
    case 11:
        decodeSourceInfo(object, m_mc, m_w);
        break;
    case 12:
        decodeRevision(object, m_mc, m_w);
        break;
    case 15:
        vendorDefined(object);
        break;
    default: {
        char text[32];
        snprintf(text, sizeof text, "%08X ; %s", object, "Reserved");
        m_w.setCell(kColObjects, text);
        break;
    }
    }
}

// The VDM header and its VDOs, by command.
void PdReportPass::vendorDefined(uint32_t object) {
    // The first object of the message is the VDM header. The ones after it are read by the command
    // and SVID it left behind.
    if (!m_msg.headerValid) {
        bool valid = true;
        uint32_t command = 0, commandType = 0;
        const uint32_t structured =
            decodeVdmHeader(object, uint32_t(m_msg.sopType), &valid, &command, &commandType, m_mc, m_w);
        if (!valid)
            appendInfo("Invalid Signaling(VDM HDR);");
        // Set even when the header was found invalid, so the next object is read as a VDO and not
        // as a second header.
        m_msg.headerValid = true;
        m_msg.svid = object >> 16;
        // An unstructured VDM's low bits are the vendor's, not a command.
        m_msg.vdmCommand = structured ? command : 0;
        return;
    }
    const uint32_t index = m_msg.vdoIndex;
    const bool dp = m_msg.svid == kSvidDisplayPort;
    const uint32_t cmd = m_msg.vdmCommand;
    // The identity decoder receives the writer and sets the report itself. The early return skips
    // the shared cell below, so the index is advanced here.
    if (cmd == 1) {
        decodeDiscoverIdentityVdo(object, index, m_productType, m_mc, m_w);
        ++m_msg.vdoIndex;
        return;
    }
    char text[kVdmObjectTextSize];
    text[0] = 0;
    if (cmd == 2) {
        const uint32_t high = object >> 16, low = object & 0xFFFF;
        // In detail form the object's two SVIDs take a row each: the high half is written now, and
        // the low half goes into the shared cell below with the raw object.
        if (m_mc.detailReport) {
            snprintf(text, sizeof text,
                     high == kSvidDisplayPort ? "VDO(SVID:DisplayPort(%04X))" : "VDO(SVID:%04X)", high);
            m_w.setCell(kColObjects, text);
            newDetailRow(m_w);
            snprintf(text, sizeof text,
                     low == kSvidDisplayPort ? "VDO(SVID:DisplayPort(%04X))" : "VDO(SVID:%04X)", low);
        } else {
            snprintf(text, sizeof text,
                     high == kSvidDisplayPort ? "VDO%u(SVID:DisplayPort(%04X))" : "VDO%u(SVID:%04X)", index,
                     high);
        }
    } else if (cmd == 3) {
        if (dp)
            decodeDpCapabilities(object, text, m_mc, m_w);
        else
            snprintf(text, sizeof text, "Mode%u(%08X)", index + 1, object);
    } else if (dp && (cmd == 16 || cmd == 6)) {
        decodeDpStatus(object, text, m_mc, m_w);
    } else if (dp && cmd == 17) {
        decodeDpConfigure(object, text, m_mc, m_w);
    } else {
        char found[kVdmObjectTextSize] = {};
        // The custom text needs the option, a matching definition and a matching SVID. If one is
        // lacking, the object is shown in hex.
        if (m_mc.vdmEnabled && lookupVdoDefinition(cmd, index, object, found, int(sizeof found), m_mc) &&
            m_mc.svidMatched(m_msg.svid))
            snprintf(text, sizeof text, "VDO%u(%04X):%s", index + 1, object, found);
        else
            snprintf(text, sizeof text, "VDO%u(%04X)", index + 1, object);
    }
    // The extra 16 bytes cover the 8 hex digits, the separator and the terminator.
    char cellText[kVdmObjectTextSize + 16];
    snprintf(cellText, sizeof cellText, "%08X ; %s", object, text);
    m_w.setCell(kColObjects, cellText);
    ++m_msg.vdoIndex;
}

void PdReportPass::payloadByte(uint32_t code, int64_t position, int64_t i) {
    if (m_msg.newRowPending) {
        startContinuationRow(position);
        m_msg.newRowPending = false;
    }
    m_w.setColumnColour(kColObjects, 2);
    const uint32_t byte = code & 0xFFu;
    const uint32_t type = m_msg.extendedType;
    // Types with a row in the table are decoded byte by byte, the decoder saying through rowReady
    // when a row is complete. Types without one fall through to the EPR test at the end.
    if (const ExtendedMessageRow* row = extendedMessageRow(type)) {
        m_mc.payloadSize = m_msg.dataSize;
        row->decoder(byte, &m_msg.fieldStart, m_msg.byteIndex, m_mc, m_w, row->prefix);
        ++m_msg.byteIndex;
        // The byte went into a field or line still being built, so there is nothing to show yet.
        if (!m_mc.rowReady)
            return;
        // A shared line is moved into the cell and emptied for the next one. If both tests fail,
        // the object cell is left as it is.
        if (m_mc.lineLength > 0 || m_mc.lineText[0]) {
            m_w.setCell(kColObjects, m_mc.lineText);
            m_mc.clearLine();
        }
        cell(kColInformation, 12, "");
        if (m_msg.byteIndex == 16) {
            if (!m_msg.chunked && m_msg.dataSize > 260)
                cell(kColInformation, 11, "Warning: Chunk size exceeds 260 bytes(Unchunked)");
            else if (m_msg.chunked && m_msg.dataSize > 26)
                cell(kColInformation, 11, "Warning: Chunk size exceeds 26 bytes(Chunked)");
        }
        // The row is closed only if more payload follows. The last one is left open for eop(),
        // which fills its Information cell.
        if (pdIsPayloadByte(pdKindOf(codeAt(i + 1)))) {
            m_w.writeRow();
            m_msg.newRowPending = true;
        }
        m_mc.rowReady = false;
        return;
    }
    if (type == 17 || type == 18)
        eprCapabilitiesByte(byte, i);
}

// EPR capabilities: the payload bytes make power objects, little-endian.
void PdReportPass::eprCapabilitiesByte(uint32_t byte, int64_t i) {
    // A request for a chunk carries no power objects of its own.
    if (m_msg.requestChunk)
        return;
    // In chunk 0 the first 24 bytes make six objects. Bytes 25 to 28 would complete a seventh
    // word, so at the 28th the partial word is dropped and no object is shown.
    if (m_msg.chunked && m_msg.chunkNumber == 0 && m_msg.dataSize > 0 && ++m_msg.chunkBytes == 28) {
        m_msg.word = 0;
        m_msg.wordBytes = 0;
        return;
    }
    // Bytes 2C, 91, 01, 00 are shifted by 0, 8, 16 and 24 and give object 0001912C.
    m_msg.word |= byte << (8 * m_msg.wordBytes);
    ++m_msg.byteCount;
    bool decoded = false;
    if (++m_msg.wordBytes == 4) {
        const uint32_t object = m_msg.word;
        m_msg.word = 0;
        m_msg.wordBytes = 0;
        // A word is decoded if an earlier capabilities message announced objects, or if this
        // message is chunked with a size above zero. Otherwise it is dropped without a row.
        if (m_expectedPdoCount > 0 || (m_msg.chunked && m_msg.dataSize > 0)) {
            // Source and sink objects read as those of the SPR capabilities.
            m_mc.dataMessageType = m_msg.extendedType == 17 ? 1 : 4;
            m_mc.recordPdo(int(object >> 30));
            kPdoDecoders[object >> 30](object, m_mc, m_w);
            // Put back to 0, the value header() gives an extended message, so the borrowed type
            // does not outlast this object.
            m_mc.dataMessageType = 0;
            decoded = true;
        }
    }
    // At the announced data size an incomplete word is discarded, so that bytes after it do not
    // complete it.
    if (m_msg.byteCount == m_msg.dataSize) {
        m_msg.word = 0;
        m_msg.wordBytes = 0;
        m_msg.byteCount = 0;
    }
    // Tests decoded as well, because a byte inside an object has no text to close a row with.
    if (decoded && pdIsPayloadByte(pdKindOf(codeAt(i + 1)))) {
        cell(kColInformation, 12, "");
        m_w.writeRow();
        m_msg.newRowPending = true;
    }
}

void PdReportPass::badCrc(int64_t position) {
    // The CRC comes as two items, and just the second one acts. The warning is stored and reaches
    // the report when eop() writes the row.
    if (++m_msg.crcHalves != 2)
        return;
    m_w.setTime(position);
    cell(kColSop, 0, "");
    for (int c = kColMessageType; c <= kColExtended; ++c)
        cell(c, 1, "");
    m_w.setColumnColour(kColExtendedHeader, 14);
    appendInfo("InValid CRC;");
}

void PdReportPass::eop() {
    m_w.setColumnColour(kColObjects, 2);
    // Bytes of a shared line that no row completed (a chunk ends before the
    // data size) are shown, not dropped.
    if (m_mc.lineLength > 0) {
        m_w.setCell(kColObjects, m_mc.lineText);
        m_mc.clearLine();
    }
    // The bit rate appears once per report, on the first message that ends without a warning.
    // Later messages print their own info text, which may be empty.
    if (!m_bitRateShown && m_msg.infoLength == 0 && m_nextBitRate < m_dec.bitRates.count()) {
        double rate = m_dec.bitRates.atDouble(m_nextBitRate++);
        // Rates above 400 are halved before printing: 600 shows as 300.00Kbps, while 300 is left
        // alone.
        if (rate > 400.0)
            rate /= 2;
        cellf(kColInformation, 12, "Bit Rate:%.2fKbps;", rate);
        m_bitRateShown = true;
    } else {
        cell(kColInformation, 11, m_msg.info);
    }
    m_w.writeRow();
    // This also clears open, so an error item between this end and the next ordered set adds no
    // row.
    clearMessage(m_msg.sopType);
}

} // namespace

void VkUSB_PD::buildReport(paReportWriter* writer, DecodeDataSetting* context) {
    // Without a writer or settings there is nothing to report to, and the call leaves no trace.
    if (!writer || !context)
        return;
    // The pass and its VDM table live for this one call. They only borrow the decoder, the writer
    // and the context.
    PdReportPass pass(*this, *writer, context);
    pass.run();
}
