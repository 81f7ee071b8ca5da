#pragma once
// sigrok-cli as the oracle of the CAN tests: the frames its CAN decoder reads
// from a VCD file, the rate its bit-rate guesser finds, and the same frame
// contents taken from our decoder's words.
#include "CanBus.h"

#include <QString>
#include <cstdint>
#include <ostream>
#include <vector>

namespace cantest {

// What a frame says, as both decoders give it.
struct FrameContent {
    uint32_t id = 0;
    bool ext = false, remote = false;
    int dlc = -1;
    std::vector<int> data;
    bool operator==(const FrameContent& o) const {
        return id == o.id && ext == o.ext && remote == o.remote && dlc == o.dlc && data == o.data;
    }
};
std::ostream& operator<<(std::ostream& os, const FrameContent& f);

// `count` random classic frames (standard and extended, remote ones with DLC
// 0, as sigrok reads data bytes after a remote frame's DLC), each followed by
// 3 to 7 idle bits.
void addRandomClassicFrames(CanBus& bus, uint32_t seed, int count);
// sigrok-cli on the path, or empty.
QString sigrokCli();
// Our decoder's words as frames (one a SOF word).
std::vector<FrameContent> framesOfWords(const std::vector<Word>& words);
// sigrok's CAN decoder on wire "can_rx" of `vcd` at `bitRate` bit/s and an
// 80 % sample point; false when it did not run.
bool sigrokFrames(const QString& vcd, int64_t bitRate, std::vector<FrameContent>* frames);
// sigrok's bit-rate guesser on wire "can_rx", in bit/s; 0 when it found none.
int64_t sigrokGuessedBitRate(const QString& vcd);

} // namespace cantest
