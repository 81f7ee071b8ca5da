/*
 * Decodes bus words into transfer segments held in a slot and checks the protocol's error rules as
 * bytes arrive. beginI3CCapture re-arms the base, clears the slots, brings in the current column
 * layout and reloads the static addresses. processWordI3C then picks the transfer kind from the
 * address or command code and hands events to addSymbol, which appends to the slot's lists. START,
 * repeated START and STOP close a segment through emitRecord.
 */
#include "pa/protocols/i3c/cPAI3C_FWData.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/framework/PARecordText.h"
#include "pa/framework/PAReportColumns.h"
#include "pa/protocols/i3c/I3COpsRow.h"
#include "pa/protocols/i3c/I3CStaticAddrFiles.h"
#include "pa/protocols/i3c/cI3CParam.h"
#include "pa/protocols/i3c/cI3CStat.h"

#include <cstring>

namespace {
// True when the set bits of the byte and the ninth bit add up to an even number, which the callers
// report as an error: 07h with bit 0 has three ones and passes, with bit 1 it has four.
bool evenParity(int byte, int bit) {
    return ((qPopulationCount(quint32(byte & 0xFF)) + (bit ? 1 : 0)) & 1) == 0;
}

// Address bytes no target may answer to as the first address (TE0).
bool isTE0Address(int b) {
    // Seven pairs hold the addresses one bit away from the broadcast address 7Eh, shifted left
    // with either R/W bit; FDh is 7Eh itself with read. Flipping the top address bit gives 3Eh,
    // hence 7Ch and 7Dh.
    switch (b) {
    case 0x7C:
    case 0x7D:
    case 0xBC:
    case 0xBD:
    case 0xDC:
    case 0xDD:
    case 0xEC:
    case 0xED:
    case 0xF4:
    case 0xF5:
    case 0xF8:
    case 0xF9:
    case 0xFD:
    case 0xFE:
    case 0xFF:
        return true;
    default:
        return false;
    }
}

// The R/W bit a direct command's target address must carry: 0 write, 1
// read, -1 not checked.
int directCccDirection(int ccc) {
    if (ccc >= 0x80 && ccc <= 0x8A)
        return 0;
    if (ccc >= 0x8B && ccc <= 0x91)
        return 1;
    switch (ccc) {
    case 0x93:
    case 0x96:
    case 0x98:
    case 0x9B:
    case 0x9C:
        return 0;
    case 0x94:
    case 0x95:
    case 0x99:
        return 1;
    default:
        return -1;
    }
}

// The kind an ENTHDRx code (20h-23h) leads to; 0 for other codes.
int hdrKindOf(int ccc) {
    switch (ccc) {
    case 0x20:
        return I3CKind::kHdrDdr;
    case 0x21:
        return I3CKind::kHdrTsp;
    case 0x22:
        return I3CKind::kHdrTsl;
    case 0x23:
        return I3CKind::kHdrBt;
    default:
        return 0;
    }
}
} // namespace

// Also forgets the command and sets the kind to idle, so bytes are ignored until the next START.
void I3CTransferSlot::reset() {
    restartCount = 0;
    kind = I3CKind::kIdle;
    mode = I3CMode::kSdr;
    ccc = -1;
    clearContents();
}

// Empties the lists but leaves restartCount, kind, mode and ccc alone. The segment after a
// repeated START needs them to know which command its address belongs to.
void I3CTransferSlot::clearContents() {
    symbolTimes.clear();
    symbols.clear();
    hdrPreambleBits.clear();
    dataBytes.clear();
    hdrPhase = 0;
    ackBits.clear();
    parityBits.clear();
    errorCodes.clear();
    symbolNotes.clear();
}

cPAI3C_FWData::cPAI3C_FWData(PAProtocolInstance* owner, int columnCount, cI3CParam* param)
    : cPAFWData(owner), m_param(param) {
    const PAWordField fields[] = {
        {&wAck, 0, 1, 0, 0},    {&wStop, 9, 1, 0, 0},         {&wRestart, 10, 1, 0, 0},
        {&wStart, 11, 1, 0, 0}, {&wByteValid, 12, 1, 0, 0},   {&wByte, 8, 8, 0, 0},
        {&wEvent, 16, 4, 0, 0}, {&m_waveValue, 27, 11, 0, 0}, {nullptr, 0, 0, 0, 0},
    };
    setWordFields(fields);
    setColumnCount(columnCount);
}

cPAI3C_FWData::~cPAI3C_FWData() = default;

