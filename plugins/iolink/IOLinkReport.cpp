// The IO-Link report pass: the characters cut into M-sequences (a master
// message and the device reply after it), both checksums, process and
// on-request data placed by M-sequence type, ISDUs and events gathered
// across M-sequences, and the rows of the Frame, ISDU and Event modes.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/iolink/IOLinkColumns.h"
#include "plugins/iolink/IOLinkOverview.h"
#include "plugins/iolink/VkIOLink.h"

#include <cstdio>
#include <cstring>
#include <new>

using namespace iolink;

namespace iolink {

namespace {

// Cells are written by column number, so the order in these lists is what the literal numbers in
// the row code refer to. Moving a name means changing those calls, and adding one also means
// raising the count in reportColumns.
const char* const kOverviewColumns[] = {"Flags",   "State",      "Type",  "Index",          "Subindex",
                                        "Success", "Error Code", "Speed", "Interpretation", "Payload"};
const char* const kFrameColumns[] = {
    "Access Type", "Channel",         "Address",        "Frame Type", "CKT", "PD Out",
    "OD",          "PD In",           "PD Valid",       "Event Flag", "CKS", "Operate State",
    "COM Speed",   "Master Raw Data", "Device Raw Data"};
const char* const kIsduColumns[] = {"Type",       "IService",       "Length",  "Index",  "Subindex",
                                    "Error Code", "Payload Length", "Payload", "Chkpdu", "Raw Data"};
const char* const kEventColumns[] = {"StatusCode", "ActivatedEvents", "EventCode", "Type",
                                     "Mode",       "Instance",        "Source",    "IsLegacyMode"};

const char* const kAccess[] = {"Access_Write", "Access_Read"};
const char* const kChannels[] = {"Process", "Page", "Diagnosis", "ISDU"};
const char* const kTypes[] = {"Type 0", "Type 1", "Type 2", "reserved"};
const char* const kOperate[] = {"Startup", "Pre-Operate", "Operate"};
const char* const kPdStatus[] = {"Valid", "Invalid"};
const char* const kEventFlag[] = {"No Event", "Event"};

const char* const kKindNames[] = {
    "Reserved",        "No Service",     "Write Requset",  "Read Requset", "Write Response+",
    "Write Response-", "Read Response+", "Read Response-", "IDLE",         "Busy"};
// The order must match kKindNames, which is indexed by these values. isduOverview also compares
// kinds by number: 3, 6 and 7 are the read ones.
enum Kind {
    kReserved,
    kNoService,
    kWriteRequest,
    kReadRequest,
    kWriteOk,
    kWriteFail,
    kReadOk,
    kReadFail,
    kIdleKind,
    kBusy
};

// Sorts the master's I-Service nibble. The three write and three read values differ only in how
// the index is given, which addressing() spells out for the row.
int masterKind(int s) {
    if (s == 0)
        return kNoService;
    if (s >= 1 && s <= 3)
        return kWriteRequest;
    if (s >= 9 && s <= 11)
        return kReadRequest;
    return kReserved;
}
// The same nibble means something else from the device: 5 is a positive write response here, but
// reserved in masterKind. That's why the side must be known first.
int deviceKind(int s) {
    switch (s) {
    case 0:
        return kNoService;
    case 5:
        return kWriteOk;
    case 4:
        return kWriteFail;
    case 13:
        return kReadOk;
    case 12:
        return kReadFail;
    default:
        return kReserved;
    }
}
const char* addressing(int s) {
    switch (s) {
    case 1:
    case 9:
        return "(8_Index)";
    case 2:
    case 10:
        return "(8_Index_Subindex)";
    case 3:
    case 11:
        return "(16_Index_Subindex)";
    default:
        return "";
    }
}

// Indexed by bit number of a Type_1 status octet, bits 0 to 4.
const uint16_t kLegacyCodes[5] = {0xFF80, 0xFF80, 0x6320, 0xFF80, 0xFF10};
const char* const kEventTypes[] = {"Reserved", "Notification", "Warning", "Error"};
const char* const kEventModes[] = {"Reserved", "SINGLE_SHOT", "DISAPPEARS", "APPEARS"};
const char* const kInstances[] = {"Unknown",     "Reserved", "Reserved", "Reserved",
                                  "Application", "Reserved", "Reserved", "Reserved"};
const char* const kSources[] = {"DEVICE", "MASTER"};

// These are palette indexes as well as pair numbers, because reportPass declares pair i with the
// colours of palette entry i.
constexpr int kPairPlain = 7, kPairGood = 11, kPairBad = 14;
// Stands in for the length until the extended length octet arrives. That octet can give at most
// 255, so this value can't be mistaken for a real total.
constexpr int kPendingLength = 1 << 16;

} // namespace

ColumnSet reportColumns(Mode mode) {
    switch (mode) {
    case kFrame:
        return {kFrameColumns, 15};
    case kIsdu:
        return {kIsduColumns, 10};
    case kEvent:
        return {kEventColumns, 8};
    default:
        return {kOverviewColumns, 10};
    }
}

const char* isduKindName(int kind) {
    return kind >= 0 && kind < 10 ? kKindNames[kind] : "";
}

} // namespace iolink

