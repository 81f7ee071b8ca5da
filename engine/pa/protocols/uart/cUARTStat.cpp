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
    m_position[0].assign(kValueSpace, 0);
    m_position[1].assign(kValueSpace, 0);
}

void cUARTStat::buildTree() {
    for (int ch = 0; ch < 2; ++ch) {
        PTC_STAT item = channelItem(ch);
        item.children = new QList<PTC_STAT>;
        item.children->append(makeItem(3, "Data", 0, -1, -1));
        m_current.append(item);
        m_valueItemCount[ch] = 1;
        std::fill(m_position[ch].begin(), m_position[ch].end(), 0);
        m_lastRecord[ch].assign(1, -1);
        m_pendingCount[ch].assign(1, 0);
        m_slot[ch].assign(1, -1);
        m_lastLineRecord[ch] = -1;
    }
}

int cUARTStat::findValueItem(int value, int channel) const {
    const int ch = channel & 1;
    if (m_valueItemCount[ch] <= 1)
        return m_valueItemCount[ch];
    const int at = m_position[ch][quint32(value) & m_dataMask & (kValueSpace - 1)];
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
    if (m_lastLineRecord[ch] != record) {
        m_lastLineRecord[ch] = record;
        fileRecord(item, record);
    }
    std::vector<int>& position = m_position[ch];
    std::vector<int>& last = m_lastRecord[ch];
    std::vector<int>& pending = m_pendingCount[ch];
    std::vector<int>& slot = m_slot[ch];
    for (int k = 0; k < n; ++k) {
        const int key = int(quint32(values[k]) & m_dataMask & (kValueSpace - 1));
        int i = position[key];
        if (i <= 0) {
            char caption[64];
            const char* format = m_dataMask <= 0xFF    ? " Data: %02X"
                                 : m_dataMask <= 0xFFF ? " Data: %03X"
                                                       : " Data: %04X";
            std::snprintf(caption, sizeof caption, format, key);
            children.append(makeItem(item.id, caption, key, 0, -1));
            i = children.size() - 1;
            position[key] = i;
            ++m_valueItemCount[ch];
            last.push_back(-1);
            pending.push_back(0);
            slot.push_back(recordSlot(children[i]));
        }
        ++pending[size_t(i)];
        if (last[size_t(i)] != record) {
            last[size_t(i)] = record;
            if (Q_LIKELY(record >= 0))
                fileInSlot(slot[size_t(i)], record);
            else
                fileRecord(children[i], record);
        }
    }
}

void cUARTStat::settleCounts() {
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<int>& pending = m_pendingCount[ch];
        // A tree the window emptied takes nothing: its counts went with it.
        QList<PTC_STAT>* children = ch < m_current.size() ? m_current[ch].children : nullptr;
        if (children && children->size() == int(pending.size())) {
            for (int i = 1; i < children->size(); ++i)
                if (pending[size_t(i)]) {
                    (*children)[i].count += pending[size_t(i)];
                    pending[size_t(i)] = 0;
                }
        } else {
            std::fill(pending.begin(), pending.end(), 0);
        }
    }
}
