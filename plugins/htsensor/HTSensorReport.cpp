// The sensor's report: one row per reading (Start, Echo, Humidity,
// Temperature, Checksum, End), timed at its Start.
#include "plugins/htsensor/VkHTSensor.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>

using namespace htsensor;

namespace {
const char* const kHtReportNames[] = {"Humidity(RH)", "Temperature", "Checksum", nullptr};
const char* const kHtUnitNames[] = {"Celsius degree", "Fahrenheit degree", "Kelvin degree", ""};
const int kHtPairPalette[] = {5, 1, 11, 14, 7};
constexpr int kHtItemsPerRow = 6;
} // namespace

void VkHTSensor::buildReport(DecodeDataSetting* context, int64_t) {
    writeSection(context, positions.count() > 0 ? positions.count() - 1 : 0);
}

void VkHTSensor::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    setRangeFromSettings(context);
    const uint32_t options = uint32_t(context->settingWords[kWordOptions]);
    const int type = calculationOf(options), unit = unitOf(options);
    for (int p = 0; p < 5; ++p)
        w->setColourPair(p, vqplugin::textColour(kHtPairPalette[p]),
                         vqplugin::backgroundColour(kHtPairPalette[p]));
    vqplugin::reportDeclareColumns(w, kHtReportNames);
    // The final separator is left out.
    const int64_t last = codes.count() - 1;
    int counted = 0;
    bool marked = false;
    char cell[64];
    for (int64_t i = 0; reportContinues(context, i, last); ++i) {
        const int64_t at = positions.at(i);
        if (!updateProgress(context, rangeStart, rangeEnd, at, 1))
            break;
        const uint32_t code = uint32_t(codes.at(i));
        switch (code >> 28) {
        case 0xA:
            w->setTime(at);
            break;
        case 0x8:
        case 0x9:
            break;
        case 0xC:
            if (!marked) {
                snprintf(cell, sizeof cell, "%.02lf%% (%04Xh)", humidityValue(code & 0xFFFF, type),
                         code & 0xFFFF);
                w->setColumnColour(0, 0);
                w->setCell(0, cell);
            }
            break;
        case 0xD:
            if (!marked) {
                snprintf(cell, sizeof cell, "%.02lf %s (%04Xh)", temperatureValue(code & 0xFFFF, type, unit),
                         kHtUnitNames[unit], code & 0xFFFF);
                w->setColumnColour(1, 1);
                w->setCell(1, cell);
            }
            break;
        case 0xE:
        case 0xF:
            if (!marked) {
                snprintf(cell, sizeof cell, code >> 28 == 0xE ? "OK: (%02Xh)" : "Error: (%02Xh)",
                         code & 0xFF);
                w->setColumnColour(2, code >> 28 == 0xE ? 2 : 3);
                w->setCell(2, cell);
            }
            break;
        case 0x7:
            if (!marked) {
                if (counted == 0)
                    w->setTime(at);
                for (int c = 0; c < 3; ++c) {
                    w->setColumnColour(c, 4);
                    w->setCell(c, "");
                }
                w->setColumnColour(0, 3);
                w->setCell(0, "Time Range Error");
                marked = true;
            }
            break;
        default: // the separator
            continue;
        }
        if (++counted == kHtItemsPerRow) {
            w->writeRow();
            counted = 0;
            marked = false;
        }
    }
}
