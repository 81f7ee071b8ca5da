/*
 * Turns the edges of two quadrature lines, and optionally an index line, into items: a position
 * paired with a code that is a start mark, an index mark, a flagged angle count or a plain period
 * in samples. decode picks one of two walks over the sample cursor and drops all items when the
 * walk is aborted. Degrees and rpm are not stored; dataConv and writeReport work them out from
 * counts and periods with the pulse setting and sample rate of the context they are given.
 * drawCurve passes items on to a QeiPlot.
 */
#include "plugins/qei/cVqQEIAnalysis.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/qei/QeiPlot.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace qei {

namespace {

// A channel outside 0 to 127 falls back to 0, so level() stays inside the 16-byte state, which has
// one bit for each of 128 channels.
int channelOf(const DecodeDataSetting* context, int role) {
    const int c = context->roleChannels[role];
    return c >= 0 && c < 128 ? c : 0;
}

int32_t pulses(const DecodeDataSetting* context) {
    return context->settingWords[kPulseWord];
}

} // namespace

int angleColour(const DecodeDataSetting* context) {
    return int(uint32_t(context->settingWords[kColourWord]) & 0xF);
}

int speedColour(const DecodeDataSetting* context) {
    return int((uint32_t(context->settingWords[kColourWord]) >> 4) & 0xF);
}

// Speed from the samples between two counts, with four counts to a pulse. At 100,000,000 samples a
// second, 400 pulses and a period of 62500 this is 6e9 / (62500 x 1600) = 60 rpm. On false *rpm is
// left unset. A result too large for int32_t is capped, because converting it would be undefined.
bool speedRpm(const DecodeDataSetting* context, uint32_t period, int32_t* rpm) {
    if (pulses(context) <= 0 || context->sampleRate <= 0 || period == 0)
        return false;
    // 60 / (period x PPR x 4 / rate), taken in an order that keeps whole speeds
    // whole (the quotient first would lose one rpm to rounding).
    const double rpmValue =
        60.0 * double(context->sampleRate) / (double(period) * double(pulses(context)) * 4.0);
    *rpm = rpmValue >= 2147483647.0 ? 2147483647 : int32_t(rpmValue);
    return true;
}

// With 400 pulses a turn has 1600 counts, so 100 counts give 22.5 degrees. The result is not
// wrapped: 2000 counts give 450.
bool angleDegrees(const DecodeDataSetting* context, uint32_t counts, double* degrees) {
    if (pulses(context) <= 0)
        return false;
    *degrees = 360.0 * double(counts) / (double(pulses(context)) * 4.0);
    return true;
}

// For use after speedRpm or angleDegrees has refused. The pulses are tested first, so their
// message wins when both values are zero.
const char* settingsErrorText(const DecodeDataSetting* context) {
    if (pulses(context) <= 0)
        return "Settings error: Pulse/Rotation is 0";
    return "Settings error: sample rate 0";
}

