/*
 * Keeps one trigger block per type in memory and moves the whole table to and from a stream as a
 * count followed by raw blocks. read and readPlain share readWith and differ only in the stream
 * class they draw from.
 */
#include "engine/la/capture/LaTrigSettingStore.h"

#include "engine/foundation/vQDataStream.h"

#include <QDataStream>

namespace {
// Far above the 53 ever written; a larger count is a corrupt block.
constexpr int kMaxStoredBlocks = 1024;

const TRIG& defaultBlock() {
    static const TRIG block = [] {
        TRIG b;
        initTriggerBlock(&b);
        return b;
    }();
    return block;
}
} // namespace

bool laReadRaw(vQDataStream& s, void* out, int n) {
    // One call may return fewer bytes than asked, so the loop goes on until n is reached or a call
    // gives nothing.
    int got = 0;
    while (got < n) {
        const int r = s.readRawData(static_cast<char*>(out) + got, n - got);
        if (r <= 0)
            break;
        got += r;
    }
    return got == n && !s.hasError();
}

LaTrigSettingStore::LaTrigSettingStore() : m_blocks(kSlots, defaultBlock()) {}

void LaTrigSettingStore::clear() {
    m_blocks.assign(kSlots, defaultBlock());
}

void LaTrigSettingStore::set(int type, const TRIG& block) {
    if (type >= 0 && type < kSlots)
        m_blocks[type] = block;
}

// The reference points into the table: a later set changes what it shows, and a successful read
// ends its life.
const TRIG& LaTrigSettingStore::at(int type) const {
    return type >= 0 && type < kSlots ? m_blocks[type] : defaultBlock();
}

void LaTrigSettingStore::restore(int type, TRIG* block) const {
    if (!block || type < 0 || type >= kSlots)
        return;
    // Saved first because the copy overwrites them. Flags 0x04 in the block and 0x13 in the slot
    // give 0x15.
    const quint64 rate = block->sampleRate;
    const quint32 kept = block->flags & 0xEu;
    *block = m_blocks[type];
    block->sampleRate = rate;
    block->flags = (block->flags & ~0xEu) | kept;
}

void LaTrigSettingStore::write(vQDataStream& s) const {
    s.writeInt32(kSlots);
    // This is the raw memory of TRIG, so a change to its layout changes the stored format.
    for (const TRIG& b : m_blocks)
        s.writeRawData(reinterpret_cast<const char*>(&b), int(sizeof b));
}

template <typename ReadInt, typename ReadBlock>
bool LaTrigSettingStore::readWith(ReadInt readCount, ReadBlock readBlock) {
    qint32 n = 0;
    if (!readCount(n) || n < 0 || n > kMaxStoredBlocks)
        return false;
    // Read aside so a cut stream leaves the slots the user already has.
    LaTrigSettingStore fresh;
    // A count of 60 sends the last 7 blocks to scratch; a count of 10 leaves the other 43 slots at
    // their defaults.
    TRIG scratch;
    for (int i = 0; i < n; ++i) {
        if (!readBlock(i < kSlots ? &fresh.m_blocks[i] : &scratch))
            return false;
    }
    m_blocks.swap(fresh.m_blocks);
    return true;
}

bool LaTrigSettingStore::read(vQDataStream& s) {
    return readWith(
        [&](qint32& n) {
            s.readInt32(n);
            return !s.hasError();
        },
        [&](TRIG* into) { return laReadRaw(s, into, int(sizeof(TRIG))); });
}

bool LaTrigSettingStore::readPlain(QDataStream& s) {
    return readWith(
        [&](qint32& n) {
            s >> n;
            return s.status() == QDataStream::Ok;
        },
        [&](TRIG* into) {
            return s.readRawData(reinterpret_cast<char*>(into), int(sizeof(TRIG))) == int(sizeof(TRIG)) &&
                   s.status() == QDataStream::Ok;
        });
}
