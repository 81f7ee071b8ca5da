// The LTPI frame decoder on hand-made device words: 100 ps time words and
// protocol words carrying a byte of each lane.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/ltpi/LTPIOpsRow.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "engine/pa/protocols/ltpi/cPALTPI_FWData.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Sym {
    int byte = -1; // -1: lane 0 silent (lane 1 sends a plain 0x00)
    bool k = false;
    bool disparity = false;
    bool symbol = false; // lane 0 only: bit 30 is the word tag
};

// A frame with its CRC in the given bit order.
std::vector<quint8> frame(quint8 comma, quint8 subtype, quint8 seed = 0, bool reflected = false) {
    std::vector<quint8> f(16);
    f[0] = comma;
    f[1] = subtype;
    for (int i = 2; i < 15; ++i)
        f[size_t(i)] = quint8(seed + i * 7);
    f[15] = reflected ? ltpiCrcReflected(&f[1], 14) : ltpiCrcNormal(&f[1], 14);
    return f;
}

void add(std::vector<Sym>& lane, const std::vector<quint8>& bytes, int n = 16) {
    for (int i = 0; i < n; ++i) {
        Sym s;
        s.byte = bytes[size_t(i)];
        s.k = i == 0;
        lane.push_back(s);
    }
}
void idle(std::vector<Sym>& lane, int n) {
    lane.insert(lane.end(), size_t(n), Sym());
}

// Both lanes side by side, one protocol word per symbol, each after a time
// word of the given ticks (0: no time word).
std::vector<quint32> words(const std::vector<Sym>& rx, const std::vector<Sym>& tx, quint32 ticks) {
    std::vector<quint32> out;
    const size_t n = std::max(rx.size(), tx.size());
    for (size_t i = 0; i < n; ++i) {
        if (ticks)
            out.push_back(0xC0000000u | ticks);
        quint32 w = 0x80000000u;
        if (i < rx.size() && rx[i].byte >= 0)
            w |= quint32(rx[i].byte) << 16 | (rx[i].k ? 1u << 24 : 0) | (rx[i].disparity ? 1u << 29 : 0);
        if (i < tx.size() && tx[i].byte >= 0)
            w |= 0x8000u | quint32(tx[i].byte) | (tx[i].k ? 0x100u : 0) | (tx[i].disparity ? 0x2000u : 0) |
                 (tx[i].symbol ? 0x4000u : 0);
        out.push_back(w);
    }
    return out;
}

struct LTPIDecoder : ::testing::Test {
    LTPIDecoder() {
        ltpiCreateInstance(&instance, kLTPIProtocolCode);
        protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    }
    LTPISettingsBlob& settings() { return static_cast<cLTPIParam*>(instance.param)->blob(); }
    cPALTPI_FWData* decoder() { return static_cast<cPALTPI_FWData*>(instance.decoder); }
    void run(const std::vector<quint32>& w, bool final = true) {
        ltpiProcessData(&instance, w.data(), int(w.size() * 4), 3);
        if (final)
            ltpiProcessData(&instance, nullptr, 0, 0);
    }
    int size() const { return int(list.size()); }
    const PAReportRecord& at(int i) const { return *list.at(quint64(i)); }
    QByteArray bytes(int i, int cell) const { return at(i).cells.value(cell).toByteArray(); }
    QByteArray info(int i) const { return bytes(i, 5); }
    PAProtocolInstance instance;
    PARecordList list;
};

} // namespace

TEST(LTPICrc, BothBitOrders) {
    const quint8 check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(ltpiCrcNormal(check, 9), 0xF4);    // CRC-8/SMBUS check value
    EXPECT_EQ(ltpiCrcReflected(check, 9), 0x20); // the same polynomial reflected
    EXPECT_EQ(ltpiFrameKind(0xBC, 1), 1);
    EXPECT_EQ(ltpiFrameKind(0xDC, 2), 4);
    EXPECT_EQ(ltpiFrameKind(0xFC, 1), 6);
    EXPECT_EQ(ltpiFrameKind(0xDC, 3), 7);
    EXPECT_EQ(ltpiFrameKind(0x3C, 0), 7);
}

