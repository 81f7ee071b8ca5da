// The I3C vocabulary and the small decoders: command names and payload
// lengths, the HDR-DDR parity test, the identity texts and the command
// payload texts (against a hand-written fixture).
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/i3c/CccPayloadDecoder.h"
#include "engine/pa/protocols/i3c/I3CIdentity.h"
#include "engine/pa/protocols/i3c/I3CNames.h"
#include "tests/common/TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(I3CNames, CommandNamesOverEveryRange) {
    const QStringList& list = I3cNameList();
    ASSERT_EQ(322, list.size());
    for (int code = 0; code < 256; ++code)
        EXPECT_FALSE(list.at(code).isEmpty()) << code;
    const struct {
        int code;
        const char* name;
    } rows[] = {
        {0x00, "ENEC"},
        {0x02, "ENTAS0"},
        {0x05, "ENTAS3"},
        {0x07, "ENTDAA"},
        {0x0D, "MIPI Reserved"},
        {0x11, "MIPI Reserved"},
        {0x12, "ENDXFER"},
        {0x1F, "MIPI Reserved"},
        {0x20, "ENTHDR0"},
        {0x27, "ENTHDR7"},
        {0x29, "SETAASA"},
        {0x2E, "MIPI Sensor WG Reserved"},
        {0x48, "MIPI Sensor WG Reserved"},
        {0x49, "MIPI Reserved for other WG's"},
        {0x58, "DBGACTION"},
        {0x5B, "MIPI Debug WG Reserved"},
        {0x60, "MIPI RIO WG Reserved"},
        {0x62, "DEVCTRL"},
        {0x63, "Vendor Extension"},
        {0x7F, "Vendor Extension"},
        {0x82, "ENTAS0"},
        {0x86, "RSTDAA"},
        {0x87, "SETDASA"},
        {0x8B, "GETMWL"},
        {0x98, "SETXTIME"},
        {0x99, "GETXTIME"},
        {0x9D, "MLANE"},
        {0x9E, "MIPI Sensor WG Reserved"},
        {0xBF, "MIPI Sensor WG Reserved"},
        {0xC0, "MIPI Reserved for other WG's"},
        {0xD7, "DBGOPCODE"},
        {0xD8, "DBGACTION"},
        {0xDA, "MIPI Debug WG Reserved"},
        {0xDF, "MIPI RIO WG Reserved"},
        {0xE0, "DEVCAP"},
        {0xFE, "Vendor Extension"},
        {0xFF, "MIPI Sensor WG Reserved"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(QString::fromLatin1(r.name), i3cCccName(r.code)) << r.code;
    const struct {
        int type;
        const char* name;
    } types[] = {{0, "IDLE"},      {4, "TYPE_WAIT_DEFINING_BYTE"},
                 {5, "Broadcast"}, {8, "Broadcast"},
                 {18, "IBI"},      {19, ""},
                 {32, ""},         {33, "DDR"},
                 {37, "ML"},       {38, ""},
                 {47, ""},         {48, "S"},
                 {54, "Premble"},  {64, "HDR CRC"},
                 {65, "HDR_EXIT"}, {66, ""},
                 {-1, ""},         {256, ""}};
    for (const auto& t : types)
        EXPECT_EQ(QString::fromLatin1(t.name), i3cTypeName(t.type)) << t.type;
}

TEST(I3CNames, PayloadLengths) {
    int expected[256];
    for (int& e : expected)
        e = -1;
    const struct {
        int first, last, length;
    } rows[] = {{0x02, 0x06, 0}, {0x20, 0x23, 0}, {0x29, 0x29, 0}, {0x82, 0x86, 0}, {0x00, 0x01, 1},
                {0x0B, 0x0B, 1}, {0x2A, 0x2A, 1}, {0x80, 0x81, 1}, {0x87, 0x88, 1}, {0x8E, 0x8F, 1},
                {0x91, 0x91, 1}, {0x9A, 0x9A, 1}, {0x09, 0x0A, 2}, {0x89, 0x8C, 2}, {0x90, 0x90, 2},
                {0x99, 0x99, 4}, {0x8D, 0x8D, 6}};
    for (const auto& r : rows)
        for (int c = r.first; c <= r.last; ++c)
            expected[c] = r.length;
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(expected[code], i3cCccPayloadLength(code)) << code;
    EXPECT_EQ(-1, i3cCccPayloadLength(0x9B));
    EXPECT_EQ(-1, i3cCccPayloadLength(0x100));
    EXPECT_EQ(-1, i3cCccPayloadLength(-1));
}

TEST(I3CParity, EveryParityValueAgainstAWordSet) {
    // Each word with the only parity bits that fit it; every other value
    // is an error. Only the low two bits of the parity argument count.
    const struct {
        quint16 word;
        int parity;
    } rows[] = {{0x0000, 1}, {0xFFFF, 1}, {0x0001, 0}, {0x0002, 3}, {0x0003, 2}, {0x8000, 3},
                {0x4000, 0}, {0xAAAA, 1}, {0x5555, 1}, {0x1234, 0}, {0xC001, 3}};
    for (const auto& r : rows)
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(p != r.parity, i3cDdrParityError(r.word, quint8(p))) << std::hex << r.word << " " << p;
            EXPECT_EQ(p != r.parity, i3cDdrParityError(r.word, quint8(0xF0 | p))) << std::hex << r.word;
        }
}

