/*
 * Turns a stream of protocol words into report rows, one packet at a time. Words fill a symbol
 * buffer until an end flag, a new start flag or the end of the capture, and emitRecord then walks
 * that buffer from ordered set to CRC. Each decoding step stages cells, and appendRow moves them
 * into the shared row and appends it. Messages with several data objects append a row as each
 * object but the last is done. Capability lists, SVIDs and the chunk counter outlive a packet,
 * because later messages are read against them, so startCapture must run before the first word.
 */
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"

#include "engine/pa/framework/PACellText.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"
#include "engine/protocols/usb_pd/VdmDefinitionStore.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDStat.h"

#include <QMutexLocker>
#include <algorithm>
#include <cstdio>
#include <cstring>

cPAUSB_PD_FWData::cPAUSB_PD_FWData(PAProtocolInstance* owner, int columnCount, cUSB_PDParam* param,
                                   cUSB_PDStat* stat)
    : cPAFWData(owner, columnCount), m_param(param), m_stat(stat) {
    // Each entry gives the target, the field's highest bit and its width: {10, 3} is bits 10 to 8
    // and {27, 16} is bits 27 to 12. The null entry ends the table.
    const PAWordField fields[] = {
        {&m_symbol, 4, 5},     {&m_endFlag, 5, 1},     {&m_startFlag, 6, 1}, {&m_symbolValid, 7, 1},
        {&m_errorCode, 10, 3}, {&m_waveValue, 27, 16}, {nullptr, 0, 0},
    };
    setWordFields(fields);
    for (int i = 0; i < kPdoSlots; ++i)
        m_sourcePdos[i] = m_sinkPdos[i] = {0, -1, -1};
}

int cPAUSB_PD_FWData::identifyOrderedSet(const int* s) {
    // A value that is no 5-bit symbol matches no K-code.
    uint8_t symbols[4];
    // The range is tested before narrowing: 280 cast to eight bits would become 24 and could pass
    // for a real symbol.
    for (int i = 0; i < 4; ++i)
        symbols[i] = s[i] >= 0 && s[i] < 32 ? uint8_t(s[i]) : uint8_t(0xFF);
    return int(usb_pd::classifyOrderedSet(symbols));
}

void cPAUSB_PD_FWData::startCapture(int bytes, bool waveformLogging) {
    beginCapture(bytes, waveformLogging);
    // Taken after beginCapture so that the statistics start from the same row count as the main
    // list.
    if (m_stat)
        m_stat->statRecordNumber = int(mainRecordCount());
    // A packet left over from an earlier capture does not reach this one.
    m_symbolCount = 0;
    m_inPacket = m_endSeen = false;
    std::fill(m_symbolTimes, m_symbolTimes + kMaxSymbols, 0);
    m_rowSymbolIndex = 0;
    m_pdoCount = 0;
    std::fill(m_pdoTypes, m_pdoTypes + 8, 0);
    m_pdoListComplete = false;
    {
        // The scope ends the lock before the same mutex is taken again below. QMutex is not
        // recursive by default, so a lock still held here would deadlock there.
        QMutexLocker lock(&m_detailMutex);
        std::fill(m_seenSvids, m_seenSvids + kSvidSlots, 0);
        m_seenSvidCount = 0;
    }
    m_rateShown = false;
    m_cablePlugFlag = 0;
    m_extChunked = m_extRequestChunk = false;
    m_eprChunkCounter = 0;
    m_capsObjectCount = 0;
    m_messageKind = 15;
    m_capsWasSource = true;
    QMutexLocker lock(&m_detailMutex);
    for (int i = 0; i < kPdoSlots; ++i)
        m_sourcePdos[i] = m_sinkPdos[i] = {0, -1, -1};
}

// Order matters: the pending packet can still add an SVID and count a message, so it is emitted
// before the SVIDs are stored and the counters cleared.
void cPAUSB_PD_FWData::finishCapture() {
    runWordHook();
    if (m_symbolCount > 0) {
        emitRecord();
        m_symbolCount = 0;
    }
    if (m_param && m_param->blob().decodeVdm && m_seenSvidCount > 0)
        m_param->storeSeenSvids(m_seenSvids, m_seenSvidCount);
    if (m_stat)
        m_stat->clearCounters();
}