bool i3cShowCurrentColumns(PAProtocolInstance* instance) {
    setI3CColumnsInUse(i3cCurrentColumns());
    if (!instance || !instance->mainColumns)
        return false;
    // Each window's own layout is judged, not only the shared choice: another
    // window's capture may have reset that while this one still shows the
    // earlier layout.
    if (*instance->mainColumns == PAReportColumns(i3cCurrentColumns()))
        return false;
    i3cReplaceColumns(instance, i3cCurrentColumns());
    return true;
}

void cPAI3C_FWData::beginCapture(int bytes, bool feedWaveform) {
    cPAFWData::beginCapture(bytes, feedWaveform);
    beginI3CState();
}

void cPAI3C_FWData::beginCapture(int bytes, bool feedWaveform, quint64 sampleRate) {
    cPAFWData::beginCapture(bytes, feedWaveform, sampleRate);
    beginI3CState();
}

void cPAI3C_FWData::beginI3CState() {
    if (m_stat)
        m_stat->statRecordNumber = int(mainRecordCount());
    entdaaRound = 0;
    for (I3CEntdaaTarget& t : entdaaTargets)
        t.valid = 0;
    if (m_param)
        m_param->blob().header.layoutSelector = kI3CCurrentLayoutMarker;
    for (I3CTransferSlot& s : transferSlots)
        s.reset();
    // A capture starts with a fresh row, not the kind byte of the last one.
    currentRecord = PAReportRecord();
    if (m_stat)
        m_stat->rebuild();
    loadCustomStaticAddresses();
}

void cPAI3C_FWData::beginI3CCapture(int bytes) {
    // Without a sample store there is nothing to feed.
    const bool feed = m_param && m_param->blob().header.laMode != 0 && m_sampleStore;
    beginCapture(bytes, feed);
    // The layout may be swapped here, so the column count is read from the instance afterwards.
    // Setting it earlier could leave the count of the old layout.
    i3cShowCurrentColumns(m_owner);
    if (m_owner && m_owner->mainColumns)
        setColumnCount(m_owner->mainColumns->count());
    if (m_param) {
        m_option205 = m_param->blob().option205;
        m_startupMode = m_param->blob().startupMode;
    }
}

// Flags are indexed by 7-bit address and cleared first, so without a work folder no address counts
// as static I2C.
void cPAI3C_FWData::loadCustomStaticAddresses() {
    std::memset(customAddrFlags, 0, sizeof customAddrFlags);
    // The file comes from outside: the bounded reader keeps its size in
    // hand and gives only the addresses 8 to 119.
    const QString folder = m_workFolder.isEmpty() ? paWorkFolder() : m_workFolder;
    if (folder.isEmpty())
        return;
    for (quint8 a : i3cCustomStaticAddresses(folder))
        customAddrFlags[a] = 1;
}

