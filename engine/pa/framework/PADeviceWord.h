#pragma once
// The 32-bit device words of the protocol-analyzer read queue and the base of
// every protocol's word-stream decoder: the cursor over a chunk, the
// picosecond time base, the field cutter, data-lost records and the appending
// of records to the window's lists under their locks.
//
// Word kinds (bits 31..30): 0x ignored; 10 protocol word (bit 28 a flag, the
// rest fields that each protocol registers); 11 time word (bits 28..0 ticks
// since the previous time word, bit 29 data lost before this point).
#include <QList>
#include <QMutex>
#include <QPair>
#include <QPointer>
#include <QtGlobal>

#include <vector>

class PAProtocolInstance;
class PAReportColumns;
class PAReportRecord;
class cSampleStore;
class cTempFileBuffer;
template <typename T> class vQListBase;

namespace PADeviceWord {
constexpr quint32 kValid = 0x80000000u;
constexpr quint32 kTime = 0x40000000u;     // with kValid: a time word
constexpr quint32 kDataLost = 0x20000000u; // time words
constexpr quint32 kTicks = 0x1FFFFFFFu;    // time words
constexpr quint32 kProtocolFlag = 0x10000000u;

constexpr bool isProtocolWord(quint32 w) {
    return (w & (kValid | kTime)) == kValid;
}
constexpr bool isTimeWord(quint32 w) {
    return (w & (kValid | kTime)) == (kValid | kTime);
}
} // namespace PADeviceWord

// One field of a protocol word: bits (high - width + 1) .. high, written to
// *dest. A list ends with an entry whose dest is null; mask and shift are
// filled in when the list is registered, so a list names {dest, high, width}
// and ends with {nullptr, 0, 0}.
struct PAWordField {
    int* dest;
    int high;
    int width;
    int mask = 0;
    int shift = 0;
};

// The sample rate (hertz) in the settings blob of the instance's protocol;
// 0 when there is none. Defined with the protocol instance.
quint64 paInstanceSampleRate(const PAProtocolInstance* instance);

// Appends one sample to a store: ignored when the store has a last timestamp
// not earlier than this one; otherwise the timestamp and n value bytes, cut
// or padded with zeros to the store's record width.
void appendSample(cSampleStore* store, quint64 timestamp, const void* value, int n);
// Whether the store has had a sample since the capture emptied it. Another
// thread may ask while the capture thread appends: it reads the last
// timestamp, which appendSample and the capture's reset publish atomically,
// never the lists being filled.
bool storeHasCapturedSample(const cSampleStore* store);
// The capture's reset of that state, before it empties the lists.
void resetCapturedSamples(cSampleStore* store);

class cPAFWData;

// A copy of row index of list, taken under the decoder's record lock when
// list is the one the decoder fills; false for a row the list does not hold.
bool paCopyRecord(const cPAFWData* decoder, vQListBase<PAReportRecord>* list, int index, PAReportRecord* out);
// The per-word hook of level logging: the decoder's running time and the two
// low bytes of its level word into its attached sample store.
void levelSampleHook(cPAFWData* decoder);

// One staging entry of a protocol decoder.
struct PAStagingEntry {
    unsigned char bytes[272];
};

class cPAFWData {
public:
    // What nextWord() returns.
    static constexpr int kNoWord = -1;
    static constexpr int kProtocolWord = int(0x80000000u);
    static constexpr int kTimeWord = int(0xC0000000u);

    explicit cPAFWData(PAProtocolInstance* owner);
    // A decoder whose main layout has columnCount columns.
    cPAFWData(PAProtocolInstance* owner, int columnCount);
    virtual ~cPAFWData();
    cPAFWData(const cPAFWData&) = delete;
    cPAFWData& operator=(const cPAFWData&) = delete;

    // Handles the current protocol word.
    virtual void processWord() = 0;
    // Emits the packet still being assembled (final phase).
    virtual void emitRecord() = 0;

    // Registers the protocol's fields (copied); null or empty leaves none.
    void setWordFields(const PAWordField* list);
    // Points the cursor at a chunk, in place. False (and no change) for null
    // or 0 bytes; false too when the chunk holds no whole word.
    bool setInput(const quint32* words, int bytes);
    // Moves to the next protocol or time word and handles it: kProtocolWord,
    // kTimeWord, or kNoWord at the end of the chunk.
    inline int nextWord();
    // Hands every protocol word of the chunk to `handle`, time words taken on
    // the way: the word loop of every module's ProcessData.
    template <class Handle> void forEachProtocolWord(Handle handle) {
        for (;;) {
            const int r = nextWord();
            if (r == kProtocolWord)
                handle();
            else if (r == kNoWord)
                break;
        }
    }
    void extractFields();
    void resetWordState();
    void runWordHook() {
        if (m_wordHook)
            m_wordHook(this);
    }
    void addTime(quint32 ticks);

