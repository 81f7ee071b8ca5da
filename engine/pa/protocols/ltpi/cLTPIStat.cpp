/*
 * Counts decoded records in a flat pre-order list, where an item is followed by its whole subtree
 * and stores the number of its direct children. Lookups walk siblings by skipping subtrees, and an
 * insertion shifts all later indexes. Error-free frames are counted along a lane, group and code
 * path that a small cache remembers as indexes; frames with errors go under the Error item
 * instead. Adding an item below a parent empties that cache.
 */
#include "engine/pa/protocols/ltpi/cLTPIStat.h"

#include "engine/pa/protocols/ltpi/LTPINames.h"

namespace {
const char* const kGroupCaptions[4] = {"K28.5", "K28.6", "K28.7", "Unknown"};
const char* const kErrorCaptions[4] = {"CRC Error", "Symbol Error", "Disparity Error", "Incomplete Packet"};

// Follows the kind ranges of ltpiFrameKind(): 0-1 for K28.5, 2-4 for K28.6, 5-6 for K28.7, and the
// rest Unknown.
int groupOfKind(int kind) {
    return kind <= 1 ? 0 : kind <= 4 ? 1 : kind <= 6 ? 2 : 3;
}
} // namespace

cLTPIStat::cLTPIStat(PAProtocolInstance* instance) : cProtocolStat(instance) {}

void cLTPIStat::buildTree() {
    m_cacheCount = 0;
}

// Steps over one subtree per direct child, recursively. With Tx (1 child), group (1 child), leaf
// and Rx at indexes 0-3, skipSubtree(0) returns 3.
int cLTPIStat::skipSubtree(int index) const {
    int next = index + 1;
    for (int k = m_current.at(index).subCount; k > 0 && next < m_current.size(); --k)
        next = skipSubtree(next);
    return next;
}

int cLTPIStat::findTop(int key) const {
    for (int i = 0; i < m_current.size(); i = skipSubtree(i))
        if (m_current.at(i).key == key)
            return i;
    return -1;
}

int cLTPIStat::findChild(int parent, int key) const {
    if (parent < 0 || parent >= m_current.size())
        return -1;
    int i = parent + 1;
    for (int k = m_current.at(parent).subCount; k > 0 && i < m_current.size(); --k) {
        if (m_current.at(i).key == key)
            return i;
        i = skipSubtree(i);
    }
    return -1;
}

int cLTPIStat::addItem(int parent, int key, const char* caption, int level) {
    PTC_STAT item = statItem(level, 0, caption ? caption : "", key, 0, 0);
    if (parent < 0) {
        m_current.append(item);
        return m_current.size() - 1;
    }
    return insertChild(parent, item);
}

int cLTPIStat::insertChild(int parent, const PTC_STAT& item) {
    // The insertion moves every item from its position on, so a cached index could then name the
    // wrong item.
    m_cacheCount = 0;
    // Behind the parent's whole subtree, so the item becomes the last child and its ancestors keep
    // their indexes.
    const int at = skipSubtree(parent);
    m_current.insert(at, item);
    // Only the direct parent counts the child; higher ancestors reach it through the recursion.
    ++m_current[parent].subCount;
    return at;
}

void cLTPIStat::countItem(int index, int row, bool error) {
    PTC_STAT& s = m_current[index];
    // Tested before the increment, so the rows filed are the first kRowCap ones.
    const bool file = s.count < kRowCap;
    if (s.count < kCountCap)
        ++s.count;
    // bytes holds the number of records with errors; like count, it stops at its cap instead of
    // overflowing.
    if (error && s.bytes < kCountCap)
        ++s.bytes;
    // Every count files a row, so the count tells the list's length up
    // to the cap.
    if (file)
        fileRecord(s, row);
}

int cLTPIStat::countNamedChild(int parent, int key, const char* caption, int level, int row, bool error) {
    int i = parent < 0 ? findTop(key) : findChild(parent, key);
    if (i < 0)
        i = addItem(parent, key, caption, level);
    countItem(i, row, error);
    return i;
}

int cLTPIStat::countChild(int parent, int key, int level, int row, bool error) {
    int i = parent < 0 ? findTop(key) : findChild(parent, key);
    if (i < 0)
        i = addItem(parent, key, ltpiCodeText(key).toLatin1().constData(), level);
    countItem(i, row, error);
    return i;
}

void cLTPIStat::countFrame(int lane, int frameKind, int statKey, quint64 recordIndex, int errorMask) {
    const int row = int(recordIndex);
    if (m_current.isEmpty()) {
        addItem(-1, 0, "Tx", 1);
        addItem(-1, 1, "Rx", 1);
        addItem(-1, 2, "Error", 1);
        m_cacheCount = 0;
    }
    if (errorMask == 0) {
        const int laneKey = lane != 0 ? 1 : 0;
        for (int c = 0; c < m_cacheCount; ++c) {
            const CachedPath& p = m_cache[c];
            if (p.lane == laneKey && p.kind == frameKind && p.key == statKey) {
                for (int i : p.items)
                    countItem(i, row, false);
                return;
            }
        }
        const int top = countNamedChild(-1, laneKey, laneKey ? "Rx" : "Tx", 1, row, false);
        const int g = groupOfKind(frameKind);
        const int group = countNamedChild(top, g, kGroupCaptions[g], 2, row, false);
        const int leaf = countChild(group, statKey, 3, row, false);
        // A new item cleared the cache; the ones before it kept their place.
        int slot;
        if (m_cacheCount < kCacheSize) {
            slot = m_cacheCount++;
        } else {
            slot = m_cacheNext;
            m_cacheNext = (m_cacheNext + 1) % kCacheSize;
        }
        m_cache[slot] = {laneKey, frameKind, statKey, {top, group, leaf}};
        return;
    }
    const int error = countNamedChild(-1, 2, "Error", 1, row, true);
    // Each set bit counts under its own child: a mask of 5 adds one to Error, one to CRC Error and
    // one to Disparity Error.
    for (int b = 0; b < 4; ++b) {
        if (!(errorMask & (1 << b)))
            continue;
        const int top = findTop(2);
        const int child = countNamedChild(top < 0 ? error : top, b, kErrorCaptions[b], 2, row, true);
        countChild(child, statKey, 3, row, true);
    }
}

void cLTPIStat::countTunnelEvent(int channel, int eventCode, int row, bool error) {
    int top = findTop(channel);
    if (top < 0)
        top = addItem(-1, channel, ltpiChannelName(channel).toLatin1().constData(), 1);
    countItem(top, row, error);
    countChild(top, eventCode, 3, row, error);
}
