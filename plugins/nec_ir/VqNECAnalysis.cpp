/*
 * Decodes NEC infrared frames from one channel, whichever level its marks have. decode scans with
 * marks high, then again with marks low if no stop burst came up. scanFrames joins carrier cycles
 * into marks and calls onMark when a new mark begins; onMark judges the mark and space just ended
 * and steps the frame state, and endOfData settles what is still open. That state lives in members
 * such as expect, fieldStart and bitCount, which scanFrames resets, so the helpers depend on being
 * called from it.
 */
#include "plugins/nec_ir/VqNECAnalysis.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>

using namespace nec;

namespace {

// Microseconds to samples, rounded down. The 128-bit product cannot overflow before the division;
// 560 us at 1 MHz gives 560.
int64_t necTime(int64_t rate, int64_t us) {
    return int64_t((__int128)rate * us / 1000000);
}

} // namespace

namespace nec {

// An open window around a nominal time, both bounds excluded.
struct NecWindow {
    int64_t lo = 0, hi = 0;
    // The bounds are tenths of the nominal time: 560 samples with 6 and 14 give 336 and 784, so
    // 337 to 783 pass. A time of 0 gives a window that nothing fits.
    void set(int64_t t, int loTenths = 6, int hiTenths = 14) {
        lo = t * loTenths / 10;
        hi = t * hiTenths / 10;
    }
    bool has(int64_t v) const { return v > lo && v < hi; }
};

} // namespace nec

// The windows overlap, so the order of the tests in onMark matters: at 1 MHz a space of 3000
// samples fits both w2250 (1350 to 3150) and w4500 (2700 to 6300).
struct VqNECAnalysis::Windows {
    NecWindow w9000, w4500, w2250, w1120, w560, carrier;
    int64_t longGap = 0; // a space above it is a long gap
    explicit Windows(int64_t rate) {
        const int64_t t9000 = necTime(rate, 9000);
        w9000.set(t9000);
        w4500.set(necTime(rate, 4500));
        w2250.set(necTime(rate, 2250));
        w1120.set(necTime(rate, 1120));
        w560.set(necTime(rate, 560));
        carrier.set(necTime(rate, 27), 5, 15);
        longGap = t9000 * 14 / 10;
    }
};

// The first code stored at a position stands: a second one there is dropped, so no item has zero
// length.
bool VqNECAnalysis::appendItem(uint32_t code, int64_t position) {
    if (positions.count() > 0 && positions.last() == position)
        return false;
    addItem(position, code);
    return true;
}

void VqNECAnalysis::decode(DecodeDataSetting* context) {
    // Only a stop burst clears this, be it a frame's or a repeat's.
    noFrameYet = true;
    scanFrames(context, 1);
    if (noFrameYet)
        scanFrames(context, 0); // no stop burst with marks high: they are low
}

