#pragma once
// Statistics tree of a CAN capture: frames by kind and format, frames and
// data bytes per identifier, error events by kind. Every count also files
// the number of the record the frame becomes (statRecordNumber).
//
// Flat list (pre-order): the root "CAN Bus", then the groups in the order
// first needed, each followed by its sub-items. Keys: 0..3 the data and
// remote sub-items (the frame kinds), 4 "Overload Frames", 5 "Error Frames",
// 6 "Data Frames", 7 "Remote Frames", 8 "Error State", 9..15 its error
// kinds. Identifier items live in the child list of a data or remote
// sub-item, keyed by the identifier.
#include "engine/pa/framework/cProtocolStat.h"

#include <QHash>

class cCANStat : public cProtocolStat {
public:
    explicit cCANStat(PAProtocolInstance* instance);
    ~cCANStat() override;

    // Clearing the counters of CAN rebuilds the tree.
    void finishCapture() override { rebuild(); }

    // Callers hold mutex().
    // One frame of a kind 0..5 (Data, Data(Ext), Remote, Remote(Ext),
    // Overload, Error).
    void countFrame(int kind, int identifier);
    // Data bytes of a data frame of that kind and identifier.
    void countDataBytes(int identifier, int kind, int n);
    void countDataByte(int identifier, int kind) { countDataBytes(identifier, kind, 1); }
    // An error event 1..7; 0 only makes sure "Error State" exists.
    void countError(int code);

private:
    // The tree back to its root alone; callers hold mutex().
    void buildTree() override;
    int findKey(int key) const;
    // The identifier item under the sub-item at index, made when missing;
    // returns its position in the child list.
    int countIdentifier(int subIndex, int identifier, bool dataFrame);
    // The group (nearest preceding item with sub-items) of the item at index.
    int groupOf(int index) const;
    void appendGroup(int key, const char* caption, int subCount, int bytes);
    void appendItem(const PTC_STAT& item);

    // Where the last data byte went, so that the bytes of one frame are
    // counted without a search each.
    int m_byteKind = -1;
    int m_byteId = 0;
    int m_byteSub = -1;
    int m_byteGroup = -1;
    int m_byteIdItem = -1;
    // (sub-item key << 32 | identifier) -> position in that child list.
    QHash<quint64, int> m_idIndex;
    // The same for base-format sized identifiers, without a hash per frame
    // (position + 1, 0: none yet), and the place of every item key in the
    // list; places are checked before use, the tree may have been emptied.
    static constexpr int kSmallIds = 0x800, kKeyPlaces = 16;
    int m_smallIdAt[4][kSmallIds];
    int m_keyAt[kKeyPlaces];
    // A direct-mapped cache in front of m_idIndex for the longer identifiers.
    struct IdPlace {
        quint64 key = ~quint64(0);
        int at = -1;
    };
    static int cacheSlot(quint64 k) { return int((k ^ (k >> 32) ^ (k >> 11)) & 1023); }
    IdPlace m_idCache[1024];
    // The identifier item counted last, for its frame's data bytes.
    int m_lastIdSub = -1;
    int m_lastId = 0;
    int m_lastIdAt = -1;
};
