// The UART row: settings blob defaults and loading, the capture set-up and
// LA decoder descriptor bytes against hand-made fixtures, name slots, the
// column layout and the record type names.
#include "UARTWordsSupport.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/uart/UARTOpsRow.h"
#include "engine/pa/protocols/uart/cUARTFilter.h"
#include "engine/pa/protocols/uart/cUARTParam.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace uarttest;

namespace {

// The module's row, as the program registers it.
[[maybe_unused]] const bool kUARTModuleRegistered = (registerUARTOps(), true);

std::vector<quint8> deviceConfig(PAProtocolInstance& i) {
    void* block = nullptr;
    const int n = uartBuildDeviceConfig(&i, &block);
    std::vector<quint8> out(static_cast<quint8*>(block), static_cast<quint8*>(block) + n);
    delete[] static_cast<quint8*>(block);
    return out;
}

std::vector<quint8> blobBytes(PAProtocolInstance& i) {
    std::vector<quint8> b(256, 0xEE);
    b.resize(size_t(protocolGetParamBlob(&i, b.data(), int(b.size()))));
    return b;
}

TEST(UARTModule, RowLayoutAndTypeNames) {
    const PAProtocolOps* row = paProtocolRow(paProtocolRowOf(102));
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(uartCreateInstance, row->CreateInstance);
    EXPECT_EQ(nullptr, row->GetRecordDetail);
    EXPECT_EQ(0, row->DeviceMask);
    EXPECT_EQ(4, protocolChannelCount(102));
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(102));
    EXPECT_EQ(QString("Tx"), instance.recordTypeName(0));
    EXPECT_EQ(QString("Rx"), instance.recordTypeName(1));
    EXPECT_EQ(QString("Break"), instance.recordTypeName(2));
    EXPECT_EQ(QString(), instance.recordTypeName(3));

