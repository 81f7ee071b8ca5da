/*
 * Counts frames, identifiers, data bytes and errors into a flat list that grows as each kind first
 * appears. countFrame finds or creates the group and sub-item of a frame, then countIdentifier
 * counts in the sub-item's own child list and remembers the item it used. countDataBytes, called
 * later for the same frame, uses that memory to skip a search. Places are kept as list positions,
 * which hold because items are only appended here; buildTree resets them together with the tree.
 */
#include "engine/pa/protocols/can/cCANStat.h"

#include "engine/pa/protocols/can/CANNames.h"

#include <QMutexLocker>
#include <cstdio>
#include <cstring>

namespace {
// Overload and error frames use their frame kind as the group key, so findKey(kind) finds the
// group itself for 4 and 5 but a format sub-item for 0..3.
constexpr int kDataGroup = 6, kRemoteGroup = 7, kOverloadGroup = 4, kErrorFrameGroup = 5, kErrorState = 8;

PTC_STAT makeItem(int key, const char* caption, int subCount, int count, int bytes) {
    return statItem(-1, subCount, caption, key, count, bytes);
}

// The identifier is made unsigned first, so a negative one cannot spill into the sub-item half.
// Identifier 0x123 under sub-item 1 becomes 0x100000123, apart from the same number under sub-item
// 0.
quint64 idKey(int subKey, int identifier) {
    return quint64(quint32(subKey)) << 32 | quint32(identifier);
}
} // namespace

cCANStat::cCANStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    rebuild();
}

cCANStat::~cCANStat() {
    rebuild();
}

// Expects an empty list, because the root must land at index 0. The lookup tables are cleared here
// as well, since their positions refer to the previous tree.
void cCANStat::buildTree() {
    PTC_STAT root = makeItem(0, "CAN Bus", 0, -1, -1);
    root.id = 1;
    m_current.append(root);
    m_idIndex.clear();
    std::memset(m_keyAt, 0, sizeof m_keyAt);
    std::memset(m_smallIdAt, 0, sizeof m_smallIdAt);
    for (IdPlace& p : m_idCache)
        p = IdPlace{};
    m_lastIdSub = -1;
    m_byteKind = -1;
    m_byteSub = m_byteGroup = m_byteIdItem = -1;
}

// Returns a list index or -1. The remembered place counts only if the item there still has the
// key; otherwise the list is searched. Index 0 is skipped in both ways because the root shares key
// 0 with the base-format data sub-item.
int cCANStat::findKey(int key) const {
    if (key >= 0 && key < kKeyPlaces) {
        const int at = m_keyAt[key];
        if (at > 0 && at < m_current.size() && m_current.at(at).key == key)
            return at;
    }
    for (int i = 1; i < m_current.size(); ++i)
        if (m_current.at(i).key == key)
            return i;
    return -1;
}

// Sub-items have a subCount of 0, so the walk back passes them: with "Data Frames" at 1 and its
// formats at 2 and 3, both 2 and 3 give 1.
int cCANStat::groupOf(int index) const {
    for (int i = index - 1; i > 0; --i)
        if (m_current.at(i).subCount != 0)
            return i;
    return 0;
}

void cCANStat::appendItem(const PTC_STAT& item) {
    m_current.append(item);
    if (item.key >= 0 && item.key < kKeyPlaces)
        m_keyAt[item.key] = m_current.size() - 1;
}

void cCANStat::appendGroup(int key, const char* caption, int subCount, int bytes) {
    appendItem(makeItem(key, caption, subCount, 0, bytes));
    m_current[0].subCount = qint16(m_current.size());
}

// Looks in the direct table for short identifiers, otherwise in the cache slot and then the hash.
// The table holds position + 1, so an unused entry of 0 turns into -1 and leads to a new item.
int cCANStat::countIdentifier(int subIndex, int identifier, bool dataFrame) {
    PTC_STAT& sub = m_current[subIndex];
    const bool small = sub.key >= 0 && sub.key < 4 && identifier >= 0 && identifier < kSmallIds;
    const quint64 k = idKey(sub.key, identifier);
    IdPlace& cached = m_idCache[cacheSlot(k)];
    int at = small             ? m_smallIdAt[sub.key][identifier] - 1
             : cached.key == k ? cached.at
                               : m_idIndex.value(k, -1);
    if (at < 0) {
        if (!sub.children)
            sub.children = new QList<PTC_STAT>;
        char caption[16];
        std::snprintf(caption, sizeof caption, "ID(%X)", unsigned(identifier));
        sub.children->append(makeItem(identifier, caption, 0, 0, dataFrame ? 0 : -1));
        at = sub.children->size() - 1;
        // Short identifiers go into the hash too, because countDataBytes searches there when the
        // frame counted last is a different one.
        m_idIndex.insert(k, at);
        if (small)
            m_smallIdAt[sub.key][identifier] = at + 1;
    }
    // A colliding identifier simply replaces the cached one; the hash still holds both.
    if (!small)
        cached = IdPlace{k, at};
    m_lastIdSub = sub.key;
    m_lastId = identifier;
    m_lastIdAt = at;
    PTC_STAT& item = (*sub.children)[at];
    ++item.count;
    item.records.append(statRecordNumber);
    return at;
}

