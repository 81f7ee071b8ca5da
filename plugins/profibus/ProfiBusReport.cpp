// The PROFIBUS item texts (DataConv), report columns and the two-column
// report with its function-code and service tables, FCS and length checks.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/profibus/ProfiBusVocabulary.h"
#include "plugins/profibus/cVqProfiBusAnalysis.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

using namespace profibus;

namespace {

// Colour slots: the nibble of the settings word that holds each field's palette index.
enum Slot { sSD, sLE, sDA, sSA, sFC, sDSAP, sSSAP, sDU, sFCS, sED, kSlots };
constexpr int kUnknownPalette = 15;
// These follow the ten field slots, whose numbers 0 to 9 serve directly as colour pair numbers in
// the report. A new slot would collide with them unless they move up.
constexpr int kInfoPair = 10, kErrorPair = 11;

// SD, LE and DA lie in the first word from bit 20 up, the other seven slots in the second word
// from bit 0. DA, slot 2, is read at shift 28 and FC, slot 4, at shift 4. The order of Slot is
// thus part of the stored layout.
int paletteOf(const DecodeDataSetting* context, int slot) {
    const uint32_t w0 = uint32_t(context->settingWords[kWordRangeColours]);
    const uint32_t w1 = uint32_t(context->settingWords[kWordColours]);
    return slot < sSA ? int((w0 >> (20 + 4 * slot)) & 0xFu) : int((w1 >> (4 * (slot - sSA))) & 0xFu);
}

// Falls to entry 4, the short acknowledgement SC, when none of the SD1 to SD4 bits is set.
const char* typeName(uint32_t code) {
    const int kind = code & kTypeSD1 ? 0 : code & kTypeSD2 ? 1 : code & kTypeSD3 ? 2 : code & kTypeSD4 ? 3 : 4;
    return kProfiBusStartDelimiters[kind].name;
}

// The value as the display shows it: the ASCII radix reads as hexadecimal.
int formatByte(const DecodeDataSetting* context, uint32_t byte, char* text, int size) {
    const uint32_t radix =
        context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
    return vqplugin::formatValueAscii(context->displayFlags, byte & 0xFFu, radix, 8, text, size);
}

// DataConv's memory of the last DA and SA bytes it formatted, for DSAP and SSAP items.
uint8_t g_lastDA = 0, g_lastSA = 0;

// A service is known by its DSAP and SSAP together. texts names the DU bytes by position; when
// maxLength is larger than textCount, the last text also serves the bytes after it.
struct Service {
    int dsap, ssap, maxLength;
    const char* const* texts;
    int textCount;
};
const char* const kSetSlaveAdd[] = {"New_Slave_Add", "Ident_Number for security check, High Byte",
                                    "Ident_Number for security check, Low Byte",
                                    "LOCK - Enable/Disable Further Address Changes"};
const char* const kSetPrm[] = {
    "Station_status",         "WD_Fact_1",   "WD_Fact_2",    "Min tSDR", "Ident_Number, High Byte",
    "Ident_Number, Low Byte", "Group_Ident", "User_Prm_Data"};
const char* const kChkCfg[] = {"Configuration Telegram DU Byte"};
const char* const kDiag[] = {"Station_status_1",    "Station_status_2",       "Station_status_3",
                             "Para Master Address", "Ident_Number High Byte", "Ident_Number Low Byte",
                             "Ext_Diag_Data"};
const char* const kGlobalControl[] = {"Control_Command To Be Executed", "Group_Select or Group_Ident Number"};
// Both numbers are needed to tell services apart: 62 with 62 and 62 with 60 share a DSAP but name
// their data bytes differently.
const Service kServices[] = {{55, 62, 4, kSetSlaveAdd, 4},
                             {61, 62, 245, kSetPrm, 8},
                             {62, 62, 245, kChkCfg, 1},
                             {62, 60, 245, kDiag, 7},
                             {58, 62, 2, kGlobalControl, 2}};

// A flag in one DU byte of a service: index counts the DU bytes from 0, and mask picks the bit in
// that byte.
struct BitName {
    int dsap, ssap, index;
    uint8_t mask;
    const char* text;
};
const BitName kBitNames[] = {
    {61, 62, 0, 0x08, "WD_ON"},
    {61, 62, 0, 0x10, "Freeze_Req"},
    {61, 62, 0, 0x20, "Sync_Req"},
    {61, 62, 0, 0x40, "Unlock_Req"},
    {61, 62, 0, 0x80, "Lock_Req"},
    {62, 60, 0, 0x01, "Diag.Station_Non_Existent"},
    {62, 60, 0, 0x02, "Diag.Station_Not_Ready"},
    {62, 60, 0, 0x04, "Diag.Cfg_Fault"},
    {62, 60, 0, 0x08, "Diag.Ext_Diag"},
    {62, 60, 0, 0x10, "Diag.Not_Supported"},
    {62, 60, 0, 0x20, "Diag.Invalid_Slave_Response"},
    {62, 60, 0, 0x40, "Diag.Prm_Fault"},
    {62, 60, 0, 0x80, "Diag.Master_Lock"},
    {62, 60, 1, 0x01, "Diag.Prm_Req"},
    {62, 60, 1, 0x02, "Diag.Stat_Diag"},
    {62, 60, 1, 0x08, "Diag.WD_ON"},
    {62, 60, 1, 0x10, "Diag.Freeze_Mode"},
    {62, 60, 1, 0x20, "Diag.Sync_Mode"},
    {62, 60, 1, 0x80, "Diag.Deactivated"},
    {62, 60, 2, 0x80, "Diag.Ext_Diag_Overflow"},
};

// Gives null for a pair without an entry, which includes the -1 the report uses while a SAP has
// not been seen.
const Service* serviceOf(int dsap, int ssap) {
    for (const Service& s : kServices)
        if (s.dsap == dsap && s.ssap == ssap)
            return &s;
    return nullptr;
}

// The report's value and Frame texts of each byte, made the first time a byte
// needs them: a report formats its 256 values once, not once a row.
class FrameTexts {
public:
    // The first five kinds double as indexes into kProfiBusStartDelimiters, and the rest, less
    // kLEFrame, into kFieldNames. A kind added or moved here needs the same change in those
    // tables.
    enum Kind {
        kSD1Frame,
        kSD2Frame,
        kSD3Frame,
        kSD4Frame,
        kSCFrame,
        kLEFrame,
        kDAFrame,
        kSAFrame,
        kFCFrame,
        kDUFrame,
        kFCSFrame,
        kEDFrame,
        kDSAPFrame,
        kSSAPFrame,
        kKinds
    };
    static_assert(kLEFrame == kProfiBusStartDelimiterCount, "the telegram kinds come first");
    explicit FrameTexts(const DecodeDataSetting* context) : m_context(context) {}
    // The returned pointer stays valid as long as this object lives, because a text is never
    // rewritten once made. The report relies on that when it keeps the previous item's text.
    const char* value(uint32_t byte) {
        byte &= 0xFFu;
        if (!m_valueMade[byte]) {
            formatByte(m_context, byte, m_value[byte], sizeof m_value[byte]);
            m_valueMade[byte] = true;
        }
        return m_value[byte];
    }
    const char* frame(int kind, uint32_t byte) {
        byte &= 0xFFu;
        if (!m_frameMade[kind][byte]) {
            // The telegram kinds first, by the vocabulary's names.
            static const char* const kFieldNames[kKinds - kLEFrame] = {"LE", "DA", "SA",  "FC",
                                                                        "DU", "FCS", "ED", "DSAP", "SSAP"};
            const char* name =
                kind < kLEFrame ? kProfiBusStartDelimiters[kind].name : kFieldNames[kind - kLEFrame];
            // Goes through value, so the byte is formatted once for all kinds. A text longer than
            // 31 characters would be cut.
            snprintf(m_frame[kind][byte], sizeof m_frame[kind][byte], "%s (%s)", name, value(byte));
            m_frameMade[kind][byte] = true;
        }
        return m_frame[kind][byte];
    }
    static int typeKind(uint32_t code) {
        if (code & kTypeSD1)
            return kSD1Frame;
        if (code & kTypeSD2)
            return kSD2Frame;
        if (code & kTypeSD3)
            return kSD3Frame;
        if (code & kTypeSD4)
            return kSD4Frame;
        return kSCFrame;
    }

private:
    const DecodeDataSetting* m_context;
    bool m_valueMade[256] = {};
    bool m_frameMade[kKinds][256] = {};
    // Left without initial values; an entry may be read only after its made flag is set.
    char m_value[256][24];
    char m_frame[kKinds][256][32];
};

} // namespace

