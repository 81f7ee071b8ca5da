/*
 * Builds the periodic multi-channel signals a simulated logic analyzer sees, from a built-in mix
 * of bus traffic or from VCD text, and encodes them as device records. Both sources push
 * single-channel level changes into a SceneBuilder, which sorts and merges them into whole-value
 * events within one period. RecordWriter copies those events under its masks, converts their times
 * to sample numbers and looks for one change at a time. fill() encodes the gap up to that change
 * and keeps what is left of it for the next call. Scene times are picoseconds, and a change lands
 * on the first sample at or after it.
 */
#include "SimScene.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace vqsim {

namespace {

constexpr uint64_t kPs = 1;
constexpr uint64_t kNs = 1000 * kPs;
constexpr uint64_t kUs = 1000 * kNs;
constexpr uint64_t kSecond = 1000000000000ull;

// Level changes of single channels, merged into whole-value events.
struct Edge {
    uint64_t time;
    int channel;
    int level;
};

// Edges may be set out of time order, one bus after the other, since build() sorts them. A channel
// must lie in 0..31 because it becomes a shift of a 32-bit value.
class SceneBuilder {
public:
    void set(uint64_t t, int ch, int level) { m_edges.push_back({t, ch, level}); }
    Scene build(uint32_t initial, uint64_t period) {
        // Stable, so that two edges of one channel at the same time apply in the order they were
        // set and the later call wins.
        std::stable_sort(m_edges.begin(), m_edges.end(),
                         [](const Edge& a, const Edge& b) { return a.time < b.time; });
        Scene s;
        s.period = period;
        uint32_t v = initial;
        // With this event in place back() is valid from the first edge on; an edge at time 0
        // overwrites its value instead of adding a second event.
        s.events.push_back({0, v});
        for (const Edge& e : m_edges) {
            // The period is half-open: an edge exactly at its end belongs to the next repetition
            // and is dropped, as is all after it.
            if (e.time >= period)
                break;
            v = e.level ? v | (1u << e.channel) : v & ~(1u << e.channel);
            // Edges at one time become one event, so a clock and a data line that switch together
            // show no state in between.
            if (s.events.back().time == e.time)
                s.events.back().value = v;
            else
                s.events.push_back({e.time, v});
        }
        return s;
    }

private:
    std::vector<Edge> m_edges;
};

// I2C master at 100 kHz: quarter-bit steps of 2.5 us.
struct I2cBus {
    SceneBuilder& b;
    int scl, sda;
    uint64_t t;
    // Four steps make one 10 us bit. The methods advance `t` themselves, so calls in sequence join
    // without a gap, and adding to `t` between them leaves the bus idle.
    static constexpr uint64_t q = 2500 * kNs;
    // SDA falls while SCL is high, which is the start condition. It ends with SCL low, the state
    // bit() expects.
    void start() {
        b.set(t, sda, 1), b.set(t, scl, 1);
        t += q;
        b.set(t, sda, 0);
        t += q;
        b.set(t, scl, 0);
        t += q;
    }
    // SDA changes a quarter bit before SCL rises and holds until a quarter after it falls; a
    // change while SCL is high would read as a start or stop.
    void bit(int v) {
        b.set(t, sda, v);
        t += q;
        b.set(t, scl, 1);
        t += 2 * q;
        b.set(t, scl, 0);
        t += q;
    }
    // Most significant bit first, then the ninth clock, where a low SDA acknowledges. One byte
    // takes 9 bits, or 90 us.
    void byte(uint8_t v, bool ack) {
        for (int i = 7; i >= 0; --i)
            bit((v >> i) & 1);
        bit(ack ? 0 : 1);
    }
    // SCL is low on entry, so SDA can be pulled low unnoticed; its rise under a high SCL is then
    // the stop condition. The last half bit keeps the bus idle before a following start.
    void stop() {
        b.set(t, sda, 0);
        t += q;
        b.set(t, scl, 1);
        t += q;
        b.set(t, sda, 1);
        t += 2 * q;
    }
};

// A classic CAN data frame on one line from `t`, 0 dominant: stuffed from
// the start of frame to the CRC, then the CRC delimiter, the ACK slot
// (acknowledged), its delimiter and the end of frame.
uint64_t canFrame(SceneBuilder& b, int ch, uint64_t t, uint64_t bit, uint32_t id, bool extended,
                  const std::vector<uint8_t>& data) {
    // Collected without stuffing first, because the CRC covers the plain bits. The 0 is the
    // dominant start of frame.
    std::vector<uint8_t> bits{0};
    auto field = [&](uint32_t v, int n) {
        for (int k = n - 1; k >= 0; --k)
            bits.push_back(uint8_t((v >> k) & 1));
    };
    // An extended identifier goes out as its upper 11 bits, then the lower 18. SRR and IDE are
    // both recessive, so the two bits have the value 3.
    if (extended) {
        field(id >> 18, 11);
        field(3, 2); // SRR, IDE
        field(id & 0x3FFFF, 18);
        field(0, 3); // RTR, r1, r0
    } else {
        field(id, 11);
        field(0, 3); // RTR, IDE, r0
    }
    // The length code has 4 bits, and a classic frame holds at most 8 data bytes; callers have to
    // keep to that.
    field(uint32_t(data.size()), 4);
    for (uint8_t d : data)
        field(d, 8);
    // The argument is evaluated before field() appends, so the CRC covers the bits from the start
    // of frame to the last data bit and not itself.
    field(canCrc15(bits.data(), int(bits.size())), 15);
    int run = 0, last = -1;
    for (uint8_t v : bits) {
        // After five equal bits the opposite level goes in, and it counts as the first of the next
        // run. Six zeros in a row thus go out as 0 0 0 0 0 1 0.
        if (run == 5) {
            last = 1 - last;
            b.set(t, ch, last);
            t += bit;
            run = 1;
        }
        b.set(t, ch, v);
        t += bit;
        run = v == last ? run + 1 : 1;
        last = v;
    }
    // From here on nothing is stuffed. The line goes high for the delimiter, low for one bit of
    // acknowledge, and then stays high.
    b.set(t, ch, 1);
    b.set(t + bit, ch, 0);
    b.set(t + 2 * bit, ch, 1);
    // The ten bits are CRC delimiter, ACK slot, ACK delimiter and seven of end of frame; the
    // result is the time right after them.
    return t + 10 * bit;
}

} // namespace

