/*
 * Decodes one captured channel by timing its low and high pulses. decode() supplies default
 * settings, derives the sample range and the picoseconds per sample, lets buildWindows() scale the
 * eight timing windows to samples and passes them to walk(). walk() steps through the level
 * changes once, as a phase machine from Start to End, and fills the positions and codes that the
 * report and the item texts read later. A position is stored where an item begins and its code
 * when the item is complete, so positions can run one ahead. The value functions turn the raw
 * words in the codes into numbers for display.
 */
#include "plugins/htsensor/VkHTSensor.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cmath>

namespace htsensor {

namespace {
// Start Low, Start High, Echo Low, Echo High, Logic 0&&1 Low, Logic 0 High,
// Logic 1 High, End Low: (maximum, minimum) in microseconds.
const HTSensorModel kHtModels[kModelRows] = {
    {{{20000, 1000}, {200, 10}, {85, 75}, {85, 75}, {55, 48}, {30, 22}, {75, 68}, {55, 45}}, 0},
    {{{20000, 800}, {200, 20}, {85, 75}, {85, 75}, {55, 48}, {30, 22}, {75, 68}, {55, 45}}, 0},
    {{{20000, 800}, {200, 5}, {85, 75}, {85, 75}, {55, 48}, {30, 22}, {75, 68}, {55, 45}}, 0},
    {{{30000, 18000}, {20, 10}, {85, 81}, {88, 85}, {56, 52}, {27, 23}, {74, 68}, {56, 52}}, 1},
};
} // namespace

const char* const kMessageTitle = "HTSensor";

const HTSensorModel& modelRow(int model) {
    // A number outside the table, "Custom" included, gets row 0, so the reference is valid for any
    // argument.
    return kHtModels[model >= 0 && model < kModelRows ? model : 0];
}

const char* modelName(int model) {
    return model >= 0 && model <= kCustomModel ? kModelChoices[model].text : "";
}

void writeDefaultWords(DecodeDataSetting* context) {
    context->settingWords[kWordColours] = int32_t(kDefaultColours);
    // Zero leaves the valid bit clear, so the next decode writes the defaults again. It also
    // selects model 0, tenths, Celsius and no tolerance.
    context->settingWords[kWordOptions] = 0;
    for (int i = 0; i < kPhases; ++i) {
        const Window& w = kHtModels[0].windows[i];
        // Maximum in the high half, minimum in the low half, whole microseconds up to 65535:
        // {20000, 1000} becomes 0x4E2003E8. buildWindows() unpacks it the same way.
        context->settingWords[kWordCustom + i] = int32_t((uint32_t(w.max) << 16) | uint32_t(w.min));
    }
}

double temperatureValue(uint32_t raw, int calculationType, int unit) {
    // Bit 15 is the sign and stays out of the magnitude: 0x00FF is 25.5 in tenths, 0x80FF is
    // -25.5. The report computes the same in integers in thousandths(), so a change here must be
    // made there too.
    double v = calculationType == 0 ? double(raw & 0x7FFF) / 10
                                    : double((raw >> 8) & 0x7F) + double(raw & 0xFF) / 100;
    if (raw & 0x8000)
        v = -v;
    // The sign has to be applied before the conversion: -25.5 Celsius gives -13.9 Fahrenheit.
    switch (unit) {
    case 0:
        return v;
    case 1:
        return v * 9 / 5 + 32;
    case 2:
        return v + 273.15;
    default:
        return 0;
    }
}

double humidityValue(uint32_t raw, int calculationType) {
    // Humidity has no sign bit, so all 16 bits count: 0x028C is 65.2 here.
    if (calculationType == 0)
        return double(raw & 0xFFFF) / 10;
    return double((raw >> 8) & 0xFF) + double(raw & 0xFF) / 100;
}

} // namespace htsensor

using namespace htsensor;

