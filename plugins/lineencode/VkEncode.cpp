/*
 * Re-encodes a sampled logic line as the waveform of a chosen line code, kept as items of a
 * position and a level code. decode sets the range, collect stores each level change as its
 * distance from the one before, estimateBitTime finds the bit time, and encode cuts the stretches
 * between changes into whole bits and places their items. That order matters, because the steps
 * share the gap array, m_p and m_unit. Distances too large for a gap slot sit in m_far in slot
 * order, so a walk over the gaps has to advance through both together.
 */
#include "plugins/lineencode/VkEncode.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Draw.h"
#include "plugins/linecode/LineCodeCommon.h"
#include "plugins/linecode/LineCodeSettings.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <emmintrin.h>
#include <memory>
#include <unordered_map>
#include <vector>
#include <utility>

using namespace lineencode;

namespace lineencode {

namespace {

using namespace vqplugin;

// The entries carry no code number of their own, so their order is what ties a text to its output
// code.
const SettingChoice kOutputCodeChoices[kOutputCodes] = {
    {"NRZI(Transition occurs for a one)", nullptr},
    {"NRZI(Transition occurs for a zero)", nullptr},
    {"Manchester (Thomas)", nullptr},
    {"Manchester (IEEE802.3)", nullptr},
    {"Differential Manchester", nullptr},
    {"AMI(Standard)", nullptr},
    {"AMI(B8ZS)", nullptr},
    {"AMI(HDB3)", nullptr},
    {"Pseudoternary", nullptr},
    {"MLT-3", nullptr},
    {"CMI", nullptr},
    {"Biphase MarkEncode", nullptr},
    {"Miller", nullptr},
    {"Modified Miller", nullptr},
};
constexpr Setting kEncodeOwnRows[] = {
    choiceSetting("outputCode", nullptr, wordBits(linecode::kModeWord, 0, 8), 0, kOutputCodeChoices,
                  kOutputCodes),
};
constexpr SettingBoxPlace kEncodeOwnPlaces[] = {placeAt(0, 0, 0)};
constexpr auto kEncodeRows = linecode::lineCodeRows(kEncodeOwnRows, 8);
constexpr auto kEncodePlaces = linecode::lineCodePlaces(kEncodeOwnPlaces, 1);
constexpr auto kEncodeBoxes =
    linecode::lineCodeBoxes("Select Encoding", "Select waveform format for encode. And set  the parameters.");

} // namespace

// The rows are constexpr with static storage, so the pointer handed over here is valid from the
// start and for as long as the library is loaded.
const SettingsDeclaration kSettings =
    linecode::lineCodeDeclaration("Line Encoding Settings", kEncodeRows.data(), int(kEncodeRows.size()));
const SettingBoxLayout kSettingsLayout =
    linecode::lineCodeLayout(kEncodeBoxes.data(), kEncodePlaces.data(), 0);

void writeEncodeDefaults(DecodeDataSetting* context) {
    linecode::writeDefaults(kSettings, context);
}

// Two-level codes go to the shared trace; three-level ones are drawn here as a stepped line with
// code 1 at the top edge, 2 at the bottom and everything else in the middle. Having no items
// counts as drawn; on the three-level path only a failed point list returns false.
bool drawTrace(int outputCode, const uint32_t* cd, const int64_t* ps, int64_t count, VqG_Recorder* recorder,
               const PluginRect& r, int64_t first, int64_t last, const VqG_XScale& scale) {
    if (!threeLevels(outputCode))
        return linecode::drawTrace(cd, ps, count, recorder, r, first, last, scale, false);
    if (!cd || !ps || count <= 0)
        return true;
    uint32_t opening = 0;
    // f is the item to start from, and opening receives the code the line has before it, which
    // sets the first height.
    const int64_t f = linecode::traceStart(cd, ps, count, first, &opening);
    if (f < 0)
        return true; // the span lies after the last item
    VqG_PointList points;
    if (!points.init(r.right > r.left ? r.right - r.left : 0))
        return false;
    const int32_t top = r.top, bottom = r.bottom, middle = (r.top + r.bottom) / 2;
    const auto levelOf = [&](uint32_t code) { return code == 1 ? top : code == 2 ? bottom : middle; };
    int32_t y = levelOf(opening);
    for (int64_t i = f; i < count; ++i) {
        const int32_t x = scale.sampleToX(ps[i]);
        const int32_t level = levelOf(cd[i]);
        // The extra point at the old height makes the edge vertical: going from middle to top at x
        // gives (x, middle) and then (x, top).
        if (level != y)
            points.addPoint(x, y);
        y = level;
        points.addPoint(x, y);
        // Tested after the point is added, so the first item past the span is still drawn and the
        // line runs through the right edge.
        if (ps[i] > last)
            break;
    }
    if (points.count() > 0)
        VqG_AddPolyline(recorder, points.points(), points.count());
    return true;
}

} // namespace lineencode

