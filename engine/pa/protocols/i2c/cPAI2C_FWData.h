#pragma once
// The I2C word-stream decoder: protocol words of a PA capture become one
// report record per transfer (START or repeated START to the next START,
// repeated START or STOP), with 7-, 8- or 10-bit addresses, reserved-address
// meanings, data with acknowledge flags, ASCII text and clock-stretching
// events; transfers longer than a record holds are split.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/I2CRecords.h"

#include <atomic>

class cI2CParam;
class cI2CStat;

// Protocol word fields.
namespace I2CWord {
constexpr quint32 kNack = 1u << 0;
constexpr int kByteShift = 1; // bits 1-8
constexpr quint32 kStop = 1u << 9;
constexpr quint32 kRestart = 1u << 10;
constexpr quint32 kStart = 1u << 11;
constexpr quint32 kByteValid = 1u << 12;
constexpr int kEventShift = 13; // bits 13-16
constexpr int kWaveShift = 17;  // bits 17-27
constexpr int kEventViolation = 12;
constexpr int kEventStretch = 13;
constexpr int kEventTimeout = 14;
} // namespace I2CWord

// Reserved address class of an address byte (0-7; 8 for an ordinary address)
// and its text.
int i2cAddressClass(quint8 byte);
const char* i2cAddressClassText(int cls);
constexpr int kI2CTenBitClass = 7;
// Every constant text the decoder puts into records (class, event, legend
// and error texts), so the record builder can share them.
const char* const* i2cFixedTexts(int* count);

class cPAI2C_FWData : public cPAFWData {
public:
    static constexpr int kMaxBytes = 65536;
    // Stored bytes after which a transfer is split: the first record holds
    // one more (its address byte) than each continuation.
    static constexpr int kFirstSplit = 65409;
    static constexpr int kLaterSplit = 65408;

    cPAI2C_FWData(PAProtocolInstance* owner, int columnCount, cI2CParam* param, cI2CStat* stat);
    ~cPAI2C_FWData() override;

    // First chunk of a capture: re-arms the base, switches the instance to
    // the layout with the "Error" column and appends the legend record.
    void beginI2CCapture(int bytes, bool feedWaveform);

    void processWord() override { handleWord(); }
    // False only when a record was forced out at the byte store's end.
    bool handleWord();
    void emitRecord() override;

    int byteCount() const { return m_byteCount; }
    void clearByteCount() { m_byteCount = 0; }
    bool tenBitRecord() const { return m_tenBitRecord.load(std::memory_order_relaxed); }

    // Tests of the decoder on its own take the records as plain fields
    // instead of having them appended.
    using RecordSink = void (*)(void* context, const I2CRecordFields& fields);
    void setRecordSink(RecordSink sink, void* context) {
        m_sink = sink;
        m_sinkContext = context;
    }

private:
    void deliver(const I2CRecordFields& f);
    int modeWidth() const;

    // Fields of the current word.
    int m_nack = 0, m_byte = 0, m_stop = 0, m_restart = 0, m_start = 0, m_byteValid = 0, m_event = 0;

    cI2CParam* m_param;
    cI2CStat* m_stat;
    quint8* m_bytes;
    quint8* m_nackFlags;
    int m_byteCount = 0;
    int m_addressWidth = 7;
    bool m_inTransfer = false;
    bool m_restarted = false;
    bool m_stopSeen = false;
    // Bytes were stored while no START had opened a transfer.
    bool m_noStart = false;
    quint8 m_previousByte = 0;
    int m_tenBitSecondSeen = 0;
    int m_tenBitAddressTimesTwo = -1; // -1: no 10-bit write seen in this transfer
    int m_savedTenBitAddress = -1;
    // Read by the record filter on a hide worker's thread while this decodes.
    std::atomic<bool> m_tenBitRecord{false};
    bool m_continuation = false;
    int m_continuationCount = 0;
    int m_savedFirstByte = -1;
    int m_pendingEvent = 0;
    quint64 m_recordStartTime = 0;

    // The record every transfer is built in; the list copies it.
    PAReportRecord m_record;
    RecordSink m_sink = nullptr;
    void* m_sinkContext = nullptr;
};
