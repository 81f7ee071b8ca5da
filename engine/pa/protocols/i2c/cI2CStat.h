#pragma once
// Address statistics of an I2C capture: per bus address its transfers,
// read/write, acknowledge and length counters with the numbers of the records
// that contributed; also the ASCII text of the transfer being decoded.
#include "engine/pa/framework/cProtocolStat.h"

class cI2CStat : public cProtocolStat {
public:
    static constexpr int kAsciiCapacity = 65536 + 1;

    explicit cI2CStat(PAProtocolInstance* instance);
    ~cI2CStat() override;

    void buildTree() override;
    void finishCapture() override { clearCounters(); }

    // An address byte of a 7- or 8-bit transfer, or a completed 10-bit
    // address passed as address x 2 with width 10.
    void countAddress(quint16 addressByte, bool nack, int width);
    // The first byte of a 10-bit read after a repeated START.
    void countRestartAddress(quint16 addressTimesTwo, quint8 byte, bool nack);
    // Data bytes are counted in batches: the figures reach the tree at the
    // next address, transfer end or flushCounts(), which the decoder calls
    // before it lets go of the mutex.
    inline void countDataByte(quint8, bool nack) { ++m_pendingData[nack ? 1 : 0]; }
    void flushCounts() {
        if (m_pendingData[0] | m_pendingData[1])
            applyDataCounts();
    }
    void countTransferEnd();
    inline void appendAscii(quint8 byte) {
        m_ascii[m_asciiLength++] = (byte >= 0x20 && byte <= 0x7E) ? char(byte) : '.';
        m_ascii[m_asciiLength] = 0;
    }

    // A byte counted in the transfer's length without a character, for a
    // module that shows no ASCII text (its transfers may outgrow the text).
    inline void countLengthByte() { ++m_asciiLength; }

    const char* ascii() const { return m_ascii; }
    int asciiLength() const { return m_asciiLength; }
    void resetAscii() {
        m_asciiLength = 0;
        m_ascii[0] = 0;
    }
    int addressCount() const { return m_addressCount; }
    // recordNumber of the statistics is the base's statRecordNumber.

protected:
    // For a module of the family with its own root caption; bitCaptions puts
    // the width before the address ("7 bit Address: 15").
    cI2CStat(PAProtocolInstance* instance, const char* rootCaption, bool bitCaptions);

private:
    int findAddress(int address) const;
    void applyDataCounts();
    void countInto(int position, bool nack);

    int m_addressCount = 0;
    int m_currentIndex = 0;
    int m_currentRead = 0;
    int m_asciiLength = 0;
    char* m_ascii;
    int m_pendingData[2] = {0, 0}; // acknowledged, not acknowledged
    const char* m_rootCaption = "I2C Bus";
    bool m_bitCaptions = false;
};