// Fills m_gaps with the distance of each transition from the one before, the first measured from
// m_start. With `distances` given it also counts how often each occurs. Returns false when the
// host asks to stop, with the transitions of the batches read so far left in place.
bool VkEncode::collect(paSampleCursor& cursor, linecode::DistanceCount* distances) {
    m_transitionCount = 0;
    m_far.clear();
    constexpr int kBatch = 1024;
    int64_t positions[kBatch];
    // 1024 states of 16 bytes are 16 KiB, kept off the stack; nothing in them is carried from one
    // call to the next.
    static thread_local uint8_t states[kBatch][16];
    paProgress progress(cursor.context(), m_start, m_end, 0);
    int level = m_startLevel;
    const int ch = cursor.context()->roleChannels[0];
    // Channel 13, for example, is bit 5 of byte 1.
    const int byte = ch / 8, shift = ch % 8;
    int64_t previous = m_start;
    constexpr int64_t kDirect = linecode::DistanceCount::kDirect;
    constexpr int kLanes = linecode::DistanceCount::kLanes;
    static_assert(kLaneStride >= kDirect, "a lane holds every short distance");
    if (distances) {
        // The lanes are allocated once and kept between decodes, so they must be cleared each time
        // or old counts would add to the new ones.
        if (!m_laneCounts)
            m_laneCounts.reset(new int64_t[size_t(kLanes * kLaneStride)]);
        memset(m_laneCounts.get(), 0, size_t(kLanes * kLaneStride) * sizeof(int64_t));
    }
    for (;;) {
        const int n = cursor.nextChanges(positions, states, kBatch);
        if (n <= 0)
            break;
        // Room for the whole batch is made before the write pointer is taken, because growing
        // replaces the buffer. A batch of n changes writes at most n slots, as k never passes i.
        if (m_transitionCapacity - m_transitionCount < n)
            growTransitions(n);
        // The one watched line flips at nearly every change: each is written
        // and counted when it moved the level.
        uint32_t* out = m_gaps.get() + m_transitionCount;
        int64_t k = 0;
        if (distances) {
            // Auto-Detect counts the distances while the batch is at hand,
            // through locals the stores cannot alias.
            // A short distance is only counted here; which came first
            // matters only for a tie, which distanceList settles.
            int64_t* const counts = m_laneCounts.get();
            // The first distance runs from the range start, not from a transition, so it must not
            // reach addRare. A short first distance is counted all the same and taken back after
            // the loop.
            bool counting = m_transitionCount > 0;
            for (int i = 0; i < n; ++i) {
                const int now = (states[i][byte] >> shift) & 1;
                if (now != level) {
                    const int64_t t = positions[i];
                    const int64_t d = t - previous;
                    out[k] = uint32_t(d);
                    // The narrowing store above loses the high bits of such a distance, so farGap
                    // replaces the slot with the marker and keeps the full value.
                    if (__builtin_expect(uint64_t(d) >= kFarGap, 0))
                        farGap(out + k, d);
                    // Successive transitions go to successive lanes, so a run of equal distances
                    // does not keep bumping one counter; distanceList adds the lanes up. The mask
                    // works only while kLanes is a power of two.
                    if (__builtin_expect(uint64_t(d) < uint64_t(kDirect), 1))
                        ++counts[(k & (kLanes - 1)) * kLaneStride + d];
                    else if (counting)
                        distances->addRare(d, k);
                    counting = true;
                    previous = t;
                    ++k;
                }
                level = now;
            }
        } else {
            for (int i = 0; i < n; ++i) {
                const int now = (states[i][byte] >> shift) & 1;
                const int64_t t = positions[i];
                const int64_t d = t - previous;
                const bool moved = now != level;
                // Written for every change, but k advances only when the level moved, so a slot
                // written for nothing is overwritten by the next change.
                out[k] = uint32_t(d);
                // Without the test of `moved`, a change on no transition would push an entry into
                // m_far and shift every later far distance to the wrong slot.
                if (__builtin_expect(moved && uint64_t(d) >= kFarGap, 0))
                    farGap(out + k, d);
                previous = moved ? t : previous;
                k += moved;
                level = now;
            }
        }
        // Advanced once a batch, after the loops, which use the count from before the batch as
        // their base.
        m_transitionCount += k;
        if (!progress.update(positions[n - 1]))
            return false; // the host asked to stop
    }
    // The very first transition always has k = 0, so its count is in lane 0, which this index
    // addresses directly. With m_start at 1000 and the first transition at 1040, the count for 40
    // is lowered by one.
    if (distances && m_transitionCount > 0 && m_gaps[0] < uint64_t(kDirect))
        --m_laneCounts[m_gaps[0]]; // the range start is no transition: its distance is no bit
    return true;
}

