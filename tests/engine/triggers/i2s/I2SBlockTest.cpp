// The I2S trigger block rebuilt from the dialog's values, its 50-byte
// command and the block operations, against hand-worked words.
#include "engine/triggers/i2s/I2S_TrigBlock.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// Reads one 32-bit word at a byte offset into the block. The offsets need no alignment (266 and
// 270 are not multiples of four), so the read goes through qFromLittleEndian on the bytes and not
// through a cast pointer.
quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}

// Fills only the fields the word cases vary and leaves the rest at the defaults of I2SFormValues.
// Duration is set to "1", which the block stores as 0, the number of frames less one.
I2SFormValues form(int bits, int method, int unit, const char* a, const char* b = "", int compare = 0) {
    I2SFormValues v;
    v.dataBits = bits;
    v.method = method;
    v.unit = unit;
    v.patternA = QString::fromLatin1(a);
    v.patternB = QString::fromLatin1(b);
    v.compare = compare;
    v.duration = QStringLiteral("1");
    return v;
}

// Every byte starts as 0xA5, so a byte the rebuild neither clears nor writes shows up as a wrong
// value. The sample rate gets a recognisable number because it is the one field that has to
// survive.
TRIG rebuilt(const I2SFormValues& v) {
    TRIG t;
    std::memset(&t, 0xA5, sizeof t);
    t.sampleRate = 123456789;
    rebuildI2SBlock(&t, v);
    return t;
}

// One form and the words expected from it: a and b at +266 and +274, their masks at +270 and +278,
// the comparison code at +265 and the edge in the low two bits of +262.
struct WordCase {
    const char* name;
    I2SFormValues values;
    quint32 a, maskA, b, maskB;
    int compareCode, edge;
};

// Samples sit at the top of the 32-bit word, so 1234h at 16 bits is 0x1234 << 16. In Value rows a
// set mask bit is a compared bit, and an X digit clears its four. Voltage rows scale by the
// largest sample and cut the fraction: 5 of the default 2000 mV is 5 / 2000 * 32767 = 81.9, so
// 0x51, and mute pairs it with -81 = 0xFFAF. Level -6 dB gives 10^(-6/20) * 32767 = 16422 =
// 0x4026. In-range limits are stored lower first, and list items 2 and 3 become codes 3 and 2.
const WordCase kWords[] = {
    {"value 16 hex", form(16, kI2SDataMatch, kI2SUnitValue, "1234h"), 0x12340000, 0xFFFF0000, 0x12340000,
     0xFFFF0000, 0, 0},
    {"value 16 X digit", form(16, kI2SDataMatch, kI2SUnitValue, "X2h"), 0x00020000, 0xFF0F0000, 0x00020000,
     0xFF0F0000, 0, 0},
    {"value unreadable", form(16, kI2SDataMatch, kI2SUnitValue, "zz"), 0, 0, 0, 0, 0, 0},
    {"value 8 in range swapped", form(8, kI2SDataMatch, kI2SUnitValue, "7Fh", "1Xh", kI2SInRange), 0x10000000,
     0xF0000000, 0x7F000000, 0xFF000000, 4, 0},
    {"value 24 not in range", form(24, kI2SDataMatch, kI2SUnitValue, "10h", "20h", kI2SNotInRange), 0x1000,
     0xFFFFFF00, 0x2000, 0xFFFFFF00, 5, 0},
    {"value 32 >=", form(32, kI2SDataMatch, kI2SUnitValue, "5", "", 2), 5, 0xFFFFFFFF, 5, 0xFFFFFFFF, 3, 0},
    {"value <=", form(8, kI2SDataMatch, kI2SUnitValue, "1", "", 3), 0x01000000, 0xFF000000, 0x01000000,
     0xFF000000, 2, 0},
    {"value !=", form(8, kI2SDataMatch, kI2SUnitValue, "1", "", 1), 0x01000000, 0xFF000000, 0x01000000,
     0xFF000000, 1, 0},
    // The most negative sample counts as one more, so the pair stays in range.
    {"value mute most negative", form(16, kI2SMute, kI2SUnitValue, "8000h", "", 1), 0x80010000, 0xFFFF0000,
     0x7FFF0000, 0, 4, 0},
    {"value clip negative", form(16, kI2SClip, kI2SUnitValue, "FFFEh"), 0xFFFE0000, 0xFFFF0000, 0x00020000, 0,
     5, 0},
    {"voltage 16 empty full scale", form(16, kI2SDataMatch, kI2SUnitVoltage, "1000"), 0x3FFF0000, 0xFFFF,
     0x3FFF0000, 0xFFFF, 0, 0},
    {"voltage mute", form(16, kI2SMute, kI2SUnitVoltage, "5"), 0xFFAF0000, 0xFFFF, 0x00510000, 0xFFFF, 4, 0},
    {"voltage clip negative level", form(16, kI2SClip, kI2SUnitVoltage, "-5"), 0xFFAF0000, 0xFFFF, 0x00510000,
     0xFFFF, 5, 0},
    // Above full scale: clamped to the largest sample, not wrapped.
    {"voltage 8 rising clamped", form(8, kI2SRising, kI2SUnitVoltage, "3000"), 0x7F000000, 0x00FFFFFF,
     0x7F000000, 0x00FFFFFF, 0, 1},
    {"voltage 32 in range clamped low",
     form(32, kI2SDataMatch, kI2SUnitVoltage, "-3000", "1000", kI2SInRange), 0x80000000, 0, 0x3FFFFFFF, 0, 4,
     0},
    {"voltage 24 timing pair", form(24, kI2STiming, kI2SUnitVoltage, "12.5e1x", "-1000"), 0x07FFFF00, 0xFF,
     0xC0000100, 0xFF, 0, 0},
    {"dB 16 falling", form(16, kI2SFalling, kI2SUnitDB, "-6"), 0x40260000, 0xFFFF, 0x40260000, 0xFFFF, 0, 2},
    {"dB 16 glitch zero", form(16, kI2SGlitch, kI2SUnitDB, "0"), 0, 0xFFFF, 0, 0xFFFF, 0, 3},
    {"dB 24 mute", form(24, kI2SMute, kI2SUnitDB, "6"), 0xBFD91A00, 0xFF, 0x4026E600, 0xFF, 4, 0},
    {"dB 8 clip tiny level", form(8, kI2SClip, kI2SUnitDB, "-0.0001"), 0x82000000, 0x00FFFFFF, 0x7E000000,
     0x00FFFFFF, 5, 0},
};