// The search runs unlocked because the capture worker is the list's writer; the lock covers just
// the change that the Detail pane could otherwise read half done. Once 64 different SVIDs are
// held, further new ones are ignored.
void cPAUSB_PD_FWData::noteSvid(int svid) {
    for (int i = 0; i < m_seenSvidCount; ++i)
        if (m_seenSvids[i] == svid)
            return;
    if (m_seenSvidCount < kSvidSlots) {
        QMutexLocker lock(&m_detailMutex);
        m_seenSvids[m_seenSvidCount] = svid;
        ++m_seenSvidCount;
    }
}

// One word may carry a start flag, an error, a symbol and an end flag together, so the steps run
// in that order: close the old packet, open the new one, note the error, store the symbol, then
// emit.
bool cPAUSB_PD_FWData::handleOtherWord() {
    if (m_startFlag) {
        // A start flag while symbols are waiting means the earlier packet had no end flag. It is
        // emitted with m_endSeen false, so its text gets no EOP mark.
        if (m_symbolCount > 0) {
            emitRecord();
            m_symbolCount = 0;
        }
        m_inPacket = true;
        m_endSeen = false;
        // Drops an error reported between packets. An error in the start word itself is kept,
        // since the error code is looked at further down.
        m_errorName = nullptr;
        setPacketStartTime(runningTime());
    }
    if (m_inPacket && m_endFlag)
        m_endSeen = true;
    // Codes 1 to 4 name the packet's error and the first one wins; codes 5 to 7 reach just
    // m_lastErrorCode.
    if (m_errorCode) {
        m_lastErrorCode = m_errorCode;
        if (m_errorCode < 5 && !m_errorName)
            m_errorName = usbPdErrorText(m_errorCode);
    }
    // Tested before the store, so the highest index written is 1023. The packet is dropped without
    // a row, and with m_inPacket false its remaining symbols are ignored until the next start
    // flag.
    if (m_symbolCount >= kMaxSymbols) {
        m_inPacket = m_endSeen = false;
        m_symbolCount = 0;
        return false;
    }
    if (!m_inPacket)
        return true;
    if (m_symbolValid) {
        m_symbolTimes[m_symbolCount] = runningTime();
        m_symbols[m_symbolCount] = quint8(m_symbol);
        ++m_symbolCount;
    }
    // Comes after the store so that a symbol arriving in the same word as the end flag still
    // belongs to this packet.
    if (m_endSeen) {
        m_inPacket = false;
        if (m_symbolCount > 0) {
            emitRecord();
            m_symbolCount = 0;
            m_errorName = nullptr;
        }
        m_endSeen = false;
    }
    return true;
}

// Nibbles 1, 6, 1, 1 in line order give 0x1161. There is no bounds check, so the caller first
// makes sure that n symbols are left; a symbol that is no data nibble counts as 0.
quint32 cPAUSB_PD_FWData::groupValue(int at, int n) const {
    quint32 v = 0;
    for (int i = 0; i < n; ++i)
        v |= quint32(nibbleOf(m_symbols[at + i])) << (4 * i);
    return v;
}

// Leading zeros are kept: 0x2A in 4 digits is "002A". With 0 digits the prefix alone is added.
// Text past the buffer's end is cut off, and no terminating zero is written, so m_rawLength must
// go with the text.
void cPAUSB_PD_FWData::appendHex(const char* prefix, quint32 v, int digits) {
    static const char kHex[] = "0123456789ABCDEF";
    char* p = m_rawText + m_rawLength;
    char* const end = m_rawText + kRawTextCap;
    while (*prefix && p < end)
        *p++ = *prefix++;
    for (int i = digits - 1; i >= 0 && p < end; --i)
        *p++ = kHex[(v >> (4 * i)) & 15];
    m_rawLength = int(p - m_rawText);
}

// Stages a pointer and the length of this moment. Text added later needs another call, and the
// buffer must not be rewritten before appendRow.
void cPAUSB_PD_FWData::setRawCell() {
    stageText(kUSBPDCellSequence, m_rawText, m_rawLength);
}

void cPAUSB_PD_FWData::stageInt(int cell, int v) {
    if (cell >= 0)
        m_staged[cell] = {nullptr, v, PARecordCells::Int};
}