// Returns pairs of distance and count, short ones summed over the lanes and then the rare ones.
// When several share the highest count, the one met first in the data is moved to the front.
std::vector<std::pair<int32_t, int64_t>> VkEncode::distanceList(const linecode::DistanceCount& distances) const {
    // The counts in any order: only the first of equal most frequent ones
    // depends on it, so that one is looked up and put first.
    constexpr int64_t kDirect = linecode::DistanceCount::kDirect;
    constexpr int kLanes = linecode::DistanceCount::kLanes;
    std::vector<std::pair<int32_t, int64_t>> list;
    int64_t best = 0;
    int tied = 0;
    const auto add = [&](int64_t d, int64_t n) {
        if (n <= 0)
            return;
        list.emplace_back(int32_t(d), n);
        if (n > best) {
            best = n;
            tied = 1;
        } else if (n == best) {
            ++tied;
        }
    };
    for (int64_t d = 0; d < kDirect; ++d) {
        int64_t n = 0;
        for (int l = 0; l < kLanes; ++l)
            n += m_laneCounts[size_t(l * kLaneStride + d)];
        add(d, n);
    }
    for (const int64_t d : distances.order)
        add(d, distances.far.at(d));
    // With a single winner the order does not matter, and the walk over the gaps is saved.
    if (tied < 2)
        return list;
    // The tied distances are split so that each test in the walk is cheap: a flag table for the
    // short ones, a sorted list for the others.
    std::vector<uint8_t> tiedNear(size_t(kDirect), 0);
    std::vector<int64_t> tiedFar;
    for (const auto& e : list)
        if (e.second == best) {
            if (e.first < kDirect)
                tiedNear[size_t(e.first)] = 1;
            else
                tiedFar.push_back(e.first);
        }
    std::sort(tiedFar.begin(), tiedFar.end());
    // The distances counted start at the second transition.
    size_t far = m_gaps[0] == kFarGap ? 1 : 0;
    int64_t first = -1;
    for (int64_t i = 1; i < m_transitionCount && first < 0; ++i) {
        // far has to step at every marker, also for distances skipped below, or later markers
        // would read the wrong entry.
        const int64_t d = m_gaps[i] != kFarGap ? int64_t(m_gaps[i]) : m_far[far++];
        if (d < 0 || d > INT32_MAX)
            continue; // never counted
        if (d < kDirect ? tiedNear[size_t(d)] != 0 : std::binary_search(tiedFar.begin(), tiedFar.end(), d))
            first = d;
    }
    // Distances 208, 104, 104, 208 after the first transition tie at two each; 104 was listed
    // first, and this swap puts 208 in front because it was met first.
    for (auto& e : list)
        if (e.first == first) {
            std::swap(e, list.front());
            break;
        }
    return list;
}

// The marker says the real distance is the next unread entry of m_far. Entries must therefore be
// added in slot order.
void VkEncode::farGap(uint32_t* slot, int64_t d) {
    *slot = kFarGap;
    m_far.push_back(d);
}

void VkEncode::growTransitions(int64_t n) {
    // Doubles until n more fit: with 4000 of 4096 slots used and 1024 wanted, the capacity becomes
    // 8192. Only the used slots are copied, and the rest stay uninitialized.
    int64_t capacity = m_transitionCapacity > 0 ? m_transitionCapacity : 4096;
    while (capacity - m_transitionCount < n)
        capacity *= 2;
    std::unique_ptr<uint32_t[]> grown(new uint32_t[size_t(capacity)]);
    if (m_transitionCount > 0)
        memcpy(grown.get(), m_gaps.get(), size_t(m_transitionCount) * sizeof(uint32_t));
    m_gaps = std::move(grown);
    m_transitionCapacity = capacity;
}

// The bit time in samples: from the rate word in manual mode, otherwise from the most frequent
// distance. A result of 0 means none could be found, and decode then places no bits.
int64_t VkEncode::estimateBitTime(const DecodeDataSetting* c, linecode::DistanceCount* distances) const {
    const uint32_t mode = uint32_t(c->settingWords[linecode::kModeWord]);
    if (mode & kManualRate)
        return linecode::manualUnitInterval(c->sampleRate, c->settingWords[linecode::kRateWord]);
    // A single transition has only its distance from the range start, which says nothing about the
    // bit length.
    if (m_transitionCount < 2 || !distances)
        return 0; // no distance to measure
    return linecode::mostFrequentUnit(distanceList(*distances), m_transitionCount);
}

// Calls encode(level, bits, end) for each stretch that ends in a transition. Each gap is a change
// of level, so the levels simply alternate from m_startLevel. What follows the last transition is
// not passed on.
template <class Stretch> void VkEncode::stretches(Stretch encode) {
    int d = m_startLevel;
    int64_t e = m_start;
    const int64_t H = m_p >> 1;
    size_t far = 0;
    for (int64_t i = 0; i < m_transitionCount; ++i) {
        const uint32_t g = m_gaps[i];
        const int64_t dist = g != kFarGap ? int64_t(g) : m_far[far++];
        const int64_t t = e + dist;
        // Adding half a bit rounds to the nearest count. With a bit of 100 samples, 260 gives 310
        // / 100 = 3 bits, 249 gives 2 and a glitch of 40 gives 0.
        const int64_t x = dist + H;
        const int64_t n = x >= 0 ? m_unit.quotient(x) : x / m_p;
        encode(d, n, t);
        // A return inside a callback leaves only its own stretch, so m_stopped is what ends the
        // whole walk.
        if (m_stopped)
            return;
        d = 1 - d;
        e = t;
    }
}

