// The UNI/O report: one row per command with its device address, word address
// and up to 8 or 16 data bytes, and the data bytes as ASCII.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/unio/CCVkUnio.h"
#include "plugins/unio/UnioSettings.h"

using namespace unio;

namespace {

constexpr int kPlainPair = 10;
constexpr int kDevicePair = 4, kCommandPair = 5, kAddressPair = 6, kDataPair = 7;

bool completesRow(uint32_t command) {
    // SETAL, ERAL, WRDI, WREN: nothing follows the command.
    const Command* c = findCommand(command);
    return c && c->cls == 3;
}

} // namespace

void CCVkUnio::buildReport(DecodeDataSetting* context, int64_t) {
    m_context = context;
    if (context->displayFlags & 0x200u)
        return; // the host wants no report: the earlier section stays
    writeSection(context, positions.count(), false);
    setProgressWord(context, 1000);
}

void CCVkUnio::setReportColours(paReportWriter* writer, const DecodeDataSetting* context) {
    const uint32_t words[2] = {settingWord(context, kColourWord), settingWord(context, kColourToleranceWord)};
    for (int pair = 0; pair < 10; ++pair) {
        const int index = int(words[pair / 5] >> (4 * (pair % 5)) & 0xF);
        writer->setColourPair(pair, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    writer->setColourPair(10, 0x000000u, 0xFFFFFFu);
    writer->setColourPair(11, 0xFFFFFFu, 0x0000FFu);
}

void CCVkUnio::setReportColumnNames(paReportWriter* writer) {
    vqplugin::reportDeclareColumns(writer, reportColumnNames(m_reportMode));
}

void CCVkUnio::resetColumnColours(paReportWriter* writer) {
    for (int c = 0; c < m_reportColumns; ++c)
        writer->setColumnColour(c, kPlainPair);
}

void CCVkUnio::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    // A mode other than 0 or 1 keeps the layout of the report before.
    const uint32_t mode = settingWord(context, kRangeWord) >> 8 & 0xF;
    if (mode <= 1) {
        m_reportMode = int(mode);
        m_reportColumns = mode == 0 ? 13 : 21;
    }
    const int64_t n = codes.count();
    if (n == 0 && context->streamWord == 0)
        return;
    setReportColours(writer, context);
    setReportColumnNames(writer);
    resetColumnColours(writer);

    const int asciiColumn = m_reportColumns - 1;
    const int32_t step = vqplugin::reportProgressStep(int32_t(n > INT32_MAX ? INT32_MAX : n));
    int d = 4;
    uint8_t ascii[16];
    int asciiCount = 0;
    bool rowTimeFromData = false;
    bool rowOpen = false; // cells written since the last row
    char text[256];
    char asciiText[80];
    int colour = 0;
    auto writeRow = [&] {
        if (asciiCount > 0) {
            vqplugin::asciiCellText(asciiText, int(sizeof asciiText), ascii, asciiCount);
            writer->setCell(asciiColumn, asciiText);
            writer->setColumnColour(asciiColumn, kPlainPair);
        }
        writer->writeRow();
        resetColumnColours(writer);
        asciiCount = 0;
        rowOpen = false;
    };
    auto cell = [&](int column, int pair) {
        writer->setCell(column, text);
        writer->setColumnColour(column, pair);
        rowOpen = true;
    };
    for (int64_t i = 0; reportContinues(context, i, n); ++i) {
        if (i % step == 0) {
            const int64_t progress = 750 + i / step;
            if (progress <= 1000)
                setProgressWord(context, int32_t(progress));
        }
        const uint32_t c = codes.at(i);
        const uint32_t kind = c & 0xFFFF0000u;
        if (kind == kDevice || kind == kFamily) {
            // A new frame: the one before keeps its own row, and this one's
            // data start at D0 (otherwise cells of two frames share a row).
            if (rowOpen)
                writeRow();
            d = 4;
            rowTimeFromData = false;
            codeText(context, c, text, int(sizeof text), &colour);
            cell(0, kDevicePair);
        } else if (findCommand(c)) {
            writer->setTime(positions.at(i));
            codeText(context, c, text, int(sizeof text), &colour);
            cell(1, kCommandPair);
            if (completesRow(c))
                writeRow();
        } else if (kind == kAddressMsb || kind == kAddressLsb) {
            codeText(context, c, text, int(sizeof text), &colour);
            cell(kind == kAddressMsb ? 2 : 3, kAddressPair);
        } else if (kind == kData) {
            if (rowTimeFromData) {
                writer->setTime(positions.at(i));
                rowTimeFromData = false;
            }
            codeText(context, c, text, int(sizeof text), &colour);
            cell(d, kDataPair);
            ascii[asciiCount++] = uint8_t(halfBitsToByte(c & 0xFFFF));
            if (++d == asciiColumn) {
                d = 4;
                writeRow();
                // In 8 columns the next row takes the time of its first byte;
                // in 16 it keeps the command's.
                rowTimeFromData = m_reportMode == 0;
            }
        }
    }
    if (rowOpen)
        writeRow();
}