namespace {

// One colour index per nibble, lowest first: the angle takes 0 and the speed 1, and the fixed row
// below writes the remaining 0x765432.
constexpr uint32_t kDefaultColours = 0x76543210u;
// Row order matters. copySetting(6, ...) refers to drawCurve by its row, kSettingIndexMode is the
// row of useIndex, and kSettingRoleCount expects the role count to be the last row. A row inserted
// or moved here means checking all three.
const vqplugin::Setting kQeiSettingRows[] = {
    vqplugin::withTextName(vqplugin::channelSetting("qeaChannel", "QEA", 0, 0), "qeaLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("qebChannel", "QEB", 1, 1), "qebLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("indxChannel", "INDX", 2, 2), "indxLabel"),
    vqplugin::besideRow(vqplugin::checkSetting("useIndex", nullptr, vqplugin::flagBits(1), true)),
    vqplugin::entrySetting("pulses", "Pulse/Rotation", vqplugin::wordBits(kPulseWord), 400, 1, 0x7FFFFFFF),
    vqplugin::checkSetting("risingEdge", "Start 0 degree at Rising Edge", vqplugin::flagBits(2), false,
                           vqplugin::SettingSlot::Left),
    vqplugin::checkSetting("drawCurve", "Draw Curve", vqplugin::flagBits(3), false, vqplugin::SettingSlot::Left),
    // The host learns from the display flags that the plug-in draws.
    vqplugin::writtenBy(vqplugin::copySetting(6, vqplugin::displayFlagBits(15, 1)), vqplugin::kWrittenByDialog),
    vqplugin::colourSetting("colourAngle", "Angle", kColourWord, 0, kDefaultColours),
    vqplugin::colourSetting("colourSpeed", "Speed", kColourWord, 1, kDefaultColours),
    // The colour word's other nibbles: the defaults write them, OK keeps them.
    vqplugin::fixedSetting(vqplugin::wordBits(kColourWord, 8, 24), int32_t(kDefaultColours >> 8),
                           vqplugin::kWrittenByDefaults),
    vqplugin::rangeFromSetting(kRangeWord, 0),
    vqplugin::rangeToSetting(kRangeWord, 4),
    // 2 without the index channel (the dialog's hook).
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 3),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"QEI Settings",
                                                 kQeiSettingRows,
                                                 int(std::size(kQeiSettingRows)),
                                                 0,
                                                 kValid,
                                                 1u << kRangeWord | 1u << kPulseWord,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 "Setting"};
const int kSettingIndexMode = 3;
const int kSettingRoleCount = int(std::size(kQeiSettingRows)) - 1;

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

namespace {

void angleText(const DecodeDataSetting* context, uint32_t code, char* text, int32_t size) {
    double degrees = 0;
    // The flag is stripped first, because angleDegrees takes the bare count.
    if (angleDegrees(context, code & ~kAngleFlag, &degrees))
        snprintf(text, size_t(size), "%.3f", degrees);
    else
        snprintf(text, size_t(size), "%s", settingsErrorText(context));
}

void speedText(const DecodeDataSetting* context, uint32_t code, char* text, int32_t size) {
    int32_t rpm = 0;
    if (speedRpm(context, code, &rpm))
        snprintf(text, size_t(size), "%d", rpm);
    else
        snprintf(text, size_t(size), "%s", settingsErrorText(context));
}

} // namespace

// Returns 1 when a text was written and 0 when the item has none. Under VQ_DISPLAY_CODE_LIST the
// 64-bit argument is a pointer to a code list; otherwise its low 32 bits are the code itself.
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrGroup, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    context->colourValid = 24;
    // Later returns of 0 thus leave an empty string and not the caller's old bytes.
    text[0] = 0;
    if (context->displayFlags & VQ_DISPLAY_CODE_LIST) {
        const auto* group = reinterpret_cast<const DataConvCodeList*>(uintptr_t(codeOrGroup));
        if (!group || group->count <= 0)
            return 0;
        // The group is read in the order indexWalk adds its items, angle before speed. With a
        // single code the speed part stays empty, as in "22.500/".
        char angle[64] = "", speed[64] = "";
        angleText(context, group->codes[0], angle, sizeof angle);
        if (group->count > 1)
            speedText(context, group->codes[1], speed, sizeof speed);
        snprintf(text, size_t(size), "%s/%s", angle, speed);
        vqplugin::setItemColours(context, angleColour(context));
        return 1;
    }
    const uint32_t code = uint32_t(codeOrGroup);
    if (code == kStartCode || code == kNoTextCode)
        return 0;
    // Tested before the angle flag: this code is 0, so it would otherwise be taken for a period of
    // 0, which speedRpm refuses.
    if (code == kIndexCode) {
        snprintf(text, size_t(size), "0/0");
        vqplugin::setItemColours(context, angleColour(context));
        return 1;
    }
    if (code & kAngleFlag) // an angle code alone (not in its group)
        angleText(context, code, text, size);
    else
        speedText(context, code, text, size);
    vqplugin::setItemColours(context, (code & kAngleFlag) ? angleColour(context) : speedColour(context));
    return 1;
}

