// The texts of LTPI report cells: display codes (directions, verdicts,
// commas, subtypes by value and mask, channels, events) and the Information
// cell of frames and incomplete frames, as one table.
#include "engine/pa/protocols/ltpi/LTPINames.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// An Information cell of a frame: kind, clock index + 1, flags, then the
// frame bytes given (the rest of the 16 zero).
QByteArray frameInfo(int kind, int clock, int flags, std::initializer_list<int> frame) {
    QByteArray a(20, '\0');
    a[0] = char(0xA1);
    a[1] = char(kind);
    a[2] = char(clock);
    a[3] = char(flags);
    int i = 4;
    for (int b : frame)
        a[i++] = char(b);
    return a;
}
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray a;
    for (int b : list)
        a.append(char(b));
    return a;
}
QString describe(const QByteArray& raw) {
    return ltpiDescribeRawData(&raw);
}
int subtypeCode(int comma, int subtype, bool timeout = false) {
    return (timeout ? 1 << 24 : 0) | subtype << 16 | comma << 8 | kLtpiCodeSubtype;
}

} // namespace

TEST(LTPITexts, CodesAndInformationCells) {
    const QByteArray nineteen = frameInfo(5, 0, 0, {0xFC}).left(19);
    struct {
        const char* name;
        QString got;
        const char* want;
    } rows[] = {
        {"Tx", ltpiCodeText(0), "Tx"},
        {"only the low byte selects", ltpiCodeText(0x101), "Rx"},
        {"OK", ltpiCodeText(2), "OK"},
        {"Error", ltpiCodeText(3), "Error"},
        {"N/A", ltpiCodeText(4), "N/A"},
        {"comma K28.5", ltpiCodeText(0xBC05), "K28.5"},
        {"comma K28.7", ltpiCodeText(0xFC05), "K28.7"},
        {"unknown comma, upper-cased", ltpiCodeText(0xAA05), "UNKNOWN (0XAA)"},
        {"Incomplete", ltpiCodeText(6), "Incomplete"},
        {"Configure", ltpiCodeText(subtypeCode(0xDC, 0x01)), "Configure (01)"},
        {"Default I/O renamed, timeout", ltpiCodeText(subtypeCode(0xFC, 0x00, true)),
         "Default IO (00) / Timeout"},
        {"Default Data", ltpiCodeText(subtypeCode(0xFC, 0x01)), "Default Data (01)"},
        {"reserved by mask 0xF0", ltpiCodeText(subtypeCode(0xFC, 0x05)), "Reserved (05)"},
        {"reserved up to 0F", ltpiCodeText(subtypeCode(0xFC, 0x0F)), "Reserved (0F)"},
        {"OEM from 10", ltpiCodeText(subtypeCode(0xFC, 0x10)), "OEM Defined (10)"},
        {"OEM", ltpiCodeText(subtypeCode(0xFC, 0x20)), "OEM Defined (20)"},
        {"K28.5 has no subtype 2", ltpiCodeText(subtypeCode(0xBC, 0x02)), "Unknown (02)"},
        {"unknown comma has no subtypes", ltpiCodeText(subtypeCode(0xAA, 0x00)), "Unknown (00)"},
        {"subtype unavailable", ltpiCodeText(8), "Subtype unavailable"},
        {"Timeout", ltpiCodeText(9), "Timeout"},
        {"C->T", ltpiCodeText(10), "C->T"},
        {"T->C", ltpiCodeText(11), "T->C"},
        {"Bus", ltpiCodeText(12), "Bus"},
        {"13 unknown", ltpiCodeText(13), ""},
        {"first channel", ltpiCodeText(16), "I2C0"},
        {"GPIO", ltpiCodeText(22), "GPIO"},
        {"last channel", ltpiCodeText(24), "UART1"},
        {"25 unknown", ltpiCodeText(25), ""},
        {"event Read", ltpiCodeText(32), "Read"},
        {"event Data[n]", ltpiCodeText(3 << 8 | 35), "Data[3]"},
        {"event Data[n], n to 16 bits", ltpiCodeText(0x1234 << 8 | 35), "Data[4660]"},
        {"last event", ltpiCodeText(48), "Decode Status"},
        {"49 unknown", ltpiCodeText(49), ""},
        {"255 unknown", ltpiCodeText(255), ""},

        {"incomplete, timeout", describe(bytes({0xA2, 5, 0})), "5/16 bytes | Inter-byte timeout"},
        {"incomplete, opposite lane", describe(bytes({0xA2, 5, 1})),
         "5/16 bytes | Opposite lane advanced 3 frames"},
        {"incomplete, short", describe(bytes({0xA2, 5})), ""},
        {"Default I/O, code error, no clock", describe(frameInfo(5, 0, 2, {0xFC, 0x00, 7, 0x34, 0x12})),
         "FRMCNT=7  LLGPIO=0X1234  [code err]"},
        {"Link Speed, 100 MHz DDR", describe(frameInfo(1, 4, 1, {0xBC, 0x01, 0x10, 0x0F, 0x80})),
         "V1.0  SPEED=0X800F  100MHz DDR"},
        {"Link Detect, version digits", describe(frameInfo(0, 1, 0, {0xBC, 0x00, 0x2A, 0x01, 0x02})),
         "V2.10  SPEED=0X0201  10MHz SDR"},
        {"Advertise, last clock", describe(frameInfo(2, 9, 0, {0xDC, 0x00, 0x01, 0x02, 0x03})),
         "PLATFORM=0X0102  CAP=0X03  1.5GHz SDR"},
        {"Accept", describe(frameInfo(4, 0, 0, {0xDC, 0x02, 0x5A})), "CAP=0X5A"},
        {"Default Data, named command",
         describe(frameInfo(6, 0, 0, {0xFC, 0x01, 0, 0, 0xAB, 0x01, 0x12, 0x34, 0x56, 0x78})),
         "CMD=MEMORY WRITE  TAG=0XAB  ADDR=0X12345678"},
        {"Default Data, unnamed command", describe(frameInfo(6, 0, 0, {0xFC, 0x01, 0, 0, 0, 0x09})),
         "CMD=0X09  TAG=0X00  ADDR=0X00000000"},
        {"other kind: only the code error", describe(frameInfo(7, 0, 2, {0xFC, 0x30})), "[code err]"},
        {"clock index past the table", describe(frameInfo(7, 10, 1, {0xFC})), ""},
        {"frame form one byte short", describe(nineteen), ""},
        {"empty", describe(QByteArray()), ""},
        {"unknown form", describe(bytes({0x07, 1, 2, 3})), ""},
        {"no array", ltpiDescribeRawData(nullptr), ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.got, QString::fromLatin1(r.want)) << r.name;
}

TEST(LTPITexts, FrameKindsOfCommaAndSubtype) {
    struct {
        quint8 comma, subtype;
        int kind;
        const char* commaName;
    } rows[] = {
        {0xBC, 0x00, kLtpiKindLinkDetect, "K28.5"},     {0xBC, 0x01, kLtpiKindLinkSpeed, "K28.5"},
        {0xBC, 0x02, kLtpiKindOther, "K28.5"},          {0xDC, 0x00, kLtpiKindAdvertise, "K28.6"},
        {0xDC, 0x01, kLtpiKindConfigure, "K28.6"},      {0xDC, 0x02, kLtpiKindAccept, "K28.6"},
        {0xDC, 0x03, kLtpiKindOther, "K28.6"},          {0xFC, 0x00, kLtpiKindDefaultIO, "K28.7"},
        {0xFC, 0x01, kLtpiKindDefaultData, "K28.7"},    {0xFC, 0x10, kLtpiKindOther, "K28.7"},
        {0x3C, 0x00, kLtpiKindOther, "UNKNOWN (0X3C)"},
    };
    for (const auto& r : rows) {
        quint8 frame[16] = {r.comma, r.subtype};
        int kind = -1;
        QString subtype;
        EXPECT_EQ(ltpiFrameKind(frame, &kind, &subtype), QString::fromLatin1(r.commaName));
        EXPECT_EQ(kind, r.kind) << int(r.comma) << " " << int(r.subtype);
        EXPECT_EQ(subtype, ltpiSubtypeText(r.comma, r.subtype));
    }
    EXPECT_EQ(ltpiFrameKindName(kLtpiKindOther), "Unknown/OEM");
    EXPECT_EQ(ltpiFrameKindName(8), "");
}
