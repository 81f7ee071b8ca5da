// Settings blob loading (equal, larger, older and malformed blobs), the
// sample-rate rules and the channel-mask list of cProtocolParam.
#include "engine/pa/framework/cProtocolParam.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <functional>

namespace {

// With a 120-byte header this leaves 80 bytes of fields. The offsets in SetParamTable are worked
// out from these sizes, so changing this one means redoing them.
constexpr int kBlobSize = 200;

struct TestBlob {
    PAParamHeader header;
    quint8 fields[kBlobSize - kPAParamHeaderSize];
};
// The loads are checked by raw byte offset, so padding added by the compiler would shift what the
// expectations refer to.
static_assert(sizeof(TestBlob) == kBlobSize, "test blob size");

// A protocol settings class as the modules build them, with a guard area
// behind the blob that no load may touch.
class cTestParam : public cProtocolParam {
public:
    // The guard is filled before the defaults are loaded, so a default load that ran past the blob
    // would be noticed too.
    cTestParam() : cProtocolParam(&blob) {
        std::memset(guard, 0xEE, sizeof guard);
        setParam(nullptr);
    }
    // The defaults are chosen to be visible. 100 MHz is what a stored rate of 0 must leave in
    // place, and the 0x5A fill means a tail of zeros after an upgrade shows the loader cleared it.
    bool setParam(const void* src) override {
        if (src)
            return cProtocolParam::setParam(src);
        initBlobHeader(&blob, kBlobSize, true);
        setSampleRate(100000000);
        std::memset(blob.fields, 0x5A, sizeof blob.fields);
        return true;
    }
    // Turns the stored port number into a plain yes or no, so an extPort of 3 still writes 1 to
    // the first byte.
    bool getPortSelection(char* out, int) override {
        return writePortSelection(out, blob.header.extPort != 0);
    }
    int getLADecodeSettings(PAProtocolInstance*, void*, unsigned, int**, void*) override { return 0; }
    using cProtocolParam::writeLADescriptor;

    TestBlob blob;
    quint8 guard[64];
    bool guardIntact() const {
        for (quint8 b : guard)
            if (b != 0xEE)
                return false;
        return true;
    }
};

// Fills the whole array, then writes its length little-endian into the first four bytes as the
// declared size. Size must be at least 4. Cases that need a false size overwrite this field
// afterwards.
QByteArray blobBytes(int size, quint8 fill) {
    QByteArray b(size, char(fill));
    qToLittleEndian<qint32>(size, b.data());
    return b;
}
// This and the two wider versions write little-endian without a bounds check, so the offset plus
// the value's width must lie inside the array.
void put16(QByteArray& b, int at, quint16 v) {
    qToLittleEndian<quint16>(v, b.data() + at);
}
void put32(QByteArray& b, int at, qint32 v) {
    qToLittleEndian<qint32>(v, b.data() + at);
}
void put64(QByteArray& b, int at, quint64 v) {
    qToLittleEndian<quint64>(v, b.data() + at);
}
const quint8* bytesOf(const cTestParam& p) {
    return reinterpret_cast<const quint8*>(&p.blob);
}
// These are the header words an upgrade has to rewrite whatever the source held. A blob that kept
// its old size or header length would be misread on the next load.
bool headerWordsCurrent(const cTestParam& p) {
    const PAParamHeader& h = p.blob.header;
    return h.size == kBlobSize && h.headerTag == 0x0824 && h.headerLength == 120 && h.formatMark == 17;
}
bool allBytes(const quint8* p, int n, quint8 v) {
    for (int i = 0; i < n; ++i)
        if (p[i] != v)
            return false;
    return true;
}

// One load attempt. A refused case has a null check, which the loop never calls because it
// compares the blob with its earlier state instead.
struct LoadCase {
    const char* name;
    std::function<QByteArray()> make;
    bool accepted;
    std::function<void(const cTestParam&, const QByteArray&)> check;
};

} // namespace

