// The IrDA item texts and colours (DataConv), the defaults, the column list
// and the report: one row of up to sixteen bytes, plus the address and
// frame-check rows of HDLC and 4PPM.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/irda/VkIrDA.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace irda {

namespace {

uint32_t g_irdaWidths[20];

const char* const kIrdaDataColumns[] = {"D0",  "D1",  "D2",  "D3",  "D4",    "D5",
                                        "D6",  "D7",  "D8",  "D9",  "D10",   "D11",
                                        "D12", "D13", "D14", "D15", "ASCII", "Information"};

int colourNibble(const DecodeDataSetting* c, int n) {
    return int((uint32_t(c->settingWords[kWordColour]) >> (4 * n)) & 0xF);
}

} // namespace

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    context->colourValid = 24;
    char value[32];
    vqplugin::formatValueAscii(context->displayFlags, code & 0xFF, context->displayRadix, 8, value,
                               sizeof value);
    int colour = 0;
    if (code & kData) {
        snprintf(text, size_t(size), "%s%s",
                 (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX) ? "" : "Data: ", value);
        colour = colourNibble(context, kColourData);
    } else if (code & kAddress) {
        snprintf(text, size_t(size), "Addr:%s", value);
        colour = colourNibble(context, kColourAddress);
    } else if (code & kFcs) {
        snprintf(text, size_t(size), "CRC:%s", value);
        colour = colourNibble(context, kColourCrc);
    } else if (code & kStart) {
        snprintf(text, size_t(size), "Start");
        colour = colourNibble(context, kColourStart);
    } else if (code & kStop) {
        snprintf(text, size_t(size), "Stop");
        colour = colourNibble(context, kColourStop);
    } else if (code & kPreamble) {
        snprintf(text, size_t(size), "PA");
        colour = colourNibble(context, kColourStart);
    } else if (code & kIdle) {
        snprintf(text, size_t(size), "unknown");
        context->colourValid = 0;
        return 0;
    } else {
        text[0] = 0; // the frame check error: its colour alone
    }
    vqplugin::setItemColours(context, colour);
    return 1;
}

namespace {

// SIR where its bit is set, else HDLC where its bit is, else 4PPM.
int32_t storedMode(const DecodeDataSetting* c) {
    const uint32_t mode = uint32_t(c->settingWords[kWordMode]);
    return int32_t(mode & kModeSir ? kModeSir : mode & kModeHdlc ? kModeHdlc : kModeFir);
}

using vqplugin::SettingSlot;
const vqplugin::SettingChoice kModes[] = {
    {"SIR", "sir", kModeSir}, {"HDLC", "hdlc", kModeHdlc}, {"4PPM(FIR)", "fir", kModeFir}};
const vqplugin::Setting kIrdaSettingRows[] = {
    vqplugin::asChannelList(vqplugin::channelSetting("channel", "LA channel", 0)),
    vqplugin::checkSetting("invert", "Invert Waveform", vqplugin::wordBits(kWordColour, 20, 1), false),
    vqplugin::radioSetting("Mode", vqplugin::wordBits(kWordMode, 0, 3), kModeFir, kModes, 3, SettingSlot::Left,
                           storedMode),
    vqplugin::colourSetting("colourStart", "Start / STA", kWordColour, kColourStart, kDefaultColours),
    vqplugin::colourSetting("colourData", "Data", kWordColour, kColourData, kDefaultColours),
    vqplugin::colourSetting("colourStop", "STOP / STO", kWordColour, kColourStop, kDefaultColours),
    vqplugin::colourSetting("colourAddress", "Addr", kWordColour, kColourAddress, kDefaultColours),
    vqplugin::colourSetting("colourCrc", "CRC", kWordColour, kColourCrc, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4, "to"),
    // The rate of the mode: the dialog's hook reads it from the rate entries.
    vqplugin::fixedSetting(vqplugin::wordBits(kWordRate), kFirRate),
    // DefaultSettings leaves the valid bit alone set; OK keeps the others.
    vqplugin::fixedSetting(vqplugin::flagBits(1, 15), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"IrDA Settings",
                                                 kIrdaSettingRows,
                                                 int(std::size(kIrdaSettingRows)),
                                                 0xFFFF,
                                                 1,
                                                 1u << kWordRange | 1u << kWordColour | 1u << kWordMode |
                                                     1u << kWordRate,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 "Channel"};
const int kSettingMode = 2;
const int kSettingRate = int(std::size(kIrdaSettingRows)) - 3;

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

uint32_t* columnWidthTable() {
    return g_irdaWidths;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kIrdaDataColumns, 18) ? 1 : 0;
}

void setColumnWidths(const DecodeDataSetting* context) {
    const int mode = modeOf(uint32_t(context->settingWords[kWordMode]));
    if (mode == 1) {
        for (int i = 0; i < 16; ++i)
            g_irdaWidths[i] = 40;
        g_irdaWidths[16] = g_irdaWidths[17] = 150;
        return;
    }
    g_irdaWidths[0] = 80;
    for (int i = 1; i <= 16; ++i)
        g_irdaWidths[i] = 40;
    g_irdaWidths[17] = 150;
    g_irdaWidths[18] = mode == 3 ? 200 : 150;
    g_irdaWidths[19] = 0;
}

} // namespace irda

