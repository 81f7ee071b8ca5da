/*
 * Counts frames in a two-level tree: one top item per category and, below it, one child per
 * distinct value, created when that value is first counted. countItem finds the child by its
 * position, from an array for small values and from a hash for the others. The positions hold only
 * for the current tree, so buildTree clears both lookups. statRecordNumber has to be set before
 * countItem is called.
 */
#include "engine/pa/protocols/dali/cDALIStat.h"

#include "engine/pa/protocols/dali/DALITables.h"

#include <QMutexLocker>
#include <cstdio>
#include <cstring>

namespace {
// A copy of a table row with no figure for bytes.
PTC_STAT makeItem(int row, int key) {
    PTC_STAT s = daliStatItems()[row];
    s.key = key;
    s.count = 0;
    s.bytes = -1;
    return s;
}
} // namespace

cDALIStat::cDALIStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    std::memset(m_small, 0, sizeof m_small);
    rebuild();
}

void cDALIStat::buildTree() {
    for (int c = 0; c < kDALIStatCategories; ++c) {
        m_current.append(makeItem(kDALIStatTopRows[c], 0));
        m_childAt[c].clear();
        std::memset(m_small[c], 0, sizeof m_small[c]);
    }
}

void cDALIStat::countItem(int value, int category) {
    if (category < 0 || category >= kDALIStatCategories)
        return;
    // The window may have emptied the tree (a statistics reset): it is
    // rebuilt before anything is counted into it.
    if (Q_UNLIKELY(m_current.size() != kDALIStatCategories))
        restartTree();
    PTC_STAT& parent = m_current[category];
    // A new child list starts empty, so the old positions are dropped with it; otherwise they
    // would index past its end.
    if (!parent.children) {
        parent.children = new QList<PTC_STAT>;
        m_childAt[category].clear();
        std::memset(m_small[category], 0, sizeof m_small[category]);
    }
    const bool small = value >= 0 && value < kSmallValues;
    // Positions are stored plus one, so a zeroed entry reads as -1, no child yet, and a stored 1
    // as index 0.
    int at = small ? m_small[category][value].position - 1 : m_childAt[category].value(value, -1);
    if (at < 0) {
        char caption[64];
        const char* format = category == kDALIStatResponse ? "0x%02Xh"
                             : category == kDALIStatError  ? "Error = 0x%04Xh"
                                                           : "CMD %d";
        std::snprintf(caption, sizeof caption, format, value);
        PTC_STAT child = makeItem(category + 2, value);
        child.setCaption(caption);
        parent.children->append(child);
        at = parent.children->size() - 1;
        // The slot is requested for the element inside the list, because append stored a copy of
        // the local child.
        if (small)
            m_small[category][value] = {at + 1, recordSlot((*parent.children)[at])};
        else
            m_childAt[category].insert(value, at);
    }
    const int record = statRecordNumber;
    ++parent.count;
    fileRecord(parent, record);
    // Fetched after the append, which may move the list's elements.
    PTC_STAT& child = (*parent.children)[at];
    ++child.count;
    if (small && record >= 0)
        fileInSlot(m_small[category][value].slot, record);
    else
        fileRecord(child, record);
}