// Shift register fed one bit at a time, with the x^15 term implied by the bit shifted out. Each
// input byte must be 0 or 1. From a zero register a 0 bit changes nothing, while a single 1 gives
// 0x4599.
uint16_t canCrc15(const uint8_t* bits, int n) {
    uint16_t crc = 0;
    for (int k = 0; k < n; ++k) {
        const int next = bits[k] ^ ((crc >> 14) & 1);
        crc = uint16_t((crc << 1) & 0x7FFF);
        if (next)
            crc ^= 0x4599;
    }
    return crc;
}

const char kSceneUartText[] = "Hello, Strandix\r\n";

const Scene& defaultScene() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid; C++ makes this initialization happen once even with several threads calling.
    static const Scene scene = [] {
        SceneBuilder b;
        const uint64_t period = 2000 * kUs;
        // I2C: write 00 12 34 to 0x50, then read two bytes back.
        I2cBus i2c{b, 0, 1, 20 * kUs};
        i2c.start();
        for (uint8_t v : {uint8_t(0xA0), uint8_t(0x00), uint8_t(0x12), uint8_t(0x34)})
            i2c.byte(v, true);
        i2c.stop();
        i2c.t += 50 * kUs;
        i2c.start();
        i2c.byte(0xA1, true);
        i2c.byte(0x12, true);
        i2c.byte(0x34, false);
        i2c.stop();
        // UART 8N1, edges placed on the exact bit grid so no drift builds up.
        const uint64_t uartStart = 100 * kUs;
        uint64_t bitIndex = 0;
        // Each edge is computed from its bit number and rounded to the nearest picosecond: bit 1
        // lies 8680556 ps after the start. Adding up a rounded bit time instead would let the
        // error grow.
        auto uartAt = [&](uint64_t n) { return uartStart + (n * kSecond + 57600) / 115200; };
        for (const char* p = kSceneUartText; *p; ++p) {
            const uint8_t c = uint8_t(*p);
            b.set(uartAt(bitIndex++), 2, 0);
            for (int i = 0; i < 8; ++i)
                b.set(uartAt(bitIndex++), 2, (c >> i) & 1);
            b.set(uartAt(bitIndex++), 2, 1);
            // With start, eight data and stop bits a character takes 12 bit times. The 17
            // characters need 204, about 1771 us from 100 us on, which fits the 2000 us period; a
            // much longer text would lose its end in build().
            bitIndex += 2; // idle gap between characters
        }
        // SPI mode 0 at 1 MHz, four bytes each way.
        uint64_t t = 1700 * kUs;
        const uint8_t mosi[4] = {0x9F, 0x00, 0x00, 0x00};
        const uint8_t miso[4] = {0xFF, 0xEF, 0x40, 0x18};
        b.set(t, 6, 0);
        t += 1 * kUs;
        for (int k = 0; k < 4; ++k)
            for (int i = 7; i >= 0; --i) {
                // Data changes half a clock before the rising edge that samples it. The falling
                // edge of one bit coincides with the data of the next, and build() merges them.
                b.set(t, 4, (mosi[k] >> i) & 1);
                b.set(t, 5, (miso[k] >> i) & 1);
                b.set(t + 500 * kNs, 3, 1);
                b.set(t + 1000 * kNs, 3, 0);
                t += 1 * kUs;
            }
        b.set(t + 1 * kUs, 6, 1);
        // CAN at 500 kbit/s: 123h with 11h 22h 33h 44h, then 18FEF100h
        // (29 bits) with 01h 02h.
        const uint64_t canBit = 2 * kUs;
        const uint64_t canNext = canFrame(b, 7, 300 * kUs, canBit, 0x123, false, {0x11, 0x22, 0x33, 0x44});
        // Starts from the end the first frame returned, so the two cannot overlap however many
        // stuff bits the first one needed.
        canFrame(b, 7, canNext + 100 * kUs, canBit, 0x18FEF100, true, {0x01, 0x02});
        // Counter on channels 8..15.
        for (uint64_t n = 1; n < period / kUs; ++n) {
            const uint8_t prev = uint8_t(n - 1), cur = uint8_t(n);
            for (int i = 0; i < 8; ++i)
                if (((prev ^ cur) >> i) & 1)
                    b.set(n * kUs, 8 + i, (cur >> i) & 1);
        }
        // Idle levels: I2C and UART high, CS high, CAN recessive, the rest low.
        const uint16_t initial = 0x0001 | 0x0002 | 0x0004 | 0x0040 | 0x0080;
        return b.build(initial, period);
    }();
    return scene;
}