// Each case keeps its coder state in locals that the callback captures, so the state runs on
// across stretches. Bits are laid back from the transition that ends the stretch, so a rounding
// error shows at the stretch's start and does not add up over the capture: three bits of 100
// before 1000 start at 700, 800 and 900.
void VkEncode::encode(int code) {
    const int64_t P = m_p, H = P >> 1;
    // Bit k of a stretch of n bits before t starts at t - (n - k) P.
    switch (code) {
    case kNrziOne:
    case kNrziZero: {
        const int pol = code == kNrziOne ? 1 : 0;
        int o = 1 - pol;
        stretches([&](int d, int64_t n, int64_t t) {
            // A stretch that rounds to no bit has to leave here, since the branch for a held level
            // would otherwise still place an item.
            if (n <= 0)
                return;
            // Every bit of the toggling level is an item, while a stretch of the other level holds
            // the line and needs just one. For NRZI on ones from o = 0, three 1 bits give 1 0 1
            // and four 0 bits after them give a single 1.
            if (d == pol) {
                for (int64_t k = 0; k < n; ++k) {
                    if (!count())
                        return;
                    o = 1 - o;
                    put(t - (n - k) * P, uint32_t(o));
                }
            } else if (count()) {
                put(t - n * P, uint32_t(o));
            }
        });
        break;
    }
    case kManchesterThomas:
    case kManchesterIeee: {
        const uint32_t pol = code == kManchesterIeee ? 1 : 0;
        stretches([&](int d, int64_t n, int64_t t) {
            // The level of the first half; the second is its inverse. A 1 becomes 1 0 for Thomas
            // and 0 1 for IEEE.
            const uint32_t first = uint32_t(d) ^ pol;
            for (int64_t k = 0; k < n; ++k) {
                if (!count())
                    return;
                const int64_t b = t - (n - k) * P;
                put(b, first);
                put(b + H, first ^ 1u);
            }
        });
        break;
    }
    case kDiffManchester: {
        uint32_t r = 0;
        stretches([&](int d, int64_t n, int64_t t) {
            for (int64_t k = 0; k < n; ++k) {
                if (!count())
                    return;
                const int64_t b = t - (n - k) * P;
                // r is the level of a bit's first half, and the second half is always its inverse.
                // A 1 flips r to where the last bit ended, so no edge falls on the bit start; a 0
                // keeps r, which makes one. From r = 0 the bits 1 0 give 1 0 1 0.
                r ^= uint32_t(d);
                put(b, r);
                put(b + H, 1u - r);
            }
        });
        break;
    }
    case kAmi:
    case kAmiB8zs:
    case kAmiHdb3:
    case kPseudoternary: {
        const int markBit = code == kPseudoternary ? 0 : 1;
        // s picks the polarity of the next mark, zeros counts the spaces since a mark or
        // substitution, and odd is the parity of marks since the last HDB3 substitution.
        int s = 0, zeros = 0, odd = 0;
        // The code before the last `spaces` items; 0 when they open the array.
        const auto before = [&](int spaces) -> int64_t {
            // A result of -1 says that no item lies before the spaces. It counts items, so it
            // relies on each space having placed exactly one.
            const int64_t i = codes.count() - spaces - 1;
            return i >= 0 ? int64_t(codes.at(i)) : -1;
        };
        stretches([&](int d, int64_t n, int64_t t) {
            for (int64_t k = 0; k < n; ++k) {
                const int64_t b = t - (n - k) * P;
                if (d == markBit) {
                    if (!count())
                        return;
                    put(b, uint32_t(s + 1));
                    s = 1 - s;
                    zeros = 0;
                    odd = 1 - odd;
                    continue;
                }
                // The space is stored before it is known whether it completes a run; a completed
                // run is then patched in place through setAt.
                put(b, 0);
                if (code == kAmiB8zs) {
                    // zeros holds the spaces before this one, so 7 makes this the eighth. After a
                    // positive mark the eight items become 0 0 0 1 2 0 2 1. The last is positive
                    // again, so s already names the right polarity for the next mark and is left
                    // alone.
                    if (zeros == 7) {
                        // 0 0 0 V B 0 V B over the eight spaces.
                        const int64_t prior = before(8);
                        const bool positive = prior == 1 || prior < 0;
                        const uint32_t v = positive ? 1 : 2, bb = positive ? 2 : 1;
                        const int64_t at = codes.count() - 8;
                        codes.setAt(at + 3, v);
                        codes.setAt(at + 4, bb);
                        codes.setAt(at + 6, bb);
                        codes.setAt(at + 7, v);
                        zeros = 0;
                    } else {
                        ++zeros;
                    }
                } else if (code == kAmiHdb3) {
                    if (zeros == 3) {
                        const int64_t prior = before(4);
                        const bool lastPositive = prior == 1 || prior < 0;
                        const int64_t at = codes.count() - 4;
                        // After an odd number of marks the fourth space repeats the last polarity:
                        // 0 0 0 1 after a positive mark. After an even number both ends take the
                        // opposite one: 2 0 0 2. That first pulse uses up the next mark's turn, so
                        // s flips here and not in the odd case.
                        if (odd) {
                            codes.setAt(at + 3, lastPositive ? 1u : 2u); // 0 0 0 V
                        } else {
                            const uint32_t bv = lastPositive ? 2u : 1u; // B 0 0 V
                            codes.setAt(at, bv);
                            codes.setAt(at + 3, bv);
                            s = 1 - s;
                        }
                        // Both counts start afresh after a substitution: the run may go straight
                        // on into another four spaces, and the parity covers only the marks since
                        // this one.
                        zeros = 0;
                        odd = 0;
                    } else {
                        ++zeros;
                    }
                }
            }
        });
        break;
    }
    case kMlt3: {
        static const uint32_t kLevels[4] = {0, 1, 0, 2};
        int i = 0;
        stretches([&](int d, int64_t n, int64_t t) {
            if (n <= 0)
                return;
            // Each 1 moves one step through 0, positive, 0, negative, so three from the start give
            // 1 0 2. A stretch of zeros holds the level with one item.
            if (d == 1) {
                for (int64_t k = 0; k < n; ++k) {
                    if (!count())
                        return;
                    i = (i + 1) & 3;
                    put(t - (n - k) * P, kLevels[i]);
                }
            } else if (count()) {
                put(t - n * P, kLevels[i]);
            }
        });
        break;
    }
    case kCmi: {
        uint32_t a = 0;
        stretches([&](int d, int64_t n, int64_t t) {
            for (int64_t k = 0; k < n; ++k) {
                if (!count())
                    return;
                const int64_t b = t - (n - k) * P;
                // Ones fill the whole bit with a level that alternates from one 1 to the next, and
                // zeros between them leave a alone. A 0 is low and then high whatever came before.
                if (d == 1) {
                    put(b, a);
                    a ^= 1u;
                } else {
                    put(b, 0);
                    put(b + H, 1);
                }
            }
        });
        break;
    }
    case kBiphaseMark:
        encodeBiphaseMark();
        break;
    case kMiller: {
        uint32_t o = uint32_t(1 - m_startLevel);
        int p = m_startLevel;
        stretches([&](int d, int64_t n, int64_t t) {
            for (int64_t k = 0; k < n; ++k) {
                // A 1 flips in mid-bit, worked out in double so that half an odd bit time is not
                // cut off before the final cast. With t = 1000, P = 100 and two bits, the first
                // starts at 800 and flips at 850.
                if (d == 1) {
                    o ^= 1u;
                    put(int64_t(double(t) - (double(n - k) - 0.5) * double(P)), o);
                } else if (p == 0) {
                    o ^= 1u;
                    put(t - (n - k) * P, o);
                }
                p = d;
            }
        });
        break;
    }
    case kModifiedMiller: {
        int p = m_startLevel;
        bool first = true;
        stretches([&](int d, int64_t n, int64_t t) {
            // Only stretches of up to 50 bits get pause items. With P = 100 and a bit starting at
            // 800, a 1 pauses from 850 to 875 and a 0 after a 0 from 800 to 825.
            if (n <= 50) {
                for (int64_t k = 0; k < n; ++k) {
                    const double at = double(t) - double(n - k) * double(P);
                    if (d == 1) {
                        put(int64_t(at + 0.5 * double(P)), 0);
                        put(int64_t(at + 0.75 * double(P)), 1);
                    } else if (p == 0) {
                        put(t - (n - k) * P, 0);
                        put(int64_t(at + 0.25 * double(P)), 1);
                    }
                    p = d;
                }
            } else {
                p = d; // an idle stretch: its bits are not drawn
            }
            // The first stretch is closed with a high item at its end, whatever its length.
            if (first) {
                put(t, 1);
                first = false;
            }
        });
        break;
    }
    default:
        break; // no such code: the framing items only
    }
}

