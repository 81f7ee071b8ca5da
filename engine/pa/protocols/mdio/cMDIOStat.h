#pragma once
// Statistics of an MDIO capture: a root "MDIO Bus" item, then per PHY
// address (in the order they first appear) a group of five items: the PHY
// item, with the children "PHYADDR", "Data/Address", "Data" and "Address",
// and the operation items "Read", "Write", "Address" and "Read Inc.".
// Every item counts its frames and two bytes a frame.
#include "engine/pa/framework/cProtocolStat.h"

class cMDIOStat : public cProtocolStat {
public:
    explicit cMDIOStat(PAProtocolInstance* instance);

    void finishCapture() override {}

    // One completed frame of a PHY (its frame and its two data bytes),
    // filed under statRecordNumber; the caller holds mutex().
    void countFrame(int st, int phy, int op);

    int phyCount() const { return m_phyCount; }

private:
    void buildTree() override;
    void settleCounts() override;
    void discardCounts() override;
    // The index of the PHY's group in the list, made when new.
    int groupOf(int phy);

    // A PHY's figures, kept beside the tree and written into it when it is
    // read; a frame's items are filed by one record group per kind of frame.
    struct PhyCounts {
        int at = 0; // the group's index in the list + 1; 0: none yet
        int frames = 0, data = 0, address = 0;
        int op[5] = {}; // by offset in the group: 1 Read, 2 Write, 3 Address, 4 Read Inc.
        int recordGroup[5][2];
    };
    void clearCounts();

    int m_phyCount = 0;
    PhyCounts m_phy[32];
};
