// The PECI decode report: Normal (one row per message) and Advance (one row
// per field, with the command, index, completion-code and register names).
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/peci/VkPECI.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace peci {

namespace {

// The position of a name is its column number, which writeNormalReport uses as a plain literal (3
// for the command, 8 for the information). Reordering the names means changing those literals, the
// widths and the colour pairs as well.
const char* const kNormalColumns[] = {"Addr(h)",      "WrLen",         "RdLen",
                                      "Command(h)",   "Write Data(h)", "FCS(Wr)(h)",
                                      "Read Data(h)", "FCS(Rd)(h)",    "Information"};
const char* const kAdvanceColumns[] = {"Field", "Data(h)", "Status", "Information"};
// The closing zero is an entry of its own: setColumnWidths copies 10 entries here for 9 columns,
// and 5 from the Advance table for 4 columns.
const uint32_t kNormalWidths[] = {60, 70, 70, 120, 190, 75, 190, 75, 400, 0};
const uint32_t kAdvanceWidths[] = {200, 200, 150, 600, 0};
// Palette index of each colour pair; -1: no pair.
const int kNormalPairs[] = {0, 2, 2, 4, 4, 3, 4, 3, 7, -1, 14};
// The last entry, pair 9, is the error colour that a Status cell takes for one row. The Normal
// table keeps the same palette entry at pair 10.
const int kAdvancePairs[] = {0, 2, 2, 4, 4, 3, 4, 3, 7, 14};

// The column titles and the widths ask this same option bit that writeReport tests, so the three
// have to agree or the titles and widths would belong to the other layout.
bool advanceMode(const DecodeDataSetting* c) {
    return (uint32_t(c->settingWords[kWordOption]) & kOptionAdvanceReport) != 0;
}

bool oneOf(uint32_t v, std::initializer_list<uint32_t> set) {
    for (uint32_t s : set)
        if (v == s)
            return true;
    return false;
}

} // namespace

// Null means there is no name, and the caller then shows the number instead. The end point
// commands have names in the Normal report only, so with `normal` false C1, C2 and C5 give null
// and the Advance report prints their value.
const char* commandName(uint32_t command, bool normal) {
    switch (command) {
    case 0x01:
        return "GetTemp(01)";
    case 0x02:
        return "GetTemp(02)";
    case 0x61:
        return "RdPCIConfig(61)";
    case 0x62:
        return "RdPCIConfig(62)";
    case 0xA1:
        return "RdPkgConfig(A1)";
    case 0xA2:
        return "RdPkgConfig(A2)";
    case 0xA5:
        return "WrPkgConfig(A5)";
    case 0xA6:
        return "WrPkgConfig(A6)";
    case 0xB1:
        return "RdIAMSR(B1)";
    case 0xB2:
        return "RdIAMSR(B2)";
    case 0xE1:
        return "RdPCIConfigLocal(E1)";
    case 0xE2:
        return "RdPCIConfigLocal(E2)";
    case 0xE5:
        return "WrPCIConfigLocal(E5)";
    case 0xE6:
        return "WrPCIConfigLocal(E6)";
    case 0xF7:
        return "GetDIB(F7)";
    case 0xC1:
    case 0xC2:
        return normal ? "RdEndPointConfig(C1)" : nullptr;
    case 0xC5:
        return normal ? "WrEndPointConfig(C5)" : nullptr;
    default:
        return nullptr;
    }
}

// An unknown index gives an empty string and never null, because the caller turns the result
// straight into a std::string. An empty text also leaves the Information cell unset.
const char* packageIndexName(uint32_t index) {
    switch (index) {
    case 0:
        return "Package Identifier Read";
    case 2:
        return "Package Temperature Read";
    case 3:
        return "Accumulated Energy Status Read";
    case 5:
        return "\xE2\x80\x9CWake on PECI\xE2\x80\x9D Mode bit Write / Read";
    case 6:
        return "Efficient Performance Indicator Read";
    case 8:
        return "Package Power Limit Performance Status Read";
    case 9:
        return "Per Core DTS Temperature Read";
    case 10:
        return "Thermal Margin Read";
    case 16:
        return "Temperature Target Read";
    case 17:
        return "Current Limit Read";
    case 20:
        return "Package Thermal Status Read / Clear";
    case 21:
        return "Thermal Averaging Constant Write / Read";
    case 25:
        return "Power Limit for the VCC Power Plane Write / Read";
    case 26:
    case 27:
        return "Package Power Limits For Multiple Turbo Modes";
    case 28:
    case 29:
        return "Package Power SKU Read";
    case 30:
        return "Package Power SKU Unit Read";
    case 31:
        return "Accumulated Run Time Read";
    case 32:
        return "Thermally Constrained Time Read";
    case 33:
        return "ACPI P-T Notify Write & Read";
    case 39:
        return "Caching Agent TOR Read";
    default:
        return "";
    }
}

// Null stands for a code without a text. The command matters for 0x82 alone: with 0xB1 it has a
// text, with 0xA1 it gives null.
const char* completionText(uint32_t code, uint32_t command) {
    switch (code) {
    case 0x40:
        return "Command passed, data is vaild.";
    case 0x80:
        return "Response timeout, The processor is not able to generate the required response in a timely "
               "fashion. Retry is appropriate.";
    case 0x81:
        return "Response timeout, The processor is not able to allocate resources for servicing the command "
               "at "
               "this time. Retry is appropriate.";
    case 0x82:
        return oneOf(command, {0xB1, 0xB2, 0xE1, 0xE2, 0xE5, 0xE6})
                   ? "The processor hardware resources required to service this command are in a low power "
                     "state. Retry is appropriate."
                   : nullptr;
    case 0x90:
        return "Unknown/Invalid/Illegal Request";
    case 0x91:
        return "PECI control hardware, firmware or associated logic error. The processor is unable to "
               "process "
               "the request.";
    default:
        return nullptr;
    }
}

// Each revision adds to the commands of the ones before it, so the text is the sum of the steps up
// to the nibble. Nibble 2 gives "Ping, GetDIB, GetTemp, RdPkgConfig, WrPkgConfig, RdIAMSR".
std::string revisionText(uint32_t lowNibble) {
    static const char* const steps[] = {"Ping, GetDIB, GetTemp",
                                        ", RdPkgConfig, WrPkgConfig",
                                        ", RdIAMSR",
                                        ", RdPCIConfigLocal, WrPCIConfigLocal",
                                        ", RdPCIConfig",
                                        ", WrPCIConfig",
                                        ", WrIAMSR"};
    // The table has seven steps, 0 to 6. A higher nibble gives an empty text, which the row then
    // leaves out.
    if (lowNibble > 6)
        return {};
    std::string s;
    for (uint32_t i = 0; i <= lowNibble; ++i)
        s += steps[i];
    return s;
}

// Addresses outside the two ranges give "Reserved". Both ranges cover banks 0 to 10, the first
// with one register per bank and the second with four.
std::string machineCheckName(uint32_t address) {
    char t[24];
    if (address >= 0x280 && address <= 0x28A) {
        snprintf(t, sizeof t, "MC%u_CTL2", address - 0x280);
        return t;
    }
    // 0x400 is a multiple of four, so the low two bits choose the register kind and the rest the
    // bank. 0x405 is offset 5: bank 5 / 4 = 1, kind 5 & 3 = 1, which gives "MC1_STATUS". The last
    // address accepted is 0x42B, "MC10_MISC".
    if (address >= 0x400 && address < 0x400 + 4 * 11) {
        static const char* const kinds[] = {"CTL", "STATUS", "ADDR", "MISC"};
        snprintf(t, sizeof t, "MC%u_%s", (address - 0x400) / 4, kinds[address & 3]);
        return t;
    }
    return "Reserved";
}

std::string temperatureText(double target, uint32_t raw, const char* label) {
    // The raw value counts 64ths of a degree relative to the target. With bit 15 set it is a
    // 16-bit negative number, and negating it gives the distance below the target: 0xFFC0 becomes
    // 0x40 = 64, one degree, so a target of 100 gives 99.
    const double t = raw < 0x8000 ? target - double(raw) / 64.0 : target - double((0u - raw) & 0x7FFF) / 64.0;
    char text[64];
    // Whole degrees are written without decimals. The smallest fraction, 1/64, still leaves 15
    // thousandths after the truncation, so with a whole target a fraction is not mistaken for a
    // whole degree: 99 prints as "99", 99.5 as "99.500".
    if (int64_t(t * 1000) % 1000 == 0)
        snprintf(text, sizeof text, "%s%.0f", label, t);
    else
        snprintf(text, sizeof text, "%s%.3f", label, t);
    return text;
}

// The limits are exclusive: exactly 1000000 stays in the K range and prints as "Data
// rate:1000KHz".
std::string dataRateText(double rate) {
    double v = rate;
    const char* unit = "";
    if (rate > 1000000) {
        v = rate / 1000000;
        unit = "M";
    } else if (rate > 1000) {
        v = rate / 1000;
        unit = "K";
    }
    char text[64];
    // The decimal is dropped when the first digit after the point is zero, judged by truncation:
    // 1500000 prints 1.5MHz, while 2000000 and 2040000 both print 2MHz.
    snprintf(text, sizeof text, int64_t(v * 10) % 10 == 0 ? "Data rate:%.0f%sHz" : "Data rate:%.1f%sHz", v,
             unit);
    return text;
}

// Returns 0 without touching the buffer when there is no context, no buffer or no room, else 1.
// The counts 4 and 9 must match the lengths of the two name tables.
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    if (advanceMode(context))
        vqplugin::writeColumnText(text, size, kAdvanceColumns, 4);
    else
        vqplugin::writeColumnText(text, size, kNormalColumns, 9);
    return 1;
}

