// Item texts and colours, the settings defaults, the report's columns and the
// MAC and LLC reports of the SWP decoder with their LPDU descriptions.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/swp/VkSWP.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace swpdec {

// The null ends the list for code that walks it without a count; reportColumnText passes the count
// of 4 instead, so both must change when a column is added.
const char* const kReportColumns[5] = {"Type", "Payload", "CRC16", "Information", nullptr};

// One table shared by the whole process: callers get a pointer to the static array itself, and
// updateColumnWidths fills it in place.
uint32_t* columnWidthTable() {
    // Zero until a decode finds items.
    static uint32_t widths[5] = {0, 0, 0, 0, 0};
    return widths;
}

namespace {

// Flag bit 1 tells that bit 2 says whether S2 is used; older records say it
// by their role count.
bool swpS2Stored(const DecodeDataSetting* c) {
    // Settings flags 6 mean S2 is used and 2 that it is not, whatever the role count says. With
    // flag bit 1 clear, a role count of 2 means used.
    return (c->settingsFlags & 2u) ? (c->settingsFlags & 4u) != 0 : c->roleCount == 2;
}
int32_t swpShownS2Used(const DecodeDataSetting* c) {
    return swpS2Stored(c) ? 1 : 0;
}
// An unused S2 shows channel 0, so a channel left over in the record does not appear in the
// dialog.
int32_t swpShownS2(const DecodeDataSetting* c) {
    return swpS2Stored(c) ? c->roleChannels[1] : 0;
}
// The stored bit and the shown choice are different numbers: MAC is the first choice but a set
// bit. This reader turns the bit into a choice, and the dialog's adjustStored turns the choice
// back into the bit.
int32_t swpShownLayer(const DecodeDataSetting* c) {
    return (uint32_t(c->settingWords[kRangeWord]) & kRangeMac) ? kLayerMac : kLayerLlc;
}

constexpr vqplugin::SettingChoice kSwpLayers[] = {{"MAC", "mac"}, {"LLC", "llc"}};
// The order of the rows matters, because the dialog's hook reaches them by index. The role count
// is fixed at 1, S1 alone, and the hook replaces it by 2 when S2 is used.
constexpr vqplugin::Setting kSwpSettingRows[] = {
    vqplugin::channelSetting("s1Channel", "S1", 0),
    vqplugin::readBy(vqplugin::checkSetting("s2Used", "S2", vqplugin::flagBits(2), false), swpShownS2Used),
    vqplugin::writtenBy(vqplugin::readBy(vqplugin::channelSetting("s2Channel", "S2", 1), swpShownS2),
                        vqplugin::kWrittenByDialog),
    vqplugin::radioSetting("Data Link Layer:", vqplugin::wordBits(kRangeWord, 8, 1), kLayerMac, kSwpLayers, 2,
                           vqplugin::SettingSlot::ChannelBox, swpShownLayer),
    vqplugin::colourSetting("colour5003", "SOF/EOF", kColourWord, kColourFrame, kDefaultColourWord),
    vqplugin::colourSetting("colour5004", "Payload", kColourWord, kColourPayload, kDefaultColourWord),
    vqplugin::colourSetting("colour5005", "CRC16", kColourWord, kColourCrc, kDefaultColourWord),
    vqplugin::rangeFromSetting(kRangeWord, 0, "From", "from"),
    vqplugin::rangeToSetting(kRangeWord, 4, "To", nullptr, "to"),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
};
// The layer row names its bit by position while the report tests it by mask; this keeps the two on
// the same bit.
static_assert(kRangeMac == 1u << 8, "the layer bit");
// The dialog's hook reaches these rows by their indexes.
static_assert(kSwpSettingRows[kSettingS2Used].kind == vqplugin::SettingKind::Check &&
                  kSwpSettingRows[kSettingS2].kind == vqplugin::SettingKind::Channel &&
                  kSwpSettingRows[kSettingLayer].radios &&
                  kSwpSettingRows[kSettingRoleCount].kind == vqplugin::SettingKind::Fixed,
              "the rows the dialog adjusts");

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"SWP Settings",
                                                 kSwpSettingRows,
                                                 int(std::size(kSwpSettingRows)),
                                                 0,
                                                 3,
                                                 1u << kRangeWord | 1u << kColourWord,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 2, 14},
                                                 nullptr};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    // Without a context, a buffer or room in it nothing is written, and 0 tells the caller so.
    if (!context || !text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kReportColumns, 4);
    return 1;
}

