// CAN settings: the 152-byte blob with its defaults and upgrades, the
// 650-byte capture set-up and the LA decoder descriptor, byte for byte
// against images written out by hand.
#include "engine/pa/protocols/can/CANNames.h"
#include "engine/pa/protocols/can/cCANParam.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<quint8>;

// Little-endian puts for the hand-made images.
void put(Bytes& b, int at, int width, quint64 v) {
    for (int k = 0; k < width; ++k)
        b[size_t(at + k)] = quint8(v >> (8 * k));
}

Bytes blobBytes(const cCANParam& p) {
    const auto* s = reinterpret_cast<const quint8*>(&p.blob());
    return Bytes(s, s + sizeof(CANSettingsBlob));
}

Bytes defaultBlob() {
    Bytes b(152, 0);
    put(b, 0, 4, 152);
    put(b, 4, 4, 104);
    put(b, 8, 1, 1);
    put(b, 9, 1, 17);
    put(b, 10, 2, 1900);
    put(b, 16, 8, 100000000);
    put(b, 24, 4, 500000);
    put(b, 28, 1, 1);
    put(b, 30, 2, 0x8000);
    put(b, 64, 2, 0x0824);
    put(b, 66, 2, 120);
    put(b, 128, 4, 5);
    put(b, 136, 4, 1000);
    put(b, 140, 1, 1);
    put(b, 144, 4, 80);
    return b;
}

Bytes config(cCANParam& p) {
    quint8* c = p.buildDeviceConfig();
    Bytes b(c, c + kCANDeviceConfigSize);
    delete[] c;
    return b;
}

// The set-up of the defaults: 500 kbit/s at 100 MHz, sample point 80 %.
Bytes defaultConfig() {
    Bytes b(650, 0);
    put(b, 0, 2, 0x8000);
    put(b, 109, 1, 0x20);
    put(b, 110, 1, 0x7F);
    put(b, 111, 2, 200);
    put(b, 113, 2, 160);
    put(b, 115, 2, 200);
    put(b, 117, 2, 160);
    put(b, 119, 1, 0x40);
    return b;
}

Bytes descriptor(cCANParam& p) {
    Bytes b(kCANDecodeDescriptorSize, 0xEE);
    EXPECT_EQ(1, p.getLADecodeSettings(nullptr, b.data(), unsigned(b.size()), nullptr, nullptr));
    return b;
}

Bytes defaultDescriptor() {
    Bytes b(390, 0);
    put(b, 0, 1, 1);
    put(b, 1, 4, 500u << 16);
    put(b, 5, 4, 0x76543210);
    put(b, 9, 4, 0x00ECBA98);
    put(b, 13, 4, 80);
    put(b, 129, 1, 1);
    put(b, 130, 2, 0x25);
    put(b, 132, 2, 11);
    put(b, 388, 2, 1);
    return b;
}

cCANParam* fresh() {
    auto* p = new cCANParam;
    p->blob().header.protocolCode = 104;
    return p;
}

TEST(CANParam, DefaultsSetUpAndDescriptorByteForByte) {
    std::unique_ptr<cCANParam> p(fresh());
    EXPECT_EQ(defaultBlob(), blobBytes(*p));
    EXPECT_EQ(defaultConfig(), config(*p));
    EXPECT_EQ(defaultDescriptor(), descriptor(*p));
    EXPECT_EQ(0, std::memcmp(p->deviceConfigArea(), defaultConfig().data(), 650));

    char port[2] = {9, 9};
    EXPECT_TRUE(p->getPortSelection(port, 2));
    EXPECT_EQ(1, port[0]);
    EXPECT_EQ(0, port[1]);
}

TEST(CANParam, NullBlobRestoresEveryDefault) {
    std::unique_ptr<cCANParam> p(fresh());
    p->blob().header.extPort = 0;
    p->blob().channel = 7;
    p->setDataRate(125000);
    p->setSampleRate(20000000);
    p->setCanFd(true);
    p->setIsoCrc(false);
    p->setSamplePoint(60);
    p->setDataPhaseRate(5000);
    p->blob().reserved124 = 3;
    EXPECT_TRUE(p->setParam(nullptr));
    EXPECT_EQ(defaultBlob(), blobBytes(*p));
}

