/*
 * Keeps the counts of one report as a flat pre-order list in which every item knows only its
 * number of direct children. An update takes the mutex, builds the root if the list is empty,
 * packs what chooses the items into a 64-bit key and adds to the path cached for that key. Only a
 * new key walks or extends the tree, so repeated records cost one hash lookup. Bad-PEC counts go
 * the plain way, through item indexes, in a branch of their own.
 */
#include "engine/pa/protocols/mctp/cMCTPStat.h"

#include "engine/pa/protocols/mctp/MCTPFieldTable.h"

#include <QMutexLocker>

#include <cstdio>

namespace {
// Keys need to differ only among the children of one parent. The offsets keep message types
// (0x30000 up) and addresses (0x10000 up) clear of the small direction keys 0 and 1, and the MCTP
// categories clear of the transfer kinds.
constexpr int kKeyMctpI2C = 0x20001;
constexpr int kKeyMctpI3C = 0x20002;
constexpr int kKeyMessageType = 0x30000;
constexpr int kKeyAddress = 0x10000;
// Shares the top level with the message types, where -1 already means a message without SOM.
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
    // The mask keeps the suffix at two digits, which with the terminator takes 7 of the 8 bytes. A
    // command code 0x0211 thus shows as (11H), though its item key is the full code.
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, " (%02XH)", unsigned(code) & 0xFF);
    return name.toUtf8().append(suffix);
}
} // namespace

void cMCTPStat::buildTree() {
    statRecordNumber = 0;
    // The cached paths point at items of the former tree, so they go before a new root is made.
    m_paths.clear();
    m_current.append(statItem(1, 0, "MCTP Bus", 0, -1, -1));
}

// Gives the index just past the subtree of item i by stepping over its children in turn. For a
// root with children A and B, where A has one child, the list is root, A, child, B: the end of A
// is 3 and that of the root is 4.
int cMCTPStat::subtreeEnd(const QList<PTC_STAT>& list, int i) {
    if (i < 0 || i >= list.size())
        return i;
    int at = i + 1;
    for (int c = 0; c < list[i].subCount && at < list.size(); ++c)
        at = subtreeEnd(list, at);
    return at;
}

// Steps from sibling to sibling over whole subtrees, so an equal key deeper in the tree is not
// taken for a child.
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

// The new item goes behind the parent's last descendant. Indexes up to that place, the parent and
// its ancestors among them, stay valid; those behind it move up by one.
int cMCTPStat::insertChildItem(QList<PTC_STAT>& list, int parent, const PTC_STAT& item) {
    const int at = subtreeEnd(list, parent);
    list.insert(at, item);
    ++list[parent].subCount;
    return at;
}