namespace profibus {

const char* functionText(uint32_t fc) {
    return profiBusFunctionText(int(fc & 0xFF));
}

const char* serviceName(int dsap) {
    return profiBusServiceName(dsap);
}

// The limits are exclusive: 1500000 reads 1.50 MHz and 187500 reads 187.50 KHz, while exactly
// 1000000 still reads 1000.00 KHz. Rates up to 1000 are written as whole Hz, with the fraction
// dropped.
void bitRateText(double rate, bool single, char* text, int size) {
    const char* lead = single ? "Can NOT Identify the Packet; Baud Rate: " : "Start Delimiter; Baud Rate: ";
    if (rate > 1000000)
        snprintf(text, size_t(size), "%s%.2f MHz", lead, rate / 1000000);
    else if (rate > 1000)
        snprintf(text, size_t(size), "%s%.2f KHz", lead, rate / 1000);
    else
        snprintf(text, size_t(size), "%s%d Hz", lead, int(rate));
}

int32_t dataConv(DecodeDataSetting* context, uint64_t code64, char* text, int32_t size) {
    const uint32_t code = uint32_t(code64);
    // Returning 0 means there is no text for this item; the buffer is then left as it was.
    if (code == kIdle || !context || !text || size <= 0)
        return 0;
    // Tested before the field bits, so an item with an error never shows as a field.
    if (code & kUnknown) {
        snprintf(text, size_t(size), "Unknown");
        vqplugin::setItemColours(context, kUnknownPalette);
        return 1;
    }
    const uint32_t byte = code & kByteMask;
    const char* name;
    int slot;
    if (code & kSD) {
        name = typeName(code);
        slot = sSD;
    } else if (code & kLE) {
        name = "LE";
        slot = sLE;
    } else if (code & kDA) {
        name = "DA";
        slot = sDA;
        // Kept for a later DSAP item, whose text depends on this byte. The items of a telegram
        // therefore have to be converted in their bus order.
        g_lastDA = uint8_t(byte);
    } else if (code & kSA) {
        name = "SA";
        slot = sSA;
        g_lastSA = uint8_t(byte);
    } else if (code & kFC) {
        name = "FC";
        slot = sFC;
    } else if (code & kDSAP) {
        // The top bit of an address says that a service access point follows. Without it the byte
        // is shown as a bare value, though still in the slot's colour.
        name = (g_lastDA & 0x80) ? "DSAP" : nullptr;
        slot = sDSAP;
    } else if (code & kSSAP) {
        name = (g_lastSA & 0x80) ? "SSAP" : nullptr;
        slot = sSSAP;
    } else if (code & kDU) {
        name = "DU";
        slot = sDU;
    } else if (code & kFCS) {
        name = "FCS";
        slot = sFCS;
    } else if (code & kED) {
        name = "ED";
        slot = sED;
    } else {
        return 0; // no field: nothing to show
    }
    // snprintf returns the length it wanted, which can pass the end of a small buffer. Holding n
    // to size - 1 keeps text + n inside and leaves formatByte at least one byte; the terminator
    // covers the case without a name.
    int n = name ? snprintf(text, size_t(size), "%s ", name) : 0;
    if (n < 0 || n >= size)
        n = size - 1;
    text[n] = 0;
    formatByte(context, byte, text + n, size - n);
    vqplugin::setItemColours(context, paletteOf(context, slot));
    return 1;
}

int32_t reportColumnText(DecodeDataSetting*, char* text, int32_t size) {
    static const char* const kNames[] = {"Frame", "Information"};
    return vqplugin::writeColumnText(text, size, kNames, 2) ? 1 : 0;
}

} // namespace profibus