TEST(ProtocolParam, SetParamTable) {
    const LoadCase cases[] = {
        {"equal size is copied verbatim, protocol code included",
         [] {
             QByteArray b = blobBytes(kBlobSize, 0x11);
             put32(b, 4, 999);
             // A valid rate is needed for the byte comparison: the 0x11 fill read as a rate would
             // exceed 200 MHz and be limited, changing the copy. The tag area keeps its 0x1111
             // filler, so an equal-sized blob is accepted without a valid tag.
             put64(b, 16, 50000000);
             return b;
         },
         true,
         [](const cTestParam& p, const QByteArray& src) {
             EXPECT_EQ(0, std::memcmp(bytesOf(p), src.constData(), kBlobSize));
         }},
        {"older blob with format mark 17 lands at the start",
         [] {
             // Bytes past the declared 60 look like a tag; they are not the blob's.
             QByteArray b = blobBytes(70, 0x22);
             put32(b, 0, 60);
             // Byte 9 is the format mark. With 17 there the 60 declared bytes are taken as already
             // laid out from the start of the blob, and no fields are moved.
             b[9] = 17;
             put16(b, 64, 0x0824);
             put16(b, 66, 68);
             put64(b, 16, 20000000);
             return b;
         },
         true,
         [](const cTestParam& p, const QByteArray& src) {
             // The first four bytes are left out because the size becomes 200. Bytes 60 to 63 must
             // be zero, 64 to 67 hold the rewritten tag and header length, and the rest is zero,
             // so the false tag behind the declared end had no influence.
             EXPECT_EQ(0, std::memcmp(bytesOf(p) + 4, src.constData() + 4, 56));
             EXPECT_TRUE(allBytes(bytesOf(p) + 60, 4, 0));
             EXPECT_TRUE(allBytes(bytesOf(p) + 68, kBlobSize - 68, 0));
             EXPECT_TRUE(headerWordsCurrent(p));
         }},
        {"tagged older header of 100 bytes: fields move behind the current header",
         [] {
             QByteArray b = blobBytes(150, 0x33);
             put16(b, 64, 0x0824);
             put16(b, 66, 100);
             put64(b, 16, 10000000);
             // Rising values instead of a constant fill, so that fields copied to a wrong offset
             // would not compare equal by chance.
             for (int i = 100; i < 150; ++i)
                 b[i] = char(i);
             return b;
         },
         true,
         [](const cTestParam& p, const QByteArray& src) {
             // The first 16 bytes are skipped because they contain rewritten words. Bytes 100 to
             // 119 exist just in the current header and become zero. The 50 field bytes at 100 to
             // 149 move to 120 to 169.
             EXPECT_EQ(0, std::memcmp(bytesOf(p) + 16, src.constData() + 16, 48));
             EXPECT_TRUE(allBytes(bytesOf(p) + 100, 20, 0));
             EXPECT_EQ(0, std::memcmp(bytesOf(p) + 120, src.constData() + 100, 50));
             EXPECT_TRUE(allBytes(bytesOf(p) + 170, kBlobSize - 170, 0));
             EXPECT_TRUE(headerWordsCurrent(p));
         }},
        {"oldest form: 64 header bytes, then the fields at 120",
         [] {
             // Neither a tag at 64 nor a mark of 17 at byte 9 is present, which selects this form.
             // Of 90 bytes, 64 are header and the other 26 land at 120 to 145.
             QByteArray b = blobBytes(90, 0x44);
             put64(b, 16, 5000000);
             return b;
         },
         true,
         [](const cTestParam& p, const QByteArray& src) {
             EXPECT_EQ(0, std::memcmp(bytesOf(p) + 16, src.constData() + 16, 48));
             EXPECT_EQ(0, std::memcmp(bytesOf(p) + 120, src.constData() + 64, 26));
             EXPECT_TRUE(allBytes(bytesOf(p) + 146, kBlobSize - 146, 0));
             EXPECT_TRUE(headerWordsCurrent(p));
         }},
        {"upgrade keeps the old header's values, its protocol code included",
         [] {
             QByteArray b = blobBytes(90, 0);
             // The loop gives the object code 123 before loading, so reading 777 shows the value
             // came from the stored header.
             put32(b, 4, 777);
             put64(b, 16, 5000000);
             return b;
         },
         true, [](const cTestParam& p, const QByteArray&) { EXPECT_EQ(777, p.blob.header.protocolCode); }},
        {"tagged header short of the current one cannot push fields past the blob",
         [] {
             // 199 bytes less a 68-byte header leave 131 bytes of fields, but only 80 fit behind
             // the current header. Copying them all would end at 251 and run into the guard.
             QByteArray b = blobBytes(kBlobSize - 1, 0x66);
             put16(b, 64, 0x0824);
             put16(b, 66, 68);
             put64(b, 16, 5000000);
             return b;
         },
         true,
         [](const cTestParam& p, const QByteArray& src) {
             EXPECT_EQ(0, std::memcmp(bytesOf(p) + 120, src.constData() + 68, kBlobSize - 120));
         }},
        {"a stored sample rate of 0 keeps the rate the object had",
         [] {
             QByteArray b = blobBytes(kBlobSize, 0);
             put64(b, 16, 0);
             return b;
         },
         true, [](const cTestParam& p, const QByteArray&) { EXPECT_EQ(100000000u, p.sampleRate()); }},
        {"a stored sample rate above 200 MHz is limited",
         [] {
             QByteArray b = blobBytes(kBlobSize, 0);
             put64(b, 16, 800000000);
             return b;
         },
         true, [](const cTestParam& p, const QByteArray&) { EXPECT_EQ(200000000u, p.sampleRate()); }},
        {"a newer, larger blob is refused", [] { return blobBytes(kBlobSize + 8, 0x77); }, false, nullptr},
        {"a size field of 0", [] { return blobBytes(kBlobSize, 0).replace(0, 4, QByteArray(4, 0)); }, false,
         nullptr},
        {"a negative size field",
         [] {
             QByteArray b = blobBytes(kBlobSize, 0);
             put32(b, 0, -5);
             return b;
         },
         false, nullptr},
        {"a tagged header longer than the blob",
         [] {
             QByteArray b = blobBytes(100, 0);
             put16(b, 64, 0x0824);
             // The header claims 110 bytes of a blob that has 100, so the field area would start
             // behind the data.
             put16(b, 66, 110);
             return b;
         },
         false, nullptr},
        {"a tagged header longer than the current header",
         [] {
             QByteArray b = blobBytes(150, 0);
             put16(b, 64, 0x0824);
             // Here the blob is long enough, but 130 exceeds the current header's 120 bytes, so
             // the header could not be copied without running into the fields.
             put16(b, 66, 130);
             return b;
         },
         false, nullptr},
        {"a tagged header that ends before its own tag",
         [] {
             QByteArray b = blobBytes(150, 0);
             put16(b, 64, 0x0824);
             // The tag and length occupy bytes 64 to 67, so a header length below 68 contradicts
             // itself.
             put16(b, 66, 10);
             return b;
         },
         false, nullptr},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        cTestParam p;
        // Set before the snapshot so that a refused load that fell back to defaults or copied part
        // of the source would show up as a difference.
        p.blob.header.protocolCode = 123;
        const TestBlob before = p.blob;
        const QByteArray src = c.make();
        // A refused load must leave the blob byte for byte as it was, and the guard is checked for
        // both outcomes.
        EXPECT_EQ(c.accepted, p.setParam(src.constData()));
        EXPECT_TRUE(p.guardIntact());
        if (c.accepted)
            c.check(p, src);
        else
            EXPECT_EQ(0, std::memcmp(&before, &p.blob, kBlobSize));
    }
    cTestParam p;
    // The qualified call bypasses the override, for which null means defaults. The base class
    // itself has no defaults to load and refuses null.
    EXPECT_FALSE(p.cProtocolParam::setParam(nullptr));
}