// ---- VCD ----

namespace {

// Returns false so that a caller can report and leave in one statement. `error` may be null.
bool fail(std::string* error, size_t line, const std::string& what) {
    if (error)
        *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

} // namespace

// Splits the text into tokens with line numbers, reads the header to map id codes to channels,
// then walks the value changes. *scene is assigned at the very end, so a failed parse leaves it as
// it was.
bool parseVcdScene(const std::string& text, Scene* scene, std::string* error) {
    // Tokens with their line numbers.
    std::vector<std::pair<std::string, size_t>> tok;
    {
        size_t line = 1, i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\n') {
                ++line, ++i;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])))
                ++j;
            tok.emplace_back(text.substr(i, j - i), line);
            i = j;
        }
    }
    size_t p = 0;
    // True when at least k tokens remain, counting the current one.
    auto need = [&](size_t k) { return p + k <= tok.size(); };
    // Kept in femtoseconds so that the finest unit VCD knows is still a whole number.
    uint64_t unitFs = 1000;                             // default 1 ps
    std::map<std::string, std::vector<int>> channelsOf; // id code -> channels (bit 0 first)
    int nextChannel = 0;
    bool defsDone = false;
    // Header.
    while (p < tok.size() && !defsDone) {
        const std::string& t = tok[p].first;
        const size_t line = tok[p].second;
        if (t == "$enddefinitions") {
            if (!need(2) || tok[p + 1].first != "$end")
                return fail(error, line, "$enddefinitions without $end");
            p += 2;
            defsDone = true;
        } else if (t == "$var") {
            // $var type size id reference [index] $end
            if (!need(6))
                return fail(error, line, "truncated $var");
            char* endp = nullptr;
            const long size = std::strtol(tok[p + 2].first.c_str(), &endp, 10);
            // A vector value is held in 64 bits, hence the upper limit.
            if (*endp || size < 1 || size > 64)
                return fail(error, line, "bad $var size");
            const std::string id = tok[p + 3].first;
            size_t q = p + 5;
            while (q < tok.size() && tok[q].first != "$end")
                ++q;
            if (q == tok.size())
                return fail(error, line, "$var without $end");
            // VCD may declare one id code several times for the same net. The repeats share the
            // channels of the first declaration and use up no new ones.
            if (!channelsOf.count(id)) {
                std::vector<int> chs;
                for (long k = 0; k < size; ++k)
                    chs.push_back(nextChannel++);
                channelsOf[id] = chs;
            }
            p = q + 1;
        } else if (t == "$timescale") {
            std::string spec;
            size_t q = p + 1;
            // Joining the tokens makes "1 ns" and "1ns" the same.
            while (q < tok.size() && tok[q].first != "$end")
                spec += tok[q++].first;
            if (q == tok.size())
                return fail(error, line, "$timescale without $end");
            size_t k = 0;
            while (k < spec.size() && std::isdigit(static_cast<unsigned char>(spec[k])))
                ++k;
            const std::string num = spec.substr(0, k), unit = spec.substr(k);
            static const std::map<std::string, uint64_t> units = {
                {"s", 1000000000000000ull}, {"ms", 1000000000000ull}, {"us", 1000000000ull},
                {"ns", 1000000ull},         {"ps", 1000ull},          {"fs", 1ull}};
            if ((num != "1" && num != "10" && num != "100") || !units.count(unit))
                return fail(error, line, "bad $timescale");
            unitFs = std::stoull(num) * units.at(unit);
            p = q + 1;
        } else if (t == "$scope" || t == "$upscope" || t == "$date" || t == "$version" || t == "$comment") {
            size_t q = p + 1;
            while (q < tok.size() && tok[q].first != "$end")
                ++q;
            if (q == tok.size())
                return fail(error, line, t + " without $end");
            p = q + 1;
        } else {
            return fail(error, line, "unexpected '" + t + "' in the header");
        }
    }
    if (!defsDone)
        return fail(error, tok.empty() ? 1 : tok.back().second, "no $enddefinitions");
    if (channelsOf.empty())
        return fail(error, tok[p - 1].second, "no signals");

    // The product can exceed 64 bits, so it is formed in 128. The division rounds down: 1999 fs
    // becomes 1 ps.
    auto toPs = [&](uint64_t t) { return (unsigned __int128)t * unitFs / 1000; };
    SceneBuilder b;
    uint64_t now = 0, lastTime = 0;
    bool sawTime = false, sawChange = false, changeAtLast = false;
    // Bits go to the signal's channels lowest first, and a short vector is filled with zeros: b101
    // on four channels sets 1, 0, 1, 0. Changes ahead of the first time mark count as time 0.
    auto apply = [&](const std::string& id, uint64_t bits, size_t line) {
        auto it = channelsOf.find(id);
        if (it == channelsOf.end())
            return fail(error, line, "unknown signal '" + id + "'");
        const auto& chs = it->second;
        for (size_t k = 0; k < chs.size(); ++k)
            if (chs[k] < 32)
                b.set(uint64_t(toPs(now)), chs[k], k < 64 ? int((bits >> k) & 1) : 0);
        sawChange = true;
        changeAtLast = true;
        return true;
    };
    while (p < tok.size()) {
        const std::string& t = tok[p].first;
        const size_t line = tok[p].second;
        // The dump keywords merely bracket ordinary value changes, so they and their $end are
        // skipped and the changes between them are read as usual.
        if (t == "$dumpvars" || t == "$dumpon" || t == "$dumpoff" || t == "$dumpall" || t == "$end") {
            ++p;
        } else if (t == "$comment") {
            size_t q = p + 1;
            while (q < tok.size() && tok[q].first != "$end")
                ++q;
            if (q == tok.size())
                return fail(error, line, "$comment without $end");
            p = q + 1;
        } else if (t[0] == '#') {
            char* endp = nullptr;
            errno = 0;
            const unsigned long long v = std::strtoull(t.c_str() + 1, &endp, 10);
            // strtoull would accept a sign or leading space, so the first character must be a
            // digit; errno catches a number beyond 64 bits.
            if (t.size() < 2 || *endp || errno || !std::isdigit(static_cast<unsigned char>(t[1])))
                return fail(error, line, "bad time '" + t + "'");
            if (sawTime && v < now)
                return fail(error, line, "time goes backwards");
            // Keeps later conversions of this time to 64-bit picoseconds from losing bits.
            if (toPs(v) > (unsigned __int128)(1ull << 62))
                return fail(error, line, "time too large");
            // A repeated mark of the same time leaves the flag alone, since changes already seen
            // there are still at the last time.
            if (v != now)
                changeAtLast = false;
            now = v;
            lastTime = v;
            sawTime = true;
            ++p;
        } else if (t[0] == '0' || t[0] == '1' || t[0] == 'x' || t[0] == 'X' || t[0] == 'z' || t[0] == 'Z') {
            if (t.size() < 2)
                return fail(error, line, "scalar change without signal");
            // x and z have no level here and read 0.
            if (!apply(t.substr(1), t[0] == '1' ? 1 : 0, line))
                return false;
            ++p;
        } else if (t[0] == 'b' || t[0] == 'B') {
            if (!need(2))
                return fail(error, line, "vector change without signal");
            uint64_t bits = 0;
            for (size_t k = 1; k < t.size(); ++k) {
                const char c = t[k];
                if (!std::strchr("01xXzZ", c))
                    return fail(error, line, "bad vector value '" + t + "'");
                bits = (bits << 1) | (c == '1' ? 1 : 0);
            }
            if (t.size() < 2)
                return fail(error, line, "empty vector value");
            if (!apply(tok[p + 1].first, bits, line))
                return false;
            p += 2;
        } else if (t[0] == 'r' || t[0] == 'R') {
            // A real has no bits to show, so its channels read 0, whatever the number.
            if (!need(2))
                return fail(error, line, "real change without signal");
            if (!apply(tok[p + 1].first, 0, line))
                return false;
            p += 2;
        } else {
            return fail(error, line, "unexpected '" + t + "'");
        }
    }
    if (!sawChange)
        return fail(error, tok.empty() ? 1 : tok.back().second, "no value changes");
    // The scene lasts to the last time mark; a change at that very mark still
    // holds for one time unit.
    uint64_t periodPs = uint64_t(toPs(lastTime));
    // build() drops edges at the period's end, so a change on the last mark needs the extra unit.
    // With a 1 ns unit and a change at #100 the period is 101000 ps; without one there it is
    // 100000 ps.
    if (changeAtLast || periodPs == 0)
        periodPs = uint64_t(toPs(lastTime + 1));
    // A single femtosecond unit rounds down to 0, and a scene needs a period of at least 1.
    if (periodPs == 0)
        periodPs = 1;
    // Values before the first change read 0.
    *scene = b.build(0, periodPs);
    return true;
}

