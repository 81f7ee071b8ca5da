// The 10BASE-T1S module's settings blob, device set-up, LA descriptor and
// filter blob, byte by byte against hand-made fixtures, and its row.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/t1s/XBaseT1SOpsRow.h"
#include "engine/pa/protocols/t1s/cXBaseT1SFilter.h"
#include "engine/pa/protocols/t1s/cXBaseT1SParam.h"

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

// Starts from zeros and overlays each run at its offset, a later run winning over an earlier one.
// A run must end inside the size: one reaching past it would lengthen the array.
QByteArray fixture(int size, std::initializer_list<std::pair<int, QByteArray>> runs) {
    QByteArray a(size, '\0');
    for (const auto& r : runs)
        a.replace(r.first, r.second.size(), r.second);
    return a;
}
// Text is in memory order, so multi-byte numbers read little-endian: "4006" is 0x0640, 1600.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}
// Copies the bytes, so a snapshot taken before a call stays as it was when the object changes. The
// object behind p must hold at least n bytes.
QByteArray bytes(const void* p, int n) {
    return QByteArray(static_cast<const char*>(p), n);
}

// Offsets without a run must be 0 in a fresh blob. The positions count picoseconds: 204e0000 is
// 0x4E20, 20000.
QByteArray defaultBlob() {
    return fixture(208, {
                            {0, hex("d0000000")},          // size 208
                            {4, hex("14051001")},          // protocol code
                            {8, hex("0011")},              // LA input, version 17
                            {10, hex("4006")},             // threshold 1600 mV
                            {16, hex("00c2eb0b00000000")}, // 200 MHz
                            {28, hex("01")},               // waveform on
                            {30, hex("ff0f")},             // channel mask
                            {64, hex("24087800")},         // tag, header length
                            {132, hex("204e0000")},        // 1st position 20 ns
                            {136, hex("60ea0000")},        // 2nd position 60 ns
                        });
}

// A fresh settings object carrying its protocol code, as the row creates it.
std::unique_ptr<cXBaseT1SParam> newParam() {
    auto p = std::make_unique<cXBaseT1SParam>();
    p->blob().header.protocolCode = kXBaseT1SProtocolCode;
    return p;
}

// The 538-byte set-up: channel mask, then with a condition the packed state
// machine of one state whose condition 0 triggers, the 11 settings bytes and
// condition record 0 at 120; the other records and the two tail bytes are 0.
QByteArray setup(const char* mask, const char* settings, const QByteArray& condition) {
    // An empty condition leaves the state machine bytes at 0 along with the records.
    if (condition.isEmpty())
        return fixture(538, {{0, hex(mask)}, {109, hex(settings)}});
    // The 11 settings bytes at 109 end right where record 0 begins, at 120. With 52 bytes a
    // record, eight of them reach 536, and the two tail bytes make 538.
    return fixture(538, {{0, hex(mask)},
                         {23, hex("01")}, // state 0 waits on condition 0
                         {40, hex("01")}, // start state 0
                         {46, hex("01")}, // else state 0
                         {51, hex("01")}, // state 0 leads to the trigger
                         {109, hex(settings)},
                         {120, condition}});
}

// What the case expects in record 0. IdleRecord is zero but for a 1 at byte 17, EventRecord is the
// blob's own condition, and NoRecord also means a zero state machine.
enum Record { NoRecord, IdleRecord, EventRecord };
struct SetupCase {
    const char* name;
    quint64 rate;
    // Bit 13 (0x2000) turns the event condition on; the lower bits pick the frame symbols and
    // errors.
    quint32 flags;
    int channel, preambleMax, preambleMin;
    int marker;
    // Negative when nothing triggers. The size it carries is 536, two less than the 538 bytes
    // compared.
    int result;
    const char* mask;
    // Byte 3 packs the preamble range, maximum in the high four bits and minimum in the low four:
    // 5 and 19 give 0x53, since 19 is 0x13 and loses its upper bit. Bytes 4 to 7 follow the sample
    // rate: 04 0c 14 0d at 200 MHz become 02 06 0a 07 at 100 MHz, the 13 halved and rounded up.
    const char* settings;
    Record record;
};

} // namespace

