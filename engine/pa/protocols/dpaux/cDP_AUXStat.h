#pragma once
// Statistics of a DisplayPort AUX capture: one item per kind of request and
// reply, with a child per DPCD address, I2C request kind or reply code, each
// counting transactions and the report rows they were counted at.
#include "engine/pa/framework/cProtocolStat.h"

#include <vector>

enum {
    kDPAUXStatNativeWrite = 0,
    kDPAUXStatNativeRead = 1,
    kDPAUXStatI2cFirst = 2, // I2C request kind k at 2 + k
    kDPAUXStatNativeReply = 8,
    kDPAUXStatI2cReply = 9,
    kDPAUXStatUnknown = 10,
    kDPAUXStatItems = 11,
};

// The eleven top-level items in tree order.
const PTC_STAT* dpAuxStatTemplates();

class cDP_AUXStat : public cProtocolStat {
public:
    explicit cDP_AUXStat(PAProtocolInstance* instance);

    void finishCapture() override {}

    // Callers hold mutex().
    // kind: 0 write, 1 read, 10 another command.
    void countNativeRequest(int address, int kind);
    // kind: the id of the matched request kind, 8 for none.
    void countI2cRequest(int kind);
    // code: the reply code (native) or the whole reply command byte (I2C).
    void countReply(int code, bool i2c);

    // The first child of the item with this key, else the number of children.
    int findChild(int key, int item) const;

protected:
    void settleCounts() override;
    void discardCounts() override;

private:
    void buildTree() override;
    // Counts a transaction into the item's child with key; caption(buffer)
    // names a child made for it, so only a new key pays for its text.
    template <class Caption> void count(int item, int key, Caption caption);

    // Child position + 1 by key (0: none yet), grown to the largest key
    // seen: a native address has one of 2^20 keys, too many children to
    // search at every row. A position is checked before use.
    std::vector<int> m_childAt[kDPAUXStatItems];
    // The counts kept beside the tree, by item and child position, and the
    // record group of each child with its item: a count touches these and
    // the record log, not the items, which are written when the tree is read.
    struct ChildFigures {
        int count = 0;
        int group = -1;
    };
    std::vector<ChildFigures> m_childFigures[kDPAUXStatItems];
    int m_itemCount[kDPAUXStatItems] = {};
};