void cPAUSB_PD_FWData::stageText(int cell, const char* s, int n) {
    if (cell >= 0)
        m_staged[cell] = {s, n, PARecordCells::Text};
}

void cPAUSB_PD_FWData::stageBytes(int cell, const quint8* bytes, int n) {
    if (cell >= 0)
        m_staged[cell] = {reinterpret_cast<const char*>(bytes), n, PARecordCells::Bytes};
}

void cPAUSB_PD_FWData::stageNull(int cell) {
    if (cell >= 0)
        m_staged[cell].type = PARecordCells::Null;
}

// Resetting the type is enough: appendRow tests it before using text or value, so old pointers
// left in a Null cell are not read.
void cPAUSB_PD_FWData::clearStaged() {
    for (StagedCell& c : m_staged)
        c.type = PARecordCells::Null;
}

// Staged cells survive the append, so whoever goes on with another row must null what should not
// be repeated there. Null cells are skipped, which leaves them empty in the record.
void cPAUSB_PD_FWData::appendRow() {
    PARecordCells& cells = m_row.cells;
    cells.clear();
    for (int i = 0; i < kUSBPDColumns13 - 1; ++i) {
        const StagedCell& c = m_staged[i];
        if (c.type == PARecordCells::Int)
            cells.setInt(i, c.value);
        else if (c.type == PARecordCells::Text)
            cells.setLatin1(i, c.text, c.value);
        else if (c.type == PARecordCells::Bytes)
            cells.setBytes(i, c.text, c.value);
    }
    appendMainRecord(m_row);
    if (m_stat)
        m_stat->statRecordNumber = int(mainRecordCount());
}