// Handles one word in a fixed order: START, byte, repeated START, STOP. A byte that shares its
// word with a repeated START or a STOP therefore still joins the segment being closed.
// Contradictory flags leave the slot untouched.
bool cPAI3C_FWData::processWordI3C() {
    curSlot = 0;
    I3CTransferSlot& s = transferSlots[0];
    if (((wStart || wRestart) && wStop) || (wStart && wRestart))
        return true;
    // The open segment is emitted before ccc and restartCount are cleared, because an emitRecord
    // override may still read them.
    if (wStart) {
        emitRecord();
        s.restartCount = 0;
        s.ccc = -1;
        setPacketStartTime(runningTime());
        addSymbol(I3CSymbol::kStart, I3CKind::kWaitAddr);
        return true;
    }
    if (wByteValid) {
        if (Q_UNLIKELY(int(s.symbols.size()) >= kI3CMaxSlotSymbols)) {
            // Cut: the part goes out as it stands and the bytes after it wait
            // for the next START.
            emitRecord();
        }
        const int b = wByte;
        // A nonzero wEvent is itself stored as an error code by addSymbol, so the checks made here
        // are skipped for that byte.
        const bool checks = wEvent == 0;
        switch (s.kind) {
        case I3CKind::kWaitAddr:
            // During address assignment FDh is the expected byte after a repeated START, so TE0 is
            // not tested there and the TE4 test below takes its place.
            if (checks && !(s.restartCount > 0 && s.ccc == 0x07) && isTE0Address(b))
                s.errorCodes.push_back(I3CError::kTE0);
            if (b == 0xFC) {
                addSymbol(I3CSymbol::kAddress, I3CKind::kWaitCcc);
                s.restartCount = 0;
            } else if (b == 0x04) {
                addSymbol(I3CSymbol::kAddress, I3CKind::kHotJoin);
                s.restartCount = 0;
            } else if (s.restartCount > 0) {
                // The address after a repeated START belongs to the command.
                if (s.ccc == 0x07) {
                    if (checks && b != 0xFD)
                        s.errorCodes.push_back(I3CError::kTE4);
                    addSymbol(I3CSymbol::kAddress, I3CKind::kEntdaa);
                } else if (const int hdr = hdrKindOf(s.ccc)) {
                    addSymbol(I3CSymbol::kAddress, hdr);
                } else if (s.ccc == -1) {
                    addSymbol(I3CSymbol::kAddress, I3CKind::kPrivate);
                } else if (s.ccc < 0x80) {
                    addSymbol(I3CSymbol::kAddress, I3CKind::kBroadcast);
                } else {
                    if (checks) {
                        // Code 90h lies in the read range, so a target address byte of 20h, whose
                        // lowest bit is 0, gives TE5. Codes that yield -1 are accepted in both
                        // directions.
                        const int dir = directCccDirection(s.ccc);
                        if (dir >= 0 && dir != (b & 1))
                            s.errorCodes.push_back(I3CError::kTE5);
                    }
                    addSymbol(I3CSymbol::kAddress, I3CKind::kDirect);
                }
            } else {
                addSymbol(I3CSymbol::kAddress,
                          customAddrFlags[b >> 1] ? I3CKind::kI2CStatic : I3CKind::kPrivate);
            }
            break;
        // The code stays in the slot because it also explains the addresses after later repeated
        // STARTs. Outside the special codes the split is at 80h: 06h is broadcast, 90h is direct.
        case I3CKind::kWaitCcc: {
            s.ccc = b;
            int k = hdrKindOf(b);
            if (b == 0x07)
                k = I3CKind::kEntdaa;
            else if (!k)
                k = b < 0x80 ? I3CKind::kBroadcast : I3CKind::kDirect;
            addSymbol(I3CSymbol::kCcc, k);
            break;
        }
        case I3CKind::kI2CStatic:
        case I3CKind::kBroadcast:
        case I3CKind::kDirect:
        case I3CKind::kPrivate:
        case I3CKind::kEntdaa:
        case I3CKind::kIbi:
            addSymbol(I3CSymbol::kData, s.kind);
            break;
        case I3CKind::kHdrDdr:
        case I3CKind::kHdrTsp:
        case I3CKind::kHdrTsl:
        case I3CKind::kHdrBt:
            addSymbol(I3CSymbol::kHdrData, s.kind);
            break;
        default:
            break; // before the first START, or a kind that takes no bytes
        }
    }
    if (wRestart) {
        // Emitted while restartCount still describes the old segment. For a segment long enough to
        // keep, the mode survives this call, and that is how an HDR restart is told from an SDR
        // one.
        emitRecord();
        s.restartCount += 1;
        setPacketStartTime(runningTime());
        addSymbol(s.mode == I3CMode::kSdr ? I3CSymbol::kRestart : I3CSymbol::kHdrRestart, I3CKind::kWaitAddr);
        return true;
    }
    if (wStop) {
        const size_t n = s.symbols.size();
        // In these two modes the checksum is known by its place at the end, so the last two data
        // symbols are relabelled when the STOP arrives.
        if ((s.mode == I3CMode::kHdrTsl || s.mode == I3CMode::kHdrTsp) && n >= 2 &&
            s.symbols[n - 1] == I3CSymbol::kHdrData && s.symbols[n - 2] == I3CSymbol::kHdrData)
            s.symbols[n - 1] = s.symbols[n - 2] = I3CSymbol::kHdrCrc;
        if (s.kind >= I3CKind::kHdrDdr && s.kind <= I3CKind::kHdrMl)
            addSymbol(I3CSymbol::kHdrExit, s.kind);
        addSymbol(I3CSymbol::kStop, s.kind);
        emitRecord();
    }
    return true;
}

