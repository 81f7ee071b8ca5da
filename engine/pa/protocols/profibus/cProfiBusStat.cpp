/*
 * Sorts PROFIBUS telegrams into a flat list: a root at index 0, then one item per first character,
 * each with its own list of field items. The calls have to follow the telegram: countFirstByte()
 * picks or makes the kind item, countNextByte() adds the later characters, and countTelegramEnd()
 * spreads the telegram over the field items if its length suits its kind. The index of the current
 * item and the character count carry the state from one call to the next.
 */
#include "engine/pa/protocols/profibus/cProfiBusStat.h"

#include "engine/protocols/profibus/ProfiBusVocabulary.h"

#include <QMutexLocker>
#include <cstdio>

namespace {
PTC_STAT makeItem(qint16 id, const char* caption, int key, int count, int bytes) {
    return statItem(id, 0, caption, key, count, bytes);
}

struct FieldTemplate {
    qint16 id;
    const char* caption;
};
// The first row stands twice: its first copy is the "Frame" item.
const FieldTemplate kFields[kProfiBusFieldCount] = {
    {3, "Frame"}, {3, "LE"}, {4, "LEr"}, {5, "DA"}, {6, "SA"}, {7, "FC"}, {10, "DU"}, {11, "FCS"}, {12, "ED"},
};

// The items come out in the order of kFields, which has to stay that of ProfiBusField, because
// countTelegramEnd() indexes this list with the enum values.
QList<PTC_STAT>* makeFieldItems() {
    auto* list = new QList<PTC_STAT>;
    for (const FieldTemplate& f : kFields)
        list->append(makeItem(f.id, f.caption, 0, 0, 0));
    return list;
}


void countItem(PTC_STAT& item, int count, int bytes, int record) {
    item.count += count;
    item.bytes += bytes;
    item.records.append(record);
}
} // namespace

cProfiBusStat::cProfiBusStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    rebuild();
}

void cProfiBusStat::appendRoot() {
    m_current.append(makeItem(1, "ProfiBus", 0, -1, -1));
}

// countFirstByte() searches from index 1 and writes the number of kinds to index 0, so the root
// has to be the first item of the list.
void cProfiBusStat::buildTree() {
    appendRoot();
    m_kindCount = 0;
    m_currentItem = 0;
    m_byteCount = 0;
    statRecordNumber = 0;
}

void cProfiBusStat::countFirstByte(int b) {
    int found = -1;
    for (int i = 1; i < m_current.size(); ++i)
        if (m_current[i].key == b) {
            found = i;
            break;
        }
    if (found < 0) {
        // A tree emptied since the capture started gets its root again, and
        // the root's count of kind items starts over with it.
        if (m_current.isEmpty()) {
            appendRoot();
            m_kindCount = 0;
        }
        // The search goes by key, not by caption, so two characters without a name get two items,
        // both captioned "SD".
        const char* name = b >= 0 && b < 256 ? profiBusStartDelimiterName(b) : nullptr;
        char caption[32];
        if (name)
            std::snprintf(caption, sizeof caption, "%s (%02X)", name, b & 0xFF);
        PTC_STAT kind = makeItem(2, name ? caption : "SD", b, 0, 0);
        kind.children = makeFieldItems();
        m_current.append(kind);
        found = m_current.size() - 1;
        ++m_kindCount;
        m_current[0].subCount = qint16(m_kindCount);
    }
    // Kept as an index, which currentKind() checks against the list size at each use, so a tree
    // emptied in the middle of a telegram gives null and not a stale item.
    m_currentItem = found;
    // buildTree() leaves the number at 0; raising it keeps row 0 out of the record lists.
    if (statRecordNumber == 0)
        statRecordNumber = 1;
    countItem(m_current[found], 1, 1, statRecordNumber);
    // Only the characters after the first are counted here, so an SD1 telegram of six characters
    // ends with 5.
    m_byteCount = 0;
}

void cProfiBusStat::countTelegramEnd(int sd) {
    PTC_STAT* kind = currentKind();
    // The size test covers every f[...] below, whose indexes run up to kProfiBusFieldCount - 1.
    if (!kind || !kind->children || kind->children->size() < kProfiBusFieldCount)
        return;
    QList<PTC_STAT>& f = *kind->children;
    const int record = statRecordNumber;
    const int n = m_byteCount;
    auto counted = [&](int field) { countItem(f[field], 1, 1, record); };
    auto frameAsKind = [&] {
        PTC_STAT& frame = f[kProfiBusFieldFrame];
        ++frame.count;
        // Assigned, not added, because the kind's byte count is already a running total. Two SD1
        // telegrams of 6 counted bytes each take it to 6 and then 12; adding would give 18.
        frame.bytes = kind->bytes;
        frame.records.append(record);
    };
    switch (sd) {
    case kProfiBusSD1Byte:
        if (n != 5)
            return;
        frameAsKind();
        for (int field :
             {kProfiBusFieldDA, kProfiBusFieldSA, kProfiBusFieldFC, kProfiBusFieldFCS, kProfiBusFieldED})
            counted(field);
        break;
    case kProfiBusSD2Byte:
        if (n < 5)
            return;
        frameAsKind();
        for (int field : {kProfiBusFieldLE, kProfiBusFieldLEr, kProfiBusFieldFCS, kProfiBusFieldED})
            counted(field);
        // A short telegram counts just the address and control fields it has room for: with n = 7,
        // DA and SA are counted but FC is not.
        if (n >= 6)
            counted(kProfiBusFieldDA);
        if (n >= 7)
            counted(kProfiBusFieldSA);
        if (n >= 8)
            counted(kProfiBusFieldFC);
        if (n >= 11)
            countItem(f[kProfiBusFieldDU], n - 10, n - 10, record);
        break;
    case kProfiBusSD3Byte:
        // DA, SA and FC, 8 data characters, FCS and ED make the 13 characters that follow the
        // first one.
        if (n != 13)
            return;
        frameAsKind();
        for (int field : {kProfiBusFieldDA, kProfiBusFieldSA, kProfiBusFieldFC})
            counted(field);
        countItem(f[kProfiBusFieldDU], 8, 8, record);
        counted(kProfiBusFieldFCS);
        counted(kProfiBusFieldED);
        break;
    case kProfiBusSD4Byte:
        if (n != 3)
            return;
        frameAsKind();
        for (int field : {kProfiBusFieldDA, kProfiBusFieldSA, kProfiBusFieldED})
            counted(field);
        break;
    case kProfiBusSCByte:
        // This telegram is a single character, so there is no length to test and no other field to
        // count.
        countItem(f[kProfiBusFieldFrame], 1, 1, record);
        break;
    default:
        break;
    }
}