// A break out of the block below means the packet ended too early. Rows already appended for its
// earlier objects stay; the rest gets a row just when an error has been named. The symbol count is
// left for the caller to clear, except on that error path.
void cPAUSB_PD_FWData::emitRecord() {
    const int n = std::min(m_symbolCount, int(kMaxSymbols));
    if (n <= 0)
        return;
    // Each row shows its own packet's values only.
    clearStaged();
    m_row.timestamp = packetStartTime();
    if (m_errorName) {
        // decodeHeader replaces this kind, so 0 remains on a row whose packet ended before its
        // header was complete.
        m_row.kind = 0;
        stageText(cellOf(kUSBPDCellError), m_errorName, int(std::strlen(m_errorName)));
    } else {
        m_row.kind = 15;
    }
    // Per-message state starts over here. The PDO types and the capability count are left alone
    // because a later Request or extended message needs them.
    m_sopKind = 0;
    m_dataMessageCode = -1;
    m_isRev3 = m_isExtended = false;
    m_objectCount = m_objectIndex = m_extBytesExpected = 0;
    m_vdmObjectPosition = 0;
    m_vdmHeaderSeen = m_vdmStructured = false;
    m_vdmCommand = m_vdmCommandType = m_vdmSvid = m_identityProductType = 0;
    m_rawLength = 0;

    bool crcComplete = false;
    int at = 0;
    // True while k more symbols remain. A packet without data needs 4 + 4 + 8 = 16 symbols, one
    // with a single data object 24.
    const auto have = [&](int k) { return at + k <= n; };
    do {
        if (!have(4))
            break;
        int set[4];
        for (int i = 0; i < 4; ++i)
            set[i] = m_symbols[i];
        m_sopKind = identifyOrderedSet(set);
        m_rawLength = 0;
        appendHex(usbPdNameText(m_sopKind + 3), 0, 0);
        at = 4;

        if (!have(4))
            break;
        appendHex(" H:", groupValue(at, 4), 4);
        // Remembers how wide the text is up to the header; rows of later objects blank out that
        // width to keep the objects aligned.
        m_headerTextLength = m_rawLength;
        decodeHeader(groupValue(at, 4));
        at += 4;

        if (m_isExtended) {
            if (!have(4))
                break;
            collectExtendedHeader(groupValue(at, 4));
            at += 4;
            // The two-byte extended header takes up the start of the first object, so 7 objects
            // leave 7 * 4 - 2 = 26 bytes, padding included. With no object count the extended
            // header's own size applies.
            m_extBytesExpected = m_objectCount ? m_objectCount * 4 - 2 : m_extDataSize;
            m_extBytesExpected = std::min(m_extBytesExpected, int(kMaxPayload));
            // An empty payload also blanks the extended header cell that was staged a moment ago.
            // Both checks below then pass and decoding goes straight on to the CRC.
            if (m_extBytesExpected == 0) {
                stageNull(cellOf(kUSBPDCellExtHeader));
                stageNull(cellOf(kUSBPDCellData));
                stageNull(cellOf(kUSBPDCellInfo));
            }
            while (m_objectIndex < m_extBytesExpected && have(2)) {
                collectExtendedByte(int(groupValue(at, 2)));
                at += 2;
            }
            if (m_objectIndex < m_extBytesExpected)
                break;
        } else if (m_objectCount > 0) {
            while (m_objectIndex < m_objectCount && have(8)) {
                // at + 8 is where the next object begins; its symbol time becomes the timestamp of
                // the next row.
                collectDataObject(groupValue(at, 8), at + 8);
                at += 8;
            }
            if (m_objectIndex < m_objectCount)
                break;
        } else {
            stageNull(cellOf(kUSBPDCellExtHeader));
            stageNull(cellOf(kUSBPDCellData));
            stageNull(cellOf(kUSBPDCellInfo));
        }

        if (!have(8))
            break;
        appendHex(" CRC:", groupValue(at, 8), 8);
        // The CRC digits need only be present; their value is not compared here.
        crcComplete = true;
    } while (false);

    if (crcComplete) {
        if (m_endSeen)
            appendHex(" EOP", 0, 0);
        setRawCell();
        // The first complete packet of a capture shows the data rate, in place of any Request text
        // in the same Info cell. A rate value of 600000 prints as "300.000 kbps".
        if (!m_rateShown) {
            const int rate = m_param ? m_param->dataRate() : 0;
            const int len = std::snprintf(m_infoText, sizeof m_infoText, "%.3f kbps", double(rate) / 2000.0);
            // snprintf returns the length it wanted to write, so the length is capped to what the
            // buffer holds.
            stageText(cellOf(kUSBPDCellInfo), m_infoText, std::min<int>(len, int(sizeof m_infoText) - 1));
            m_rateShown = true;
        }
        appendRow();
    } else if (m_errorName) {
        // A continuation row cleared the error name: the error row names it.
        stageText(cellOf(kUSBPDCellError), m_errorName, int(std::strlen(m_errorName)));
        appendRow();
        m_symbolCount = 0;
        m_errorName = nullptr;
    }
    clearStaged();
    m_row.cells.clear();
}

// Example 0x1161: not extended, 1 object, message id 0, revision field 1, type 1; bits 5 and 8 are
// both set, which for ordered set kind 0 picks "DFP/SRC". The extended, cable plug and revision
// cells use separate number ranges: 8 to 9, 10 to 11 and 12 to 15.
void cPAUSB_PD_FWData::decodeHeader(quint32 h) {
    m_isExtended = (h >> 15) & 1;
    stageInt(kUSBPDCellExtended, 8 + int(m_isExtended));
    m_objectCount = int((h >> 12) & 7);
    stageInt(kUSBPDCellObjectCount, m_objectCount);
    stageInt(kUSBPDCellMessageId, int((h >> 9) & 7));
    const int revision = int((h >> 6) & 3);
    m_isRev3 = revision == 2;
    stageInt(kUSBPDCellRevision, 12 + revision);
    const int bit8 = int((h >> 8) & 1);
    // A message's own header says whether it comes from a cable plug.
    m_cablePlugFlag = 0;
    if (m_sopKind == 0) {
        // Data role (bit 5), power role (bit 8).
        static const char* const kRoles[4] = {"UFP/SNK", "UFP/SRC", "DFP/SNK", "DFP/SRC"};
        // Bit 5 moves to bit 1 of the index and bit 8 becomes bit 0. The fixed length 7 relies on
        // all four names having seven characters.
        stageText(kUSBPDCellRoles, kRoles[((h >> 4) & 2) | quint32(bit8)], 7);
        stageNull(kUSBPDCellCablePlug);
    } else if (m_sopKind == 1 || m_sopKind == 2) {
        stageInt(kUSBPDCellCablePlug, 10 + bit8);
        stageNull(kUSBPDCellRoles);
        m_cablePlugFlag = bit8;
    } else {
        stageNull(kUSBPDCellRoles);
        stageNull(kUSBPDCellCablePlug);
    }
    const int type = int(h & 0x1F);
    // Extended data sized by its extended header alone has no message code
    // of its own: never an earlier message's.
    if (m_isExtended && m_objectCount == 0)
        m_extendedMessageCode = 0;
    int code;
    // The object count is tested before the extended bit, so an extended message without a count
    // gets a code from the control range, and m_dataMessageCode stays -1.
    if (m_objectCount == 0) {
        code = kUSBPDControlBase + type;
    } else if (m_isExtended) {
        code = kUSBPDExtendedBase + type;
        m_extendedMessageCode = code;
    } else {
        code = kUSBPDDataBase + type;
        m_dataMessageCode = code;
        // Kept beyond this message: buildMessageCell puts the object count and the source or sink
        // origin of the latest capabilities into the cells of later extended messages.
        if (code == 49 || code == 52) {
            m_capsObjectCount = m_objectCount;
            m_capsWasSource = code == 49;
        }
    }
    stageInt(kUSBPDCellMessage, code);
    if (m_stat)
        m_stat->countMessage(code);
    m_row.kind = quint8(usbPdMessageKind(code));
    m_messageKind = m_row.kind;
}