bool loadVcdScene(const std::string& path, Scene* scene, std::string* error) {
    // An empty file still opens and then fails in the parser for want of $enddefinitions.
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error)
            *error = "cannot open the file";
        return false;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    return parseVcdScene(ss.str(), scene, error);
}

// ---- records ----

RecordFormat recordFormatFor(uint32_t laMode) {
    // The type takes the three bits from typeShift up, so value and count together must fit below
    // it: 4 + 8 under bit 13, or 16 + 12 under bit 29. The time field uses the whole space below
    // the type.
    if (laMode == 201)
        return {2, 4, 8, 13, 13};
    return {4, 16, 12, 29, 29};
}

RecordWriter::RecordWriter(const Scene& scene, const RecordFormat& format, uint64_t rate, uint16_t mask,
                           uint64_t eventBudget, bool gapsAsValues, uint32_t watched)
    : m_period(scene.period ? scene.period : 1), m_fmt(format), m_rate(rate ? rate : 1),
      m_budget(eventBudget), m_gapsAsValues(gapsAsValues) {
    // `mask` is cut to the width of the value field too, so a value cannot spill into the count.
    m_recordMask = mask & ((1u << m_fmt.valueBits) - 1);
    const uint32_t valueMask = m_recordMask | (watched & 0xFFFF0000u);
    const uint32_t initial = scene.events.empty() ? 0 : scene.events.front().value & valueMask;
    m_value = initial;
    // Keep real changes only; a wrap back to the first value is a change at 0.
    uint32_t v = initial;
    for (size_t i = 1; i < scene.events.size(); ++i) {
        const uint32_t w = scene.events[i].value & valueMask;
        if (w != v)
            m_events.push_back({scene.events[i].time, w});
        v = w;
    }
    // When the scene ends on another value than it began with, each repetition starts with a
    // change. The list then holds at least two events.
    if (!m_events.empty() && v != initial)
        m_events.insert(m_events.begin(), SceneEvent{0, initial});
    // A period of whole samples lets every event keep its sample offset.
    const unsigned __int128 periodScaled = (unsigned __int128)m_period * m_rate;
    // For example, 2000 us at 100 MHz is 200000 samples, so event offsets are worked out once and
    // a repetition just adds a multiple. Otherwise eventSample() does the full 128-bit
    // calculation.
    if (periodScaled % kSecond == 0 && periodScaled / kSecond < (1ull << 40)) {
        m_periodSamples = uint64_t(periodScaled / kSecond);
        // Rounds up, as a sample taken before the event cannot show it: at 100 MHz an event at 15
        // ns lands on sample 2, one at 10 ns on sample 1.
        for (const SceneEvent& e : m_events)
            m_eventSamples.push_back(uint64_t(((unsigned __int128)e.time * m_rate + kSecond - 1) / kSecond));
    }
    // Start at rep 0 past the event at time 0 (it is the start value).
    m_idx = (!m_events.empty() && m_events.front().time == 0) ? 1 : 0;
    if (m_idx >= m_events.size() && !m_events.empty())
        m_idx = 0, m_rep = 1;
}