TEST(T1SParam, DefaultsAndNullResetKeepTheCode) {
    auto p = newParam();
    EXPECT_EQ(bytes(&p->blob(), 208).toHex(), defaultBlob().toHex());

    // Spoils everything from 120 to the end, 120 + 88 = 208. The protocol code at offset 4 is left
    // alone, so the comparison below also shows that a reset does not clear it.
    std::memset(reinterpret_cast<quint8*>(&p->blob()) + 120, 0x5A, 88);
    p->blob().header.laThreshold = 900;
    EXPECT_TRUE(p->setParam(nullptr));
    EXPECT_EQ(bytes(&p->blob(), 208).toHex(), defaultBlob().toHex());
}

TEST(T1SParam, TakenBlobsFollowTheSizeAndRateRules) {
    auto p = newParam();
    QByteArray stored = defaultBlob();
    qToLittleEndian<qint32>(0x1000, stored.data() + 144);
    qToLittleEndian<quint64>(100000000, stored.data() + 16);
    ASSERT_TRUE(p->setParam(stored.constData()));
    EXPECT_EQ(bytes(&p->blob(), 208).toHex(), stored.toHex());
    // The tick is the sample period in picoseconds: 10^12 / 10^8 = 10000.
    EXPECT_EQ(10000u, p->tick());

    // Larger than 208 is refused; a rate without a whole tick is a settings
    // error; both leave the settings as they were.
    QByteArray larger = stored + QByteArray(8, '\0');
    // The size field has to agree with the lengthened array, as it is what the blob is judged by.
    qToLittleEndian<qint32>(216, larger.data());
    EXPECT_FALSE(p->setParam(larger.constData()));
    // Zero has no period, and one above 10^12 divides down to a tick of 0.
    for (quint64 rate : {quint64(0), quint64(1000000000001ull)}) {
        QByteArray bad = defaultBlob();
        qToLittleEndian<quint64>(rate, bad.data() + 16);
        EXPECT_FALSE(p->setParam(bad.constData())) << rate;
        EXPECT_NE(nullptr, p->settingsError()) << rate;
    }
    EXPECT_EQ(bytes(&p->blob(), 208).toHex(), stored.toHex());

    // An older blob that ends before the event condition is upgraded: its
    // fields kept, the rest zero, the size the current one.
    QByteArray older = stored.left(148);
    qToLittleEndian<qint32>(148, older.data());
    // A value that differs from the 0 in the blob now held, so that keeping the old field can be
    // told from skipping it.
    qToLittleEndian<qint32>(7, older.data() + 140);
    ASSERT_TRUE(p->setParam(older.constData()));
    // 148 + 60 = 208. The added part is zero, not filled from the defaults.
    QByteArray upgraded = older + QByteArray(60, '\0');
    qToLittleEndian<qint32>(208, upgraded.data());
    EXPECT_EQ(bytes(&p->blob(), 208).toHex(), upgraded.toHex());
}