TEST(I3CIdentity, RegisterAndAddressTexts) {
    const auto dcr = [](quint8 v) {
        QString s;
        i3cDescribeDcr(nullptr, v, &s);
        return s;
    };
    EXPECT_EQ("\n<b>DCR</b>(00)\n [7:0]:Generic (for v1.0 Devices)(00)\n", dcr(0x00));
    EXPECT_EQ("\n<b>DCR</b>(01)\n [7:0]:Do Not Use(01)\n", dcr(0x01));
    EXPECT_EQ("\n<b>DCR</b>(08)\n [7:0]:Oxymeter (Blood Oxygenation)(08)\n", dcr(0x08));
    EXPECT_EQ("\n<b>DCR</b>(20)\n [7:0]:Do Not Use(20)\n", dcr(0x20));
    EXPECT_EQ("\n<b>DCR</b>(64)\n [7:0]:Humidit(64)\n", dcr(0x64));
    EXPECT_EQ("\n<b>DCR</b>(8A)\n [7:0]:Force/Stress sensor(8A)\n", dcr(0x8A));
    EXPECT_EQ("\n<b>DCR</b>(C4)\n [7:0]:Secondary Master(C4)\n", dcr(0xC4));
    EXPECT_EQ("\n<b>DCR</b>(CC)\n [7:0]:MCTP(CC)\n", dcr(0xCC));
    EXPECT_EQ("\n<b>DCR</b>(E0)\n [7:0]:Do Not Use(E0)\n", dcr(0xE0));
    EXPECT_EQ("\n<b>DCR</b>(E4)\n [7:0]:Camera Focus Control(E4)\n", dcr(0xE4));
    EXPECT_EQ("\n<b>DCR</b>(E5)\n", dcr(0xE5));
    EXPECT_EQ("\n<b>DCR</b>(F0)\n", dcr(0xF0));

    QString address;
    i3cDescribeDynamicAddress(nullptr, 0x0B, &address);
    EXPECT_EQ("\n<b>Dynamic Address:</b>05 <b>,Parity:</b>1\n", address);
    address.clear();
    i3cDescribeDynamicAddress(nullptr, 0xFE, &address);
    EXPECT_EQ("\n<b>Dynamic Address:</b>7F <b>,Parity:</b>0\n", address);

    const quint8 vendorFixed[6] = {0x04, 0x6A, 0x00, 0x00, 0x00, 0x00};
    QString pid = QStringLiteral("kept");
    i3cDescribePid(nullptr, vendorFixed, &pid);
    EXPECT_EQ("kept<b>\nProvisioned ID</b>(046A00000000)\n"
              " [47:33]MIPI Manufacturer ID: 0x0235 (565)\n"
              " [32]ID Type Selector: 0 (Vendor Fixed Value)\n"
              " [31:16]Part ID: 0x0000 (0)\n"
              " [15:12]Instance ID: 0x0 (0)\n"
              " [11:0]Extra Info: 0x000 (0)\n",
              pid);
    const quint8 random[6] = {0x12, 0x35, 0xAB, 0xCD, 0xEF, 0x12};
    pid.clear();
    i3cDescribePid(nullptr, random, &pid);
    EXPECT_EQ("<b>\nProvisioned ID</b>(1235ABCDEF12)\n"
              " [47:33]MIPI Manufacturer ID: 0x091A (2330)\n"
              " [32]ID Type Selector: 1 (Random Value)\n"
              " [31:16]Part ID: 0xABCD (43981)\n"
              " [15:12]Instance ID: 0xE (14)\n"
              " [11:0]Extra Info: 0xF12 (3858)\n",
              pid);

    const struct {
        int type;
        quint32 rgb;
    } colours[] = {{2, 0x555555},  {10, 0x1F6B4A}, {11, 0x8A5B00}, {12, 0xB25700}, {13, 0x6B4423},
                   {14, 0x1A6973}, {16, 0x444444}, {17, 0x444444}, {5, 0x2C5AA0},  {-1, 0x2C5AA0}};
    for (const auto& c : colours)
        EXPECT_EQ(c.rgb, i3cRecordTypeColor(c.type)) << c.type;
}