using namespace irda;

void VkIrDA::updateColumnWidths(DecodeDataSetting* context) {
    setColumnWidths(context);
}

namespace {
constexpr uint32_t kIrdaNoReport = 0x200;
}

void VkIrDA::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & kIrdaNoReport)
        return;
    writeSection(context, items);
}

namespace {

const char* const kIrdaSirColumns[] = {"D0",  "D1",  "D2",    "D3",          "D4",   "D5",  "D6",
                                       "D7",  "D8",  "D9",    "D10",         "D11",  "D12", "D13",
                                       "D14", "D15", "ASCII", "Information", nullptr};
const char* const kIrdaFramedColumns[] = {"State", "Detail", "D0",  "D1",  "D2",    "D3",          "D4",
                                          "D5",    "D6",     "D7",  "D8",  "D9",    "D10",         "D11",
                                          "D12",   "D13",    "D14", "D15", "ASCII", "Information", nullptr};
constexpr uint32_t kIrdaBlack = 0x000000, kIrdaWhite = 0xFFFFFF, kIrdaRed = 0x0000FF;

// A report row of up to sixteen bytes, built before it is written.
struct IrdaRow {
    uint8_t bytes[16];
    int count = 0;
    int64_t time = 0;
};

void irdaByteText(const DecodeDataSetting* c, uint32_t byte, char* out, int size) {
    vqplugin::formatValueAsciiCsv(c->displayFlags, byte, c->displayRadix, 8, out, size);
}

// The bytes as the ASCII cell: quoteCsvField's text with its escapes taken
// out, for the writer escapes the line itself.
void irdaAsciiCell(paReportWriter* w, int column, const uint8_t* bytes, int count) {
    char field[2 * 16 + 1];
    const int n = vqplugin::quoteCsvField(field, int(sizeof field), bytes, count, false);
    char cell[16 + 1];
    int m = 0;
    for (int i = 0; i < n && m < 16; ++i) {
        if (field[i] == '\\' && i + 1 < n)
            ++i;
        cell[m++] = field[i];
    }
    cell[m] = 0;
    w->setCell(column, cell);
}

void irdaProgress(DecodeDataSetting* c, int64_t i, int64_t count) {
    const int64_t d = (count / 1000) * 4 > 0 ? (count / 1000) * 4 : 1;
    setProgressWord(c, int32_t(750 + i / d));
}

} // namespace

void VkIrDA::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    const uint32_t modeWord = uint32_t(context->settingWords[kWordMode]);
    const int64_t count = itemCount();
    if (modeWord & kModeSir)
        writeSirRows(w, context, count);
    else
        writeFramedRows(w, context, count, (modeWord & kModeHdlc) != 0);
}

