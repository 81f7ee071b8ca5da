// The SoundWire report, one group of rows a frame from the detail arrays, and
// the item texts of the main arrays.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/soundwire/SoundWireSettings.h"
#include "plugins/soundwire/VkSoundWire.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace soundwire;

namespace {

// The entries stand in the order of the Column values, with a null end mark that kColumnCount
// leaves out. Adding or moving a column means changing the names, the count and the enum together.
const char* const kColumns[] = {"OPCode",      "Sync",      "Control Word Information",
                                "Slave State", "Reg. Data", "Payload Data",
                                "Information", nullptr};
constexpr int kColumnCount = 7;
// The values index kColumns and are the column numbers handed to the writer.
enum Column {
    kOpcodeColumn,
    kSyncColumn,
    kControlColumn,
    kSlaveColumn,
    kRegColumn,
    kPayloadColumn,
    kInfoColumn
};
// The colour pair of a cell with nothing to stand out; begin() gives it to the whole row.
constexpr int kPlain = 7;

// One report row: every column plain until a cell is set.
class Row {
public:
    explicit Row(paReportWriter* w) : m_w(w) {}
    // Must come before the cells of a row, since it puts all the colours back to plain and would
    // undo one set by cell(). Without it a colour from the row before could stay on a column that
    // this row leaves alone.
    void begin() {
        for (int c = 0; c < kColumnCount; ++c)
            m_w->setColumnColour(c, kPlain);
    }
    // Formats into a buffer of one cell, so a longer text is cut at kCellSize - 1 characters
    // instead of overrunning. The format attribute counts the hidden this pointer as argument 1,
    // which makes the format argument 4 and its values start at 5.
    void cell(int column, int colour, const char* format, ...) __attribute__((format(printf, 4, 5))) {
        char t[paReportWriter::kCellSize];
        va_list a;
        va_start(a, format);
        vsnprintf(t, sizeof t, format, a);
        va_end(a);
        m_w->setColumnColour(column, colour);
        m_w->setCell(column, t);
    }
    // Cells set since begin() go out together as one row; the time has to be set before
    // writeRow().
    void end(int64_t time) {
        m_w->setTime(time);
        m_w->writeRow();
    }
    // A row of one cell.
    void one(int64_t time, int column, int colour, const char* text) {
        begin();
        cell(column, colour, "%s", text);
        end(time);
    }

private:
    // Borrowed from the caller, not owned.
    paReportWriter* m_w;
};

// Indexed by the low two bits of a status code; the argument is the device number.
const char* const kStatusTexts[4] = {"Slv_Stat_%02d: None Device(00b)", "Slv_Stat_%02d: Attach_OK(01b)",
                                     "Slv_Stat_%02d: Alert(10b)", "Slv_Stat_%02d: Reserved(11b)"};
// Indexed by BREQ * 2 + BREL, so BREQ 1 with BREL 0 gives entry 2, Monitor Request.
const char* const kBusTexts[4] = {"Master (BREQ: %Xh, BREL: %Xh)", "Illegal (BREQ: %Xh, BREL: %Xh)",
                                  "Monitor Request (BREQ: %Xh, BREL: %Xh)",
                                  "Monitor Keep (BREQ: %Xh, BREL: %Xh)"};

} // namespace

// Starts an empty frame at this position. The status and reserved arrays are left as they are,
// because their counts drop to 0 and readers stop at the count. Port widths and register memory
// belong to the decoder and are not touched, as they must outlast a frame.
void SoundWireFrameSummary::reset(int64_t at) {
    position = at;
    open = true;
    preq = opcode = ssp = breq = brel = staticSync = phySync = dynamicSync = 0;
    device = registerAddress = registerData = parity = nak = ack = response = 0;
    hasResponse = false;
    reservedCount = statusCount = 0;
    headerStart.clear();
    headerStop.clear();
    headerRate.clear();
    samples.clear();
    flows.clear();
    packetRows.clear();
    packetRowCount = packetColumnCount = 0;
}

