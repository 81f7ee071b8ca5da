// The content decoders of the USB PD power-negotiation objects against the
// texts of a hand-checked fixture: one case per (kind, flags, message code,
// object), run in file order with one avsSelected state, so that a
// Programmable RDO follows the source APDO described before it.
#include "engine/pa/protocols/usb_pd/USB_PDObjectTexts.h"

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

} // namespace