// One block of the payload fixture.
struct PayloadCase {
    QString name;
    int state = -1;
    bool checkAfter = false;
    int after = -1;
    QList<QList<int>> calls; // code, type, segment, index, value
    QString expected;
};

QList<PayloadCase> readPayloadCases() {
    QList<PayloadCase> cases;
    const QString text = QString::fromUtf8(sxatest::readFixture("pa/i3c/ccc_payload_texts.txt"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    PayloadCase c;
    bool inBody = false;
    for (const QString& line : lines) {
        if (inBody) {
            if (line == QLatin1String("==end")) {
                cases.append(c);
                c = PayloadCase();
                inBody = false;
            } else {
                c.expected += line + QLatin1Char('\n');
            }
        } else if (line.startsWith(QLatin1String("== "))) {
            c.name = line.mid(3);
        } else if (line.startsWith(QLatin1String("state: "))) {
            c.state = line.mid(7).toInt(nullptr, 16);
        } else if (line.startsWith(QLatin1String("after: "))) {
            c.checkAfter = true;
            c.after = line.mid(7).toInt(nullptr, 16);
        } else if (line.startsWith(QLatin1String("call: "))) {
            const QStringList f = line.mid(6).split(QLatin1Char(' '));
            if (f.size() == 5)
                c.calls.append({f[0].toInt(nullptr, 16), f[1].toInt(), f[2].toInt(), f[3].toInt(),
                                f[4].toInt(nullptr, 16)});
        } else if (line == QLatin1String("----")) {
            inBody = true;
        }
    }
    return cases;
}

TEST(I3CPayload, TextsOfCraftedBytes) {
    const QList<PayloadCase> cases = readPayloadCases();
    ASSERT_FALSE(cases.isEmpty());
    for (const PayloadCase& c : cases) {
        QString out;
        int state = c.state;
        for (const QList<int>& call : c.calls) {
            ASSERT_EQ(5, call.size()) << c.name.toStdString();
            if (CccPayloadDecoder decode = i3cPayloadDecoderFor(call[0])) {
                decode(nullptr, call[1], call[2], call[3], call[4], &state, &out);
            }
        }
        EXPECT_EQ(c.expected, out) << c.name.toStdString();
        if (c.checkAfter) {
            EXPECT_EQ(c.after, state) << c.name.toStdString();
        }
    }
}

TEST(I3CPayload, EveryDecoderStaysSilentOnBytesItCannotTake) {
    // Other message types, negative positions and a missing output or state
    // are taken without a crash; the state of the SETDASA point-to-point
    // form is the only one read from it.
    const CccPayloadDecoder all[] = {
        i3cDecodeENEC,     i3cDecodeDISEC,     i3cDecodeMWL,      i3cDecodeMRL,        i3cDecodeDEFTGTS,
        i3cDecodeENTTM,    i3cDecodeSETDASA,   i3cDecodeSETNEWDA, i3cDecodeGETPID,     i3cDecodeGETSTATUS,
        i3cDecodeGETACCCR, i3cDecodeSETBRGTGT, i3cDecodeSETROUTE, i3cDecodeGETMXDS,    i3cDecodeGETCAPS,
        i3cDecodeENDXFER,  i3cDecodeRSTACT,    i3cDecodeSETXTIME, i3cDecodeXTIMEReply, i3cDecodeSETGRPA,
        i3cDecodeDEFGRPA,  i3cDecodeSETBUSCON, i3cDecodeD2DXFER};
    for (CccPayloadDecoder decode : all) {
        QString out;
        int state = -1;
        for (int type : {0, 4, 7, 9})
            decode(nullptr, type, 1, 0, 0x55, &state, &out);
        decode(nullptr, 5, -1, 0, 0x55, &state, &out);
        decode(nullptr, 6, 1, -1, 0x55, &state, &out);
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        EXPECT_EQ(-1, state);
        decode(nullptr, 5, 0, 0, 0x55, &state, nullptr);
        decode(nullptr, 6, 1, 0, 0x55, &state, nullptr);
        // Without a state the decoders read -1 and store nothing.
        decode(nullptr, 5, 0, 0, 0x1FF, nullptr, &out);
        decode(nullptr, 6, 1, 0, 0x1FF, nullptr, &out);
        decode(nullptr, 6, 0, 0, 0x1FF, nullptr, &out);
    }
}

} // namespace

TEST(I3CNames, DescriptionsAndErrorTexts) {
    const struct {
        int code;
        const char* text;
    } descriptions[] = {
        {0x00, "Enable Events"},       {0x05, "Enter Activity State"}, {0x07, "Enter DAA"},
        {0x23, "Enter HDR-BT"},        {0x24, "Reserved CCC"},         {0x5F, "Reserved CCC"},
        {0x60, "Vendor CCC"},          {0x7F, "Vendor CCC"},           {0x85, "Enter Activity State [D]"},
        {0x89, "Set Max Wr Len [D]"},  {0x99, "Get External Time"},    {0x9D, "Multi-Lane Ctrl [D]"},
        {0x9E, "Reserved CCC"},        {0xE0, "Vendor CCC"},           {0xFE, "Vendor CCC"},
        {0xFF, "Reserved CCC"},
    };
    for (const auto& d : descriptions)
        EXPECT_STREQ(d.text, i3cCccDescription(d.code)) << d.code;
    const char* const errors[] = {"",     "PEC ", "DDR-CRC ",  "DDR-Preamble ", "DDR Parity ",       "TE0 ",
                                  "TE1 ", "TE2 ", "TE3 ",      "TE4 ",          "TE5 ",              "DDR NACK ",
                                  "Position ", "Clock Stretching ", "Timeout ", ""};
    for (int code = 0; code < 16; ++code)
        EXPECT_STREQ(errors[code], i3cErrorText(code)) << code;
    EXPECT_STREQ("", i3cErrorText(16));
    EXPECT_STREQ("", i3cErrorText(-1));
    // ENTDAA's Type text is that of a broadcast; the preamble's spelling
    // stands as the report shows it.
    EXPECT_EQ(i3cTypeName(5), i3cTypeName(8));
    EXPECT_EQ(QStringLiteral("Premble"), i3cTypeName(54));
    EXPECT_EQ(QStringLiteral("MIPI Sensor WG Reserved"), i3cCccName(0xFF));
}