// The choice of columns and their names are repeated in writeReport, so a change here has to be
// made there too.
int32_t reportColumns(DecodeDataSetting* context, char* text, int32_t size) {
    static const char* const indexColumns[] = {"Angle(Degree)", "Speed(RPM)"};
    static const char* const plainColumns[] = {"Speed(RPM)"};
    if (!context || !text || size <= 0)
        return 0;
    if (context->settingsFlags & kIndexMode)
        vqplugin::writeColumnText(text, size, indexColumns, 2);
    else
        vqplugin::writeColumnText(text, size, plainColumns, 1);
    return 1;
}

} // namespace qei

using namespace qei;

namespace {

constexpr int kBatch = 256;

// Channels are packed lowest bit first: channel 10 is bit 2 of byte 1.
inline int level(const uint8_t* state, int channel) {
    return (state[channel >> 3] >> (channel & 7)) & 1;
}

// A longer gap is clamped and not cut to its low bits, so a near standstill reads as the slowest
// speed and not as an arbitrary one.
inline uint32_t periodCode(int64_t period) {
    return period > int64_t(kMaxPeriod) ? kMaxPeriod : uint32_t(period);
}

// The glitch filter: too close to the last count, or shorter than a tenth of
// the last accepted period.
inline bool accepted(int64_t period, int64_t lastAccepted) {
    // After a period of 1000, a period of 100 is dropped and 101 is kept. Before the first
    // accepted count lastAccepted is 0, so only the test against 1 applies. The callers update
    // lastAccepted only on acceptance, so dropped edges never lower the limit.
    return period > 1 && period > lastAccepted / 10;
}

} // namespace

void cVqQEIAnalysis::decode(DecodeDataSetting* context) {
    // Cleared first, so that leaving early at the stop check counts as a failed walk.
    m_walkOk = false;
    m_context = context;
    m_qea = channelOf(context, 0);
    m_qeb = channelOf(context, 1);
    m_indx = channelOf(context, 2);
    m_start = rangeStartPosition(context);
    // Bits 4 to 7 of the range word select the end; 0 means no marker, and the range then runs to
    // PositionTable[0] - 1.
    const int endSelector = (context->settingWords[kRangeWord] >> 4) & 0xF;
    m_end = endSelector ? rangeEndPosition(context) : int64_t(context->PositionTable[0]) - 1;
    // The walks only move forward from m_start, so a range given backwards is swapped.
    if (m_end < m_start) {
        const int64_t t = m_start;
        m_start = m_end;
        m_end = t;
    }
    paSampleCursor cursor;
    cursor.setRange(context, m_start, m_end);
    cursor.clearChannels();
    cursor.addChannel(m_qea);
    cursor.addChannel(m_qeb);
    cursor.addChannel(m_indx); // watched in both walks
    if (context->stopCheckCallback && (context->stopCheckCallback(this, context, 1) & 1))
        return;
    // Goes in ahead of everything the walks add. dataConv and writeReport give it no text.
    addItem(m_start, kStartCode);
    m_walkOk = (context->settingsFlags & kIndexMode) ? indexWalk(cursor) : plainWalk(cursor);
    if (!m_walkOk) {
        // An aborted walk publishes nothing, not a part of the capture as if whole.
        codes.dropAll();
        positions.dropAll();
    }
}

