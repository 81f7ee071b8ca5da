/*
 * Counts received characters per line and per value into a two-item tree, one item for Tx and one
 * for Rx. Counting goes through a flat table indexed by the masked value, which remembers where
 * the value's child stands and collects its pending count. The children's own counts lag behind
 * until settleCounts() moves the pending numbers over. Child positions, the table and the position
 * list must therefore stay in step, and buildTree() resets them together.
 */
#include "engine/pa/protocols/uart/cUARTStat.h"

#include <QMutexLocker>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int kValueSpace = 0x10000; // values of up to 16 data bits

PTC_STAT makeItem(qint16 id, const char* caption, int key, int count, int bytes) {
    return statItem(id, 0, caption, key, count, bytes);
}

// Templates: 1 "UART Tx", 2 "UART Rx" (counted channel items), 3 "Data".
PTC_STAT channelItem(int channel) {
    return makeItem(qint16(channel + 1), channel ? "UART Rx" : "UART Tx", 0, 0, -1);
}
} // namespace

cUARTStat::cUARTStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    // The table covers each 16-bit value, so a masked value is a valid index without a further
    // check. Position 0 can mean "none yet" because the "Data" heading takes that place in the
    // child list.
    m_byValue[0].assign(kValueSpace, ValueCount{0, -1, 0, -1});
    m_byValue[1].assign(kValueSpace, ValueCount{0, -1, 0, -1});
}

void cUARTStat::buildTree() {
    for (int ch = 0; ch < 2; ++ch) {
        PTC_STAT item = channelItem(ch);
        item.children = new QList<PTC_STAT>;
        item.children->append(makeItem(3, "Data", 0, -1, -1));
        m_current.append(item);
        m_valueItemCount[ch] = 1;
        // Only the values the last tree counted have anything to clear.
        for (int value : m_valueAt[ch])
            m_byValue[ch][size_t(value)] = ValueCount{0, -1, 0, -1};
        // The single entry stands for the heading, so that an index in this list equals the
        // child's position.
        m_valueAt[ch].assign(1, 0);
        m_lastLineRecord[ch] = -1;
    }
}

int cUARTStat::findValueItem(int value, int channel) const {
    const int ch = channel & 1;
    if (m_valueItemCount[ch] <= 1)
        return m_valueItemCount[ch];
    // The same masking as in countLine(), or the lookup would miss values counted with bits above
    // the data width.
    const int at = m_byValue[ch][quint32(value) & m_dataMask & (kValueSpace - 1)].position;
    return at > 0 ? at : m_valueItemCount[ch];
}

void cUARTStat::countCharacter(int value, int channel) {
    const quint16 v = quint16(value);
    countLine(&v, 1, channel);
}

void cUARTStat::countLine(const quint16* values, int n, int channel) {
    if (n <= 0)
        return;
    const int ch = channel & 1;
    // The window may have emptied the tree (a statistics reset): it is
    // rebuilt before anything is counted into it.
    if (Q_UNLIKELY(m_current.size() != 2 || !m_current[0].children || !m_current[1].children))
        restartTree();
    PTC_STAT& item = m_current[ch];
    QList<PTC_STAT>& children = *item.children;
    const int record = statRecordNumber;
    item.count += n;
    // Several calls may count into the same record; the channel item files its number once.
    if (m_lastLineRecord[ch] != record) {
        m_lastLineRecord[ch] = record;
        fileRecord(item, record);
    }
    ValueCount* const byValue = m_byValue[ch].data();
    const quint32 mask = m_dataMask & (kValueSpace - 1);
    for (int k = 0; k < n; ++k) {
        // With a mask of 0x7F, a received 0xC1 is counted as 0x41.
        const int key = int(quint32(values[k]) & mask);
        ValueCount& c = byValue[key];
        if (c.position <= 0) {
            char caption[64];
            const char* format = m_dataMask <= 0xFF    ? " Data: %02X"
                                 : m_dataMask <= 0xFFF ? " Data: %03X"
                                                       : " Data: %04X";
            std::snprintf(caption, sizeof caption, format, key);
            // The child starts at 0, since its characters arrive through the pending count.
            // Appending may move the children, so they are reached by position, while the
            // reference c points into the table and stays valid.
            children.append(makeItem(item.id, caption, key, 0, -1));
            c.position = children.size() - 1;
            ++m_valueItemCount[ch];
            m_valueAt[ch].push_back(key);
            c.slot = recordSlot(children[c.position]);
        }
        ++c.pending;
        // A value repeated within a record files the record once: for "AAB", A gets two pending
        // characters but one record entry.
        if (c.lastRecord != record) {
            c.lastRecord = record;
            if (Q_LIKELY(record >= 0))
                fileInSlot(c.slot, record);
            else
                fileRecord(children[c.position], record);
        }
    }
}

void cUARTStat::settleCounts() {
    for (int ch = 0; ch < 2; ++ch) {
        const std::vector<int>& valueAt = m_valueAt[ch];
        // A tree the window emptied takes nothing: its counts went with it.
        QList<PTC_STAT>* children = ch < m_current.size() ? m_current[ch].children : nullptr;
        const bool same = children && children->size() == int(valueAt.size());
        // Starts at 1 to pass over the heading, which counts nothing.
        for (size_t i = 1; i < valueAt.size(); ++i) {
            ValueCount& c = m_byValue[ch][size_t(valueAt[i])];
            if (c.pending) {
                if (same)
                    (*children)[int(i)].count += c.pending;
                // Cleared whether or not a child took it, so that the next settling cannot add it
                // again.
                c.pending = 0;
            }
        }
    }
}