void cVqProfiBusAnalysis::buildReport(DecodeDataSetting* context, int64_t) {
    writeSection(context, codes.count());
}

void cVqProfiBusAnalysis::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    w->setColumnName(0, "Frame");
    w->setColumnName(1, "Information");
    for (int slot = 0; slot < kSlots; ++slot) {
        const int p = paletteOf(context, slot);
        w->setColourPair(slot, vqplugin::textColour(p), vqplugin::backgroundColour(p));
    }
    w->setColourPair(kInfoPair, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    w->setColourPair(kErrorPair, 0x0000FF, 0xFFFFFF);
    w->writeHeader();

    const int64_t count = codes.count();
    char rateText[96], singleText[96];
    bitRateText(m_format.bitRate, false, rateText, sizeof rateText);
    bitRateText(m_format.bitRate, true, singleText, sizeof singleText);
    const int64_t start = m_rangeStart, end = m_rangeEnd;
    // An error in the settings gives a single row with its text in place of the items.
    if (m_settingsError) {
        // No bit time: the decode holds the idle line only, and the report says why.
        w->setTime(start);
        w->setColumnColour(0, kErrorPair);
        w->setColumnColour(1, kErrorPair);
        w->setCell(0, "");
        w->setCell(1, settingsErrorText());
        w->writeRow();
        return;
    }

    // The telegram context of the pass.
    bool started = false, sd2 = false, firstStart = true;
    // The value -1 means that the byte has not been seen in this telegram. length is the LE byte
    // of an SD2 telegram and counted the number of bytes met that LE should cover; duIndex numbers
    // the DU bytes from 0.
    int da = -1, sa = -1, fc = 0, length = 0, counted = 0, duIndex = 0, dsap = -1, ssap = -1;
    unsigned duSum = 0;
    auto resetTelegram = [&] {
        da = sa = dsap = ssap = -1;
        duIndex = counted = 0;
        started = sd2 = false;
    };
    // The tables take about 120 KB, too much to put on the stack without need. If the memory is
    // not there the report ends after its header.
    std::unique_ptr<FrameTexts> texts(new (std::nothrow) FrameTexts(context));
    if (!texts)
        return;
    const char* v = "";
    const char* previous = "";
    char info[160];
    // Sets the time, both colours and both cells before writeRow sends them off. A null infoText
    // becomes an empty cell, so callers can pass a failed lookup straight on.
    auto row = [&](int64_t at, const char* frameText, int framePair, const char* infoText, int infoPair) {
        w->setTime(at);
        w->setColumnColour(0, framePair);
        w->setColumnColour(1, infoPair);
        w->setCell(0, frameText);
        w->setCell(1, infoText ? infoText : "");
        w->writeRow();
    };
    paProgress progress(context, start, end, 1);
    for (int64_t i = 0; i < count; ++i) {
        if (abortRequested(context))
            break;
        const int64_t at = positions.at(i);
        // Items may lie outside the reported range, so their position is held to it; an empty
        // range reports no progress.
        if (end > start)
            progress.update(at < start ? start : at > end ? end : at);
        const uint32_t code = codes.at(i);
        const uint32_t byte = code & kByteMask;
        // previous is the text of the item just before this one, which the SA and SSAP rows show
        // as the destination. The two lines have to stay ahead of the first continue that skips an
        // item, or the pair would fall out of step.
        previous = v;
        v = texts->value(byte);
        if (code == kIdle)
            continue;
        // An item can carry several error bits; the first match in this order gives the reason,
        // and with none the cell stays empty. The telegram's context is dropped, so the next start
        // delimiter counts as a new start.
        if (code & kUnknown) {
            const char* reason = nullptr;
            // When this item is all the decode produced, the measured baud rate is more use than
            // an error reason.
            if (count == 1)
                reason = singleText;
            else if (code & 0x02000000u)
                reason = "Lost ED Frame!";
            else if (code & kBadEnd)
                reason = "Can NOT Identify the Packet!";
            else if (code & 0x00400000u)
                reason = "Error Start Bit!";
            else if (code & kStopError)
                reason = "Error End Bit!";
            else if (code & kParityError)
                reason = "Error Parity!";
            else if (code & 0x00040000u)
                reason = "Invalid SD2!";
            row(at, "Unknown (--)", kErrorPair, reason, kErrorPair);
            resetTelegram();
            continue;
        }
        if (code & kSD) {
            // A start item whose byte is none of the five delimiters writes no row and leaves the
            // telegram context alone.
            if (byte != kSD1 && byte != kSD2 && byte != kSD3 && byte != kSD4 && byte != kSC)
                continue;
            const bool sc = (code & kTypeSC) && !(code & (kTypeSD1 | kTypeSD2 | kTypeSD3 | kTypeSD4));
            const char* frame = texts->frame(FrameTexts::typeKind(code), byte);
            const char* text = nullptr;
            // An SD2 telegram opens with SD2, LE, LE, SD2. The first SD2 sets started, so the
            // repeated one gets a row without this text. The baud rate appears only at the first
            // start of the report.
            if (!sc && !started) {
                text = firstStart ? rateText : "Start Delimiter";
                firstStart = false;
            }
            row(at, frame, sSD, text, kInfoPair);
            // SC is a whole telegram in one byte, so nothing is left open after it.
            started = !sc;
            if (byte == kSD2)
                sd2 = true;
            continue;
        }
        if (code & kED) {
            const char* frame = texts->frame(FrameTexts::kEDFrame, byte);
            row(at, frame, sED, "End Delimiter", kInfoPair);
            resetTelegram();
            continue;
        }
        if (code & kFC) {
            // Adds 1 in an SD2 telegram and 0 in the others. With DA, SA, FC, DSAP, SSAP and 7 DU
            // bytes the count comes to 12, which LE has to match.
            counted += sd2;
            fc = int(byte);
            const char* frame = texts->frame(FrameTexts::kFCFrame, byte);
            row(at, frame, sFC, functionText(byte), kInfoPair);
            continue;
        }
        if (code & (kDSAP | kSSAP)) {
            const bool isDsap = (code & kDSAP) != 0;
            counted += sd2;
            // The test for >= 0 is needed because -1 has all its bits set and would pass the mask
            // as a marked address.
            const bool marked = isDsap ? da >= 0 && (da & 0x80) : sa >= 0 && (sa & 0x80);
            const char* frame =
                marked ? texts->frame(isDsap ? FrameTexts::kDSAPFrame : FrameTexts::kSSAPFrame, byte) : v;
            const char* text = nullptr;
            if (isDsap) {
                dsap = int(byte);
                text = serviceName(dsap);
            } else {
                ssap = int(byte);
                // The DSAP comes first on the bus, so dsap is known by now and previous holds its
                // text. The row then reads from source to destination, but only for a pair in
                // kServices.
                if (serviceOf(dsap, ssap)) {
                    snprintf(info, sizeof info, "Addr %s -> %s", v, previous);
                    text = info;
                }
            }
            row(at, frame, isDsap ? sDSAP : sSSAP, text, kInfoPair);
            continue;
        }
        if (code & kLE) {
            // LE is sent twice in an SD2 telegram; the later one overwrites the first and is what
            // the FCS row compares.
            if (sd2)
                length = int(byte);
            const char* frame = texts->frame(FrameTexts::kLEFrame, byte);
            snprintf(info, sizeof info, "Datalen %s", v);
            row(at, frame, sLE, info, kInfoPair);
            continue;
        }
        if (code & kDA) {
            counted += sd2;
            da = int(byte);
            const char* frame = texts->frame(FrameTexts::kDAFrame, byte);
            row(at, frame, sDA, nullptr, kInfoPair);
            continue;
        }
        if (code & kSA) {
            counted += sd2;
            sa = int(byte);
            const char* frame = texts->frame(FrameTexts::kSAFrame, byte);
            const char* kind = nullptr;
            // Whether this is a request or a response stands in the FC byte after SA, so the loop
            // looks one item ahead without consuming it. Bit 0x40 marks a request. The word is
            // left out when the next item is no valid FC or its function has no text.
            if (i + 1 < count) {
                const uint32_t next = codes.at(i + 1);
                if ((next & kFC) && !(next & kUnknown) && functionText(next & kByteMask))
                    kind = (next & 0x40) ? "Request" : "Response";
            }
            if (kind)
                snprintf(info, sizeof info, "Addr %s -> %s (%s)", v, previous, kind);
            else
                snprintf(info, sizeof info, "Addr %s -> %s", v, previous);
            row(at, frame, sSA, info, kInfoPair);
            continue;
        }
        if (code & kDU) {
            counted += sd2;
            duSum += byte;
            const int k = duIndex++;
            const char* frame = texts->frame(FrameTexts::kDUFrame, byte);
            const Service* s = serviceOf(dsap, ssap);
            const char* text = nullptr;
            // For DSAP 61 and SSAP 62 there are 8 texts and a maximum of 245, so byte 0 takes the
            // first text and byte 9 repeats the last, User_Prm_Data. For 55 and 62 both numbers
            // are 4, so a fifth byte gets none.
            if (s)
                text = k < s->textCount              ? s->texts[k]
                       : s->maxLength > s->textCount ? s->texts[s->textCount - 1]
                                                     : nullptr;
            row(at, frame, sDU, text, kInfoPair);
            // A flag row carries the time of its DU byte and an empty Frame cell, so it reads as a
            // continuation of the row above.
            if (s)
                for (const BitName& b : kBitNames)
                    if (b.dsap == s->dsap && b.ssap == s->ssap && b.index == k && (byte & b.mask)) {
                        row(at, "", sDU, b.text, kInfoPair);
                        break;
                    }
            continue;
        }
        if (code & kFCS) {
            // An address that was not seen is -1 and has to count as 0 here, or it would lower the
            // sum by one.
            const unsigned sum =
                (duSum + unsigned(fc) + unsigned(sa < 0 ? 0 : sa) + unsigned(da < 0 ? 0 : da)) & 0xFFu;
            // Cleared only after the sum has been taken. counted stays, because the length check
            // below still needs it; the End Delimiter resets it.
            da = sa = -1;
            duSum = 0;
            fc = 0;
            const char* frame = texts->frame(FrameTexts::kFCSFrame, byte);
            // A wrong length is reported ahead of a wrong checksum, so a telegram with both faults
            // shows only the length.
            if (sd2 && length != counted)
                row(at, frame, sFCS, "Invalid SD2 LE!", kErrorPair);
            else if (byte == sum)
                row(at, frame, sFCS, nullptr, kInfoPair);
            else
                row(at, frame, sFCS, "Error FCS!", kErrorPair);
            continue;
        }
    }
}