// Adds one period item per accepted count, measured from the preceding edge on either line. False
// means an abort; a seek that fails without one is a finished walk that found no counts.
bool cVqQEIAnalysis::plainWalk(paSampleCursor& cursor) {
    uint8_t state[16];
    if (!cursor.seek(m_start, state))
        return !abortRequested(m_context);
    const int qea = m_qea, qeb = m_qeb;
    int a = level(state, qea), b = level(state, qeb);
    // -1 means no edge seen yet. The first edge has nothing to be measured from, so it adds no
    // item and only becomes the reference.
    int64_t previous = -1, lastAccepted = 0;
    paProgress progress(m_context, m_start, m_end, 0);
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    for (;;) {
        const int got = cursor.nextChanges(at, states, kBatch);
        if (got <= 0)
            break;
        // Called once per batch, so an abort takes effect after at most 256 further changes.
        if (!progress.update(at[got - 1]) && abortRequested(m_context))
            return false;
        for (int i = 0; i < got; ++i) {
            const int na = level(states[i], qea), nb = level(states[i], qeb);
            if (na == a && nb == b)
                continue; // the index line alone
            // QEA and QEB changing in the same sample make one count, not two.
            a = na;
            b = nb;
            const int64_t p = at[i];
            if (previous >= 0) {
                const int64_t period = p - previous;
                if (accepted(period, lastAccepted)) {
                    addItem(p, periodCode(period));
                    lastAccepted = period;
                }
            }
            // With a last accepted period of 1000 and edges at 5000, 5050 and 6000, the step of 50
            // is dropped and the next period is 950.
            previous = p; // the reference even when the count was dropped
        }
    }
    return true;
}

// Adds nothing until the index line first reaches the zero level; started then stays set. counting
// holds from a zero edge to the opposite index edge, and n is the number of accepted counts since
// that zero edge. While counting is off, speeds are still recorded, with an angle of 0.
bool cVqQEIAnalysis::indexWalk(paSampleCursor& cursor) {
    uint8_t state[16];
    if (!cursor.seek(m_start, state))
        return !abortRequested(m_context);
    const int qea = m_qea, qeb = m_qeb, indx = m_indx;
    // The index level that marks 0 degrees: a change to high with kRisingZero, a change to low
    // without it.
    const int zeroLevel = (m_context->settingsFlags & kRisingZero) ? 1 : 0;
    int a = level(state, qea), b = level(state, qeb), x = level(state, indx);
    bool started = false, counting = false;
    uint32_t n = 0;
    // lastChange follows changes on all three lines, dropped counts included, whereas
    // positions.last() moves only with recorded items. The period below chooses between the two.
    int64_t lastChange = m_start, lastAccepted = 0;
    paProgress progress(m_context, m_start, m_end, 0);
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    for (;;) {
        const int got = cursor.nextChanges(at, states, kBatch);
        if (got <= 0)
            break;
        if (!progress.update(at[got - 1]) && abortRequested(m_context))
            return false;
        for (int i = 0; i < got; ++i) {
            const int64_t p = at[i];
            const int na = level(states[i], qea), nb = level(states[i], qeb), nx = level(states[i], indx);
            const bool count = na != a || nb != b;
            a = na;
            b = nb;
            // The index edge is handled before the count, so a count in the same sample belongs to
            // the new turn. At the very first zero edge such a count has a period of 0 from the
            // mark just added, and the filter drops it.
            if (nx != x) {
                x = nx;
                if (nx == zeroLevel) {
                    if (!started) {
                        // One position with the code 0, so positions and codes stay one to one.
                        addItem(p, kIndexCode);
                        started = true;
                    }
                    counting = true;
                    n = 0;
                } else {
                    counting = false; // an opposite edge before the start appends nothing
                }
            }
            if (count && started) {
                // Right after a zero edge lastChange may be the index edge itself, which would
                // make the period too short. With the last recorded count at 1000, the index edge
                // at 1300 and the next count at 1400, the period is 400, not 100.
                const int64_t period = counting && n != 0 ? p - lastChange : p - positions.last();
                if (accepted(period, lastAccepted)) {
                    // Only accepted counts advance the angle, so a glitch does not turn the shaft.
                    if (counting)
                        ++n;
                    const uint32_t angle = kAngleFlag + (counting ? (n & kMaxPeriod) : 0);
                    // Both items share one position and must stay in this order: writeReport fills
                    // the angle cell from the first and writes the row at the second.
                    addItem(p, angle);
                    addItem(p, periodCode(period));
                    lastAccepted = period;
                }
            }
            lastChange = p;
        }
    }
    return true;
}