namespace {
// The codes carry the line and the byte's number in the frame above the low eight bits, so these
// are cut off before formatting.
void byteText(const DecodeDataSetting* context, uint32_t byte, char* text, int size) {
    vqplugin::formatValueAscii(context->displayFlags, byte & 0xFFu, context->displayRadix, 8, text, size);
}
} // namespace

// Turns one item code into its text and colour. Data and CRC codes hold a value and are told apart
// by predicates, while flags and marks are compared as whole codes. A code that matches none of
// them leaves the text as dataConvCode left it and takes colour index 0.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    context->colourValid = 24;
    const uint32_t colours = uint32_t(context->settingWords[kColourWord]);
    const size_t n = size_t(size);
    char value[64];
    int colour = 0;
    if (isData(code)) {
        byteText(context, code, value, sizeof value);
        snprintf(text, n, "Data: %s", value);
        colour = colourIndex(colours, kColourPayload);
    } else if (isCrc(code)) {
        byteText(context, code, value, sizeof value);
        const bool bad = (code & kCrcError) != 0;
        snprintf(text, n, "%s%s", bad ? "CRC16_Err: " : "CRC16: ", value);
        // A failed CRC takes the fixed index 14 instead of the user's colour, the same one the LLC
        // report uses for it.
        colour = bad ? 14 : colourIndex(colours, kColourCrc);
    } else if (code == kS1Start || code == kS2Start || code == kEndOfFrame) {
        snprintf(text, n, "%s", code == kS1Start ? "S1_SOF" : code == kS2Start ? "S2_SOF" : "EOF");
        colour = colourIndex(colours, kColourFrame);
    } else if (code == kEndMark || code == kErrorCode) {
        snprintf(text, n, "%s", code == kEndMark ? "unknown" : "ERROR");
        context->colourValid = 0;
    }
    vqplugin::setItemColours(context, colour);
    // Cleared once more after setItemColours, so that the mark and error codes end with 0 whatever
    // that call stores.
    if (code == kEndMark || code == kErrorCode)
        context->colourValid = 0;
    return 1;
}

} // namespace swpdec

using namespace swpdec;

void VkSWP::updateColumnWidths(DecodeDataSetting*) {
    // The fifth width belongs to no column; it keeps the copy as long as the table, whose five
    // entries are all overwritten.
    static const uint32_t kWidths[5] = {50, 500, 100, 500, 0};
    std::memcpy(columnWidthTable(), kWidths, sizeof kWidths);
}

void VkSWP::buildReport(DecodeDataSetting* context, int64_t items) {
    if (!context || (context->displayFlags & 0x200u))
        return; // the host wants no report; the previous section stays
    writeSection(context, items, true);
}

// The layer bit decides how much is told: MAC lists the frames, LLC adds rows that explain each
// frame's first byte and what follows it.
void VkSWP::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    if (uint32_t(context->settingWords[kRangeWord]) & kRangeMac)
        writeMacReport(writer, context);
    else
        writeLlcReport(writer, context);
}

