#include "MainLinkTables.h"

#include <algorithm>

using namespace mainlink;

namespace {

constexpr MainLinkFieldRecord kFieldEnd = endField();

constexpr MainLinkFieldRecord bsFlag(const char* name, int bit) {
    return masked(field(name, 0, 0, bit, bit), 0xFFFFFF);
}
constexpr MainLinkFieldRecord kBsFlags[] = {bsFlag("HDCP SYNC DETECT", 5),
                                            bsFlag("AudioMute_Flag", 4),
                                            bsFlag("NoVideoStream_Flag", 3),
                                            bsFlag("Interlace_Flag", 2),
                                            bsFlag("FieldID_Flag", 1),
                                            bsFlag("VerticalBlanking_Flag", 0),
                                            kFieldEnd};
constexpr MainLinkFieldRecord kBsMvid[] = {masked(field("Mvid"), 0xFFFFFF), kFieldEnd};
constexpr MainLinkFieldRecord kBsMaud[] = {masked(field("Maud"), 0xFFFFFF), kFieldEnd};

constexpr MainLinkFieldRecord value24(const char* name) {
    return masked(field(name, 2, 0, 7, 0), 0xFFFFFF);
}
constexpr MainLinkFieldRecord value16(const char* name) {
    return shown(masked(field(name, 1, 0, 7, 0), 0xFFFF), 0x0A);
}
constexpr MainLinkFieldRecord kMsaMvid[] = {value24("Mvid"), kFieldEnd};
constexpr MainLinkFieldRecord kMsaHtotal[] = {value16("Htotal"), kFieldEnd};
constexpr MainLinkFieldRecord kMsaVtotal[] = {value16("Vtotal"), kFieldEnd};
constexpr MainLinkFieldRecord kMsaHsync[] = {masked(field("HSP", 1, 1, 7, 7), 1), field("HSW", 1, 0, 6, 0),
                                             kFieldEnd};
constexpr MainLinkFieldRecord kMsaHstart[] = {value16("Hstart"), kFieldEnd};
constexpr MainLinkFieldRecord kMsaVstart[] = {value16("Vstart"), kFieldEnd};
constexpr MainLinkFieldRecord kMsaVsync[] = {masked(field("VSP", 1, 1, 7, 7), 1), field("VSW", 1, 0, 6, 0),
                                             kFieldEnd};
constexpr MainLinkFieldRecord kMsaHwidth[] = {value16("Hwidth"), kFieldEnd};
constexpr MainLinkFieldRecord kMsaVheight[] = {value16("Vheight"), kFieldEnd};
constexpr MainLinkFieldRecord kMsaNvid[] = {value24("Nvid"), kFieldEnd};
constexpr MainLinkFieldRecord kMsaMisc0[] = {field("MISC0"), kFieldEnd};
constexpr MainLinkFieldRecord kMsaMisc1[] = {field("MISC1"), kFieldEnd};

// Places on four lanes; fewer lanes fold them by msaPlace().
struct MsaRow {
    int lane;
    int position;
    const MainLinkFieldRecord* fields;
};
constexpr MsaRow kMsaRows[12] = {
    {0, 0, kMsaMvid},    {0, 3, kMsaHtotal}, {0, 5, kMsaVtotal}, {0, 7, kMsaHsync},
    {1, 3, kMsaHstart},  {1, 5, kMsaVstart}, {1, 7, kMsaVsync},  {2, 3, kMsaHwidth},
    {2, 5, kMsaVheight}, {3, 3, kMsaNvid},   {3, 6, kMsaMisc0},  {3, 7, kMsaMisc1},
};

// Each four-lane lane carries nine MSA symbols; lanes folded onto one follow in lane order.
constexpr int kMsaSymbolsPerLane = 9;

MainLinkByteRow endRow(uint8_t wholeByte, const QString& name) {
    return {kMainLinkEndLane, 0, nullptr, wholeByte, name};
}

std::vector<MainLinkByteRow> bsDataLayout() {
    const QString empty = QStringLiteral("");
    return {
        {0, 0, kBsFlags, 0, empty}, {0, 1, kBsMvid, 0, empty}, {0, 2, kBsMaud, 0, empty}, endRow(0, empty)};
}

std::vector<MainLinkByteRow> msaLayout(int lanes) {
    const QString empty = QStringLiteral("");
    std::vector<MainLinkByteRow> rows;
    for (const MsaRow& r : kMsaRows)
        rows.push_back({uint16_t(r.lane % lanes),
                        uint16_t(r.position + kMsaSymbolsPerLane * (r.lane / lanes)), r.fields, 0, empty});
    // Lane by lane, each lane's rows in table order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const MainLinkByteRow& a, const MainLinkByteRow& b) { return a.lane < b.lane; });
    rows.push_back(endRow(0, empty));
    return rows;
}

const char* const kSymbolNames[kMainLinkNamedSlots] = {
    "Fill S/E",
    "Fill End",
    "Blank Start",
    "Blanking End",
    "Sleep",
    "Standby",
    "EOC",
    "Scrambler Reset",
    "CPBS1",
    "CPBS2",
    "CPSR1",
    "CPSR2",
    "[SS SS]",
    "[SS]",
    "[SE]",
    "TPS1",
    "TPS2",
    "TPS3",
    "BS Data",
    "MSA",
    "SDP",
    "Pixel",
    "Idle Pattern",
    "Dummy",
    "Camera SDP(08h-0Fh)",
    "Audio Timestamp(01h)",
    "Audio Stream(02h)",
    "Audio Stream(02h)",
    "Extension SDP(04h)",
    "Audio CopyManagement(05h)",
    "ISRC SDP(06h)",
    "VSC SDP(07h)",
    "VSC SDP(07h)",
    "VSC SDP(07h)",
    "VSC SDP(07h)",
    "VSC SDP(07h)",
    "VSC SDP(07h)",
    "INFOFRAME(80h+Audio INFOFRAME Type)",
    "Picture Parameter Set Packet",
    "DisplayPort RESERVED",
    "Unknown",
};

struct SdpNumbers {
    int32_t sdpClass;
    int32_t sdpVariant;
};
// Symbol rows 24 to 39.
constexpr SdpNumbers kSdpNumbers[16] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {4, 1}, {5, 1}, {5, 1}, {7, 0},
                                        {7, 0}, {7, 0}, {7, 0}, {7, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}};