// The working state of one walk over the items. The two octet lists hold just the M-sequence being
// gathered, whereas the ISDU, the event and the Overview fields carry over from one M-sequence to
// the next, since a message is usually spread over several. The helpers write cells into the
// current row, which row() then finishes.
struct VkIOLink::Pass {
    DecodeDataSetting* c = nullptr;
    paReportWriter* w = nullptr;
    Mode mode = kOverview;
    double bitRate = 0;
    int columns = 0;
    int64_t rowTime = 0;
    std::vector<uint8_t> master, device;
    Isdu isdu;
    Event event;
    // Overview: the M-sequence's type, the latest CKS's process-data status,
    // the ISDU row a request opened, the latest event.
    int type = 0;
    bool pdInvalid = false;
    struct OpenRow {
        bool open = false;
        int64_t time = 0;
        int kind = 0;
        uint32_t index = 0, subindex = 0;
    } openRow;
    bool eventSeen = false, eventMaster = false;
    uint8_t eventMasterOctet = 0, eventQualifier = 0;

    // Every column in the pair of a category's palette index (colour word
    // nibble); index 15 has no pair and leaves the plain one.
    void category(int nibble) {
        // With a colour word of 0x4321, nibble 2 picks pair 3.
        const int pair = int((uint32_t(c->settingWords[kColourWord]) >> (4 * nibble)) & 15);
        for (int i = 0; i < columns; ++i)
            w->setColumnColour(i, pair);
    }
    // The cells shared by the Overview rows. The M-sequence type serves as the state's index; type
    // 3 has no entry in kOperate and leaves the cell unset.
    void common() {
        if (type < 3)
            cell(1, kOperate[type]);
        cell(5, pdInvalid ? "X" : "O");
        cell(7, comSpeed(bitRate));
    }

    std::string octet(uint32_t v, uint32_t radix, int width, uint32_t flags) const {
        char t[64] = {};
        vqplugin::formatValue(flags, v, radix, width, t, sizeof t, nullptr);
        return t;
    }
    // Every octet's text in the host's radix with its blank, made once a pass.
    struct OctetText {
        char text[62];
        uint8_t length;
    };
    OctetText octetTexts[256];
    // Must run before any row that shows octets, as octetText and appendOctets only copy from this
    // table. Longer texts are cut to 61 characters plus the closing zero, so the length fits its
    // one octet.
    void makeOctetTexts() {
        for (uint32_t v = 0; v < 256; ++v) {
            const std::string t = octet(v, c->displayRadix, 8, c->displayFlags) + " ";
            const size_t n = t.size() < sizeof octetTexts[v].text ? t.size() : sizeof octetTexts[v].text - 1;
            memcpy(octetTexts[v].text, t.data(), n);
            octetTexts[v].text[n] = 0;
            octetTexts[v].length = uint8_t(n);
        }
    }
    // An octet in the host's radix, followed by a blank.
    std::string octetText(uint8_t v) const { return std::string(octetTexts[v].text, octetTexts[v].length); }
    void appendOctets(std::string& s, const uint8_t* v, int n) const {
        for (int k = 0; k < n; ++k)
            s.append(octetTexts[v[k]].text, octetTexts[v[k]].length);
    }
    std::string octets(const uint8_t* v, int n) const {
        std::string s;
        appendOctets(s, v, n);
        return s;
    }
    std::string octets(const std::vector<uint8_t>& v) const { return octets(v.data(), int(v.size())); }
    std::string decimal(uint32_t v, int width) const { return octet(v, VQ_RADIX_DEC, width, 0); }
    void cell(int column, const std::string& text) { w->setCell(column, text.c_str(), text.size()); }
    void cell(int column, const char* text) { w->setCell(column, text); }
    // Writes the row and takes every column back to the plain pair.
    void row() {
        w->setTime(rowTime);
        w->writeRow();
        for (int i = 0; i < columns; ++i)
            w->setColumnColour(i, kPairPlain);
    }
};

