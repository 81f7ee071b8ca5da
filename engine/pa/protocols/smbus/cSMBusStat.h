#pragma once
// Statistics of an SMBus capture: per slave address its packets and bytes,
// read/write, acknowledge and length figures with the records that counted;
// also the ASCII text of the packet being decoded, which the decoder copies
// into its records.
#include "engine/pa/framework/cProtocolStat.h"

#include <QString>
#include <algorithm>
#include <QVector>

class cSMBusStat : public cProtocolStat {
public:
    static constexpr int kAsciiCapacity = 1024; // 1023 characters and the zero

    explicit cSMBusStat(PAProtocolInstance* instance);
    // The same tree under another root caption, with that root's bytes
    // figure after a rebuild (-1 is blank): the PMBus module counts alike.
    cSMBusStat(PAProtocolInstance* instance, const char* rootCaption, int rootBytes);
    ~cSMBusStat() override;

    // The root item alone; every counter back to 0.
    void buildTree() override;
    void finishCapture() override { clearCounters(); }

    // The counting operations below are called by the decoder, which holds
    // mutex() for the whole chunk it decodes.
    // The first byte of a packet; a new address gets its three items.
    void countAddressByte(quint8 byte, bool notAcknowledged, bool named);
    // Data bytes are counted in batches: the figures reach the tree at the
    // next address byte, packet end or flushCounts(), which the decoder
    // calls before it lets go of the mutex.
    void countDataByte(quint8, bool notAcknowledged) { ++m_pendingData[notAcknowledged ? 1 : 0]; }
    void flushCounts() {
        if (m_pendingData[0] | m_pendingData[1])
            applyDataCounts();
    }
    // The decoder's chunk is done: the counts reach the figures the tree
    // is settled from when read.
    void endChunk() { flushCounts(); }
    // Before each record: the packet's length figures.
    void countPacketEnd();
    void appendAsciiByte(quint8 byte) {
        if (m_asciiLength < kAsciiCapacity - 1) {
            m_ascii[m_asciiLength++] = (byte >= 0x20 && byte <= 0x7E) ? char(byte) : '.';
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
    // Zero-terminated here rather than per appended byte.
    const char* asciiText() const {
        m_ascii[m_asciiLength] = 0;
        return m_ascii;
    }

protected:
    void settleCounts() override;
    void discardCounts() override;

private:
    // An address's items: the address, Read, Write, then its details.
    static constexpr int kItems = 3 + 13;
    static constexpr int kBuckets = 5;
    // The figures of an address's items, kept in one block beside the tree
    // and written into it when it is read: counting a packet touches only
    // these and the record log, not the items' own memory.
    struct Figures {
        int position = -1; // of the address item in the tree; -1: none yet
        bool filedAck = false, filedNack = false;
        qint32 count[kItems] = {};
        qint32 bytes[kItems] = {};
        // Record groups, -1 until first used: the address byte's by
        // read * 2 + not acknowledged; the packet end's by acknowledge data,
        // not-acknowledge data and length bucket.
        int addressGroup[4] = {-1, -1, -1, -1};
        int endGroup[2][2][kBuckets];
        Figures() { std::fill_n(&endGroup[0][0][0], 2 * 2 * kBuckets, -1); }
    };

    // The items of the address item at position, in Figures order.
    void itemsAt(int position, PTC_STAT** items);
    int makeGroup(const Figures& f, const int* which, int n);
    void applyDataCounts();
    void addDataCounts(Figures* f, bool read, int ack, int nack);
    void resetFigures();

    const char* m_rootCaption = "SMBus Bus";
    int m_rootBytes = 0;
    int m_addressCount = 0;
    int m_currentItem = -1;
    bool m_currentIsRead = false;
    int m_pendingData[2] = {0, 0}; // acknowledged, not acknowledged
    Figures m_figures[128];        // by 7-bit address
    Figures* m_currentFigures = nullptr;
    QVector<quint8> m_addresses; // with figures, in tree order
    int m_asciiLength = 0;
    mutable char m_ascii[kAsciiCapacity];
};