namespace {

// Pairs 0 to 2 also serve as colour numbers in the colour word, because the constructor's loop
// uses one index for both. The last two have fixed colours.
constexpr int kPairFrame = 0, kPairPayload = 1, kPairCrc = 2, kPairPlain = 3, kPairCrcError = 4;

// What both passes share: the colour pairs, the columns and the loop's bounds.
class SwpPass {
public:
    // Colour pairs are defined before the columns that refer to them. The pass keeps plain
    // pointers, so the decoder, writer and context have to outlive it.
    SwpPass(VkSWP* d, paReportWriter* w, DecodeDataSetting* c) : decoder(d), writer(w), context(c) {
        const uint32_t colours = uint32_t(c->settingWords[kColourWord]);
        for (int i = 0; i < 3; ++i) {
            const int index = colourIndex(colours, i);
            w->setColourPair(i, vqplugin::textColour(index), vqplugin::backgroundColour(index));
        }
        w->setColourPair(kPairPlain, vqplugin::textColour(7), vqplugin::backgroundColour(7));
        w->setColourPair(kPairCrcError, vqplugin::textColour(14), vqplugin::backgroundColour(14));
        vqplugin::reportDeclareColumns(w, kReportColumns);
        const int pairs[4] = {kPairPlain, kPairPayload, kPairCrc, kPairPlain};
        for (int i = 0; i < 4; ++i)
            w->setColumnColour(i, pairs[i]);
        count = d->itemCount();
        // The step is computed from a 32-bit count, so a larger item count is clamped rather than
        // cut off to a wrong or negative number.
        step = vqplugin::reportProgressStep(int32_t(count > INT32_MAX ? INT32_MAX : count));
    }
    // Whether item i is read; the progress rises with it.
    bool next(int64_t i) {
        if (!decoder->reportContinues(context, i, count))
            return false;
        // The report owns the last quarter of the progress scale: it starts at 750 and gains 1 for
        // each step of items. At i / step = 100 it shows 850, and the cap of 250 holds it at 1000.
        setProgressWord(context, int32_t(750 + (i / step > 250 ? 250 : i / step)));
        return true;
    }
    // Appends to the text without a separator; the callers add the space between payload bytes.
    void byte(uint32_t code, std::string* text) {
        char v[64];
        vqplugin::formatValueAscii(context->displayFlags, code & 0xFFu, context->displayRadix, 8, v,
                                   sizeof v);
        *text += v;
    }

    VkSWP* decoder;
    paReportWriter* writer;
    DecodeDataSetting* context;
    int64_t count = 0;
    int64_t step = 1;
};

} // namespace

// Collects a frame item by item and writes its row at the end flag. The payload cell is filled at
// the first CRC byte, since only then is it known that no more data follows; the CRC cell is
// filled at the second.
void VkSWP::writeMacReport(paReportWriter* writer, DecodeDataSetting* context) {
    SwpPass pass(this, writer, context);
    std::string payload, crc;
    int bytes = 0;
    int64_t time = 0;
    for (int64_t i = 0; pass.next(i); ++i) {
        const uint32_t code = codes.at(i);
        if (code == kS1Start || code == kS2Start) {
            // Kept for the whole frame, so that continuation rows carry the time of its start flag
            // too.
            time = positions.at(i);
            writer->setTime(time);
            writer->setCell(0, code == kS1Start ? "S1" : "S2");
            payload.clear();
            bytes = 0;
        } else if (isData(code)) {
            // Tested before the new byte is added, so a frame of exactly 16 bytes stays on one
            // row. With 20 bytes, the 17th writes out the first 16, and the other four share the
            // last row with the CRC.
            if (bytes == 16) {
                writer->setTime(time);
                writer->setCell(1, payload.c_str());
                writer->writeRow();
                payload.clear();
                bytes = 0;
            }
            pass.byte(code, &payload);
            payload += ' ';
            ++bytes;
        } else if (isCrc(code)) {
            // Bit 0x100 marks the first of the two CRC bytes. It starts the CRC text and the
            // second completes it.
            if (code & 0x100u) {
                writer->setTime(time);
                writer->setCell(1, payload.c_str());
                crc.clear();
                pass.byte(code, &crc);
            } else {
                pass.byte(code, &crc);
                writer->setCell(2, crc.c_str());
                crc.clear();
            }
        } else if (code == kEndOfFrame) {
            writer->setTime(time);
            writer->writeRow();
        }
    }
}