bool VkHTSensor::buildWindows(const DecodeDataSetting* context, double plus, double minus, int64_t p,
                              Window out[kPhases]) {
    const int model = modelOf(uint32_t(context->settingWords[kWordOptions]));
    // The four model bits can hold 5 to 15, which have no windows, and `p` is a divisor below.
    if (model > kCustomModel || p <= 0)
        return false;
    for (int i = 0; i < kPhases; ++i) {
        Window us;
        if (model == kCustomModel) {
            const uint32_t word = uint32_t(context->settingWords[kWordCustom + i]);
            us = {double(word >> 16), double(word & 0xFFFF)};
        } else {
            us = kHtModels[model].windows[i];
        }
        // Microseconds times 1e6 are picoseconds, and dividing by p gives samples. At 10 MHz p is
        // 100000, so a window of 48 to 55 with 10 percent tolerance becomes 432 to 605 samples.
        out[i].max = us.max * 1e6 * plus / double(p);
        out[i].min = us.min * 1e6 * minus / double(p);
    }
    return true;
}

int VkHTSensor::classifyBit(const Window w[kPhases], int64_t low, int64_t high, bool first) {
    // The first bit of a byte gets wider windows: at one sample per microsecond a zero's high of
    // 22 to 30 stretches to 18.7 to 37.5, so 35 is a 0 there and invalid elsewhere. walk() builds
    // its spans with the same factors, and the two must stay equal.
    const double fmax = first ? 1.25 : 1, fmin = first ? 0.85 : 1;
    const double l = double(low), h = double(high);
    if (l < fmin * w[kBitLow].min || l > fmax * w[kBitLow].max)
        return 2;
    // Zero is tested first, so a length that fits both windows counts as 0; walk() keeps the same
    // preference.
    if (fmin * w[kZeroHigh].min <= h && h <= fmax * w[kZeroHigh].max)
        return 0;
    if (fmin * w[kOneHigh].min <= h && h <= fmax * w[kOneHigh].max)
        return 1;
    return 2;
}

void VkHTSensor::setRangeFromSettings(const DecodeDataSetting* context) {
    // The unsigned cast matters: a To choice of 8 or more sets the word's top bit, and a signed
    // shift would spread it over the result.
    selectorRange(context, uint32_t(context->settingWords[kWordColours]) >> 24, &rangeStart, &rangeEnd);
}

void VkHTSensor::decode(DecodeDataSetting* context) {
    // Defaults first, so that the decode that writes them also reads them.
    if (!(uint32_t(context->settingWords[kWordOptions]) & kSettingsValid))
        writeDefaultWords(context);
    // Has to follow the defaults, because the range choices are in word 0, which they overwrite.
    setRangeFromSettings(context);
    if (context->sampleRate <= 0 || context->sampleRate > 1000000000000LL) {
        vqplugin::showDecodeMessage(
            kMessageTitle, "The capture's sample rate (0 Hz, or above 1 THz) cannot time the pulses. "
                           "Set the sample rate and decode again.");
        return;
    }
    // Above 1 THz this would be 0. The fraction is dropped: 24 MHz gives 41666.
    const int64_t p = 1000000000000LL / context->sampleRate;
    const double t = toleranceOf(uint32_t(context->settingWords[kWordOptions])) / 100.0;
    Window w[kPhases];
    if (!buildWindows(context, 1 + t, 1 - t, p, w)) {
        vqplugin::showDecodeMessage(kMessageTitle,
                                    "The sensor model of the settings is unknown. Choose a model "
                                    "in the settings and decode again.");
        return;
    }
    const int channel = context->roleChannels[0];
    // A change's state is 16 bytes, one bit a channel, so walk() can only index channels 0 to 127.
    if (channel < 0 || channel >= 128)
        return;
    walk(context, w);
}

namespace {

// Changes fetched per call. Progress is reported once a batch, so a stop request takes effect only
// between batches.
constexpr int kHtBatch = 256;

// An inclusive range of whole samples: a <= x <= b in doubles is lo <= x <= hi,
// tested with one unsigned compare.
struct HtSpan {
    int64_t lo, hi;
    // Below `lo` the difference wraps to a huge unsigned number and fails the one compare: for 432
    // to 605, 431 gives 2^64 - 1 against 173. This holds only while lo <= hi.
    bool has(int64_t x) const { return uint64_t(x - lo) <= uint64_t(hi - lo); }
};
HtSpan htSpan(double a, double b) {
    // Run lengths are at least 1 sample and far below 4e18.
    constexpr double kFar = 4e18;
    // Rounding inwards keeps the whole samples inside the limits: 431.2 to 605.9 becomes 432 to
    // 605. A tolerance above 100 percent makes the minimum negative, hence the clamp to 0.
    const double lo = std::max(std::ceil(a), 0.0), hi = std::min(std::floor(b), kFar);
    // A narrow window may contain no whole sample: 10.2 to 10.8 rounds to 11 and 10. Stored like
    // that, hi - lo would wrap and has() would accept nearly everything.
    if (!(lo <= hi))
        return {int64_t(kFar) + 1, int64_t(kFar) + 1}; // no run length fits
    return {int64_t(lo), int64_t(hi)};
}

// The order counts: walk() recognises the data phases by the range kHtHumHigh to kHtCheck.
enum HtPhase { kHtStart, kHtEcho, kHtHumHigh, kHtHumLow, kHtTempHigh, kHtTempLow, kHtCheck, kHtEnd, kHtIdle };

} // namespace

