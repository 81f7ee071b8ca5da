/*
 * Decides whether one record stays in the list: true keeps it, false hides it. The tests read the
 * record's cell texts, not decoded numbers, so they depend on the wording and hex layout the
 * decoder writes. Listed commands, byte ranges and frame types are tried in turn, and the first
 * hit hides the record.
 */
#include "engine/pa/protocols/dali/cDALIFilter.h"

#include "engine/foundation/vQListBase.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/dali/cPADALI_FWData.h"

#include <QMutexLocker>
#include <QString>
#include <algorithm>

cDALIFilter::cDALIFilter(PAProtocolInstance* instance, cPADALI_FWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

bool cDALIFilter::matchRecord(const PAReportRecord& record) const {
    const DALIFilterBlob& f = m_filter;
    if (!f.header.enable)
        return true;
    const QString data =
        record.cells.isNull(kDALICellData) ? QString() : record.cells.value(kDALICellData).toString();
    const QString type =
        record.cells.isNull(kDALICellType) ? QString() : record.cells.value(kDALICellType).toString();

    // Listed commands: the number before the first "_" of the description
    // (commands, special codes and 24-bit instance opcodes).
    const int commandCount = std::min<int>(f.commandCount, kDALIFilterCommands);
    // The count is capped at the size of commands, so a larger one in the blob cannot read past
    // the array.
    if (commandCount > 0 && !record.cells.isNull(kDALICellDescription)) {
        const QString description = record.cells.value(kDALICellDescription).toString();
        const int underscore = description.indexOf(QLatin1Char('_'));
        // A text such as "267_..." yields 267, while "Arc power level = 5" has no underscore and
        // matches no listed command.
        if (underscore >= 0) {
            bool ok = false;
            int code = description.left(underscore).toInt(&ok);
            if (!ok)
                code = 0;
            for (int i = 0; i < commandCount; ++i)
                if (f.commands[i] == code)
                    return false;
        }
    }

    // Ranges apply to forward frames (those with a type).
    const int rangeCount = std::min<int>(f.rangeCount, kDALIFilterRanges);
    if (rangeCount > 0 && !type.isEmpty()) {
        bool ok = false;
        // Data "1205" gives a = 0x12 and d = 0x05; the third byte of a 24-bit frame is not
        // compared.
        const int a = data.mid(0, 2).toInt(&ok, 16);
        const int d = data.mid(2, 2).toInt(&ok, 16);
        for (int i = 0; i < rangeCount; ++i) {
            const int mode = f.rangeMode[i];
            // With every bound left out a range hides nothing.
            if (mode >= 15)
                continue;
            // A bound that fails moves on to the next range. Bounds are inclusive: mode 3 drops
            // both data bounds, so addressMin 2 and addressMax 10 hide first bytes 2 to 10
            // whatever the data.
            if (!(mode & kDALINoAddressMin) && a < f.addressMin[i])
                continue;
            if (!(mode & kDALINoAddressMax) && a > f.addressMax[i])
                continue;
            if (!(mode & kDALINoDataMin) && d < f.dataMin[i])
                continue;
            if (!(mode & kDALINoDataMax) && d > f.dataMax[i])
                continue;
            return false;
        }
    }

    if ((f.hideShort && type.contains(QLatin1String("Short"))) ||
        (f.hideGroup && type.contains(QLatin1String("Group"))) ||
        (f.hideBroadcast && type.contains(QLatin1String("Broadcast"))) ||
        (f.hideSpecial && type.contains(QLatin1String("Special"))))
        return false;
    // writeBackward leaves the type cell unset, and that is the mark tested here.
    if (f.hideResponse && type.isEmpty())
        return false;
    return true;
}