uint64_t RecordWriter::eventSample(size_t idx, uint64_t rep) const {
    if (m_periodSamples)
        return rep * m_periodSamples + m_eventSamples[idx];
    // Works from the absolute time since the start, so rounding does not add up over the
    // repetitions.
    const unsigned __int128 a = (unsigned __int128)rep * m_period + m_events[idx].time;
    return uint64_t((a * m_rate + kSecond - 1) / kSecond);
}

// Finds the next sample where the followed value differs and stores it as pending. Each event
// looked at costs one unit of budget, which bounds the search in a scene much faster than the
// sample rate. A false is final: the budget does not grow again.
bool RecordWriter::findNextChange() {
    if (m_events.empty())
        return false;
    while (m_budget > 0) {
        --m_budget;
        // First sample at or after the next event; every event up to that
        // sample settles its value.
        const uint64_t s = eventSample(m_idx, m_rep);
        uint32_t v = m_value;
        for (;;) {
            v = m_events[m_idx].value;
            if (++m_idx == m_events.size())
                m_idx = 0, ++m_rep;
            // Events that fall on one sample collapse into the last of them. At 100 MHz, changes
            // at 11 ns and 15 ns both belong to sample 2, and just the second value shows.
            if (eventSample(m_idx, m_rep) > s)
                break;
            if (m_budget == 0)
                return false;
            --m_budget;
        }
        // A pulse that came and went between two samples leaves the value as it was and yields
        // nothing. Watched channels 16..31 take part in the comparison, so a change there alone
        // also becomes a record, with the same low bits as before.
        if (v != m_value) {
            m_pending = true;
            m_pendingValue = v;
            m_pendingSample = s;
            m_gap = m_pendingSample - m_lastRecordSample;
            return true;
        }
    }
    return false;
}