namespace {

// The decimal text of v at text; its length. The same digits as "%d".
int decimalText(int32_t v, char* text) {
    // Digits come out lowest first and are copied back in reverse. The do loop runs at least once,
    // so 0 still gives one digit.
    char digits[12];
    int n = 0;
    // Negated as unsigned, because the magnitude of -2147483648 does not fit int32_t.
    uint32_t u = v < 0 ? 0u - uint32_t(v) : uint32_t(v);
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    int length = 0;
    if (v < 0)
        text[length++] = '-';
    while (n)
        text[length++] = digits[--n];
    text[length] = 0;
    return length;
}

// The texts of the values below kSlots, each formatted once a pass: a slot
// holds the text, its NUL and, in its last byte, its length (0 while the slot
// is unfilled). `Format` writes a value's text and gives its length.
template <class Format> class TextSlots {
public:
    static constexpr uint32_t kSlots = 1u << 14;
    static constexpr int kSlotSize = 16;

    // The trailing () zeroes the 256 KiB block; without it the length bytes would not mark slots
    // as unfilled.
    explicit TextSlots(Format format) : m_format(format), m_slots(new char[kSlots * kSlotSize]()) {}

    // The text of `value`; its length at *length.
    const char* text(uint32_t value, int* length) {
        // Larger values are formatted into m_scratch on every call, so a returned text should be
        // used before the next call.
        if (value < kSlots) {
            char* slot = m_slots.get() + size_t(value) * kSlotSize;
            if (slot[kSlotSize - 1] == 0) {
                const int n = m_format(value, m_scratch, int(sizeof m_scratch));
                // Text, NUL and length byte share 16 bytes, so 14 characters is the longest text
                // kept. A longer one, such as a settings error, is formatted anew each time.
                if (n >= kSlotSize - 1) {
                    *length = n;
                    return m_scratch;
                }
                memcpy(slot, m_scratch, size_t(n) + 1);
                slot[kSlotSize - 1] = char(n);
            }
            *length = slot[kSlotSize - 1];
            return slot;
        }
        *length = m_format(value, m_scratch, int(sizeof m_scratch));
        return m_scratch;
    }

private:
    Format m_format;
    std::unique_ptr<char[]> m_slots;
    char m_scratch[64];
};

// Deduces the lambda's type, which the callers cannot name.
template <class Format> TextSlots<Format> textSlots(Format format) {
    return TextSlots<Format>(format);
}

} // namespace

