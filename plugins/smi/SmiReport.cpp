// The SMI decode report: one row a transaction (select, direction, address
// and up to four data bytes), further bytes in continuation rows at the same time.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/smi/VkSMI.h"

namespace {
enum { kSelColumn, kRwColumn, kAddrColumn, kData0Column };
// The colour pair of each column; "Information" stays empty.
const int kSmiColumnPairs[smi::kReportColumnCount] = {1, 2, 3, 4, 4, 4, 4, 6};
} // namespace

void VkSMI::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & smi::kNoReport)
        return;
    writeSection(context, items, true);
}

void VkSMI::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    for (int p = 0; p < smi::kColourCount; ++p) {
        const int index = smi::colourIndex(context, p);
        w->setColourPair(p, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    w->setColourPair(6, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    for (int c = 0; c < smi::kReportColumnCount; ++c)
        w->setColumnName(c, smi::kReportColumnNames[c]);
    w->writeHeader();
    for (int c = 0; c < smi::kReportColumnCount; ++c)
        w->setColumnColour(c, kSmiColumnPairs[c]);

    const int64_t count = itemCount();
    const int64_t divisor = count / 1000 * 4;
    int dataColumns = 0;
    int64_t rowTime = 0;
    bool open = false;
    char text[64];
    for (int64_t i = 0; reportContinues(context, i, count); ++i) {
        if (divisor)
            setProgressWord(context, int32_t(750 + i / divisor));
        const uint32_t code = codes.at(i);
        if (code & (smi::kSelect | smi::kDeselect)) {
            if (open)
                w->writeRow();
            rowTime = positions.at(i);
            w->setTime(rowTime);
            w->setCell(kSelColumn, code & smi::kSelect ? "Sel" : "Desel");
            dataColumns = 0;
            open = true;
        } else if (code & (smi::kRead | smi::kWrite)) {
            w->setCell(kRwColumn, code & smi::kRead ? "Read" : "Write");
        } else if (code & (smi::kAddress | smi::kData)) {
            vqplugin::formatValueAscii(context->displayFlags, code & 0xFF, context->displayRadix, 8, text,
                                       int(sizeof text));
            if (code & smi::kAddress) {
                w->setCell(kAddrColumn, text);
            } else {
                if (dataColumns == 4) {
                    // Bytes past the fourth go on in a row of their own at the same time.
                    w->writeRow();
                    w->setTime(rowTime);
                    dataColumns = 0;
                }
                w->setCell(kData0Column + dataColumns++, text);
            }
        }
        // Attention, attention deselect and idle markers add nothing.
    }
}
