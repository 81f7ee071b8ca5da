/*
 * Turns the level changes of one channel into pairs of codes, a type and a value at the same
 * position, for preambles, bytes with their start, parity and stop bits, and idle stretches.
 * decodeRun first measures the most common interval, taken as half a bit, then decodeBits walks
 * the same range again and classes each interval against it: a short one is half of a one bit, a
 * long one a whole zero bit, a very long one silence. The member state runs 0 (looking for a
 * preamble), 1 (header), 2 (message), 3 (check sum) and back to 0. decodeBits has fast loops for
 * the common changes and a general step for the rest; both must give the same pairs.
 */
#include "plugins/qi/VkQi.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/qi/QiVocabulary.h"

#include <climits>

using namespace qi;

namespace {

// Intervals gathered into clusters of similar length, in arrival order.
struct QiHistogram {
    // The mean length of each cluster; only the first used entries of both arrays mean anything.
    int64_t value[kClusters] = {};
    int64_t count[kClusters] = {};
    int used = 0;

    // Puts d in the first cluster that fits, even if a later one is nearer. A cluster at 100 takes
    // 84 to 124. Callers pass only positive intervals.
    void add(int64_t d) {
        for (int i = 0; i < used; ++i) {
            // 0.8 < v / d < 1.2
            if (4 * d < 5 * value[i] && 5 * value[i] < 6 * d) {
                // Running mean in whole samples: three intervals at 100 and a new 104 give 404 / 4
                // = 101. The mean can drift, so two clusters may end up close together; dominant()
                // joins those.
                value[i] = (value[i] * count[i] + d) / (count[i] + 1);
                ++count[i];
                return;
            }
        }
        if (used < kClusters) { // past the last cluster the interval is dropped
            value[used] = d;
            count[used++] = 1;
        }
    }

    // Sorts the clusters by count, the largest first, and returns the mean of the first after
    // merging its neighbours, or 0 when nothing was added. On equal counts the earlier cluster
    // wins. It rearranges the histogram, so it is meant as the last call.
    int32_t dominant() {
        if (used == 0)
            return 0;
        for (int i = 0; i < used; ++i)
            for (int j = i + 1; j < used; ++j)
                if (count[j] > count[i]) {
                    const int64_t v = value[i], c = count[i];
                    value[i] = value[j];
                    count[i] = count[j];
                    value[j] = v;
                    count[j] = c;
                }
        for (int j = 1; j < used; ++j) {
            // 0.8 <= v / value0 <= 1.2
            if (count[j] > 0 && 5 * value[j] >= 4 * value[0] && 5 * value[j] <= 6 * value[0]) {
                // Weighted by count: 10 intervals at 100 and 5 at 120 give 1600 / 15 = 106. Later
                // clusters are compared with this new mean.
                value[0] = (count[j] * value[j] + count[0] * value[0]) / (count[j] + count[0]);
                count[0] += count[j];
            }
        }
        return value[0] > INT32_MAX ? INT32_MAX : int32_t(value[0]);
    }
};

constexpr int kQiBatch = 256;

} // namespace

namespace qi {

// The same measure over a ready list of intervals; those of 0 or less are skipped, and 0 is
// returned if none remain.
int32_t dominantInterval(const int64_t* intervals, int count) {
    QiHistogram h;
    for (int i = 0; i < count; ++i)
        if (intervals[i] > 0)
            h.add(intervals[i]);
    return h.dominant();
}

} // namespace qi

void VkQi::decode(DecodeDataSetting* context) {
    decodeRun(context);
}

// Appends one pair by the cheapest way open: into held room, in turn to a host stream, or to the
// arrays. The held path does not check for space, so holdRoom must have reserved enough for the
// whole batch.
inline void VkQi::addPair(int64_t position, uint32_t type, uint32_t value) {
    if (heldPos) {
        heldPos[0] = heldPos[1] = position;
        heldCode[0] = type;
        heldCode[1] = value;
        heldPos += 2;
        heldCode += 2;
    } else if (positions.isStream() || codes.isStream()) {
        positions.append(position); // a host stream takes an item's position and code in turn
        codes.append(type);
        positions.append(position);
        codes.append(value);
    } else {
        const uint32_t pair[2] = {type, value};
        positions.appendCopies(position, 2);
        codes.append(pair, 2);
    }
    lastIdle = type == kIdle;
}

// Counts single codes, not pairs. Room is held only if both arrays grant it; otherwise addPair
// goes on appending normally.
void VkQi::holdRoom(int64_t items) {
    if (positions.isStream() || codes.isStream())
        return;
    int64_t* p = positions.room(items);
    uint32_t* c = p ? codes.room(items) : nullptr;
    if (c) {
        heldPos = p;
        heldCode = c;
    }
}

