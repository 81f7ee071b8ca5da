/*
 * Counts an SMBus capture per slave address in Figures blocks kept beside the statistics tree,
 * which settleCounts later copies into the tree's items. countAddressByte picks the block that the
 * following data bytes and countPacketEnd add to; data bytes wait in m_pendingData until the next
 * address byte, packet end or flush. Address bytes and packet ends with text also file the current
 * record number under a group of items, made on first use and then reused by its number.
 * resetFigures drops positions and group numbers together, since both refer to the tree being
 * replaced.
 */
#include "engine/pa/protocols/smbus/cSMBusStat.h"

#include "engine/pa/protocols/i2c/I2CVocabulary.h"

#include <QMutexLocker>
#include <cstdio>

namespace {
using namespace I2CDetail;

PTC_STAT rootItem(const char* caption, int bytes) {
    return statItem(1, 0, caption, 0, -1, bytes);
}

// Places in Figures: the address item, Read, Write, then the details.
constexpr int kRead = 1;
constexpr int kWrite = 2;
constexpr int detail(int k) {
    return 3 + k;
}
} // namespace

cSMBusStat::cSMBusStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    m_ascii[0] = 0;
}

// Only the pointer to the caption is kept, so the string must outlive the object.
cSMBusStat::cSMBusStat(PAProtocolInstance* instance, const char* rootCaption, int rootBytes)
    : cProtocolStat(instance), m_rootCaption(rootCaption), m_rootBytes(rootBytes) {
    m_ascii[0] = 0;
}

cSMBusStat::~cSMBusStat() {
    rebuild();
}

// Appends the root without clearing first, so m_current has to be empty here: countAddressByte
// takes index 0 for the root.
void cSMBusStat::buildTree() {
    m_current.append(rootItem(m_rootCaption, m_rootBytes));
    resetFigures();
    clearAscii();
    statRecordNumber = 0;
}

// Visits just the blocks listed in m_addresses, not all 128, so the list may be cleared only after
// the loop.
void cSMBusStat::resetFigures() {
    for (quint8 address : m_addresses)
        m_figures[address] = Figures();
    m_addresses.clear();
    m_currentFigures = nullptr;
    m_currentItem = -1;
    m_pendingData[0] = m_pendingData[1] = 0;
    m_addressCount = 0;
}

void cSMBusStat::discardCounts() {
    // The items, their slots and groups are about to go.
    resetFigures();
}

// The pointers lead into m_current and a child list, so they are fetched anew for each use and not
// kept across an append.
void cSMBusStat::itemsAt(int position, PTC_STAT** items) {
    static_assert(kItems == 3 + kDetailCount, "one figure per item");
    items[0] = &m_current[position];
    items[kRead] = &m_current[position + 1];
    items[kWrite] = &m_current[position + 2];
    QList<PTC_STAT>& d = *m_current[position].children;
    for (int k = 0; k < kDetailCount; ++k)
        items[detail(k)] = &d[k];
}

int cSMBusStat::makeGroup(const Figures& f, const int* which, int n) {
    PTC_STAT* items[kItems];
    itemsAt(f.position, items);
    PTC_STAT* chosen[kItems];
    for (int i = 0; i < n; ++i)
        chosen[i] = items[which[i]];
    return recordGroup(chosen, n);
}

// Figures are assigned, not added, so settling twice leaves the same tree.
void cSMBusStat::settleCounts() {
    flushCounts();
    for (quint8 address : m_addresses) {
        const Figures& f = m_figures[address];
        // Index 0 is the root, so an address item sits at 1 or later, with Read and Write in the
        // two places behind it.
        const int p = f.position;
        // Only the tree these figures were counted for.
        if (p < 1 || p + 2 >= m_current.size() || m_current.at(p).key != address ||
            !m_current.at(p).children || m_current.at(p).children->size() < kDetailCount)
            continue;
        PTC_STAT* items[kItems];
        itemsAt(p, items);
        for (int i = 0; i < kItems; ++i) {
            items[i]->count = f.count[i];
            items[i]->bytes = f.bytes[i];
        }
        // The total is derived, after the loop has copied the block's own values: one count per
        // address byte, and the acknowledged plus the not acknowledged bytes.
        items[detail(kAckTotal)]->count = f.count[0];
        items[detail(kAckTotal)]->bytes = f.bytes[detail(kAck)] + f.bytes[detail(kNack)];
    }
}