// Runs each row through a fresh block. Besides the words it checks two bytes that follow from the
// form alone: +255 holds the data bits less one, and +252 holds 0x20 for timing or 0x80 for the
// other methods.
TEST(I2SBlock, RebuildsTheTriggerWords) {
    for (const WordCase& c : kWords) {
        SCOPED_TRACE(c.name);
        const TRIG t = rebuilt(c.values);
        EXPECT_EQ(u32(t, 266), c.a);
        EXPECT_EQ(u32(t, 270), c.maskA);
        EXPECT_EQ(u32(t, 274), c.b);
        EXPECT_EQ(u32(t, 278), c.maskB);
        EXPECT_EQ(t.bytes()[265], c.compareCode);
        EXPECT_EQ(t.bytes()[262] & 3, c.edge);
        EXPECT_EQ(t.bytes()[255], c.values.dataBits - 1);
        EXPECT_EQ(t.bytes()[252], c.values.method == kI2STiming ? 0x20 : 0x80);
    }
}

// Covers the bytes the word table leaves out: the cleared areas, and the fields that keep the
// dialog's own entries so that it can be opened again from the block.
TEST(I2SBlock, KeepsOnlyTheRateAndWritesTheDialogFields) {
    I2SFormValues v = form(16, kI2SDataMatch, kI2SUnitValue, "X2h", "12");
    v.audioChannel = kI2SRight;
    v.sck = 3, v.ws = 4, v.sd = 5;
    v.fullScale = QStringLiteral("1500");
    const TRIG t = rebuilt(v);
    const quint8* b = t.bytes();
    EXPECT_EQ(t.sampleRate, 123456789u);
    // Samples of the area to be cleared, chosen next to written fields: 159 follows the flag at
    // 158, 239 precedes the channel words, 282 follows the last mask, and 1263 is the final byte
    // of the block.
    for (int i : {0, 4, 24, 28, 40, 100, 159, 239, 282, 1263})
        EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(u32(t, 112), 1500u);
    EXPECT_EQ(u32(t, 240), 3u);
    EXPECT_EQ(u32(t, 244), 4u);
    EXPECT_EQ(u32(t, 248), 5u);
    EXPECT_EQ(b[158], 1);
    // Byte +262 is shared: the audio channel is in the upper four bits and the edge in the low
    // two, so a change to one must keep the other.
    EXPECT_EQ(b[262] >> 4, kI2SRight);
    // The starting values differ from the expected ones, so a comparison cannot pass on a variable
    // that the copy left alone.
    double a = 1, bn = 0;
    std::memcpy(&a, b + 120, 8);
    std::memcpy(&bn, b + 128, 8);
    EXPECT_EQ(a, 0); // "X2h" does not start with a number
    EXPECT_EQ(bn, 12);
    // Unshifted value and care bits of both patterns.
    EXPECT_EQ(u32(t, 136), 0x0002u);
    EXPECT_EQ(u32(t, 140), 0xFF0Fu);
    // Pattern B is "12" without an h, so it is read as decimal: 12 = 0x000C with all 16 bits
    // compared.
    EXPECT_EQ(u32(t, 144), 0x000Cu);
    EXPECT_EQ(u32(t, 148), 0xFFFFu);

    // Only an empty full scale falls back to 2000. Text that is present but unreadable is stored
    // as 0.
    v.fullScale = QStringLiteral("abc");
    EXPECT_EQ(u32(rebuilt(v), 112), 0u);
    v.fullScale.clear();
    EXPECT_EQ(u32(rebuilt(v), 112), 2000u);
}

