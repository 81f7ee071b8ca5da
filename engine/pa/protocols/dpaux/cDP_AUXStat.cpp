/*
 * Counts AUX transactions into a tree of eleven fixed items whose children are made as new keys
 * turn up. The three public count methods choose item, key and caption, and count() finds or makes
 * the child, raises plain counters beside the tree and files the report row. settleCounts() later
 * copies those counters into the tree. The side tables mirror the order of the children, so
 * whatever rebuilds the tree must clear them too, and statRecordNumber must be set before a count.
 */
#include "engine/pa/protocols/dpaux/cDP_AUXStat.h"

#include "engine/protocols/dpaux/DPAUXNames.h"

#include <QMutexLocker>
#include <cstdio>

namespace {
// Native addresses are 20 bits: every key up to there has a place.
constexpr int kMaxIndexedKey = 0xFFFFF;

struct StatTemplates {
    PTC_STAT items[kDPAUXStatItems];
    StatTemplates() {
        // The native requests, the I2C-over-AUX kinds in table order, then
        // the replies and the rest.
        const char* captions[kDPAUXStatItems] = {};
        captions[kDPAUXStatNativeWrite] = dpaux::requestName(8, dpaux::Spelling::Statistics);
        captions[kDPAUXStatNativeRead] = dpaux::requestName(9, dpaux::Spelling::Statistics);
        // The loop runs 8 - 2 = 6 times and fills items 2 to 7, so item 2 + k carries the name of
        // I2C request kind k.
        for (int k = 0; k < kDPAUXStatNativeReply - kDPAUXStatI2cFirst; ++k)
            captions[kDPAUXStatI2cFirst + k] =
                dpaux::requestName(dpaux::requestKindCommand(k), dpaux::Spelling::Statistics);
        captions[kDPAUXStatNativeReply] = "Native Aux Reply";
        captions[kDPAUXStatI2cReply] = "I2C Reply";
        captions[kDPAUXStatUnknown] = "Unknown";
        for (int i = 0; i < kDPAUXStatItems; ++i)
            items[i] = statItem(i == kDPAUXStatUnknown ? 1 : 0, 0, captions[i], 0, 0, 0);
    }
};
} // namespace

const PTC_STAT* dpAuxStatTemplates() {
    // Built at the first call and shared by later ones. buildTree() copies the items from it, and
    // count() copies the start values of each new child.
    static const StatTemplates templates;
    return templates.items;
}

cDP_AUXStat::cDP_AUXStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    // While this body runs the object already is a cDP_AUXStat, so a virtual call made on the way
    // reaches the buildTree() below; from the base constructor it would not.
    rebuild();
}

void cDP_AUXStat::buildTree() {
    const PTC_STAT* t = dpAuxStatTemplates();
    for (int i = 0; i < kDPAUXStatItems; ++i)
        m_current.append(t[i]);
    // The new items have no children yet, so positions remembered for an earlier tree must go with
    // it.
    discardCounts();
}

void cDP_AUXStat::discardCounts() {
    for (int i = 0; i < kDPAUXStatItems; ++i) {
        m_childAt[i].clear();
        m_childFigures[i].clear();
        m_itemCount[i] = 0;
    }
}

void cDP_AUXStat::settleCounts() {
    // An emptied tree has no items to write to; the counters stay as they are.
    if (m_current.size() != kDPAUXStatItems)
        return;
    for (int i = 0; i < kDPAUXStatItems; ++i) {
        const std::vector<ChildFigures>& figures = m_childFigures[i];
        // An item that counted nothing keeps the figures of its template.
        if (figures.empty())
            continue;
        PTC_STAT& parent = m_current[i];
        parent.count = m_itemCount[i];
        parent.bytes = -1;
        if (!parent.children)
            continue;
        QList<PTC_STAT>& children = *parent.children;
        // Position k means the same child in both lists; the smaller size keeps the loop inside
        // each of them.
        const int n = qMin(children.size(), int(figures.size()));
        for (int k = 0; k < n; ++k) {
            children[k].count = figures[size_t(k)].count;
            children[k].bytes = -1;
        }
    }
}

