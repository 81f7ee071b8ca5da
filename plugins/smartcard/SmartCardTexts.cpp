// What the user sees of the card items: their texts and colours in the
// waveform, the report columns, and the report of one row per character
// with the interpreter's explanation of its byte.
#include "plugins/smartcard/AtrApduParser.h"
#include "plugins/smartcard/VkSmartCard.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace smartcard {

namespace {

// The palette indexes of the colour word.
enum ColourRole {
    kStartColour = 28,
    kDataColour = 24,
    kParityColour = 20,
    kEndColour = 16,
    kErrorColour = 12
};

inline int colourIndex(const DecodeDataSetting* c, ColourRole role) {
    return int((uint32_t(c->settingWords[kColourWord]) >> role) & 15);
}

// The report's plain pair, also for a colour whose pair the writer cannot hold.
constexpr int kPlainPair = 7;
inline int reportPair(int index) {
    return index < paReportWriter::kMaxPairs ? index : kPlainPair;
}

inline uint32_t reversed8(uint32_t v) {
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        r |= ((v >> i) & 1u) << (7 - i);
    return r;
}

const char* const kColumnNames[4] = {"Raw", "Description", "Parity", "ETU"};

} // namespace

const uint32_t kColumnWidths[5] = {60, 600, 60, 60, 0};

uint32_t* columnWidthTable() {
    static uint32_t table[5] = {60, 600, 60, 60, 0};
    return table;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kColumnNames, 4);
    return 1;
}

int32_t channelName(const DecodeDataSetting* c, int32_t role, char* text, int32_t size) {
    if (!c || !text || size <= 0 || role < 0)
        return 0;
    const uint32_t options = uint32_t(c->settingWords[kOptionWord]);
    const char* names[3];
    int used = 0;
    if (options & kClkUsed)
        names[used++] = "CLK";
    names[used++] = "DATA";
    if (options & kRstUsed)
        names[used++] = "RST";
    if (role >= used)
        return 0;
    snprintf(text, size_t(size), "%d %s", c->roleChannels[role], names[role]);
    return 1;
}

int32_t dataConv(DecodeDataSetting* c, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(c, argument, text, size, &code))
        return 0;
    c->colourValid = 0;
    int index = 15;
    const char* fixed = "";
    switch (kindOf(code)) {
    case kParityResult:
        fixed = code & 1 ? "OK" : "NG";
        index = colourIndex(c, code & 1 ? kParityColour : kErrorColour);
        break;
    case kTimeout:
        fixed = "T/O";
        index = colourIndex(c, kEndColour);
        break;
    case kReset:
        fixed = "RST";
        index = colourIndex(c, kEndColour);
        break;
    case kEnd:
        fixed = "E";
        index = colourIndex(c, kEndColour);
        break;
    case kDataByte: {
        const uint32_t options = uint32_t(c->settingWords[kOptionWord]);
        uint32_t value = code & 0xFF;
        if (options & kMsbFirst)
            value = reversed8(value);
        if (options & kInvertBits)
            value ^= 0xFF;
        vqplugin::formatValueAscii(c->displayFlags, value, c->displayRadix, 8, text, size);
        fixed = nullptr;
        index = colourIndex(c, kDataColour);
        break;
    }
    case kCharStart:
        fixed = "S";
        index = colourIndex(c, kStartColour);
        break;
    case kIdleItem:
        vqplugin::copyTextField(text, size_t(size), "Idle");
        return 0;
    default:
        break;
    }
    if (fixed)
        vqplugin::copyTextField(text, size_t(size), fixed);
    c->textColour = vqplugin::textColour(index);
    c->backColour = vqplugin::backgroundColour(index);
    return 1;
}

int splitExplanation(const char* text, char (*lines)[kExplanationLength + 1]) {
    // A line longer than a row's cell goes on in the rows after it.
    int n = 0;
    const char* p = text ? text : "";
    while (n < kExplanationLines) {
        const char* end = strchr(p, '\n');
        size_t length = end ? size_t(end - p) : strlen(p);
        do {
            const size_t kept = length < size_t(kExplanationLength) ? length : size_t(kExplanationLength);
            memcpy(lines[n], p, kept);
            lines[n][kept] = 0;
            ++n;
            p += kept;
            length -= kept;
        } while (length > 0 && n < kExplanationLines);
        if (!end)
            break;
        p = end + 1;
    }
    return n;
}

} // namespace smartcard

using namespace smartcard;

bool VkSmartCard::buildReport(DecodeDataSetting* c) {
    hostContext = c;
    paReportWriter* writer = new (std::nothrow) paReportWriter;
    if (!writer)
        return false;
    reportMapping.close();
    const int64_t items = cardCodes.count();
    const int64_t rows = items > 1 ? 6 * items - 6 : 0;
    // Without a mapping there is no report; the decode stays good.
    if (writer->open(c, rows, false))
        writeReport(writer, c);
    reportMapping = writer->finish();
    delete writer;
    return true;
}