// Lists frames as the MAC report does, but writes the row at the second CRC byte instead of the
// end flag, so that the rows describing the LPDU come directly below it.
void VkSWP::writeLlcReport(paReportWriter* writer, DecodeDataSetting* context) {
    // The grouping width until a reset command in the report names another. Set on every run, so a
    // width from an earlier report doesn't carry over.
    windowSize = 4;
    SwpPass pass(this, writer, context);
    std::string payload, crc;
    int bytes = 0, frameBytes = 0;
    // Whole codes are kept, not just bytes, because describeLpdu reads the sending line from the
    // upper bits of the first one.
    uint32_t stored[32] = {};
    int64_t time = 0;
    for (int64_t i = 0; pass.next(i); ++i) {
        const uint32_t code = codes.at(i);
        if (code == kS1Start || code == kS2Start) {
            time = positions.at(i);
            writer->setTime(time);
            writer->setCell(0, code == kS1Start ? "S1" : "S2");
            payload.clear();
            bytes = frameBytes = 0;
        } else if (isData(code)) {
            if (bytes == 16) {
                writer->setTime(time);
                writer->setCell(1, payload.c_str());
                writer->writeRow();
                payload.clear();
                bytes = 0;
            }
            pass.byte(code, &payload);
            payload += ' ';
            ++bytes;
            if (frameBytes < 32)
                stored[frameBytes] = code;
            // Counts on past the 32 stored codes; the count is cut to 32 when it is handed over.
            ++frameBytes;
        } else if (isCrc(code)) {
            if (code & 0x100u) {
                writer->setTime(time);
                writer->setCell(1, payload.c_str());
                crc.clear();
                pass.byte(code, &crc);
                continue;
            }
            pass.byte(code, &crc);
            writer->setTime(time);
            writer->setCell(2, crc.c_str());
            // The error colour belongs to the column, not the cell, so it is set just before the
            // row is written and put back right after. Otherwise later CRCs would be shown as
            // errors too.
            if (code & kCrcError)
                writer->setColumnColour(2, kPairCrcError);
            writer->writeRow();
            writer->setColumnColour(2, kPairCrc);
            crc.clear();
            describeLpdu(writer, frameBytes < 32 ? frameBytes : 32, 1, stored, time);
        }
    }
}

