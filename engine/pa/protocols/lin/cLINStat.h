#pragma once
// Statistics of a LIN capture: one item per protected identifier counting
// its frames, each with a "Data Cnt" child counting the bytes after the PID.
// Until the first PID the tree holds the placeholder item "ID".
#include "engine/pa/framework/cProtocolStat.h"

#include <QHash>

class cLINStat : public cProtocolStat {
public:
    explicit cLINStat(PAProtocolInstance* instance);

    void finishCapture() override {}

    // Callers hold mutex().
    // One frame of a PID, filed under statRecordNumber.
    void countPid(int pid);
    // One byte after the PID of a frame; nothing without the PID's item.
    void countDataByte(int pid);

    int pidItemCount() const { return m_pidItems; }

private:
    void buildTree() override;

    int m_pidItems = 0;
    QHash<int, int> m_itemAt; // PID -> position in the list
};