namespace {
// The cap is what lets mSequence copy either list into a 256-octet buffer. Overwriting the last
// slot keeps back() the latest octet received, which mSequence takes for the device's checksum
// octet.
void pushOctet(std::vector<uint8_t>& list, uint8_t v) {
    // Further octets overwrite the last slot.
    if (list.size() < 256)
        list.push_back(v);
    else
        list.back() = v;
}
} // namespace

void VkIOLink::buildReport(DecodeDataSetting* c, double bitRate) {
    ownReport.close();
    paReportWriter* writer = new (std::nothrow) paReportWriter;
    if (!writer)
        return;
    const int64_t rows = positions[0].count() - 2;
    if (writer->open(c, rows > 0 ? rows : 0, false))
        reportPass(writer, c, bitRate);
    // Runs even if open failed, so ownReport takes whatever finish gives in both cases. When the
    // writer can't be allocated, the old report has already been closed and none replaces it.
    ownReport = writer->finish();
    delete writer;
}

void VkIOLink::reportPass(paReportWriter* w, DecodeDataSetting* c, double bitRate) {
    Pass p;
    p.c = c;
    p.w = w;
    p.mode = reportMode(c);
    p.bitRate = bitRate;
    const ColumnSet set = reportColumns(p.mode);
    p.columns = set.count;
    for (int i = 0; i < set.count; ++i)
        w->setColumnName(i, set.names[i]);
    // The host's reader holds the default pair and 15 more: palette index 15 has no pair.
    for (int i = 0; i < paReportWriter::kMaxPairs; ++i)
        w->setColourPair(i, vqplugin::textColour(i), vqplugin::backgroundColour(i));
    for (int i = 0; i < set.count; ++i)
        w->setColumnColour(i, kPairPlain);
    w->writeHeader();
    p.makeOctetTexts();

    int64_t start, end;
    iolink::rangeBounds(c, &start, &end);
    const double span = double(end - start);
    const int64_t n = codes[0].count();
    uint32_t charMarks = 0;
    // An empty or reversed range would divide by zero in the progress below. The header is already
    // written by now, so the report then has its columns but no rows.
    if (!(span > 0))
        return;
    // Finished arrays in memory are read straight; a host stream goes through at().
    const uint32_t* codeView = codes[0].isStream() ? nullptr : codes[0].view();
    // The view is used only if there is a position for each code; otherwise posView[i] could read
    // past its end.
    const int64_t* posView =
        positions[0].isStream() || positions[0].count() < n ? nullptr : positions[0].view();
    for (int64_t i = 1; i < n; ++i) {
        const int64_t pos = posView ? posView[i] : positions[0].at(i);
        // The positions only rise, so the last item still sets the final word.
        if ((i & 255) == 1 || i == n - 1) {
            // Looked at on items 1, 257, 513 and so on, and on the last. A quarter of the way
            // through the range gives 500 + 250 = 750. The word is only ever raised, and values
            // above VQ_PROGRESS_MAX are skipped, not clamped.
            const int32_t pr = int32_t(500 + 1000.0 * double(pos - start) / span);
            if (pr > progressWord(c) && pr <= VQ_PROGRESS_MAX)
                setProgressWord(c, pr);
            if (abortRequested(c))
                return;
        }
        const uint32_t code = codeView ? codeView[i] : codes[0].at(i);
        // The mask leaves out bit 29 and the low 24 bits, so neither marks nor data there can
        // disturb the comparison of kinds.
        const uint32_t kind = code & 0xDF000000u;
        if (kind == kStart || kind == kBreakStart)
            charMarks = code & (kResponse | kMessageStart);
        // The closing idle at the range end ends the last M-sequence.
        const bool isEnd = i == n - 1 && (kind == kIdleLong || kind == kIdleShort) && pos == end;
        if (kind != kData && !isEnd)
            continue;
        // The start bit's marks: a data code's bit 1 may be a parity error.
        const bool messageStart = isEnd || ((charMarks & kMessageStart) && !(charMarks & kResponse));
        // Done before the current octet is stored, since that octet already belongs to the next
        // M-sequence. The test for an empty list also guarantees mSequence its first octet.
        if (messageStart && !p.master.empty()) {
            mSequence(p);
            p.master.clear();
            p.device.clear();
        }
        if (isEnd)
            break;
        if (p.master.empty())
            p.rowTime = pos;
        // The character sits in bits 4 to 11, and the cast drops what lies above. Which list it
        // joins follows the data code's own response mark, not the start bit's.
        pushOctet((code & kResponse) ? p.device : p.master, uint8_t(code >> 4));
    }
}