void setColumnWidths(const DecodeDataSetting* context) {
    const bool advance = advanceMode(context);
    const uint32_t* from = advance ? kAdvanceWidths : kNormalWidths;
    const int n = advance ? 5 : 10;
    uint32_t* to = columnWidthTable();
    // All ten entries are written. The Advance layout fills five, and without the zeros behind
    // them the widths of an earlier Normal report would remain in the shared table.
    for (int i = 0; i < 10; ++i)
        to[i] = i < n ? from[i] : 0;
}

} // namespace peci

using namespace peci;

namespace {

// The pass state both layouts share: the writer, the value texts and the
// item loop's progress and stop rules.
struct Pass {
    // Held by reference, so a Pass must not outlive the decoder. The report functions keep it as a
    // local and fill the members in this order by aggregate initialisation, so a new member has to
    // go after these or into both initialisers.
    VkPECI& dec;
    paReportWriter* w;
    DecodeDataSetting* ctx;

    // Every value is a byte and the radix holds for the whole pass: each
    // text is formatted once.
    std::string texts[256];
    bool formatted[256] = {};
    // The reference returned points into `texts` and holds as long as the Pass does. The argument
    // is cut to its low byte, which also keeps the index inside the 256 entries.
    const std::string& value(uint32_t v) {
        v &= 0xFF;
        if (!formatted[v]) {
            char t[64];
            vqplugin::formatValueAscii(ctx->displayFlags, v, ctx->displayRadix, 8, t, sizeof t);
            texts[v] = t;
            formatted[v] = true;
        }
        return texts[v];
    }
    void cell(int column, const std::string& s) { w->setCell(column, s.c_str()); }
    void header(const char* const* names, int n, const int* pairs, int pairCount) {
        // Names and colour pairs are set before the header is written. A pair of -1 is skipped but
        // still uses up its number, so the pairs after it keep the numbers that the column colours
        // refer to.
        for (int i = 0; i < n; ++i)
            w->setColumnName(i, names[i]);
        for (int p = 0; p < pairCount; ++p)
            if (pairs[p] >= 0)
                w->setColourPair(p, vqplugin::textColour(pairs[p]), vqplugin::backgroundColour(pairs[p]));
        w->writeHeader();
    }
    // Runs `item` over every item; false from the rate rule ends the pass.
    template <class F> void run(std::string* rateTarget, F item) {
        // Without items and with a zero stream word the pass ends here, leaving a report with a
        // header and no rows. With a stream word set it goes on to ask reportContinues even when
        // the count is still zero.
        const int64_t n = dec.codes.count();
        if (n <= 0 && ctx->streamWord == 0)
            return;
        const int32_t step = vqplugin::reportProgressStep(int32_t(n));
        // The loop has no bound of its own: reportContinues gets the position and the count and
        // decides about each further item.
        for (int64_t i = 0; dec.reportContinues(ctx, i, n); ++i) {
            setProgressWord(ctx, int32_t(750 + i / step));
            // The rate is looked at once, before the first item, and zero means there is none. A
            // rate of 1000 or less ends the pass before a row is written; 2000 puts "Data
            // rate:2KHz" into the target, and the layout adds it to its first row and clears it.
            const double rate = i == 0 && dec.rates.count() > 0 ? dec.rates.atDouble(0) : 0;
            if (rate != 0) {
                if (rate <= 1000)
                    return;
                *rateTarget = dataRateText(rate);
            }
            item(dec.positions.at(i), uint32_t(dec.codes.at(i)));
        }
    }
};

} // namespace

