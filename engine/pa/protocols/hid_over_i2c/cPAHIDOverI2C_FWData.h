#pragma once
// The HID over I2C word-stream decoder. It reads the I2C protocol words,
// collects a whole transaction (START to STOP, repeated STARTs included),
// gives every byte its role in the HID over I2C protocol (descriptor and
// report-descriptor reads, commands, input and output reports) and emits one
// record per field: descriptor fields, report-descriptor items, registers,
// commands, length fields and the report data.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/protocols/hid_over_i2c/HIDReportItems.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CStat.h"

class cHIDOverI2CParam;

class cPAHIDOverI2C_FWData : public cPAFWData {
public:
    // Bytes a transaction may hold: a report descriptor of the largest length
    // its 16-bit length field can announce, with both address bytes, the
    // register and the read address. A longer transaction is decoded up to
    // here, followed by a note that the rest was not.
    static constexpr int kMaxBytes = 65535 + 9;

    // Results of the classification.
    enum Result {
        kNotDecoded = -1,
        kHidDescriptor = 0,
        kReportDescriptor = 1,
        kOutputReport = 2,
        kInputReport = 3,
        kCommand = 4,
        kRequest = 5,
    };

    cPAHIDOverI2C_FWData(PAProtocolInstance* owner, int columnCount, cHIDOverI2CParam* param,
                         cHIDOverI2CStat* stat);
    ~cPAHIDOverI2C_FWData() override;

    // First chunk of a capture: re-arms the base and the decoder state and
    // switches the instance to the layout of the address mode.
    void beginHIDCapture(int bytes, bool feedWaveform);

    void processWord() override { handleWord(); }
    // False when a transaction reached the byte store's end. Inline for a
    // data byte inside a transaction past its address, the word nearly
    // every word is: the word loop stores and counts it without a call.
    bool handleWord() {
        // Tested on the word itself (byte valid, no STOP, START or repeated
        // START): the fields were only just stored.
        const quint32 w = currentWord();
        const int at = m_byteCount;
        if (Q_LIKELY((w & 0x1E00u) == 0x1000u && !m_skipping && !m_expectAddress && at >= 2 &&
                     at < kMaxBytes)) {
            const quint8 byte = quint8(w >> 1);
            const bool nack = (w & 1) != 0;
            m_nackFlags[at] = quint8(nack);
            m_stat->countDataByte(byte, nack);
            m_stat->countTransferByte();
            m_byteTimes[at] = m_runningTime;
            m_bytes[at] = byte;
            m_byteCount = at + 1;
            m_previousByte = byte;
            return true;
        }
        return handleOtherWord();
    }
    // The records of the stored, classified transaction.
    void emitRecord() override;

    // A Latin-1 cell text, held by the caller for the call.
    struct Text {
        Text() = default;
        Text(const char* s);
        // A literal: its length without counting.
        template <int N> Text(const char (&s)[N]) : p(s), n(N - 1) {}
        Text(const char* s, int length) : p(s), n(length) {}
        const char* p = nullptr;
        int n = 0;
    };

    int byteCount() const { return m_byteCount; }
    int lastKind() const { return m_lastKind; }
    bool tenBitRecord() const { return m_tenBitRecord; }

private:
    enum Category : quint8 { kNoCategory, kHidDesc, kReportDesc, kRequestCat, kRegisterCat };
    enum Role : quint8 {
        kNoRole,
        kRegisterAddress,
        kCommandRegister,
        kCommandRole,
        kReportId,
        kDataRegister,
        kLengthField,
        kOutputRegister,
        kReportData,
    };
    struct Entry {
        quint8 category;
        quint8 role;
        quint8 output;
        quint8 reserved;
        int position; // in the stored bytes
    };

    // Any other word: START, STOP, addresses, a full byte store.
    bool handleOtherWord();
    int classify();
    void finishTransaction();
    void clearTransaction();
    void setEntry(int position, quint8 category, quint8 role, bool output = false);
    quint32 addressCell(int nackPosition) const;
    void setHeader(int status, quint32 address, int rw);
    void clearHeader();
    // Appends the record with the header cells as they stand; clearFirst
    // empties them before, unless this is the transaction's first record,
    // which always shows who talked to whom.
    void append(bool clearFirst, Text field, Text info, int position, quint8 kind = 0xFF);
    void appendNote(const char* info);
    void reportDescriptorByte(int position);
    void descriptorByte(int position);

    // Fields of the current word.
    int m_nack = 0, m_byte = 0, m_stop = 0, m_restart = 0, m_start = 0, m_byteValid = 0;

    cHIDOverI2CParam* m_param;
    cHIDOverI2CStat* m_stat;
    quint8* m_bytes;
    quint8* m_nackFlags;
    quint64* m_byteTimes;
    Entry* m_entries;
    int m_entryCount = 0;
    int m_byteCount = 0;
    bool m_inTransfer = false;
    bool m_restarted = false;
    bool m_stopSeen = false;
    bool m_expectAddress = false;
    // Bytes past the store's end are skipped until the next START or STOP.
    bool m_skipping = false;
    quint8 m_previousByte = 0;
    int m_tenBitSecondSeen = 0;
    int m_tenBitAddressTimesTwo = -1;
    int m_savedTenBitAddress = -1;
    bool m_tenBitRecord = false;
    int m_segmentLength = 0;
    int m_writeCount = 0;
    int m_readCount = 0;
    int m_lastKind = -1;
    int m_result = kNotDecoded;

    // Emission state of one transaction.
    int m_status = -1;
    quint32 m_address = 0;
    bool m_hasAddress = false;
    int m_rw = -1;
    quint8 m_kind = 15;
    bool m_readFlag = false;
    int m_recordsEmitted = 0;
    // Descriptor fields and report-descriptor items being assembled.
    int m_descIndex = 0;
    int m_descBytes = 0;
    quint32 m_descValue = 0;
    HIDItemReader m_items;
    // The report data as "XXXX " per 16-bit word, made once per transaction.
    static constexpr int kReportTextCap = (kMaxBytes / 2 + 1) * 5;
    char* m_reportText;
    int m_reportTextLength = 0;

    PAReportRecord m_record;
};
