#pragma once
// What the PA window keeps for its result lists: the docks per kind, the
// bookmarks per report table and the statistics cache.
#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <cstring>

class QAction;
class cRecordList;

// One bookmark: 48 bytes as the capture file keeps it.
struct PABookmarkRecord {
    quint32 size = 48;
    quint32 record = 0; // source row in the table's record list
    quint32 unused = 0;
    qint32 value = 0;
    char text[32] = {};
};
static_assert(sizeof(PABookmarkRecord) == 48, "a bookmark is 48 bytes");

class PAResultState : public QObject {
public:
    using QObject::QObject;
    static constexpr int kKinds = 4;
    static constexpr int kBookmarkLimit = 256;

    QList<cRecordList*> lists[kKinds];
    QString linkTag[2];
    QList<PABookmarkRecord> full[2];
    QList<PABookmarkRecord> filtered[2];
    bool useFiltered[2] = {false, false};
    // Source rows of the list in use, which the report model marks.
    QList<int> markRows[2];
    QList<int> statCache;
    int statCacheLength = -1;
    QList<int> statSnapshot;
    QAction* copyAction[2] = {nullptr, nullptr};
    QAction* separator[2] = {nullptr, nullptr};
    QList<QAction*> bookmarkActions[2];
};