// Bit 0 of the byte is the direction, the upper seven the address: 0xA1 is a read from 0x50. The
// shift leaves at most 127, which stays inside m_figures.
void cSMBusStat::countAddressByte(quint8 byte, bool notAcknowledged, bool named) {
    // The previous packet's data bytes are added after this byte's figures:
    // the sums are the same, and the wide update below does not read back
    // the narrow stores the batch has just made (a stalled load per packet).
    Figures* const previous = m_currentFigures;
    const bool previousRead = m_currentIsRead;
    const int pendingAck = m_pendingData[0];
    const int pendingNack = m_pendingData[1];
    m_pendingData[0] = m_pendingData[1] = 0;
    m_currentIsRead = byte & 1;
    const int address = byte >> 1;
    Figures& f = m_figures[address];
    clearAscii();
    if (f.position < 0) {
        if (m_current.isEmpty())
            m_current.append(rootItem(m_rootCaption, -1));
        // Taken before the append, so it is the new address item's index: 1 for the first address,
        // 4 for the second, as each adds three items.
        f.position = m_current.size();
        char caption[64] = {};
        if (named)
            std::snprintf(caption, sizeof caption, "%d bit Address: %02X", 7, address);
        PTC_STAT item = statItemFromTemplate(kI2CAddressItemTemplate[0], caption);
        item.key = address;
        item.children = newAddressDetailList();
        m_current.append(item);
        m_current.append(statItemFromTemplate(kI2CAddressItemTemplate[1]));
        m_current.append(statItemFromTemplate(kI2CAddressItemTemplate[2]));
        ++m_addressCount;
        m_current[0].subCount = qint16(m_addressCount);
        PTC_STAT* items[kItems];
        itemsAt(f.position, items);
        // The block starts from the template's figures because settleCounts overwrites the items
        // with it.
        for (int i = 0; i < kItems; ++i) {
            f.count[i] = items[i]->count;
            f.bytes[i] = items[i]->bytes;
        }
        m_addresses.append(quint8(address));
    }
    m_currentFigures = &f;
    m_currentItem = f.position;
    // With no record written yet the link is 0; the byte is then filed under record 1.
    if (statRecordNumber == 0)
        statRecordNumber = 1;
    ++f.count[0];
    ++f.count[m_currentIsRead ? kRead : kWrite];
    // The item right behind kAck or kNack is raised with it, so the order of these constants
    // matters.
    const int top = notAcknowledged ? kNack : kAck;
    ++f.bytes[detail(top)];
    ++f.bytes[detail(top + 1)];
    (notAcknowledged ? f.filedNack : f.filedAck) = true;
    int& group = f.addressGroup[(m_currentIsRead ? 2 : 0) + (notAcknowledged ? 1 : 0)];
    if (Q_UNLIKELY(group < 0)) {
        const int which[] = {0, m_currentIsRead ? kRead : kWrite, detail(top), detail(top + 1),
                             detail(kAckTotal)};
        group = makeGroup(f, which, 5);
    }
    fileInGroup(group, statRecordNumber);
    // previous may be the same block as f when an address repeats; the sums still hold, as they
    // are plain additions.
    if (previous && (pendingAck | pendingNack))
        addDataCounts(previous, previousRead, pendingAck, pendingNack);
}

// Data bytes that arrive before any address byte have no block and are dropped.
void cSMBusStat::applyDataCounts() {
    const int ack = m_pendingData[0];
    const int nack = m_pendingData[1];
    m_pendingData[0] = m_pendingData[1] = 0;
    if (m_currentFigures)
        addDataCounts(m_currentFigures, m_currentIsRead, ack, nack);
}

// For a read with 3 acknowledged and 1 refused byte, the address and Read gain 4 bytes each, the
// two kAck items 3 and the two kNack items 1.
void cSMBusStat::addDataCounts(Figures* f, bool read, int ack, int nack) {
    f->bytes[0] += ack + nack;
    f->bytes[read ? kRead : kWrite] += ack + nack;
    f->bytes[detail(kAck)] += ack;
    f->bytes[detail(kAckData)] += ack;
    f->bytes[detail(kNack)] += nack;
    f->bytes[detail(kNackData)] += nack;
}

// The packet's length is its collected text length, so a packet without data adds no length
// figures. The text stays until the next address byte; a second call before that would count it
// again.
void cSMBusStat::countPacketEnd() {
    flushCounts();
    const int n = m_asciiLength;
    Figures* f = m_currentFigures;
    if (n <= 0 || !f)
        return;
    ++f->count[detail(kLength)];
    f->bytes[detail(kLength)] += n;
    const int bucket = lengthBucket(n);
    ++f->count[detail(bucket)];
    f->bytes[detail(bucket)] += n;
    // The data items file once the address was counted under their side.
    int& group = f->endGroup[f->filedAck ? 1 : 0][f->filedNack ? 1 : 0][bucket - kBucket16];
    // The flags stay set for the address until a reset, not per packet. They are part of the
    // group's index, so a newly set flag selects another group instead of changing an existing
    // one.
    if (Q_UNLIKELY(group < 0)) {
        int which[4];
        int k = 0;
        if (f->filedAck)
            which[k++] = detail(kAckData);
        if (f->filedNack)
            which[k++] = detail(kNackData);
        which[k++] = detail(kLength);
        which[k++] = detail(bucket);
        group = makeGroup(*f, which, k);
    }
    fileInGroup(group, statRecordNumber);
}

// With 10 characters, start 2 and trim 3 give the 5 characters from index 2 to 6. The length is
// passed along, so no terminating zero is needed.
QString cSMBusStat::asciiSlice(int start, int trim) const {
    const int end = qMax(0, m_asciiLength - (trim > 0 ? trim : 0));
    if (start < 0 || start > end)
        return QString();
    return QString::fromLatin1(m_ascii + start, end - start);
}