// The quick set-up record every module hands the LA side: whatever the
// buffer held, only the named bytes are set.
TEST(ProtocolParam, LADescriptorRecord) {
    // Two spare bytes behind the record keep 0xCC if the writer stays within kPALADescriptorSize.
    // The same fill inside the record shows that bytes without a value are zeroed.
    quint8 d[kPALADescriptorSize + 2];
    std::memset(d, 0xCC, sizeof d);
    cTestParam::writeLADescriptor(d, {0x11223344u, 0xAABBCCDDu}, 0x1234, {9, 10});
    quint8 expected[kPALADescriptorSize] = {};
    // A leading 1, then the two 32-bit values little-endian at offsets 1 and 5.
    const quint8 head[] = {1, 0x44, 0x33, 0x22, 0x11, 0xDD, 0xCC, 0xBB, 0xAA};
    std::memcpy(expected, head, sizeof head);
    // From offset 129: a 1, then 0x1234 little-endian at 130, then the two entries as 16-bit
    // values at 132 and 134. The 2 at offset 388 agrees with the two entries passed in each list.
    const quint8 flagsAndRoles[] = {1, 0x34, 0x12, 9, 0, 10, 0};
    std::memcpy(expected + 129, flagsAndRoles, sizeof flagsAndRoles);
    expected[388] = 2;
    EXPECT_EQ(0, std::memcmp(expected, d, sizeof expected));
    EXPECT_EQ(0xCC, d[kPALADescriptorSize]);
    EXPECT_EQ(0xCC, d[kPALADescriptorSize + 1]);
}

