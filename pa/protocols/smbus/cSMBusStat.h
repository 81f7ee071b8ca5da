#pragma once
// Statistics of an SMBus capture: per slave address its packets and bytes,
// read/write, acknowledge and length figures with the records that counted;
// also the ASCII text of the packet being decoded, which the decoder copies
// into its records.
#include "pa/framework/cProtocolStat.h"

#include <QString>

class cSMBusStat : public cProtocolStat {
public:
    static constexpr int kAsciiCapacity = 1024; // 1023 characters and the zero

    explicit cSMBusStat(PAProtocolInstance* instance);
    // The same tree under another root caption, with that root's bytes
    // figure after a rebuild (-1 is blank): the PMBus module counts alike.
    cSMBusStat(PAProtocolInstance* instance, const char* rootCaption, int rootBytes);
    ~cSMBusStat() override;

    // Frees the tree and leaves the root item alone; takes the mutex.
    void rebuild() override;
    void finishCapture() override { clearCounters(); }

    // The counting operations below are called by the decoder, which holds
    // mutex() for the whole chunk it decodes.
    // The first byte of a packet; a new address gets its three items.
    void countAddressByte(quint8 byte, bool notAcknowledged, bool named);
    void countDataByte(quint8 byte, bool notAcknowledged);
    // Before each record: the packet's length figures.
    void countPacketEnd();
    void appendAsciiByte(quint8 byte) {
        if (m_asciiLength < kAsciiCapacity - 1) {
            m_ascii[m_asciiLength++] = (byte >= 0x20 && byte <= 0x7E) ? char(byte) : '.';
            m_ascii[m_asciiLength] = 0;
        }
    }
    // The characters from start to the end less trim (when positive); empty
    // for a start outside that range.
    QString asciiSlice(int start, int trim) const;
    void clearAscii() {
        m_asciiLength = 0;
        m_ascii[0] = 0;
    }

    // The main report's record count the items file their records under.
    int recordLink() const { return statRecordNumber; }
    void setRecordLink(int n) { statRecordNumber = n; }
    int addressCount() const { return m_addressCount; }
    int currentAddressItem() const { return m_currentItem; }
    bool currentIsRead() const { return m_currentIsRead; }
    int asciiLength() const { return m_asciiLength; }
    const char* asciiText() const { return m_ascii; }

private:
    // The current address item's detail list when it is complete, else null.
    QList<PTC_STAT>* currentDetails();

    const char* m_rootCaption = "SMBus Bus";
    int m_rootBytes = 0;
    int m_addressCount = 0;
    int m_currentItem = -1;
    bool m_currentIsRead = false;
    int m_asciiLength = 0;
    char m_ascii[kAsciiCapacity];
};