    // Re-arms the decoder for a capture whose first chunk has this size,
    // with the sample rate of the instance's settings.
    void beginCapture(int bytes, bool feedWaveform);
    // The same with the sample rate given; a rate of 0 gives a time unit of 0.
    void beginCapture(int bytes, bool feedWaveform, quint64 sampleRate);

    void attachOutputs(vQListBase<PAReportRecord>* mainList, cSampleStore* sampleStore, void* extra,
                       vQListBase<PAReportRecord>* secondaryList);
    void setRecordLists(QMutex* mainLock, QMutex* secondaryLock, vQListBase<PAReportRecord>* mainList,
                        vQListBase<PAReportRecord>* secondaryList);
    // Stamp the record's report number (0 or 1) and append a copy under the
    // list's lock. Without a list set by setRecordLists the attached one is
    // used; false when there is neither.
    bool appendMainRecord(PAReportRecord& record);
    // Records 0..n-1 appended together under one lock, as appendMainRecord
    // would one by one: a decoder that writes a telegram's rows at its end
    // builds them all first and reads none back just after writing it.
    bool appendMainRecords(PAReportRecord* records, int n);
    bool appendSecondaryRecord(PAReportRecord& record);
    quint64 mainRecordCount() const;
    quint64 secondaryRecordCount() const;
    // The lists records go to and the locks a reader takes with them (null
    // for a list attached without one).
    vQListBase<PAReportRecord>* recordList() const { return m_appendMain ? m_appendMain : m_outMain; }
    QMutex* recordLock() const { return m_appendMain ? m_mainLock : nullptr; }
    vQListBase<PAReportRecord>* secondaryRecordList() const {
        return m_appendSecondary ? m_appendSecondary : m_outSecondary;
    }
    QMutex* secondaryRecordLock() const { return m_appendSecondary ? m_secondaryLock : nullptr; }

    void clearPending();
    void addMarkedRecord(int recordIndex);
    // toCaller: copies both marked lists into lists; else takes them from it.
    void exchangeMarkedLists(bool toCaller, QPair<QList<int>, QList<int>>& lists);
    void setAuxBuffer(void* buffer, int count, void* output);
    // Takes ownership of a file-backed record buffer; its file is removed
    // with the decoder.
    void setFileBuffer(cTempFileBuffer* buffer);

    // Makes wanted the owner's main layout, from the capture thread. The
    // window reads the layout meanwhile: the one replaced is kept until this
    // decoder goes rather than freed under it, and an equal one stays.
    void useMainColumns(const PAReportColumns& wanted);

    // The report column count of the main layout; the data-lost text goes to
    // its last column.
    void setColumnCount(int n) { m_columnCount = n; }
    int columnCount() const { return m_columnCount; }

    PAProtocolInstance* owner() const { return m_owner; }
    // The protocol's tag for framework code (-1 until a decoder sets it).
    int protocolTag() const { return m_decoderIndex; }
    void setProtocolTag(int tag) { m_decoderIndex = tag; }
    quint32 currentWord() const { return m_word; }
    int readPosition() const { return int(m_cursor - m_words); }
    int wordCount() const { return int(m_end - m_words); }
    quint64 timeUnit() const { return m_timeUnit; }
    quint64 lastTimeDelta() const { return m_lastDelta; }
    quint64 packetStartTime() const { return m_packetStart; }
    void setPacketStartTime(quint64 ps) { m_packetStart = ps; }
    quint64 runningTime() const { return m_runningTime; }
    bool dataLost() const { return m_dataLost; }
    int dataLostCount() const { return m_dataLostCount; }
    bool protocolFlag() const { return m_protocolFlag; }
    bool feedsWaveform() const { return m_feedWaveform; }
    // The input levels that level logging records (set by a registered
    // field or by the decoder itself).
    int levels() const { return m_waveValue; }
    void setLevels(int value) { m_waveValue = value; }
    cSampleStore* sampleStore() const { return m_sampleStore; }
    int stagingCapacity() const { return m_stagingCapacity; }
    PAStagingEntry* staging() const { return m_staging; }
    QList<int> markedRecords(int which) const;