namespace {

// Where the items of a Biphase Mark run go: straight into the arrays' room,
// a chunk at a time, or through a local block where the arrays give no room.
// Every item flips the level, so the codes are only the count's parity and
// are filled per chunk.
struct BmcSink {
    static constexpr int64_t kChunk = 1 << 16;
    static constexpr int kLocal = 4096;
    paPositionArray& positions;
    paCodeArray& codes;
    // All three stay null until the first refill, so the first ensure finds no room and fetches
    // some.
    int64_t* base = nullptr;
    int64_t* out = nullptr;
    int64_t* end = nullptr;
    uint32_t* codeBase = nullptr;
    uint32_t phase = 1; // the code of the next item
    int64_t local[kLocal];
    uint32_t localCodes[kLocal];

    BmcSink(paPositionArray& p, paCodeArray& c) : positions(p), codes(c) {}

    // Room for `need` (at most kLocal) more slots.
    void ensure(int64_t need) {
        if (__builtin_expect(end - out >= need, 1))
            return;
        refill();
    }
    // Hands over what is written, then takes new room. Both arrays must give it; if either has
    // none, positions and codes both go through the local block, so that they stay in step.
    void refill() __attribute__((noinline)) {
        flush();
        int64_t* p = positions.room(kChunk);
        uint32_t* c = p ? codes.room(kChunk) : nullptr;
        if (c) {
            base = out = p;
            end = p + kChunk;
            codeBase = c;
        } else {
            base = out = local;
            end = local + kLocal;
            codeBase = localCodes;
        }
    }
    void flush() {
        const int64_t k = out - base;
        if (!base)
            return;
        const uint32_t ph = phase;
        // With phase 1, three items get the codes 1 0 1 and phase becomes 0 for the next chunk.
        for (int64_t i = 0; i < k; ++i)
            codeBase[i] = ph ^ uint32_t(i & 1);
        phase ^= uint32_t(k & 1);
        // Local items have to be copied into the arrays, while items written straight into their
        // room only need the new end committed.
        if (base == local) {
            positions.append(local, k);
            codes.append(localCodes, k);
        } else {
            positions.commitTo(out);
            codes.commitTo(codeBase + k);
        }
        // Null pointers make a second flush do nothing and the next ensure refill.
        base = out = end = nullptr;
    }
};

} // namespace

