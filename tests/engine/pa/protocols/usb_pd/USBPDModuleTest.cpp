// The USB PD row: settings blob, capture set-up and LA descriptor bytes
// against hand-made fixtures, the layout an older blob selects, the name
// list and the SVIDs a capture leaves in the settings.
#include "USBPDWordsSupport.h"

#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/pa/protocols/usb_pd/USB_PDOpsRow.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"
#include "tests/common/SparseFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace usbpdtest;

namespace {

QByteArray fixture(const char* name, int size) {
    bool ok = false;
    const QByteArray b = sxatest::sparseFixtureBytes(QString("pa/usb_pd/") + name, size, &ok);
    EXPECT_TRUE(ok) << name;
    return b;
}

QByteArray setupOf(PAProtocolInstance& instance) {
    void* block = nullptr;
    const int n = instance.buildDeviceConfig(&block);
    EXPECT_EQ(kUSBPDDeviceConfigSize, n);
    QByteArray b(static_cast<const char*>(block), n);
    delete[] static_cast<quint8*>(block);
    return b;
}

TEST(USBPDSettings, DefaultBlobSetupAndDescriptorBytes) {
    PAProtocolInstance instance;
    createUSBPD(instance);
    QByteArray blob(400, '\x55');
    ASSERT_EQ(400, instance.getParamBlob(blob.data(), blob.size()));
    EXPECT_EQ(fixture("blob_default.txt", 400).toHex(), blob.toHex());
    EXPECT_EQ(fixture("setup_default.txt", kUSBPDDeviceConfigSize).toHex(), setupOf(instance).toHex());

    QByteArray d(kUSBPDDescriptorSize, '\x55');
    char name[16] = {}, label[16] = {};
    char* nameSlot = name;
    char* labelSlot = label;
    EXPECT_EQ(1, instance.getLADecodeSettings(d.data(), unsigned(d.size()),
                                              reinterpret_cast<int**>(&nameSlot), &labelSlot));
    EXPECT_EQ(fixture("descriptor_default.txt", kUSBPDDescriptorSize).toHex(), d.toHex());
    EXPECT_STREQ("USB PD", name);
    EXPECT_STREQ("Decode", label);

    // A null blob writes the defaults again.
    paramOf(instance)->blob().cc1Channel = 9;
    EXPECT_TRUE(instance.setParamBlob(nullptr));
    EXPECT_EQ(0, paramOf(instance)->blob().cc1Channel);
}

TEST(USBPDSettings, OtherRateChannelsAndOptions) {
    PAProtocolInstance instance;
    createUSBPD(instance);
    USBPDSettingsBlob& s = paramOf(instance)->blob();
    s.header.sampleRate = 20000000;
    s.cc1Channel = 3;
    s.cc2Channel = 12;
    s.setupExponent = 3;
    s.show5b = 1;
    EXPECT_EQ(fixture("setup_20mhz.txt", kUSBPDDeviceConfigSize).toHex(), setupOf(instance).toHex());
    QByteArray d(kUSBPDDescriptorSize, '\0');
    EXPECT_EQ(1, instance.getLADecodeSettings(d.data(), unsigned(d.size()), nullptr, nullptr));
    EXPECT_EQ(fixture("descriptor_5b.txt", kUSBPDDescriptorSize).toHex(), d.toHex());

    // A damaged blob (data rate 0, channel past 15) programs zero counts and
    // an empty mask rather than dividing by 0 or shifting past 16 bits.
    s.header.dataRate = 0;
    s.cc2Channel = 40;
    const QByteArray b = setupOf(instance);
    EXPECT_EQ(QByteArray::fromHex("0800 0000"), b.left(4));
    EXPECT_EQ(QByteArray(5, '\0'), b.mid(109, 5));
}

TEST(USBPDSettings, DescriptorIntoShortBuffers) {
    PAProtocolInstance instance;
    createUSBPD(instance);
    const QByteArray whole = fixture("descriptor_default.txt", kUSBPDDescriptorSize);
    struct Case {
        unsigned length;
        int result;
        int copied;
    } cases[] = {{390, 1, 390}, {400, 1, 390}, {389, 1, 195}, {200, 1, 195},
                 {195, 1, 195}, {194, 0, 0},   {100, 0, 0},   {0, 0, 0}};
    for (const Case& c : cases) {
        QByteArray d(400, '\x55');
        EXPECT_EQ(c.result, instance.getLADecodeSettings(d.data(), c.length, nullptr, nullptr)) << c.length;
        EXPECT_EQ(whole.left(c.copied).toHex(), d.left(c.copied).toHex()) << c.length;
        EXPECT_EQ(QByteArray(400 - c.copied, '\x55'), d.mid(c.copied)) << c.length;
    }
    EXPECT_EQ(0, instance.getLADecodeSettings(nullptr, 400, nullptr, nullptr));
}

TEST(USBPDSettings, LayoutFollowsTheBlobsLayoutVersion) {
    PAProtocolInstance instance;
    createUSBPD(instance);
    ASSERT_EQ(13, instance.mainColumns->count());
    const int order[] = {7, 0, 1, 2, 3, 7, 8, 10};
    EXPECT_EQ(0, std::memcmp(order, instance.mainColumnOrder, sizeof order));

    USBPDSettingsBlob blob = paramOf(instance)->blob();
    char name[32];
    struct Case {
        quint8 version;
        int columns;
        const char* column9;
    } cases[] = {{0, 12, "Data Object(s)"},
                 {31, 12, "Data Object(s)"},
                 {32, 13, "Extended Msg Hdr"},
                 {200, 13, "Extended Msg Hdr"}};
    for (const Case& c : cases) {
        blob.header.layoutSelector = c.version;
        ASSERT_TRUE(instance.setParamBlob(&blob)) << int(c.version);
        EXPECT_EQ(c.columns, instance.mainColumns->count()) << int(c.version);
        EXPECT_EQ(c.columns, instance.decoder->columnCount()) << int(c.version);
        ASSERT_TRUE(instance.mainColumns->entryName(9, name));
        EXPECT_STREQ(c.column9, name) << int(c.version);
        ASSERT_TRUE(instance.mainColumns->entryName(c.columns - 1, name));
        EXPECT_STREQ("Information", name);
    }

    // A blob the settings refuse (larger than the current one) leaves the layout.
    blob.header.layoutSelector = 0;
    std::vector<char> larger(500, 0);
    std::memcpy(larger.data(), &blob, sizeof blob);
    const qint32 size = 500;
    std::memcpy(larger.data(), &size, 4);
    EXPECT_FALSE(instance.setParamBlob(larger.data()));
    EXPECT_EQ(13, instance.mainColumns->count());
}

TEST(USBPDNames, NameListErrorNamesAndKinds) {
    struct Case {
        int code;
        const char* name;
        int kind;
    } cases[] = {
        {0, "SOP", 15},
        {2, "SOP''", 15},
        {7, "Unknown SOP", 15},
        {8, "N", 15},
        {11, "From a Cable Plug", 15},
        {14, "3.0", 15},
        {16, "Reserved", 6},
        {17, "GoodCRC", 2},
        {20, "Reject", 1},
        {23, "Get_Source_Cap", 8},
        {40, "Get_Revision", 8},
        {41, "Reserved", 6},
        {49, "Source_Capabilities", 3},
        {55, "Get_Country_Info", 9},
        {57, "EPR_Request", 3},
        {63, "Vendor_Defined(VDM)", 9},
        {79, "Reserved", 6},
        {81, "Source_Capabilities_Extended", 4},
        {83, "Get_Battery_Cap", 13},
        {86, "Get_Manufacturer_Info", 13},
        {98, "EPR_Sink_Capabilities", 4},
        {99, "Reserved", 6},
        {110, "Vendor_Defined_Extended", 4},
        {111, "Reserved", 6},
        {112, "", 15},
        {-1, "", 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.name, usbPdCodeName(c.code).toStdString()) << c.code;
        EXPECT_EQ(c.kind, usbPdMessageKind(c.code)) << c.code;
    }
    EXPECT_EQ("Hard Reset", usbPdNameEntry(0).toStdString());
    EXPECT_EQ("Cable Reset", usbPdNameEntry(1).toStdString());
    EXPECT_TRUE(usbPdNameEntry(2).isNull());
    EXPECT_TRUE(usbPdNameEntry(115).isNull());
    PAProtocolInstance instance;
    createUSBPD(instance);
    EXPECT_EQ("Accept", instance.recordTypeName(19).toStdString());
    EXPECT_EQ("Accept", instance.recordTypeName(0x100 | 19).toStdString());

    const char* errors[] = {"", "SOP", "EOP", "CRC-32", "Chunked Bit"};
    for (int code = 0; code < 5; ++code)
        EXPECT_EQ(errors[code], usbPdErrorName(code).toStdString());
    EXPECT_TRUE(usbPdErrorName(5).isNull());
}

TEST(USBPDCapture, SeenSvidsReachTheSettingsWithTheVdmOption) {
    PAProtocolInstance instance;
    createUSBPD(instance);
    USBPDSettingsBlob& s = paramOf(instance)->blob();
    s.svids[0] = 0x1234;
    s.svidCount = 1;
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);