    // The time of the first record the trigger marked in this capture (0
    // until one is appended), which a decoder may hand to the waveform view.
    quint64 triggerPosition() const { return m_triggerPosition; }
    void setTriggerPosition(quint64 ps) { m_triggerPosition = ps; }
    // The window's waveform view (a WaveformArea; null: none). A decoder
    // calls its slots only by queued calls: decoding runs on the capture
    // thread.
    void setWaveformView(QObject* view) { m_waveformView = view; }
    QObject* waveformView() const { return m_waveformView.data(); }

protected:
    // Fields registered by the protocol (mask and shift filled in).
    PAWordField* m_fields = nullptr;
    int m_fieldCount = 0;

    void* m_auxBuffer = nullptr;
    int m_auxCount = 0;
    void* m_auxOutput = nullptr;

    // Outputs attached for a capture.
    vQListBase<PAReportRecord>* m_outMain = nullptr;
    vQListBase<PAReportRecord>* m_outSecondary = nullptr;
    cSampleStore* m_sampleStore = nullptr;
    void* m_extra = nullptr;

    cTempFileBuffer* m_fileBuffer = nullptr;
    bool m_feedWaveform = false;
    int m_reserved = 0;

    // Lists records are appended to, and their locks.
    QMutex* m_mainLock = nullptr;
    QMutex* m_secondaryLock = nullptr;
    vQListBase<PAReportRecord>* m_appendMain = nullptr;
    vQListBase<PAReportRecord>* m_appendSecondary = nullptr;

    PAProtocolInstance* m_owner = nullptr;
    int m_decoderIndex = -1; // for the protocol decoder

    // Input cursor.
    // The read position and the word count are kept as pointers: field
    // stores go through int pointers, which cannot alias a pointer, so the
    // cursor stays in a register while a chunk is walked.
    const quint32* m_words = nullptr;
    const quint32* m_cursor = nullptr;
    const quint32* m_end = nullptr;
    quint32 m_word = 0;

    // Time base, all in picoseconds.
    quint64 m_timeUnit = 0; // per tick
    quint64 m_lastDelta = 0;
    quint64 m_packetStart = 0;
    quint64 m_runningTime = 0;

    bool m_dataLost = false;

    short m_pending[2] = {-1, -1};
    int m_pendingCount = 0;
    bool m_firstPacket = true; // for the protocol decoder

    QList<int> m_marked[2];
    mutable QMutex m_markedMutex;

    int m_captureCounter = 0; // cleared by beginCapture
    int m_resetCounter = 0;   // cleared by clearPending

    bool m_protocolFlag = false; // bit 28 of the last protocol word
    bool m_protocolFlag2 = false;

    // Channel states written by the protocol's fields; the waveform hook logs
    // its low 16 bits.
    int m_waveValue = 0;
    void (*m_wordHook)(cPAFWData*) = nullptr;

    PAStagingEntry* m_staging = nullptr;
    int m_stagingCapacity = 0; // entries
    int m_columnCount = 0;
    int m_dataLostCount = 0;

    qint64 m_firstMarked = -1; // row of the capture's first marked record
    quint64 m_triggerPosition = 0;
    QPointer<QObject> m_waveformView;

private:
    void recordDataLost();
    // Records n rows about to be appended after the list's rows: the trigger
    // position when the first marked row is among them.
    void takeTriggerPosition(const PAReportRecord* records, int n);

    std::vector<PAReportColumns*> m_retiredColumns;
};

inline int cPAFWData::nextWord() {
    const quint32* p = m_cursor;
    const quint32* const end = m_end;
    while (p < end) {
        const quint32 w = *p++;
        if (!(w & PADeviceWord::kValid))
            continue;
        m_cursor = p;
        m_word = w;
        if (!(w & PADeviceWord::kTime)) {
            m_protocolFlag = (w & PADeviceWord::kProtocolFlag) != 0;
            const PAWordField* const fields = m_fields;
            const int n = m_fieldCount;
            for (int k = 0; k < n; ++k)
                *fields[k].dest = int((w & quint32(fields[k].mask)) >> (quint32(fields[k].shift) & 31));
            runWordHook();
            return kProtocolWord;
        }
        const quint64 delta = quint64(w & PADeviceWord::kTicks) * m_timeUnit;
        m_lastDelta = delta;
        m_runningTime += delta;
        m_dataLost = (w & PADeviceWord::kDataLost) != 0;
        if (Q_UNLIKELY(m_dataLost))
            recordDataLost();
        return kTimeWord;
    }
    if (p != m_cursor) {
        m_word = p[-1]; // skipped words are read too
        m_cursor = p;
    }
    return kNoWord;
}
