/*
 * Holds one trigger block per trigger type in a fixed array and streams it as a count followed by
 * the raw bytes of the blocks. A read first resets the array, so slots missing from a shorter
 * record keep their initial values.
 */
#include "la/capture/LaTrigSettingStore.h"

#include "foundation/vQDataStream.h"

namespace {
// Far above the 53 ever written; a larger count is a corrupt block.
constexpr int kMaxStoredBlocks = 1024;
} // namespace

bool laReadRaw(vQDataStream& s, void* out, int n) {
    int got = 0;
    while (got < n) {
        const int r = s.readRawData(static_cast<char*>(out) + got, n - got);
        if (r <= 0)
            break;
        got += r;
    }
    return got == n && !s.hasError();
}

LaTrigSettingStore::LaTrigSettingStore() {
    clear();
}

void LaTrigSettingStore::clear() {
    for (TRIG& b : m_blocks)
        initTriggerBlock(&b);
}

void LaTrigSettingStore::set(int type, const TRIG& block) {
    if (type >= 0 && type < kSlots)
        m_blocks[type] = block;
}

void LaTrigSettingStore::restore(int type, TRIG* block) const {
    if (!block || type < 0 || type >= kSlots)
        return;
    const quint64 rate = block->sampleRate;
    // Mask 0xE is bits 1-3: live flags 0x5 over a stored 0x3 keep 0x4 and give 0x1 | 0x4 = 0x5.
    const quint32 kept = block->flags & 0xEu;
    *block = m_blocks[type];
    block->sampleRate = rate;
    block->flags = (block->flags & ~0xEu) | kept;
}

void LaTrigSettingStore::write(vQDataStream& s) const {
    s.writeInt32(kSlots);
    for (const TRIG& b : m_blocks)
        s.writeRawData(reinterpret_cast<const char*>(&b), int(sizeof b));
}

bool LaTrigSettingStore::read(vQDataStream& s) {
    clear();
    qint32 n = 0;
    s.readInt32(n);
    if (s.hasError() || n < 0 || n > kMaxStoredBlocks)
        return false;
    TRIG scratch;
    for (int i = 0; i < n; ++i) {
        // Surplus blocks are read into scratch so that the stream still ends up behind the record;
        // a count of 60 discards 7.
        TRIG* into = i < kSlots ? &m_blocks[i] : &scratch;
        if (!laReadRaw(s, into, int(sizeof(TRIG)))) {
            clear();
            return false;
        }
    }
    return true;
}