// Sets both arrays' ends to what was really written. It has to run before anything is appended
// past addPair, such as the closing code.
void VkQi::releaseRoom() {
    if (!heldPos)
        return;
    positions.commitTo(heldPos);
    codes.commitTo(heldCode);
    heldPos = nullptr;
    heldCode = nullptr;
}

// Idle pairs never follow one another directly, so a silence found twice gives one item.
void VkQi::addIdle(int64_t position) {
    if (!lastIdle)
        addPair(position, kIdle, 0);
}

void VkQi::resetPacket() {
    bytesLeft = 1;
    checksum = 0;
    pendingData = -1;
    bitCount = 0;
    bitBuffer = ~0u;
}

// Returns false, with the arrays reset, when the decode was stopped. The cursor is a local that
// the member only points to during the run, so measureHalfBit and decodeBits cannot be called
// outside it.
bool VkQi::decodeRun(DecodeDataSetting* context) {
    if (!codes.isStream() && codes.count() > 0)
        resetArrays();
    lastIdle = false;
    const uint32_t selectors = uint32_t(context->settingWords[kWordRange]) & 0xFFu;
    selectorRangeToLastSample(context, selectors, &rangeStart, &rangeEnd);
    if ((selectors & 0xFu) == 0 && rangeStart == 0 && rangeEnd > 0)
        rangeStart = 1; // the buffer head is decoded from its second sample
    advanced = (uint32_t(context->settingWords[kWordOptions]) & kAdvancedDecode) != 0;
    channel = context->roleChannels[0];
    paSampleCursor c;
    cursor = &c;
    c.setRange(context, rangeStart, rangeEnd, 0, 0);
    c.clearChannels();
    // A channel state is 16 bytes, 128 bits. Any other channel gives no bits, just the opening
    // Idle and the closing code.
    const bool usable = channel >= 0 && channel < 128;
    if (usable)
        c.addChannel(channel);
    halfBit = usable ? measureHalfBit(context) : 0;
    const bool done = decodeBits(context);
    cursor = nullptr;
    if (!done) {
        resetArrays(); // a stopped decode publishes nothing
        return false;
    }
    setProgressWord(context, 990);
    addItem(rangeEnd, kIdle); // the lone closing code
    return true;
}

// Every one bit gives two half-bit intervals and a zero bit a single one of twice the length, so
// the half bit normally dominates. Moves the cursor; decodeBits seeks back to the start. 0 means
// nothing was measured.
int32_t VkQi::measureHalfBit(DecodeDataSetting* context) {
    paSampleCursor& c = *cursor;
    uint8_t st[16];
    if (!c.seek(rangeStart, st))
        return 0;
    const int limit = context->streamWord != 0 ? kStreamHistogramChanges : kHistogramChanges;
    QiHistogram h;
    int64_t pos[kQiBatch];
    uint8_t states[kQiBatch][16];
    int64_t prev = rangeStart;
    int seen = 0;
    while (seen < limit) {
        const int want = limit - seen < kQiBatch ? limit - seen : kQiBatch;
        const int n = c.nextChanges(pos, states, want);
        if (n <= 0)
            break;
        for (int k = 0; k < n; ++k) {
            const int64_t d = pos[k] - prev;
            prev = pos[k];
            if (d > 0)
                h.add(d);
        }
        seen += n;
        if (abortRequested(context))
            break; // the bit decoder sees the abort too
    }
    return h.dominant();
}

// Takes one bit, with the position where it starts: bit 0 is the start, 1 to 8 the data with the
// lowest first, 9 the parity, 10 the stop. True only after the stop bit, when received holds the
// byte.
inline bool VkQi::pushBit(int64_t position, uint32_t bit) {
    const uint32_t k = bitCount;
    if (k >= 1)
        bitBuffer |= bit << (k - 1);
    if (k == 0) {
        bitBuffer = 0;
        addPair(position, kStart, bit);
    } else if (k == 1) {
        // The byte's pair belongs here but its value is known only at bit 9, so the position is
        // kept until then.
        pendingData = position;
    } else if (k == 9) {
        const uint8_t byte = uint8_t(bitBuffer);
        // The state number doubles as the type code for header and message bytes; only the
        // check-sum byte is compared first.
        if (state == 3)
            addPair(pendingData, byte == checksum ? kCheckSum : kCheckSumError, byte);
        else
            addPair(pendingData, uint32_t(state), byte);
        // 1 when data and parity hold an odd number of ones: 0x05 has two, so a parity bit of 1
        // makes three and gives 1.
        addPair(position, kParity, uint32_t(__builtin_popcount(bitBuffer & 0x1FFu) & 1));
        pendingData = -1;
    } else if (k == 10) {
        addPair(position, kStop, bit);
        bitCount = 0;
        received = uint8_t(bitBuffer);
        return true;
    }
    ++bitCount;
    return false;
}

