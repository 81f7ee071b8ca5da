#pragma once
// Statistics of one MCTP report. The packet tree counts every packet row by
// transfer category, message type, direction and address; the message tree
// counts every message by message type and command, with a branch of the
// messages whose PEC was bad. Both are one pre-order list under "MCTP Bus":
// an item is followed directly by its whole subtree.
#include "engine/pa/framework/cProtocolStat.h"

#include <QHash>
#include <QString>

class cMCTPStat : public cProtocolStat {
public:
    explicit cMCTPStat(PAProtocolInstance* instance) : cProtocolStat(instance) {}

    void buildTree() override;
    void finishCapture() override { clearCounters(); }

    // One packet row. address -1 when unknown, msgType -1 when unknown,
    // typeText the row's Type cell.
    void updatePacketStatistics(int kind, int address, bool isRead, int byteCount, int recordIndex,
                                bool isMctp, int msgType, const char* typeText);
    // One message row; msgType -1 for a message without SOM, commandCode -1
    // when the message names no command.
    void updateMessageStatistics(int msgType, int payloadLength, int commandCode, const QString& commandName,
                                 int recordIndex);
    // A message of the row at recordIndex had a bad PEC.
    void countPecError(int msgType, int recordIndex);

    // Tree walks over a pre-order list (indexes into it; -1 for none).
    static int subtreeEnd(const QList<PTC_STAT>& list, int i);
    static int findTopItem(const QList<PTC_STAT>& list, int key);
    static int findChildItem(const QList<PTC_STAT>& list, int parent, int key);
    static int insertChildItem(QList<PTC_STAT>& list, int parent, const PTC_STAT& item);

private:
    // The items one record counts, found once per distinct path: items stay
    // where they are in memory while others are inserted, until the tree is
    // freed.
    struct Path {
        PTC_STAT* items[4];
        int n = 0;
        int group = -1;
    };

    // The caller holds the mutex.
    int topItem(int key, const char* caption);
    int childItem(int parent, int key, const char* caption);
    void count(int i, int bytes, int recordIndex);
    // The cached path of key, or a new one from the indexes the resolver
    // gives.
    template <class Resolve> const Path& path(quint64 key, Resolve resolve);
    void countPath(const Path& p, int bytes, int recordIndex);
    void discardCounts() override { m_paths.clear(); }

    QHash<quint64, Path> m_paths;
};
