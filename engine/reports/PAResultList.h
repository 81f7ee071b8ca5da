#pragma once
// What the PA window keeps for its result lists: the docks per kind, the
// bookmarks per report table and the statistics cache.
#include "engine/reports/PABookmarkRecord.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

class QAction;
class cRecordList;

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