    const PAReportColumns& c = *instance.mainColumns;
    ASSERT_EQ(7, c.count());
    const char* names[] = {"Timestamp (h:m:s.ms.us.ns dur)",
                           "Status",
                           "Data(h)",
                           "ASCII",
                           "Parity Error",
                           "Stop Bit Error",
                           "Information"};
    const int formats[] = {1, 10, 2, 2, 2, 2, 2}, types[] = {2, 9, 1, 1, 1, 1, 1},
              widths[] = {280, 65, 250, 200, 200, 200, 200};
    for (int k = 0; k < 7; ++k) {
        char name[32];
        ASSERT_TRUE(c.entryName(k, name));
        EXPECT_STREQ(names[k], name);
        EXPECT_EQ(formats[k], c.entryFormat(k));
        EXPECT_EQ(types[k], c.entryValueType(k));
        EXPECT_EQ(widths[k], c.entryWidth(k));
    }
    EXPECT_EQ(2, c.firstStretch());
    const int order[] = {7, 0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(0, std::memcmp(order, instance.mainColumnOrder, sizeof order));

    // Filter blob: 44 bytes, reset.
    quint8 f[64];
    ASSERT_EQ(44, protocolGetFilterBlob(&instance, f, sizeof f, 0));
    EXPECT_EQ(44, qFromLittleEndian<qint32>(f));
    EXPECT_TRUE(std::all_of(f + 4, f + 44, [](quint8 b) { return b == 0; }));
    EXPECT_TRUE(instance.matchRecord(1, 0));

    EXPECT_STREQ("110", uartBaudRatePresets[0].text);
    EXPECT_EQ(921600, uartBaudRatePresets[13].rate);
    EXPECT_EQ(0, uartBaudRatePresets[14].rate);
}

TEST(UARTModule, FreshAndDefaultBlob) {
    PAProtocolInstance instance;
    uartCreateInstance(&instance, 102);
    std::vector<quint8> b = blobBytes(instance);
    ASSERT_EQ(184u, b.size());
    struct Field {
        int at;
        int size;
        qint64 value;
    } fields[] = {
        {0, 4, 184},     {4, 4, 102},   {8, 1, 0},      {9, 1, 17},  {10, 2, 1600},
        {16, 8, 100000}, {24, 4, 9600}, {28, 1, 1},     {30, 2, 15}, {64, 2, 0x0824},
        {66, 2, 120},    {120, 4, 5},   {124, 4, 9600}, {128, 4, 4}, {152, 4, 0},
        {156, 4, 1},     {160, 1, 1},   {164, 4, 0},    {180, 4, 0},
    };
    std::vector<bool> named(b.size(), false);
    for (const Field& f : fields) {
        SCOPED_TRACE(f.at);
        qint64 v = 0;
        std::memcpy(&v, b.data() + f.at, size_t(f.size));
        EXPECT_EQ(f.value, v);
        for (int k = 0; k < f.size; ++k)
            named[size_t(f.at + k)] = true;
    }
    for (size_t k = 0; k < b.size(); ++k)
        if (!named[k])
            EXPECT_EQ(0, b[k]) << "byte " << k;

    // Changed, then reset by a null blob: the same bytes, the code kept.
    settingsOf(instance).baudRate = 115200;
    settingsOf(instance).header.extPort = 1;
    EXPECT_TRUE(protocolSetParamBlob(&instance, nullptr));
    EXPECT_EQ(b, blobBytes(instance));
    char port[4] = {9, 9, 9, 9};
    EXPECT_TRUE(protocolGetPortSelection(&instance, port, 4));
    EXPECT_EQ(0, std::memcmp(port, "\0\0\0\0", 4));
}

TEST(UARTModule, StoredBlobs) {
    PAProtocolInstance instance;
    uartCreateInstance(&instance, 102);
    UARTSettingsBlob& s = settingsOf(instance);
    // A blob of the current size is taken whole. The rates are first derived
    // from the current baud rate, then the stored header's own rates rule.
    UARTSettingsBlob stored = s;
    stored.baudRate = 115200;
    stored.header.dataRate = 115200;
    stored.header.sampleRate = 2000000;
    stored.txChannel = 3;
    s.baudRate = 19200;
    ASSERT_TRUE(protocolSetParamBlob(&instance, &stored));
    EXPECT_EQ(0, std::memcmp(&s, &stored, sizeof s));

    // A blob from before the line-wrap fields (180 bytes): the fields it has
    // land in place, the stamp stays 0 for the capture to fill in.
    std::vector<quint8> old(reinterpret_cast<const quint8*>(&stored),
                            reinterpret_cast<const quint8*>(&stored) + 180);
    qToLittleEndian<qint32>(180, old.data());
    qToLittleEndian<qint32>(77, old.data() + 164);
    ASSERT_TRUE(protocolSetParamBlob(&instance, old.data()));
    EXPECT_EQ(184, s.header.size);
    EXPECT_EQ(115200, s.baudRate);
    EXPECT_EQ(3, s.txChannel);
    EXPECT_EQ(77, s.lineLength);
    EXPECT_EQ(0, s.lineWrapStamp);
    EXPECT_EQ(102, s.header.protocolCode);

    // A larger blob is refused and leaves the blob as it was, but for the
    // rates derived from its baud rate.
    std::vector<quint8> big(200, 0);
    std::memcpy(big.data(), &stored, sizeof stored);
    qToLittleEndian<qint32>(200, big.data());
    EXPECT_FALSE(protocolSetParamBlob(&instance, big.data()));
    EXPECT_EQ(115200, s.header.dataRate);
    EXPECT_EQ(2000000u, s.header.sampleRate); // 1152000 Hz raised to the next rate

    // A stored sample rate of 0 keeps the rate in use, and once the baud
    // rate in use is 0 the rates are not derived from it: nothing divides by
    // 0 later.
    stored.baudRate = 0;
    stored.header.sampleRate = 0;
    ASSERT_TRUE(protocolSetParamBlob(&instance, &stored));
    EXPECT_EQ(0, s.baudRate);
    EXPECT_EQ(2000000u, s.header.sampleRate);
    s.header.sampleRate = 1000000;
    ASSERT_TRUE(protocolSetParamBlob(&instance, &stored));
    EXPECT_EQ(1000000u, s.header.sampleRate);
    EXPECT_EQ(kUARTDeviceConfigSize, int(deviceConfig(instance).size()));
}

struct BytesCase {
    const char* name;
    std::function<void(UARTSettingsBlob&)> set;
    const char* setup;
    const char* descriptors;
};

TEST(UARTModule, SetupAndDescriptorBytes) {
    const BytesCase cases[] = {
        {"LA port, defaults at 1 MHz", [](UARTSettingsBlob& s) { s.header.sampleRate = 1000000; },
         "setup_la.txt", "descriptors_la.txt"},
        {"RS485 port, idle low, 7E2",
         [](UARTSettingsBlob& s) {
             s.header.extPort = 1;
             s.txChannel = 2;
             s.rxChannel = 3;
             s.idlePolarity = 1;
             s.dataBitsIndex = 3;
             s.parityIndex = 2;
             s.stopBitsIndex = 2;
         },
         "setup_rs485_idle_low.txt", "descriptors_rs485_idle_low.txt"},
    };
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.name);
        PAProtocolInstance instance;
        uartCreateInstance(&instance, 102);
        c.set(settingsOf(instance));
        EXPECT_EQ(sparseBytes(c.setup, kUARTDeviceConfigSize), deviceConfig(instance));