namespace {
// Up to 256 octets in place: an M-sequence holds no more.
struct Octets {
    uint8_t v[256];
    int n = 0;
    bool empty() const { return n == 0; }
};
} // namespace

// Takes one M-sequence apart in a fixed order: the header octets and checksums, the placing of the
// data, then the ISDU or event it contributes to, and last the row of the Overview or Frame mode.
// The master list must not be empty. ISDU and Event rows are written on the way, by the methods
// called from here.
void VkIOLink::mSequence(Pass& p) {
    const std::vector<uint8_t>& m = p.master;
    const std::vector<uint8_t>& d = p.device;
    const int mn = int(m.size()), dn = int(d.size());
    // For 0xA2, bit 7 says read, bits 5 and 6 give channel 1, the page, and the low five bits give
    // address 2.
    const uint8_t mc = m[0];
    const bool read = mc & 0x80;
    const int channel = (mc >> 5) & 3;
    const int address = mc & 31;
    // A message of one octet has no CKT. It counts as type 0, its data is empty and its checksum
    // cell stays unset.
    const bool hasCkt = mn >= 2;
    const uint8_t ckt = hasCkt ? m[1] : 0;
    const int type = ckt >> 6;
    // Only the Frame rows show the checksums.
    const bool checks = p.mode == kFrame;
    bool cktOk = true;
    if (checks && hasCkt) {
        uint8_t folded[256];
        memcpy(folded, m.data(), size_t(mn));
        // The checksum is formed with its own six bits at zero, so they are cleared in a copy
        // while the two type bits stay. The device's last octet gets the same treatment below.
        folded[1] &= 0xC0;
        cktOk = checksum6(folded, mn) == (ckt & 63u);
    }
    const uint8_t* md = m.data() + (hasCkt ? 2 : 1);
    const int nm = mn - (hasCkt ? 2 : 1);

    const bool hasCks = dn > 0;
    const uint8_t cks = hasCks ? d.back() : 0;
    const uint8_t* dd = d.data();
    bool cksOk = true;
    if (checks && hasCks) {
        uint8_t f[256];
        memcpy(f, dd, size_t(dn - 1));
        f[dn - 1] = cks & 0xC0;
        cksOk = checksum6(f, dn) == (cks & 63u);
    }
    const int nd = hasCks ? dn - 1 : 0;
    p.type = type;
    // Kept from the last reply when the device doesn't answer, so Overview rows go on showing the
    // latest known status.
    if (hasCks)
        p.pdInvalid = (cks >> 6) & 1;

    Octets pdOut, masterOd, pdIn, deviceOd;
    // The octets in range in one copy.
    auto put = [](Octets& to, const uint8_t* from, int fromCount, int first, int count) {
        const int end = first + count < fromCount ? first + count : fromCount;
        if (end > first) {
            memcpy(to.v + to.n, from + first, size_t(end - first));
            to.n += end - first;
        }
    };
    // Places the master's data. Type 0 carries only on-request data; type 1 carries process data
    // only in a two-octet write on the process channel that the device answers with nothing but
    // its checksum octet. Type 3 places nothing, though its octets still show in the raw columns.
    switch (type) {
    case 0:
        put(masterOd, md, nm, 0, nm);
        break;
    case 1:
        if (channel == 0 && nm == 2 && !read && hasCks && nd == 0)
            put(pdOut, md, nm, 0, nm);
        else
            put(masterOd, md, nm, 0, nm);
        break;
    case 2:
        if (read) {
            put(pdOut, md, nm, 0, nm);
        } else {
            // On a write the last two octets are on-request data and those before them process
            // data: five octets split into 3 and 2. With two or fewer, all are on-request data.
            const int pd = nm > 2 ? nm - 2 : 0;
            put(pdOut, md, nm, 0, pd);
            put(masterOd, md, nm, pd, nm - pd);
        }
        break;
    default:
        break;
    }
    // Places the device's data, the counterpart of the switch above. In type 1 a two-octet answer
    // to a process read without master data is process data.
    switch (type) {
    case 0:
        put(deviceOd, dd, nd, 0, nd);
        break;
    case 1:
        if (channel == 0 && nm == 0 && read && nd == 2)
            put(pdIn, dd, nd, 0, nd);
        else if (!(channel == 0 && nm == 2 && !read && nd == 0))
            put(deviceOd, dd, nd, 0, nd);
        break;
    case 2:
        if (!read) {
            put(pdIn, dd, nd, 0, nd);
        } else {
            // The device sends its on-request data first, the reverse of the master's order, so
            // five octets on a read split into 2 on-request and 3 process data.
            const int od = nd < 2 ? nd : 2;
            put(deviceOd, dd, nd, 0, od);
            put(pdIn, dd, nd, od, nd - od);
        }
        break;
    default:
        break;
    }

    if (channel == 3) {
        // An ISDU belongs to one side until it is finished. While the device's is being gathered,
        // master octets are passed over, and once the master's has begun, the device's octets are
        // left out until isduComplete has reset the record.
        if (p.isdu.side != Isdu::kDevice)
            isduOctets(p, Isdu::kMaster, masterOd.v, masterOd.n);
        if (p.isdu.side != Isdu::kMaster || p.isdu.count == 0)
            isduOctets(p, Isdu::kDevice, deviceOd.v, deviceOd.n);
        isduComplete(p);
    } else if (channel == 2) {
        // Events follow the same rule: a single master octet or four device octets make one, and
        // the side that began keeps the other out until eventOctet resets the record.
        if (!masterOd.empty() && p.event.deviceCount == 0 && p.event.masterCount < 1)
            eventOctet(p, true, masterOd.v);
        else if (!deviceOd.empty() && p.event.masterCount == 0 && p.event.deviceCount < 4)
            eventOctet(p, false, deviceOd.v);
    }

    if (p.mode == kOverview) {
        if (channel == 1) {
            // The page value: the master's first data octet, else the device's.
            const bool has = nm > 0 || nd > 0;
            const uint8_t v = nm > 0 ? md[0] : nd > 0 ? dd[0] : 0;
            // The two command addresses take colour nibble 1 and the [CMD] flag; the other page
            // addresses take nibble 0.
            const bool command = address == 0 || address == 15;
            p.category(command ? 1 : 0);
            p.cell(0, command ? "[DP] [CMD]" : "[DP] ");
            p.common();
            p.cell(2, read ? "READ_SUBINDEX" : "WRITE_SUBINDEX");
            p.cell(3, "0");
            // Address 31 gives 32, which five bits would not hold.
            p.cell(4, std::to_string(address + 1) + "(DP)");
            p.cell(8, pageInterpretation(address, v));
            if (has)
                p.cell(9, p.octetText(v));
            p.row();
        } else if (channel == 2 && p.eventSeen) {
            static const char* const modes[] = {"Reserved", "SINGLE_SHOT", "DISAPPEARS", "APPEARS"};
            // eventSeen is never cleared during the pass. After the first complete event, each
            // M-sequence on the diagnosis channel writes a row, repeating the latest event until
            // another is complete.
            p.category(3);
            p.cell(0, p.eventMaster ? "[EV C]" : "[EV]");
            p.common();
            p.cell(2, p.eventMaster
                          ? std::string("Event_") + ((p.eventMasterOctet & 0x80) ? "Error" : "Confirm")
                          : std::string(modes[(p.eventQualifier >> 6) & 3]));
            p.row();
        }
        // The Overview's ISDU rows don't come from here: isduComplete has already written them
        // above.
        return;
    }
    if (p.mode != kFrame)
        return;
    paReportWriter* w = p.w;
    // One cell shows the on-request data of both sides, the master's first.
    std::string odText = p.octets(masterOd.v, masterOd.n);
    p.appendOctets(odText, deviceOd.v, deviceOd.n);
    const std::string masterRaw = p.octets(m), deviceRaw = p.octets(d);
    p.cell(0, kAccess[read ? 1 : 0]);
    p.cell(1, kChannels[channel]);
    p.cell(2, p.decimal(uint32_t(address), 5));
    p.cell(3, kTypes[type]);
    if (hasCkt) {
        p.cell(4, p.decimal(ckt & 63u, 6) + (cktOk ? "" : "(Error)"));
        w->setColumnColour(4, cktOk ? kPairGood : kPairBad);
    }
    p.cell(5, p.octets(pdOut.v, pdOut.n));
    // A text of 256 characters or more leaves the cell empty and isn't cut. The raw data cells
    // below follow the same rule.
    p.cell(6, odText.size() < 256 ? odText : std::string());
    p.cell(7, p.octets(pdIn.v, pdIn.n));
    if (hasCks) {
        p.cell(8, kPdStatus[(cks >> 6) & 1]);
        p.cell(9, kEventFlag[(cks >> 7) & 1]);
        p.cell(10, p.decimal(cks & 63u, 6) + (cksOk ? "" : "(Error)"));
        w->setColumnColour(10, cksOk ? kPairGood : kPairBad);
    }
    if (type < 3)
        p.cell(11, kOperate[type]);
    p.cell(12, comSpeed(p.bitRate));
    p.cell(13, masterRaw.size() < 256 ? masterRaw : std::string());
    p.cell(14, deviceRaw.size() < 256 ? deviceRaw : std::string());
    p.row();
}

