/*
 * Backs report building with a growable array, a fixed table of counted names, a ring of points
 * and a point list with marks. The heap-backed ones allocate with nothrow new and tell the caller
 * of failure by return value. Names gathered by nameCountAdd are sorted and written as rows by
 * nameCountReport. Items stored by ringPush wait in the ring until ringMergeRuns replays them into
 * its point list. A ring has to pass init before it accepts items.
 */
#include "engine/plugins/ReportContainers.h"

#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace vqplugin {

// ---- VkI64Array ----

bool VkI64Array::grow(int64_t n) {
    // The old block is released only after this allocation succeeds, so a failed growth leaves the
    // values, count and capacity as they were.
    auto* block = new (std::nothrow) int64_t[size_t(n)]();
    if (!block)
        return false;
    if (m_data && m_count > 0)
        memcpy(block, m_data, size_t(m_count < n ? m_count : n) * sizeof(int64_t));
    delete[] m_data;
    m_data = block;
    m_capacity = n;
    if (m_count > n)
        m_count = n;
    return true;
}

bool VkI64Array::setSize(int64_t n, int64_t step) {
    if (step > 0)
        m_step = step;
    // A request within the present capacity succeeds at once, so the array never shrinks here; the
    // count stays as it is.
    return n <= m_capacity || grow(n);
}

int64_t VkI64Array::push(int64_t value) {
    if (m_count >= m_capacity) {
        if (!grow(m_capacity + m_step))
            return -1;
        // The step doubles only after a growth that worked: from empty with step 1024 the capacity
        // goes 1024, 3072, 7168.
        m_step *= 2;
    }
    m_data[m_count] = value;
    return m_count++;
}

void VkI64Array::destroy() {
    delete[] m_data;
    m_data = nullptr;
    // The growth step is kept, so a reused array starts with a block of the size it had reached.
    m_count = m_capacity = 0;
}

// ---- name-count table ----

NameCountTable::NameCountTable() {
    memset(keys, 0xFF, sizeof keys);
}

int nameCountAdd(NameCountTable* t, uint16_t key, const char* name) {
    if (!t)
        return -1;
    for (int i = 0; i < t->used; ++i) {
        if (t->keys[i] == key) {
            ++t->counts[i];
            return i;
        }
    }
    // The spare slot is reached only with all 256 slots in use, and used stays at 256. The search
    // above, the sort and the report therefore pass over it.
    int slot = t->used;
    if (slot >= NameCountTable::kCounted) {
        slot = NameCountTable::kCounted;
        // The count test matters for key 0xFFFF, which equals the fill of a spare slot not yet
        // taken.
        if (t->keys[slot] == key && t->counts[slot] > 0) {
            ++t->counts[slot];
            return slot;
        }
    } else {
        ++t->used;
    }
    t->keys[slot] = key;
    t->counts[slot] = 1;
    // The name is copied only when the key takes the slot; later adds of that key raise the count
    // and ignore their name.
    copyTextField(t->names[slot], NameCountTable::kNameSize, name ? name : "");
    return slot;
}

bool nameCountGet(const NameCountTable* t, int index, char* name, int size, uint32_t* count) {
    if (!t || !name || size <= 0 || index < 0 || index >= t->used)
        return false;
    copyTextField(name, size_t(size), t->names[index]);
    if (count)
        *count = t->counts[index];
    return true;
}

void nameCountSort(NameCountTable* t) {
    if (!t)
        return;
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < t->used; ++i) {
            // Equal keys must not swap, or the passes would never end. Sorting moves slots, so an
            // index returned earlier by nameCountAdd may then belong to another key.
            if (t->keys[i] <= t->keys[i + 1])
                continue;
            char name[NameCountTable::kNameSize];
            memcpy(name, t->names[i], sizeof name);
            memcpy(t->names[i], t->names[i + 1], sizeof name);
            memcpy(t->names[i + 1], name, sizeof name);
            const uint16_t key = t->keys[i];
            t->keys[i] = t->keys[i + 1];
            t->keys[i + 1] = key;
            const uint32_t count = t->counts[i];
            t->counts[i] = t->counts[i + 1];
            t->counts[i + 1] = count;
            swapped = true;
        }
    }
}

int nameCountReport(NameCountTable* t, paReportWriter* writer, int column) {
    if (!t || !writer)
        return 0;
    nameCountSort(t);
    int rows = 0;
    for (int i = 0; i < t->used; ++i) {
        // The longest text fits: 63 name characters, 3 for the separator, 10 digits and the NUL
        // make 77 of 80 bytes.
        char cell[NameCountTable::kNameSize + 16];
        snprintf(cell, sizeof cell, "%s: x%u", t->names[i], t->counts[i]);
        writer->setCell(column, cell);
        rows += writer->writeRow();
    }
    return rows;
}

// ---- ring ----

bool PointRing::init(int32_t n) {
    delete[] items;
    items = nullptr;
    // Zeroed before the allocation, so that after a failure ringPush refuses items. The old items
    // go without a call to drop; drop, owner and points stay set.
    capacity = write = oldest = count = pending = 0;
    if (n < 1)
        n = 1;
    items = new (std::nothrow) RingItem[size_t(n)]();
    if (!items)
        return false;
    capacity = n;
    return true;
}

int32_t ringPush(PointRing* r, int32_t key, int32_t value) {
    if (!r || !r->items || r->capacity <= 0)
        return 0;
    if (r->count < r->capacity) {
        ++r->count;
    } else {
        // With capacity 3 full and oldest at 0, a fourth push hands slot 0 to drop, moves oldest
        // to 1, overwrites slot 0 and returns 1.
        if (r->drop)
            r->drop(r->owner, r->items[r->oldest]);
        r->oldest = r->oldest + 1 == r->capacity ? 0 : r->oldest + 1;
    }
    r->items[r->write] = {key, value};
    const int32_t after = r->write + 1;
    r->write = after == r->capacity ? 0 : after;
    // Pending stops at the capacity, since older unmerged items have been overwritten.
    if (r->pending < r->capacity)
        ++r->pending;
    return after;
}

RingItem ringItemFromEnd(const PointRing* r, int32_t k) {
    if (!r || !r->items || k < 0 || k >= r->count)
        return {0, 0};
    int32_t i = r->write - 1 - k;
    // With capacity 3, write 1 and k 1 the index is -1, which wraps to slot 2.
    if (i < 0)
        i += r->capacity;
    return r->items[i];
}

void ringMergeRuns(PointRing* r) {
    if (!r)
        return;
    int32_t n = r->pending < r->count ? r->pending : r->count;
    if (r->points) {
        for (int32_t k = n - 1; k >= 0; --k) {
            const RingItem item = ringItemFromEnd(r, k);
            r->points->addPoint(item.key, item.value);
        }
    }
    // Cleared even without a point list, so items pushed before one is set are not replayed later.
    r->pending = 0;
}

// ---- marked point list ----

bool initMarkedPointList(MarkedPointList* list, int32_t n, int32_t m) {
    if (!list)
        return false;
    delete[] list->marks;
    list->marks = nullptr;
    list->markCount = list->markCapacity = 0;
    if (!list->points.init(n))
        return false;
    // At least one element is allocated, so marks is not null after success even when the mark
    // capacity is 0.
    list->marks = new (std::nothrow) int64_t[size_t(m > 0 ? m : 1)]();
    if (!list->marks)
        return false;
    list->markCapacity = m > 0 ? m : 0;
    return true;
}

} // namespace vqplugin