// With the worker marker an event condition counts only beside another trigger flag: 0x2000 alone
// gives -536, 0x2004 gives 536 with the event in record 0. Flags without bit 13 get the idle
// record instead. The other marker returns 536 in both of its cases and fills record 0 only when
// bit 13 is set.
TEST(T1SParam, DeviceSetupMatchesFixtures) {
    QByteArray event(52, '\0');
    // Bytes 0xA0 to 0xD3, all different and none zero, so a shifted or shortened copy shows up.
    for (int i = 0; i < 52; ++i)
        event[i] = char(0xA0 + i);
    const QByteArray idle = fixture(52, {{17, hex("01")}});
    const int worker = kXBaseT1SWorkerMarker;
    const int other = kXBaseT1SEventOnlyMarker;
    const SetupCase cases[] = {
        {"none, 200 MHz", 200000000, 0, 0, 0, 0, worker, -536, "0100", "00000000040c140d000000", NoRecord},
        {"none, 100 MHz", 100000000, 0, 0, 0, 0, worker, -536, "0100", "0000000002060a07000000", NoRecord},
        {"event alone", 200000000, 0x2000, 0, 0, 0, worker, -536, "0100", "00000000040c140d000000", NoRecord},
        {"start of frame", 200000000, 0x0001, 3, 0, 0, worker, 536, "0800", "10000000040c140d000000",
         IdleRecord},
        {"errors", 100000000, 0x1D00, 0, 0, 0, worker, 536, "0100", "00000f0002060a07000000", IdleRecord},
        {"symbols", 200000000, 0x02FE, 0, 5, 19, worker, 536, "0100", "0f1e0053040c140d000000", IdleRecord},
        {"symbol and event", 200000000, 0x2004, 0, 0, 0, worker, 536, "0100", "01000000040c140d000000",
         EventRecord},
        {"other marker, no event", 200000000, 0x0004, 0, 0, 0, other, 536, "0100", "01000000040c140d000000",
         NoRecord},
        {"other marker, event", 200000000, 0x2004, 0, 0, 0, other, 536, "0100", "01000000040c140d000000",
         EventRecord},
        // A channel past the mask's 16 bits adds nothing to it.
        {"port channel", 200000000, 0x0001, 15, 0, 0, worker, 536, "0080", "10000000040c140d000000",
         IdleRecord},
        {"channel 20", 200000000, 0x0001, 20, 0, 0, worker, 536, "0000", "10000000040c140d000000",
         IdleRecord},
    };
    for (const SetupCase& c : cases) {
        auto p = newParam();
        XBaseT1SSettingsBlob& s = p->blob();
        // Written straight into the blob without setParam, so the timing bytes must be worked out
        // from the rate when the set-up is built.
        s.header.sampleRate = c.rate;
        s.t1sTriggerFlags = c.flags;
        s.t1sChannel = c.channel;
        s.t1sPreambleMax = c.preambleMax;
        s.t1sPreambleMin = c.preambleMin;
        // The condition is present in every case, also where record 0 must not receive it.
        std::memcpy(s.t1sEventTrigger, event.constData(), 52);
        const QByteArray before = bytes(&s, 208);
        quint8* out = nullptr;
        EXPECT_EQ(c.result, p->buildDeviceConfig(c.marker, &out)) << c.name;
        ASSERT_NE(nullptr, out) << c.name;
        // The caller owns the block, an array, and has to free it with delete[].
        std::unique_ptr<quint8[]> block(out);
        const QByteArray expected = setup(c.mask, c.settings,
                                          c.record == EventRecord  ? event
                                          : c.record == IdleRecord ? idle
                                                                   : QByteArray());
        EXPECT_EQ(bytes(block.get(), 538).toHex(), expected.toHex()) << c.name;
        // The set-up reads the settings only; the event block is kept unchanged.
        EXPECT_EQ(bytes(&s, 208).toHex(), before.toHex()) << c.name;
    }
}

TEST(T1SParam, DescriptorNeedsFullRoomAndAlwaysNamesItself) {
    const QByteArray expected = fixture(390, {{0, hex("01")},
                                              {1, hex("00000400")},
                                              {5, hex("da1c650900000000")},
                                              {129, hex("010100")},
                                              {132, hex("0f00")},
                                              {388, hex("0100")}});
    auto p = newParam();
    p->blob().header.extPort = 1;
    // Ignored while extPort is 1: offset 132 must then hold 15, not 4.
    p->blob().t1sChannel = 4; // the port's channel wins
    struct {
        const char* name;
        unsigned len;
        bool withBuffer;
        // 1 when the descriptor was written, 0 when the buffer is missing or even one byte short
        // of 390.
        int result;
    } cases[] = {{"null", 390, false, 0}, {"short", 389, true, 0}, {"full", 390, true, 1}};
    for (const auto& c : cases) {
        // The filler reaches past 390, so a refused call that wrote anything at all would be seen.
        QByteArray out(400, '\x77');
        char name[16];
        std::memset(name, 'x', sizeof name);
        // The name goes out through a pointer to this pointer, and it is written even when the
        // descriptor is refused.
        char* nameText = name;
        EXPECT_EQ(c.result, p->getLADecodeSettings(nullptr, c.withBuffer ? out.data() : nullptr, c.len,
                                                   reinterpret_cast<int**>(&nameText), nullptr))
            << c.name;
        // Eleven bytes take in the ten characters and the closing zero; the next byte must still
        // be the filler.
        EXPECT_EQ(0, std::memcmp(name, "10Base_T1S", 11)) << c.name;
        EXPECT_EQ('x', name[11]) << c.name;
        if (c.result)
            EXPECT_EQ(out.left(390).toHex(), expected.toHex());
        else
            EXPECT_EQ(out, QByteArray(400, '\x77')) << c.name;
    }
    p->blob().header.extPort = 0;
    QByteArray out(390, '\0');
    // The name pointer may be null.
    ASSERT_EQ(1, p->getLADecodeSettings(nullptr, out.data(), 390, nullptr, nullptr));
    EXPECT_EQ(4, qFromLittleEndian<quint16>(out.constData() + 132));
}