// Appends one event to the slot. An HDR mode is set when the kind repeats, so code 20h, which
// moves the kind from kWaitCcc to kHdrDdr, is stored as SDR and the first byte after it as
// HDR-DDR.
void cPAI3C_FWData::addSymbol(char symbol, int kind) {
    I3CTransferSlot& s = transferSlots[curSlot];
    int mode = I3CMode::kSdr;
    if (s.kind == kind) {
        switch (kind) {
        case I3CKind::kHdrDdr:
            mode = I3CMode::kHdrDdr;
            break;
        case I3CKind::kHdrTsp:
            mode = I3CMode::kHdrTsp;
            break;
        case I3CKind::kHdrTsl:
            mode = I3CMode::kHdrTsl;
            break;
        case I3CKind::kHdrBt:
            mode = I3CMode::kHdrBt;
            break;
        case I3CKind::kHdrMl:
            mode = I3CMode::kHdrMl;
            break;
        default:
            break;
        }
    }
    s.mode = mode;
    s.kind = kind;
    s.symbolTimes.push_back(runningTime());
    const quint8 sym = quint8(symbol);
    s.symbols.push_back(sym);
    // Bus conditions add a symbol but no byte. To get from an SDR symbol to its entry in
    // dataBytes, subtract the conditions that came before it.
    if (sym == I3CSymbol::kStart || sym == I3CSymbol::kRestart || sym == I3CSymbol::kStop ||
        sym == I3CSymbol::kHdrRestart || sym == I3CSymbol::kHdrExit) {
        s.hdrPhase = 0;
        return;
    }
    const int b = wByte & 0xFF;
    const int ack = wAck != 0 ? 1 : 0;
    switch (mode) {
    case I3CMode::kSdr:
        s.dataBytes.push_back(quint16(b));
        s.ackBits.push_back(quint8(ack));
        // For a static I2C device the ninth bit is an ACK, not parity. Data parity is tested for
        // writes, told by the lowest bit of the segment's first byte; on reads the ninth bit
        // signals whether data goes on.
        if (wEvent == 0 && kind != I3CKind::kI2CStatic) {
            if (sym == I3CSymbol::kCcc) {
                if (evenParity(b, ack))
                    s.errorCodes.push_back(I3CError::kTE1);
            } else if (sym == I3CSymbol::kData) {
                if (s.dataBytes.size() >= 2 && (s.dataBytes[0] & 1) == 0 && evenParity(b, ack))
                    s.errorCodes.push_back(I3CError::kTE2);
            }
        }
        break;
    case I3CMode::kHdrDdr: {
        // HDR-DDR words arrive in three steps: two data bytes, each with a preamble bit, then the
        // parity bits. Preamble 0 then 1 marks a command in the first word and a CRC in later
        // ones, and both symbols of the pair are relabelled.
        const int p = s.hdrPhase % 3;
        if (p == 2) {
            s.parityBits.push_back(quint8(b & 1));
            s.parityBits.push_back(quint8(ack));
        } else {
            s.hdrPreambleBits.push_back(quint8(ack));
            int value = b;
            const size_t np = s.hdrPreambleBits.size();
            if (p == 1 && np >= 2 && s.hdrPreambleBits[np - 2] == 0 && s.hdrPreambleBits[np - 1] == 1) {
                const quint8 label = s.hdrPhase == 1 ? I3CSymbol::kHdrCmd : I3CSymbol::kHdrCrc;
                const size_t n = s.symbols.size();
                s.symbols[n - 1] = label;
                if (n >= 2)
                    s.symbols[n - 2] = label;
                // Of the CRC's second byte the low two bits are kept and moved to the top: 03h
                // becomes C0h.
                if (label == I3CSymbol::kHdrCrc)
                    value = (b << 6) & 0xFF;
            }
            s.dataBytes.push_back(quint16(value));
        }
        s.hdrPhase += 1;
        break;
    }
    case I3CMode::kHdrTsl:
    case I3CMode::kHdrTsp: {
        const int p = s.hdrPhase % 3;
        if (p == 2) {
            s.parityBits.push_back(quint8(b & 1));
            s.parityBits.push_back(quint8(ack));
        } else {
            if (p == 1 && s.hdrPhase == 1) {
                const size_t n = s.symbols.size();
                s.symbols[n - 1] = I3CSymbol::kHdrCmd;
                if (n >= 2)
                    s.symbols[n - 2] = I3CSymbol::kHdrCmd;
            }
            s.dataBytes.push_back(quint16(b));
        }
        s.hdrPhase += 1;
        break;
    }
    default: // HDR-BT, HDR-ML
        s.hdrPreambleBits.push_back(0);
        s.dataBytes.push_back(0);
        s.ackBits.push_back(0);
        s.parityBits.push_back(0);
        break;
    }
    if (wEvent != 0)
        s.errorCodes.push_back(wEvent);
    s.symbolNotes.emplace_back();
}

void cPAI3C_FWData::emitRecord() {
    I3CTransferSlot& s = transferSlots[curSlot];
    const size_t n = s.symbols.size();
    // START with an address is enough to be kept. START and STOP alone are dropped, and the slot
    // then forgets its command too.
    const bool tooShort =
        !(n > 2 || (n == 2 && (s.kind == I3CKind::kWaitCcc || s.symbols[1] == I3CSymbol::kAddress)));
    if (tooShort) {
        s.reset();
        return;
    }
    currentRecord.clearCells();
    if (wRestart)
        s.clearContents();
    else
        s.reset();
}
