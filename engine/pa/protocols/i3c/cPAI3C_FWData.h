#pragma once
// The I3C word-stream decoder: protocol words become one transfer part at a
// time in a slot (symbols with their times, bytes, ACK/T-bits, HDR preamble
// and parity bits, error codes); each START, repeated START and STOP hands
// the part to emitRecord. The MCTP decoder derives from this class and reads
// the slot, so the slot fields, the word-field members and the virtual
// order are a fixed interface.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

class cI3CParam;
class cI3CStat;

// Symbol codes of a slot: the character is the code.
namespace I3CSymbol {
constexpr quint8 kStart = '0';
constexpr quint8 kRestart = '1';
constexpr quint8 kAddress = '2';
constexpr quint8 kCcc = '5';
constexpr quint8 kData = '7';
constexpr quint8 kStop = '<';
constexpr quint8 kHdrRestart = '=';
constexpr quint8 kHdrCmd = '>';
constexpr quint8 kHdrData = '?';
constexpr quint8 kHdrCrc = 0x40;
constexpr quint8 kHdrExit = 'A';
} // namespace I3CSymbol

// 1 for a symbol that makes a row's cells, 0 for a data byte or an HDR word
// part (which only count); without a branch, so that many are tested at once.
inline unsigned i3cCellSymbolBit(quint8 sym) {
    return unsigned(sym != I3CSymbol::kData) &
           unsigned(quint8(sym - I3CSymbol::kHdrCmd) > quint8(I3CSymbol::kHdrCrc - I3CSymbol::kHdrCmd));
}

// The first symbol from i on (before end) that makes a row's cells, or end:
// the rows' walks pass over the runs of data bytes sixteen at a time.
inline int i3cNextCellSymbol(const quint8* symbols, int i, int end) {
#ifdef __SSE2__
    // Sixteen compared at once; the mask names the first that makes cells.
    const __m128i data = _mm_set1_epi8(char(I3CSymbol::kData));
    const __m128i hdrFirst = _mm_set1_epi8(char(I3CSymbol::kHdrCmd));
    const __m128i hdrSpan = _mm_set1_epi8(char(I3CSymbol::kHdrCrc - I3CSymbol::kHdrCmd));
    for (; i + 16 <= end; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(symbols + i));
        const __m128i off = _mm_sub_epi8(v, hdrFirst);
        // Unsigned off <= span: the minimum with span is off itself.
        const __m128i hdr = _mm_cmpeq_epi8(_mm_min_epu8(off, hdrSpan), off);
        const __m128i passed = _mm_or_si128(_mm_cmpeq_epi8(v, data), hdr);
        const unsigned cells = ~unsigned(_mm_movemask_epi8(passed)) & 0xFFFFu;
        if (cells)
            return i + __builtin_ctz(cells);
    }
#endif
    for (; i + 16 <= end; i += 16) {
        unsigned any = 0;
        for (int k = 0; k < 16; ++k)
            any |= i3cCellSymbolBit(symbols[i + k]);
        if (any)
            break;
    }
    for (; i < end; ++i)
        if (i3cCellSymbolBit(symbols[i]))
            return i;
    return end;
}

// Transfer kinds (a slot's kind and a record's Type value).
namespace I3CKind {
constexpr int kIdle = 0;
constexpr int kWaitAddr = 1;
constexpr int kI2CStatic = 2;
constexpr int kWaitCcc = 3;
constexpr int kBroadcast = 5;
constexpr int kDirect = 6;
constexpr int kPrivate = 7;
constexpr int kEntdaa = 8;
constexpr int kHdrDdr = 10;
constexpr int kHdrTsp = 11;
constexpr int kHdrTsl = 12;
constexpr int kHdrBt = 13;
constexpr int kHdrMl = 14;
constexpr int kHotJoin = 15;
constexpr int kHdrRestartRow = 16;
constexpr int kHdrExitRow = 17;
constexpr int kIbi = 18;
} // namespace I3CKind

// Bus modes of a slot.
namespace I3CMode {
constexpr int kSdr = 32;
constexpr int kHdrDdr = 33;
constexpr int kHdrTsl = 34;
constexpr int kHdrTsp = 35;
constexpr int kHdrBt = 36;
constexpr int kHdrMl = 37;
} // namespace I3CMode

