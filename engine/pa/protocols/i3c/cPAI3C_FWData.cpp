#include "engine/pa/protocols/i3c/cPAI3C_FWData.h"

#include "engine/pa/framework/PACellText.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/i3c/I3COpsRow.h"
#include "engine/pa/protocols/i3c/I3CStaticAddrFiles.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"
#include "engine/pa/protocols/i3c/cI3CStat.h"

#include "engine/protocols/i3c/I3CBusRules.h"
#include "engine/pa/protocols/i3c/I3CIdentity.h"
#include "engine/pa/protocols/i3c/I3CNames.h"

#include <QMutexLocker>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

namespace {
// Folded by shifts: without a popcount instruction in the build, the
// library call cost more than the check on every data byte.
bool evenParity(int byte, int bit) {
    unsigned v = unsigned(byte & 0xFF);
    v ^= v >> 4;
    v ^= v >> 2;
    v ^= v >> 1;
    return ((v ^ (bit ? 1u : 0u)) & 1u) == 0;
}

// The kinds whose bytes are the data bytes of an SDR transfer.
bool isSdrDataKind(int kind) {
    switch (kind) {
    case I3CKind::kI2CStatic:
    case I3CKind::kBroadcast:
    case I3CKind::kDirect:
    case I3CKind::kPrivate:
    case I3CKind::kEntdaa:
    case I3CKind::kIbi:
        return true;
    default:
        return false;
    }
}

using i3cbus::directCccDirection;
using i3cbus::isTE0Address;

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

const QString& I3CSymbolNotes::operator[](size_t) const {
    static const QString kEmpty;
    return kEmpty;
}

void I3CTransferSlot::reset() {
    restartCount = 0;
    kind = I3CKind::kIdle;
    mode = I3CMode::kSdr;
    ccc = -1;
    clearContents();
}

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
    : cPAFWData(owner, columnCount), m_param(param) {
    const PAWordField fields[] = {
        {&wAck, 0, 1},  {&wStop, 9, 1},   {&wRestart, 10, 1},     {&wStart, 11, 1}, {&wByteValid, 12, 1},
        {&wByte, 8, 8}, {&wEvent, 16, 4}, {&m_waveValue, 27, 11}, {nullptr, 0, 0},
    };
    setWordFields(fields);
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
    i3cShowCurrentColumns(m_owner);
    if (m_owner && m_owner->mainColumns)
        setColumnCount(m_owner->mainColumns->count());
    if (m_param) {
        m_option205 = m_param->blob().option205;
        m_startupMode = m_param->blob().startupMode;
    }
}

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

bool cPAI3C_FWData::processWordI3C() {
    curSlot = 0;
    I3CTransferSlot& s = transferSlots[0];
    // Most words are a data byte of an open transfer: added here, the rest
    // (bus conditions, addresses, commands) out of this path's way.
    if (Q_LIKELY(wByteValid && !(wStart | wRestart | wStop) && int(s.symbols.size()) < kI3CMaxSlotSymbols)) {
        if (isSdrDataKind(s.kind)) {
            addSymbolInline(s, I3CSymbol::kData, s.kind);
            return true;
        }
        if (s.kind == I3CKind::kHdrDdr) {
            addSymbolInline(s, I3CSymbol::kHdrData, I3CKind::kHdrDdr);
            return true;
        }
    }
    return processOtherWord(s);
}

Q_NEVER_INLINE bool cPAI3C_FWData::processOtherWord(I3CTransferSlot& s) {
    if (((wStart || wRestart) && wStop) || (wStart && wRestart))
        return true;
    if (wStart) {
        emitRecord();
        s.restartCount = 0;
        s.ccc = -1;
        setPacketStartTime(runningTime());
        addSymbolTo(s, I3CSymbol::kStart, I3CKind::kWaitAddr);
        return true;
    }
    if (wByteValid) {
        if (Q_UNLIKELY(int(s.symbols.size()) >= kI3CMaxSlotSymbols)) {
            // Cut: the part goes out as it stands and the bytes after it wait
            // for the next START.
            emitRecord();
        }
        const int b = wByte;
        const bool checks = wEvent == 0;
        switch (s.kind) {
        case I3CKind::kWaitAddr:
            if (checks && !(s.restartCount > 0 && s.ccc == 0x07) && isTE0Address(b))
                s.errorCodes.push_back(I3CError::kTE0);
            if (b == 0xFC) {
                addSymbolTo(s, I3CSymbol::kAddress, I3CKind::kWaitCcc);
                s.restartCount = 0;
            } else if (b == 0x04) {
                addSymbolTo(s, I3CSymbol::kAddress, I3CKind::kHotJoin);
                s.restartCount = 0;
            } else if (s.restartCount > 0) {
                // The address after a repeated START belongs to the command.
                if (s.ccc == 0x07) {
                    if (checks && b != 0xFD)
                        s.errorCodes.push_back(I3CError::kTE4);
                    addSymbolTo(s, I3CSymbol::kAddress, I3CKind::kEntdaa);
                } else if (const int hdr = hdrKindOf(s.ccc)) {
                    addSymbolTo(s, I3CSymbol::kAddress, hdr);
                } else if (s.ccc == -1) {
                    addSymbolTo(s, I3CSymbol::kAddress, I3CKind::kPrivate);
                } else if (s.ccc < 0x80) {
                    addSymbolTo(s, I3CSymbol::kAddress, I3CKind::kBroadcast);
                } else {
                    if (checks) {
                        const int dir = directCccDirection(s.ccc);
                        if (dir >= 0 && dir != (b & 1))
                            s.errorCodes.push_back(I3CError::kTE5);
                    }
                    addSymbolTo(s, I3CSymbol::kAddress, I3CKind::kDirect);
                }
            } else {
                addSymbolTo(s, I3CSymbol::kAddress,
                            customAddrFlags[b >> 1] ? I3CKind::kI2CStatic : I3CKind::kPrivate);
            }
            break;
        case I3CKind::kWaitCcc: {
            s.ccc = b;
            int k = hdrKindOf(b);
            if (b == 0x07)
                k = I3CKind::kEntdaa;
            else if (!k)
                k = b < 0x80 ? I3CKind::kBroadcast : I3CKind::kDirect;
            addSymbolTo(s, I3CSymbol::kCcc, k);
            break;
        }
        case I3CKind::kHdrDdr:
        case I3CKind::kHdrTsp:
        case I3CKind::kHdrTsl:
        case I3CKind::kHdrBt:
            addSymbolTo(s, I3CSymbol::kHdrData, s.kind);
            break;
        default:
            // Before the first START, or a kind that takes no bytes, but for
            // the data bytes of an SDR transfer.
            if (isSdrDataKind(s.kind))
                addSymbolTo(s, I3CSymbol::kData, s.kind);
            break;
        }
    }
    if (wRestart) {
        emitRecord();
        s.restartCount += 1;
        setPacketStartTime(runningTime());
        addSymbolTo(s, s.mode == I3CMode::kSdr ? I3CSymbol::kRestart : I3CSymbol::kHdrRestart,
                    I3CKind::kWaitAddr);
        return true;
    }
    if (wStop) {
        const size_t n = s.symbols.size();
        if ((s.mode == I3CMode::kHdrTsl || s.mode == I3CMode::kHdrTsp) && n >= 2 &&
            s.symbols[n - 1] == I3CSymbol::kHdrData && s.symbols[n - 2] == I3CSymbol::kHdrData)
            s.symbols[n - 1] = s.symbols[n - 2] = I3CSymbol::kHdrCrc;
        if (s.kind >= I3CKind::kHdrDdr && s.kind <= I3CKind::kHdrMl)
            addSymbolTo(s, I3CSymbol::kHdrExit, s.kind);
        addSymbolTo(s, I3CSymbol::kStop, s.kind);
        emitRecord();
    }
    return true;
}

void cPAI3C_FWData::addSymbol(char symbol, int kind) {
    addSymbolTo(transferSlots[curSlot], symbol, kind);
}

void cPAI3C_FWData::addSymbolTo(I3CTransferSlot& s, char symbol, int kind) {
    addSymbolInline(s, symbol, kind);
}

// The body of addSymbolTo, put in place where the word loop adds a data byte
// (most words): the call and the choice of mode then cost nothing.
Q_ALWAYS_INLINE void cPAI3C_FWData::addSymbolInline(I3CTransferSlot& s, char symbol, int kind) {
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

namespace {
// Colour code of a transfer row by its kind.
quint8 rowKindByte(int kind) {
    switch (kind) {
    case I3CKind::kI2CStatic:
        return 15;
    case I3CKind::kBroadcast:
    case I3CKind::kEntdaa:
    case I3CKind::kHotJoin:
        return 3;
    case I3CKind::kDirect:
        return 2;
    case I3CKind::kPrivate:
        return 4;
    case I3CKind::kIbi:
        return 6;
    default:
        return 9;
    }
}

const char kHexDigits[] = "0123456789ABCDEF";

// Two upper-case hex digits of the low byte of v at p; returns p past them.
char* putHex2(char* p, int v) {
    *p++ = kHexDigits[(v >> 4) & 15];
    *p++ = kHexDigits[v & 15];
    return p;
}

// The decimal digits of a count at p; returns p past them.
char* putCount(char* p, int v) {
    if (uint(v) < 10u) {
        *p++ = char('0' + v);
        return p;
    }
    if (uint(v) < 100u) {
        *p++ = char('0' + v / 10);
        *p++ = char('0' + v % 10);
        return p;
    }
    return pacell::putDec(p, v);
}

int capped(size_t n) {
    return n > 255 ? 255 : int(n);
}

void emitExtraRow(cPAFWData* d, quint64 time, int type, const char* info, int end, quint8 kind) {
    PAReportRecord r;
    r.timestamp = time;
    r.cells.setInt(0, type);
    r.cells.setLatin1(8, info, int(std::strlen(info)));
    if (end >= 0)
        r.cells.setInt(9, end);
    r.kind = kind;
    d->appendMainRecord(r);
}
} // namespace

namespace {
// An HDR word's command, data or CRC part.
inline bool isHdrWordSymbol(quint8 sym) {
    return uint(sym - I3CSymbol::kHdrCmd) <= uint(I3CSymbol::kHdrCrc - I3CSymbol::kHdrCmd);
}

// The symbols of the first count data entries into out.
void writeEntrySymbols(const I3CTransferSlot& s, int count, quint8* out) {
    const size_t n = s.symbols.size();
    // Up to the first HDR word every entry is the next symbol: a part
    // without HDR words (most) is a copy, found by a pass without a branch.
    const size_t direct = std::min(size_t(count > 0 ? count : 0), n > 0 ? n - 1 : 0);
    const quint8* next = s.symbols.data() + 1;
    bool hdr = false;
    for (size_t k = 0; k < direct; ++k)
        hdr |= isHdrWordSymbol(next[k]);
    if (!hdr) {
        if (direct)
            std::memcpy(out, next, direct);
        if (size_t(count) > direct)
            std::memset(out + direct, 0, size_t(count) - direct);
        return;
    }
    int k = 0;
    for (; k < count; ++k) {
        const size_t at = size_t(k + 1);
        const quint8 sym = at < n ? s.symbols[at] : 0;
        if (sym == I3CSymbol::kHdrCmd || sym == I3CSymbol::kHdrData)
            break;
        out[k] = sym;
    }
    int skip = 0, parts = 0;
    for (; k < count; ++k) {
        const size_t at = size_t(k + skip + 1);
        const quint8 sym = at < n ? s.symbols[at] : 0;
        out[k] = sym;
        if (sym == I3CSymbol::kHdrCmd || sym == I3CSymbol::kHdrData) {
            if (++parts == 2) {
                ++skip;
                parts = 0;
            }
        }
    }
}
} // namespace

std::vector<quint8> i3cEntrySymbols(const I3CTransferSlot& s, int count) {
    std::vector<quint8> out(size_t(count > 0 ? count : 0));
    writeEntrySymbols(s, count, out.data());
    return out;
}

namespace {
// i3cRawRecordInto with the entry symbols given when the caller has them
// (entries: null, or the symbols of at least the first 255 entries).
int rawRecordInto(const I3CTransferSlot& s, quint8* raw, const quint8* entries) {
    // Counts are 8 bits: a longer list is cut so that they match the bytes.
    const int nd = capped(s.dataBytes.size());
    const int nA = capped(s.hdrPreambleBits.size());
    const int nP = capped(s.parityBits.size());
    const int nK = capped(s.ackBits.size());
    const int m = qMax(nA, nK);
    raw[0] = 3;
    raw[1] = quint8(nd);
    raw[2] = quint8(nA);
    raw[3] = quint8(nP);
    raw[4] = quint8(nK);
    raw[5] = 1;
    raw[6] = quint8((s.restartCount >> 8) & 0xFF);
    raw[7] = quint8(s.restartCount & 0xFF);
    raw[8] = quint8(s.kind);
    raw[9] = quint8(s.mode);
    raw[10] = quint8(s.ccc < 0 ? 0xFF : s.ccc & 0xFF);
    for (int k = 0; k < nd; ++k)
        raw[11 + k] = quint8(s.dataBytes[size_t(k)] & 0xFF);
    if (entries)
        std::memcpy(raw + 11 + nd, entries, size_t(nd));
    else
        writeEntrySymbols(s, nd, raw + 11 + nd);
    // A list at a time: an SDR part has ACK/T-bits alone, and each loop is
    // a plain pass the compiler can widen.
    quint8* flags = raw + 11 + 2 * nd;
    std::memset(flags, 0, size_t(m));
    for (int k = 0; k < nK; ++k)
        flags[k] = quint8(s.ackBits[size_t(k)] != 0);
    for (int k = 0; k < qMin(nP, m); ++k)
        flags[k] |= quint8(s.parityBits[size_t(k)] != 0 ? 2 : 0);
    for (int k = 0; k < nA; ++k)
        flags[k] |= quint8(s.hdrPreambleBits[size_t(k)] != 0 ? 4 : 0);
    return 11 + 2 * nd + m;
}
} // namespace

int i3cRawRecordInto(const I3CTransferSlot& s, quint8* raw) {
    return rawRecordInto(s, raw, nullptr);
}

QByteArray i3cRawRecord(const I3CTransferSlot& s) {
    quint8 raw[kI3CRawRecordMax];
    const int n = i3cRawRecordInto(s, raw);
    return QByteArray(reinterpret_cast<const char*>(raw), n);
}

namespace {
// The CRC-5 step over a 16-bit word. The register is linear in its state and
// its input, so a word's step is the state's own step (16 zero bits) XOR
// those of the word's two bytes from a zero register: one lookup waits on
// the register instead of two in a row.
struct Crc5Table {
    quint8 state[32], high[256], low[256];
    Crc5Table() {
        // The bit-serial division, high bit first.
        auto bits = [](int crc, int value, int count) {
            for (int k = count - 1; k >= 0; --k) {
                const int f = ((crc >> 4) & 1) ^ ((value >> k) & 1);
                crc = ((crc << 1) & 0x1F) ^ (f ? 0x05 : 0);
            }
            return crc;
        };
        for (int c = 0; c < 32; ++c)
            state[c] = quint8(bits(c, 0, 16));
        for (int b = 0; b < 256; ++b) {
            high[b] = quint8(bits(0, b << 8, 16));
            low[b] = quint8(bits(0, b, 8));
        }
    }
};
const Crc5Table kCrc5;

inline int crc5(int crc, quint16 word) {
    return kCrc5.state[crc & 0x1F] ^ kCrc5.high[word >> 8] ^ kCrc5.low[word & 0xFF];
}
} // namespace

int i3cCrc5(int crc, quint16 word) {
    return crc5(crc, word);
}

void cPAI3C_FWData::emitRecord() {
    I3CTransferSlot& s = transferSlots[curSlot];
    const int n = int(s.symbols.size());
    const bool tooShort =
        !(n > 2 || (n == 2 && (s.kind == I3CKind::kWaitCcc || s.symbols[1] == I3CSymbol::kAddress)));
    if (tooShort) {
        s.reset();
        return;
    }
    const bool restartFirst = s.symbols[0] == I3CSymbol::kHdrRestart;
    const bool exitLast =
        s.symbols[size_t(n - 2)] == I3CSymbol::kHdrExit && s.symbols[size_t(n - 1)] == I3CSymbol::kStop;
    if (restartFirst)
        emitExtraRow(this, s.symbolTimes[0], I3CKind::kHdrRestartRow, "HDR Restart (Sr)", -1, 15);

    PAReportRecord& rec = currentRecord;
    PARecordCells& cells = rec.cells;
    // The texts of the row, kept between rows so that they allocate once.
    std::string& info = m_infoText;
    std::string& error = m_errorText;
    info.clear();
    error.clear();
    char digits[24];
    auto appendDec = [&digits](std::string& to, int v) { to.append(digits, pacell::putDec(digits, v)); };
    if (s.kind == I3CKind::kEntdaa && s.restartCount > 0) {
        QMutexLocker lock(m_stat ? m_stat->mutex() : nullptr);
        entdaaRound += 1;
        info = "ENTDAA Round ";
        appendDec(info, entdaaRound);
    }
    // The row after an HDR restart has no symbol of its own to take a time
    // from: it takes the restart's.
    if (restartFirst)
        rec.timestamp = s.symbolTimes[0];

    const int nd = int(s.dataBytes.size());
    const int begin = restartFirst ? 1 : 0;
    const int end = exitLast ? n - 2 : n;
    int t = begin, c = 0, d = 0, a = 0;
    // The cells are gathered first and set in column order below: each then
    // goes on the end of those before it instead of moving them.
    int command = s.restartCount == 0 && s.ccc != -1 ? s.ccc + 0x20000 : -1;
    int startSymbol = -1, direction = -1, addressAck = -1;
    bool addressSeen = false, stopSeen = false;
    const quint8* const symbols = s.symbols.data();
    // Data bytes and HDR word parts add nothing to the row's cells but the
    // count of data bytes: counted in one pass, and passed over by the walk,
    // which stops at the few symbols that make the cells.
    for (int i = begin; i < end; ++i)
        d += symbols[i] == I3CSymbol::kData;
    for (int i = i3cNextCellSymbol(symbols, begin, end); i < end;
         i = i3cNextCellSymbol(symbols, i + 1, end)) {
        const quint8 sym = symbols[i];
        const int e = i - t; // the data entry of symbol i
        const bool has = e >= 0 && e < nd;
        switch (sym) {
        case I3CSymbol::kStart:
        case I3CSymbol::kRestart:
            rec.timestamp = s.symbolTimes[size_t(i)];
            startSymbol = s.symbols[size_t(i)];
            ++t;
            break;
        case I3CSymbol::kAddress:
            addressSeen = true;
            if (has) {
                a = (s.dataBytes[size_t(e)] >> 1) & 0x7F;
                direction = 51 + (s.dataBytes[size_t(e)] & 1);
            }
            if (!s.ackBits.empty())
                addressAck = 56 + s.ackBits[0];
            ++c;
            break;
        case I3CSymbol::kCcc:
            if (has) {
                const int b = s.dataBytes[size_t(e)];
                command = b + 0x20000;
                info = i3cCccDescription(b & 0xFF);
            }
            ++c;
            break;
        case I3CSymbol::kStop:
            stopSeen = true;
            break;
        case I3CSymbol::kHdrRestart:
            rec.timestamp = s.symbolTimes[size_t(i)];
            info = "HDR_RESTART";
            ++t;
            break;
        case I3CSymbol::kHdrExit:
            rec.timestamp = s.symbolTimes[size_t(i)];
            info = "HDR_EXIT";
            ++t;
            break;
        default:
            break;
        }
    }
    // The kind is the same for every symbol of the row.
    if (s.restartCount == 0 && begin < end) {
        if (s.kind == I3CKind::kWaitCcc)
            s.kind = I3CKind::kPrivate;
        cells.setInt(0, s.kind);
        rec.kind = rowKindByte(s.kind);
    }
    if (command >= 0)
        cells.setInt(1, command);
    if (startSymbol >= 0)
        cells.setInt(2, startSymbol);
    if (addressSeen) {
        if (a == 0x7E) {
            static const char kBroadcast[] = "Broadcast Addr.(7Eh)";
            cells.setLatin1(3, kBroadcast, int(sizeof kBroadcast) - 1);
        } else {
            char text[3];
            *putHex2(text, a) = 'h';
            cells.setLatin1(3, text, 3);
        }
        if (direction >= 0)
            cells.setInt(4, direction);
        if (addressAck >= 0)
            cells.setInt(5, addressAck);
    }

    const int expected = i3cCccPayloadLength(s.ccc);
    if (expected >= 0 && d > 0 && d != expected) {
        if (!info.empty())
            info += " | ";
        info += "Len mismatch: got ";
        appendDec(info, d);
        info += ", expected ";
        appendDec(info, expected);
    }

    // HDR-DDR words: CRC-5 over every command and data word, parity of each.
    bool crcMismatch = false;
    int crcReceived = 0, crc = 0x1F;
    // On the stack: a noisy bus gives many rows with bad words.
    QVarLengthArray<int, 64> badWords;
    // The entry symbols of an HDR-DDR part, kept for the raw cell.
    QVarLengthArray<quint8, 512> syms;
    if (s.kind == I3CKind::kHdrDdr) {
        syms.resize(nd > 0 ? nd : 0);
        writeEntrySymbols(s, nd, syms.data());
        bool crcFound = false;
        int w = 0;
        for (int k = 0; k < nd;) {
            const quint8 sym = syms[size_t(k)];
            if (sym == I3CSymbol::kHdrCmd || sym == I3CSymbol::kHdrData) {
                if (k + 1 >= nd)
                    break;
                const quint16 word =
                    quint16((s.dataBytes[size_t(k)] & 0xFF) << 8 | (s.dataBytes[size_t(k + 1)] & 0xFF));
                crc = crc5(crc, word);
                ++w;
                const size_t pi = size_t(2 * (w - 1));
                if (pi + 1 < s.parityBits.size()) {
                    const quint8 bits = quint8((s.parityBits[pi] & 1) << 1 | (s.parityBits[pi + 1] & 1));
                    if (i3cDdrParityError(word, bits))
                        badWords.push_back(w);
                }
                k += 2;
            } else if (sym == I3CSymbol::kHdrCrc) {
                if (k + 1 < nd) {
                    crcReceived =
                        (s.dataBytes[size_t(k)] & 0x0F) << 1 | (s.dataBytes[size_t(k + 1)] & 0xFF) >> 7;
                    crcFound = true;
                }
                break;
            } else {
                ++k;
            }
        }
        auto has = [&](int code) {
            return std::find(s.errorCodes.begin(), s.errorCodes.end(), code) != s.errorCodes.end();
        };
        if (crcFound && crcReceived != crc) {
            crcMismatch = true;
            if (!has(I3CError::kDdrCrc))
                s.errorCodes.push_back(I3CError::kDdrCrc);
        }
        if (!badWords.empty() && !has(I3CError::kDdrParity))
            s.errorCodes.push_back(I3CError::kDdrParity);
    }

    if (!s.errorCodes.empty()) {
        const auto codes = s.errorCodes.begin();
        for (auto it = codes; it != s.errorCodes.end(); ++it) {
            const int code = *it;
            if (m_stat)
                m_stat->countError(code, int(mainRecordCount()));
            // Each code's text once, in the order the codes came.
            if (std::find(codes, it, code) != it)
                continue;
            if (!error.empty())
                error += "; ";
            if (code == I3CError::kDdrCrc && crcMismatch) {
                char t[2];
                error += "DDR-CRC (got ";
                error.append(t, putHex2(t, crcReceived));
                error += "h, exp ";
                error.append(t, putHex2(t, crc));
                error += "h)";
            } else if (code == I3CError::kDdrParity && !badWords.empty()) {
                // Written in place: a noisy HDR part lists most of its words.
                static const char kHead[] = "DDR Parity (word ";
                const size_t at = error.size();
                error.resize(at + sizeof kHead + size_t(badWords.size()) * 14);
                char* p = &error[at];
                std::memcpy(p, kHead, sizeof kHead - 1);
                p += sizeof kHead - 1;
                for (int k = 0; k < badWords.size(); ++k) {
                    if (k) {
                        *p++ = ',';
                        *p++ = ' ';
                    }
                    *p++ = '#';
                    p = putCount(p, badWords[k]);
                }
                *p++ = ')';
                error.resize(size_t(p - error.data()));
            } else {
                error += i3cErrorText(code);
            }
        }
        rec.kind = 0;
    }

    // At most nine bytes shown, each "XX* ", then "...".
    char data[9 * 4 + 3];
    char* put = data;
    if (s.ccc == 0x07 && nd == 9) {
        // ENTDAA: 72 bits of PID, BCR, DCR and the assigned address, eight
        // bits and a T-bit at a time.
        quint8 e[9] = {};
        int bit = 0;
        for (int k = 1; k <= 8; ++k) {
            const int v = (s.dataBytes[size_t(k)] & 0xFF) << 1 |
                          (size_t(k) < s.ackBits.size() ? s.ackBits[size_t(k)] & 1 : 0);
            for (int j = 8; j >= 0; --j, ++bit)
                if ((v >> j) & 1)
                    e[bit / 8] |= quint8(0x80 >> (bit % 8));
        }
        const int address = e[8] >> 1;
        {
            QMutexLocker lock(m_stat ? m_stat->mutex() : nullptr);
            I3CEntdaaTarget& target = entdaaTargets[address];
            target.valid = 1;
            std::memcpy(target.pid, e, 6);
            target.bcr = e[6];
            target.dcr = e[7];
            target.round = entdaaRound;
        }
        if (std::find(s.errorCodes.begin(), s.errorCodes.end(), int(I3CError::kTE3)) == s.errorCodes.end() &&
            ((qPopulationCount(quint32(address)) + (e[8] & 1)) & 1) == 0) {
            s.errorCodes.push_back(I3CError::kTE3);
            if (m_stat)
                m_stat->countError(I3CError::kTE3, int(mainRecordCount()));
            if (!error.empty())
                error += "; ";
            error += i3cErrorText(I3CError::kTE3);
            rec.kind = 0;
        }
        for (int k = 0; k < 8; ++k) {
            put = putHex2(put, e[k]);
            *put++ = ' ';
        }
        *put++ = '.';
        *put++ = '.';
        *put++ = '.';
    } else {
        std::string& nacked = m_nackText;
        nacked.clear();
        const int shown = qMin(nd - c, 9);
        for (int k = 0; k < shown; ++k) {
            const int at = c + k;
            put = putHex2(put, s.dataBytes[size_t(at)]);
            if (s.kind == I3CKind::kI2CStatic && at + 1 < nd && size_t(at) < s.ackBits.size() &&
                s.ackBits[size_t(at)]) {
                *put++ = '*';
                nacked += nacked.empty() ? "D" : ", D";
                appendDec(nacked, k + 1);
            }
            *put++ = ' ';
        }
        if (!nacked.empty())
            info = "NACK: " + nacked;
        if (nd - c > 8) {
            *put++ = '.';
            *put++ = '.';
            *put++ = '.';
        }
    }
    if (put != data)
        cells.setLatin1(6, data, int(put - data));
    // Latin-1 texts: the names and numbers above are all ASCII.
    if (!error.empty())
        cells.setLatin1(7, error.data(), int(error.size()));
    if (!info.empty())
        cells.setLatin1(8, info.data(), int(info.size()));
    if (stopSeen)
        cells.setInt(9, I3CSymbol::kStop);
    // The raw cell last: it follows every cell set above, so it goes on
    // the end instead of being moved by each of them.
    quint8 raw[kI3CRawRecordMax];
    cells.setBytes(10, raw, rawRecordInto(s, raw, s.kind == I3CKind::kHdrDdr ? syms.data() : nullptr));

    appendMainRecord(rec);
    if (exitLast)
        emitExtraRow(this, s.symbolTimes[size_t(n - 2)], I3CKind::kHdrExitRow, "Exit HDR, return to SDR",
                     s.symbols[size_t(n - 1)], 7);

    // Nearly every row is longer than a record holds inside: the next one
    // is built in this one's block.
    rec.cells.clearKeepingBlock();
    if (wRestart)
        s.clearContents();
    else
        s.reset();
}

void cPAI3C_FWData::finishCapture() {
    // A transfer still open at the end of the capture is shown, as the other
    // I2C-family decoders do.
    if (transferSlots[0].symbols.empty())
        return;
    curSlot = 0;
    wStart = wRestart = wStop = wByteValid = 0;
    emitRecord();
}