void VqNECAnalysis::scanFrames(DecodeDataSetting* c, int activeLevel) {
    resetArrays();
    const uint32_t flags = c->settingsFlags;
    extended = (flags & kExtended) != 0;
    swapBits = (flags & kSwapBits) != 0;
    width = extended ? 16 : 8;
    const bool glitch = (flags & kIgnoreGlitch) != 0;
    const int channel = c->roleChannels[0];
    int64_t rangeStart = 0, rangeEnd = 0;
    selectorRangeToLastSample(c, uint32_t(c->settingWords[kWordRange]), &rangeStart, &rangeEnd);
    const Windows w(c->sampleRate);
    // A glitch: a pulse shorter than 5 samples or a quarter of the carrier period.
    const int64_t glitchWidth = std::max<int64_t>(5, necTime(c->sampleRate, 27) * 5 / 20);

    paSampleCursor cursor;
    cursor.setRange(c, rangeStart, rangeEnd, 0, 0);
    cursor.clearChannels();
    // With an unusable channel nothing is read, and the whole range becomes one unknown item.
    const bool usable = channel >= 0 && channel < 128;
    if (usable)
        cursor.addChannel(channel);
    const int byte = usable ? channel >> 3 : 0, shift = usable ? channel & 7 : 0;

    uint8_t st[16] = {};
    const bool any = usable && cursor.seek(rangeStart, st);
    int previous = (st[byte] >> shift) & 1;
    int64_t lastInactive = rangeStart, lastActive = 0, markStart = 0;
    appendItem(kUnknown, rangeStart);
    // 0 for a range below 1000 samples, which then writes no progress.
    const int64_t divisor = (rangeEnd - rangeStart) / 1000 * 2;
    fieldStart = 0;
    firstEdgeSeen = anyEdgeSeen = inFrame = false;
    expect = 0;
    bitCount = 0;
    bits = previousField = 0;

    enum { kBatch = 256 };
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    uint8_t levels[kBatch];
    bool held = false; // the glitch filter's change, handled one step late
    int64_t heldAt = 0;
    uint8_t heldLevel = 0;
    for (;;) {
        if (abortRequested(c))
            return; // no end steps
        int read = any ? cursor.nextChanges(at, states, kBatch) : 0;
        // The cursor hands on the change after the range's last sample too.
        while (read > 0 && at[read - 1] > rangeEnd)
            --read;
        int n = read;
        for (int i = 0; i < n; ++i)
            levels[i] = uint8_t((states[i][byte] >> shift) & 1);
        if (glitch) {
            // A pair of changes closer than a glitch goes; the others are
            // handled one change late.
            int kept = 0;
            for (int i = 0; i < read; ++i) {
                if (held && at[i] - heldAt < glitchWidth) {
                    held = false;
                    continue;
                }
                if (held) {
                    at[kept] = heldAt;
                    levels[kept++] = heldLevel;
                }
                held = true;
                heldAt = at[i];
                heldLevel = levels[i];
            }
            if (read == 0 && held) {
                at[kept] = heldAt;
                levels[kept++] = heldLevel;
                held = false;
            }
            n = kept;
        }
        // n counts too: an empty read can still release the held change, which has to be handled
        // before the loop ends.
        if (read == 0 && n == 0)
            break;
        for (int i = 0; i < n; ++i) {
            const int v = levels[i];
            if (v == previous)
                continue;
            previous = v;
            const int64_t p = at[i];
            // The end of a pulse is only noted; lengths are judged at the next edge into the mark
            // level.
            if (v != activeLevel) {
                lastInactive = p;
                continue;
            }
            anyEdgeSeen = true;
            const int64_t spaceTime = p - lastInactive;
            // After a long gap markStart moves to p before onMark runs, so markTime is negative
            // there and no leader, repeat or bit can match across the gap.
            if (markStart == 0)
                lastActive = markStart = p;
            else if (spaceTime > w.longGap)
                markStart = p;
            const int64_t activePeriod = p - lastActive;
            lastActive = p;
            // At 1 MHz 14 to 39 samples continue the mark. The very first edge has a period of 0,
            // outside the window, and so reaches onMark.
            if (w.carrier.has(activePeriod))
                continue; // one more cycle of the running mark
            markStart = onMark(w, p, spaceTime, lastInactive, markStart);
        }
        if (divisor != 0 && n > 0)
            setProgressWord(c, int32_t(std::min<int64_t>(at[n - 1] / divisor, 1000)));
    }
    endOfData(w, lastInactive, markStart);
    // Entries hold only a start, so this one gives the last item its end.
    if (itemCount() > 0)
        appendItem(kUnknown, rangeEnd);
}