int cMCTPStat::topItem(int key, const char* caption) {
    const int found = findTopItem(m_current, key);
    if (found >= 0)
        return found;
    // The top level is the root's children: a new one goes at the end.
    m_current.append(statItem(-1, 0, caption, key, 0, 0));
    const int at = m_current.size() - 1;
    // Into an empty list the item would become the root itself, which has no parent to count it.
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

// The key must hold everything that makes the resolver choose different items, since a hit skips
// the resolver. The returned reference is into the hash, so it is used before another path is
// added.
template <class Resolve> const cMCTPStat::Path& cMCTPStat::path(quint64 key, Resolve resolve) {
    auto it = m_paths.find(key);
    if (it != m_paths.end())
        return *it;
    int indexes[4];
    Path p;
    p.n = resolve(indexes);
    // Pointers are taken only after the resolver has finished inserting. The four places are
    // filled by the longest path: category, message type, direction, address.
    for (int k = 0; k < p.n; ++k)
        p.items[k] = &m_current[indexes[k]];
    p.group = recordGroup(p.items, p.n);
    return *m_paths.insert(key, p);
}

void cMCTPStat::countPath(const Path& p, int bytes, int recordIndex) {
    for (int k = 0; k < p.n; ++k) {
        ++p.items[k]->count;
        p.items[k]->bytes += bytes;
    }
    fileInGroup(p.group, recordIndex);
}

void cMCTPStat::updatePacketStatistics(int kind, int address, bool isRead, int byteCount, int recordIndex,
                                       bool isMctp, int msgType, const char* typeText) {
    QMutexLocker lock(&m_mutex);
    if (m_current.isEmpty())
        buildTree();
    int categoryKey;
    const char* categoryText;
    if (!isMctp || kind == kKindHotJoin || kind == kKindIbi) {
        // Kind 8 is counted in the broadcast category, together with kind 5.
        categoryKey = kind == 8 ? 5 : kind;
        categoryText = categoryCaption(categoryKey);
    } else if (kind == kKindI2CStatic) {
        categoryKey = kKeyMctpI2C;
        categoryText = "MCTP (I2C)";
    } else {
        categoryKey = kKeyMctpI3C;
        categoryText = "MCTP (I3C)";
    }
    const bool hasAddress = address >= 0 && address <= 127;
    // The Type cell holds a message-type name, not the category's own text.
    const bool typeLevel =
        isMctp && msgType >= 0 && typeText && *typeText && qstrcmp(typeText, categoryText) != 0;
    // Type and address are stored plus one so that 0 can mean none. A read of message type 5 at
    // address 0x08 in the I3C category gives 0x0002000200060109.
    const quint64 key = quint64(quint32(categoryKey)) << 32 |
                        quint64(typeLevel ? (msgType & 0xFF) + 1 : 0) << 16 | quint64(isRead ? 1 : 0) << 8 |
                        quint64(hasAddress ? address + 1 : 0);
    const Path& p = path(key, [&](int* at) {
        int n = 0;
        const int category = at[n++] = topItem(categoryKey, categoryText);
        if (kind == kKindHotJoin)
            return n;
        char caption[24];
        if (kind == kKindIbi) {
            if (hasAddress) {
                std::snprintf(caption, sizeof caption, "Source 0x%02X", unsigned(address));
                at[n++] = childItem(category, kKeyAddress + address, caption);
            }
            return n;
        }
        int parent = category;
        if (typeLevel)
            parent = at[n++] = childItem(parent, kKeyMessageType + (msgType & 0xFF), typeText);
        const int direction = at[n++] = childItem(parent, isRead ? 1 : 0, isRead ? "Read" : "Write");
        if (hasAddress) {
            std::snprintf(caption, sizeof caption, "Address 0x%02X", unsigned(address));
            at[n++] = childItem(direction, kKeyAddress + address, caption);
        }
        return n;
    });
    countPath(p, byteCount, recordIndex);
}

void cMCTPStat::updateMessageStatistics(int msgType, int payloadLength, int commandCode,
                                        const QString& commandName, int recordIndex) {
    QMutexLocker lock(&m_mutex);
    if (m_current.isEmpty())
        buildTree();
    const bool hasCommand = commandCode >= 0 && !commandName.isEmpty();
    // The command is stored plus one, so command 0 does not share a path with a message that names
    // none.
    const quint64 key =
        quint64(quint32(msgType)) << 32 | (hasCommand ? quint64(quint32(commandCode)) + 1 : 0);
    const Path& p = path(key, [&](int* at) {
        int n = 0;
        int type = findTopItem(m_current, msgType);
        if (type < 0) {
            const QByteArray caption =
                msgType < 0 ? QByteArray("Unknown (no SOM)") : namedCode(messageTypeName(msgType), msgType);
            type = topItem(msgType, caption.constData());
        }
        at[n++] = type;
        if (hasCommand) {
            int command = findChildItem(m_current, type, commandCode);
            if (command < 0)
                command = childItem(type, commandCode, namedCode(commandName, commandCode).constData());
            at[n++] = command;
        }
        return n;
    });
    countPath(p, payloadLength, recordIndex);
}
void cMCTPStat::countPecError(int msgType, int recordIndex) {
    QMutexLocker lock(&m_mutex);
    if (m_current.isEmpty())
        buildTree();
    const int pec = topItem(kKeyPecErrors, "PEC Errors");
    // Zero bytes are added here because updateMessageStatistics() counts the payload under the
    // message's own type.
    count(pec, 0, recordIndex);
    int type = findChildItem(m_current, pec, msgType);
    if (type < 0)
        type = childItem(pec, msgType, namedCode(messageTypeName(msgType), msgType).constData());
    count(type, 0, recordIndex);
}
