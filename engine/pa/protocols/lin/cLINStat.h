#pragma once
// Statistics of a LIN capture: one item per protected identifier counting
// its frames, each with a "Data Cnt" child counting the bytes after the PID.
// Until the first PID the tree holds the placeholder item "ID".
#include "engine/pa/framework/cProtocolStat.h"

class cLINStat : public cProtocolStat {
public:
    explicit cLINStat(PAProtocolInstance* instance);

    void finishCapture() override {}

    // Callers hold mutex().
    // One frame of a PID (its byte, 0-255), filed under statRecordNumber.
    void countPid(int pid);
    // One byte after the PID of a frame; nothing without the PID's item.
    // A frame's bytes are counted together, when another PID or record
    // number comes or the tree is read.
    void countDataByte(int pid) {
        if (pid == m_pendingPid && statRecordNumber == m_pendingRecord) {
            ++m_pendingBytes;
            return;
        }
        flushDataBytes();
        m_pendingPid = pid;
        m_pendingRecord = statRecordNumber;
        m_pendingBytes = 1;
    }

    int pidItemCount() const { return m_pidItems; }

private:
    void buildTree() override;

    void clearPositions();
    void settleCounts() override { flushDataBytes(); }
    void flushDataBytes();

    int m_pendingPid = -1;
    int m_pendingRecord = 0;
    int m_pendingBytes = 0;

    int m_pidItems = 0;
    // Position + 1 of each PID's item in the list (0: none), and how many
    // PIDs have one: a byte's item is found without hashing.
    int m_itemAt[256];
    int m_mapped = 0;
};