// Records are little-endian, in two or four bytes.
void RecordWriter::put(uint8_t* out, uint32_t r) const {
    out[0] = uint8_t(r);
    out[1] = uint8_t(r >> 8);
    if (m_fmt.recordBytes == 4) {
        out[2] = uint8_t(r >> 16);
        out[3] = uint8_t(r >> 24);
    }
}

// Repeated calls give the same sample until fill() has written that change.
uint64_t RecordWriter::nextChangeSample() {
    if (!m_pending && !findNextChange())
        return UINT64_MAX;
    return m_pendingSample;
}

// Takes effect only after fill() has written the first record and nextChangeSample() has found a
// change. The position is how far the records reach, including parts of the gap already written. A
// sample at or outside the two ends is ignored, as no unchanged record could end there.
void RecordWriter::cutAt(uint64_t sample) {
    if (!m_pending || !m_started)
        return;
    const uint64_t position = m_pendingSample - m_gap;
    if (sample > position && sample < m_pendingSample)
        m_cut = sample - position;
}

// `out` must hold maxRecords records. Fewer come back only when a cut ends the call early; once
// the scene is static the rest is padded.
size_t RecordWriter::fill(uint8_t* out, size_t maxRecords) {
    const uint32_t maxCount = (1u << m_fmt.countBits) - 1;
    const uint32_t maxTime = (1u << m_fmt.timeBits) - 1;
    const uint32_t valueType = 4u << m_fmt.typeShift, timeType = 6u << m_fmt.typeShift;
    size_t n = 0;
    m_cutWritten = false;
    if (!m_started && maxRecords > 0) {
        // The very first record has count 0 and states the starting value.
        put(out, valueType | (m_value & m_recordMask));
        ++n;
        m_started = true;
    }
    while (n < maxRecords) {
        if (!m_pending && !findNextChange()) {
            // Nothing changes any more (or the scene is too busy to follow):
            // time records until the memory is full.
            if (m_gapsAsValues) {
                put(out + n * m_fmt.recordBytes,
                    valueType | (maxCount << m_fmt.valueBits) | (m_value & m_recordMask));
                m_lastRecordSample += maxCount;
            } else {
                put(out + n * m_fmt.recordBytes, timeType | maxTime);
                m_lastRecordSample += maxTime;
            }
            ++n;
            continue;
        }
        if (m_cut && !m_gapsAsValues) {
            // Time up to the cut, then the unchanged value ending on it.
            if (m_cut > maxCount) {
                // Leaves at least one sample for the value record that has to end on the cut. With
                // 12 count bits a cut 5000 samples away becomes a time record of 4999 and a value
                // record of 1.
                const uint32_t d = uint32_t(std::min<uint64_t>(m_cut - 1, maxTime));
                put(out + n * m_fmt.recordBytes, timeType | d);
                m_cut -= d;
                m_gap -= d;
                ++n;
                continue;
            }
            put(out + n * m_fmt.recordBytes,
                valueType | (uint32_t(m_cut) << m_fmt.valueBits) | (m_value & m_recordMask));
            // The cut lies before the change, so part of the gap remains and the next call carries
            // on from here with the change still pending.
            m_gap -= m_cut;
            m_cut = 0;
            ++n;
            m_cutWritten = true;
            // Returns even with room left, so that cutWritten() speaks of the last record in the
            // buffer.
            break;
        }
        if (m_gap > maxCount && m_gapsAsValues) {
            put(out + n * m_fmt.recordBytes,
                valueType | (maxCount << m_fmt.valueBits) | (m_value & m_recordMask));
            // While a change is pending, progress is kept in m_gap alone; m_lastRecordSample moves
            // when the change itself is written.
            m_gap -= maxCount;
            ++n;
            continue;
        }
        if (m_gap > maxCount) {
            // May use up the whole gap, and the change then follows with count 0. With 8 count and
            // 13 time bits a gap of 10000 becomes time 8191, time 1809 and a value record of count
            // 0.
            const uint32_t d = uint32_t(std::min<uint64_t>(m_gap, maxTime));
            put(out + n * m_fmt.recordBytes, timeType | d);
            m_gap -= d;
            ++n;
            continue;
        }
        // The gap now fits the count field, so this record spans the rest of it and brings in the
        // new value.
        put(out + n * m_fmt.recordBytes,
            valueType | (uint32_t(m_gap) << m_fmt.valueBits) | (m_pendingValue & m_recordMask));
        ++n;
        m_value = m_pendingValue;
        m_lastRecordSample = m_pendingSample;
        m_pending = false;
    }
    return n;
}

} // namespace vqsim
