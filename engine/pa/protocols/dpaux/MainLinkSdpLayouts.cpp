/*
 * Builds the byte layouts of sixteen kinds of secondary-data packet, each for one, two and four
 * lanes. Constant field lists say what is shown for a byte, and constant text tables name the
 * values of a field. The Specs builders combine these into rows of header, parity and data bytes;
 * layout() then asks place() for the lane and symbol position of each row and adds an end row. The
 * finished rows point into the constant lists, which live as long as the program.
 */
#include "MainLinkTables.h"

#include <initializer_list>

using namespace mainlink;

namespace {

// The struct lets a constexpr function return the table, which a bare array does not allow.
template <int N> struct TextTable { const char* t[N]; };
// Both ends are included.
struct TextRange {
    int from;
    int to;
    const char* text;
};
// N is two to the power of the field's bit width, so that each possible value has an entry: a
// field of bits 7 to 2 needs 64. Entries outside the ranges would stay null, but the tables below
// leave no gap. Where ranges overlap, the later one would win. A range beyond N fails to compile,
// because the tables are constant expressions.
template <int N> constexpr TextTable<N> makeTexts(std::initializer_list<TextRange> ranges) {
    TextTable<N> table{};
    for (const TextRange& r : ranges)
        for (int v = r.from; v <= r.to; ++v)
            table.t[v] = r.text;
    return table;
}

// Indexed by bit 7 of header byte 1 alone, hence two entries: a set bit reads as 80h.
constexpr auto kInfoFrameHb1Texts = makeTexts<2>({{0, 0, "Error"}, {1, 1, "80h"}});
constexpr auto kDoubleRateTexts =
    makeTexts<2>({{0, 0, "64? sample frequency"}, {1, 1, "128? sample frequency"}});
// In effect bit 4 of the value decides between the two texts.
constexpr auto k3DChannelTexts = makeTexts<32>({{0, 15, "16-channel"}, {16, 31, "32-channel"}});
constexpr auto kCodingTypeTexts = makeTexts<16>(
    {{0, 0, "[IEC 60958 like encoding]"}, {1, 1, "[IEC 60598 like encoding]"}, {2, 15, "Reserved"}});
constexpr auto kChannelCountTexts =
    makeTexts<8>({{0, 0, "mono"}, {1, 1, "stereo"}, {2, 7, "8-channel layout"}});
constexpr auto kSpTexts =
    makeTexts<2>({{0, 0, "Sample information is not present"}, {1, 1, "Sample information is present"}});
constexpr auto kPrTexts = makeTexts<4>({{0, 0, "mono"}, {1, 1, "stereo"}, {2, 3, "8-channel layout"}});
constexpr auto kCopyTypeTexts = makeTexts<64>(
    {{0, 0, "No Copy Management"}, {1, 1, "IEC60958 Audio"}, {2, 2, "DVD Audio"}, {3, 63, "Reserved"}});
constexpr auto kCrcValidTexts = makeTexts<2>({{0, 0, "Invalid"}, {1, 1, "Valid"}});
constexpr auto kUpdateRfbTexts = makeTexts<2>({{0, 0, "Do not update"}, {1, 1, "Update"}});
constexpr auto kPsrStateTexts = makeTexts<2>({{0, 0, "Inactive"}, {1, 1, "Active"}});
constexpr auto kFrameSequentialTexts =
    makeTexts<16>({{0, 0, "Left & Right view indication based on the MISC1 bit2:1"},
                   {1, 1, "Right when Stereo Signal = 1"},
                   {2, 2, "Left when Stereo Signal = 1"},
                   {3, 15, "Reserved"}});
constexpr auto kStackedFrameTexts =
    makeTexts<16>({{0, 0, "Left view is on top and right view on bottom"}, {1, 15, "Reserved"}});
// One list of ranges feeds two tables. They stay separate arrays, and mainLinkValueTextArrays
// hands out both.
constexpr std::initializer_list<TextRange> kViewOrderRanges = {
    {0, 0, "1st LL, 2nd RR"}, {1, 1, "1st RR, 2nd LL"}, {2, 2, "1st LR, 2nd RL"},
    {3, 3, "1st LR, 2nd LR"}, {4, 4, "1st RL, 2nd RL"}, {5, 15, "Reserved"}};
constexpr auto kInterleaveTexts = makeTexts<16>(kViewOrderRanges);
constexpr auto kSideBySideTexts = makeTexts<16>(kViewOrderRanges);
constexpr auto kPixelEncodingTexts = makeTexts<16>({{0, 0, "RGB"},
                                                    {1, 1, "YCbCr 444"},
                                                    {2, 2, "YCbCr 422"},
                                                    {3, 3, "YCbCr 420"},
                                                    {4, 4, "Y Only"},
                                                    {5, 5, "RAW"},
                                                    {6, 15, "Reserved"}});
// Indexed by the whole data byte, not by its low nibble: the high nibble is the pixel encoding and
// the low nibble the colorimetry within it. Sixteen entries therefore belong to each encoding, and
// the three YCbCr groups starting at 16, 32 and 48 repeat the same names. Byte 12h is entry 18,
// "XV YCC601".
constexpr auto kColorimetryTexts = makeTexts<256>({
    {0, 0, "sRGB"},
    {1, 1, "RGB(fixed)"},
    {2, 2, "RGB(floating)"},
    {3, 3, "adobe RGB"},
    {4, 4, "DCI-P3"},
    {5, 5, "Custom"},
    {6, 6, "BT2020RGB"},
    {7, 15, "Reserved"},
    {16, 16, "BT601"},
    {17, 17, "BT709"},
    {18, 18, "XV YCC601"},
    {19, 19, "XV YCC709"},
    {20, 20, "S YCC601"},
    {21, 21, "OP YCC 601"},
    {22, 22, "BT2020YcCbcCrc"},
    {23, 23, "BT2020YCbCr"},
    {24, 31, "Reserved"},
    {32, 32, "BT601"},
    {33, 33, "BT709"},
    {34, 34, "XV YCC601"},
    {35, 35, "XV YCC709"},
    {36, 36, "S YCC601"},
    {37, 37, "OP YCC 601"},
    {38, 38, "BT2020YcCbcCrc"},
    {39, 39, "BT2020YCbCr"},
    {40, 47, "Reserved"},
    {48, 48, "BT601"},
    {49, 49, "BT709"},
    {50, 50, "XV YCC601"},
    {51, 51, "XV YCC709"},
    {52, 52, "S YCC601"},
    {53, 53, "OP YCC 601"},
    {54, 54, "BT2020YcCbcCrc"},
    {55, 55, "BT2020YCbCr"},
    {56, 63, "Reserved"},
    {64, 64, "DICOM Part 14 Grayscale Display Function"},
    {65, 79, "Reserved"},
    {80, 80, "Custom Color Profile"},
    {81, 255, "Reserved"},
});
constexpr auto kDynamicRangeTexts = makeTexts<2>({{0, 0, "VESA range"}, {1, 1, "CTA range"}});
constexpr auto kBitDepthTexts = makeTexts<8>({{0, 0, "6bpc."},
                                              {1, 1, "8bpc."},
                                              {2, 2, "10bpc."},
                                              {3, 3, "12bpc."},
                                              {4, 4, "16bpc."},
                                              {5, 7, "Reserved"}});
constexpr auto kContentTypeTexts = makeTexts<8>({{0, 0, "Not defined."},
                                                 {1, 1, "Graphics."},
                                                 {2, 2, "Photo."},
                                                 {3, 3, "Video."},
                                                 {4, 4, "Game."},
                                                 {5, 7, "Reserved"}});

// The lists are passed as bare pointers without a length, so each one has to finish with this
// record.
constexpr MainLinkFieldRecord kSdpEnd = endField();

// Parity bytes: one list per byte, shared by every kind.
#define SXA_ONE_FIELD(n)                                                                                     \
    { field(n), kSdpEnd }
// The first index is the parity byte number, 0 to 11; parity() relies on that.
constexpr MainLinkFieldRecord kParity[12][2] = {
    SXA_ONE_FIELD("PB0"), SXA_ONE_FIELD("PB1"), SXA_ONE_FIELD("PB2"),  SXA_ONE_FIELD("PB3"),
    SXA_ONE_FIELD("PB4"), SXA_ONE_FIELD("PB5"), SXA_ONE_FIELD("PB6"),  SXA_ONE_FIELD("PB7"),
    SXA_ONE_FIELD("PB8"), SXA_ONE_FIELD("PB9"), SXA_ONE_FIELD("PB10"), SXA_ONE_FIELD("PB11"),
};
// Data bytes of the 44-row kinds, named after the byte.
constexpr MainLinkFieldRecord kNamedData[28][2] = {
    SXA_ONE_FIELD("DB0"),  SXA_ONE_FIELD("DB1"),  SXA_ONE_FIELD("DB2"),  SXA_ONE_FIELD("DB3"),
    SXA_ONE_FIELD("DB4"),  SXA_ONE_FIELD("DB5"),  SXA_ONE_FIELD("DB6"),  SXA_ONE_FIELD("DB7"),
    SXA_ONE_FIELD("DB8"),  SXA_ONE_FIELD("DB9"),  SXA_ONE_FIELD("DB10"), SXA_ONE_FIELD("DB11"),
    SXA_ONE_FIELD("DB12"), SXA_ONE_FIELD("DB13"), SXA_ONE_FIELD("DB14"), SXA_ONE_FIELD("DB15"),
    SXA_ONE_FIELD("DB16"), SXA_ONE_FIELD("DB17"), SXA_ONE_FIELD("DB18"), SXA_ONE_FIELD("DB19"),
    SXA_ONE_FIELD("DB20"), SXA_ONE_FIELD("DB21"), SXA_ONE_FIELD("DB22"), SXA_ONE_FIELD("DB23"),
    SXA_ONE_FIELD("DB24"), SXA_ONE_FIELD("DB25"), SXA_ONE_FIELD("DB26"), SXA_ONE_FIELD("DB27"),
};
#undef SXA_ONE_FIELD
// Plain data bytes of the extension, copy-management, ISRC and VSC kinds.
constexpr MainLinkFieldRecord kPlainData[] = {field("HB0"), kSdpEnd};
// Same field as in the plain list, but with its own show value. Only the four-lane PSR rows use
// it, for data bytes 2 to 13.
constexpr MainLinkFieldRecord kCrcData[] = {shown(field("HB0"), 0x11), kSdpEnd};

// Header bytes.
constexpr MainLinkFieldRecord kSdpId[] = {field("Secondary-data Packet ID"), kSdpEnd};
constexpr MainLinkFieldRecord kSdpType[] = {field("Secondary-data Packet Type"), kSdpEnd};
constexpr MainLinkFieldRecord kCameraHb2[] = {field("HB2"), kSdpEnd};
constexpr MainLinkFieldRecord kCameraHb3[] = {field("HB3"), kSdpEnd};
// The field covers bits 4 to 0; the upper three bits of the header byte have no row of their own.
constexpr MainLinkFieldRecord kRevision[] = {fixed(field("Revision Number", 0, 0, 4, 0), 1), kSdpEnd};
constexpr MainLinkFieldRecord kValidBytes[] = {fixed(field("Number of valid data bytes", 0, 0, 4, 0), 1),
                                               kSdpEnd};
constexpr MainLinkFieldRecord kTimestampHb0[] = {field("Audio_TimeStamp Packet"), kSdpEnd};
constexpr MainLinkFieldRecord kTimestampHb1[] = {fixed(field("HB1"), 1), kSdpEnd};
constexpr MainLinkFieldRecord kByteCount23[] = {fixed(field("Data Byte Count"), 23), kSdpEnd};
// Bits 7 to 2 and bits 1 to 0 are separate fields of one byte. The timestamp and InfoFrame kinds
// share this list.
constexpr MainLinkFieldRecord kVersionHb3[] = {field("DisplayPort version", 0, 0, 7, 2),
                                               field("Most significant two bits", 0, 0, 1, 0), kSdpEnd};
constexpr MainLinkFieldRecord kStreamHb0[] = {field("Audio_Stream Packet"), kSdpEnd};
constexpr MainLinkFieldRecord kStreamHb1[] = {fixed(field("HB1"), 2), kSdpEnd};
constexpr MainLinkFieldRecord kStreamHb2[] = {
    texts(field("OneBit_DST_Double_Rate", 0, 0, 5, 5), kDoubleRateTexts.t),
    texts(field("3DChannelCount", 0, 0, 4, 0), k3DChannelTexts.t), kSdpEnd};
constexpr MainLinkFieldRecord kStreamHb3[] = {texts(field("Coding Type", 0, 0, 7, 4), kCodingTypeTexts.t),
                                              texts(field("ChannelCount", 0, 0, 2, 0), kChannelCountTexts.t),
                                              kSdpEnd};
constexpr MainLinkFieldRecord kCopyHb0[] = {field("Audio_CopyManagement Packet"), kSdpEnd};
constexpr MainLinkFieldRecord kCopyHb1[] = {fixed(field("HB1"), 15), kSdpEnd};
constexpr MainLinkFieldRecord kCopyHb3[] = {
    texts(field("Copy Management Type", 0, 0, 7, 2), kCopyTypeTexts.t),
    field("Most significant two bits", 0, 0, 1, 0), kSdpEnd};
constexpr MainLinkFieldRecord kIsrcHb0[] = {field("ISRC Packet"), kSdpEnd};
constexpr MainLinkFieldRecord kIsrcHb1[] = {fixed(field("HB1"), 6), kSdpEnd};
constexpr MainLinkFieldRecord kIsrcHb2[] = {fixed(field("Data Byte Count"), 15), kSdpEnd};
// The five fields together cover all eight bits of the byte.
constexpr MainLinkFieldRecord kIsrcHb3[] = {field("ISRC status", 0, 0, 7, 5),
                                            field("ISRC valid", 0, 0, 4, 4),
                                            field("ISRC packet #", 0, 0, 3, 3),
                                            field("ISRC type", 0, 0, 2, 2),
                                            field("Most significant two bits", 0, 0, 1, 0),
                                            kSdpEnd};
constexpr MainLinkFieldRecord kInfoHb0[] = {field("InfoFrame Packet"), kSdpEnd};
// The byte is split into bit 7 and a seven-bit type. The values given, 1 and 27, make 9Bh when put
// together.
constexpr MainLinkFieldRecord kInfoHb1[] = {fixed(texts(field("HB1", 0, 0, 7, 7), kInfoFrameHb1Texts.t), 1),
                                            fixed(field("InfoFrame Type value", 0, 0, 6, 0), 27), kSdpEnd};
constexpr MainLinkFieldRecord kInfoHb2[] = {field("Data Byte Count"), kSdpEnd};
constexpr MainLinkFieldRecord kPpsHb0[] = {field("Picture Parameter Set Packet"), kSdpEnd};
constexpr MainLinkFieldRecord kReservedHb0[] = {field("Reserved"), kSdpEnd};
// Shared by the picture parameter set kind and the reserved kind, which differ only in header byte
// 0.
constexpr MainLinkFieldRecord kHb1Fixed7[] = {fixed(field("HB1"), 7), kSdpEnd};
constexpr MainLinkFieldRecord kPpsHb2[] = {fixed(field("HB2", 0, 0, 4, 0), 1), kSdpEnd};
constexpr MainLinkFieldRecord kPpsHb3[] = {fixed(field("HB3", 0, 0, 4, 0), 1), kSdpEnd};

// Data rows that are not plain.
constexpr MainLinkFieldRecord kMaud[] = {masked(field("Maud", 2, 0, 7, 0), 0xFFFFFF), kSdpEnd};
// The mask is 24 bits wide, the size of the three bytes the field spans; Maud is built the same
// way.
constexpr MainLinkFieldRecord kNaud[] = {masked(field("Naud", 2, 0, 7, 0), 0xFFFFFF), kSdpEnd};
// One row stands for the four bytes of a channel: the sample word in bytes 0 to 2 and the flags in
// byte 3. Bit 6 of byte 3 has no field.
constexpr MainLinkFieldRecord kChannel[] = {texts(field("SP", 3, 3, 7, 7), kSpTexts.t),
                                            texts(field("PR", 3, 3, 5, 4), kPrTexts.t),
                                            field("P", 3, 3, 3, 3),
                                            field("C", 3, 3, 2, 2),
                                            field("U", 3, 3, 1, 1),
                                            field("V", 3, 3, 0, 0),
                                            field("Audio sample word ", 2, 0, 7, 0),
                                            kSdpEnd};
// In data byte 0 the low nibble tells the stereo method and the high nibble its type. Here the
// high nibble is given as 0.
constexpr MainLinkFieldRecord kPsrDb0[] = {fixed(field("0x0", 0, 0, 7, 4), 0),
                                           field("Non Stereo Video", 0, 0, 3, 0), kSdpEnd};
// Seven single-bit flags from bit 6 down to bit 0; bit 7 has no field.
constexpr MainLinkFieldRecord kPsrDb1[] = {field("Y-Coordinate_Valid", 0, 0, 6, 6),
                                           field("Last Scan Line of the SU Region", 0, 0, 5, 5),
                                           field("First Scan Line of the SU Region", 0, 0, 4, 4),
                                           field("SU_VALID", 0, 0, 3, 3),
                                           texts(field("CRC Valid", 0, 0, 2, 2), kCrcValidTexts.t),
                                           texts(field("Update RFB", 0, 0, 1, 1), kUpdateRfbTexts.t),
                                           texts(field("PSR State", 0, 0, 0, 0), kPsrStateTexts.t),
                                           kSdpEnd};
// This list and the next three carry the method numbers 1 to 4 in the low nibble, and each has its
// own text table for the high nibble.
constexpr MainLinkFieldRecord kFrameSequentialDb0[] = {
    texts(field("Frame/Field Sequential Type", 0, 0, 7, 4), kFrameSequentialTexts.t),
    fixed(field("Frame/Field Sequential", 0, 0, 3, 0), 1), kSdpEnd};
constexpr MainLinkFieldRecord kStackedFrameDb0[] = {
    texts(field("Stacked Frame Type", 0, 0, 7, 4), kStackedFrameTexts.t),
    fixed(field("Stacked Frame", 0, 0, 3, 0), 2), kSdpEnd};
constexpr MainLinkFieldRecord kInterleaveDb0[] = {
    texts(field("Interleave Pattern Type", 0, 0, 7, 4), kInterleaveTexts.t),
    fixed(field("Interleave Pattern", 0, 0, 3, 0), 3), kSdpEnd};
constexpr MainLinkFieldRecord kSideBySideDb0[] = {
    texts(field("Side-by-side Type", 0, 0, 7, 4), kSideBySideTexts.t),
    fixed(field("Side-by-side", 0, 0, 3, 0), 4), kSdpEnd};
// Other methods have no texts, so both nibbles are shown under the same name.
constexpr MainLinkFieldRecord kReservedMethodDb0[] = {field("Reserved", 0, 0, 7, 4),
                                                      field("Reserved", 0, 0, 3, 0), kSdpEnd};
// Two fields read the same byte. The first takes the high nibble for the encoding, the second the
// whole byte, because its table has 256 entries. For 12h they give "YCbCr 444" and "XV YCC601".
constexpr MainLinkFieldRecord kPsrDb16[] = {
    shown(texts(field("Pixel Encoding and Colorimetry Formats", 0, 0, 7, 4), kPixelEncodingTexts.t), 0x20),
    shown(texts(field(""), kColorimetryTexts.t), 0x20), kSdpEnd};
// Bits 6 to 3 have no field.
constexpr MainLinkFieldRecord kPsrDb17[] = {
    shown(texts(field("Dynamic Range", 0, 0, 7, 7), kDynamicRangeTexts.t), 0x20),
    shown(texts(field("Component Bit Depth Type", 0, 0, 2, 0), kBitDepthTexts.t), 0x20), kSdpEnd};
constexpr MainLinkFieldRecord kPsrDb18[] = {
    shown(texts(field("Content Type", 0, 0, 2, 0), kContentTypeTexts.t), 0x20), kSdpEnd};

// Entry 0 belongs to data byte 2, so the index is the byte number less two. The 30 entries reach
// to data byte 31.
const char* const kPsrFourLaneNames[30] = {
    "CRC_VALUE for R or Cr[7:0]",
    "CRC_VALUE for R or Cr[15:8]",
    "CRC_VALUE for G or Y[7:0]",
    "CRC_VALUE for G or Y[15:8]",
    "CRC_VALUE for B or Cb[7:0]",
    "CRC_VALUE for B or Cb[15:8]",
    "Update Region Upper-left Corner X-coordinate[7:0]",
    "Update Region Upper-left Corner X-coordinate[15:8]",
    "Width of Selective Update Region Rectangle[7:0]",
    "Width of Selective Update Region Rectangle[15:8]",
    "Update Region First Scan Line Y-coordinate[7:0]",
    "Update Region First Scan Line Y-coordinate[15:8]",
    "DB14(RESERVED)",
    "DB15(RESERVED)",
    "DB16",
    "DB17",
    "DB18",
    "DB19(RESERVED)",
    "DB20(RESERVED)",
    "DB21(RESERVED)",
    "DB22(RESERVED)",
    "DB23(RESERVED)",
    "DB24(RESERVED)",
    "DB25(RESERVED)",
    "DB26(RESERVED)",
    "DB27(RESERVED)",
    "DB28(RESERVED)",
    "DB29(RESERVED)",
    "DB30(RESERVED)",
    "DB31(RESERVED)",
};

// Tells which numbering RowSpec::index uses, since header, parity and data bytes are each counted
// from 0.
enum class At { Header, Parity, Data };

// One row before it is tied to a lane count. The same list of specs can so be laid out for one,
// two and four lanes.
struct RowSpec {
    At at;
    int index; // header, parity or data byte number; a multi-symbol row names its first byte
    QString name;
    uint8_t wholeByte;
    const MainLinkFieldRecord* fields;
};

// Both numbers count from 0; position is the symbol's place within its own lane.
struct Place {
    uint16_t lane;
    uint16_t position;
};

// Headers and their parity bytes come first, two symbols per header; then the
// data groups of four, each followed by its parity byte, dealt round the lanes.
Place place(At at, int index, int lanes) {
    // Parity bytes 0 to 3 belong to the headers. From 4 on each closes a data group, parity byte 4
    // that of data bytes 0 to 3.
    if (at == At::Data || (at == At::Parity && index >= 4)) {
        const int group = at == At::Data ? index / 4 : index - 4;
        // Headers and their parity take eight symbols, shared evenly by the lanes, and each group
        // takes five. With two lanes, data byte 13 is in group 3: lane 1, start 4 + 5 = 9,
        // position 10. Its parity byte 7 follows at 13. The lane count must divide 8, as 1, 2 and
        // 4 do.
        const int start = 8 / lanes + 5 * (group / lanes);
        return {uint16_t(group % lanes), uint16_t(start + (at == At::Data ? index % 4 : 4))};
    }
    // Each header byte is followed by its parity byte on the same lane. With two lanes, header
    // byte 3 is on lane 1 at position 2 and parity byte 3 at position 3.
    return {uint16_t(index % lanes), uint16_t(2 * (index / lanes) + (at == At::Parity ? 1 : 0))};
}

using Specs = std::vector<RowSpec>;

// Header rows have wholeByte 0, whether or not their list splits the byte.
RowSpec header(int k, const MainLinkFieldRecord* fields) {
    return {At::Header, k, QStringLiteral("HB%1").arg(k), 0, fields};
}
// Parity byte 9 is "PB09" in the rows' names, though its field is "PB9".
RowSpec parity(int k, bool paddedNine = true) {
    const QString name = k == 9 && paddedNine ? QStringLiteral("PB09") : QStringLiteral("PB%1").arg(k);
    return {At::Parity, k, name, 1, kParity[k]};
}
// Rows whose list divides the byte into separate bit fields pass 0 for wholeByte.
RowSpec data(int d, const MainLinkFieldRecord* fields, uint8_t wholeByte = 1) {
    return {At::Data, d, QStringLiteral("DB%1").arg(d), wholeByte, fields};
}

// One field list for each of header bytes 0 to 3, in that order.
struct Headers {
    const MainLinkFieldRecord* hb[4];
};

// The order of rows in a list affects only the listing. Lane and position are worked out from kind
// and index, so the headers may stand together here although parity bytes lie between them on the
// link.
Specs headers(const Headers& h) {
    Specs s;
    for (int k = 0; k < 4; ++k)
        s.push_back(header(k, h.hb[k]));
    return s;
}

// Both from and to are included.
void addParity(Specs& s, int from, int to, bool paddedNine = true) {
    for (int k = from; k <= to; ++k)
        s.push_back(parity(k, paddedNine));
}

// One-lane sending order, data bytes 0 to 27 named after themselves.
Specs fortyFourRows(const Headers& h) {
    // Eight rows for headers and their parity, seven groups of five, and one last parity byte make
    // the 44.
    Specs s;
    for (int k = 0; k < 4; ++k) {
        s.push_back(header(k, h.hb[k]));
        s.push_back(parity(k));
    }
    for (int g = 0; g < 7; ++g) {
        for (int d = 4 * g; d < 4 * g + 4; ++d)
            s.push_back(data(d, kNamedData[d]));
        s.push_back(parity(4 + g));
    }
    // Parity byte 11 closes the group of data bytes 28 to 31, which have no rows. With one lane it
    // is placed at position 47, after a gap from 43 to 46.
    s.push_back(parity(11));
    return s;
}

// Headers, data bytes 0 to 15 (DB0 and DB1 given, the rest plain), parity 0 to 7.
Specs twentyEightRows(const Headers& h, const RowSpec& db0, const RowSpec& db1) {
    // Data bytes 0 and 1 come as finished rows, so that the caller can set both their field list
    // and their wholeByte flag.
    Specs s = headers(h);
    s.push_back(db0);
    s.push_back(db1);
    for (int d = 2; d < 16; ++d)
        s.push_back(data(d, kPlainData));
    addParity(s, 0, 7);
    return s;
}

// For kinds in which only data byte 0 has a meaning of its own.
Specs twentyEightRows(const Headers& h, const RowSpec& db0) {
    return twentyEightRows(h, db0, data(1, kPlainData));
}

Specs audioStream(const QString& (*channelName)(int)) {
    Specs s = headers({{kStreamHb0, kStreamHb1, kStreamHb2, kStreamHb3}});
    // Each channel is one row over four data bytes, so channel k starts at byte 4k and fills
    // exactly one group. Eight channels use all 32 data bytes.
    for (int k = 0; k < 8; ++k)
        s.push_back({At::Data, 4 * k, channelName(k), 0, kChannel});
    addParity(s, 0, 11);
    return s;
}

// Unlike the 28-row form, this one lists all 32 data bytes and twelve parity bytes, 48 rows in
// all.
Specs psrFourLanes(const Headers& h) {
    Specs s = headers(h);
    s.push_back(data(0, kPsrDb0, 0));
    s.push_back(data(1, kPsrDb1, 0));
    for (int d = 2; d < 32; ++d) {
        // Bytes 2 to 13 get the CRC list and the rest the plain one; the tests below then replace
        // the list for bytes 16, 17 and 18.
        const MainLinkFieldRecord* fields = d < 14 ? kCrcData : kPlainData;
        uint8_t whole = 1;
        if (d == 16)
            fields = kPsrDb16, whole = 0;
        else if (d == 17)
            fields = kPsrDb17, whole = 0;
        else if (d == 18)
            fields = kPsrDb18;
        s.push_back({At::Data, d, QString::fromLatin1(kPsrFourLaneNames[d - 2]), whole, fields});
    }
    // This is the one list that names parity byte 9 "PB9" without the padding zero.
    addParity(s, 0, 11, false);
    return s;
}

std::vector<MainLinkByteRow> layout(const Specs& specs, int lanes) {
    std::vector<MainLinkByteRow> rows;
    // One more than the specs, for the end row.
    rows.reserve(specs.size() + 1);
    for (const RowSpec& r : specs) {
        const Place p = place(r.at, r.index, lanes);
        rows.push_back({p.lane, p.position, r.fields, r.wholeByte, r.name});
    }
    // Readers find the end by the lane value kMainLinkEndLane; this row has no field list.
    rows.push_back({kMainLinkEndLane, 0, nullptr, 1, QStringLiteral("")});
    return rows;
}

// The three layouts stand in the order one, two, four lanes. A second list of specs replaces the
// first for four lanes only, and is read during the call, not kept.
MainLinkSdpLayouts kind(const Specs& specs, const Specs* fourLaneSpecs = nullptr) {
    return {{layout(specs, 1), layout(specs, 2), layout(fourLaneSpecs ? *fourLaneSpecs : specs, 4)}};
}

// Four samples of two channels each. The names are built on the first call and returned by
// reference; k has to be 0 to 7.
const QString& twoChannelName(int k) {
    static const QString names[8] = {QStringLiteral("S0_Ch1"), QStringLiteral("S0_Ch2"),
                                     QStringLiteral("S1_Ch1"), QStringLiteral("S1_Ch2"),
                                     QStringLiteral("S2_Ch1"), QStringLiteral("S2_Ch2"),
                                     QStringLiteral("S3_Ch1"), QStringLiteral("S3_Ch2")};
    return names[k];
}

// One sample of eight channels, under the same rule for k.
const QString& eightChannelName(int k) {
    static const QString names[8] = {QStringLiteral("S0_Ch1"), QStringLiteral("S0_Ch2"),
                                     QStringLiteral("S0_Ch3"), QStringLiteral("S0_Ch4"),
                                     QStringLiteral("S0_Ch5"), QStringLiteral("S0_Ch6"),
                                     QStringLiteral("S0_Ch7"), QStringLiteral("S0_Ch8")};
    return names[k];
}

} // namespace