TEST(ProtocolParam, HeaderCopyAndPortSelection) {
    cTestParam p;
    p.blob.header.protocolCode = 100;
    p.blob.header.extPort = 1;
    // Initialising an existing blob keeps its protocol code but clears the other settings, as
    // extPort going from 1 to 0 shows.
    cProtocolParam::initBlobHeader(&p.blob, kBlobSize, true);
    EXPECT_EQ(100, p.blob.header.protocolCode);
    EXPECT_EQ(0, p.blob.header.extPort);
    EXPECT_TRUE(headerWordsCurrent(p));

    char out[kBlobSize + 10];
    // The copy is cut to the smaller of the buffer and the blob: 50 of 200 bytes, then 200
    // although 210 would fit, and nothing for a length of 0.
    EXPECT_EQ(50, p.copyBlob(out, 50));
    EXPECT_EQ(kBlobSize, p.copyBlob(out, sizeof out));
    EXPECT_EQ(0, std::memcmp(out, &p.blob, kBlobSize));
    EXPECT_EQ(0, p.copyBlob(out, 0));

    char port[4] = {9, 9, 9, 9};
    p.blob.header.extPort = 3;
    EXPECT_TRUE(p.getPortSelection(port, 4));
    EXPECT_EQ(1, port[0]);
    EXPECT_EQ(0, port[1]);
}

TEST(ProtocolParam, SampleRateRounding) {
    struct {
        quint64 in;
        quint64 stored;
        // The returned rate can differ from the stored one: 5000 is stored unchanged but answered
        // with 0. Rates from 10000 up go to the next supported step, so 10001 becomes 20000, and
        // anything above 200 MHz is limited to that.
        quint64 result;
    } cases[] = {
        {30000000, 50000000, 50000000},
        {300000000, 200000000, 200000000},
        {5000, 5000, 0},
        {200000000, 200000000, 200000000},
        {10000, 10000, 10000},
        {10001, 20000, 20000},
        {1500000, 2000000, 2000000},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        cTestParam p;
        EXPECT_EQ(c.result, p.setSampleRate(c.in));
        EXPECT_EQ(c.stored, p.sampleRate());
    }
}

// In the first row 200000000 / 30000000 is cut to 6, and 200000000 / 6 / 1000000 is cut to 33, not
// the 30 that the nominal rate would give. A zero rate, or a data rate of zero or less, must give
// 0 rather than a division by zero.
TEST(ProtocolParam, SamplesPerBit) {
    struct {
        quint64 rate;
        int dataRate;
        quint64 expected;
    } cases[] = {
        {30000000, 1000000, 33}, // 200 MHz / 6 per bit
        {200000000, 115200, 1736}, {100000000, 0, 0}, {100000000, -5, 0}, {0, 1000, 0},
        {900000000, 1000000, 200}, // taken as 200 MHz
    };
    for (const auto& c : cases) {
        cTestParam p;
        // Written straight into the header, because setSampleRate would round 30 MHz up to 50 MHz
        // and limit 900 MHz, and those cases would never reach samplesPerBit.
        p.blob.header.sampleRate = c.rate;
        p.setDataRate(c.dataRate);
        EXPECT_EQ(c.expected, p.samplesPerBit()) << c.rate << " " << c.dataRate;
    }
}

