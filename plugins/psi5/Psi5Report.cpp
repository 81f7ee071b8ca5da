// The PSI5 decode report: one row per frame, the data in one column or one
// column per payload region.
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "plugins/psi5/Psi5Decoder.h"
#include "plugins/psi5/Psi5Settings.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace psi5 {

using namespace vqplugin;

namespace {
const char* const kRegionColumns[kRegionCount] = {"Msg", "Frame Ctrl", "Status", "Region B", "Region A"};
// Pairs 5 to 8 are filled in buildReport from colours 3 to 6, so a region's column gets the colour
// dataConv gives its items: Status, index 2, has pair 7, which is colour 5. Region A shares pair 1
// with unsplit data.
constexpr int kRegionPairs[kRegionCount] = {5, 6, 7, 8, 1};
// Pairs 0 to 2 belong to the kColourCount chosen colours, so the fixed pairs start at 3.
constexpr int kPairPlain = 3;
constexpr int kPairRed = 4;

// A field's values formatted once each: a report repeats the few values of a
// narrow field in every row. Wider fields are formatted every time.
class ValueTexts {
public:
    ValueTexts(uint32_t radix, int width) : m_radix(radix), m_width(width < 1 ? 1 : width) {}
    // The pointer may lead to the shared buffer m_v, so it holds only until the next call. A value
    // beyond the table, or a field too wide to have one, is formatted straight away.
    const char* text(uint32_t x) {
        if (m_texts.empty() && m_width <= kMaxBits)
            m_texts.assign(size_t(1) << m_width, Text{});
        if (x < m_texts.size()) {
            Text& t = m_texts[x];
            if (!t.made) {
                format(x);
                t.made = true;
                t.fits = strlen(m_v) < sizeof t.text;
                if (t.fits)
                    memcpy(t.text, m_v, strlen(m_v) + 1);
            }
            if (t.fits)
                return t.text;
        }
        return format(x);
    }

private:
    static constexpr int kMaxBits = 12;
    struct Text {
        char text[40];
        bool made = false;
        bool fits = false;
    };
    const char* format(uint32_t x) {
        m_v[0] = 0;
        formatValueForContext(x, m_radix, m_width, m_v, sizeof m_v);
        return m_v;
    }
    uint32_t m_radix;
    int m_width;
    char m_v[64];
    std::vector<Text> m_texts;
};
} // namespace

// One pass over the positions and codes that emitFrame appended in step: a start item opens a row,
// the data and check items fill its cells, and the row is written when the next start comes or the
// items end.
void Psi5Decoder::buildReport(DecodeParams* params) {
    if (!beginReport(params))
        return;
    const int64_t count = positions.count();
    const RegionLayout r = psi5Regions(params);
    const int d = dataBits(params);
    // Filled just for a split layout, so reads below must test r.split first.
    int regionColumn[kRegionCount];
    int column = 0;
    if (r.split) {
        for (int i = 0; i < kRegionCount; ++i) {
            // Empty regions take no column. With 10 data bits and 2 of messaging, Msg is column 0,
            // Region A column 1, the check 2 and the information 3. decode fills columnWidths by
            // the same test in the same order, so the two must change together.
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
        ValueTexts dataTexts(radix, d), crcTexts(radix, 3);
        std::vector<ValueTexts> regionTexts;
        for (int k = 0; k < kRegionCount; ++k)
            regionTexts.emplace_back(radix, r.size[k]);
        bool rowOpen = false;
        for (int64_t i = 0; i < count; ++i) {
            // The stop check is a host call: once in 256 items is soon enough.
            if ((i & 255) == 0) {
                // A stop leaves the loop but not the method: the open row is still written and the
                // report closed.
                if (checkAbort() & 2)
                    break;
                setProgress(i);
            }
            const uint32_t code = codes.at(i);
            if (code == kIdle || code == kUnknown)
                continue;
            const bool err = (code & kErrorBit) != 0;
            switch ((code >> 28) & 7) {
            case kStart:
                // The finished row goes out before the colour is reset, so that an error's red
                // stays with its own row and does not carry over to this one.
                if (rowOpen)
                    reportWriteRow();
                reportSetTime(positions.at(i));
                reportSetColumnColour(infoColumn, kPairPlain);
                rowOpen = true;
                break;
            case kData:
                reportSetCell(dataColumn, dataTexts.text(code & 0x0FFFFFFF));
                break;
            case kRegionItem: {
                const int index = int((code >> 25) & 7);
                // The index has three bits and can name 5 to 7, beyond the five regions; such
                // items, and those of a region without a column, are passed over.
                if (r.split && index < kRegionCount && regionColumn[index] >= 0)
                    reportSetCell(regionColumn[index], regionTexts[size_t(index)].text(code & 0x01FFFFFF));
                break;
            }
            case kParity: {
                reportSetCell(checkColumn, code & 1 ? "1" : "0");
                reportSetCell(infoColumn, err ? "Parity ERR" : "Parity OK");
                if (err)
                    reportSetColumnColour(infoColumn, kPairRed);
                break;
            }
            case kCrc:
                reportSetCell(checkColumn, crcTexts.text(code & 7));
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
