#pragma once
// Statistics of an SPI capture: an "SDI" and an "SDO" item counting packets
// and words, each with one child per distinct word value in the order the
// values were first seen. Values are counted as received, before a
// bit-order reversal.
#include "engine/pa/framework/cProtocolStat.h"

class cSPIStat : public cProtocolStat {
public:
    // A list of record numbers stops growing here, a channel's word count
    // at kWordCap.
    static constexpr int kRowCap = 9999999;
    static constexpr int kWordCap = 0x7FFFFFF;

    explicit cSPIStat(PAProtocolInstance* instance);

    // The capture's end leaves the counts and the record number alone.
    void finishCapture() override {}

    // The word width the captions are made for ("%04X" above 8 bits).
    void setWordBits(int bits) { m_wordBits = bits; }
    // One packet's received words, filed under statRecordNumber (the row
    // its SDI record gets); the caller holds mutex().
    void countPacket(const quint8* sdi, const quint8* sdo, int n);

    int valueCount(int channel) const { return m_valueCount[channel & 1]; }

private:
    void buildTree() override;
    // The value items' counts, kept beside the tree, into it.
    void settleCounts() override;
    void discardCounts() override;
    void countChannel(int channel, const quint8* words, int n);

    struct ValueAt {
        int position; // in the channel's children + 1; 0: none yet
        int slot;     // record slot of the child
        int filed;    // record numbers filed into it
        int count;    // occurrences, written into the child by settleCounts
    };
    ValueAt m_valueAt[2][256];
    // The value of each child, by position.
    quint8 m_valueOf[2][256];
    int m_valueCount[2] = {0, 0};
    int m_channelFiled[2] = {0, 0};
    int m_lastRow[2] = {-1, -1};
    int m_wordBits = 8;
};