    // Option off: the blob keeps its list.
    instance.processData(nullptr, 0, 3);
    decoderOf(instance)->noteSvid(0xFF01);
    instance.processData(nullptr, 0, 0);
    EXPECT_EQ(1, s.svidCount);
    EXPECT_EQ(0x1234, s.svids[0]);

    // Option on: the SVIDs of this capture, once each, at most 64.
    s.decodeVdm = 1;
    instance.processData(nullptr, 0, 3);
    cPAUSB_PD_FWData* d = decoderOf(instance);
    d->noteSvid(0xFF01);
    d->noteSvid(0x8087);
    d->noteSvid(0xFF01);
    for (int i = 0; i < 100; ++i)
        d->noteSvid(0x1000 + i);
    instance.processData(nullptr, 0, 0);
    ASSERT_EQ(64, s.svidCount);
    EXPECT_EQ(0xFF01, s.svids[0]);
    EXPECT_EQ(0x8087, s.svids[1]);
    EXPECT_EQ(0x1000, s.svids[2]);
    EXPECT_EQ(0x1000 + 61, s.svids[63]);

    // A capture without VDMs leaves the last list.
    instance.processData(nullptr, 0, 3);
    instance.processData(nullptr, 0, 0);
    EXPECT_EQ(64, s.svidCount);
}

} // namespace