// Called at p, where a new mark begins. Returns the start of the mark to measure next, which the
// caller has to keep.
int64_t VqNECAnalysis::onMark(const Windows& w, int64_t p, int64_t spaceTime, int64_t lastInactive,
                              int64_t markStart) {
    const int64_t markTime = lastInactive - markStart;
    const int64_t bitPeriod = p - markStart;
    if (!firstEdgeSeen) {
        if (spaceTime > w.longGap)
            appendItem(kIdle, lastInactive);
        firstEdgeSeen = true;
    } else if (!inFrame && w.w2250.has(spaceTime) && w.w9000.has(markTime)) {
        // Tested before the leader, so outside a frame a space that fits both is a repeat. inFrame
        // with expect 0 means that just the stop burst is awaited.
        appendItem(kRepeat, markStart);
        inFrame = true;
        expect = 0;
        fieldStart = markStart = p;
    } else if (inFrame && expect == 0) {
        // The mark since fieldStart is the stop burst.
        const bool burst = w.w560.has(lastInactive - fieldStart);
        if (burst) {
            appendItem(kStop, fieldStart);
            appendItem(kIdle, lastInactive);
            noFrameYet = false;
            inFrame = false;
            if (spaceTime <= w.longGap)
                fieldStart = markStart = p;
        } else {
            if (!lastIsUnknown())
                appendItem(kUnknown, fieldStart);
            appendItem(kIdle, lastInactive);
            inFrame = false;
        }
    } else if (w.w4500.has(spaceTime) && w.w9000.has(markTime)) {
        appendItem(kLeader, markStart);
        inFrame = true;
        expect = 1;
        fieldStart = markStart = p;
        firstEdgeSeen = true;
    } else if (inFrame && w.w560.has(markTime) && (w.w2250.has(bitPeriod) || w.w1120.has(bitPeriod))) {
        // A 1 first: a period in both windows is a 1.
        if (w.w2250.has(bitPeriod) && bitCount < 32)
            bits |= 1u << (swapBits ? width - 1 - bitCount : bitCount);
        ++bitCount;
        markStart = p;
    } else {
        const bool lastUnknown = lastIsUnknown();
        if (spaceTime < w.longGap) {
            if (!lastUnknown)
                appendItem(kUnknown, inFrame ? fieldStart : markStart);
        } else {
            if (bitCount >= 1 && !lastUnknown)
                appendItem(kUnknown, fieldStart);
            appendItem(kIdle, lastInactive);
        }
        inFrame = false;
        expect = 0;
        bitCount = 0;
        bits = 0;
        fieldStart = markStart = p;
    }
    if (bitCount == width && expect != 0) {
        // A bit ends where the next mark starts, so p closes this field and begins the next one or
        // the stop burst.
        uint32_t code = bits;
        // previousField also holds its kind bits, hence the mask: after 0x59 the inverse has to be
        // 0xA6.
        const bool complementOk = bits == (~previousField & 0xFFu);
        // Plain frames run 1, 2, 3, 4; extended ones go from 1 to 3 and end, with no inverted
        // fields to check.
        switch (expect) {
        case 1:
            code |= kAddress;
            expect = extended ? 3 : 2;
            break;
        case 2:
            code |= kInvAddress | (complementOk ? 0u : kBadComplement);
            expect = 3;
            break;
        case 3:
            code |= kCommand;
            expect = extended ? 0 : 4;
            break;
        default:
            code |= kInvCommand | (complementOk ? 0u : kBadComplement);
            expect = 0;
            break;
        }
        appendItem(code, fieldStart);
        previousField = code;
        bitCount = 0;
        bits = 0;
        fieldStart = p;
    }
    return markStart;
}

void VqNECAnalysis::endOfData(const Windows& w, int64_t lastInactive, int64_t markStart) {
    // The burst since fieldStart (a frame's or a repeat's) has no edge after it.
    if (inFrame && expect == 0 && w.w560.has(lastInactive - fieldStart)) {
        appendItem(kStop, fieldStart);
        appendItem(kIdle, lastInactive);
        noFrameYet = false;
        // Keeps the last test below from adding an unknown item behind the finished frame.
        anyEdgeSeen = false;
    }
    if (codes.count() == 0) {
        resetArrays();
        return;
    }
    // A frame cut off by the range end is unknown from its unfinished field on.
    if (expect != 0)
        appendItem(kUnknown, fieldStart);
    else if (anyEdgeSeen)
        appendItem(kUnknown, markStart);
}