// Checks the two entries that change form on their way into the block: the frame count, and the
// timing values with their reordered command codes.
TEST(I2SBlock, DurationAndTiming) {
    // The count is stored less one in 16 bits, so 1 to 65536 fit as 0 to 65535. Text outside that
    // range or unreadable is stored as 0, the same as one frame.
    const struct {
        const char* text;
        quint16 stored;
    } durations[] = {{"1", 0}, {"2", 1}, {"65536", 65535}, {"0", 0}, {"65537", 0}, {"x", 0}, {"-3", 0}};
    for (const auto& d : durations) {
        I2SFormValues v = form(8, kI2SMute, kI2SUnitValue, "1");
        v.duration = QString::fromLatin1(d.text);
        EXPECT_EQ(qFromLittleEndian<quint16>(rebuilt(v).bytes() + 263), d.stored) << d.text;
    }

    // Preset: timing bytes +152..+157, command bytes +256..+261.
    const struct {
        int preset;
        const char* ns[6];
        const char* timing;
        const char* command;
    } presets[] = {
        {kI2SMaster, {"1", "1", "1", "1", "1", "1"}, "47571f1fff13", "13ff57471f1f"},
        {kI2SSlave, {"", "", "", "", "", ""}, "47571f1f0bff", "ff0b57471f1f"},
        {kI2SCustom, {"50", "0", "1", "255", "5", "6"}, "320001ff0506", "0100ff093200"},
    };
    // Master and Slave ignore the typed texts, and their timing bytes already hold codes. Custom
    // stores nanoseconds at +152 and converts them for the command. The command order is hold,
    // setup, the two periods swapped, then the last two swapped: 50, 0, 1, 255, 5, 6 ns becomes 01
    // 00 ff 09 32 00.
    for (const auto& p : presets) {
        I2SFormValues v = form(8, kI2STiming, kI2SUnitValue, "");
        v.preset = p.preset;
        for (int i = 0; i < 6; ++i)
            v.timing[i] = QString::fromLatin1(p.ns[i]);
        const TRIG t = rebuilt(v);
        const char* b = reinterpret_cast<const char*>(t.bytes());
        EXPECT_EQ(t.bytes()[118], p.preset);
        EXPECT_EQ(QByteArray(b + 152, 6).toHex(), QByteArray(p.timing)) << p.preset;
        EXPECT_EQ(QByteArray(b + 256, 6).toHex(), QByteArray(p.command)) << p.preset;
    }
    // A code counts steps of 5 ns, rounded up, less one: 50 ns is 10 - 1 = 9 and 1 ns is 1 - 1 =
    // 0. Zero ns gives -1, which is 255 in a byte.
    EXPECT_EQ(i2sTimingCode(50), 9);
    EXPECT_EQ(i2sTimingCode(0), 255);
    EXPECT_EQ(i2sTimingCode(1), 0);
    // An entry has to be a whole number that fits the one byte it is stored in. A leading blank is
    // accepted.
    for (const char* ok : {"0", "255", " 7"})
        EXPECT_TRUE(i2sTimingEntryValid(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"256", "300", "-1", "", "1.5", "ns"})
        EXPECT_FALSE(i2sTimingEntryValid(QString::fromLatin1(bad))) << bad;
}