void VkSmartCard::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    AtrApduParser parser;
    parser.reset();
    parser.initialise(initialState(c));
    for (int i = 0; i < 4; ++i)
        w->setColumnName(i, kColumnNames[i]);
    const int64_t items =
        cardCodes.count() < cardPositions.count() ? cardCodes.count() : cardPositions.count();
    if (items == 1)
        return;
    for (int p = 0; p < paReportWriter::kMaxPairs; ++p)
        w->setColourPair(p, vqplugin::textColour(p), vqplugin::backgroundColour(p));
    w->writeHeader();
    for (int i = 0; i < 4; ++i)
        w->setColumnColour(i, kPlainPair);

    const int dataPair = reportPair(colourIndex(c, kDataColour));
    const int parityPair = reportPair(colourIndex(c, kParityColour));
    const int endPair = reportPair(colourIndex(c, kEndColour));
    const int errorPair = reportPair(colourIndex(c, kErrorColour));
    const uint32_t options = uint32_t(c->settingWords[kOptionWord]);
    const bool msb = options & kMsbFirst, invert = options & kInvertBits;
    // An inverse convention found from TS holds until the parser's next reset.
    bool& inverseSeen = parser.inverseAutoDetected;
    int64_t ng = 0;
    int extraLines = 0;
    char text[640];
    char lines[kExplanationLines][kExplanationLength + 1];
    char cell[64];

    for (int64_t i = 0; i + 1 < items; ++i) {
        if (abortRequested(c))
            break;
        const uint32_t code = cardCodes.at(i);
        const int64_t pos = cardPositions.at(i);
        if (!updateReportProgress(c, pos, 1))
            return;
        switch (kindOf(code)) {
        case kParityResult:
            if (code & 1) {
                w->setCell(2, "OK");
                w->setColumnColour(2, parityPair);
            } else {
                w->setCell(2, "NG");
                w->setColumnColour(2, errorPair);
                ++ng;
            }
            break;
        case kTimeout:
            parser.reset();
            w->setTime(pos);
            snprintf(
                text, sizeof text,
                "Idle Timeout Reset: gap of %u etu since previous byte exceeds the configured RESET_TIMEOUT "
                "(no RST edge was observed). Protocol state has been auto-reset; the next byte will be "
                "interpreted as ATR TS",
                code & 0xFFFFF);
            w->setCell(1, text);
            w->setColumnColour(1, endPair);
            w->writeRow();
            break;
        case kReset:
            parser.reset();
            w->setTime(pos);
            w->setCell(
                1, "Reset Deassertion (RST line transitioned low->high): card is released from reset; the "
                   "next bytes on I/O form the Answer-To-Reset (ATR) starting with TS");
            w->setColumnColour(1, endPair);
            w->writeRow();
            break;
        case kEnd:
            w->writeRow();
            for (int l = 1; l < extraLines; ++l) {
                for (int col = 0; col < 4; ++col)
                    w->setColumnColour(col, kPlainPair);
                w->setCell(1, lines[l]);
                w->writeRow();
            }
            extraLines = 0;
            break;
        case kDataByte: {
            const uint32_t raw = code & 0xFF;
            const bool atTs = parser.state == kStateReset || parser.state == kStateTs;
            bool reverse = msb || inverseSeen;
            if (atTs && !msb && !invert && raw == 0x03) {
                // An inverse-convention TS (0x3F) read with direct settings.
                inverseSeen = true;
                reverse = true;
            }
            uint32_t value = reverse ? reversed8(raw) : raw;
            if (invert || inverseSeen)
                value ^= 0xFF;
            snprintf(cell, sizeof cell, "%02X ", value);
            w->setCell(0, cell);
            const int pair = atTs && value != 0x3B && value != 0x3F ? errorPair : dataPair;
            w->setColumnColour(0, pair);
            w->setColumnColour(1, pair);
            parser.describe(uint8_t(value), text, int(sizeof text));
            extraLines = splitExplanation(text, lines);
            w->setCell(1, lines[0]);
            const uint32_t clocks = (code >> 8) & 0xFFFFF;
            if (clocks) {
                snprintf(cell, sizeof cell, "%u", clocks);
                w->setCell(3, cell);
            }
            break;
        }
        case kCharStart:
            w->setTime(pos);
            break;
        default:
            break;
        }
    }
    w->writeRow();
    if (ng > 0 && items > 0) {
        w->setTime(cardPositions.at(items - 1));
        w->setColumnColour(0, kPlainPair);
        w->setColumnColour(1, errorPair);
        w->setColumnColour(2, errorPair);
        w->setColumnColour(3, kPlainPair);
        w->setCell(0, "[!]");
        snprintf(text, sizeof text,
                 "*** %lld parity error%s detected in this capture - check Invert Bits / baud rate / Fi-Di "
                 "alignment if every byte is NG ***",
                 static_cast<long long>(ng), ng == 1 ? "" : "s");
        w->setCell(1, text);
        w->setCell(2, ng == 1 ? "1 NG" : "");
        w->writeRow();
    }
}
