// The Discover Identity, SVIDs and Modes VDO texts against a hand-worked
// fixture: identity VDOs over position, product type, layout and cable flag,
// SVID pairs with and without DisplayPort, and modes of other SVIDs beside
// DisplayPort Capabilities.
#include "engine/pa/protocols/usb_pd/USB_PDVdoTexts.h"

#include "USBPDWordsSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(USBPDVdoTexts, DecodersMatchTheFixture) {
    const std::vector<usbpdtest::TextCase> cases = usbpdtest::readTextCases("pa/usb_pd/vdo_texts.txt");
    ASSERT_GT(cases.size(), 30u);
    for (const usbpdtest::TextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "fixture line " << c.line);
        const quint32 value = c.head.last().toUInt(nullptr, 16);
        const quint8 bytes[4] = {quint8(value >> 24), quint8(value >> 16), quint8(value >> 8), quint8(value)};
        QStringList out{QStringLiteral("before")};
        const QString kind = c.head.value(0);
        if (kind == QLatin1String("identity") && c.head.size() == 4)
            describeIdentityVdo(bytes, 4, out, c.head[1].toInt(), c.head[2].toInt());
        else if (kind == QLatin1String("svids") && c.head.size() == 2)
            describeSvidsVdo(bytes, 4, out);
        else if (kind == QLatin1String("modes") && c.head.size() == 4)
            describeModesVdo(bytes, 4, out, c.head[1].toInt(), c.head[2].toInt(nullptr, 16));
        else
            FAIL() << "bad case head " << c.head.join(' ').toStdString();
        // Every case appends exactly one entry, an empty one included.
        ASSERT_EQ(2, out.size());
        EXPECT_EQ(c.text.toStdString(), out[1].toStdString());
    }
}

TEST(USBPDVdoTexts, ShortVdosAppendNothing) {
    const quint8 bytes[4] = {0x54, 0x00, 0x80, 0x87};
    QStringList out;
    describeIdentityVdo(bytes, 3, out, 1, 0);
    describeIdentityVdo(nullptr, 4, out, 1, 0);
    describeSvidsVdo(bytes, 3, out);
    describeModesVdo(bytes, 0, out, 0, 0xFF01);
    EXPECT_TRUE(out.isEmpty());
}

} // namespace
