/*
 * Counts frames into one flat list whose rows shift as new addresses appear. For each address,
 * countDestination and countSource find or create the item and keep its row, and countLength then
 * adds the length set beforehand to the children of the row it is given. Two hashes hold an
 * address's place within its group, and the header rows turn that place into a row number. Before
 * errors or addresses are counted, ensureTree rebuilds the list if its size does not fit the item
 * counters.
 */
#include "engine/pa/protocols/t1s/cXBaseT1SStat.h"

namespace {

// The fixed items below the root, as the tree starts.
const PTC_STAT& rootTemplate() {
    static const PTC_STAT root = statItem(1, 11, "10BaseT1S", 0, -1, -1);
    return root;
}

struct ItemTemplate {
    int id, subCount;
    const char* caption;
    int count;
};
const ItemTemplate t1sStatTemplates[] = {
    {4, 4, "Error:", -1},        {5, 0, "Frame Error", 0}, {6, 0, "Not In Table", 0},
    {7, 0, "Preamble Error", 0}, {8, 0, "CRC Error", 0},   {2, 0, "Destination Address", 0},
    {3, 0, "Source Address", 0},
};

// An address item's children: the first taken twice, its first copy named
// after the address.
const ItemTemplate t1sAddressChildren[] = {
    {10, 5, "Data length", 0}, {11, 0, "<= 64", 0},   {12, 0, "<= 256", 0},
    {13, 0, "<= 512", 0},      {14, 0, "<= 1024", 0}, {15, 0, "> 1024", 0},
};

// Gives the index into an address item's children, where 0 counts the frames and 1 is the total
// over all lengths: 64 gives 2, 65 gives 3 and 1025 gives 6.
int bucketOf(int length) {
    if (length < 65)
        return 2;
    if (length < 257)
        return 3;
    if (length < 513)
        return 4;
    if (length < 1025)
        return 5;
    return 6;
}

} // namespace

cXBaseT1SStat::cXBaseT1SStat(PAProtocolInstance* instance) : cProtocolStat(instance) {}

void cXBaseT1SStat::addressText(quint64 address, char* out) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int k = 0; k < 6; ++k) {
        const int b = int((address >> (8 * (5 - k))) & 0xFF);
        *out++ = kDigits[b >> 4];
        *out++ = kDigits[b & 15];
        if (k < 5)
            *out++ = '-';
    }
    *out = 0;
}

void cXBaseT1SStat::clearPositions() {
    m_frameLength = 0;
    m_srcHeaderRow = 7;
    m_destItemCount = m_srcItemCount = 0;
    m_destRow = m_srcRow = 0;
    m_destIndex.clear();
    m_srcIndex.clear();
}

void cXBaseT1SStat::buildTree() {
    clearPositions();
    m_current.append(rootTemplate());
    for (const ItemTemplate& t : t1sStatTemplates)
        m_current.append(statItem(t.id, t.subCount, t.caption, 0, t.count, -1));
}

void cXBaseT1SStat::discardCounts() {
    clearPositions();
}

void cXBaseT1SStat::ensureTree() {
    // The window may have emptied the tree (a statistics reset).
    if (m_current.size() != 8 + m_destItemCount + m_srcItemCount || m_current.isEmpty()) {
        // buildTree appends to the list and clears both hashes, so the old items must go first and
        // no stored place outlives its row.
        freeStatItemList(&m_current);
        buildTree();
    }
}

void cXBaseT1SStat::countErrors(quint8 errorFlags) {
    if (errorFlags == 0)
        return;
    ensureTree();
    fileRecord(m_current[kErrorRow], statRecordNumber);
    // Bit 2 format, 1 not in table, 0 preamble, 3 FCS -> rows 2..5.
    static const int kBitOfRow[4] = {2, 1, 0, 3};
    // Flags 0x09 reach rows 4 and 5: bit 0 at k = 2 and bit 3 at k = 3.
    for (int k = 0; k < 4; ++k) {
        if (!(errorFlags & (1u << kBitOfRow[k])))
            continue;
        PTC_STAT& item = m_current[kErrorRow + 1 + k];
        ++item.count;
        fileRecord(item, statRecordNumber);
    }
}