// Writes the header, a notice row where live mode needs one, then the items as rows. In index mode
// a row is built from two consecutive items; otherwise each period is a row of its own.
void cVqQEIAnalysis::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    const bool indexMode = (context->settingsFlags & kIndexMode) != 0;
    const int angle = angleColour(context), speed = speedColour(context);
    if (indexMode) {
        writer->setColumnName(0, "Angle(Degree)");
        writer->setColumnName(1, "Speed(RPM)");
        writer->setColourPair(0, vqplugin::textColour(angle), vqplugin::backgroundColour(angle));
        writer->setColourPair(1, vqplugin::textColour(speed), vqplugin::backgroundColour(speed));
    } else {
        writer->setColumnName(0, "Speed(RPM)");
        writer->setColourPair(0, vqplugin::textColour(speed), vqplugin::backgroundColour(speed));
    }
    writer->writeHeader();
    const int columns = indexMode ? 2 : 1;
    const bool live = context->streamWord != 0;
    if (vqplugin::liveModeNoticeNeeded(context, (context->displayFlags & kCurveDisplayFlag) != 0, false,
                                       false)) {
        writer->setTime(0);
        for (int c = 0; c < columns; ++c)
            writer->setColumnColour(c, c);
        writer->setCell(0, vqplugin::liveModeNotice());
        writer->writeRow();
    }
    const int64_t count = codes.count();
    // A live pass goes on with no items yet, since reportContinues decides below when the loop
    // ends.
    if (count <= 0 && !live)
        return;
    for (int c = 0; c < columns; ++c)
        writer->setColumnColour(c, c);
    const int64_t step = count / 1000;
    int64_t nextProgress = 0; // the progress word is set at each multiple of step
    // Finished arrays are read in place; a live pass asks the arrays.
    const uint32_t* codeView = live ? nullptr : codes.view();
    const int64_t* positionView = live ? nullptr : positions.view();
    // Both views are needed for direct reading; if either is null, every access goes through at().
    const bool direct = codeView && positionView;
    // Angle counts recur from turn to turn and periods recur at a steady speed, so formatting each
    // distinct value once saves work on long reports.
    auto angles = textSlots([context](uint32_t counts, char* text, int size) {
        double degrees = 0;
        if (angleDegrees(context, counts, &degrees))
            snprintf(text, size_t(size), "%.3f", degrees);
        else
            snprintf(text, size_t(size), "%s", settingsErrorText(context));
        return int(strlen(text));
    });
    auto speeds = textSlots([context](uint32_t period, char* text, int size) {
        int32_t rpm = 0;
        if (speedRpm(context, period, &rpm))
            return decimalText(rpm, text);
        snprintf(text, size_t(size), "%s", settingsErrorText(context));
        return int(strlen(text));
    });
    for (int64_t k = 0; reportContinues(context, k, count); ++k) {
        if (step > 0 && k == nextProgress) {
            // With 100000 items step is 100, and item 50000 sets 750 + 50000 / 400 = 875. Below
            // 1000 items step is 0 and the word is left alone.
            setProgressWord(context, int32_t(750 + k / (4 * step)));
            nextProgress += step;
        }
        const uint32_t code = direct ? codeView[k] : codes.at(k);
        if (code == kStartCode || code == kNoTextCode)
            continue;
        // As in dataConv, this must come before the flag test, or the mark would be formatted as a
        // period of 0.
        if (code == kIndexCode) {
            writer->setTime(direct ? positionView[k] : positions.at(k));
            writer->setCell(0, "0", 1);
            if (indexMode)
                writer->setCell(1, "0", 1);
            writer->writeRow();
        } else if (code & kAngleFlag) {
            // No row is written here: the speed item that follows at the same position fills cell
            // 1 and writes it.
            writer->setTime(direct ? positionView[k] : positions.at(k));
            int length = 0;
            const char* text = angles.text(code & ~kAngleFlag, &length);
            writer->setCell(0, text, length);
        } else {
            int length = 0;
            const char* text = speeds.text(code, &length);
            // In index mode the angle item has already set the time, so only the cell is missing.
            if (!indexMode) {
                writer->setTime(direct ? positionView[k] : positions.at(k));
                writer->setCell(0, text, length);
            } else {
                writer->setCell(1, text, length);
            }
            writer->writeRow();
        }
    }
}

bool cVqQEIAnalysis::drawCurve(const DecodeDataSetting* context, const uint32_t* itemCodes,
                               const int64_t* itemPositions, int64_t n, VqG_Recorder* recorder,
                               const PluginRect& rect, int64_t from, int64_t to,
                               const VqG_XScale& scale) const {
    // Both the decoder's own items and the ones passed in must be present. These cases answer true
    // because false is kept for a recording that failed.
    if (!context || !recorder || codes.count() <= 0 || positions.count() <= 0 ||
        !(context->settingsFlags & kDrawCurve) || !itemCodes || !itemPositions || n <= 0)
        return true; // nothing to draw
    // The plot lives for one call, so no drawing state carries over and the decoder can stay
    // const.
    QeiPlot plot;
    return plot.draw(context, itemCodes, itemPositions, n, recorder, rect, from, to, scale);
}