int cDP_AUXStat::findChild(int key, int item) const {
    // Without a child list the number of children is 0, so 0 also means "not found" here.
    if (item < 0 || item >= m_current.size() || !m_current[item].children)
        return 0;
    const QList<PTC_STAT>& children = *m_current[item].children;
    if (item < kDPAUXStatItems && key >= 0 && size_t(key) < m_childAt[item].size()) {
        // Places are stored plus one: entry 1 is child 0, and entry 0 becomes -1, not seen yet.
        // The child's own key is compared as well, so an outdated place falls through to the
        // search.
        const int at = m_childAt[item][size_t(key)] - 1;
        if (at >= 0 && at < children.size() && children[at].key == key)
            return at;
    }
    for (int i = 0; i < children.size(); ++i)
        if (children[i].key == key)
            return i;
    return children.size();
}

template <class Caption> void cDP_AUXStat::count(int item, int key, Caption caption) {
    if (item < 0 || item >= kDPAUXStatItems)
        return;
    // The window may have emptied the tree (a statistics reset).
    if (Q_UNLIKELY(m_current.size() != kDPAUXStatItems))
        restartTree();
    std::vector<ChildFigures>& figures = m_childFigures[item];
    std::vector<int>& places = m_childAt[item];
    // Every child has its figures, in the children's order: a place found
    // here needs no look at the child itself.
    int at = key >= 0 && size_t(key) < places.size() ? places[size_t(key)] - 1 : -1;
    // Taken for the first count of a key, and at every count for a key outside 0 to
    // kMaxIndexedKey, which gets no remembered place.
    if (Q_UNLIKELY(at < 0 || size_t(at) >= figures.size())) {
        PTC_STAT& parent = m_current[item];
        if (!parent.children)
            parent.children = new QList<PTC_STAT>;
        QList<PTC_STAT>& children = *parent.children;
        at = findChild(key, item);
        // The bound limits how far one key can make the table grow.
        if (key >= 0 && key <= kMaxIndexedKey) {
            if (size_t(key) >= places.size())
                places.resize(size_t(key) + 1, 0);
            // For a new key this is the position the append below will give the child.
            places[size_t(key)] = at + 1;
        }
        if (at == children.size()) {
            PTC_STAT child = dpAuxStatTemplates()[item];
            child.key = key;
            char text[64];
            child.setCaption(caption(text, int(sizeof text)));
            children.append(child);
        }
        if (size_t(at) >= figures.size())
            figures.resize(size_t(at) + 1);
    }
    ChildFigures& f = figures[size_t(at)];
    ++m_itemCount[item];
    ++f.count;
    const int record = statRecordNumber;
    if (Q_UNLIKELY(f.group < 0 || record < 0)) {
        // Taken after the append above, since appending can move the elements of a list.
        PTC_STAT* pair[] = {&m_current[item], &(*m_current[item].children)[at]};
        // A negative record number is filed with item and child directly, and the child's group
        // stays as it was.
        if (record < 0) {
            fileRecord(*pair[0], record);
            fileRecord(*pair[1], record);
            return;
        }
        // The group joins the item and the child, so later counts of this child file one record
        // for both.
        f.group = recordGroup(pair, 2);
    }
    fileInGroup(f.group, record);
}

void cDP_AUXStat::countNativeRequest(int address, int kind) {
    // The text is made only for a new child; address 0x100 becomes "00100h". Under the unknown
    // item the children are still kept apart by address, though they share one caption.
    count(kind, address, [address, kind](char* text, int n) -> const char* {
        if (kind == kDPAUXStatUnknown)
            return "Native Aux Unknown";
        std::snprintf(text, size_t(n), "%05Xh", unsigned(address));
        return text;
    });
}

void cDP_AUXStat::countI2cRequest(int kind) {
    const char* caption =
        kind >= 0 && kind < kDpAuxRequestKindCount ? dpAuxRequestKinds[kind].name : "I2C Unknown";
    // Kind 8, no match, lands on 8 + 2 = 10, which is kDPAUXStatUnknown.
    count(kind + kDPAUXStatI2cFirst, kind, [caption](char*, int) { return caption; });
}

void cDP_AUXStat::countReply(int code, bool i2c) {
    const char* caption = i2c ? dpaux::replyName(uint32_t(code), true) : dpaux::auxReplyName(uint32_t(code));
    // An I2C reply is keyed by its whole byte, so two bytes that differ in any bit get separate
    // children.
    count(i2c ? kDPAUXStatI2cReply : kDPAUXStatNativeReply, code, [caption](char*, int) { return caption; });
}