void VkPECI::buildReport(DecodeDataSetting* context, int64_t items) {
    // With this display flag set nothing is built, and temperatureTarget keeps its value.
    if (context->displayFlags & 0x200)
        return;
    // The target is both used and changed while the report is written, when a temperature target
    // reply goes by. Without this start value a report would begin with the target found by the
    // one before it.
    temperatureTarget = 100.0;
    paBuildReport::buildReport(context, items);
}

void VkPECI::updateColumnWidths(DecodeDataSetting* context) {
    setColumnWidths(context);
}

void VkPECI::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    if (uint32_t(context->settingWords[kWordOption]) & kOptionAdvanceReport)
        writeAdvanceReport(writer, context);
    else
        writeNormalReport(writer, context);
}

// Cells are filled as the items arrive, and the row is written when the message ends: at the read
// FCS, at a ping's FCS, or at the next address if neither came. `info` collects the Information
// text so that a data rate and a temperature can share the cell.
void VkPECI::writeNormalReport(paReportWriter* w, DecodeDataSetting* ctx) {
    Pass pass{*this, w, ctx, {}, {}};
    pass.header(kNormalColumns, 9, kNormalPairs, 11);
    for (int c = 0; c < 9; ++c)
        w->setColumnColour(c, c);
    std::string writeText, readText, info;
    bool rowOpen = false, targetRequest = false;
    uint32_t command = 0, low = 0;
    // The collected texts belong to one message, so they are emptied together with the row.
    // Otherwise the next message would append to them.
    auto endRow = [&] {
        w->writeRow();
        writeText.clear();
        readText.clear();
        info.clear();
    };
    std::string rate;
    pass.run(&rate, [&](int64_t at, uint32_t code) {
        // The text also stays in `info`, so that a temperature in the same message is added after
        // it with "; " and does not replace it.
        if (!rate.empty()) {
            info = rate;
            pass.cell(8, info);
            rate.clear();
        }
        // An item holds the byte in bits 0-7, a second field in bits 8-15 and the byte's index
        // within its part of the message in bits 16-23. The two length items instead use the low
        // 16 bits as one number.
        const uint32_t v = code & 0xFF, index = (code >> 16) & 0xFF, field = (code >> 8) & 0xFF;
        switch (code & kKindMask) {
        case kAddress:
            // A request for the temperature target must not carry over to another message, whose
            // fourth reply byte would then be taken for the target.
            targetRequest = false;
            // The row is still open here when the previous message stopped before its closing FCS.
            // It is written now, before this message's cells overwrite it.
            if (rowOpen)
                endRow();
            // An FCS error in the message before may have left these two columns in the error
            // colour, and a column colour holds until it is set again.
            w->setColumnColour(5, 5);
            w->setColumnColour(7, 7);
            w->setTime(at);
            pass.cell(0, pass.value(v));
            rowOpen = true;
            break;
        case kWriteLength:
        case kReadLength:
            // Lengths are written in decimal whatever the display radix.
            pass.cell((code & kKindMask) == kWriteLength ? 1 : 2, std::to_string(code & 0xFFFF));
            break;
        case kWriteByte:
            // Write byte 0 is the command and has a column of its own; the later bytes form the
            // data text. The name is looked up by the item's second field, and without a name the
            // byte is shown as two hexadecimal digits, independent of the radix.
            if (index == 0) {
                command = v;
                const char* name = commandName(field, true);
                char hex[8];
                snprintf(hex, sizeof hex, "%02X", v);
                pass.cell(3, name ? name : hex);
                writeText.clear();
            } else {
                // The cell is set again with the longer text at each byte, so it is complete even
                // if the message breaks off in the middle.
                writeText += (writeText.empty() ? "" : " ") + pass.value(v);
                pass.cell(4, writeText);
                // Write byte 2 of a package read is the index, and 16 is the temperature target.
                // The reply is recognised through this flag.
                if (index == 2 && (command == 0xA1 || command == 0xA2) && v == 16)
                    targetRequest = true;
            }
            break;
        case kWriteFcs:
        case kPingFcs: {
            // Bit 8 of an FCS item says that the check value was right. Pair 10 is the error
            // colour.
            const bool good = (code >> 8) & 1;
            pass.cell(5, pass.value(v) + (good ? "" : " (Error)"));
            if (!good)
                w->setColumnColour(5, 10);
            // A ping has no read part, so its FCS ends the message. After an ordinary write FCS
            // the row stays open for the reply.
            if ((code & kKindMask) == kPingFcs) {
                endRow();
                rowOpen = false;
            }
            break;
        }
        case kReadByte:
            readText = index == 0 ? pass.value(v) : readText + " " + pass.value(v);
            pass.cell(6, readText);
            // Reply byte 0 is the completion code and the data follows low byte first, so byte 3
            // holds bits 16-23 of the data, the target in degrees. A reply of 40 00 00 64
            // (hexadecimal) sets the target to 100 for the temperatures after it.
            if (index == 3 && (command == 0xA1 || command == 0xA2) && targetRequest) {
                temperatureTarget = double(v);
                targetRequest = false;
            }
            if (command == 0x01) {
                // The low byte comes first and waits in `low` until the high byte completes the
                // 16-bit value.
                if (index == 0) {
                    low = v;
                } else if (index == 1) {
                    info += (info.empty() ? "" : "; ") +
                            temperatureText(temperatureTarget, v << 8 | low, "Temp.:");
                    pass.cell(8, info);
                    info.clear();
                }
            }
            break;
        case kReadFcs: {
            const bool good = (code >> 8) & 1;
            pass.cell(7, pass.value(v) + (good ? "" : " (Error)"));
            if (!good)
                w->setColumnColour(7, 10);
            endRow();
            rowOpen = false;
            break;
        }
        default:
            break;
        }
    });
}