// Sorts one detail code into the frame. `value` is the low 24 bits and `code` the whole word,
// needed where the fields reach into the kind byte. A single field that comes twice in a frame
// keeps the later value, while samples, flows and headers are appended in order of arrival, an
// order writeFrameRows relies on. Unknown kinds are ignored.
void VkSoundWire::collectFrameCode(SoundWireFrameSummary& s, uint32_t kind, uint32_t value, uint32_t code) {
    switch (kind) {
    case kPreq:
        s.preq = value;
        return;
    case kOpcode:
        s.opcode = value;
        return;
    case kReserved:
        // The list keeps its first entries.
        if (s.reservedCount < SoundWireFrameSummary::kReservedValues)
            s.reserved[s.reservedCount++] = value;
        return;
    case kSsp:
        s.ssp = value;
        return;
    case kBreq:
        s.breq = value;
        return;
    case kBrel:
        s.brel = value;
        return;
    case kStaticSync:
        s.staticSync = value;
        return;
    case kPhySync:
        s.phySync = value;
        return;
    case kDynamicSync:
        s.dynamicSync = value;
        return;
    case kDeviceAddress:
        s.device = value;
        return;
    case kRegisterAddress:
        s.registerAddress = value;
        return;
    case kRegisterData:
        s.registerData = value;
        return;
    case kParity:
        // Both bits are kept: the low one is printed as PAR, and the pair decides whether the
        // report shows a parity error.
        s.parity = value & 3;
        return;
    case kNak:
        s.nak = value & 1;
        return;
    case kAck:
        s.ack = value & 1;
        return;
    case 0xA4:
        s.response = value & 3;
        s.hasResponse = true;
        return;
    // Width and flow control of one data port. It has to arrive before the samples of that port,
    // which copy both from these tables, and it holds for later frames until another such code
    // replaces it.
    case 0x1F: {
        // The nine bits are bank * 192 + device * 16 + port. Bank 1, device 2, port 3 gives 192 +
        // 32 + 3 = 227.
        const uint32_t port = (code >> 15) & 0x1FF;
        m_portWidths[port] = uint8_t(code & 0xFF);
        m_portFlow[port] = (code & 0x100) != 0;
        return;
    }
    case 0xA1:
    case 0xA2:
    case 0xA3: {
        const int port = int((code >> 15) & 0x1FF);
        // The port number is split back into its parts: 227 gives bank 1, device 35 / 16 = 2 and
        // port 3. The kind is kept because it decides what the two ready bits mean.
        s.flows.push_back({port / 192, (port % 192) / 16, port % 16, kind, code & 3, code});
        return;
    }
    default:
        break;
    }
    // Twelve consecutive kinds, one for each device. The codes are stored in order of arrival, and
    // those past the twelfth are dropped.
    if (kind >= kStatus11 && kind <= kStatus11 + 11) {
        if (s.statusCount < 12)
            s.status[s.statusCount++] = code;
    } else if ((kind & 0xF0) == 0x30) {
        // The start sits in the low half of the kind byte, so the whole code is needed here. For
        // example 0x3170BB80 gives start 1, stop 7 and a rate of 0xBB80 = 48000.
        s.headerStart.push_back(int((code >> 24) & 15));
        s.headerStop.push_back(int((code >> 20) & 15));
        s.headerRate.push_back(int(code & 0xFFFFF));
    } else if ((kind & 0xF0) == 0x20) {
        // Twelve bits, again partly from the kind byte: the nine-bit port number times 8 plus the
        // channel counted from 0. For example 0x291 = 657 is bank 0, device 657 / 128 = 5, port 82
        // % 16 = 2 and channel 657 % 8 + 1 = 2.
        const int n = int((code >> 16) & 0xFFF);
        const uint32_t v = code & 0xFFFF;
        if (!s.samples.empty()) {
            SoundWireSampleEntry& last = s.samples.back();
            // The lower half of a sample wider than 16 bits: once, so that the
            // next sample of the same channel starts an entry of its own.
            if (last.n == n && last.width > 16 && last.halfPending) {
                // The upper half came first: 0x1234 followed by 0x5600 becomes 0x12345600.
                last.value = last.value << 16 | v;
                last.halfPending = false;
                return;
            }
        }
        // The width is 0 until a code of kind 0x1F has named the port; such samples never wait for
        // a second half, and each code makes an entry.
        const int width = m_portWidths[(n / 8) & 0x1FF];
        s.samples.push_back({n, n / 1536, (n % 1536) / 128, (n / 8) % 16, n % 8 + 1, v, width,
                             m_portFlow[(n / 8) & 0x1FF], width > 16});
    }
}

