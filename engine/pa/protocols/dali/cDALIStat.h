#pragma once
// Statistics of a DALI capture: six categories of frames, each with one
// child per counted value (command, level, answer, special code or errored
// frame), every item counting frames with the numbers of their records.
#include "engine/pa/framework/cProtocolStat.h"

#include <QHash>

enum DALIStatCategory {
    kDALIStatShort = 0,
    kDALIStatGroup = 1,
    kDALIStatBroadcast = 2,
    kDALIStatSpecial = 3,
    kDALIStatResponse = 4,
    kDALIStatError = 5,
    kDALIStatCategories = 6,
};

class cDALIStat : public cProtocolStat {
public:
    explicit cDALIStat(PAProtocolInstance* instance);

    void finishCapture() override {}

    // One frame of a category, filed under statRecordNumber; the caller
    // holds mutex(). A category outside 0..5 is ignored.
    void countItem(int value, int category);

private:
    void buildTree() override;

    // Per category, each counted value below kSmallValues: its child's
    // position + 1 (0: none yet) and record slot, read without hashing or
    // touching the child's list. Larger values (an errored frame's bytes)
    // go through the hash.
    static constexpr int kSmallValues = 512;
    struct SmallCount {
        int position;
        int slot;
    };
    SmallCount m_small[kDALIStatCategories][kSmallValues];
    QHash<int, int> m_childAt[kDALIStatCategories];
};