bool VkQi::decodeBits(DecodeDataSetting* context) {
    resetPacket();
    addIdle(0);
    state = 0;
    if (channel < 0 || channel >= 128)
        return !abortRequested(context);
    paSampleCursor& c = *cursor;
    uint8_t st[16];
    if (!c.seek(rangeStart, st))
        return !abortRequested(context);
    const int64_t t = halfBit;
    // With t = 250: glitch 83, longest 1125, shortest 425. The last is the greatest length still
    // counted as short.
    const int64_t glitch = t / 3;
    // The loop's bounds on an interval d: 2 d <= 9 t for no silence, 10 d <= 17 t for a short one.
    const int64_t longest = 9 * t / 2, shortest = 17 * t / 10;
    // An interval below glitch wraps to a huge unsigned value and fails too: with t = 250 the
    // limit is 1042, and d = 82 gives -1.
    const uint64_t kept = uint64_t(longest - glitch); // glitch <= d <= longest, as one unsigned compare
    int64_t prev = rangeStart, preambleStart = -1, mid = 0;
    int shortCount = 0;
    // After a one bit's first half the decoder waits for the end of the bit.
    bool awaitEnd = false, packetAtEnd = false;
    paProgress progress(context, rangeStart, rangeEnd, 0);
    int64_t pos[kQiBatch];
    uint8_t states[kQiBatch][16];
    // Drops an unfinished byte and goes back to looking for a preamble. bytesLeft can stay, as the
    // next header sets it.
    auto gap = [&](int64_t idleAt) {
        addIdle(idleAt);
        pendingData = -1;
        checksum = 0;
        bitCount = 0;
        bitBuffer = 0;
        state = 0;
        preambleStart = -1;
        shortCount = 0;
    };
    int n;
    while ((n = c.nextChanges(pos, states, kQiBatch)) > 0) {
        // A stop is noticed before room is held for the batch, so nothing is left to release.
        if (!progress.update(pos[0]))
            return false;
        // A change makes at most three pairs: a deferred start bit's and a byte's last two.
        holdRoom(6 * int64_t(n) + 8);
        for (int k = 0; k < n; ++k) {
            // Most changes take no item: the bits inside a byte (its data bits
            // but the first), the second halves of one bits and the preamble's
            // halves. They run here with the bus in registers and, inside a
            // packet, without a branch on the bit, which the data make
            // unpredictable; the others take the step below. prev and mid both
            // move on, as only the one the interval is measured from is read.
            if (!awaitEnd && state == 0) {
                // Only continues a preamble whose start is known; the first glitch, silence or
                // long interval is left at k for the step below.
                int64_t from = prev;
                int count = shortCount;
                for (; k < n && preambleStart >= 0; ++k) {
                    const int64_t d = pos[k] - from;
                    if (d < glitch || 2 * d > 9 * t || 10 * d > 17 * t)
                        break;
                    ++count;
                    from = pos[k];
                }
                prev = from;
                shortCount = count;
            } else if (state != 0 && !(awaitEnd && packetAtEnd)) {
                // The bus is worked on in locals and written back once after the loop. The state
                // itself cannot change in here: the stop bits that would change it are left to the
                // step below.
                uint32_t bits = bitCount, buffer = bitBuffer, await = awaitEnd;
                int64_t from = awaitEnd ? mid : prev, data = pendingData;
                // A byte's start bit: its pair is appended before whatever comes next.
                uint32_t started = 0, startBit = 0;
                int64_t startAt = 0;
                uint32_t sum = checksum;
                int32_t left = bytesLeft;
                const uint32_t at = uint32_t(state);
                const int first = k;
                for (;;) {
                    for (; k < n; ++k) {
                        const int64_t p = pos[k];
                        const int64_t d = p - from;
                        const uint32_t push = await ^ 1u;
                        // Taken only within the kept lengths and, unless a one bit's end is
                        // awaited, only before the parity bit.
                        const uint32_t fast = uint32_t(uint64_t(d - glitch) <= kept) & (await | uint32_t(bits < 9u));
                        if (!fast)
                            break;
                        // While a bit's end is awaited push is 0, so the interval adds no bit and
                        // merely clears await. With t = 250, 250 then 250 is a one, and a single
                        // 500 is a zero.
                        const uint32_t one = uint32_t(d <= shortest) & push;
                        const bool start = (push & uint32_t(bits == 0)) != 0;
                        started |= uint32_t(start);
                        startAt = start ? from : startAt;
                        startBit = start ? one : startBit;
                        data = (push & uint32_t(bits == 1)) ? from : data;
                        // Bit 1 lands in buffer bit 0. The mask keeps the shift in range at bit 0,
                        // where the result is discarded.
                        buffer = start ? 0 : buffer | one << ((bits - 1) & 31);
                        bits += push;
                        await = one;
                        from = p;
                    }
                    // A byte's parity bit, and the stop bit of a message byte
                    // but the last, are taken here without leaving the loop.
                    if (k == n || await)
                        break;
                    // No bit's end is pending here, so this interval either is out of range or
                    // starts bit 9 or 10.
                    const int64_t d = pos[k] - from;
                    if (uint64_t(d - glitch) > kept)
                        break;
                    const uint32_t one = uint32_t(d <= shortest);
                    if (bits == 9u) {
                        // The start pair was put off to keep the inner loop free of calls; it must
                        // go in before the byte's pair to keep positions in order.
                        if (started)
                            addPair(startAt, kStart, startBit);
                        started = 0;
                        buffer |= one << 8;
                        const uint32_t byte = buffer & 0xFFu;
                        addPair(data, at == 3u ? (byte == sum ? kCheckSum : kCheckSumError) : at, byte);
                        addPair(from, kParity, uint32_t(__builtin_popcount(buffer & 0x1FFu) & 1));
                        data = -1;
                        bits = 10;
                    } else if (bits == 10u && at == 2u && left > 1) {
                        buffer |= one << 9;
                        addPair(from, kStop, one);
                        sum ^= buffer & 0xFFu;
                        received = uint8_t(buffer);
                        --left;
                        bits = 0;
                    } else {
                        break;
                    }
                    await = one;
                    from = pos[k];
                    ++k;
                }
                // If no change was taken the members still hold the truth. A batch may end inside
                // a byte, so a waiting start pair is appended now, as startAt does not outlive the
                // loop.
                if (k != first) {
                    if (started)
                        addPair(startAt, kStart, startBit);
                    bitCount = bits;
                    bitBuffer = buffer;
                    pendingData = data;
                    checksum = uint8_t(sum);
                    bytesLeft = left;
                    awaitEnd = await != 0;
                    packetAtEnd = false;
                    prev = mid = from;
                }
            }
            if (k == n)
                break;
            const int64_t p = pos[k];
            if (awaitEnd) {
                // mid stays put, so the second half goes on growing across a glitch.
                if (p - mid < glitch)
                    continue;
                awaitEnd = false;
                if (2 * (p - mid) > 9 * t) {
                    // Silence after a bit's middle: the packet ends there.
                    gap(mid);
                } else if (packetAtEnd) {
                    // When the last stop bit is a one, the packet ends at this change, not at the
                    // bit's middle.
                    addIdle(p);
                    shortCount = 0;
                }
                prev = p;
                continue;
            }
            const int64_t d = p - prev;
            if (2 * d > 9 * t) { // more than 4.5 T
                gap(prev);
                prev = p;
                continue;
            }
            if (d < glitch)
                continue; // a glitch: the interval goes on
            const bool isShort = 10 * d <= 17 * t;
            if (state == 0) {
                if (isShort) {
                    // The preamble item is placed at the start of its first short interval.
                    if (preambleStart < 0)
                        preambleStart = prev;
                    ++shortCount;
                    prev = p;
                    continue;
                }
                // At least seven short intervals must come before the long one; fewer are
                // forgotten as noise and the search starts afresh.
                if (shortCount <= 6) {
                    preambleStart = -1;
                    shortCount = 0;
                    prev = p;
                    continue;
                }
                addPair(preambleStart, kPreamble, 0);
                preambleStart = -1;
                state = 1; // this long interval is the header's start bit
            }
            bool packetDone = false;
            // prev is where the bit began. A one is pushed at its middle already, since a short
            // interval is enough to tell it.
            if (pushBit(prev, isShort ? 1u : 0u)) {
                if (state == 1) {
                    // The check sum is the XOR of the header and the message bytes: 0x01 and 0x50
                    // expect 0x51.
                    bytesLeft = messageLength(received);
                    checksum = received;
                    state = 2;
                } else if (state == 2) {
                    checksum ^= received;
                    // Tested after the byte, so a length of 1 or less still takes one message
                    // byte.
                    if (--bytesLeft <= 0)
                        state = 3;
                } else {
                    checksum = 0;
                    state = 0;
                    packetDone = true;
                }
            }
            // The second half of the one is still to come; packetAtEnd makes the Idle wait for it.
            if (isShort) {
                awaitEnd = true;
                mid = p;
                packetAtEnd = packetDone;
                continue;
            }
            if (packetDone) {
                addIdle(p);
                shortCount = 0;
            }
            prev = p;
        }
        // Room is committed after each batch, so the Idle added after the loop and the closing
        // code follow the pairs in the arrays.
        releaseRoom();
    }
    if (awaitEnd && packetAtEnd)
        addIdle(mid); // the capture ends inside the last stop bit
    return !abortRequested(context);
}
