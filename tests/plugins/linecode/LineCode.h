#pragma once
// Lines of the line-code tests: a reference encoder that turns bits into the
// level changes of channel 0 on the fake host, and the decoder run on them.
#include "engine/plugins/PluginInterface.h"
#include "plugins/linecode/VkDecode.h"
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace lctest {

constexpr uint32_t U = linecode::kUnknown;
constexpr uint32_t ND = linecode::kNoData;

struct Item {
    int64_t pos;
    uint32_t code;
    bool operator==(const Item& o) const { return pos == o.pos && code == o.code; }
};
inline std::ostream& operator<<(std::ostream& os, const Item& i) {
    return os << "{" << i.pos << ", 0x" << std::hex << i.code << std::dec << "}";
}

// A line on channel 0 built from levels held for whole unit intervals.
class Line {
public:
    explicit Line(int64_t unit, int startLevel = 0) : m_unit(unit), m_level(startLevel) {
        m_changes.push_back({0, uint64_t(startLevel)});
    }
    int64_t now() const { return m_t; }
    int64_t unit() const { return m_unit; }
    // Holds `level` for `units` unit intervals.
    Line& hold(int level, int64_t units = 1);
    // A change at an absolute position (later than the last one).
    Line& edgeAt(int64_t position);
    // Bytes first bit first in half-bit levels: Manchester (Thomas: 1 = high
    // then low; IEEE 802.3: 1 = low then high).
    Line& manchester(const std::vector<uint8_t>& bytes, bool ieee);
    // Bits as NRZI: a transition for each bit equal to `mark`.
    Line& nrzi(const std::vector<int>& bits, int mark);
    std::vector<int64_t> edges() const;
    void install(int64_t tailExtra = 100) const;

private:
    int64_t m_unit;
    int m_level;
    int64_t m_t = 0;
    std::vector<fakehost::Change> m_changes;
};

// The decoder on the installed line: the items the context was given.
std::vector<Item> decode(VkDecode& d, DecodeDataSetting& ctx);
// A context over the installed line: 100 MHz, Auto-Detect on, the given mode word.
void initContext(DecodeDataSetting& ctx, uint32_t mode, int32_t* abortWord);

} // namespace lctest