namespace {

struct BmcRun {
    int64_t P, H;
    paDivider unit;
    int64_t offsets[2][16]; // the items of a stretch from its first bit start
    // The bits of a stretch by its length, for the short lengths.
    static constexpr int kBitTable = 4096;
    int32_t bits[kBitTable];
    BmcSink* sink;
    // out, end and last are working copies that the walk keeps in registers; they are stored here
    // around the calls that are not inlined and read back after them.
    int64_t* out;
    int64_t* end;
    int64_t last; // the position of the last item
};

// A stretch that is long, rounds to no bit or to start before the last item.
void bmcRare(BmcRun& r, int64_t b, int64_t n, int d) __attribute__((noinline));
void bmcRare(BmcRun& r, int64_t b, int64_t n, int d) {
    // The stretch rounds to no bit: the run is left untouched, and the caller still moves on to
    // its end.
    if (n <= 0)
        return;
    // 2000 ones make 4000 items, which fits the 4096 slots of the local block. A larger batch
    // could ask ensure for more than a refill provides.
    constexpr int64_t kBatchBits = 2000; // bits per room check
    BmcSink& sink = *r.sink;
    const int64_t P = r.P, H = r.H;
    sink.out = r.out;
    int64_t j = 0;
    // This keeps the positions from running backwards. With the range at 0, a first transition at
    // 60 and P = 100, one bit would start at -40: it is placed at 0, and the middle of a 1 at 10.
    if (b < r.last) {
        // The first bit rounded to start before the last item: it starts there.
        sink.ensure(2);
        *sink.out++ = r.last;
        if (d)
            *sink.out++ = b + H < r.last ? r.last : b + H;
        b += P;
        j = 1;
    }
    while (j < n) {
        const int64_t batch = n - j < kBatchBits ? n - j : kBatchBits;
        sink.ensure(2 * batch);
        int64_t* o = sink.out;
        if (d) {
            for (int64_t i = 0; i < batch; ++i, b += P) {
                *o++ = b;
                *o++ = b + H;
            }
        } else {
            for (int64_t i = 0; i < batch; ++i, b += P)
                *o++ = b;
        }
        sink.out = o;
        j += batch;
    }
    // At least one item was written since the last refill, so the slot before out belongs to the
    // current chunk.
    r.last = sink.out[-1];
    r.out = sink.out;
    r.end = sink.end;
}

void bmcRefill(BmcRun& r) __attribute__((noinline));
void bmcRefill(BmcRun& r) {
    // The sink must learn how far the walk has written before it flushes, or those items would be
    // lost.
    r.sink->out = r.out;
    r.sink->refill();
    r.out = r.sink->out;
    r.end = r.sink->end;
}

// The stretch of level D from transition e to transition t. Up to eight
// items go out as eight slots (up to sixteen as sixteen) and the count moves
// by the stretch's items, so the bit counts of random data choose no branch.
template <int D>
inline __attribute__((always_inline)) void bmcStretch(BmcRun& r, int64_t e, int64_t t, int64_t*& out,
                                                      int64_t*& end, int64_t& last) {
    const int64_t dist = t - e;
    int64_t n;
    // The unsigned compare also sends a negative distance to the slower branch, so the table is
    // never indexed below zero.
    if (__builtin_expect(uint64_t(dist) < uint64_t(BmcRun::kBitTable), 1)) {
        n = r.bits[dist];
    } else {
        const int64_t x = dist + r.H;
        n = x >= 0 ? r.unit.quotient(x) : x / r.P;
    }
    const int64_t b = t - n * r.P;
    // A 0 is one item and a 1 two: three bits of level 1 make 3 << 1 = 6 items.
    const int64_t c = n << D;
    // Subtracting 1 before the unsigned compare lets 1 to 16 through and turns 0 into a huge
    // number, so one test catches both the empty and the long stretch.
    if (__builtin_expect(uint64_t(c - 1) < 16 && b >= last, 1)) {
        // The test asks for 16 free slots, not c, because the stores below fill eight or sixteen
        // slots however few of them are used.
        if (__builtin_expect(end - out < 16, 0)) {
            r.out = out;
            bmcRefill(r);
            out = r.out;
            end = r.end;
        }
        const int64_t* off = r.offsets[D];
        for (int j = 0; j < 8; ++j)
            out[j] = b + off[j];
        if (__builtin_expect(c > 8, 0)) {
            for (int j = 8; j < 16; ++j)
                out[j] = b + off[j];
        }
        // Only c slots count. The surplus behind them is overwritten by the next stretch or left
        // out when the sink commits.
        out += c;
        // The start of the stretch's last bit, or its middle for ones.
        last = t - r.P + (D ? r.H : 0);
        return;
    }
    r.out = out;
    r.last = last;
    bmcRare(r, b, n, D);
    out = r.out;
    end = r.end;
    last = r.last;
}

// The common stretches from transition i on, the level of stretch k being
// `level` ^ (k & 1): short, of one to sixteen items, not before the last
// item and with room at hand. This walk makes no call, so its offsets and
// the broadcast start stay in registers (a call in the loop sent them to the
// stack and back every stretch). Returns the index of the first stretch it
// leaves to bmcStretch, the state as it was before that stretch.
struct BmcCommon {
    const int32_t* bits;
    int64_t P, H;
    __m128i o[2][4];
    const int64_t* far[2]; // the offsets past the eighth

