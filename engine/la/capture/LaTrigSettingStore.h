#pragma once
// The saved trigger block of every trigger type, so that switching back to a
// type brings back what the user set for it.
#include "engine/triggerblock/TriggerBlock.h"

#include <vector>

class vQDataStream;
class QDataStream;

// Reads exactly n raw bytes (a compressed stream hands them out by block);
// false on a short stream.
bool laReadRaw(vQDataStream& s, void* out, int n);

class LaTrigSettingStore {
public:
    static constexpr int kSlots = 53;

    LaTrigSettingStore();
    void clear();
    // A slot outside the table is refused.
    void set(int type, const TRIG& block);
    // Copies the slot over the block, keeping the block's sample rate and
    // bits 1-3 of its flags.
    void restore(int type, TRIG* block) const;
    // A slot outside the table reads as a default block.
    const TRIG& at(int type) const;

    void write(vQDataStream& s) const;
    // Both read the count and its blocks; blocks past the slots are read and
    // dropped so the stream stays aligned. False on a count no store can
    // hold or a short stream, and then the store is left as it was.
    bool read(vQDataStream& s);
    bool readPlain(QDataStream& s);

private:
    template <typename ReadInt, typename ReadBlock> bool readWith(ReadInt readCount, ReadBlock readBlock);

    // 53 blocks of 1264 bytes: kept off the stack of whoever holds a store.
    std::vector<TRIG> m_blocks;
};