PTC_STAT cXBaseT1SStat::addressItem(int id, quint64 address) const {
    char text[18];
    addressText(address, text);
    PTC_STAT item = statItem(id, 0, text, 0, 0, -1);
    item.children = new QList<PTC_STAT>;
    item.children->append(statItem(10, 5, text, 0, 0, -1));
    for (const ItemTemplate& t : t1sAddressChildren)
        item.children->append(statItem(t.id, t.subCount, t.caption, 0, 0, -1));
    return item;
}

int cXBaseT1SStat::findDestinationRow(quint64 address) const {
    const auto it = m_destIndex.constFind(address);
    // An unknown address yields the source header's row, which is also where its item is to be
    // inserted. With two destinations that is row 9, while place 1 is row 8.
    return it == m_destIndex.constEnd() ? m_srcHeaderRow : kDestinationHeaderRow + 1 + it.value();
}

int cXBaseT1SStat::findSourceRow(quint64 address) const {
    const auto it = m_srcIndex.constFind(address);
    return it == m_srcIndex.constEnd() ? int(m_current.size()) : m_srcHeaderRow + 1 + it.value();
}

void cXBaseT1SStat::countDestination(quint64 address) {
    ensureTree();
    m_destRow = findDestinationRow(address);
    // A new destination goes last among the destinations, before the
    // source header.
    if (m_destRow >= m_srcHeaderRow) {
        m_current.insert(m_srcHeaderRow, addressItem(2, address));
        m_destIndex.insert(address, m_destItemCount);
        // m_destRow still holds the header's old row, which is now the new item's. The sources
        // move down one row too, so a source row found earlier no longer fits.
        ++m_srcHeaderRow;
        newAddress(kDestinationHeaderRow, ++m_destItemCount);
    }
    countAt(m_destRow);
}

void cXBaseT1SStat::countSource(quint64 address) {
    ensureTree();
    m_srcRow = findSourceRow(address);
    if (m_srcRow >= m_current.size()) {
        m_current.append(addressItem(3, address));
        m_srcIndex.insert(address, m_srcItemCount);
        newAddress(m_srcHeaderRow, ++m_srcItemCount);
    }
    countAt(m_srcRow);
}

// Call it once the item is in the list: the root's subCount is taken from the list's new size.
void cXBaseT1SStat::newAddress(int headerRow, int items) {
    // The header counts its different addresses.
    PTC_STAT& header = m_current[headerRow];
    header.subCount = qint16(items);
    ++header.count;
    m_current[0].subCount = qint16(m_current.size() - 1);
}

void cXBaseT1SStat::countAt(int row) {
    // The field itself is raised from 0 to 1, so a countLength that follows files the frame under
    // 1 as well.
    if (statRecordNumber == 0)
        statRecordNumber = 1;
    PTC_STAT& item = m_current[row];
    ++item.count;
    fileRecord(item, statRecordNumber);
}

void cXBaseT1SStat::countLength(int row) {
    if (m_current.size() <= 1 || m_frameLength == 0 || row < 0 || row >= m_current.size())
        return;
    QList<PTC_STAT>* children = m_current[row].children;
    if (!children || children->size() < 7)
        return;
    PTC_STAT& frames = (*children)[0];
    ++frames.count;
    fileRecord(frames, statRecordNumber);
    // A length of 100 adds one frame and 100 bytes to child 1 and to child 3. A negative byte
    // total starts from 0.
    for (const int k : {1, bucketOf(m_frameLength)}) {
        PTC_STAT& c = (*children)[k];
        ++c.count;
        c.bytes = (c.bytes < 0 ? 0 : c.bytes) + m_frameLength;
        fileRecord(c, statRecordNumber);
    }
}