// The 50 bytes are three 16-bit channel masks, 14 zero bytes, and then the 30 bytes from +252 of
// the block, copied unchanged.
TEST(I2SBlock, CommandIsTheMasksAndThePayload) {
    I2SFormValues v = form(16, kI2SRising, kI2SUnitValue, "1234h");
    v.sck = 15, v.ws = 16, v.sd = 33; // 16 is past the 16-bit mask; 33 wraps to bit 1
    v.audioChannel = kI2SLeft;
    v.duration = QStringLiteral("3");
    const TRIG t = rebuilt(v);
    // The 9 is there to show that the list is replaced and not appended to. The list receives the
    // channel numbers as stored, 16 and 33 included, although the masks cannot hold those bits as
    // such.
    QList<int> channels{9};
    // The command comes back as an array the caller owns, so the holder has to be the array form
    // of unique_ptr.
    std::unique_ptr<quint8[]> cmd(buildI2SCommand(t, &channels));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(cmd.get()), kI2SCommandSize).toHex().toStdString(),
              std::string("0080"
                          "0000"
                          "0200"
                          "0000000000000000000000000000"
                          "80" // data trigger
                          "0000"
                          "0f"           // 16 bits
                          "13ff57471f1f" // Master codes
                          "01"           // rising, left
                          "0200"         // three frames
                          "00"
                          "00003412"
                          "0000ffff"
                          "00000000" // pattern B empty: no bit compared
                          "00000000"));
    EXPECT_EQ(channels, (QList<int>{15, 16, 33}));
}

// The first 112 bytes belong to the caller and the rest to the dialog. Different fill bytes on the
// two sides show exactly where the copy begins and ends.
TEST(I2SBlock, BlockOperationsTouchOnlyTheirBytes) {
    TRIG caller, dialog;
    std::memset(&caller, 0x11, sizeof caller);
    std::memset(&dialog, 0x22, sizeof dialog);
    writeI2SBlock(&caller, dialog);
    for (int i = 0; i < 112; ++i)
        ASSERT_EQ(caller.bytes()[i], 0x11) << i;
    for (int i = 112; i < 1264; ++i)
        ASSERT_EQ(caller.bytes()[i], 0x22) << i;

    TRIG block;
    // 0x33 has the 0x40 bit clear, so byte +252 must become 0x73. This shows that the bit is added
    // and the others are kept.
    std::memset(&block, 0x33, sizeof block);
    TRIG before = block;
    // The list ends at -1 and its first three entries become the SCK, WS and SD words. 300 does
    // not fit a byte, so a write of only the low byte would be noticed.
    const qint16 channels[] = {7, 300, 2, 5, -1};
    writeI2SDefaults(&block, channels);
    TRIG expected = before;
    qToLittleEndian(quint32(7), expected.bytes() + 240);
    qToLittleEndian(quint32(300), expected.bytes() + 244);
    qToLittleEndian(quint32(2), expected.bytes() + 248);
    expected.bytes()[252] |= 0x40;
    expected.bytes()[158] = 1;
    // Comparing whole blocks also proves that no byte beyond the five expected changes was
    // touched.
    EXPECT_EQ(std::memcmp(&block, &expected, sizeof block), 0);

    // A short list ends at its -1: nothing past it is read.
    block = before;
    const qint16 one[] = {4, -1};
    writeI2SDefaults(&block, one);
    EXPECT_EQ(u32(block, 240), 4u);
    EXPECT_EQ(u32(block, 244), 0x33333333u);
}

// Reads as much of the text as forms a number and ignores the rest. Leading blanks are skipped, an
// exponent without digits is dropped ("2e" is 2), a comma ends the number whatever the system
// locale, and text with no leading number, "nan" included, gives 0.
TEST(I2SBlock, LeadingNumberInTheCLocale) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12.5", 12.5}, {"00h", 0}, {"  -6dB", -6}, {"1e3", 1000}, {"2e", 2}, {".5", 0.5},
                 {"abc", 0},     {"", 0},    {"1,5", 1},     {"nan", 0},    {"-", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(i2sLeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

} // namespace
