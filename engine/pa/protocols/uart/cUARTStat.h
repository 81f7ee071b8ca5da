#pragma once
// Statistics of a UART capture: one item per line ("UART Tx", "UART Rx"),
// each with a "Data" heading and one child per received value in order of
// first appearance, counting characters with the numbers of the records
// they went into.
#include "engine/pa/framework/cProtocolStat.h"

#include <vector>

class cUARTStat : public cProtocolStat {
public:
    explicit cUARTStat(PAProtocolInstance* instance);

    void finishCapture() override {}

    // The data width the value captions are formatted by (the decoder's mask).
    void setDataMask(quint32 mask) { m_dataMask = mask; }
    quint32 dataMask() const { return m_dataMask; }

    // One character of a line (0 Tx, 1 Rx); the caller holds mutex().
    void countCharacter(int value, int channel);
    // The n characters of one line, all filed under the same record.
    void countLine(const quint16* values, int n, int channel);
    // Position of the value's child in the channel item's list; the next free
    // position when the value has none yet.
    int findValueItem(int value, int channel) const;
    int valueItemCount(int channel) const { return m_valueItemCount[channel & 1]; }

private:
    void buildTree() override;
    void settleCounts() override;

    quint32 m_dataMask = 0xFF;
    int m_valueItemCount[2] = {1, 1};
    // Per masked value and channel: its child's position (0: none yet), the
    // record number last filed, the characters not yet in the child's count
    // and its record slot. A character is counted through its value alone,
    // touching no child, which each character would otherwise.
    struct ValueCount {
        int position;
        int lastRecord;
        int pending;
        int slot;
    };
    std::vector<ValueCount> m_byValue[2];
    // The value of each child position, for settling the counts.
    std::vector<int> m_valueAt[2];
    int m_lastLineRecord[2] = {-1, -1};
};