// Error codes of a slot (the instrument's event codes share the numbering).
namespace I3CError {
constexpr int kPec = 1;
constexpr int kDdrCrc = 2;
constexpr int kDdrPreamble = 3;
constexpr int kDdrParity = 4;
constexpr int kTE0 = 5;
constexpr int kTE1 = 6;
constexpr int kTE2 = 7;
constexpr int kTE3 = 8;
constexpr int kTE4 = 9;
constexpr int kTE5 = 10;
constexpr int kDdrNack = 11;
} // namespace I3CError

// One list of a transfer part: a vector of plain entries whose room stays
// from part to part (clear keeps it) and whose growth is out of the word
// loop's way.
template <typename T> class I3CPartList {
    static_assert(std::is_trivially_copyable<T>::value, "entries are moved as bytes");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    I3CPartList() = default;
    I3CPartList(const I3CPartList& o) { append(o.m_data, o.m_size); }
    I3CPartList& operator=(const I3CPartList& o) {
        if (this != &o) {
            m_size = 0;
            append(o.m_data, o.m_size);
        }
        return *this;
    }
    I3CPartList(I3CPartList&& o) noexcept : m_data(o.m_data), m_size(o.m_size), m_room(o.m_room) {
        o.m_data = nullptr;
        o.m_size = o.m_room = 0;
    }
    I3CPartList& operator=(I3CPartList&& o) noexcept {
        std::swap(m_data, o.m_data);
        std::swap(m_size, o.m_size);
        std::swap(m_room, o.m_room);
        return *this;
    }
    ~I3CPartList() { std::free(m_data); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }
    const T& front() const { return m_data[0]; }
    const T& back() const { return m_data[m_size - 1]; }

    void clear() { m_size = 0; }
    void push_back(T v) {
        if (Q_UNLIKELY(m_size == m_room))
            grow(m_size + 1);
        m_data[m_size++] = v;
    }

    friend bool operator==(const I3CPartList& a, const I3CPartList& b) {
        return a.m_size == b.m_size && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator==(const I3CPartList& a, const std::vector<T>& b) {
        return a.m_size == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator==(const std::vector<T>& b, const I3CPartList& a) { return a == b; }

private:
    void append(const T* p, size_t n) {
        if (m_room - m_size < n)
            grow(m_size + n);
        if (n)
            std::memcpy(m_data + m_size, p, n * sizeof(T));
        m_size += n;
    }
    void grow(size_t need) {
        size_t room = m_room < 32 ? 32 : m_room * 2;
        if (room < need)
            room = need;
        void* p = std::realloc(m_data, room * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        m_data = static_cast<T*>(p);
        m_room = room;
    }

    T* m_data = nullptr;
    size_t m_size = 0;
    size_t m_room = 0;
};

// The notes of a part's bytes: every note is empty, so only their count is
// kept (a list of empty strings cost more to fill and clear than the bytes).
class I3CSymbolNotes {
public:
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const QString& operator[](size_t) const;
    void emplace_back() { ++m_count; }
    void clear() { m_count = 0; }

private:
    size_t m_count = 0;
};

struct I3CTransferSlot {
    int restartCount = 0;
    int kind = I3CKind::kIdle;
    int mode = I3CMode::kSdr;
    int ccc = -1;
    I3CPartList<quint64> symbolTimes; // picoseconds
    I3CPartList<quint8> symbols;
    I3CPartList<quint8> hdrPreambleBits;
    I3CPartList<quint16> dataBytes;
    int hdrPhase = 0;
    I3CPartList<quint8> ackBits;
    I3CPartList<quint8> parityBits;
    I3CPartList<int> errorCodes;
    I3CSymbolNotes symbolNotes;

    void reset();
    // After a repeated START: the lists go, the transfer's state stays.
    void clearContents();
};

struct I3CEntdaaTarget {
    quint8 valid;
    quint8 pid[6];
    quint8 bcr;
    quint8 dcr;
    qint32 round;
};

// A part that never sees START or STOP (a bad stream) is cut here: no real
// transfer comes near it (write and read lengths are 16-bit, an HDR word is
// three symbols).
constexpr int kI3CMaxSlotSymbols = 1 << 18;

class cPAI3C_FWData : public cPAFWData {
public:
    static constexpr int kSlotCount = 8;

    // param may be null (a derived decoder without I3C settings).
    cPAI3C_FWData(PAProtocolInstance* owner, int columnCount, cI3CParam* param = nullptr);
    ~cPAI3C_FWData() override;

    // The statistics that emitted parts count their errors in (may be null).
    void setStat(cI3CStat* stat) { m_stat = stat; }
    cI3CStat* stat() const { return m_stat; }

    // Re-arms the base, the ENTDAA table, the slots, the statistics and the
    // custom static addresses for a capture.
    void beginCapture(int bytes, bool feedWaveform);
    // The same with the sample rate given instead of the settings' one.
    void beginCapture(int bytes, bool feedWaveform, quint64 sampleRate);
    // The module's capture start: the above with waveform logging from the
    // settings, then the current column layout, marker 2 and the start-up
    // options.
    void beginI3CCapture(int bytes);

    bool processWordI3C();
    // Final: the word loops then call the word step directly.
    void processWord() final { processWordI3C(); }
    void emitRecord() override;

    void addSymbol(char symbol, int kind);
    // The final call of a capture: emits a transfer still open.
    void finishCapture();
    void loadCustomStaticAddresses();
    // The folder whose "I3C_CustomStaticAddr.bin" loadCustomStaticAddresses
    // reads; the PA work folder when empty.
    void setWorkFolder(const QString& folder) { m_workFolder = folder; }
    const QString& workFolder() const { return m_workFolder; }

    quint8 option205() const { return m_option205; }
    int startupMode() const { return m_startupMode; }

    const I3CTransferSlot& slot(int i = 0) const { return transferSlots[i]; }

    int curSlot = 0;
    // The transfer slots ("slots" is taken by Qt as a keyword).
    I3CTransferSlot transferSlots[kSlotCount];
    int entdaaRound = 0;
    I3CEntdaaTarget entdaaTargets[128] = {};
    PAReportRecord currentRecord;
    // The error, information and NACK texts of the row being built.
    std::string m_errorText, m_infoText, m_nackText;
    int wAck = 0, wByte = 0, wByteValid = 0, wStart = 0, wRestart = 0, wStop = 0, wEvent = 0;
    quint8 customAddrFlags[256] = {};

protected:
    cI3CParam* m_param;
    cI3CStat* m_stat = nullptr;

private:
    void beginI3CState();
    // addSymbol on a slot the caller already holds (the word loop's).
    void addSymbolTo(I3CTransferSlot& s, char symbol, int kind);
    void addSymbolInline(I3CTransferSlot& s, char symbol, int kind);
    // processWordI3C for any word but a data byte of an open transfer.
    bool processOtherWord(I3CTransferSlot& s);

    QString m_workFolder;
    quint8 m_option205 = 0;
    int m_startupMode = 0;
};

// The symbol of each of the first count data entries of a part (the third
// part of an HDR word has no entry).
std::vector<quint8> i3cEntrySymbols(const I3CTransferSlot& s, int count);
// The RAW(h) cell of a part: version 3, counts, header, bytes, their
// symbols and flags (bit 2 preamble, bit 1 parity, bit 0 ACK/T-bit).
QByteArray i3cRawRecord(const I3CTransferSlot& s);
// The same bytes written to raw (room for kI3CRawRecordMax); returns their count.
constexpr int kI3CRawRecordMax = 11 + 3 * 255;
int i3cRawRecordInto(const I3CTransferSlot& s, quint8* raw);
// HDR-DDR CRC-5 (x^5 + x^2 + 1) over a word's 16 bits, high bit first.
int i3cCrc5(int crc, quint16 word);

// Puts the current layout in place of another one in the instance (and in
// the process-wide choice); true when it changed the instance's layout.
bool i3cShowCurrentColumns(PAProtocolInstance* instance);
