#pragma once
// Statistics of a USB 1.1 capture: a root item followed by one item per
// distinct PID in order of first appearance, each with seven field children
// that count the packets (and bytes) of that PID.
#include "engine/pa/framework/cProtocolStat.h"

class cUSB11Stat : public cProtocolStat {
public:
    explicit cUSB11Stat(PAProtocolInstance* instance);

    void finishCapture() override { clearCounters(); }

    // Callers hold mutex().
    // The first byte of a packet (its PID).
    void beginPacket(int pid);
    // Every later byte of the packet (inline: it is called per byte).
    void countByte() {
        if (m_currentItem >= m_current.size())
            return;
        ++m_current[m_currentItem].bytes;
        ++m_packetBytes;
    }
    // After the packet's record was appended.
    void endPacket(int pid);

    int pidItemCount() const { return m_pidItems; }

private:
    void buildTree() override;

    int m_pidItems = 0;
    int m_currentItem = 0;
    int m_packetBytes = 0;
    qint16 m_pidAt[256] = {};
};