// The neighbouring pairs mark the limits, which still belong to the lower rate: 84480 stays at 1
// MHz and 84481 moves to 5 MHz, 1013760 stays at 50 MHz and 1013761 needs 100 MHz.
TEST(ProtocolParam, SampleRateForBitRate) {
    struct {
        quint64 bitRate;
        int rate;
    } cases[] = {
        {115200, 5000000},  {1013760, 50000000}, {1013761, 100000000}, {84480, 1000000}, {84481, 5000000},
        {126721, 10000000}, {253441, 20000000},  {506881, 50000000},   {0, 1000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rate, sampleRateForBitRate(c.bitRate)) << c.bitRate;
}

TEST(ProtocolParam, ChannelMaskList) {
    cTestParam p;
    quint16 list[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // Passing an array starts a new list in it, and null continues the list begun before. The
    // object therefore keeps using the caller's array between calls, and it must stay alive and
    // have room for the added masks.
    p.appendChannelMask(3, list);
    p.appendChannelMask(15, nullptr);
    p.appendChannelMask(16, nullptr);
    EXPECT_EQ(3, p.channelMaskCount());
    EXPECT_EQ(0x0008, list[0]);
    EXPECT_EQ(0x8000, list[1]);
    // Channel 16 has no bit in a 16-bit mask, yet it still takes up an entry, with mask 0. The
    // untouched 0xFFFF behind it shows that nothing is written past the third entry.
    EXPECT_EQ(0, list[2]);
    EXPECT_EQ(0xFFFF, list[3]);
    p.appendChannelMask(0, list);
    // A new array argument restarts the count at 1 and overwrites the first entry instead of
    // adding a fourth.
    EXPECT_EQ(1, p.channelMaskCount());
    EXPECT_EQ(1, list[0]);
}

// Stored channels come from files: one outside 0-15 gives no bit, never a
// shift past the 16-bit mask.
TEST(ProtocolParam, ChannelBitOfStoredChannels) {
    const struct {
        int channel;
        quint16 bit;
    } cases[] = {{0, 0x0001}, {7, 0x0080}, {15, 0x8000}, {16, 0}, {31, 0}, {1000, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.bit, paChannelBit(c.channel)) << c.channel;
}

TEST(ProtocolParam, TriggerCommandHolder) {
    ParamBuffer buffer;
    buffer.init(9);
    const quint8 channels[2] = {0, 1};
    quint8 settings[26] = {};
    quint8 conditions[18] = {};
    quint8 dst[300];
    std::memset(dst, 0xAA, sizeof dst);
    // The command needs 279 bytes. A destination of 100 yields 0 and is left alone instead of
    // receiving a truncated command.
    EXPECT_EQ(0, buffer.buildCommand(dst, 100, channels, settings, conditions, 1));
    EXPECT_EQ(0xAA, dst[0]); // too small: nothing copied
    EXPECT_EQ(279, buffer.buildCommand(dst, sizeof dst, channels, settings, conditions, 1));
    EXPECT_EQ(279, buffer.size);
    EXPECT_EQ(0, std::memcmp(dst, buffer.command, 279));
    EXPECT_EQ(0xAA, dst[279]);
    buffer.init(5);
    // After init(5) nothing is built, and the command made earlier must not remain: the pointer is
    // null, so a caller cannot send the old one by mistake.
    EXPECT_EQ(0, buffer.buildCommand(dst, sizeof dst, channels, settings, conditions, 1));
    EXPECT_EQ(nullptr, buffer.command);
}
