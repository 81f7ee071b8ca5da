/*
 * Plays the host for the framework tests. One process-wide Capture, a sorted list of level
 * changes, answers the sample callbacks, and initContext copies its size and tail into a context,
 * so a test fills the capture first. Report text gathers piece by piece in a second shared list,
 * which is read back joined, as lines or as parsed rows. The stream and scope tables instead carry
 * a pointer to an object of the test, which has to outlive them.
 */
#include "FakeHost.h"

#include <cstdlib>

#include <algorithm>
#include <cmath>

namespace fakehost {

Capture& capture() {
    static Capture c;
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    Capture& c = capture();
    ++c.calls;
    // Outside 0 .. tail, or with no changes, the call still counts but clears just the first 8
    // bytes of state.
    if (position < 0 || position > c.tail || c.changes.empty()) {
        memset(state, 0, 8);
        return -1;
    }
    // Finds the first change strictly after position; the entry before it holds the level in
    // force. With changes at 0, 100 and 200, position 100 reads the level set at 100 and returns
    // 200.
    auto it = std::upper_bound(c.changes.begin(), c.changes.end(), position,
                               [](int64_t p, const Change& ch) { return p < ch.position; });
    memset(state, 0, 16);
    if (it != c.changes.begin())
        memcpy(state, &std::prev(it)->levels, 8);
    return it == c.changes.end() ? -1 : it->position;
}

// Steps over changes that leave the masked channels as they were; passed gets the first one
// skipped, or -1. With channel 1 changing at 100 and channel 0 at 200, a mask of channel 0 from
// position 0 returns 200 with passed 100. State keeps the levels at position, not those after the
// change.
int64_t changeByStates(SampleStateCallback plain, int64_t position, const uint8_t mask[16], uint8_t state[16],
                       int64_t* passed) {
    *passed = -1;
    int64_t next = plain(position, state);
    uint8_t watched[16], at[16];
    for (int i = 0; i < 16; ++i)
        watched[i] = state[i] & mask[i];
    while (next != -1) {
        memset(at, 0, sizeof at);
        const int64_t after = plain(next, at);
        bool moved = false;
        for (int i = 0; i < 16; ++i)
            moved = moved || (at[i] & mask[i]) != watched[i];
        // The capture's last change is returned even when no watched channel moved, and is not
        // noted in passed.
        if (moved || after == -1)
            break;
        if (*passed == -1)
            *passed = next;
        next = after;
    }
    return next;
}

int64_t sampleChange(int64_t position, const uint8_t mask[16], uint8_t state[16], int64_t* passed) {
    return changeByStates(sampleState, position, mask, state, passed);
}

int32_t stopCheck(void*, DecodeDataSetting*, int32_t) {
    return capture().changes.empty() ? 1 : 0;
}
int32_t stopCheckNothing(void*, DecodeDataSetting*, int32_t) {
    return 1;
}

std::vector<std::string>& reportPieces() {
    static std::vector<std::string> pieces;
    return pieces;
}

int32_t reportText(const char* text, uint32_t length) {
    // A null text ends the report and is kept as a marker piece, which joinedReport drops.
    reportPieces().push_back(text ? std::string(text, length) : std::string("<end>"));
    return 1;
}

std::vector<ReportRow> takeReportRows() {
    std::string all;
    for (const auto& p : reportPieces())
        all += p;
    reportPieces().clear();
    std::vector<ReportRow> rows;
    size_t at = 0;
    while ((at = all.find("|@", at)) != std::string::npos) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos)
            end = all.size();
        // A row line: "|@<codes>|@<time>,"c0",...".
        const size_t data = all.find("|@", at + 2);
        // A line without a second "|@" of its own, such as a header, gives no row.
        if (data != std::string::npos && data < end) {
            ReportRow row;
            // "|@01", then two code characters a column: 2 + 2 x pair and the next.
            for (size_t c = at + 4; c + 1 < data; c += 2) {
                const char k = all[c];
                const int code = k >= '0' && k <= '9' ? k - '0' : k - 'A' + 10;
                // Codes are '0'-'9', then 'A' for 10 and on. In "|@0123|@" the column code is '2',
                // so pair (2 - 2) / 2 = 0; a '4' gives pair 1.
                row.pairs.push_back((code - 2) / 2);
            }
            size_t i = data + 2;
            row.time = std::strtoll(all.c_str() + i, nullptr, 10);
            i = all.find(',', i);
            while (i != std::string::npos && i < end && i + 1 < end && all[i + 1] == '"') {
                std::string cell;
                size_t k = i + 2;
                for (; k < end && all[k] != '"'; ++k) {
                    // A backslash is dropped and the character after it kept, so an escaped quote
                    // does not end the cell.
                    if (all[k] == '\\' && k + 1 < end)
                        ++k;
                    cell += all[k];
                }
                row.cells.push_back(cell == " " ? std::string() : cell);
                // Another cell follows only if a comma comes right after the closing quote.
                i = k + 1 < end && all[k + 1] == ',' ? k + 1 : std::string::npos;
            }
            rows.push_back(row);
        }
        at = end;
    }
    return rows;
}