// Example 0x881A: chunked 1, chunk number 1, request 0, size 0x1A (26 bytes). The text has its own
// buffer because the Info cell can be staged for the same row.
void cPAUSB_PD_FWData::collectExtendedHeader(quint32 v) {
    appendHex(" Ext H:", v, 4);
    m_headerTextLength = m_rawLength;
    m_extChunked = (v >> 15) & 1;
    m_extChunkNumber = int((v >> 11) & 0xF);
    m_extRequestChunk = (v >> 10) & 1;
    m_extDataSize = int(v & 0x1FF);
    // "Chunked(%d)/Number(%X)/Request(%d)/Size(%X)": at most 45 characters.
    char* const text = m_extHeaderText;
    char* p = pacell::putText(text, "Chunked(");
    p = pacell::putDec(p, int(m_extChunked));
    p = pacell::putText(p, ")/Number(");
    p = pacell::putHex(p, quint32(m_extChunkNumber), 1);
    p = pacell::putText(p, ")/Request(");
    p = pacell::putDec(p, int(m_extRequestChunk));
    p = pacell::putText(p, ")/Size(");
    p = pacell::putHex(p, quint32(m_extDataSize), 1);
    *p++ = ')';
    stageText(cellOf(kUSBPDCellExtHeader), text, int(p - text));
}

// In extended messages m_objectIndex counts bytes, not objects. The data cell is built once, when
// the last expected byte arrives, so a payload cut short stages none.
void cPAUSB_PD_FWData::collectExtendedByte(int byte) {
    if (m_objectIndex < kMaxPayload)
        m_payload[m_objectIndex] = quint8(byte);
    appendHex(m_objectIndex == 0 ? " D:" : " ", quint32(byte), 2);
    ++m_objectIndex;
    if (m_objectIndex != m_extBytesExpected)
        return;
    buildMessageCell(1, m_eprChunkCounter, m_extChunked, m_extRequestChunk, m_objectIndex,
                     m_extendedMessageCode, m_payload);
    // Codes 97 and 98 share this counter. It steps after the cell is built, so successive cells
    // carry 0, 1, 2, 1, 2 and so on.
    if (m_extendedMessageCode == 97 || m_extendedMessageCode == 98)
        m_eprChunkCounter = (m_eprChunkCounter == 2 ? 0 : m_eprChunkCounter) + 1;
    if (m_stat)
        m_stat->countPayload(m_objectIndex, true);
}