        const std::vector<quint8> both = sparseBytes(c.descriptors, 2 * kUARTDescriptorSize);
        for (unsigned len : {8192u, 780u, 779u, 390u, 389u, 0u}) {
            SCOPED_TRACE(len);
            std::vector<quint8> out(8192, 0xEE);
            const int expected = len >= 780 ? 2 : len >= 390 ? 1 : 0;
            EXPECT_EQ(expected,
                      protocolGetLADecodeSettings(&instance, len ? out.data() : nullptr, len, nullptr, nullptr));
            const size_t copied = size_t(expected) * kUARTDescriptorSize;
            EXPECT_TRUE(std::equal(both.begin(), both.begin() + long(copied), out.begin()));
            EXPECT_TRUE(
                std::all_of(out.begin() + long(copied), out.end(), [](quint8 b) { return b == 0xEE; }));
        }
    }
}

TEST(UARTModule, OutOfRangeStoredValuesStayInTheirFields) {
    PAProtocolInstance instance;
    uartCreateInstance(&instance, 102);
    UARTSettingsBlob& s = settingsOf(instance);
    s.txChannel = 40; // no bit 40 in a 16-bit mask
    s.rxChannel = -3;
    s.setupExponent = 9;
    s.idlePolarity = 3;
    const std::vector<quint8> b = deviceConfig(instance);
    EXPECT_EQ(0, b[0] | b[1] | b[2] | b[3]);
    EXPECT_EQ(0, b[129]);
    EXPECT_EQ(0x80, b[110]);
}

TEST(UARTModule, NameSlots) {
    PAProtocolInstance instance;
    uartCreateInstance(&instance, 102);
    char d0[16], d1[16], l1[16];
    std::memset(d0, 'x', sizeof d0);
    std::memset(l1, 'x', sizeof l1);
    char* decoders[2] = {d0, d1};
    char* labels[2] = {nullptr, l1};
    // Filled whatever the buffer: here none is given.
    EXPECT_EQ(0, protocolGetLADecodeSettings(&instance, nullptr, 0, reinterpret_cast<int**>(decoders), labels));
    EXPECT_STREQ("UART(RS232)", d0);
    EXPECT_EQ('x', d0[12]); // 12 bytes with the zero
    EXPECT_STREQ("UART(RS232)", d1);
    EXPECT_STREQ("Decode-Rx", l1);
    EXPECT_EQ('x', l1[10]);
}

} // namespace
