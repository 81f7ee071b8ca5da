#pragma once
// The saved trigger block of every trigger type, so that switching back to a
// type brings back what the user set for it.
#include "triggers/TriggerBlock.h"

class vQDataStream;

// Reads exactly n raw bytes (a compressed stream hands them out by block);
// false on a short stream.
bool laReadRaw(vQDataStream& s, void* out, int n);

class LaTrigSettingStore {
public:
    static constexpr int kSlots = 53;

    LaTrigSettingStore();
    void clear();
    void set(int type, const TRIG& block);
    // Copies the slot over the block, keeping the block's sample rate and
    // bits 1-3 of its flags.
    void restore(int type, TRIG* block) const;
    const TRIG& at(int type) const { return m_blocks[type]; }

    void write(vQDataStream& s) const;
    // False (store zeroed) on a count no store can hold or a short stream.
    bool read(vQDataStream& s);

private:
    TRIG m_blocks[kSlots];
};