TEST(T1SFilter, NullEmptiesAndOnlyTheCurrentSizeIsTaken) {
    cXBaseT1SFilter f(nullptr, nullptr);
    const QByteArray empty = fixture(128, {{0, hex("80000000")}});
    EXPECT_EQ(bytes(&f.blob(), 128).toHex(), empty.toHex());

    // The address at 40 is a little-endian 64-bit number: 06 05 04 03 02 01 00 00 reads
    // 0x010203040506.
    QByteArray stored = fixture(128, {{0, hex("80000000")},
                                      {4, hex("01000000")},
                                      {40, hex("0605040302010000")},
                                      {52, hex("01")},
                                      {72, hex("0008")},
                                      {124, hex("02000000")}});
    EXPECT_TRUE(f.setFilter(stored.constData(), 0));
    EXPECT_EQ(bytes(&f.blob(), 128).toHex(), stored.toHex());
    EXPECT_EQ(0x010203040506ull, f.blob().t1sFltSrcAddr);

    // Unlike the settings blob, a shorter filter is not upgraded. The array keeps its 128 bytes
    // while the size field claims 64 or 132, so the field alone must cause the refusal.
    for (int size : {64, 132}) {
        QByteArray other = stored;
        qToLittleEndian<qint32>(size, other.data());
        EXPECT_FALSE(f.setFilter(other.constData(), 0)) << size;
    }
    EXPECT_EQ(bytes(&f.blob(), 128).toHex(), stored.toHex());
    EXPECT_TRUE(f.setFilter(nullptr, 0));
    EXPECT_EQ(bytes(&f.blob(), 128).toHex(), empty.toHex());
}

TEST(T1SRow, InstanceLayoutAndEntries) {
    // The row has to be registered before selectProtocol can find the code.
    registerXBaseT1SOps();
    PAProtocolInstance in;
    ASSERT_EQ(1, in.selectProtocol(kXBaseT1SProtocolCode));
    auto* param = static_cast<cXBaseT1SParam*>(in.param);
    ASSERT_NE(nullptr, param);
    EXPECT_EQ(bytes(&param->blob(), 208).toHex(), defaultBlob().toHex());
    ASSERT_NE(nullptr, in.mainColumns.get());
    EXPECT_EQ(12, in.mainColumns->count());
    char name[32];
    ASSERT_TRUE(in.mainColumns->entryName(11, name));
    EXPECT_STREQ("Information", name);
    EXPECT_EQ(8, in.mainColumns->firstStretch()); // Data
    const int order[12] = {11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(0, std::memcmp(order, in.mainColumnOrder, sizeof order));
    EXPECT_EQ("n", in.recordTypeName(5));
    EXPECT_TRUE(in.supportsPcapExport());
    EXPECT_FALSE(in.isFilterResizable(0));

    // The layout in place stays: the capture thread's set-up and a stored
    // blob run while the window may read it.
    const PAReportColumns* layout = in.mainColumns.get();
    EXPECT_TRUE(in.setParamBlob(defaultBlob().constData()));
    void* out = nullptr; // the capture worker hands in no marker
    // The pointer works both ways: null goes in, the new block comes out, and the default flags
    // trigger nothing, hence the minus.
    EXPECT_EQ(-536, in.buildDeviceConfig(&out));
    ASSERT_NE(nullptr, out);
    delete[] static_cast<quint8*>(out);
    EXPECT_EQ(layout, in.mainColumns.get());

    // The other marker counts the condition only with the event trigger on.
    param->blob().t1sTriggerFlags = 0x0001;
    int marker = kXBaseT1SEventOnlyMarker;
    out = &marker;
    EXPECT_EQ(536, in.buildDeviceConfig(&out));
    // Has to stop the test before the next line takes ownership: deleting the local marker would
    // be undefined.
    ASSERT_NE(static_cast<void*>(&marker), out);
    std::unique_ptr<quint8[]> block(static_cast<quint8*>(out));
    EXPECT_EQ(0, block[23]);
    EXPECT_EQ(0, block[120 + 17]);
}