void VkHTSensor::walk(DecodeDataSetting* context, const Window w[kPhases]) {
    // Every window test as whole samples, once per run.
    const HtSpan startLow = htSpan(0.85 * w[kStartLow].min, 1.1 * w[kStartLow].max);
    const HtSpan startHigh = htSpan(0.85 * w[kStartHigh].min, 1.1 * w[kStartHigh].max);
    const HtSpan echoLow = htSpan(0.85 * w[kEchoLow].min, 1.1 * w[kEchoLow].max);
    const HtSpan echoHigh = htSpan(0.85 * w[kEchoHigh].min, 1.1 * w[kEchoHigh].max);
    // End is held to the plain window; Start and Echo above get a further 0.85 and 1.1 on top of
    // the tolerance.
    const HtSpan endLow = htSpan(w[kEndLow].min, w[kEndLow].max);
    HtSpan bitLow[2], zeroHigh[2], oneHigh[2]; // [first bit of a byte]
    for (int f = 0; f < 2; ++f) {
        const double fmax = f ? 1.25 : 1, fmin = f ? 0.85 : 1;
        bitLow[f] = htSpan(fmin * w[kBitLow].min, fmax * w[kBitLow].max);
        zeroHigh[f] = htSpan(fmin * w[kZeroHigh].min, fmax * w[kZeroHigh].max);
        oneHigh[f] = htSpan(fmin * w[kOneHigh].min, fmax * w[kOneHigh].max);
    }

    const int channel = context->roleChannels[0];
    const int byteIndex = channel >> 3;
    const uint8_t mask = uint8_t(1u << (channel & 7));
    paSampleCursor cursor;
    cursor.setRange(context, rangeStart, rangeEnd);
    cursor.clearChannels();
    cursor.addChannel(channel);
    uint8_t state[16];
    cursor.seek(rangeStart, state);
    // Opens the list with a separator, which lasts until the first falling edge starts an item.
    addItem(0, kIdle);
    paProgress progress(context, rangeStart, rangeEnd, 0);

    HtPhase phase = kHtStart;
    bool high = true; // the level before the first change is taken as high
    // Until one edge of each kind has been seen, a difference of `rise` and `fall` would measure
    // from 0 and not from a real edge.
    bool seenRise = false, seenFall = false, open = false, error = false;
    int first = 0, bits = 0;
    int64_t rise = 0, fall = 0, low = 0, hi = 0;
    uint32_t acc = 0, h1 = 0, h0 = 0, t1 = 0, t0 = 0;

    int64_t at[kHtBatch];
    uint8_t states[kHtBatch][16];
    int n;
    bool stopped = false;
    while (!stopped && (n = cursor.nextChanges(at, states, kHtBatch)) > 0) {
        if (!progress.update(at[n - 1])) {
            stopped = true;
            break;
        }
        for (int i = 0; i < n; ++i) {
            const int64_t x = at[i];
            const bool level = (states[i][byteIndex] & mask) != 0;
            if (phase >= kHtHumHigh && phase <= kHtCheck) {
                // The data bits, past the echo: every change is an edge and
                // both edges are known.
                high = level;
                if (level) {
                    rise = x;
                    low = x - fall;
                    continue;
                }
                fall = x;
                hi = x - rise;
                // Branch-free: the bits of a reading are random, a branch on
                // each would miss half the time.
                const bool lowOk = bitLow[first].has(low);
                const bool zero = zeroHigh[first].has(hi), one = oneHigh[first].has(hi);
                // A bad bit shifts in 0, and so does every later bit of the same field. The field
                // still takes its full number of bits, so the following ones stay aligned.
                acc = (acc << 1) | uint32_t(!error & lowOk & !zero & one);
                first &= int(error);
                // Stays set across both bytes of a value and is cleared when the code is stored,
                // so one bad bit turns the whole 16-bit field into a timing error.
                error |= !lowOk | !(zero | one);
                hi = 0;
                if (++bits == 8) {
                    bits = 0;
                    first = phase != kHtCheck;
                    switch (phase) {
                    case kHtHumHigh:
                        // `acc` is not cleared here: the low byte shifts in behind the high one,
                        // giving 0x02 and 0x8C as 0x028C.
                        h1 = acc & 0xFF;
                        phase = kHtHumLow;
                        break;
                    case kHtHumLow:
                        acc &= 0xFFFF;
                        codes.append(acc | (error ? kTimingError : kHumidity));
                        open = false;
                        h0 = acc & 0xFF;
                        error = false;
                        acc = 0;
                        phase = kHtTempHigh;
                        break;
                    case kHtTempHigh:
                        t1 = acc & 0xFF;
                        phase = kHtTempLow;
                        break;
                    case kHtTempLow:
                        acc &= 0xFFFF;
                        codes.append(acc | (error ? kTimingError : kTemperature));
                        open = false;
                        t0 = acc & 0xFF;
                        error = false;
                        acc = 0;
                        phase = kHtCheck;
                        break;
                    default: // the checksum
                        // The checksum is the low byte of the sum of the four data bytes: 02 + 8C
                        // + 01 + 5F gives EE. Bytes of a field with a timing error enter the sum
                        // with their zeros.
                        acc &= 0xFF;
                        if (error)
                            codes.append(acc | kTimingError);
                        else
                            codes.append(
                                acc | (acc == ((h1 + h0 + t1 + t0) & 0xFF) ? kChecksumOk : kChecksumError));
                        open = false;
                        error = false;
                        acc = 0;
                        phase = kHtEnd;
                        break;
                    }
                }
                // The falling edge that ends one field also begins the next, so its position is
                // taken right after the code is stored.
                if (!open) {
                    positions.append(x);
                    open = true;
                }
                continue;
            }
            // With `high` starting as true, a first change to high is neither edge and is ignored.
            const bool rising = level && !high, falling = !level && high;
            high = level;
            if (rising) {
                rise = x;
                seenRise = true;
            } else if (falling) {
                fall = x;
                seenFall = true;
            }
            if (seenRise && seenFall) {
                if (falling)
                    hi = fall - rise;
                else if (rising)
                    low = rise - fall;
                if (phase == kHtEnd) {
                    // The reading closes here whether or not the pulse fits, and the rising edge
                    // begins the separator.
                    codes.append(endLow.has(low) ? kEnd : kTimingError);
                    addItem(x, kIdle);
                    open = false;
                    low = hi = 0;
                    phase = kHtIdle;
                    continue;
                }
                if (phase == kHtIdle) {
                    phase = kHtStart;
                    hi = 0;
                    first = 1;
                } else if (falling && low != 0 && hi != 0) {
                    // Start or Echo.
                    const bool ok = phase == kHtStart ? startHigh.has(hi) && startLow.has(low)
                                                      : echoHigh.has(hi) && echoLow.has(low);
                    // A Start or Echo outside its windows is recorded as an error, but the phase
                    // moves on all the same: phases follow the edges, not the result.
                    codes.append(ok ? (phase == kHtStart ? kStart : kEcho) : kTimingError);
                    open = false;
                    if (phase == kHtEcho)
                        first = 1;
                    phase = phase == kHtStart ? kHtEcho : kHtHumHigh;
                    hi = 0;
                }
            }
            // Only falling edges open an item here; the separator after End is added on a rise
            // above.
            if (!open && falling) {
                positions.append(x);
                open = true;
            }
        }
    }
    // An aborted decode leaves nothing that looks like a result.
    if (stopped) {
        resetArrays();
        return;
    }
    // Ends the last item. If an item was still open, its position takes this separator code, the
    // case closingItems() accounts for.
    addItem(rangeEnd, kIdle);
}

void VkHTSensor::updateColumnWidths(DecodeDataSetting*) {
    fillColumnWidths();
}
