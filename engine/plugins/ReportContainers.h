#pragma once
// Small containers of the decoder framework: a growable array of 64-bit
// values, a table counting names by key for a report's summary, a ring of
// (key, value) items feeding a min/max point list, and a point list with a
// second array of marked positions.
#include "engine/plugins/VqG_Draw.h"

#include <cstdint>

class paReportWriter;

namespace vqplugin {

class VkI64Array {
public:
    VkI64Array() = default;
    virtual ~VkI64Array() { destroy(); }
    VkI64Array(const VkI64Array&) = delete;
    VkI64Array& operator=(const VkI64Array&) = delete;

    // A positive step replaces the growth step; room for n elements (the first
    // min(count, n) kept, the rest zero). False without memory.
    bool setSize(int64_t n, int64_t step);
    // The value's index; -1 without memory. A full array grows by the growth
    // step, which then doubles.
    int64_t push(int64_t value);
    void destroy();

    int64_t count() const { return m_count; }
    int64_t capacity() const { return m_capacity; }
    int64_t growthStep() const { return m_step; }
    int64_t* data() { return m_data; }
    int64_t at(int64_t i) const { return m_data[i]; }

private:
    bool grow(int64_t n);
    int64_t* m_data = nullptr;
    int64_t m_count = 0;
    int64_t m_capacity = 0;
    int64_t m_step = 1024;
};

// 256 counted names and a spare slot that takes each further new key in turn.
struct NameCountTable {
    static constexpr int kCounted = 256;
    static constexpr int kSlots = kCounted + 1;
    static constexpr int kNameSize = 64;
    char names[kSlots][kNameSize] = {};
    uint16_t keys[kSlots];
    uint32_t counts[kSlots] = {};
    int32_t used = 0;
    NameCountTable();
};
// The key's slot, its count raised; a new key takes the next slot with count
// 1, or the spare slot (index 256) once 256 names are in use. -1 for no table.
int nameCountAdd(NameCountTable* table, uint16_t key, const char* name);
// The name (at most 63 characters, `size` bytes with its NUL) and count of a
// slot in use; false for a null name or a slot not in use.
bool nameCountGet(const NameCountTable* table, int index, char* name, int size, uint32_t* count);
// By ascending key; names and counts move with their keys.
void nameCountSort(NameCountTable* table);
// Sorted, then one row a name: "<name>: x<count>" in `column`. Returns the rows written.
int nameCountReport(NameCountTable* table, paReportWriter* writer, int column);

struct RingItem {
    int32_t key;
    int32_t value;
};
// A ring of items whose oldest is handed to the owner's drop before it is
// overwritten; the items pushed since the last merge are pending.
struct PointRing {
    RingItem* items = nullptr;
    int32_t capacity = 0;
    int32_t write = 0;
    int32_t oldest = 0;
    int32_t count = 0;
    int32_t pending = 0;
    void (*drop)(void* owner, RingItem item) = nullptr;
    void* owner = nullptr;
    VqG_PointList* points = nullptr; // where ringMergeRuns puts the pending items

    PointRing() = default;
    ~PointRing() { delete[] items; }
    PointRing(const PointRing&) = delete;
    PointRing& operator=(const PointRing&) = delete;
    bool init(int32_t n); // room for n items (at least 1), empty
};
// Stores the item; returns the write index after it before wrapping (1 ..
// capacity); 0 for a ring without room.
int32_t ringPush(PointRing* ring, int32_t key, int32_t value);
// The item k + 1 places before the write index; {0, 0} past the items held.
RingItem ringItemFromEnd(const PointRing* ring, int32_t k);
// The pending items, oldest first, into the ring's point list by its
// column rule; none are pending afterwards.
void ringMergeRuns(PointRing* ring);

struct MarkedPointList {
    VqG_PointList points;
    int64_t* marks = nullptr;
    int32_t markCount = 0;
    int32_t markCapacity = 0;

    MarkedPointList() = default;
    ~MarkedPointList() { delete[] marks; }
    MarkedPointList(const MarkedPointList&) = delete;
    MarkedPointList& operator=(const MarkedPointList&) = delete;
};
// Room for n columns of points and m marked positions, both empty; false without memory.
bool initMarkedPointList(MarkedPointList* list, int32_t n, int32_t m);

} // namespace vqplugin
