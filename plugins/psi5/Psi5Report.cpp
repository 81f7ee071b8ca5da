// The PSI5 decode report: one row per frame, the data in one column or one
// column per payload region.
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "plugins/psi5/Psi5Decoder.h"
#include "plugins/psi5/Psi5Settings.h"

#include <cstdio>

namespace psi5 {

using namespace vqplugin;

namespace {
const char* const kRegionColumns[kRegionCount] = {"Msg", "Frame Ctrl", "Status", "Region B", "Region A"};
constexpr int kRegionPairs[kRegionCount] = {5, 6, 7, 8, 1};
constexpr int kPairPlain = 3;
constexpr int kPairRed = 4;
} // namespace

void Psi5Decoder::buildReport(DecodeParams* params) {
    if (!beginReport(params))
        return;
    const int64_t count = positions.count();
    const RegionLayout r = psi5Regions(params);
    const int d = dataBits(params);
    int regionColumn[kRegionCount];
    int column = 0;
    if (r.split) {
        for (int i = 0; i < kRegionCount; ++i) {
            regionColumn[i] = r.size[i] > 0 ? column : -1;
            if (r.size[i] > 0)
                reportSetColumnName(column++, kRegionColumns[i]);
        }
    } else {
        reportSetColumnName(column++, "Data");
    }
    const int dataColumn = 0;
    const int checkColumn = column;
    const int infoColumn = column + 1;
    reportSetColumnName(checkColumn, "CRC/Parity");
    reportSetColumnName(infoColumn, "Information");
    for (int i = 0; i < kColourCount; ++i) {
        const int p = getColourIndex(params, i);
        reportSetColourPair(i, textColour(p), backgroundColour(p));
    }
    reportSetColourPair(kPairPlain, 0x000000, 0xFFFFFF);
    reportSetColourPair(kPairRed, 0xFFFFFF, 0x0000FF);
    for (int i = 0; i < 4; ++i)
        reportSetColourPair(5 + i, textColour(3 + i), backgroundColour(3 + i));
    if (r.split) {
        for (int i = 0; i < kRegionCount; ++i)
            if (regionColumn[i] >= 0)
                reportSetColumnColour(regionColumn[i], kRegionPairs[i]);
    } else {
        reportSetColumnColour(dataColumn, 1);
    }
    reportSetColumnColour(checkColumn, 2);
    reportSetColumnColour(infoColumn, kPairPlain);
    reportWriteHeader();

    if (count > 0) {
        setProgressRange(750, 1000, count);
        const uint32_t radix = params->displayRadix;
        char v[64];
        auto format = [&](uint32_t x, int width) {
            v[0] = 0;
            formatValueForContext(x, radix, width < 1 ? 1 : width, v, sizeof v);
            return v;
        };
        bool rowOpen = false;
        for (int64_t i = 0; i < count; ++i) {
            if (checkAbort() & 2)
                break;
            setProgress(i);
            const uint32_t code = codes.at(i);
            if (code == kIdle || code == kUnknown)
                continue;
            const bool err = (code & kErrorBit) != 0;
            switch ((code >> 28) & 7) {
            case kStart:
                if (rowOpen)
                    reportWriteRow();
                reportSetTime(positions.at(i));
                reportSetColumnColour(infoColumn, kPairPlain);
                rowOpen = true;
                break;
            case kData:
                reportSetCell(dataColumn, format(code & 0x0FFFFFFF, d));
                break;
            case kRegionItem: {
                const int index = int((code >> 25) & 7);
                if (r.split && index < kRegionCount && regionColumn[index] >= 0)
                    reportSetCell(regionColumn[index], format(code & 0x01FFFFFF, r.size[index]));
                break;
            }
            case kParity: {
                char t[16];
                snprintf(t, sizeof t, "%d", int(code & 1));
                reportSetCell(checkColumn, t);
                reportSetCell(infoColumn, err ? "Parity ERR" : "Parity OK");
                if (err)
                    reportSetColumnColour(infoColumn, kPairRed);
                break;
            }
            case kCrc:
                reportSetCell(checkColumn, format(code & 7, 3));
                reportSetCell(infoColumn, err ? "CRC ERR" : "CRC OK");
                if (err)
                    reportSetColumnColour(infoColumn, kPairRed);
                break;
            default:
                break;
            }
        }
        if (rowOpen)
            reportWriteRow();
    }
    m_report = reportClose();
}

} // namespace psi5