void VkIrDA::writeSirRows(paReportWriter* w, DecodeDataSetting* c, int64_t count) {
    const int data = colourNibble(c, kColourData);
    w->setColourPair(0, vqplugin::textColour(data), vqplugin::backgroundColour(data));
    w->setColourPair(1, kIrdaBlack, kIrdaWhite);
    for (int col = 0; col < 18; ++col)
        w->setColumnColour(col, col < 16 ? 0 : 1);
    vqplugin::reportDeclareColumns(w, kIrdaSirColumns);
    const int32_t rate = c->settingWords[kWordRate];
    bool first = true;
    IrdaRow row;
    auto flush = [&] {
        if (row.count == 0)
            return;
        char cell[paReportWriter::kCellSize];
        w->setTime(row.time);
        for (int i = 0; i < row.count; ++i) {
            irdaByteText(c, row.bytes[i], cell, sizeof cell);
            w->setCell(i, cell);
        }
        irdaAsciiCell(w, 16, row.bytes, row.count);
        if (first && rate > 0) {
            snprintf(cell, sizeof cell, "Bit rate = %d bps", rate);
            w->setCell(17, cell);
        }
        first = false;
        w->writeRow();
        row.count = 0;
    };
    for (int64_t i = 0; reportContinues(c, i, count); ++i) {
        irdaProgress(c, i, count);
        const uint32_t code = codes.at(i);
        if (!(code & kData))
            continue;
        if (row.count == 0)
            row.time = positions.at(i);
        row.bytes[row.count++] = uint8_t(code);
        if (row.count == 16)
            flush();
    }
    flush();
}

void VkIrDA::writeFramedRows(paReportWriter* w, DecodeDataSetting* c, int64_t count, bool hdlc) {
    for (int p = 0; p < 5; ++p) {
        const int index = colourNibble(c, p);
        w->setColourPair(p, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    w->setColourPair(5, kIrdaBlack, kIrdaRed);
    w->setColourPair(6, kIrdaBlack, kIrdaWhite);
    vqplugin::reportDeclareColumns(w, kIrdaFramedColumns);
    const int32_t rate = c->settingWords[kWordRate];
    bool first = true;
    // The row in hand: 0 none, 1 data bytes, 2 a frame check row.
    int pending = 0;
    bool checkSeen = false;
    IrdaRow row;
    char detail[paReportWriter::kCellSize] = {};
    auto colours = [&](int statePair, int dataPair) {
        w->setColumnColour(0, statePair);
        w->setColumnColour(1, statePair);
        for (int col = 2; col < 18; ++col)
            w->setColumnColour(col, dataPair);
        w->setColumnColour(18, 6);
        w->setColumnColour(19, 6);
    };
    auto writeRow = [&](int64_t time, const char* state, int statePair) {
        char cell[paReportWriter::kCellSize];
        colours(state ? statePair : 6, state ? 6 : 1);
        w->setTime(time);
        if (state) {
            w->setCell(0, state);
            w->setCell(1, detail);
        }
        for (int i = 0; i < row.count; ++i) {
            irdaByteText(c, row.bytes[i], cell, sizeof cell);
            w->setCell(2 + i, cell);
        }
        if (row.count > 0) {
            irdaAsciiCell(w, 18, row.bytes, row.count);
        }
        if (first && rate > 0) {
            snprintf(cell, sizeof cell, "Bit rate = %d bps", rate);
            w->setCell(19, cell);
        }
        first = false;
        w->writeRow();
        row.count = 0;
    };
    int64_t checkTime = 0;
    auto flush = [&] {
        if (pending == 1 && row.count > 0)
            writeRow(row.time, nullptr, 6);
        else if (pending == 2)
            writeRow(checkTime, hdlc ? "CRC16" : "CRC32", 4);
        pending = 0;
        row.count = 0;
    };
    for (int64_t i = 0; reportContinues(c, i, count); ++i) {
        irdaProgress(c, i, count);
        const uint32_t code = codes.at(i);
        const int64_t at = positions.at(i);
        if (code & kStart) {
            flush();
            checkSeen = false;
        } else if (code & (kStop | kIdle)) {
            // The frame has ended: a bad frame after it shows its check row.
            if (code & kStop)
                flush();
            checkSeen = false;
        } else if ((code & kAddress) && hdlc) {
            flush();
            irdaByteText(c, code & 0xFF, detail, sizeof detail);
            writeRow(at, "Addr", 3);
        } else if (code & (kFcs | kFcsError)) {
            if (checkSeen)
                continue;
            checkSeen = true;
            flush();
            irdaByteText(c, code & 0xFF, detail, sizeof detail);
            pending = 2;
            checkTime = at;
        } else if (code & kData) {
            if (pending == 2)
                flush();
            if (row.count == 0)
                row.time = at;
            pending = 1;
            row.bytes[row.count++] = uint8_t(code);
            if (row.count == 16)
                flush();
        }
    }
    flush();
}