// Explains one LPDU, a row per fact, all at the frame's time. The top bits of the first byte pick
// the family: 1 for SHDLC, 010 for CLT, 011 for ACT; other values give no rows. windowSize,
// pendingReset and pendingWindowSize carry over between calls, so frames have to come in their
// order on the line.
void VkSWP::describeLpdu(paReportWriter* writer, int count, int column, const uint32_t* stored,
                         int64_t time) {
    // The first byte is read unconditionally below, so a frame with nothing but its CRC stops
    // here.
    if (count <= 0)
        return;
    char text[160];
    auto row = [&](const char* t) {
        writer->setTime(time);
        writer->setCell(column, t);
        writer->writeRow();
    };
    auto b = [&](int k) { return uint32_t(stored[k] & 0xFFu); };
    const uint32_t b0 = b(0);
    const bool fromS1 = (stored[0] & 0xFF000000u) == kS1Data;
    // A new frame from S1 means the earlier reset is no longer waiting for its answer; a reset
    // command in this frame sets the flag again below.
    if (fromS1)
        pendingReset = false;
    if (b0 & 0x80u) {
        row("SHDLC LPDU");
        if (!(b0 & 0x40u)) {
            row("I-Frames");
            // For example 0x8A, binary 10 001 010, is an I-frame with N(S) 1 and N(R) 2.
            snprintf(text, sizeof text, "%s: %d", "N(S)", int((b0 >> 3) & 7u));
            row(text);
            snprintf(text, sizeof text, "%s: %d", "N(R)", int(b0 & 7u));
            row(text);
            // A window of 0 groups nothing; a group wider than four bytes
            // shows every byte (the hexadecimal number of the whole group).
            if (windowSize > 0) {
                // Leading zeros of a group are dropped and later bytes get two digits: 00 0A 05
                // becomes 0xa05. A group of zeros stays empty and is shown as 0x0.
                std::string value;
                for (int i = 1; i < count; ++i) {
                    char hex[4];
                    snprintf(hex, sizeof hex, value.empty() ? "%x" : "%02x", b(i));
                    if (!(value.empty() && b(i) == 0))
                        value += hex;
                    // i counts from the first byte of the LPDU, so with a width of 4 the groups
                    // close at bytes 3 and 7.
                    if (i % windowSize == windowSize - 1) {
                        snprintf(text, sizeof text, "%s: 0x%s", "HDLC PACKET",
                                 value.empty() ? "0" : value.c_str());
                        row(text);
                        value.clear();
                    }
                }
            }
        } else if (!(b0 & 0x20u)) {
            static const char* const kTypes[4] = {"TYPE: RR (Receiver Ready)", "TYPE: REJ (Reject)",
                                                  "TYPE: RNJ (Receiver Not Ready)",
                                                  "TYPE: SREJ (Selective Reject)"};
            row("S-Frames");
            // Bits 3 and 4 select the type: 0xC9, binary 110 01 001, is REJ with N(R) 1.
            row(kTypes[(b0 >> 3) & 3u]);
            snprintf(text, sizeof text, "%s: %d", "N(R)", int(b0 & 7u));
            row(text);
        } else {
            row("U-Frames");
            // The low five bits name the command: a first byte of 0xF9 gives 0x19, the reset, and
            // 0xE6 gives 0x06, the acknowledgement. Others get no row beyond the frame kind.
            const uint32_t m = b0 & 0x1Fu;
            if (m == 0x19) {
                row("CMD: REST");
                if (count >= 2) {
                    if (fromS1) {
                        // Only a reset from S1 is remembered for the answer from S2; the width
                        // below is taken over at once from either side.
                        pendingReset = true;
                        pendingWindowSize = int(b(1));
                    }
                    snprintf(text, sizeof text, "%s: %d", "Window size", int(b(1)));
                    row(text);
                    windowSize = int(b(1));
                }
                if (count >= 3) {
                    // Bit 0 is shown in words and the seven bits above it as a number, so 0x03
                    // reads as supported SREJ and 0x1.
                    snprintf(text, sizeof text, "%s: %s", "Endpoint capabilities",
                             (b(2) & 1u) ? "Supported SREJ" : "Not supported SREJ");
                    row(text);
                    snprintf(text, sizeof text, "Endpoint capabilities: 0x%x", (b(2) >> 1) & 0x7Fu);
                    row(text);
                }
            } else if (m == 0x06) {
                // Only an answer from S2 to a reset still pending confirms the remembered width.
                if (!fromS1 && pendingReset) {
                    windowSize = pendingWindowSize;
                    pendingWindowSize = 0;
                }
                row("CMD: UA");
            }
        }
    } else if ((b0 & 0xE0u) == 0x40u) {
        row("CLT LPDU");
        row((b0 & 0x10u) ? "CLT payload: Byte aligned" : "CLT payload: Type A aligned");
        // The low four bits mean different things by direction, hence the two lists. From S1, 0x58
        // is byte aligned with CL_PROTO_INF(A).
        const uint32_t a = b0 & 0xFu;
        if (fromS1)
            row(a == 0   ? "ADMIN_FIELD: No administrative cmd"
                : a == 8 ? "ADMIN_FIELD: CL_PROTO_INF(A)"
                : a == 9 ? "ADMIN_FIELD: CL_PROTO_INF(F)"
                         : "ADMIN_FIELD: RFU");
        else
            row(a == 0   ? "ADMIN_FIELD: No administrative cmd"
                : a == 1 ? "ADMIN_FIELD: CL_GOTO_INIT"
                : a == 2 ? "ADMIN_FIELD: CL_GOTO_HALT"
                         : "ADMIN_FIELD: RFU");
    } else if ((b0 & 0xE0u) == 0x60u) {
        row("ACT LPDU");
        // Bit 3 is reported for frames from S2 only, and bit 4 for frames from S1 only.
        const bool inr = (b0 & 0x08u) != 0;
        if (fromS1)
            row((b0 & 0x10u) ? "FR(1): The UICC shall repeat the last ACT frame"
                             : "FR(0): The UICC shall not repeat the last ACT frame");
        else
            row(inr ? "INR(1): ACT_INFORMATION field not available"
                    : "INR(0): Contains the ACT_INFORMATION info");
        const uint32_t kind = b0 & 7u;
        if (kind == 0) {
            row("ACT_READY(000) from UICC");
        } else if (kind == 1 && count >= 3) {
            snprintf(text, sizeof text, "%s 0x%x%x", "ACT_SYNC(001):", b(1), b(2));
            row(text);
        } else if (kind == 2 && count >= 2) {
            if (b(1) == 0)
                row("ACT_POWER_MODE(010): Low power(00)");
            else if (b(1) == 1)
                row("ACT_POWER_MODE(010): Full power(01)");
        }
        // In a frame of one byte this is the first byte itself, which is at least 0x60 here and so
        // fails the test for 3 or less.
        const uint32_t last = b(count - 1);
        if (!fromS1 && !inr && last <= 3) {
            row("ACT_INFORMATION:");
            row((last & 2u) ? "\tExtended SWP bit durations up to 0.59us"
                            : "\tNo lower extended SWP bit durations");
            row((last & 1u) ? "\tExtended SWP bit durations up to 10us"
                            : "\tNo higher extended SWP bit durations");
        }
    }
    // The first LPDU from S2 after a reset uses up the wait, whether or not it was the
    // acknowledgement.
    if (!fromS1)
        pendingReset = false;
}