// Adds one side's octets to the ISDU being gathered. It only collects: interpreting and resetting
// are left to isduComplete, so octets beyond the announced length are skipped here and don't start
// a new ISDU.
void VkIOLink::isduOctets(Pass& p, Isdu::Side side, const uint8_t* od, int count) {
    Isdu& s = p.isdu;
    // Only the ISDU rows show the raw octets.
    const bool keepRaw = p.mode == kIsdu;
    for (int k = 0; k < count; ++k) {
        const uint8_t o = od[k];
        // The first octet fixes the side, the service and the length. From the master, 0x93 means
        // service 9, a read with one index octet, and 3 octets in all.
        if (s.count == 0) {
            s.side = side;
            s.iService = o >> 4;
            s.lengthNibble = o & 15;
            s.kind = side == Isdu::kMaster ? masterKind(s.iService) : deviceKind(s.iService);
            if (side == Isdu::kMaster) {
                // Folds the read services 9 to 11 onto the write services 1 to 3, which use the
                // same addressing: 1 has one index octet, 2 adds a subindex, 3 has two index
                // octets and a subindex.
                const int a = s.iService == 9 ? 1 : s.iService == 10 ? 2 : s.iService == 11 ? 3 : s.iService;
                s.indexOctets = a == 1 || a == 2 ? 1 : a == 3 ? 2 : 0;
                s.subindexOctets = a == 2 || a == 3 ? 1 : 0;
            }
            // Length 1: the extended length follows.
            s.total = s.lengthNibble == 1 ? kPendingLength : s.lengthNibble;
            s.xorValue = o;
            if (keepRaw)
                p.appendOctets(s.raw, &o, 1);
            s.octets[0] = o;
            s.count = 1;
            continue;
        }
        // This octet replaces the pending total and then goes on to be counted, stored and
        // included in the check like any other. The total covers the whole ISDU, its first octet
        // and this one included.
        if (s.count == 1 && s.lengthNibble == 1 && s.extendedLength < 0) {
            s.extendedLength = o;
            s.total = o;
        } else if (s.count >= s.total) {
            // A device "No Service" keeps showing what follows.
            if (keepRaw && s.side == Isdu::kDevice && s.kind == kNoService)
                p.appendOctets(s.raw, &o, 1);
            continue;
        }
        // Running over the check octet too brings a correct ISDU to zero: 0x93 ^ 0x10 = 0x83, and
        // with the check octet 0x83 the result is 0.
        s.xorValue ^= o;
        if (keepRaw)
            p.appendOctets(s.raw, &o, 1);
        if (s.count < 256)
            s.octets[s.count++] = o;
    }
}

