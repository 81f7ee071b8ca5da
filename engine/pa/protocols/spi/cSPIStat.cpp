/*
 * Counts the words of each packet into a two-item tree, SDI first and SDO second, with one child
 * per distinct byte value. Running totals per value stay in m_valueAt, indexed by the byte itself,
 * so a word already seen needs no search; settleCounts() copies them into the children. Positions
 * in that table refer to the children lists, so buildTree() clears the table when it makes new
 * lists.
 */
#include "engine/pa/protocols/spi/cSPIStat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

cSPIStat::cSPIStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    std::memset(m_valueAt, 0, sizeof m_valueAt);
    rebuild();
}

void cSPIStat::buildTree() {
    const char* const captions[2] = {"SDI", "SDO"};
    for (int c = 0; c < 2; ++c) {
        PTC_STAT item = statItem(2 + c, 0, captions[c], 0, 0, 0);
        item.children = new QList<PTC_STAT>;
        m_current.append(item);
        m_valueCount[c] = 0;
        m_channelFiled[c] = 0;
        m_lastRow[c] = -1;
    }
    std::memset(m_valueAt, 0, sizeof m_valueAt);
}

void cSPIStat::countPacket(const quint8* sdi, const quint8* sdo, int n) {
    if (n <= 0)
        return;
    // The window may have emptied the tree (a statistics reset): it is
    // rebuilt before anything is counted into it.
    if (Q_UNLIKELY(m_current.size() != 2 || !m_current[0].children || !m_current[1].children))
        restartTree();
    countChannel(0, sdi, n);
    countChannel(1, sdo, n);
}

void cSPIStat::countChannel(int c, const quint8* words, int n) {
    const int row = statRecordNumber;
    PTC_STAT& channel = m_current[c];
    // Every packet has a first word.
    ++channel.count;
    // The sum is made in 64 bits and then clamped, so a large n cannot overflow the int total.
    if (channel.bytes < kWordCap)
        channel.bytes = int(std::min<qint64>(qint64(channel.bytes) + n, kWordCap));
    // Only the last row is remembered: successive packets on one row file it once, but a row that
    // returned after another would be filed again.
    if (row != m_lastRow[c] && m_channelFiled[c] < kRowCap) {
        fileRecord(channel, row);
        ++m_channelFiled[c];
        m_lastRow[c] = row;
    }
    QList<PTC_STAT>& children = *channel.children;
    // The common word is a value already seen: a count beside the tree and
    // one log entry, the child itself untouched.
    for (int i = 0; i < n; ++i) {
        const int v = words[i];
        ValueAt& at = m_valueAt[c][v];
        // Positions are one-based so that a zeroed table means no child yet: if 0x41 is the third
        // distinct value, its position is 3 and m_valueOf[c][2] is 0x41.
        if (Q_UNLIKELY(at.position == 0)) {
            char caption[16];
            std::snprintf(caption, sizeof caption, m_wordBits > 8 ? "Data: %04X" : "Data: %02X", unsigned(v));
            PTC_STAT item = statItem(1, 0, caption, v, 0, -1);
            children.append(item);
            at.position = children.size();
            at.slot = recordSlot(children[at.position - 1]);
            m_valueOf[c][at.position - 1] = quint8(v);
            ++m_valueCount[c];
        }
        ++at.count;
        // Past the cap the value is still counted, only its row list stops growing.
        if (at.filed < kRowCap) {
            fileInSlot(at.slot, row);
            ++at.filed;
        }
    }
}

void cSPIStat::settleCounts() {
    if (m_current.size() != 2)
        return;
    for (int c = 0; c < 2; ++c) {
        QList<PTC_STAT>* children = m_current[c].children;
        if (!children)
            continue;
        for (int i = 0; i < m_valueCount[c] && i < children->size(); ++i)
            (*children)[i].count = m_valueAt[c][m_valueOf[c][i]].count;
    }
}

void cSPIStat::discardCounts() {
    std::memset(m_valueAt, 0, sizeof m_valueAt);
    m_valueCount[0] = m_valueCount[1] = 0;
}