void cCANStat::countFrame(int kind, int identifier) {
    if (kind < 0 || kind > 5)
        return;
    // The window may have emptied the tree (a statistics reset): the root
    // comes back before anything is counted into it.
    if (Q_UNLIKELY(m_current.isEmpty()))
        restartTree();
    const bool dataFrame = kind <= 1;
    int index = findKey(kind);
    // The first frame of a group creates the group with both formats at once, so a later frame of
    // the other format finds its sub-item ready. A first frame of kind 3 after the root alone puts
    // the group at 1 and the formats at 2 and 3, and index becomes 1 + 1 + 1 = 3.
    if (index < 0) {
        int subNumber = 0;
        switch (kind) {
        case 0:
        case 1:
            appendGroup(kDataGroup, "Data Frames", 2, 0);
            subNumber = kind;
            break;
        case 2:
        case 3:
            appendGroup(kRemoteGroup, "Remote Frames", 2, 0);
            subNumber = kind - 2;
            break;
        case 4:
            appendGroup(kOverloadGroup, "Overload Frames", 0, 0);
            break;
        default:
            appendGroup(kErrorFrameGroup, "Error Frames", 0, 0);
            break;
        }
        const int group = m_current.size() - 1;
        const int subCount = m_current.at(group).subCount;
        const int firstKey = kind <= 1 ? 0 : 2;
        for (int j = 0; j < subCount; ++j)
            appendItem(makeItem(firstKey + j, j ? "Extend Format" : "Base Format", 0, 0, 0));
        // References into the list are taken only after the last append, which may move the items.
        PTC_STAT& g = m_current[group];
        ++g.count;
        g.records.append(statRecordNumber);
        if (subCount == 0)
            return;
        index = group + subNumber + 1;
        PTC_STAT& sub = m_current[index];
        ++sub.count;
        sub.records.append(statRecordNumber);
        countIdentifier(index, identifier, dataFrame);
        return;
    }
    PTC_STAT& item = m_current[index];
    ++item.count;
    item.records.append(statRecordNumber);
    // Kinds 4 and 5 stop here: the item just counted is already the group, and they have no
    // identifier.
    if (kind >= 4)
        return;
    countIdentifier(index, identifier, dataFrame);
    PTC_STAT& group = m_current[groupOf(index)];
    ++group.count;
    group.records.append(statRecordNumber);
}

// Takes the identifier before the kind, the reverse of countFrame; both are ints, so the compiler
// does not notice a swap.
void cCANStat::countDataBytes(int identifier, int kind, int n) {
    if (m_byteSub >= m_current.size() || m_byteGroup >= m_current.size())
        m_byteSub = -1; // the tree was emptied under the cached places
    // A missing identifier item forces a new search on each call, so one created later is picked
    // up.
    if (kind != m_byteKind || identifier != m_byteId || m_byteSub < 0 || m_byteIdItem < 0) {
        const int sub = findKey(kind);
        if (sub < 0)
            return;
        m_byteKind = kind;
        m_byteId = identifier;
        m_byteSub = sub;
        m_byteGroup = groupOf(sub);
        m_byteIdItem = kind == m_lastIdSub && identifier == m_lastId
                           ? m_lastIdAt
                           : m_idIndex.value(idKey(kind, identifier), -1);
    }
    m_current[m_byteSub].bytes += n;
    m_current[m_byteGroup].bytes += n;
    // The decoder counts a frame before its bytes, so the item exists; a
    // byte without one is counted in its sub-item and group only.
    if (m_byteIdItem >= 0)
        (*m_current[m_byteSub].children)[m_byteIdItem].bytes += n;
}

void cCANStat::countError(int code) {
    if (code < 0 || code > 7)
        return;
    if (Q_UNLIKELY(m_current.isEmpty()))
        restartTree();
    int group = findKey(kErrorState);
    if (group < 0) {
        appendGroup(kErrorState, "Error State", 7, -1);
        group = m_current.size() - 1;
        for (int j = 1; j <= 7; ++j)
            appendItem(makeItem(kErrorState + j, canErrorNames[j], 0, 0, -1));
    }
    if (code == 0)
        return;
    PTC_STAT& g = m_current[group];
    ++g.count;
    g.records.append(statRecordNumber);
    // Relies on the seven error items directly following their group in code order: code 3 is at
    // group + 3, with key 11 and the text "SRR".
    PTC_STAT& item = m_current[group + code];
    ++item.count;
    item.records.append(statRecordNumber);
}
