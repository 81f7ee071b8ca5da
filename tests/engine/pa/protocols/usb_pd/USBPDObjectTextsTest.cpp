// The content decoders of the USB PD power-negotiation objects against the
// texts of a hand-checked fixture: one case per (kind, flags, message code,
// object), run in file order with one avsSelected state, so that a
// Programmable RDO follows the source APDO described before it.
#include "engine/pa/protocols/usb_pd/USB_PDObjectTexts.h"

#include "USBPDWordsSupport.h"

#include "engine/pa/framework/PARecordList.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    int kind, flags, code;
    quint32 value;
    QString text;
    int line;
};

// "@ kind flags code value-hex" then the text's lines; the line feed before
// the next "@" separates the cases.
std::vector<TextCase> readCases() {
    const QString all = QString::fromUtf8(sxatest::readFixture("pa/usb_pd/object_texts.txt"));
    std::vector<TextCase> cases;
    const QStringList parts = all.split(QStringLiteral("\n@ "));
    int line = 1 + parts.value(0).count('\n');
    for (int i = 1; i < parts.size(); ++i) {
        const int eol = parts[i].indexOf('\n');
        const QStringList head = parts[i].left(eol).split(' ', QString::SkipEmptyParts);
        TextCase c{};
        if (head.size() == 4) {
            c.kind = head[0].toInt();
            c.flags = head[1].toInt();
            c.code = head[2].toInt();
            c.value = head[3].toUInt(nullptr, 16);
        } else {
            c.kind = -1;
        }
        c.text = eol < 0 ? QString() : parts[i].mid(eol + 1);
        c.line = line + 1;
        line += 1 + parts[i].count('\n');
        if (head.value(0) != QLatin1String("end"))
            cases.push_back(c);
    }
    return cases;
}

TEST(USBPDObjectTexts, DecodersMatchTheFixture) {
    const std::vector<TextCase> cases = readCases();
    ASSERT_FALSE(cases.empty());
    bool avsSelected = false;
    for (const TextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "fixture line " << c.line);
        ASSERT_GE(c.kind, 0);
        const quint8 bytes[4] = {quint8(c.value >> 24), quint8(c.value >> 16), quint8(c.value >> 8),
                                 quint8(c.value)};
        QStringList out{QStringLiteral("before")};
        ASSERT_TRUE(describePowerObject(c.kind, c.flags, c.code, bytes, 4, out, avsSelected));
        ASSERT_EQ(2, out.size());
        EXPECT_EQ(c.text.toStdString(), out[1].toStdString());
    }
}

// A decoder given fewer than four bytes appends nothing and leaves the APDO
// choice; the VDO kinds are not these decoders'.
TEST(USBPDObjectTexts, ShortObjectsAndOtherKindsAppendNothing) {
    const quint8 bytes[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    for (int kind = 0; kind < 40; ++kind) {
        SCOPED_TRACE(kind);
        QStringList out;
        bool avs = true;
        describePowerObject(kind, 1, 49, bytes, 3, out, avs);
        describePowerObject(kind, 1, 49, nullptr, 4, out, avs);
        EXPECT_TRUE(out.isEmpty());
        EXPECT_TRUE(avs);
        const bool known = kind <= 10 || kind == 16 || (kind >= 18 && kind <= 20);
        EXPECT_EQ(known, describePowerObject(kind, 1, 49, bytes, 4, out, avs));
        EXPECT_EQ(known ? 1 : 0, out.size());
    }
}

// From the words to the texts: each row's raw data cell read back and
// described by its kind. The values are those sigrok-cli's USB PD decoder
// reads from a BMC-encoded VCD of the same messages, except the Requests of
// the variable and the battery PDO, which it reads in each other's layout
// (37.5 W and 1.6 A / 2.4 A): a variable supply is requested in currents and
// a battery in 250 mW units.
TEST(USBPDObjectTexts, CellsOfDecodedMessagesReadBack) {
    using namespace usbpdtest;
    const std::vector<Packet> packets = {
        {message(0, 0x4161, {0x0801912C, 0x0002D12C, 0x8F0190C8, 0x590190F0}, 0)},
        {message(0, 0x1042, {0x1304B12C}, 0)},
        {message(0, 0x1242, {0x230320B4}, 0)},
        {message(0, 0x1442, {0x330258C8}, 0)},
        {message(0, 0x1642, {0x430280F0}, 0)},
    };
    const std::vector<std::vector<const char*>> expected = {
        {"Fixed Supply PDO-Source", "Voltage(5.00 V)", "Maximum Current(3.00 A)"},
        {"Fixed Supply PDO-Source", "Voltage(9.00 V)", "Maximum Current(3.00 A)"},
        {"Variable Supply(non-Battery) PDO-Source", "Maximum Voltage(12.00 V)", "Minimum Voltage(5.00 V)",
         "Maximum Current(2.00 W)"},
        {"Battery Supply PDO-Source", "Maximum Voltage(20.00 V)", "Minimum Voltage(5.00 V)",
         "Maximum Allowable Power(60.00 W)"},
        {"Type = Fixed and Variable", "Object position(1)", "Operating current(3.00 A)",
         "Maximum Operating Current(3.00 A)"},
        {"Type = Fixed and Variable", "Object position(2)", "Operating current(2.00 A)",
         "Maximum Operating Current(1.80 A)"},
        {"Type = Fixed and Variable", "Object position(3)", "Operating current(1.50 A)",
         "Maximum Operating Current(2.00 A)"},
        {"Type = Battery", "Object position(4)", "Operating Power(40.00 W)",
         "Maximum Operating Power(60.00 W)"},
    };
    PAProtocolInstance instance;
    createUSBPD(instance);
    PARecordList list;
    decodeInto(instance, wordsOf(packets), list);
    ASSERT_EQ(expected.size(), list.count());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const QByteArray cell = list.at(i)->cells.value(kUSBPDCellData).toByteArray();
        ASSERT_EQ(10, cell.size());
        const auto* c = reinterpret_cast<const quint8*>(cell.constData());
        // PDOs of Sink_Capabilities are described with code 0.
        const int code = c[2] == 52 ? 0 : c[2];
        QStringList out;
        ASSERT_TRUE(describePowerObject(c[4], c[1], code, c + 6, 4, out, decoderOf(instance)->avsSelected()));
        ASSERT_EQ(1, out.size());
        for (const char* part : expected[i])
            EXPECT_TRUE(out[0].contains(QLatin1String(part))) << part << "\n" << out[0].toStdString();
    }
}

} // namespace