// The first object shares the row of the header. Each later one has its own row, marked by adding
// 16 to the message kind, with the header part of the text replaced by blanks.
void cPAUSB_PD_FWData::collectDataObject(quint32 object, int nextSymbol) {
    if (m_objectIndex == 0) {
        appendHex(" D[0]:", object, 8);
        if (m_stat)
            m_stat->countPayload(4, true);
    } else {
        m_row.kind = quint8(m_messageKind + 16);
        std::memset(m_rawText, ' ', size_t(m_headerTextLength));
        m_rawLength = m_headerTextLength;
        // At most 7 objects: one digit.
        const char prefix[] = {' ', 'D', '[', char('0' + m_objectIndex), ']', ':', 0};
        appendHex(prefix, object, 8);
        if (m_stat)
            m_stat->countPayload(4, false);
    }
    // Both members must be set before the dispatch: closeObjectRow compares the index with the
    // object count, and startContinuationRow takes its timestamp from the symbol index.
    ++m_objectIndex;
    m_rowSymbolIndex = nextSymbol;
    dispatchDataObject(object);
}

void cPAUSB_PD_FWData::pdoEmitter(quint32 pdo) {
    switch (pdo >> 30) {
    case 0:
        emitFixedPdo(pdo);
        break;
    case 1:
        emitBatteryPdo(pdo);
        break;
    case 2:
        emitVariablePdo(pdo);
        break;
    default:
        emitAugmentedPdo(pdo);
        break;
    }
}

// The object position counts from 1, so position 2 reads m_pdoTypes[1]. The position's PDO type
// decides the request's layout: Fixed and Variable share one, Augmented and Battery have their
// own.
void cPAUSB_PD_FWData::requestEmitter(quint32 rdo, bool withInformation) {
    const int position = int((rdo >> 28) & 7);
    // Without a matching PDO the layout is unknown; the request is then shown in the fixed form,
    // with NONE in the Info text.
    if (position == 0 || position > m_pdoCount) {
        emitFixedRdo(rdo);
        if (withInformation) {
            char* p = pacell::putText(m_infoText, "D[");
            p = pacell::putText(pacell::putDec(p, position - 1), "]:NONE;");
            stageText(cellOf(kUSBPDCellInfo), m_infoText, int(p - m_infoText));
        }
        return;
    }
    const int type = m_pdoTypes[(position - 1) & 7];
    if (type == 0 || type == 2)
        emitFixedRdo(rdo);
    else if (type == 3)
        emitProgrammableRdo(rdo);
    else
        emitBatteryRdo(rdo);
    if (withInformation) {
        const PdoEntry& e = m_sourcePdos[position - 1];
        char* p = pacell::putText(m_infoText, "D[");
        p = pacell::putText(pacell::putDec(p, position - 1), "]:");
        p = pacell::putHex(p, e.value, 8);
        *p++ = ',';
        p = pacell::putDec(p, e.type);
        *p++ = ';';
        stageText(cellOf(kUSBPDCellInfo), m_infoText, int(p - m_infoText));
    }
}

void cPAUSB_PD_FWData::dispatchDataObject(quint32 object) {
    switch (m_dataMessageCode) {
    case 49:
    case 52: {
        // A finished list is cleared when the next capabilities arrive, not when it is complete,
        // so the Requests in between can still look up their PDO.
        if (m_pdoListComplete) {
            m_pdoCount = 0;
            std::fill(m_pdoTypes, m_pdoTypes + 8, 0);
            m_pdoListComplete = false;
        }
        pdoEmitter(object);
        const int type = int(object >> 30);
        // The mask keeps the index inside the eight entries when the count runs past them.
        m_pdoTypes[m_pdoCount & 7] = type;
        if (m_pdoCount < kPdoSlots) {
            QMutexLocker lock(&m_detailMutex);
            (m_dataMessageCode == 49 ? m_sourcePdos : m_sinkPdos)[m_pdoCount] = {object, type, type};
        }
        ++m_pdoCount;
        // The list is complete when it holds as many objects as this message's header announced.
        if (m_pdoCount == m_objectCount)
            m_pdoListComplete = true;
        return;
    }
    case 50:
        requestEmitter(object, true);
        return;
    case 51:
        emitBistObject(object);
        return;
    case 63:
        emitVdmObject(object);
        return;
    default:
        break;
    }
    // These codes are decoded for revision 3 messages alone; an older message with the same codes
    // gets no data cell.
    if (m_isRev3) {
        switch (m_dataMessageCode) {
        case 53:
            emitBatteryStatusObject(object);
            return;
        case 54:
            emitAlertObject(object);
            return;
        case 55:
            emitCountryCodeObject(object);
            return;
        case 56:
            emitEnterUsbObject(object);
            return;
        case 57:
            // The VDM position member serves as the object number here; it restarts at 0 with each
            // packet.
            dispatchEprRequestObject(object, m_vdmObjectPosition);
            ++m_vdmObjectPosition;
            return;
        case 58:
            emitEprModeObject(object);
            return;
        case 59:
            emitSourceInfoObject(object);
            return;
        case 60:
            emitRevisionObject(object);
            return;
        default:
            break;
        }
    } else if (m_dataMessageCode >= 53 && m_dataMessageCode <= 60) {
        return; // revision 3 objects of an older message: nothing written
    }
    stageNull(cellOf(kUSBPDCellData));
}