// Writes the rows of one gathered frame, all at the frame's position: opcode and sync, then the
// control word as its opcode lays it out, then payload and packet table if they are switched on.
// It must be called in time order, because the register texts depend on Reads and Writes seen
// earlier.
void VkSoundWire::writeFrameRows(paReportWriter* w, const SoundWireFrameSummary& s) {
    // A hidden Ping leaves out its whole frame, payload and packet rows included.
    if (m_hidePing && s.opcode == kPing)
        return;
    Row row(w);
    const int64_t t = s.position;
    row.begin();
    if (s.opcode == kPing)
        row.cell(kOpcodeColumn, 0, "Ping(%01Xh)", s.opcode);
    else if (s.opcode == kRead)
        row.cell(kOpcodeColumn, 0, "Read(%01Xh)", s.opcode);
    else if (s.opcode == kWrite)
        row.cell(kOpcodeColumn, 0, "Write(%01Xh)", s.opcode);
    else
        row.cell(kOpcodeColumn, 6, "Reserved(%01Xh)", s.opcode);
    // Shows the place in the sequence first and the raw value in brackets: the value 9 reads "8
    // (9h)".
    row.cell(kSyncColumn, 10, "%d (%Xh)", kDynamicSyncIndex[s.dynamicSync & 15], s.dynamicSync & 15);
    row.end(t);
    row.begin();
    row.cell(kControlColumn, 4, "Ping Req: %d", s.preq);
    row.end(t);

    // The colour for a good sync is a parameter because Read and Write rows use 11 and Ping rows
    // 4; an error is 14 in both.
    const auto staticSyncRow = [&](int okColour) {
        row.begin();
        if (s.staticSync == kSyncByte)
            row.cell(kControlColumn, okColour, "Static Sync: OK");
        else
            row.cell(kControlColumn, 14, "Static Sync: Error(%02Xh)", s.staticSync);
        row.end(t);
    };
    // Shared by the Read, Write and Ping branches. The two response bits choose the text, and
    // response 2, Command_Failed, also takes the error colour.
    const auto responseRow = [&] {
        static const char* const texts[4] = {
            "Command_Ignored( PAR: %d, NAK: %d, ACK: %d)", "Command_OK( PAR: %d, NAK: %d, ACK: %d)",
            "Command_Failed( PAR: %d, NAK: %d, ACK: %d)", "Command_Aborted( PAR: %d, NAK: %d, ACK: %d)"};
        const int r = int(s.response & 3);
        row.begin();
        char text[128];
        // The format comes from a table, so the text is built here and passed on through "%s",
        // which keeps the format check of cell() useful.
        snprintf(text, sizeof text, texts[r], int(s.parity & 1), int(s.nak), int(s.ack));
        row.cell(kControlColumn, r == 2 ? 14 : 11, "%s", text);
        // The two parity bits must agree: 0 and 3 pass, 1 and 2 are an error. With 2 the row reads
        // PAR: 0 and still shows the error.
        if (s.parity == 1 || s.parity == 2)
            row.cell(kInfoColumn, 14, "Parity Error");
        row.end(t);
    };

    if (s.opcode == kRead || s.opcode == kWrite) {
        staticSyncRow(11);
        row.begin();
        // Four bits: 0 to 11 are single devices, 12 and 13 groups, 14 is reserved and 15 addresses
        // all devices.
        const uint32_t d = s.device & 15;
        if (d <= 11)
            row.cell(kControlColumn, 13, "Device_%d (%Xh)", int(d), d);
        else if (d <= 13)
            row.cell(kControlColumn, 13, "Group_%d (%Xh)", int(d), d);
        else if (d == 14)
            row.cell(kControlColumn, 13, "Reserved (%Xh)", d);
        else
            row.cell(kControlColumn, 13, "All Device (%Xh)", d);
        row.end(t);
        char name[SoundWireRegisterTexts::kTextSize];
        char lines[SoundWireRegisterTexts::kMaxLines][SoundWireRegisterTexts::kTextSize] = {};
        const uint32_t a = s.registerAddress & 0xFFFF;
        // The opcode less 2 is the access that describe() expects, 0 for Read and 1 for Write. The
        // address goes in whole and as its two bytes, so 0x0346 is also passed as 0x03 and 0x46.
        const int n = registerTexts.describe(int(d), int(s.opcode) - 2, a, a >> 8, a & 0xFF,
                                             s.registerData & 0xFF, name, lines);
        row.one(t, kControlColumn, 9, name);
        row.begin();
        row.cell(kRegColumn, 5, "%02Xh", s.registerData & 0xFF);
        row.end(t);
        // Only a count that fits the lines array is used; with 0 lines the raw data byte above
        // stands alone.
        if (n >= 1 && n <= SoundWireRegisterTexts::kMaxLines)
            for (int i = 0; i < n; ++i)
                row.one(t, kRegColumn, 1, lines[i]);
        responseRow();
    } else if (s.opcode == kPing) {
        row.begin();
        // A Ping shows the first reserved value only, or 0 if the frame brought none.
        row.cell(kControlColumn, 6, "Reserved: %01Xh", s.reservedCount > 0 ? s.reserved[0] : 0u);
        row.end(t);
        row.begin();
        row.cell(kControlColumn, 4, "Stream Synchronization Point: %d", s.ssp);
        row.end(t);
        row.begin();
        char text[96];
        // Masking both bits keeps the index within the four texts; the values themselves are
        // printed as they came.
        snprintf(text, sizeof text, kBusTexts[(s.breq & 1) * 2 + (s.brel & 1)], s.breq, s.brel);
        row.cell(kControlColumn, 4, "%s", text);
        row.end(t);
        row.one(t, kControlColumn, 4, s.phySync ? "PHY Sync: High" : "PHY Sync: Basic");
        staticSyncRow(4);
        responseRow();
        // The codes are matched to devices by their place alone, so an incomplete set is not
        // shown: one missing code would shift the devices after it.
        if (s.statusCount == 12)
            for (int p = 0; p < 12; ++p) {
                const uint32_t c = s.status[11 - p]; // peripheral 0 came last
                char text[64];
                snprintf(text, sizeof text, kStatusTexts[c & 3], p);
                row.one(t, kSlaveColumn, 3, text);
            }
    } else {
        // Any other opcode has no known layout, so each reserved value gets a row and there is no
        // sync, address or response row.
        for (int i = 0; i < s.reservedCount; ++i) {
            row.begin();
            row.cell(kControlColumn, 6, "Reserved(%01Xh)", s.reserved[i]);
            row.end(t);
        }
    }

    if (m_payload) {
        size_t nextFlow = 0;
        // Counts the runs of samples from one port and starts at -1, so that the first sample
        // moves it to 0, the first header.
        int changes = -1;
        // One flag for each nine-bit port number: its flow row has been dealt with in this frame.
        // It is cleared at the first sample, so a frame without samples skips the work.
        bool marked[512];
        const SoundWireSampleEntry* previous = nullptr;
        for (size_t i = 0; i < s.samples.size(); ++i) {
            const SoundWireSampleEntry& e = s.samples[i];
            if (i == 0)
                memset(marked, 0, sizeof marked);
            const int port = (e.n / 8) & 0x1FF;
            // The ready bits go above the first sample of a flow-controlled port. Flow entries
            // carry over by order, not by port number: the first such port takes the first entry,
            // the second port the next. If the entries run out, the samples are still listed.
            if (e.flow && !marked[port]) {
                if (nextFlow < s.flows.size()) {
                    const SoundWireFlowEntry& f = s.flows[nextFlow++];
                    row.begin();
                    // The meaning of the bits depends on the kind: 0xA1 has TXReady in bit 0, 0xA2
                    // has RXReady in bit 1, and 0xA3 has RXReady in bit 0 and TXReady in bit 1. So
                    // 0xA3 with bits 2 reads "RXReady: 0, TXReady: 1".
                    if (f.kind == 0xA1)
                        row.cell(kPayloadColumn, 2, "TXReady: %d", int(f.bits & 1));
                    else if (f.kind == 0xA2)
                        row.cell(kPayloadColumn, 2, "RXReady: %d", int(f.bits >> 1 & 1));
                    else
                        row.cell(kPayloadColumn, 2, "RXReady: %d, TXReady: %d", int(f.bits & 1),
                                 int(f.bits >> 1 & 1));
                    row.end(t);
                }
                marked[port] = true;
            }
            row.begin();
            row.cell(kPayloadColumn, 2, "Bank%d Device%d DP%d CH%d: %Xh", e.bank, e.device, e.dataPort,
                     e.channel, e.value);
            // The rate and width appear only where bank, device or port differs from the sample
            // before; a further channel of the same port does not repeat them.
            if (!previous || previous->bank != e.bank || previous->device != e.device ||
                previous->dataPort != e.dataPort) {
                ++changes;
                // Headers are matched by order too. Samples of DP1 CH1, DP1 CH2 and DP2 CH1 make
                // two runs, which take headers 0 and 1. A run without a header shows 0 Hz.
                const int rate = size_t(changes) < s.headerRate.size() ? s.headerRate[size_t(changes)] : 0;
                row.cell(kInfoColumn, 7, "Audio Frequency: %dHz, %d-bit", rate, e.width);
            }
            row.end(t);
            previous = &e;
        }
    }

    if (m_packetTable && s.packetRowCount > 0) {
        for (size_t i = 0; i < s.packetRows.size(); ++i) {
            char text[paReportWriter::kCellSize];
            int k = snprintf(text, sizeof text, "%03d: ", int(i));
            // The highest column bit is printed first, so four columns with the value 10 read "1 0
            // 1 0". The margin of 3 leaves room for a digit, a space and the end mark.
            for (int c = s.packetColumnCount - 1; c >= 0 && k < int(sizeof text) - 3; --c)
                k += snprintf(text + k, sizeof text - size_t(k), "%d ", int((s.packetRows[i] >> c) & 1));
            row.one(t, kInfoColumn, kPlain, text);
        }
        row.begin();
        row.cell(kInfoColumn, kPlain, "Frame size: %d * %d ", s.packetRowCount, s.packetColumnCount);
        row.end(t);
    }
}

