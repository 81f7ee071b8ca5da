// The PROFIBUS module apart from the decoder's rows: the settings blob, the
// capture set-up and the LA decode descriptor as bytes, the filter blob and
// the row.
#include "ProfiBusWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolHelpers.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/profibus/ProfiBusOpsRow.h"
#include "engine/pa/protocols/profibus/cProfiBusFilter.h"
#include "engine/pa/protocols/profibus/cProfiBusParam.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace profibustest;

namespace {

using Bytes = std::vector<quint8>;

// size bytes, every byte zero but those listed.
Bytes sparse(int size, std::initializer_list<std::pair<int, quint8>> bytes) {
    Bytes v(size_t(size), 0);
    for (const auto& b : bytes)
        v[size_t(b.first)] = b.second;
    return v;
}

TEST(ProfiBusParam, DefaultBlobAndReload) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, profiBusCreateInstance(&instance, kProfiBusProtocolCode));
    quint8 blob[136];
    ASSERT_EQ(136, protocolGetParamBlob(&instance, blob, sizeof blob));
    const Bytes want = sparse(136, {
                                       {0, 136},
                                       {4, 112},
                                       {9, 17},
                                       {10, 0x40},
                                       {11, 0x06}, // 1600 mV
                                       {16, 0x80},
                                       {17, 0x96},
                                       {18, 0x98}, // 10 MHz
                                       {24, 0x80},
                                       {25, 0x25}, // 9600
                                       {28, 1},
                                       {30, 0xFF},
                                       {31, 0x0F},
                                       {64, 0x24},
                                       {65, 0x08},
                                       {66, 120},
                                       {120, 6},
                                   });
    EXPECT_EQ(want, Bytes(blob, blob + sizeof blob));
    EXPECT_EQ(5, instance.mainColumns->count());

    // A stored blob is taken whole; null brings the defaults back, keeping
    // the protocol code.
    settingsOf(instance).polarity = 1;
    settingsOf(instance).channel = 9;
    quint8 changed[136];
    protocolGetParamBlob(&instance, changed, sizeof changed);
    PAProtocolInstance other;
    profiBusCreateInstance(&other, kProfiBusProtocolCode);
    ASSERT_TRUE(protocolSetParamBlob(&other, changed));
    EXPECT_EQ(9, settingsOf(other).channel);
    EXPECT_EQ(1, settingsOf(other).polarity);
    ASSERT_TRUE(protocolSetParamBlob(&other, nullptr));
    quint8 again[136];
    protocolGetParamBlob(&other, again, sizeof again);
    EXPECT_EQ(want, Bytes(again, again + sizeof again));
}

Bytes setupOf(PAProtocolInstance& instance) {
    void* out = nullptr;
    const int n = profiBusBuildDeviceConfig(&instance, &out);
    EXPECT_EQ(kProfiBusDeviceConfigSize, n);
    Bytes v(static_cast<quint8*>(out), static_cast<quint8*>(out) + n);
    delete[] static_cast<quint8*>(out);
    return v;
}