// Object 0 is the request itself and object 1 a PDO, whose type bits choose its form. Further
// objects stage nothing.
void cPAUSB_PD_FWData::dispatchEprRequestObject(quint32 object, int n) {
    if (n == 0) {
        requestEmitter(object, false);
    } else if (n == 1) {
        pdoEmitter(object);
        m_pdoTypes[m_pdoCount & 7] = int(object >> 30);
        ++m_pdoCount;
    }
}

// The cell must be staged before closeObjectRow, which may append the row at once. The object
// bytes must be in place before that, since the cell copies them.
void cPAUSB_PD_FWData::emitObject(quint32 v, int flags, int code, int kind) {
    m_objectBytes[0] = quint8(v >> 24);
    m_objectBytes[1] = quint8(v >> 16);
    m_objectBytes[2] = quint8(v >> 8);
    m_objectBytes[3] = quint8(v);
    buildDataObjectCell(flags, code, kind);
    closeObjectRow();
}

void cPAUSB_PD_FWData::buildDataObjectCell(int flags, int code, int kind) {
    // Modes and other VDOs carry their SVID around the code byte.
    const bool withSvid = kind == kPdModesVdo || (kind & 15) == kPdOtherVdo;
    quint8* c = m_dataCell;
    c[0] = 0x03;
    c[1] = quint8(flags);
    c[2] = quint8(code);
    c[3] = withSvid ? quint8(m_vdmSvid) : quint8(0x04);
    c[4] = quint8(kind);
    c[5] = 0x01;
    std::memcpy(c + 6, m_objectBytes, 4);
    stageBytes(cellOf(kUSBPDCellData), c, 10);
}

void cPAUSB_PD_FWData::buildMessageCell(int first, int chunkCounter, bool chunked, bool requestChunk,
                                        int byteCount, int code, const quint8* payload) {
    const int n = std::max(0, std::min(byteCount, int(kMaxPayload)));
    quint8* c = m_dataCell;
    c[0] = 0x03;
    // Bit 0 is first, bit 1 chunked, bit 2 request, bits 4 to 3 the counter, bits 7 to 5 the
    // capability count. First, chunked, counter 1 and 5 objects give 1 + 2 + 8 + 160 = 0xAB.
    c[1] = quint8((first & 1) | int(chunked) << 1 | int(requestChunk) << 2 | (chunkCounter & 3) << 3 |
                  (m_capsObjectCount & 7) << 5);
    c[2] = quint8(n >> 8);
    c[3] = quint8(n);
    // The top bit tells source from sink capabilities: code 97 (0x61) becomes 0xE1 after source
    // capabilities.
    c[4] = quint8(code | (m_capsWasSource ? 0x80 : 0));
    c[5] = 0x01;
    if (n > 0)
        std::memcpy(c + 6, payload, size_t(n));
    stageBytes(cellOf(kUSBPDCellData), c, 6 + n);
}