    // Fails before changing e, out or last, so the caller can give the same stretch to bmcStretch.
    template <int D>
    inline __attribute__((always_inline)) bool stretch(int64_t& e, uint32_t gap, int64_t*& out, int64_t* end,
                                                       int64_t& last) const {
        const int64_t dist = gap;
        // This also has to turn away the far marker, whose real distance is in m_far, and so
        // relies on kFarGap being no smaller than kBitTable.
        if (__builtin_expect(dist >= BmcRun::kBitTable, 0))
            return false;
        const int64_t t = e + dist;
        const int64_t n = bits[dist];
        const int64_t b = t - n * P;
        const int64_t c = n << D;
        if (__builtin_expect(uint64_t(c - 1) >= 16 || b < last || end - out < 16, 0))
            return false;
        // Each store adds the start to two offsets, so four of them fill eight slots. They are
        // unaligned stores because out can stand at any item.
        const __m128i bb = _mm_set1_epi64x(b);
        for (int j = 0; j < 4; ++j)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j), _mm_add_epi64(bb, o[D][j]));
        if (__builtin_expect(c > 8, 0)) {
            for (int j = 8; j < 16; ++j)
                out[j] = b + far[D][j];
        }
        out += c;
        last = t - P + (D ? H : 0);
        e = t;
        return true;
    }
};

__attribute__((noinline)) int64_t bmcCommon(const BmcCommon& w, const uint32_t* tr, int64_t i, int64_t count,
                                            int level, int64_t& eRef, int64_t*& outRef, int64_t* end,
                                            int64_t& lastRef) {
    int64_t e = eRef, last = lastRef;
    int64_t* out = outRef;
    // The level of stretch i is `level` flipped for odd i. If that is 1, this stretch goes alone
    // so that the pairs below begin with a 0 stretch.
    if (i < count && (level ^ int(i & 1))) {
        if (w.stretch<1>(e, tr[i], out, end, last))
            ++i;
        else
            goto done;
    }
    for (; i + 1 < count; i += 2) {
        if (!w.stretch<0>(e, tr[i], out, end, last))
            goto done;
        // The 0 stretch of the pair is already written, so i has to move past it before the walk
        // hands over.
        if (!w.stretch<1>(e, tr[i + 1], out, end, last)) {
            ++i;
            goto done;
        }
    }
    if (i < count && w.stretch<0>(e, tr[i], out, end, last))
        ++i;
done:
    // The caller's variables are updated only here, on every way out, and then match the returned
    // index.
    eRef = e;
    outRef = out;
    lastRef = last;
    return i;
}

} // namespace

