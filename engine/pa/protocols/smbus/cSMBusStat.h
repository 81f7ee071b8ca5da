#pragma once
// Statistics of an SMBus capture: per slave address its packets and bytes,
// read/write, acknowledge and length figures with the records that counted;
// also the ASCII text of the packet being decoded, which the decoder copies
// into its records.
#include "engine/pa/framework/cProtocolStat.h"

#include <QString>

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
    // The decoder's chunk is done: the counts reach the tree, and the items
    // of the current address are looked up afresh at their next use (the
    // window may change the tree once the mutex is let go).
    void endChunk() {
        flushCounts();
        forgetItems();
    }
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
    static constexpr int kDetailItems = 13;
    // The items of an address, looked up once per chunk instead of once per
    // count: the decoder holds the mutex for its whole chunk, so they stay
    // put until endChunk() or rebuild().
    struct Items {
        quint32 generation = 0; // valid while it equals m_generation
        int position = -1;
        PTC_STAT* address = nullptr; // null: no complete address item
        PTC_STAT* readWrite[2] = {}; // Write, Read
        PTC_STAT* details[kDetailItems] = {};
    };

    // The current address item's detail list when it is complete, else null.
    QList<PTC_STAT>* currentDetails();
    // e for the address item at m_currentItem.
    void lookUp(Items& e);
    // The current address's items, looked up again after endChunk().
    const Items& items() {
        if (!m_items) {
            lookUp(m_loose);
            m_items = &m_loose;
        }
        return *m_items;
    }
    void forgetItems() {
        ++m_generation;
        m_items = nullptr;
    }
    void applyDataCounts();

    const char* m_rootCaption = "SMBus Bus";
    int m_rootBytes = 0;
    int m_addressCount = 0;
    int m_currentItem = -1;
    bool m_currentIsRead = false;
    int m_pendingData[2] = {0, 0}; // acknowledged, not acknowledged
    Items m_byAddress[128];        // by 7-bit address
    Items m_loose;                 // the current item's, when not found by address
    const Items* m_items = nullptr;
    quint32 m_generation = 1;
    int m_asciiLength = 0;
    char m_ascii[kAsciiCapacity];
};