TEST(ProfiBusParam, SetupBytes) {
    constexpr int N = kProfiBusDeviceConfigSize;
    struct Row {
        const char* name;
        quint64 sampleRate;
        int baud;
        bool port;
        int channel, polarity;
        Bytes bytes;
    } rows[] = {
        {"defaults: 1041 samples per bit, half 520", 10000000, 9600, false, 0, 0,
         sparse(N, {{0, 0x01}, {109, 0x11}, {110, 0x04}, {111, 0x08}, {112, 0x02}, {113, 0x40}})},
        {"LA channel 11, start bit high", 10000000, 9600, false, 11, 1,
         sparse(N,
                {{1, 0x08}, {109, 0x11}, {110, 0x04}, {111, 0x08}, {112, 0x02}, {113, 0x40}, {114, 0x80}})},
        {"protocol port: channels 14 and 15, start bit low", 10000000, 9600, true, 3, 0,
         sparse(N, {{1, 0x40}, {3, 0x80}, {109, 0x11}, {110, 0x04}, {111, 0x08}, {112, 0x02}, {113, 0x40}})},
        {"protocol port, start bit high, 12 Mbit/s at 100 MHz", 100000000, 12000000, true, 0, 1,
         sparse(N, {{1, 0x40}, {3, 0x80}, {109, 8}, {111, 4}, {113, 0x40}, {114, 0x80}})},
        {"no baud rate: zero timing", 10000000, 0, false, 0, 0, sparse(N, {{0, 0x01}, {113, 0x40}})},
        {"1 bit/s saturates both timing fields", 10000000, 1, false, 0, 0,
         sparse(N, {{0, 0x01}, {109, 0xFF}, {110, 0xFF}, {111, 0xFF}, {112, 0xFF}, {113, 0x40}})},
        {"stored channels outside 0-15 give no mask", 10000000, 9600, false, 40, 2,
         sparse(N, {{109, 0x11}, {110, 0x04}, {111, 0x08}, {112, 0x02}, {113, 0x40}})},
        {"a negative channel gives no mask", 10000000, 9600, false, -1, 0,
         sparse(N, {{109, 0x11}, {110, 0x04}, {111, 0x08}, {112, 0x02}, {113, 0x40}})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PAProtocolInstance instance;
        profiBusCreateInstance(&instance, kProfiBusProtocolCode);
        ProfiBusSettingsBlob& s = settingsOf(instance);
        s.header.sampleRate = r.sampleRate;
        s.header.dataRate = r.baud;
        s.header.extPort = r.port;
        s.channel = r.channel;
        s.polarity = r.polarity;
        EXPECT_EQ(r.bytes, setupOf(instance));
    }
    // A port mode from a damaged blob shifts no bit out of its byte.
    PAProtocolInstance instance;
    profiBusCreateInstance(&instance, kProfiBusProtocolCode);
    settingsOf(instance).portMode = 40;
    EXPECT_EQ(0, setupOf(instance)[113]);
}

TEST(ProfiBusParam, DecodeDescriptor) {
    constexpr int N = kProfiBusDescriptorSize;
    struct Row {
        const char* name;
        bool port;
        int channel, polarity, baud;
        Bytes bytes;
    } rows[] = {
        {"LA channel 3, start bit low, 9600", false, 3, 0, 9600,
         sparse(N, {{0, 1},
                    {2, 0x10},
                    {3, 0x32},
                    {4, 0x54},
                    {5, 0x76},
                    {6, 0x98},
                    {7, 0xBA},
                    {8, 0x0C},
                    {9, 0x80},
                    {10, 0x25},
                    {129, 1},
                    {130, 1},
                    {132, 3},
                    {388, 1}})},
        {"protocol port, start bit high, 12 Mbit/s", true, 3, 1, 12000000,
         sparse(N, {{0, 1},
                    {2, 0x10},
                    {3, 0x32},
                    {4, 0x54},
                    {5, 0x76},
                    {6, 0x98},
                    {7, 0xBA},
                    {8, 0x4C},
                    {9, 0x00},
                    {10, 0x1B},
                    {11, 0xB7},
                    {129, 1},
                    {130, 1},
                    {132, 12},
                    {388, 1}})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PAProtocolInstance instance;
        profiBusCreateInstance(&instance, kProfiBusProtocolCode);
        ProfiBusSettingsBlob& s = settingsOf(instance);
        s.header.extPort = r.port;
        s.channel = r.channel;
        s.polarity = r.polarity;
        s.header.dataRate = r.baud;
        quint8 d[N];
        std::memset(d, 0xEE, sizeof d);
        char name[16];
        std::memset(name, 'x', sizeof name);
        char* nameSlots[1] = {name};
        ASSERT_EQ(1, protocolGetLADecodeSettings(&instance, d, sizeof d, reinterpret_cast<int**>(nameSlots),
                                                 nullptr));
        EXPECT_EQ(0, std::memcmp(name, "ProfiBus", 9));
        EXPECT_EQ('x', name[9]);
        EXPECT_EQ(r.bytes, Bytes(d, d + sizeof d));
    }
    // Too small a buffer or none: nothing copied, the name still given.
    PAProtocolInstance instance;
    profiBusCreateInstance(&instance, kProfiBusProtocolCode);
    quint8 small[N - 1];
    std::memset(small, 0xEE, sizeof small);
    char name[16] = {};
    char* nameSlots[1] = {name};
    EXPECT_EQ(0, protocolGetLADecodeSettings(&instance, small, sizeof small,
                                             reinterpret_cast<int**>(nameSlots), nullptr));
    EXPECT_STREQ("ProfiBus", name);
    EXPECT_EQ(Bytes(sizeof small, 0xEE), Bytes(small, small + sizeof small));
    EXPECT_EQ(0, protocolGetLADecodeSettings(&instance, nullptr, N, nullptr, nullptr));
}

TEST(ProfiBusFilter, BlobKeepsEveryRecordUntilItsRuleComes) {
    PAProtocolInstance instance;
    createProfiBus(instance);
    auto* filter = static_cast<cProfiBusFilter*>(instance.filter);
    quint8 blob[52];
    ASSERT_EQ(52, protocolGetFilterBlob(&instance, blob, sizeof blob, 0));
    EXPECT_EQ(sparse(52, {{0, 52}}), Bytes(blob, blob + sizeof blob));
    filter->blob().header.enable = 1;
    filter->blob().kindFlags[2] = 1; // hide SD2
    ASSERT_EQ(52, protocolGetFilterBlob(&instance, blob, sizeof blob, 0));
    EXPECT_EQ(0, protocolGetFilterBlob(&instance, blob, 51, 0));
    ASSERT_TRUE(protocolSetFilterBlob(&instance, nullptr, 0));
    EXPECT_EQ(0, filter->blob().header.enable);
    ASSERT_TRUE(protocolSetFilterBlob(&instance, blob, 0));
    EXPECT_EQ(1, filter->blob().kindFlags[2]);
    blob[0] = 48;
    EXPECT_FALSE(protocolSetFilterBlob(&instance, blob, 0));
    EXPECT_TRUE(protocolPrepareFilter(&instance, 0));
    EXPECT_TRUE(protocolMatchRecord(&instance, 0, 0));
}

TEST(ProfiBusRow, RegisteredRowAndInstanceParts) {
    registerProfiBusOps();
    const int row = paProtocolRowOf(kProfiBusProtocolCode);
    ASSERT_GE(row, 0);
    const PAProtocolOps* ops = paProtocolRow(row);
    EXPECT_EQ(profiBusCreateInstance, ops->CreateInstance);
    EXPECT_EQ(profiBusProcessData, ops->ProcessData);
    EXPECT_EQ(profiBusBuildDeviceConfig, ops->BuildDeviceConfig);
    EXPECT_EQ(&protocolEmptyTypeName, ops->GetRecordTypeName);
    EXPECT_EQ(nullptr, ops->GetRecordDetail);
    EXPECT_EQ(0, ops->DeviceMask);
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kProfiBusProtocolCode));
    EXPECT_EQ(112, settingsOf(instance).header.protocolCode);
    const int order[4] = {3, 0, 1, 2};
    EXPECT_EQ(0, std::memcmp(order, instance.mainColumnOrder, sizeof order));
    const struct {
        const char* name;
        int width;
    } columns[] = {{"Timestamp (h:m:s.ms.us.ns dur)", 280},
                   {"Frame (Hex)", 150},
                   {"Frame (Dec)", 100},
                   {"Error", 100},
                   {"Information", 400}};
    for (int i = 0; i < 5; ++i) {
        char name[32];
        ASSERT_TRUE(instance.mainColumns->entryName(i, name));
        EXPECT_STREQ(columns[i].name, name);
        EXPECT_EQ(columns[i].width, instance.mainColumns->entryWidth(i));
    }
    char port[2] = {9, 9};
    settingsOf(instance).header.extPort = 1;
    EXPECT_TRUE(instance.getPortSelection(port, 2));
    EXPECT_EQ(1, port[0]);
    EXPECT_EQ(0, port[1]);
}

} // namespace