void VkEncode::encodeBiphaseMark() {
    // A change at every bit start and, for a 1, in its middle: every item
    // flips the level. The stretches alternate in level, so they go in pairs
    // of a 0 and a 1 stretch, each with its own table.
    auto sink = std::make_unique<BmcSink>(positions, codes);
    // The run's bit table takes 16 KiB and the sink's local block 48 KiB, which is why both are on
    // the heap.
    auto run = std::make_unique<BmcRun>();
    BmcRun& r = *run;
    r.P = m_p;
    r.H = m_p >> 1;
    r.unit = m_unit;
    // With P = 100 the items of a 0 stretch lie at 0, 100, 200 and those of a 1 stretch at 0, 50,
    // 100, 150.
    for (int j = 0; j < 16; ++j) {
        r.offsets[0][j] = j * r.P;
        r.offsets[1][j] = (j >> 1) * r.P + (j & 1) * r.H;
    }
    // The same rounding as in stretches, done ahead for short distances: with P = 100, 49 gives 0
    // bits, and 50 to 149 give 1.
    for (int j = 0; j < BmcRun::kBitTable; ++j)
        r.bits[j] = int32_t(r.unit.quotient(j + r.H));
    r.sink = sink.get();
    // With no room at first, bmcCommon gives up on the first stretch and leaves it to bmcStretch,
    // whose path fetches the first chunk.
    int64_t* out = nullptr;
    int64_t* end = nullptr;
    int64_t last = m_lastPosition;
    const uint32_t* tr = m_gaps.get();
    size_t far = 0;
    const int64_t count = m_transitionCount;
    int64_t i = 0;
    int64_t e = m_start;
    BmcCommon common;
    common.bits = r.bits;
    common.P = r.P;
    common.H = r.H;
    for (int d = 0; d < 2; ++d) {
        for (int j = 0; j < 4; ++j)
            common.o[d][j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.offsets[d] + 2 * j));
        common.far[d] = r.offsets[d];
    }
    const int level = m_startLevel;
    while (i < count) {
        i = bmcCommon(common, tr, i, count, level, e, out, end, last);
        if (i >= count)
            break;
        // Far gaps are resolved only here, because bmcCommon stops at each of them, so far steps
        // once for every marker.
        const int64_t t = e + (tr[i] != kFarGap ? int64_t(tr[i]) : m_far[far++]);
        if (level ^ int(i & 1))
            bmcStretch<1>(r, e, t, out, end, last);
        else
            bmcStretch<0>(r, e, t, out, end, last);
        e = t;
        ++i;
    }
    // The flush counts its items from the sink's out, so the walk's own pointer has to be stored
    // first. m_lastPosition is brought up to date too, as these items did not go through put.
    sink->out = out;
    sink->flush();
    m_lastPosition = last;
}

// Runs the whole encoding for one channel. Everything left from an earlier run is reset first,
// since the object is reused and the early returns would otherwise leave old values standing.
void VkEncode::decode(DecodeDataSetting* c) {
    m_transitionCount = 0;
    m_symbols = 0;
    m_lastPosition = 0;
    m_stopped = false;
    m_p = 0;
    bitTimeMissing = false;
    const int channel = c->roleChannels[0];
    if (channel < 0 || channel >= 128)
        return; // no such channel: nothing to walk
    linecode::decodeRange(c, &m_start, &m_end, &m_last);
    paSampleCursor cursor;
    cursor.setRange(c, m_start, m_end);
    cursor.clearChannels();
    cursor.addChannel(channel);
    uint8_t state[16] = {};
    cursor.seek(m_start, state);
    m_startLevel = (state[channel / 8] >> (channel % 8)) & 1;
    cursor.seek(m_start, state);
    std::unique_ptr<linecode::DistanceCount> distances;
    // Distances matter only when the bit time is detected; in manual mode the null pointer selects
    // collect's plain loop.
    if (!(uint32_t(c->settingWords[linecode::kModeWord]) & kManualRate))
        distances.reset(new linecode::DistanceCount);
    // A stop by the host leaves without any items, the framing ones included.
    if (!collect(cursor, distances.get()))
        return;
    // A line without transitions gets a bit time of 0 without the message, as there is nothing to
    // cut.
    m_p = m_transitionCount == 0 ? 0 : estimateBitTime(c, distances.get());
    if (m_transitionCount > 0 && m_p <= 0) {
        // A rate of 0 or above the sample rate gives no bit to cut the data into.
        bitTimeMissing = true;
        vqplugin::showDecodeMessage("Line Encoding",
                                    "The data rate gives no bit time: set a rate up to the sample rate.");
    }
    // Marks the samples before a range that does not start at 0 as holding no data.
    if (m_start != 0)
        put(0, linecode::kNoData);
    if (m_p > 0) {
        // The divider must be set before encode, which divides every stretch by it.
        m_unit.set(m_p);
        encode(int(uint32_t(c->settingWords[linecode::kModeWord]) & kCodeMask));
    }
    // Closes a range that ends early. It is left out when the last item already says no data, as
    // when the opening one was the only item placed.
    if (m_end != m_last && (codes.count() == 0 || codes.last() != linecode::kNoData))
        put(m_end, linecode::kNoData);
    put(m_last, linecode::kUnknown);
}
