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
    void countDataByte(int pid);

    int pidItemCount() const { return m_pidItems; }

private:
    void buildTree() override;

    void clearPositions();

    int m_pidItems = 0;
    // Position + 1 of each PID's item in the list (0: none), and how many
    // PIDs have one: a byte's item is found without hashing.
    int m_itemAt[256];
    int m_mapped = 0;
};