// The first object sets the SVID and command by which the message's later objects are read, so it
// must be handled before any of them. Positions then count from 0 at the object after it.
void cPAUSB_PD_FWData::emitVdmObject(quint32 v) {
    if (!m_vdmHeaderSeen) {
        m_vdmSvid = int(v >> 16);
        m_vdmStructured = emitVdmHeader(v);
        m_vdmHeaderSeen = true;
        return;
    }
    const int position = m_vdmObjectPosition++;
    switch (m_vdmCommand) {
    case 1:
        emitIdentityVdo(v, position);
        break;
    case 2:
        emitObject(v, 0, position, kPdSvidsVdo);
        break;
    case 3:
        emitObject(v, m_vdmSvid >> 8, position, kPdModesVdo);
        break;
    default:
        // Command and position both have to fit: the command goes into the code byte, the position
        // into the upper half of kind. Position 2 gives 32 + kPdOtherVdo.
        emitObject(v, m_vdmSvid >> 8, m_vdmCommand, 16 * (position & 15) + kPdOtherVdo);
        break;
    }
}

// Example 0xFF008041: SVID 0xFF00, structured, command type 1, command 1. The SVID is remembered
// just while the VDM option is on.
bool cPAUSB_PD_FWData::emitVdmHeader(quint32 v) {
    m_vdmCommand = int(v & 0x1F);
    m_vdmCommandType = int((v >> 6) & 3);
    if (m_param && m_param->blob().decodeVdm)
        noteSvid(int(v >> 16));
    emitObject(v, 0, kPdVdmHeader);
    return (v >> 15) & 1;
}

// The product type comes from position 0 and is kept for the later VDOs of the same packet.
// Revision 3, a cable plug and product type 3 at position 3 give flags 1 + 4 + 0x30 = 0x35.
void cPAUSB_PD_FWData::emitIdentityVdo(quint32 v, int position) {
    if (position == 0)
        m_identityProductType = int((v >> 27) & 7);
    int flags = revisionFlags() | (m_cablePlugFlag & 1) << 2;
    // The product VDOs (positions 3 and 4) are read by the ID Header's type.
    if (position == 3 || position == 4)
        flags |= m_identityProductType << 4;
    emitObject(v, flags, position, kPdIdentityVdo);
}

// The last object's row stays open because emitRecord still has to add the CRC and append it;
// closing it here would show it twice.
void cPAUSB_PD_FWData::closeObjectRow() {
    if (m_objectCount <= 1 || m_objectIndex == m_objectCount)
        return;
    setRawCell();
    appendRow();
    startContinuationRow();
}

// In a message of several objects the second begins at symbol 4 + 4 + 8 = 16, whose time its row
// takes. The index is clamped to the stored symbols, and to 0 when there are none.
void cPAUSB_PD_FWData::startContinuationRow() {
    const int last = std::min(m_symbolCount, int(kMaxSymbols)) - 1;
    const int at = std::max(0, std::min(m_rowSymbolIndex, last));
    m_row.timestamp = m_symbolTimes[at];
    m_row.kind = 15;
    for (int cell : {0, 1, 2, 3, 4, 5, 6, 7})
        stageNull(cell);
    stageNull(cellOf(kUSBPDCellError));
    stageNull(cellOf(kUSBPDCellInfo));
}

// In the 12-column layout the data cell 9 becomes 8. Cells below the extended header keep their
// number, which is why decodeHeader stages them without this call.
int cPAUSB_PD_FWData::cellOf(USBPDCell cell) const {
    if (cell < kUSBPDCellExtHeader || columnCount() >= kUSBPDColumns13)
        return cell;
    // The 12-column layout has no "Extended Msg Hdr": the cells after it
    // move down one, and the header text has no place.
    return cell == kUSBPDCellExtHeader ? -1 : cell - 1;
}

bool cPAUSB_PD_FWData::reloadVdmDefinitions() {
    // Dropped first, so that any failure below leaves no definitions rather than those of an
    // earlier lookup.
    m_vdmDefinitions.reset();
    if (!m_param || !m_param->blob().decodeVdm)
        return false;
    // The store is large: kept off the stack.
    auto store = std::make_shared<VdmDefinitionStore>();
    store->clear();
    if (!store->load(paWorkFolder() + QLatin1String(kVdmDefinitionFileName)))
        return false;
    // Handed over after a successful load, so a store that failed to load is not visible through
    // vdmDefinitions().
    m_vdmDefinitions = std::move(store);
    return true;
}

// After this vdmDefinitions() returns null until the next successful reload.
void cPAUSB_PD_FWData::releaseVdmDefinitions() {
    m_vdmDefinitions.reset();
}