// Called after each M-sequence on the ISDU channel. Returns with the record untouched while octets
// are missing; otherwise it interprets the ISDU, writes the row of the current mode and resets the
// record.
void VkIOLink::isduComplete(Pass& p) {
    Isdu& s = p.isdu;
    if (s.count < 1)
        return;
    // A "No Service" with length 1 is not made to wait for an extended length; it ends with the
    // M-sequence that brought it.
    const bool noServiceCount = s.kind == kNoService && s.lengthNibble == 1;
    // An ISDU longer than the octets kept ends when they are full.
    if (!noServiceCount && s.count < s.total && s.count < 256)
        return;
    const int total = noServiceCount ? s.count : s.total < 256 ? s.total : 256;
    bool parse = true;
    // Two single-octet answers have meanings of their own: 0x00 from the master is idle and 0x01
    // from the device is busy. Neither has fields to take apart.
    if (s.side == Isdu::kMaster && s.kind == kNoService && s.lengthNibble == 0) {
        s.kind = kIdleKind;
        parse = false;
    } else if (s.side == Isdu::kDevice && s.kind == kNoService && s.lengthNibble == 1) {
        s.kind = kBusy;
        parse = false;
    }
    s.payload.clear();
    if (parse) {
        int at = (s.side == Isdu::kMaster ? 1 : 0) + (s.extendedLength >= 0 ? 1 : 0);
        // Stopping before total - 1 keeps the check octet out of the index, the subindex and the
        // payload, even in an ISDU too short for its service. For 0x93 0x10 0x83 the index is
        // taken from 0x10, the payload is empty and 0x83 is the check octet.
        for (int k = 0; k < s.indexOctets && at < total - 1; ++k)
            s.index = s.index * 256 + s.octets[at++];
        for (int k = 0; k < s.subindexOctets && at < total - 1; ++k)
            s.subindex = s.subindex * 256 + s.octets[at++];
        for (; at < total - 1; ++at)
            s.payload.push_back(s.octets[at]);
        // A device's 0x00 has a total of 0, so there is no last octet to read.
        s.chkpdu = total >= 1 ? s.octets[total - 1] : 0;
        s.chkpduValid = s.xorValue == 0;
    } else {
        s.chkpdu = s.octets[s.count - 1];
    }

    if (p.mode == kIsdu && s.kind != kIdleKind && s.kind != kNoService) {
        paReportWriter* w = p.w;
        const bool master = s.side == Isdu::kMaster;
        p.cell(0, master ? "Master" : "Device");
        p.cell(1, std::string(isduKindName(s.kind)) + (master ? addressing(s.iService) : ""));
        p.cell(2, std::to_string(s.kind == kBusy ? s.count + 1 : total));
        if (master) {
            p.cell(3, std::to_string(s.index));
            if (s.subindex != 0)
                p.cell(4, std::to_string(s.subindex));
        }
        if (!s.payload.empty()) {
            p.cell(6, std::to_string(s.payload.size()));
            p.cell(7, p.octets(s.payload));
        }
        p.cell(8, std::to_string(s.chkpdu));
        w->setColumnColour(8, s.kind == kBusy ? kPairPlain : s.chkpduValid ? kPairGood : kPairBad);
        p.cell(9, s.raw);
        p.row();
    }
    // Must come before the reset below, because isduOverview reads the finished ISDU from the
    // pass.
    if (p.mode == kOverview)
        isduOverview(p);
    // The next one expects one index octet and no subindex until its I-Service says otherwise.
    s = Isdu();
}