// Runs one report pass: reads the options, declares colours and columns, writes the notices, then
// walks the detail codes and their positions side by side. Codes with the same position are
// gathered in m_summary, and a change of position writes the frame.
void VkSoundWire::buildReportRows(paReportWriter* w, DecodeDataSetting* context) {
    if (!w || !context)
        return;
    m_context = context;
    const uint32_t options = uint32_t(context->settingWords[kOptions]);
    const uint32_t selection = uint32_t(context->settingWords[kAudioSelection]);
    const uint32_t shapes = uint32_t(context->settingWords[kFrameShapes]);
    m_hidePing = (options & kHidePing) != 0;
    m_packetTable = (options & kPacketTable) != 0;
    m_payload = (options & kPayload) != 0;
    m_saveTxt = (shapes & kSaveTxt) != 0;
    // A pass on a fresh decoder (stream mode) has no decode to take it from.
    selectorRange(context, rangeSelectors(options), &m_start, &m_end);
    for (int p = 0; p < paReportWriter::kMaxPairs; ++p)
        w->setColourPair(p, vqplugin::textColour(p), vqplugin::backgroundColour(p));
    vqplugin::reportDeclareColumns(w, kColumns);
    Row row(w);
    if (vqplugin::liveModeNoticeNeeded(context, (selection & kPlayback) != 0, (shapes & kSaveWav) != 0,
                                       (selection & kDisplayAudio) != 0 ||
                                           (context->displayFlags & 0x8000) != 0))
        row.one(0, kInfoColumn, kPlain, vqplugin::liveModeNotice());
    // These rows stand at time 0, ahead of the frames.
    for (const std::string& failure : wavFailures)
        row.one(0, kInfoColumn, 14, failure.c_str());

    // Each pass learns the ports anew from the codes, so nothing from an earlier pass may remain.
    memset(m_portWidths, 0, sizeof m_portWidths);
    memset(m_portFlow, 0, sizeof m_portFlow);
    // Both arrays are finished before they are counted and read.
    detailCodes.finish();
    detailPositions.finish();
    // In live mode too the pass ends with the last item held.
    const int64_t items =
        detailCodes.count() < detailPositions.count() ? detailCodes.count() : detailPositions.count();
    SoundWireFrameSummary& s = m_summary;
    // Left open, a frame from an earlier pass would be written at the first new position.
    s.open = false;
    for (int64_t i = 0; i < items; ++i) {
        const int64_t at = detailPositions.at(i);
        // A false result ends the walk, but the frame gathered so far is still written after the
        // loop.
        if (!updateProgress(context, m_start, m_end, at, 1))
            break;
        const uint32_t code = detailCodes.at(i);
        const uint32_t kind = code >> 24;
        // Skipped before the position is looked at, so these codes neither start nor end a frame.
        if (kind == 0 || code == kNoSync)
            continue;
        if (!s.open || at != s.position) {
            if (s.open)
                writeFrameRows(w, s);
            s.reset(at);
        }
        // One row of the packet table takes two items: this one with the frame size and the next
        // with the bits of the row.
        if (kind == 0xFF && m_packetTable) {
            // 256 rows and 16 columns do not fit their fields and read 0 there.
            const int rows = int((code >> 16) & 0xFF), columns = int((code >> 12) & 0xF);
            // For example 0xFF302000 gives 0x30 = 48 rows and 2 columns.
            s.packetRowCount = rows ? rows : 256;
            s.packetColumnCount = columns ? columns : 16;
            if (i + 1 < items) {
                // Moves past the second item, which is plain bits and must not be read as a code.
                s.packetRows.push_back(detailCodes.at(++i));
            }
            continue;
        }
        collectFrameCode(s, kind, code & 0xFFFFFF, code);
    }
    // No change of position follows the last frame, so it is written here.
    if (s.open)
        writeFrameRows(w, s);
    s.open = false;
    deletePortFiles();
}