TEST_F(LTPIDecoder, FrameRecordsAreByteExact) {
    std::vector<Sym> rx, tx;
    idle(rx, 2);
    add(rx, frame(0xFC, 0x00, 1));
    add(tx, frame(0xBC, 0x01, 2)); // Link Speed, SDR
    std::vector<quint8> bad = frame(0xDC, 0x02, 3);
    bad[15] ^= 0xFF;
    add(tx, bad);
    tx[20].disparity = true;
    run(words(rx, tx, 100)); // 10 ns a byte: 150 ns a frame, 1 GHz

    ASSERT_EQ(size(), 3);
    // Lane 0's Link Speed started first (100 ps after capture start).
    EXPECT_EQ(at(0).timestamp, 10000u);
    EXPECT_EQ(at(0).cells.toInt(0), 0);
    EXPECT_EQ(at(0).cells.toInt(1), 0xBC05);
    EXPECT_EQ(at(0).cells.toInt(2), 0x01BC07);
    const std::vector<quint8> f = frame(0xBC, 0x01, 2);
    const QByteArray fb(reinterpret_cast<const char*>(f.data()), 16);
    EXPECT_EQ(bytes(0, 3).toHex(),
              (QByteArray::fromHex("03") + fb.left(4) + QByteArray::fromHex("01") + fb).toHex());
    EXPECT_EQ(at(0).cells.toInt(4), 2);
    EXPECT_EQ(info(0).toHex(), (QByteArray::fromHex("a1010700") + fb).toHex());
    EXPECT_EQ(at(0).kind, 2);

    EXPECT_EQ(at(1).timestamp, 30000u);
    EXPECT_EQ(at(1).cells.toInt(0), 1);
    EXPECT_EQ(at(1).kind, 4);
    EXPECT_EQ(info(1).left(4).toHex(), "a1050700");

    // CRC and disparity errors: shown, kind 0, Information byte 3 bit 1.
    EXPECT_EQ(at(2).timestamp, 170000u);
    EXPECT_EQ(at(2).cells.toInt(4), 3);
    EXPECT_EQ(at(2).kind, 0);
    EXPECT_EQ(info(2).left(4).toHex(), "a1040702");
}

TEST_F(LTPIDecoder, ClockEstimates) {
    struct Row {
        quint32 ticks;
        int latchSetting;
        bool linkSpeedDdr; // a Link Speed frame first, its bit 7 of byte 4
        int index;         // Information byte 2 of the last frame
        int latchBit;
    } rows[] = {
        {100, 0, false, 7, 0},   // 150 ns SDR: 1 GHz
        {1000, 0, false, 4, 0},  // 100 MHz
        {10000, 0, false, 1, 0}, // 10 MHz
        {100, 1, false, 6, 1},   // DDR by setting: 500 MHz
        {100, 2, false, 7, 0},   // Auto counts as SDR
        {100, 0, true, 6, 1},    // DDR learned from the link
        {0, 0, false, 0, 0},     // no time between bytes: no clock
    };
    for (const Row& r : rows) {
        list.clear();
        settings().latchMode = r.latchSetting;
        std::vector<Sym> rx, tx;
        if (r.linkSpeedDdr) {
            std::vector<quint8> ls = frame(0xBC, 0x01);
            ls[4] = 0x80;
            ls[15] = ltpiCrcNormal(&ls[1], 14);
            add(tx, ls);
        }
        add(tx, frame(0xFC, 0x01));
        run(words(rx, tx, r.ticks));
        ASSERT_EQ(size(), r.linkSpeedDdr ? 2 : 1) << r.ticks;
        for (int i = 0; i < size(); ++i) {
            EXPECT_EQ(int(quint8(info(i)[2])), r.index) << r.ticks << " " << r.latchSetting;
            EXPECT_EQ(int(quint8(info(i)[3])), r.latchBit) << r.ticks << " " << r.latchSetting;
        }
    }
}