// Takes one octet per M-sequence, the first of od, which must therefore not be empty. The event is
// complete after one master octet or four device octets.
void VkIOLink::eventOctet(Pass& p, bool master, const uint8_t* od) {
    Event& e = p.event;
    if (master)
        e.master = od[0], e.masterCount = 1;
    else
        e.device[e.deviceCount++] = od[0];
    if (!(e.masterCount == 1 || e.deviceCount == 4))
        return;
    p.eventSeen = true;
    // Copied out because the event record is reset at the end, while mSequence still needs these
    // values for the Overview row.
    p.eventMaster = master;
    p.eventMasterOctet = e.master;
    // A legacy status code stands for a single-shot event.
    p.eventQualifier = master ? 0 : (e.device[0] & 0x80) ? e.device[1] : (e.device[0] & 31) ? 0x40 : 0;
    if (p.mode == kEvent) {
        if (master) {
            p.cell(0, (e.master & 0x80) ? "Error" : "Confirm");
        } else {
            const uint8_t s = e.device[0];
            char t[32];
            // Bit 7 marks a status octet with details, whose qualifier and code follow. Without it
            // the octet itself is all there is to report, although four octets were still awaited.
            if (s & 0x80) {
                int highest = 0;
                // Names the highest event set in the low six bits: 0x85 has bits 0 and 2, so "e3".
                // With none set the text is "e1".
                for (int b = 0; b < 6; ++b)
                    if (s & (1 << b))
                        highest = b + 1;
                snprintf(t, sizeof t, "e%d", highest ? highest : 1);
                // A qualifier of 0xF4 reads as type 3, Error, mode 3, APPEARS, source 0, DEVICE,
                // and instance 4, Application.
                const uint8_t q = e.device[1];
                p.cell(0, "Type_2");
                p.cell(1, t);
                p.cell(2, p.octet(uint32_t(e.device[2]) << 8 | e.device[3], VQ_RADIX_HEX, 16, 0));
                p.cell(3, kEventTypes[(q >> 4) & 3]);
                p.cell(4, kEventModes[(q >> 6) & 3]);
                p.cell(5, kInstances[q & 7]);
                p.cell(6, kSources[(q >> 3) & 1]);
                p.cell(7, "False");
            } else {
                std::string code = p.octet(s & 31u, VQ_RADIX_HEX, 5, 0);
                bool any = false;
                // Later bits overwrite earlier ones, so the highest set bit decides: 0x06 ends
                // with the code of bit 2, 0x6320. With no bit set, the status bits themselves are
                // shown.
                for (int b = 0; b < 5; ++b)
                    if (s & (1 << b)) {
                        code = p.octet(kLegacyCodes[b], VQ_RADIX_HEX, 16, 0);
                        any = true;
                    }
                p.cell(0, "Type_1");
                p.cell(2, code);
                p.cell(3, kEventTypes[any ? 1 : 0]);
                p.cell(4, kEventModes[any ? 1 : 0]);
                p.cell(5, kInstances[any ? 4 : 0]);
                p.cell(7, "True");
            }
        }
        p.row();
    }
    e = Event();
}

