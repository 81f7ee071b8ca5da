#include "engine/pa/protocols/mctp/cMCTPStat.h"

#include "engine/pa/protocols/mctp/MCTPFieldTable.h"

#include <QMutexLocker>

#include <cstdio>

namespace {
constexpr int kKeyMctpI2C = 0x20001;
constexpr int kKeyMctpI3C = 0x20002;
constexpr int kKeyMessageType = 0x30000;
constexpr int kKeyAddress = 0x10000;
constexpr int kKeyPecErrors = -1000;
constexpr int kKindHotJoin = 15;
constexpr int kKindIbi = 18;
constexpr int kKindI2CStatic = 2;

const char* categoryCaption(int kind) {
    switch (kind) {
    case 0:
    case 1:
    case 3:
    case 4:
        return "Other (transient)";
    case 2:
        return "I2C (Static)";
    case 5:
        return "I3C (Broadcast)";
    case 6:
        return "I3C (Direct)";
    case 7:
        return "I3C (Private)";
    case 9:
        return "I3C (HDR)";
    case 10:
        return "I3C (HDR-DDR)";
    case 11:
        return "I3C (HDR-TSP)";
    case 12:
        return "I3C (HDR-TSL)";
    case 13:
        return "I3C (HDR-BT)";
    case 14:
        return "I3C (HDR-ML)";
    case 15:
        return "Hot-Join";
    case 18:
        return "IBI";
    default:
        return "Other";
    }
}

// "<name> (XXH)": the suffix is upper-cased as a whole.
QByteArray namedCode(const QString& name, int code) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, " (%02XH)", unsigned(code) & 0xFF);
    return name.toUtf8().append(suffix);
}
} // namespace

void cMCTPStat::buildTree() {
    statRecordNumber = 0;
    m_current.append(statItem(1, 0, "MCTP Bus", 0, -1, -1));
}

int cMCTPStat::subtreeEnd(const QList<PTC_STAT>& list, int i) {
    if (i < 0 || i >= list.size())
        return i;
    int at = i + 1;
    for (int c = 0; c < list[i].subCount && at < list.size(); ++c)
        at = subtreeEnd(list, at);
    return at;
}

int cMCTPStat::findChildItem(const QList<PTC_STAT>& list, int parent, int key) {
    if (parent < 0 || parent >= list.size())
        return -1;
    int at = parent + 1;
    for (int c = 0; c < list[parent].subCount && at < list.size(); ++c) {
        if (list[at].key == key)
            return at;
        at = subtreeEnd(list, at);
    }
    return -1;
}

int cMCTPStat::findTopItem(const QList<PTC_STAT>& list, int key) {
    return findChildItem(list, 0, key);
}

int cMCTPStat::insertChildItem(QList<PTC_STAT>& list, int parent, const PTC_STAT& item) {
    const int at = subtreeEnd(list, parent);
    list.insert(at, item);
    ++list[parent].subCount;
    return at;
}

int cMCTPStat::topItem(int key, const char* caption) {
    if (m_current.isEmpty())
        buildTree();
    const int found = findTopItem(m_current, key);
    if (found >= 0)
        return found;
    // The top level is the root's children: a new one goes at the end.
    m_current.append(statItem(-1, 0, caption, key, 0, 0));
    const int at = m_current.size() - 1;
    if (at > 0)
        ++m_current[0].subCount;
    return at;
}

int cMCTPStat::childItem(int parent, int key, const char* caption) {
    const int found = findChildItem(m_current, parent, key);
    if (found >= 0)
        return found;
    return insertChildItem(m_current, parent, statItem(-1, 0, caption, key, 0, 0));
}

void cMCTPStat::count(int i, int bytes, int recordIndex) {
    PTC_STAT& item = m_current[i];
    ++item.count;
    item.bytes += bytes;
    fileRecord(item, recordIndex);
}

void cMCTPStat::updatePacketStatistics(int kind, int address, bool isRead, int byteCount, int recordIndex,
                                       bool isMctp, int msgType, const char* typeText) {
    QMutexLocker lock(&m_mutex);
    int category;
    if (!isMctp || kind == kKindHotJoin || kind == kKindIbi) {
        const int k = kind == 8 ? 5 : kind;
        category = topItem(k, categoryCaption(k));
    } else if (kind == kKindI2CStatic) {
        category = topItem(kKeyMctpI2C, "MCTP (I2C)");
    } else {
        category = topItem(kKeyMctpI3C, "MCTP (I3C)");
    }
    count(category, byteCount, recordIndex);
    if (kind == kKindHotJoin)
        return;
    const bool hasAddress = address >= 0 && address <= 127;
    char caption[24];
    if (kind == kKindIbi) {
        if (hasAddress) {
            std::snprintf(caption, sizeof caption, "Source 0x%02X", unsigned(address));
            count(childItem(category, kKeyAddress + address, caption), byteCount, recordIndex);
        }
        return;
    }
    int parent = category;
    if (isMctp && msgType >= 0 && typeText && *typeText &&
        qstrcmp(typeText, m_current[category].caption) != 0) {
        parent = childItem(parent, kKeyMessageType + (msgType & 0xFF), typeText);
        count(parent, byteCount, recordIndex);
    }
    const int direction = childItem(parent, isRead ? 1 : 0, isRead ? "Read" : "Write");
    count(direction, byteCount, recordIndex);
    if (hasAddress) {
        std::snprintf(caption, sizeof caption, "Address 0x%02X", unsigned(address));
        count(childItem(direction, kKeyAddress + address, caption), byteCount, recordIndex);
    }
}

void cMCTPStat::updateMessageStatistics(int msgType, int payloadLength, int commandCode,
                                        const QString& commandName, int recordIndex) {
    QMutexLocker lock(&m_mutex);
    int type = findTopItem(m_current, msgType);
    if (type < 0) {
        const QByteArray caption =
            msgType < 0 ? QByteArray("Unknown (no SOM)") : namedCode(messageTypeName(msgType), msgType);
        type = topItem(msgType, caption.constData());
    }
    count(type, payloadLength, recordIndex);
    if (commandCode < 0 || commandName.isEmpty())
        return;
    int command = findChildItem(m_current, type, commandCode);
    if (command < 0)
        command = childItem(type, commandCode, namedCode(commandName, commandCode).constData());
    count(command, payloadLength, recordIndex);
}

void cMCTPStat::countPecError(int msgType, int recordIndex) {
    QMutexLocker lock(&m_mutex);
    const int pec = topItem(kKeyPecErrors, "PEC Errors");
    count(pec, 0, recordIndex);
    int type = findChildItem(m_current, pec, msgType);
    if (type < 0)
        type = childItem(pec, msgType, namedCode(messageTypeName(msgType), msgType).constData());
    count(type, 0, recordIndex);
}
