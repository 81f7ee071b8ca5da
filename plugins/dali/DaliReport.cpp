// The report of the DALI decoder: a row per frame, written at its first stop
// bit (or when the pass ends), with the frame value, the address class, the
// address and the command, level or answer.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/dali/DaliTexts.h"
#include "plugins/dali/VkDALI.h"

#include <cstdio>
#include <new>

using namespace dali;

namespace {

// The pair every column starts with; a class given palette index 15, whose
// pair the report refuses, shows it too.
constexpr int kPlainPair = 7;

void describe24(paReportWriter* w, uint32_t value, char* cell, size_t size) {
    const uint32_t b1 = (value >> 16) & 0xFFu, b2 = (value >> 8) & 0xFFu, b3 = value & 0xFFu;
    const AddressClass a = classOf24(b1);
    if (a == kSpecialCommand) {
        w->setCell(1, "Special command");
        const char *first, *second;
        if (b1 == 0xC1) {
            const char* name = enableDeviceName(b2);
            if (name && !enableDeviceCarriesData(b2))
                snprintf(cell, size, "%s", name);
            else if (name)
                snprintf(cell, size, "%s = %u", name, b3);
            else
                snprintf(cell, size, "Reserved = %u", b3);
        } else if (specialPair(b1, &first, &second)) {
            snprintf(cell, size, "%s = %u, %s = %u", first, b2, second, b3);
        } else {
            return;
        }
        w->setCell(3, cell);
        return;
    }
    char number[16];
    if (a == kShortAddress || a == kGroupAddress) {
        w->setCell(1, a == kShortAddress ? "Short address" : "Group address");
        snprintf(number, sizeof number, "%d", a == kShortAddress ? shortNumber(b1) : groupNumber(b1));
        w->setCell(2, number);
    } else if (a == kBroadcast) {
        w->setCell(1, "Broadcast");
        w->setCell(2, "All");
    }
    if (b3 < uint32_t(kInstructionCount)) {
        if (b2 == 0xFE)
            snprintf(cell, size, "%s", instructionName(b3));
        else
            snprintf(cell, size, "%u_%s = %u", b3, instructionName(b3), b2);
    } else {
        // No instruction entry: what the item shows for that byte.
        snprintf(cell, size, "%02Xh", b3);
    }
    w->setCell(3, cell);
}

void describe16(paReportWriter* w, uint32_t value, char* cell, size_t size) {
    const uint32_t b1 = (value >> 8) & 0xFFu, b2 = value & 0xFFu;
    const AddressClass a = classOf16(b1);
    char number[16];
    switch (a) {
    case kShortAddress:
    case kGroupAddress:
        w->setCell(1, a == kShortAddress ? "Short address" : "Group address");
        snprintf(number, sizeof number, "%d", a == kShortAddress ? shortNumber(b1) : groupNumber(b1));
        w->setCell(2, number);
        break;
    case kBroadcast:
        w->setCell(1, "Broadcast");
        w->setCell(2, "All");
        break;
    case kSpecialCommand: {
        const CommandEntry& e = specialCommand(b1);
        w->setCell(1, "Special command");
        snprintf(cell, size, "(%d)%s = %u", e.value, e.name, b2);
        w->setCell(3, cell);
        return;
    }
    default:
        return;
    }
    if (b1 & 1u)
        snprintf(cell, size, "(%u)%s", b2, opcodeName(b2));
    else
        snprintf(cell, size, "Arc power level = %u", b2);
    w->setCell(3, cell);
}

} // namespace

void VkDALI::buildReport(DecodeDataSetting* context, int64_t) {
    if (!context || (context->displayFlags & 0x200u))
        return;
    section.close();
    paReportWriter* writer = new (std::nothrow) paReportWriter;
    if (!writer)
        return;
    if (writer->open(context, positions.count(), false)) {
        writeReport(writer, context);
        section = writer->finish();
    }
    delete writer;
}

void VkDALI::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    static const char* const names[5] = {"Data(h)", "Type", "Address", "(CMD)Description", "Information"};
    for (int i = 0; i < 5; ++i)
        w->setColumnName(i, names[i]);
    for (int i = 0; i < 16; ++i)
        w->setColourPair(i, vqplugin::textColour(i), vqplugin::backgroundColour(i));
    const int64_t items = codes.count() - 1;
    if (items <= 0 && context->streamWord == 0)
        return;
    w->writeHeader();
    for (int i = 0; i < 5; ++i)
        w->setColumnColour(i, kPlainPair);
    int64_t start = 0, end = 0;
    rangeOf(context, &start, &end);
    paProgress progress(context, start, end, 1);
    const uint32_t colours = uint32_t(context->settingWords[kWordColours]);
    char cell[128];
    for (int64_t b = 0;; ++b) {
        if (!reportContinues(context, b, items)) {
            w->writeRow(); // the row in hand is kept
            return;
        }
        const int64_t p = positions.at(b);
        if (!progress.update(p))
            return;
        const uint32_t c = codes.at(b), value = c & kValueMask;
        switch (c >> 28) {
        case 0xA:
            w->setCell(1, "Response");
            describeResponse((c >> 8) & 0xFFFu, c & 0xFFu, cell);
            w->setCell(3, cell);
            break;
        case 0xF: {
            w->setTime(p);
            int pair = reportColourOf(value, colours);
            if (pair >= paReportWriter::kMaxPairs)
                pair = kPlainPair;
            for (int i = 0; i < 4; ++i)
                w->setColumnColour(i, pair);
            snprintf(cell, sizeof cell, value < 256 ? "%02X" : value < 65536 ? "%04X" : "%06X", value);
            w->setCell(0, cell);
            break;
        }
        case 0x3:
            if (frameClass(value) == k16Bit)
                describe16(w, value, cell, sizeof cell);
            else if (frameClass(value) == k24Bit)
                describe24(w, value, cell, sizeof cell);
            break;
        case 0x6:
            w->writeRow();
            break;
        default:
            break;
        }
    }
}