// Pairs a request with the answer that brings its data, so that both become a single Overview row.
// It works on the ISDU just finished and on openRow, which outlives the reset of the ISDU.
void VkIOLink::isduOverview(Pass& p) {
    const Isdu& s = p.isdu;
    const bool master = s.side == Isdu::kMaster;
    const bool payload = !s.payload.empty();
    auto access = [](int kind) { return kind == 3 || kind == 6 || kind == 7 ? "READ_" : "WRITE_"; };
    if (!payload) {
        // A request opens the row its answer closes; a device answer without data writes nothing.
        if (master)
            p.openRow = {true, p.rowTime, s.kind, s.index, s.subindex};
        return;
    }
    Pass::OpenRow r = p.openRow;
    // A payload with no request open, such as a write that carries its own data, supplies the
    // row's time, kind and index itself.
    if (!r.open)
        r = {true, p.rowTime, s.kind, s.index, s.subindex};
    // Index 3 with a subindex is data storage: it has its own flag and colour, and only these rows
    // fill the Subindex cell.
    const bool ds = r.index == 3 && r.subindex != 0;
    if (ds)
        p.category(2);
    p.cell(0, ds ? "[DS]" : "");
    p.common();
    p.cell(2, std::string(access(r.kind)) + (r.subindex != 0 ? "SUBINDEX" : "INDEX"));
    p.cell(3, std::to_string(r.index));
    if (ds)
        p.cell(4, std::to_string(r.subindex));
    p.cell(6, "");
    p.cell(8, isduInterpretation(r.index, r.subindex, s.payload));
    p.cell(9, p.octets(s.payload));
    const int64_t now = p.rowTime;
    // The row carries the time of the request, not of the answer. row() reads rowTime, so it is
    // swapped for this one call and put back for the rest of the M-sequence.
    p.rowTime = r.time;
    p.row();
    p.rowTime = now;
    // Closes the row, so that a later payload can't be reported under this request's index.
    p.openRow = Pass::OpenRow();
}