constexpr int kFirstSdpRow = 24;
constexpr int kBsDataRow = 18;
constexpr int kMsaRow = 19;
constexpr int kSdpRow = 20;

// Members in construction order; the process releases them in reverse at exit.
struct MainLinkDescription {
    QString names[kMainLinkNameSlots];
    MainLinkByteRow endRowObject;
    std::vector<MainLinkByteRow> bsData[3];
    std::vector<MainLinkByteRow> msa[3];
    std::vector<MainLinkSdpLayouts> sdp;
    MainLinkLayoutSet sets[kMainLinkLayoutSets];
    MainLinkSymbolEntry table[kMainLinkSymbolRows];

    MainLinkDescription() : endRowObject(endRow(1, QString())) {
        for (int i = 0; i < kMainLinkNamedSlots; ++i)
            names[i] = QString::fromLatin1(kSymbolNames[i]);
        const int laneCounts[3] = {1, 2, 4};
        for (int v = 0; v < 3; ++v) {
            bsData[v] = bsDataLayout();
            msa[v] = msaLayout(laneCounts[v]);
        }
        sdp = buildMainLinkSdpLayouts();

        sets[0] = makeSet(bsData[0], bsData[1], bsData[2]);
        sets[1] = makeSet(msa[0], msa[1], msa[2]);
        for (int k = 0; k < 16; ++k)
            sets[2 + k] = makeSet(sdp[k].lanes[0], sdp[k].lanes[1], sdp[k].lanes[2]);

        for (int i = 0; i < kMainLinkSymbolRows; ++i) {
            MainLinkSymbolEntry& e = table[i];
            e.layouts = nullptr;
            e.sdpClass = -1;
            e.sdpVariant = -1;
            e.name = names[i];
            e.nameSlots = uint32_t(i) * 0x41041u;
            if (i == kBsDataRow)
                e.layouts = &sets[0];
            else if (i == kMsaRow)
                e.layouts = &sets[1];
            else if (i == kSdpRow)
                e.sdpClass = 7;
            else if (i >= kFirstSdpRow) {
                e.layouts = &sets[2 + i - kFirstSdpRow];
                e.sdpClass = kSdpNumbers[i - kFirstSdpRow].sdpClass;
                e.sdpVariant = kSdpNumbers[i - kFirstSdpRow].sdpVariant;
            }
        }
    }

    MainLinkLayoutSet makeSet(const std::vector<MainLinkByteRow>& one,
                              const std::vector<MainLinkByteRow>& two,
                              const std::vector<MainLinkByteRow>& four) const {
        const QString empty = QStringLiteral("");
        return {{{nullptr, empty},
                 {one.data(), empty},
                 {two.data(), empty},
                 {nullptr, empty},
                 {four.data(), empty},
                 {&endRowObject, QString()}}};
    }
};

const MainLinkDescription& description() {
    static const MainLinkDescription d;
    return d;
}

} // namespace

void buildMainLinkDescription() {
    description();
}

const char* const mainLinkEmptyTexts[2] = {"", nullptr};

const QString* mainLinkSymbolNames() {
    return description().names;
}

const MainLinkSymbolEntry* mainLinkSymbolTable() {
    return description().table;
}

const MainLinkLayoutSet* mainLinkLayoutSets() {
    return description().sets;
}

const MainLinkByteRow& mainLinkEndRow() {
    return description().endRowObject;
}
