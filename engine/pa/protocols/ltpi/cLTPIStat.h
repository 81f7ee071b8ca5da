#pragma once
// Statistics of one LTPI report: a flat pre-order tree that starts empty
// after every reset; the decoder adds its items while it counts records
// (frames by lane, comma group and subtype or by error; tunnel records by
// channel and event).
#include "engine/pa/framework/cProtocolStat.h"

class cLTPIStat : public cProtocolStat {
public:
    static constexpr qint32 kCountCap = 2147483647;
    static constexpr int kRowCap = 9999999;

    explicit cLTPIStat(PAProtocolInstance* instance);

    void finishCapture() override {}
    // One main-report record; errorMask bits 0-3: CRC, symbol, disparity,
    // incomplete.
    void countFrame(int lane, int frameKind, int statKey, quint64 row, int errorMask);
    // One secondary-report record.
    void countTunnelEvent(int channel, int eventCode, int row, bool error);

    int addItem(int parent, int key, const char* caption, int level);
    int insertChild(int parent, const PTC_STAT& item);
    void countItem(int index, int row, bool error);
    int countChild(int parent, int key, int level, int row, bool error);
    // -1 when there is none.
    int findTop(int key) const;
    int findChild(int parent, int key) const;

protected:
    void buildTree() override;
    void discardCounts() override { m_cacheCount = 0; }

private:
    // The item after index's subtree.
    int skipSubtree(int index) const;
    int countNamedChild(int parent, int key, const char* caption, int level, int row, bool error);

    // The items recent error-free frames were counted under: a steady link
    // repeats a few of them, and any new item moves the indexes.
    struct CachedPath {
        int lane, kind, key;
        int items[3];
    };
    static constexpr int kCacheSize = 8;
    CachedPath m_cache[kCacheSize];
    int m_cacheCount = 0;
    int m_cacheNext = 0;
};