TEST_F(LTPIDecoder, CrcOrderIsLearnedAndLocks) {
    // Two normal frames, then reflected ones: the third and fourth are still
    // judged by the normal order; the fifth (3 reflected matches > 2) is OK.
    std::vector<Sym> rx, tx;
    add(tx, frame(0xFC, 0, 1));
    add(tx, frame(0xFC, 0, 2));
    for (int i = 0; i < 3; ++i)
        add(tx, frame(0xFC, 0, quint8(10 + i), true));
    run(words(rx, tx, 100));
    ASSERT_EQ(size(), 5);
    const int crc[5] = {2, 2, 3, 3, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(at(i).cells.toInt(4), crc[i]) << i;
    EXPECT_TRUE(decoder()->crcReflected());
    EXPECT_FALSE(decoder()->crcLocked());

    // 256 normal matches lock the choice: later reflected frames stay errors.
    list.clear();
    tx.clear();
    for (int i = 0; i < 256; ++i)
        add(tx, frame(0xFC, 0, quint8(i)));
    for (int i = 0; i < 300; ++i)
        add(tx, frame(0xFC, 0, quint8(i + 1), true));
    run(words(rx, tx, 100));
    ASSERT_EQ(size(), 556);
    EXPECT_TRUE(decoder()->crcLocked());
    EXPECT_FALSE(decoder()->crcReflected());
    EXPECT_EQ(at(255).cells.toInt(4), 2);
    EXPECT_EQ(at(555).cells.toInt(4), 3);

    // Without frame records the order is still learned.
    list.clear();
    settings().frameRecordsEnable = 0;
    tx.clear();
    add(tx, frame(0xFC, 0, 1, true));
    run(words(rx, tx, 100));
    EXPECT_EQ(size(), 0);
    EXPECT_TRUE(decoder()->crcReflected());
}

TEST_F(LTPIDecoder, IncompleteFrames) {
    const std::vector<quint8> good = frame(0xFC, 0x00, 1);
    const std::vector<quint8> ls = frame(0xBC, 0x01, 1);
    struct Row {
        const char* name;
        bool goodFirst; // an error-free frame sets the byte time first
        int collected;
        quint32 gapTicks; // silence before the next lane-0 byte
        bool reported;
        int subtypeCell;
        const char* text;
    } rows[] = {
        {"no byte time yet: no timeout", false, 5, 1000000, false, 0, ""},
        {"1 us limit not passed", true, 5, 9999, false, 0, ""},
        {"1 us limit passed", true, 5, 10001, true, 0x01BC07 | 0x1000000, "BC 01 02 03 04"},
        {"one byte: Timeout", true, 1, 20000, true, 9, "BC"},
    };
    for (const Row& r : rows) {
        list.clear();
        std::vector<Sym> rx, tx;
        if (r.goodFirst)
            add(tx, good);
        std::vector<quint8> partial = ls;
        for (int i = 2; i < 5; ++i)
            partial[size_t(i)] = quint8(i);
        add(tx, partial, r.collected);
        std::vector<quint32> w = words(rx, tx, 100);
        // The silence, then one more lane-0 data byte.
        w.push_back(0xC0000000u | r.gapTicks);
        w.push_back(0x80008000u | 0x55);
        run(w);
        const int frames = r.goodFirst ? 1 : 0;
        ASSERT_EQ(size(), frames + (r.reported ? 1 : 0)) << r.name;
        if (!r.reported)
            continue;
        const PAReportRecord& rec = at(frames);
        const quint64 gapEnd = quint64(tx.size()) * 10000 + quint64(r.gapTicks) * 100;
        EXPECT_EQ(rec.timestamp, gapEnd) << r.name;
        EXPECT_EQ(rec.cells.toInt(1), 6) << r.name;
        EXPECT_EQ(rec.cells.toInt(2), r.subtypeCell) << r.name;
        EXPECT_EQ(rec.cells.value(3).toString(), QString(r.text)) << r.name;
        EXPECT_EQ(rec.cells.toInt(4), 4) << r.name;
        EXPECT_EQ(info(frames).toHex(),
                  QByteArray::fromHex("a2").toHex() + QByteArray(1, char(r.collected)).toHex() + "00")
            << r.name;
        EXPECT_EQ(rec.kind, 0);
    }
}

TEST_F(LTPIDecoder, OppositeLaneGiveUpAndTimeOrder) {
    // Lane 0 opens a frame and stalls while lane 1 completes three frames.
    std::vector<Sym> rx, tx;
    add(tx, frame(0xDC, 0x01), 3);
    idle(rx, 1);
    for (int i = 0; i < 3; ++i)
        add(rx, frame(0xFC, 0x00, quint8(i)));
    run(words(rx, tx, 100));
    ASSERT_EQ(size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(at(i).cells.toInt(0), 1);
        EXPECT_EQ(at(i).timestamp, quint64(2 + 16 * i) * 10000);
    }
    EXPECT_EQ(at(3).cells.toInt(0), 0);
    EXPECT_EQ(at(3).timestamp, quint64(1 + 48) * 10000); // the third frame's last byte
    EXPECT_EQ(info(3).toHex(), "a20301");

    // A slow lane-0 frame started first but completes last: it still leads.
    list.clear();
    rx.clear();
    tx.clear();
    const std::vector<quint8> f = frame(0xFC, 0x01);
    for (int i = 0; i < 16; ++i) {
        add(tx, std::vector<quint8>(f.begin() + i, f.end()), 1);
        tx.back().k = i == 0;
        idle(tx, 1);
    }
    idle(rx, 2);
    add(rx, frame(0xFC, 0x00));
    idle(rx, 14);
    // Both lanes start a frame in the same word: lane 1 is queued first.
    Sym c;
    c.byte = 0xBC;
    c.k = true;
    rx.push_back(c);
    tx.push_back(c);
    const std::vector<quint8> rest = frame(0xBC, 0x00);
    for (int i = 1; i < 16; ++i) {
        Sym s;
        s.byte = rest[size_t(i)];
        rx.push_back(s);
        tx.push_back(s);
    }
    run(words(rx, tx, 100));
    ASSERT_EQ(size(), 4);
    EXPECT_EQ(at(0).cells.toInt(0), 0);
    EXPECT_EQ(at(0).timestamp, 10000u);
    EXPECT_EQ(at(1).cells.toInt(0), 1);
    EXPECT_EQ(at(1).timestamp, 30000u);
    EXPECT_EQ(at(2).timestamp, at(3).timestamp);
    EXPECT_EQ(at(2).cells.toInt(0), 1);
    EXPECT_EQ(at(3).cells.toInt(0), 0);
}

TEST_F(LTPIDecoder, WindowHoldsThirtyUntilTheFinalCall) {
    std::vector<Sym> rx, tx;
    for (int i = 0; i < 40; ++i)
        add(tx, frame(0xFC, 0x00, quint8(i)));
    run(words(rx, tx, 100), false);
    EXPECT_EQ(size(), 10);
    EXPECT_EQ(decoder()->pendingRecordCount(), 30);
    // The final call carries words too: they are decoded before the flush.
    std::vector<Sym> more;
    add(more, frame(0xFC, 0x00, 99));
    const std::vector<quint32> w = words({}, more, 100);
    EXPECT_EQ(ltpiProcessData(&instance, w.data(), int(w.size() * 4), 0), 0);
    EXPECT_EQ(size(), 41);
    EXPECT_EQ(decoder()->pendingRecordCount(), 0);
    for (int i = 1; i < size(); ++i)
        EXPECT_LT(at(i - 1).timestamp, at(i).timestamp);
    EXPECT_EQ(ltpiProcessData(&instance, nullptr, 0, 0), 0);
}

TEST_F(LTPIDecoder, RawSampleMode) {
    settings().decodeMode = 1;
    settings().header.laMode = 1;
    for (int i = 0; i < 4; ++i)
        settings().laneChannel[i] = 32 + i; // bits 0..3
    settings().laneChannel[1] = 32 + 9;     // Tx DATA on bit 9
    cSampleStore store;
    store.allocateRamLists();
    store.recordWidth = 4;
    protocolAttachOutputs(&instance, &list, &store, nullptr, nullptr);
    const std::vector<quint32> w = {0x81234567u, 0xC0000005u, 0x8000FFFFu};
    run(w);
    EXPECT_EQ(size(), 0);
    ASSERT_EQ(store.sampleCount(), 16u);
    // Samples 8 (bits 31..28) .. 1 (bits 3..0), then 8 .. F .. F.
    const int nibbles[8] = {8, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(*store.timestamps->at(quint64(i)), quint64(i));
        const int n = i < 8 ? nibbles[i] : (i == 8 ? 8 : i < 12 ? 0 : 0xF);
        const quint32 expect = (n & 1) | ((n >> 1) & 1) << 9 | ((n >> 2) & 1) << 2 | ((n >> 3) & 1) << 3;
        unsigned char v[4];
        ASSERT_TRUE(store.valueAt(quint64(i), v));
        EXPECT_EQ(quint32(v[0] | v[1] << 8 | v[2] << 16 | quint32(v[3]) << 24), expect) << i;
    }
}
