// The CXPI decode report: one row per frame (more when its data bytes need
// more rows than the data columns give), cells from the items' values.
#include "plugins/cxpi/CxpiDecoder.h"
#include "plugins/cxpi/CxpiReport.h"
#include "plugins/cxpi/CxpiSettings.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"

#include <cstdio>
#include <string>

namespace cxpi {

using namespace vqplugin;

// Codes 1 to 4 pick their own suffix. Zero and every other value fall through to hexadecimal, so
// an unexpected radix still yields a usable column title.
const char* radixSuffix(uint32_t radix) {
    switch (radix) {
    case 1:
        return "(d)";
    case 2:
        return "(o)";
    case 3:
        return "(b)";
    case 4:
        return "(a)";
    default:
        return "(h)";
    }
}

// The order of the names fixes the cell indexes that buildReport computes by hand. With 8 data
// columns, ID, DLC and NM/CT are 0 to 2, D0 to D7 are 3 to 10, then CRC is 11, Error 12 and
// Information 13. Change both places together.
std::vector<std::string> reportColumns(const DecodeParams* b) {
    const int n = sixteenColumns(b) ? 16 : 8;
    const char* suffix = radixSuffix(b->displayRadix);
    std::vector<std::string> names;
    names.push_back(std::string("ID") + suffix);
    names.push_back("DLC");
    names.push_back("NM/CT");
    for (int i = 0; i < n; ++i)
        names.push_back("D" + std::to_string(i) + suffix);
    names.push_back(std::string("CRC") + suffix);
    names.push_back("Error");
    names.push_back("Information");
    return names;
}

namespace {

constexpr int kPairCrcPlain = 4;
constexpr int kPairRed = 5;
constexpr int kPairGreen = 6;
constexpr int kPairError = 3;

// The bit-rate line at the head of the report's first row.
std::string bitRateText(const DecodeParams* b, double detected) {
    // A configured rate above zero wins. Otherwise the detector's result decides: a positive value
    // is shown as measured, exactly 0 falls back to the default rate, and -1 (detection never ran)
    // leaves the rate unset, so the text is just "Auto".
    double rate = configuredRate(b);
    const char* note = "";
    if (rate <= 0) {
        if (detected > 0) {
            rate = detected;
            note = " (Auto)";
        } else if (detected == 0) {
            rate = kDefaultRate;
            note = " (Auto, not detected)";
        }
    }
    char text[96];
    // 19200 prints as "19.2 kbps" and 500 as "500 bps".
    if (rate >= 1000)
        snprintf(text, sizeof text, "Bit Rate: %g kbps%s", rate / 1000, note);
    else if (rate > 0)
        snprintf(text, sizeof text, "Bit Rate: %g bps%s", rate, note);
    else
        snprintf(text, sizeof text, "Bit Rate: Auto");
    return text;
}

} // namespace

void CxpiDecoder::buildReport(DecodeParams* params) {
    if (!beginReport(params))
        return;
    const int64_t count = positions.count();
    const int n = sixteenColumns(params) ? 16 : 8;
    const int colCrc = n + 3, colError = n + 4, colInfo = n + 5;
    const std::vector<std::string> names = reportColumns(params);
    for (size_t i = 0; i < names.size(); ++i)
        reportSetColumnName(int(i), names[i].c_str());
    for (int i = 0; i < kColourCount; ++i) {
        const int p = getColourIndex(params, i);
        reportSetColourPair(i, textColour(p), backgroundColour(p));
    }
    reportSetColourPair(4, 0x000000, 0xFFFFFF);
    reportSetColourPair(kPairRed, 0xFFFFFF, 0x0000FF);
    reportSetColourPair(kPairGreen, 0x000000, 0x00D000);
    reportWriteHeader();
    reportSetColumnColour(0, 0);
    reportSetColumnColour(1, 1);
    reportSetColumnColour(2, 1);
    for (int i = 0; i < n; ++i)
        reportSetColumnColour(3 + i, 2);
    reportSetColumnColour(colCrc, kPairCrcPlain);
    reportSetColumnColour(colError, kPairError);
    reportSetColumnColour(colInfo, kPairError);

    if (count > 0) {
        setProgressRange(750, 1000, count);
        const uint32_t radix = params->displayRadix;
        bool rowOpen = false, rowError = false, firstRow = true;
        int dataIndex = 0;
        std::string info, errors;
        char v[64];
        // Every call reuses the one buffer v, so the returned pointer must be consumed before the
        // next call.
        auto format = [&](uint32_t x, int width) {
            v[0] = 0;
            formatValueForContext(x, radix, width, v, sizeof v);
            return v;
        };
        // Puts the CRC and Error colours back to plain, because the previous row may have left
        // them green or red. It leaves info, errors and rowError alone, which lets a continuation
        // row keep what its frame has gathered so far.
        auto beginRow = [&](int64_t at) {
            reportSetTime(at);
            reportSetColumnColour(colCrc, kPairCrcPlain);
            reportSetColumnColour(colError, kPairError);
            dataIndex = 0;
        };
        auto finishRow = [&] {
            reportSetCell(colError, errors.c_str());
            reportSetCell(colInfo, info.c_str());
            reportSetColumnColour(colError, rowError ? kPairRed : kPairError);
            reportWriteRow();
            rowOpen = false;
        };
        for (int64_t i = 0; i < count; ++i) {
            // Leaving the loop here still reaches the code below it, so a row in progress is
            // written and the report is closed.
            if (checkAbort() & 2)
                break;
            setProgress(i);
            const uint32_t code = codes.at(i);
            // Idle and unknown stretches end a frame's row. They are tested before the type bits
            // are read, since these markers would otherwise open a row of their own; several in a
            // row write nothing more.
            if (code == kIdle || code == kUnknown) {
                if (rowOpen)
                    finishRow();
                continue;
            }
            if (!rowOpen) {
                beginRow(positions.at(i));
                rowOpen = true;
                rowError = false;
                info.clear();
                errors.clear();
                // The bit rate goes in first, so later notes follow it, as in "Bit Rate: 19.2 kbps
                // / PTYPE".
                if (firstRow)
                    info = bitRateText(params, m_detectedRate);
                firstRow = false;
            }
            const uint32_t value = code & 0xFFFF;
            const bool err = (code & kErrorBit) != 0;
            // For example, 0x8610ABCD splits into the error bit, type 6 (CRC), width 16 and value
            // 0xABCD.
            switch ((code >> 24) & 0xF) {
            case kCrc: {
                int width = int((code >> 16) & 0xFF);
                if (width != 8 && width != 16)
                    width = 8;
                reportSetCell(colCrc, format(value, width));
                if (err) {
                    reportSetColumnColour(colCrc, kPairRed);
                    errors += "CRC ";
                    rowError = true;
                } else {
                    reportSetColumnColour(colCrc, kPairGreen);
                }
                break;
            }
            case kWakeUp:
                if (!info.empty())
                    info += " / ";
                info += "Wake-up Pulse";
                break;
            case kErrorSummary: {
                char flags[96] = {};
                appendFlagNames(value, flags, sizeof flags);
                errors += flags;
                break;
            }
            case kData:
                // With 8 data columns, a 20-byte frame fills rows of 8, 8 and 4 bytes. The new row
                // takes the time of its own first byte, and the CRC lands on the last row.
                if (dataIndex >= n) {
                    // A continuation row: the frame's texts carry on to its last row.
                    reportWriteRow();
                    beginRow(positions.at(i));
                }
                reportSetCell(3 + dataIndex, format(value & 0xFF, 8));
                ++dataIndex;
                break;
            case kPtype:
                if (!info.empty())
                    info += " / ";
                info += "PTYPE";
                break;
            case kId:
                // The mask drops bit 7, the parity bit, so 0x8A is shown as identifier 0x0A.
                reportSetCell(0, format(value & 0x7F, 7));
                if (err) {
                    errors += "Parity ";
                    rowError = true;
                }
                break;
            case kFrameInfo: {
                char t[32];
                // A length of 15 marks the extended form. The cell holds "Ext" until an extended
                // length item overwrites it with the real count, such as "32 (Ext)".
                if ((value & 0xF) == 15)
                    snprintf(t, sizeof t, "Ext");
                else
                    snprintf(t, sizeof t, "%d", int(value & 0xF));
                reportSetCell(1, t);
                // A value of 0x94 gives length 4 and the text "1 / 2", from bits 4-5 and then bits
                // 6-7.
                snprintf(t, sizeof t, "%u / %u", (value >> 4) & 3, (value >> 6) & 3);
                reportSetCell(2, t);
                break;
            }
            case kExtDlc: {
                char t[32];
                snprintf(t, sizeof t, "%d (Ext)", int(value & 0xFF));
                reportSetCell(1, t);
                break;
            }
            default:
                break;
            }
        }
        // The items may end without an idle marker, so the last frame's row is written here.
        if (rowOpen)
            finishRow();
    }
    // Also reached with no items at all, which gives a report with only its header.
    m_report = reportClose();
}

} // namespace cxpi