// Each row changes the defaults and lists the bytes of the set-up and the
// descriptor that differ from the default images.
TEST(CANParam, SetUpAndDescriptorCases) {
    struct Row {
        const char* name;
        void (*change)(cCANParam&);
        std::vector<std::pair<int, quint64>> config;     // offset, u16 (u8 at 109, 110, 119)
        std::vector<std::pair<int, quint64>> descriptor; // offset, value (u32 at 1 and 13, u16 else)
    };
    const Row rows[] = {
        {"LA channel 3",
         [](cCANParam& p) {
             p.blob().header.extPort = 0;
             p.blob().channel = 3;
         },
         {{0, 0x0008}},
         {{132, 3}}},
        {"CAN FD 2000 kbit/s at 40 MHz, ISO",
         [](cCANParam& p) {
             p.setCanFd(true);
             p.setDataPhaseRate(2000);
             p.blob().header.sampleRate = 40000000; // not a table rate: used as it stands
         },
         {{111, 80}, {113, 64}, {115, 20}, {117, 10}},
         {{130, 0x0CA5}}},
        {"CAN FD 2000 kbit/s at 40 MHz, not ISO",
         [](cCANParam& p) {
             p.setCanFd(true);
             p.setDataPhaseRate(2000);
             p.blob().header.sampleRate = 40000000; // not a table rate: used as it stands
             p.setIsoCrc(false);
         },
         {{111, 80}, {113, 64}, {115, 20}, {117, 10}, {119, 0}},
         {{130, 0x0DA5}}},
        {"CAN FD at 500 kbit/s: no steps",
         [](cCANParam& p) {
             p.setCanFd(true);
             p.setDataPhaseRate(500);
         },
         {{115, 200}, {117, 100}},
         {{130, 0x00A5}}},
        {"classic, not ISO", [](cCANParam& p) { p.setIsoCrc(false); }, {{119, 0}}, {{130, 0x0125}}},
        {"1 Mbit/s, sample point 75",
         [](cCANParam& p) {
             p.setDataRate(1000000);
             p.setSamplePoint(75);
         },
         {{111, 100}, {113, 75}, {115, 100}, {117, 75}},
         {{1, 1000u << 16}, {13, 75}}},
        {"mode 3", [](cCANParam& p) { p.blob().mode = 3; }, {{109, 0x08}}, {}},
        // 100,000 samples per bit do not fit the 16-bit fields: they saturate.
        {"1 kbit/s at 100 MHz",
         [](cCANParam& p) { p.setDataRate(1000); },
         {{111, 0xFFFF}, {113, 0xFFFF}, {115, 0xFFFF}, {117, 0xFFFF}},
         {{1, 1u << 16}}},
        // Rates of 0 written behind the settings' back divide nothing.
        {"bit rate 0",
         [](cCANParam& p) { p.setDataRate(0); },
         {{111, 0}, {113, 0}, {115, 0}, {117, 0}},
         {{1, 0}}},
        {"CAN FD with data-phase rate 0",
         [](cCANParam& p) {
             p.setCanFd(true);
             p.setDataPhaseRate(0);
         },
         {{115, 0}, {117, 0}},
         {{130, 0x00A5}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<cCANParam> p(fresh());
        r.change(*p);
        Bytes c = defaultConfig();
        for (const auto& e : r.config)
            put(c, e.first, (e.first == 109 || e.first == 110 || e.first == 119) ? 1 : 2, e.second);
        EXPECT_EQ(c, config(*p));
        Bytes d = defaultDescriptor();
        for (const auto& e : r.descriptor)
            put(d, e.first, (e.first == 1 || e.first == 13) ? 4 : 2, e.second);
        EXPECT_EQ(d, descriptor(*p));
    }
}

TEST(CANParam, DescriptorOnlyIntoARoomyBuffer) {
    std::unique_ptr<cCANParam> p(fresh());
    Bytes small(389, 0xEE);
    char name[8] = "xxxxxxx";
    int* slot = reinterpret_cast<int*>(name);
    EXPECT_EQ(0, p->getLADecodeSettings(nullptr, small.data(), 389, &slot, nullptr));
    EXPECT_EQ(Bytes(389, 0xEE), small);
    EXPECT_STREQ("CAN", name);
    EXPECT_EQ(0, p->getLADecodeSettings(nullptr, nullptr, 390, nullptr, nullptr));
}

// Stored blobs of earlier layouts come in through the header rule.
TEST(CANParam, OlderBlobsAreUpgraded) {
    // Tagged, 140 bytes: the CAN part ends before the ISO flag.
    Bytes tagged(140, 0);
    put(tagged, 0, 4, 140);
    put(tagged, 4, 4, 104);
    put(tagged, 8, 1, 0);
    put(tagged, 9, 1, 17);
    put(tagged, 10, 2, 1500);
    put(tagged, 16, 8, 50000000);
    put(tagged, 24, 4, 250000);
    put(tagged, 30, 2, 0x0004);
    put(tagged, 64, 2, 0x0824);
    put(tagged, 66, 2, 120);
    put(tagged, 120, 4, 2);
    put(tagged, 128, 4, 5);
    put(tagged, 132, 1, 1);
    put(tagged, 136, 4, 4000);
    Bytes want(152, 0);
    std::memcpy(want.data(), tagged.data(), 140);
    put(want, 0, 4, 152);

    // Untagged version-17 blob: copied as it stands.
    Bytes v17(100, 0);
    put(v17, 0, 4, 100);
    put(v17, 9, 1, 17);
    put(v17, 16, 8, 100000000);
    put(v17, 24, 4, 125000);
    Bytes want17(152, 0);
    std::memcpy(want17.data(), v17.data(), 100);
    put(want17, 0, 4, 152);
    put(want17, 64, 2, 0x0824);
    put(want17, 66, 2, 120);

    // Oldest: a 64-byte header, the CAN fields behind it.
    Bytes old(96, 0);
    put(old, 0, 4, 96);
    put(old, 8, 1, 1);
    put(old, 16, 8, 20000000);
    put(old, 24, 4, 1000000);
    put(old, 64, 4, 9);
    put(old, 72, 4, 5);
    put(old, 76, 1, 1);
    put(old, 80, 4, 8000);
    put(old, 84, 1, 1);
    put(old, 88, 4, 70);
    Bytes wantOld(152, 0);
    std::memcpy(wantOld.data(), old.data(), 64);
    std::memcpy(wantOld.data() + 120, old.data() + 64, 32);
    put(wantOld, 0, 4, 152);
    put(wantOld, 9, 1, 17);
    put(wantOld, 64, 2, 0x0824);
    put(wantOld, 66, 2, 120);

    const std::pair<Bytes, Bytes> rows[] = {{tagged, want}, {v17, want17}, {old, wantOld}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.first.size());
        std::unique_ptr<cCANParam> p(new cCANParam);
        ASSERT_TRUE(p->setParam(r.first.data()));
        EXPECT_EQ(nullptr, p->settingsError());
        EXPECT_EQ(r.second, blobBytes(*p));
    }
    std::unique_ptr<cCANParam> p(new cCANParam);
    ASSERT_TRUE(p->setParam(old.data()));
    EXPECT_EQ(9, p->blob().channel);
    EXPECT_TRUE(p->isCanFd());
    EXPECT_EQ(8000, p->dataPhaseRate());
    EXPECT_EQ(70, p->samplePoint());
}

// A stored blob whose rates would divide by zero is a settings error: it is
// refused with a reason and the settings stay as they were.
TEST(CANParam, BlobsWithoutRatesAreRefused) {
    struct Row {
        const char* name;
        int at;
        int width;
        quint64 value;
        bool fd;
        bool taken;
    } rows[] = {
        {"sample rate 0", 16, 8, 0, false, false},
        {"bit rate 0", 24, 4, 0, false, false},
        {"negative bit rate", 24, 4, quint32(-5), false, false},
        {"CAN FD, data-phase rate 0", 136, 4, 0, true, false},
        {"classic, data-phase rate 0", 136, 4, 0, false, true},
        {"larger than the current blob", 0, 4, 160, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<cCANParam> src(fresh());
        src->setCanFd(r.fd);
        src->setDataRate(250000);
        Bytes blob = blobBytes(*src);
        blob.resize(160, 0);
        put(blob, r.at, r.width, r.value);
        std::unique_ptr<cCANParam> p(fresh());
        p->setSamplePoint(66);
        const Bytes before = blobBytes(*p);
        EXPECT_EQ(r.taken, p->setParam(blob.data()));
        if (r.taken) {
            EXPECT_EQ(250000, p->dataRate());
            EXPECT_EQ(nullptr, p->settingsError());
        } else {
            EXPECT_EQ(before, blobBytes(*p));
            if (r.at != 0) {
                EXPECT_NE(nullptr, p->settingsError());
            }
        }
    }
}

} // namespace

// The one error-name table the decoder and the statistics both read.
TEST(CANNames, ErrorNamesInCodeOrder) {
    const char* const expected[] = {"", "Stuffing", "Error Flag", "SRR", "Delimiter", "CRC", "ACK", "EOF"};
    static_assert(sizeof(canErrorNames) / sizeof(canErrorNames[0]) == 8, "codes 8-15 have no entry");
    for (int k = 0; k < 8; ++k)
        EXPECT_STREQ(expected[k], canErrorNames[k]) << "code " << k;
}