// Makes the text and colour of one item. The 64-bit argument is either a single code or, with
// VQ_DISPLAY_CODE_LIST set, the address of a code list. Returns 1 with a text, or 0 for bad
// arguments, an empty list or an unknown kind.
int32_t soundwire::dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const bool shortTexts = (context->displayFlags & 0x400) != 0;
    uint32_t single = uint32_t(codeOrList);
    const uint32_t* codes = &single;
    int count = 1;
    if (context->displayFlags & VQ_DISPLAY_CODE_LIST) {
        const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(codeOrList));
        if (!list)
            return 0;
        // No more codes than the record holds.
        count = list->count < 0 ? 0 : list->count > 31 ? 31 : list->count;
        codes = list->codes;
    }
    // The text must start empty, because short values are appended to what is there.
    text[0] = 0;
    context->colourValid = 24;
    int colour = 0;
    // In a list the colour is that of the last code. Long texts overwrite each other, so the last
    // one stands, while short values join up: opcode 2 and device 3 give "RD 3h" when short but
    // "DevAddr: 3h" when long.
    for (int k = 0; k < count; ++k) {
        const uint32_t code = codes[k], kind = code >> 24, v = code & 0xFFFFFF;
        char label[64] = "", value[64] = "";
        bool replaces = false;
        switch (kind) {
        case kPreq:
            snprintf(label, sizeof label, "PREQ: ");
            snprintf(value, sizeof value, "%d", int(v));
            colour = 6;
            break;
        case kOpcode: {
            const char* name = v == 0 ? "Ping " : v == 2 ? "RD " : v == 3 ? "WR " : "Reserved ";
            colour = v == 0 ? 2 : v == 2 ? 3 : v == 3 ? 4 : 0;
            snprintf(label, sizeof label, "%s", name);
            snprintf(value, sizeof value, "(%01X)", v);
            // The short form is the name without the number, and it starts the text afresh.
            replaces = true;
            break;
        }
        case kReserved:
        case kSsp:
        case kBreq:
        case kBrel:
        case kPhySync:
        case kNak:
        case kAck:
            snprintf(label, sizeof label, "%s",
                     kind == kReserved  ? "Reserved: "
                     : kind == kSsp     ? "SSP: "
                     : kind == kBreq    ? "BREQ: "
                     : kind == kBrel    ? "BREL: "
                     : kind == kPhySync ? "PHY: "
                     : kind == kNak     ? "NAK: "
                                        : "ACK: ");
            snprintf(value, sizeof value, "%d", int(v));
            colour = kind == kReserved ? 0 : kind == kSsp ? 10 : kind == kPhySync ? 7 : kind >= kNak ? 1 : 6;
            break;
        case kStaticSync:
            replaces = true;
            if (v == kSyncByte) {
                snprintf(label, sizeof label, "Static: OK(%02Xh)", v);
                snprintf(value, sizeof value, "OK");
                colour = 11;
            } else {
                snprintf(label, sizeof label, "Static: Error(%02Xh)", v);
                snprintf(value, sizeof value, "Err");
                colour = 14;
            }
            break;
        case kDynamicSync:
            replaces = true;
            snprintf(label, sizeof label, "Dynamic: %d(%Xh)", kDynamicSyncIndex[v & 15], v & 15);
            snprintf(value, sizeof value, "%d", kDynamicSyncIndex[v & 15]);
            colour = 9;
            break;
        case kDeviceAddress:
            snprintf(label, sizeof label, "DevAddr: ");
            snprintf(value, sizeof value, "%01Xh", v);
            colour = 5;
            break;
        // No text of its own, just a colour.
        case 0xA4:
            colour = 15;
            break;
        case 0xA5:
            replaces = true;
            snprintf(label, sizeof label, "NONE SYNC");
            snprintf(value, sizeof value, "NONE SYNC");
            colour = 0;
            break;
        case kRegisterData:
            snprintf(label, sizeof label, "RegData: ");
            snprintf(value, sizeof value, "%02Xh", v);
            colour = 10;
            break;
        case kRegisterAddress:
            snprintf(label, sizeof label, "RegAddr: ");
            snprintf(value, sizeof value, "%04Xh", v);
            colour = 12;
            break;
        case kParity:
            snprintf(label, sizeof label, "PAR: ");
            snprintf(value, sizeof value, "%d", int(v & 1));
            colour = 1;
            break;
        default:
            if (kind >= kStatus11 && kind <= kStatus11 + 11) {
                // The kinds run downwards in device number: kStatus11 is device 11 and kStatus11 +
                // 3 is device 8.
                snprintf(label, sizeof label, "Slv_Stat_%02d:", int(11 - (kind - kStatus11)));
                snprintf(value, sizeof value, "%d", int(v));
                colour = 13;
                break;
            }
            // An unknown kind gives up the whole item, even if earlier codes in the list had made
            // a text.
            context->colourValid = 0;
            return 0;
        }
        if (kind == kStaticSync || kind == kDynamicSync || kind == 0xA5) {
            // Whole texts: the long one stands in the label.
            snprintf(text, size_t(size), "%s", shortTexts ? value : label);
        } else if (!shortTexts) {
            snprintf(text, size_t(size), "%s%s", label, value);
        } else if (replaces) {
            snprintf(text, size_t(size), "%s", label);
        } else {
            // The text always ends within `size`, so at least one byte is left for the end mark
            // and a value that does not fit is cut.
            const size_t n = strlen(text);
            snprintf(text + n, size_t(size) - n, "%s", value);
        }
    }
    // An empty list never reached the switch, so the colour mark set above is taken back.
    if (count == 0) {
        context->colourValid = 0;
        return 0;
    }
    vqplugin::setItemColours(context, colour);
    return 1;
}

// The same names the report declares; the settings have no influence on them.
int32_t soundwire::reportColumns(const DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kColumns, kColumnCount) ? 1 : 0;
}
