// Modbus settings: the 200-byte blob with its defaults, the 754-byte
// capture set-up and the LA decoder descriptors, byte for byte against
// images written out by hand; the row and its texts.
#include "MODBUSWordsSupport.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/modbus/MODBUSOpsRow.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using BlobBytes = std::vector<quint8>;

// Writes the low byte first: put(b, 10, 2, 1600) stores 0x40 at 10 and 0x06 at 11. The caller
// keeps at + width within the vector, since operator[] does not check.
void put(BlobBytes& b, int at, int width, quint64 v) {
    for (int k = 0; k < width; ++k)
        b[size_t(at + k)] = quint8(v >> (8 * k));
}

// Copies the raw bytes of the struct, so comparing with defaultBlob() checks size, layout and any
// gaps between fields as well as the values.
BlobBytes blobBytes(const cMODBUSParam& p) {
    const auto* s = reinterpret_cast<const quint8*>(&p.blob());
    return BlobBytes(s, s + sizeof(MODBUSSettingsBlob));
}

// Bytes without a put are expected to be zero. A field added to the blob or moved in it has to be
// changed here by hand, which is what makes this image an independent check.
BlobBytes defaultBlob() {
    BlobBytes b(200, 0);
    // The blob opens with its own size in bytes; StoredBlobs puts 204 in the same place to present
    // a larger one.
    put(b, 0, 4, 200);
    put(b, 9, 1, 17);
    put(b, 10, 2, 1600);
    put(b, 16, 8, 5000000);
    put(b, 24, 4, 9600);
    put(b, 28, 1, 1);
    put(b, 30, 2, 15);
    put(b, 64, 2, 0x0824);
    put(b, 66, 2, 120);
    put(b, 120, 4, 5);
    put(b, 124, 4, 9600);
    put(b, 132, 4, 4);
    put(b, 156, 4, 1);
    put(b, 192, 4, 1000);
    return b;
}

// buildDeviceConfig() hands over an array made with new[]. The bytes are copied out and the array
// is released here, so callers need not free anything.
BlobBytes config(cMODBUSParam& p) {
    quint8* c = p.buildDeviceConfig();
    BlobBytes b(c, c + kMODBUSDeviceConfigSize);
    delete[] c;
    return b;
}

// Builds one expected 390-byte descriptor. The fields are packed without alignment, with four-byte
// values at 1, 5 and 9, which is why the image is written by offset and not through a struct.
BlobBytes descriptor(quint32 rate, quint32 selector, quint32 options, int channel) {
    BlobBytes b(390, 0);
    put(b, 0, 1, 1);
    put(b, 1, 4, rate);
    put(b, 5, 4, selector);
    put(b, 9, 4, options);
    put(b, 129, 1, 1);
    put(b, 130, 2, 1);
    put(b, 132, 2, quint64(channel));
    put(b, 388, 2, 1);
    return b;
}

TEST(MODBUSParam, DefaultsAndTheirSetup) {
    cMODBUSParam p;
    EXPECT_EQ(defaultBlob(), blobBytes(p));
    BlobBytes c(754, 0);
    // The two words are channel masks: Tx on channel 0 gives 1 << 0 and Rx on channel 1 gives 1 <<
    // 1.
    put(c, 0, 2, 0x0001);
    put(c, 2, 2, 0x0002);
    // 5000000 / 9600 is 520.8, cut to 520; the 260 that follows is half of it.
    put(c, 111, 3, 520); // 5 MHz / 9600 bit/s
    put(c, 114, 3, 260);
    put(c, 117, 1, 4);
    put(c, 129, 1, 0x20);
    EXPECT_EQ(c, config(p));
}