void initContext(DecodeDataSetting* ctx, int32_t* abortWord) {
    memset(ctx, 0, sizeof *ctx);
    ctx->size = VQ_DECODE_DATA_SETTING_SIZE;
    ctx->sampleStateCallback = sampleState;
    ctx->stopCheckCallback = stopCheck;
    ctx->channelCount = 16;
    ctx->sampleCount = int64_t(capture().changes.size());
    // The tail position goes here, while sampleCount above holds the number of changes.
    ctx->PositionTable[0] = uint64_t(capture().tail);
    ctx->captureStart = 0;
    ctx->captureEnd = capture().tail;
    ctx->sampleRate = 100000000;
    ctx->roleCount = 1;
    ctx->abortFlag = abortWord;
}

void squareWave(int channel, int count, int64_t period) {
    Capture& c = capture();
    c.changes.clear();
    uint64_t level = 0;
    // The entry at 0 is the starting low level, not an edge. A count of 3 and a period of 10 give
    // levels 0, 1, 0, 1 at 0, 10, 20, 30 and a tail of 40.
    for (int i = 0; i <= count; ++i) {
        c.changes.push_back({i * period, level});
        level ^= uint64_t(1) << channel;
    }
    c.tail = int64_t(count + 1) * period;
}

std::string joinedReport() {
    std::string all;
    for (const std::string& p : reportPieces())
        if (p != "<end>")
            all += p;
    return all;
}

std::vector<std::string> reportLines() {
    const std::string all = joinedReport();
    std::vector<std::string> lines;
    // Text after the last CRLF is left out.
    for (size_t at = 0, end; (end = all.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(all.substr(at, end - at));
    return lines;
}

HostStreamTable streamTable(StreamHost& host) {
    HostStreamTable t{};
    t.user = &host;
    t.declare = [](void* u, int32_t s, int32_t size) {
        static_cast<StreamHost*>(u)->sizes[s] = size;
        return 1;
    };
    t.streamCall = [](void*, int32_t) { return 1; };
    t.reset = [](void* u, int32_t s) {
        static_cast<StreamHost*>(u)->streams[s].clear();
        return 1;
    };
    t.count = [](void* u, int32_t s) { return int64_t(static_cast<StreamHost*>(u)->streams[s].size()); };
    t.append = [](void* u, int32_t s, const void* e) {
        StreamHost* h = static_cast<StreamHost*>(u);
        // The declared size decides how many bytes are read from e; any size but 8, or none
        // declared, reads 4.
        const int64_t v =
            h->sizes[s] == 8 ? *static_cast<const int64_t*>(e) : int64_t(*static_cast<const uint32_t*>(e));
        h->streams[s].push_back(v);
        return 1;
    };
    t.last = [](void* u, int32_t s) -> const void* {
        StreamHost* h = static_cast<StreamHost*>(u);
        if (h->streams[s].empty())
            return nullptr;
        // The pointer handed out is into the host itself, one slot for every stream, so the next
        // call overwrites what it points to.
        h->last8 = h->streams[s].back();
        h->last4 = uint32_t(h->last8);
        return h->sizes[s] == 8 ? static_cast<const void*>(&h->last8) : &h->last4;
    };
    return t;
}

StackDsoTable Scope::table() {
    StackDsoTable t;
    t.object = this;
    t.sampleInterval = [](void* o) { return static_cast<Scope*>(o)->interval; };
    t.channelSamples = [](void* o, int32_t c) -> const void* {
        return c >= 0 && c < 2 ? static_cast<Scope*>(o)->raw[c].data() : nullptr;
    };
    t.recordLength = [](void* o, int32_t) {
        const Scope& s = *static_cast<Scope*>(o);
        // Raw samples are bytes, so 16 of them make 16, 8 or 2 samples by format. A length of 0 or
        // more overrides this, and channel 0 answers for both channels.
        const size_t bytes = s.format == 1 ? 1 : s.format == 2 ? 2 : 8;
        return s.length >= 0 ? s.length : int32_t(s.raw[0].size() / bytes);
    };
    t.timeToSampleIndex = [](void* o, double seconds) {
        const Scope& s = *static_cast<Scope*>(o);
        // At 10 ns a sample, 100 ns with a shift of 2 is index 12.
        return int64_t(std::llround(seconds / s.interval)) + s.shift;
    };
    // c & 1 folds any channel number onto the two held, whereas samples and enabled refuse numbers
    // outside 0 and 1.
    t.channelOffset = [](void* o, int32_t c) { return static_cast<Scope*>(o)->offset[c & 1]; };
    t.channelScale = [](void* o, int32_t c) { return static_cast<Scope*>(o)->scale[c & 1]; };
    t.channelZeroLevel = [](void* o, int32_t c) { return static_cast<Scope*>(o)->zero[c & 1]; };
    t.sampleFormat = [](void* o) { return static_cast<Scope*>(o)->format; };
    t.channelEnabled = [](void* o, int32_t c) -> int32_t {
        return c >= 0 && c < 2 && static_cast<Scope*>(o)->enabled[c];
    };
    return t;
}

} // namespace fakehost