// A layout entry carries no mark of its kind, so a kind is known only by its position in the
// vector. Inserting or moving one of the push_back calls renumbers those after it.
std::vector<MainLinkSdpLayouts> buildMainLinkSdpLayouts() {
    // Shared by the plain extension kind, the PSR kind and the stereo method kinds.
    const Headers extension{{kSdpId, kSdpType, kRevision, kValidBytes}};

    Specs timestamp = headers({{kTimestampHb0, kTimestampHb1, kByteCount23, kVersionHb3}});
    timestamp.push_back({At::Data, 0, QStringLiteral("DB0"), 0, kMaud});
    // The row is called DB1 but starts at data byte 16, the first byte of group 4. With one lane
    // that is position 28. The bytes between the two values have no rows.
    timestamp.push_back({At::Data, 16, QStringLiteral("DB1"), 0, kNaud});
    addParity(timestamp, 0, 11);

    Specs copy = headers({{kCopyHb0, kCopyHb1, kByteCount23, kCopyHb3}});
    // Only data bytes 0 to 7 are listed, though all twelve parity bytes follow.
    for (int d = 0; d < 8; ++d)
        copy.push_back(data(d, kPlainData));
    addParity(copy, 0, 11);

    const Specs psr = twentyEightRows(extension, data(0, kPsrDb0, 0), data(1, kPsrDb1, 0));
    const Specs psr4 = psrFourLanes(extension);

    std::vector<MainLinkSdpLayouts> kinds;
    kinds.reserve(16);
    kinds.push_back(kind(fortyFourRows({{kSdpId, kSdpType, kCameraHb2, kCameraHb3}})));
    kinds.push_back(kind(timestamp));
    // The two audio kinds have the same places and fields and differ only in the channel names.
    kinds.push_back(kind(audioStream(twoChannelName)));
    kinds.push_back(kind(audioStream(eightChannelName)));
    kinds.push_back(kind(twentyEightRows(extension, data(0, kPlainData))));
    kinds.push_back(kind(copy));
    kinds.push_back(kind(twentyEightRows({{kIsrcHb0, kIsrcHb1, kIsrcHb2, kIsrcHb3}}, data(0, kPlainData))));
    // The only kind whose rows depend on the lane count: 28 rows for one and two lanes, 48 for
    // four.
    kinds.push_back(kind(psr, &psr4));
    // From here the five stereo kinds differ only in the field list of data byte 0.
    kinds.push_back(kind(twentyEightRows(extension, data(0, kFrameSequentialDb0, 0))));
    kinds.push_back(kind(twentyEightRows(extension, data(0, kStackedFrameDb0, 0))));
    kinds.push_back(kind(twentyEightRows(extension, data(0, kInterleaveDb0, 0))));
    kinds.push_back(kind(twentyEightRows(extension, data(0, kSideBySideDb0, 0))));
    kinds.push_back(kind(twentyEightRows(extension, data(0, kReservedMethodDb0, 0))));
    kinds.push_back(kind(fortyFourRows({{kInfoHb0, kInfoHb1, kInfoHb2, kVersionHb3}})));
    kinds.push_back(kind(fortyFourRows({{kPpsHb0, kHb1Fixed7, kPpsHb2, kPpsHb3}})));
    kinds.push_back(kind(fortyFourRows({{kReservedHb0, kHb1Fixed7, kPpsHb2, kPpsHb3}})));
    return kinds;
}

// Hands out each text table with its number of entries. The pointer alone no longer tells the
// size, so each count has to equal the N its table was made with. The two tables built from the
// same ranges are listed separately, as they have different addresses.
std::vector<MainLinkTextArray> mainLinkValueTextArrays() {
    return {{kInfoFrameHb1Texts.t, 2},
            {kDoubleRateTexts.t, 2},
            {k3DChannelTexts.t, 32},
            {kCodingTypeTexts.t, 16},
            {kChannelCountTexts.t, 8},
            {kSpTexts.t, 2},
            {kPrTexts.t, 4},
            {kCopyTypeTexts.t, 64},
            {kCrcValidTexts.t, 2},
            {kUpdateRfbTexts.t, 2},
            {kPsrStateTexts.t, 2},
            {kFrameSequentialTexts.t, 16},
            {kStackedFrameTexts.t, 16},
            {kInterleaveTexts.t, 16},
            {kSideBySideTexts.t, 16},
            {kPixelEncodingTexts.t, 16},
            {kColorimetryTexts.t, 256},
            {kDynamicRangeTexts.t, 2},
            {kBitDepthTexts.t, 8},
            {kContentTypeTexts.t, 8}};
}