TEST(MODBUSParam, SetupWithPortPolarityAndFraming) {
    cMODBUSParam p;
    MODBUSSettingsBlob& s = p.blob();
    s.header.extPort = 1;
    s.polarity = 1;
    s.parity = 2;
    s.stopBits = 2;
    s.dataBitsCode = 3;
    // Byte 129, which is 0x20 in the default set-up, has no put below: this code must leave it
    // zero.
    s.portModeCode = 9; // no bit of the byte
    BlobBytes c(754, 0);
    // With the port selected the two masks are fixed at 0x4000 and 0x8000, although the channels
    // are still the default 0 and 1.
    put(c, 0, 2, 0x4000);
    put(c, 2, 2, 0x8000);
    put(c, 110, 1, 1);
    put(c, 111, 3, 520);
    put(c, 114, 3, 260);
    put(c, 117, 1, 3);
    put(c, 118, 1, 2);
    put(c, 119, 1, 2);
    EXPECT_EQ(c, config(p));
}

TEST(MODBUSParam, DecoderDescriptors) {
    // Two descriptors are expected when Tx and Rx are separate lines, one when they share a line.
    // On the LA input equal channels decide this and fourWire has no say; on the port fourWire
    // decides and the lines are channels 4 and 5, whatever tx and rx hold.
    struct Case {
        const char* name;
        int port, fourWire, tx, rx, frameMode, parity, bits, polarity;
        std::vector<BlobBytes> expected;
    };
    // The data bits code sits from bit 21 up: code 4 gives 0x800000, so the whole word is
    // 0x940000. The ASCII case below lacks the 0x40000, and the 7-bit case has code 3 in the same
    // place, 0x600000.
    const quint32 rtu8 = 0x40000 | (4u << 21) | 0x100000;
    const Case cases[] = {
        {"defaults: Tx and Rx apart",
         0,
         0,
         0,
         1,
         0,
         0,
         4,
         0,
         {descriptor(9600, 0x54320010, rtu8, 0), descriptor(9600, 0x54320010, rtu8, 1)}},
        {"one LA channel for both lines", 0, 1, 2, 2, 0, 0, 4, 0, {descriptor(9600, 0x86543210, rtu8, 2)}},
        {"the port, two-wire: one line on channel 4",
         1,
         0,
         0,
         1,
         0,
         0,
         4,
         0,
         {descriptor(9600, 0x86543210, rtu8, 4)}},
        {"the port, four-wire: channels 4 and 5",
         1,
         1,
         0,
         1,
         0,
         0,
         4,
         0,
         {descriptor(9600, 0x54320010, rtu8, 4), descriptor(9600, 0x54320010, rtu8, 5)}},
        {"ASCII, even parity, 8 bits",
         0,
         0,
         3,
         3,
         2,
         2,
         4,
         0,
         {descriptor(9600, 0x86543210, 0x100 | 0x8000 | (4u << 21) | 0x100000, 3)}},
        {"odd parity, 7 bits, idle low",
         0,
         0,
         3,
         3,
         1,
         1,
         3,
         1,
         {descriptor(9600, 0x86543210, 0x40000 | 0x200 | 0x4000 | (3u << 21) | 0x100000, 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cMODBUSParam p;
        MODBUSSettingsBlob& s = p.blob();
        s.header.extPort = quint8(c.port);
        s.fourWire = c.fourWire;
        s.txChannel = c.tx;
        s.rxChannel = c.rx;
        s.frameMode = c.frameMode;
        s.parity = c.parity;
        s.dataBitsCode = c.bits;
        s.polarity = c.polarity;
        // There is room for three descriptors though at most two are expected, so a write past the
        // last one would disturb the 0xEE filling.
        BlobBytes out(3 * 390, 0xEE);
        // The "x" marks a text as untouched: with a single line the second name and label must
        // still read "x" after the call.
        char name0[8] = "x", name1[8] = "x", label0[12] = "x", label1[12] = "x";
        char* names[2] = {name0, name1};
        char* labels[2] = {label0, label1};
        // The names parameter is declared int** but the texts are read back as chars, hence the
        // cast.
        const int n = p.getLADecodeSettings(nullptr, out.data(), unsigned(out.size()),
                                            reinterpret_cast<int**>(names), labels);
        ASSERT_EQ(int(c.expected.size()), n);
        BlobBytes want;
        for (const BlobBytes& d : c.expected)
            want.insert(want.end(), d.begin(), d.end());
        // Padding the expectation with the same filling makes the comparison cover the untouched
        // tail too: for one descriptor, 390 bytes of data and 780 of 0xEE.
        want.resize(3 * 390, 0xEE);
        EXPECT_EQ(want, out);
        EXPECT_STREQ("Modbus", name0);
        EXPECT_STREQ("Decode-Tx", label0);
        EXPECT_STREQ(n == 2 ? "Modbus" : "x", name1);
        EXPECT_STREQ(n == 2 ? "Decode-Rx" : "x", label1);
    }
}

// The count returned is the number of lines, not of descriptors written: two lines and 779 bytes
// give 2, yet only the first 390 bytes are filled. A single line accepts half a descriptor, 195
// bytes; below the smallest usable length nothing is written and the count is 0.
TEST(MODBUSParam, ShortDescriptorBuffersGetWhatTheyHold) {
    // {separate lines, buffer length, count, bytes written}
    const int cases[][4] = {
        {1, 780, 2, 780}, {1, 779, 2, 390}, {1, 390, 2, 390}, {1, 389, 0, 0},
        {0, 390, 1, 390}, {0, 389, 1, 195}, {0, 195, 1, 195}, {0, 194, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1]);
        cMODBUSParam p;
        // Tx stays on its default channel 0, so Rx on 1 makes separate lines and Rx on 0 a shared
        // one.
        p.blob().rxChannel = c[0] ? 1 : 0;
        BlobBytes out(800, 0xEE);
        // Null name and label arrays are allowed; the descriptors are still written.
        EXPECT_EQ(c[2], p.getLADecodeSettings(nullptr, out.data(), unsigned(c[1]), nullptr, nullptr));
        // No descriptor byte is 0xEE: the written bytes are those that changed.
        for (int i = 0; i < 800; ++i)
            ASSERT_EQ(i >= c[3], out[size_t(i)] == 0xEE) << i;
    }
    cMODBUSParam p;
    // A null buffer gives 0 even when the length given would hold both descriptors.
    EXPECT_EQ(0, p.getLADecodeSettings(nullptr, nullptr, 780, nullptr, nullptr));
}

TEST(MODBUSParam, StoredBlobs) {
    cMODBUSParam p;
    MODBUSSettingsBlob stored = p.blob();
    stored.baudRate = 19200;
    stored.header.dataRate = 19200;
    stored.frameMode = 2;
    EXPECT_TRUE(p.setParam(&stored));
    EXPECT_EQ(19200, p.blob().baudRate);
    EXPECT_EQ(2, p.blob().frameMode);
    EXPECT_EQ(nullptr, p.settingsError());

    // A rate of 0 is a settings error: refused, the settings stay.
    for (int field : {0, 1, 2}) {
        // The refused blob differs from the held one in frameMode too, 0 against 2, so a partial
        // copy before the refusal would show in the last check of the loop.
        MODBUSSettingsBlob bad = stored;
        bad.frameMode = 0;
        if (field == 0)
            bad.baudRate = 0;
        else if (field == 1)
            bad.header.dataRate = 0;
        else
            bad.header.sampleRate = 0;
        EXPECT_FALSE(p.setParam(&bad));
        EXPECT_NE(nullptr, p.settingsError());
        EXPECT_EQ(2, p.blob().frameMode);
    }

    // A larger blob is refused; null restores the defaults.
    BlobBytes larger(204, 0);
    // The first four bytes state the size, here 204 against the blob's 200.
    put(larger, 0, 4, 204);
    EXPECT_FALSE(p.setParam(larger.data()));
    EXPECT_TRUE(p.setParam(nullptr));
    // Comparing the whole image shows that the rate of 19200 and frame mode 2 accepted earlier are
    // gone.
    EXPECT_EQ(defaultBlob(), blobBytes(p));
}

TEST(MODBUSRow, ColumnsTypesAndInstance) {
    PAProtocolInstance instance;
    // The code passed in ends up in the header of the settings blob, as the next check reads it
    // back.
    ASSERT_EQ(1, modbusCreateInstance(&instance, 117));
    EXPECT_EQ(117, modbustest::settingsOf(instance).header.protocolCode);
    const PAReportColumns& cols = *instance.mainColumns;
    ASSERT_EQ(9, cols.count());
    const char* const names[] = {"Timestamp (h:m:s.ms.us.ns dur)",
                                 "Status",
                                 "Address(h)",
                                 "Function(h)",
                                 "Data(h)",
                                 "ASCII",
                                 "CRC(h)/LRC+End",
                                 "Parity error",
                                 "Information"};
    const int formats[] = {1, 2, 3, 3, 2, 2, 3, 2, 2};
    const int widths[] = {280, 120, 100, 100, 280, 180, 150, 110, 100};
    for (int i = 0; i < 9; ++i) {
        const PAColumnInfo e = cols.entry(i);
        EXPECT_STREQ(names[i], e.name);
        EXPECT_EQ(formats[i], e.format);
        EXPECT_EQ(i == 0 ? 2 : 1, e.valueType);
        EXPECT_EQ(widths[i], e.width);
        EXPECT_EQ(i == 4, e.stretch);
    }
    EXPECT_EQ(4, cols.firstStretch());
    // The order array starts with the number of columns, 9, followed by the column indexes, so ten
    // entries are compared for nine columns.
    const int order[] = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(0, std::memcmp(order, instance.mainColumnOrder, sizeof order));

    const char* const types[] = {"Tx(Break)", "Rx(Break)",     "Tx(RTU)",
                                 "Rx(RTU)",   "Tx(ASCII) 3Ah", "Rx(ASCII) 3Ah"};
    // Types come in pairs, even for Tx and odd for Rx: 3 is "Rx(RTU)". Numbers outside 0 to 5, on
    // either side, give an empty string.
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(QString::fromLatin1(types[t]), modbusRecordTypeName(&instance, t));
    EXPECT_EQ(QString(), modbusRecordTypeName(&instance, 6));
    EXPECT_EQ(QString(), modbusRecordTypeName(&instance, -1));

    void* setup = nullptr;
    // The return value is the size in bytes, and the array passes to the caller. It is cast back
    // to quint8* before delete[], because deleting through a void* is undefined.
    EXPECT_EQ(754, modbusBuildDeviceConfig(&instance, &setup));
    delete[] static_cast<quint8*>(setup);
    // The filling of 9 shows that the call really writes the 0, the default blob's port flag.
    char port[4] = {9, 9, 9, 9};
    EXPECT_TRUE(protocolGetPortSelection(&instance, port, 4));
    EXPECT_EQ(0, port[0]);
}

TEST(MODBUSRow, DetailTextEscapesTheCapturedBytes) {
    // The four bytes are markup characters on purpose. They must appear as the hex 3C 62 3E 26 and
    // not as raw "<b>&", which a rich-text view would read as a tag inside the <pre> block.
    const QString out = modbusRecordDetailText(QByteArray("<b>&", 4));
    EXPECT_TRUE(out.startsWith("<pre>")) << out.toStdString();
    EXPECT_TRUE(out.contains("[Data Block]"));
    EXPECT_TRUE(out.contains("3C 62 3E 26 "));
    EXPECT_FALSE(out.contains("<b>&"));
    QString detail;
    // For this record the detail depends on the bytes alone: null instance and record arguments
    // are accepted, and the text equals that of modbusRecordDetailText().
    EXPECT_TRUE(modbusGetRecordDetail(nullptr, nullptr, 0, QByteArray("A"), nullptr, &detail));
    EXPECT_EQ(modbusRecordDetailText(QByteArray("A")), detail);
}

} // namespace