// Most items give a row at once; fields of several bytes are gathered by `accumulate` and written
// at their last byte. The command, index and lengths are kept from the write part, because later
// items need them to find a field's meaning or its end.
void VkPECI::writeAdvanceReport(paReportWriter* w, DecodeDataSetting* ctx) {
    Pass pass{*this, w, ctx, {}, {}};
    pass.header(kAdvanceColumns, 4, kAdvancePairs, 10);
    // Pair 8 is the normal colour of Status and Information. Columns 0 and 1 change with the kind
    // of field through `pairs`.
    w->setColumnColour(2, 8);
    w->setColumnColour(3, 8);
    std::string rate;
    uint32_t command = 0, index = 0, writeLength = 0, readLength = 0;
    uint32_t acc = 0;
    int accCount = 0;
    std::string accText;
    uint8_t written[kMaxBytes] = {};
    auto pairs = [&](int p) {
        w->setColumnColour(0, p);
        w->setColumnColour(1, p);
    };
    // One row; a time of -1 keeps the row before's.
    auto row = [&](int64_t at, const std::string& name, const std::string& data, const char* status = nullptr,
                   const std::string& information = {}, bool statusPair = false) {
        if (at >= 0)
            w->setTime(at);
        pass.cell(0, name);
        pass.cell(1, data);
        if (status)
            pass.cell(2, status);
        if (statusPair)
            w->setColumnColour(2, 9);
        std::string info = information;
        // The data rate goes in front of the first row's own information and is then cleared, so
        // that it appears once.
        if (!rate.empty()) {
            info = rate + (info.empty() ? "" : "; ") + info;
            rate.clear();
        }
        if (!info.empty())
            pass.cell(3, info);
        w->writeRow();
        // The error colour holds for this one row; without the reset the Status cells after it
        // would keep it.
        if (statusPair)
            w->setColumnColour(2, 8);
    };
    int64_t accAt = 0;
    auto accumulate = [&](int64_t at, uint32_t v, bool first) {
        // The first byte of a field starts a new value and keeps its time, since the row is
        // written at the last byte but carries the time of the first.
        if (first) {
            acc = 0;
            accCount = 0;
            accText.clear();
            accAt = at;
        }
        // Each byte is more significant than the ones before it.
        if (accCount < 4)
            acc |= v << (8 * accCount);
        // The value stops at four bytes, as a shift by 32 or more is undefined for a 32-bit
        // number, while the text takes all bytes. Each new byte goes in front: 34 then 12 gives
        // the value 0x1234 and the text "12 34" in hexadecimal.
        ++accCount;
        accText = pass.value(v) + (accText.empty() ? "" : " ") + accText;
    };
    auto accValue = [&] { return acc; };
    pass.run(&rate, [&](int64_t at, uint32_t code) {
        const uint32_t v = code & 0xFF, j = (code >> 16) & 0xFF;
        switch (code & kKindMask) {
        case kAddress:
            pairs(0);
            row(at, "Client Address", pass.value(v));
            break;
        case kWriteLength:
            pairs(1);
            // The length counts the write bytes from the command on, so byte j is the last one
            // when j + 1 equals it. The data and AW FCS rows below depend on this.
            writeLength = code & 0xFFFF;
            row(at, "Write Length", pass.value(v));
            break;
        case kReadLength:
            pairs(2);
            readLength = code & 0xFFFF;
            row(at, "Read Length", pass.value(v));
            break;
        case kWriteFcs:
        case kPingFcs:
        case kReadFcs: {
            const int p = (code & kKindMask) == kWriteFcs ? 5 : 7;
            pairs(p);
            const bool good = (code >> 8) & 1;
            row(at, "FCS", pass.value(v), good ? nullptr : "Error", {}, !good);
            break;
        }
        case kWriteByte: {
            // The bytes are kept because `acc` is reused for the data, while the parameter is
            // needed again once the data is complete.
            if (j < kMaxBytes)
                written[j] = uint8_t(v);
            // These bytes begin a field or are one. The others continue a field and keep the
            // colour already set.
            if (j <= 3 || j == 5)
                pairs(4);
            if (j == 0) {
                command = v;
                const char* name = commandName(v, false);
                row(at, "Cmd Code", name ? name : pass.value(v));
                // The command byte is finished here; the field tests below are for the bytes after
                // it.
                break;
            }
            const bool pkg = oneOf(command, {0xA1, 0xA2, 0xA5, 0xA6});
            const bool msr = command == 0xB1 || command == 0xB2;
            const bool pci = oneOf(command, {0x61, 0x62, 0xE1, 0xE2, 0xE5, 0xE6});
            const bool pciWrite = command == 0xE5 || command == 0xE6;
            if (j == 1 && (pkg || msr || pci)) {
                row(at, "Host ID[7:1] & Retry[0]", pass.value(v));
            } else if (j == 2 && msr) {
                row(at, "Processor ID", pass.value(v));
            } else if (j == 2 && pkg) {
                index = v;
                row(at, "Index", pass.value(v));
            } else if ((j == 3 || j == 4) && (pkg || msr)) {
                // The parameter or register address is two bytes, low byte first. The row waits
                // for byte 4, when the whole value can be named.
                accumulate(at, v, j == 3);
                if (j == 4) {
                    const uint32_t param = accValue();
                    std::string info;
                    if (msr) {
                        // The address from the bytes themselves: their text
                        // is in the display radix, not always hexadecimal.
                        info = machineCheckName(param);
                    } else if (command == 0xA1 || command == 0xA2) {
                        if (index == 3 && param == 255)
                            info = "Pkg";
                        else if ((index == 3 || index == 17 || index == 25) && param <= 1)
                            info = param ? "Power Plane 1" : "Power Plane 0";
                        else if (index == 9 && param <= 4)
                            info = "Core " + std::to_string(param);
                        else if (index == 9 && param == 255)
                            info = "System Agent temperature";
                    } else if (index == 25 && (param == 1 || param == 2)) {
                        info = param == 1 ? "Power Plane 0" : "Power Plane 1";
                    }
                    row(accAt, msr ? "MSR Address(MSB)" : "Parameter(MSB)", accText, nullptr, info);
                }
            } else if (j >= 2 && j <= 4 && pci) {
                // A PCI configuration address is three bytes, 2 to 4, low byte first.
                accumulate(at, v, j == 2);
                if (j == 4)
                    row(accAt, "PCI Conf. Addr.", accText);
            } else if (pciWrite && j >= 5 && j <= 8) {
                accumulate(at, v, j == 5);
                if (j == 8)
                    row(accAt, "Data", accText);
            } else if (pciWrite && j == 9) {
                row(-1, "AW FCS", pass.value(v));
            } else if (pci && j >= 5) {
                // Configuration data past the address: one "Data" row at the
                // last write byte.
                accumulate(at, v, j == 5);
                if (j + 1 >= writeLength)
                    row(accAt, "Data", accText);
            } else if ((command == 0xA5 || command == 0xA6) && j >= 5) {
                // The data bytes, then the assured-write FCS as the last byte,
                // whatever the write length (7, 8 or 10).
                if (j + 1 < writeLength) {
                    // With a write length of 10 the bytes 5 to 8 are data, the Data row comes at
                    // byte 8 and byte 9 is the AW FCS. With 7, byte 5 is the whole data and byte 6
                    // the AW FCS.
                    accumulate(at, v, j == 5);
                    if (j + 2 == writeLength)
                        row(accAt, "Data", accText);
                    break;
                }
                row(-1, "AW FCS", pass.value(v));
                // The bit fields below are read from a full four-byte value, which a write length
                // of 10 provides.
                if (writeLength != 10)
                    break;
                // The parameter comes from the stored bytes because `acc` holds the data by now.
                const uint32_t param = uint32_t(written[4]) << 8 | written[3];
                const uint32_t data = accValue();
                char t[64];
                // The explanations are rows without a field name or data, and they keep the time
                // of the AW FCS row.
                auto info = [&](const char* text) { row(-1, "", "", nullptr, text); };
                auto infoValue = [&](const char* format, uint32_t x) {
                    snprintf(t, sizeof t, format, int(x));
                    info(t);
                };
                if (index == 20 && param == 0) {
                    info("Processor Package Thermal Status");
                    // Three fields of two bits each, from bit 0 upward. Data 0x0D is 00 11 01 in
                    // binary and prints 1, 3 and 0.
                    infoValue("Throttling Status and Log: %d", data & 3);
                    infoValue("PROCHOT# Status and Log: %d", (data >> 2) & 3);
                    infoValue("Critical Status and Log: %d", (data >> 4) & 3);
                } else if (index == 25 && param <= 1) {
                    info("Power Limit of Plane 0 or 1");
                    // Bits 0-14, 15, 16 and 17-23 are printed in turn: 0x280C8 gives 200, 1, 0 and
                    // 1.
                    infoValue("Power Limit in Watts: %d", data & 0x7FFF);
                    infoValue("Power Limit Enable: %d", (data >> 15) & 1);
                    infoValue("Reserved: %d", (data >> 16) & 1);
                    infoValue("Power Plane Control Time Window Size: %d", (data >> 17) & 0x7F);
                } else if (index == 26 && param == 0) {
                    info("Power Limit 1 and Time Limit 1");
                } else if (index == 27 && param == 0) {
                    info("Power Limit 2");
                }
            } else if (j >= 1 && j <= 10) {
                // Bytes that none of the fields above claims get a row without a name, up to byte
                // 10. Byte 4 and those from 6 on keep the time of the row before, in the same
                // grouping as the colours.
                row(j == 4 || j >= 6 ? -1 : at, "", pass.value(v));
            }
            break;
        }
        case kReadByte: {
            // A reply byte carries its command in the item itself, so choosing its layout does not
            // depend on the command remembered from the write part.
            const uint32_t c = (code >> 8) & 0xFF;
            // Reply bytes count from 0 with the completion code included: a read length of 5 gives
            // 4 as the last index. A length of zero must not be decremented, since the unsigned
            // value would wrap.
            const uint32_t last = readLength ? readLength - 1 : 0;
            auto completion = [&](bool withLowPower) {
                pairs(6);
                const char* text = (v == 0x82 && !withLowPower) ? nullptr : completionText(v, c);
                // A code without a text leaves the status empty and in the normal colour. The
                // error colour is for known codes other than 0x40.
                row(at, "Completion Code", pass.value(v), text ? text : "", {}, text && v != 0x40);
            };
            if (c == 0x01 || c == 0x02) {
                // The temperature is two bytes, and further ones give no row. The low byte is
                // shown alone and kept in readLow, so that the row of the high byte can show the
                // temperature.
                if (j > 1)
                    break;
                pairs(6);
                if (j == 0) {
                    row(at, "Temp[7:0]", pass.value(v));
                } else {
                    const uint32_t raw = v << 8 | readLow;
                    const double t0 = raw < 0x8000 ? temperatureTarget - double(raw) / 64.0
                                                   : temperatureTarget - double((0u - raw) & 0x7FFF) / 64.0;
                    row(at, "Temp[15:8]", pass.value(v), nullptr,
                        t0 == 0 ? std::string("Temperature: Maximum temperature")
                                : temperatureText(temperatureTarget, raw, "Temperature:"));
                }
                if (j == 0)
                    readLow = v;
            } else if (j == 0 && oneOf(c, {0xA1, 0xA2, 0xA5, 0xA6})) {
                completion(false);
            } else if (j == 0 && oneOf(c, {0xB1, 0xB2, 0xE1, 0xE2, 0xE5, 0xE6})) {
                completion(true);
            } else if ((c == 0xA1 || c == 0xA2) && j >= 1 && j <= 4) {
                // Byte 0 was the completion code, so the data begins at byte 1. A read length of 2
                // makes byte 1 both first and last, and its row is written at once.
                accumulate(at, v, j == 1);
                // A reply longer than four data bytes shows them at the fourth.
                if (j == (last < 4 ? last : 4)) {
                    pairs(6);
                    // Index 16 is the temperature target read, with the target in bits 16-23 of
                    // the data. It holds for the temperatures further on in the report; the index
                    // itself comes from the write part of the message.
                    if (index == 16)
                        temperatureTarget = double((acc >> 16) & 0xFF);
                    row(accAt, "Data(MSB)", accText, nullptr, packageIndexName(index));
                }
            } else if (oneOf(c, {0xB1, 0xB2, 0xE1, 0xE2, 0xE5, 0xE6}) && j >= 1 && j <= 8) {
                // The reply may have up to eight data bytes. The row shows the text, which holds
                // all of them, and not `acc`, which stops at four.
                accumulate(at, v, j == 1);
                if (j == last) {
                    pairs(6);
                    row(accAt, c == 0xB1 || c == 0xB2 ? "Data(MSB)" : "Data", accText);
                }
            } else if (c == 0xF7) {
                // Byte 0 is the device information and byte 1 the revision. The command list is
                // given when the high nibble is 3: 0x32 lists the commands up to RdIAMSR, 0x42
                // gives none.
                pairs(6);
                if (j == 0)
                    row(at, "Device Info", pass.value(v));
                else if (j == 1)
                    row(at, "Revision Number", pass.value(v), nullptr,
                        (v >> 4) == 3 ? revisionText(v & 0xF) : std::string());
                else
                    row(at, j <= 7 ? "Reserved" : "", pass.value(v));
            } else if (!oneOf(c, {0xA1, 0xA2, 0xA5, 0xA6, 0xB1, 0xB2, 0xE1, 0xE2, 0xE5, 0xE6})) {
                // Replies to unknown commands are shown byte by byte without a name. The listed
                // commands are left out, so bytes beyond their known layout, such as those after
                // the completion code of a package write, give no row.
                pairs(6);
                row(at, "", pass.value(v));
            }
            break;
        }
        default:
            break;
        }
    });
}
