// The decoder against an independent one: sigrok's i2c decoder with its
// eeprom24xx decoder stacked on it, on the same generated traffic (byte and
// page writes, random reads, one-byte current-address reads, refused polls),
// with one and with two word-address bytes. Skipped without sigrok-cli.
#include "EepromPlugin.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <random>

using namespace eepromtest;

namespace {

class EepromOracle : public EepromPluginTest {};

// What both decoders say, kind by kind and each in order: the control words
// ("1010 cs write"), the word addresses, the data bytes and the unanswered
// control words.
struct EepromReading {
    // Each list is compared whole, so a missing, extra or swapped entry fails the test. A two-byte
    // word address is one entry of four digits, the high byte first.
    std::vector<std::string> controls, addresses, data;
    int unanswered = 0;
};

// Upper-case hex padded with zeros to `digits`, the form in which the two readings are compared as
// text: 0xA with two digits gives "0A".
std::string eepromHex(uint32_t v, int digits) {
    char t[8];
    snprintf(t, sizeof t, "%0*X", digits, v);
    return t;
}

// An item code holds its kind above the low byte and its value in it. A control word is gathered
// over three items: 0x8000000A, 0x00200001 and 0x04000000 give "1010", "1010 1" and then the entry
// "1010 1 write".
EepromReading ourReading(const std::vector<Item>& items) {
    EepromReading r;
    std::string control, high;
    uint32_t last = IDLE;
    for (const Item& i : items) {
        const uint32_t kind = i.code & ~0xFFu, v = i.code & 0xFF;
        if (kind == 0x80000000u)
            control = v == 0xA ? "1010" : "?";
        else if (kind == 0x00200000u)
            control += " " + std::to_string(v);
        else if (kind == 0x02000000u || kind == 0x04000000u)
            r.controls.push_back(control + (kind == 0x02000000u ? " read" : " write"));
        else if (kind == 0x00001000u)
            r.addresses.push_back(eepromHex(v, 2));
        else if (kind == 0x00002000u)
            high = eepromHex(v, 2);
        else if (kind == 0x00004000u)
            r.addresses.push_back(high + eepromHex(v, 2));
        else if (kind == 0x00020000u)
            r.data.push_back(eepromHex(v, 2));
        else if (i.code == N && (last == Rd || last == Wr))
            ++r.unanswered;
        // An N counts as unanswered only straight after Rd or Wr. The N that ends a read follows a
        // data item and is left out.
        last = i.code;
    }
    return r;
}

// Reads sigrok-cli's annotation lines into the same form as ourReading. State carries over from
// line to line: the control word and the high address byte wait for the line that completes them.
EepromReading sigrokReading(const QByteArray& output) {
    EepromReading r;
    std::string control, high;
    for (const QByteArray& line : output.split('\n')) {
        // Only the first ": " is cut at, since the annotation may hold another: what follows it
        // can be "R/W bit: read".
        const int colon = line.indexOf(": ");
        if (colon < 0)
            continue;
        const std::string text = line.mid(colon + 2).trimmed().toStdString();
        auto after = [&](const char* head) { return text.substr(strlen(head)); };
        if (text.rfind("Control code bits: ", 0) == 0) {
            control = after("Control code bits: ");
        } else if (text.rfind("Address bit ", 0) == 0) {
            // bits 2, 1 and 0 in turn: the chip select
            const int bit = text[12] - '0', value = text.back() - '0';
            // Bit 2 opens a new digit and the later bits add to it. Chip select 5 comes as 1, 0,
            // 1: " 4", then 4 + 0, then 4 + 1. The sum never passes 7, so adding to the character
            // stays within one digit.
            if (bit == 2)
                control += " " + std::to_string(value << 2);
            else
                control.back() = char(control.back() + (value << bit));
        } else if (text.rfind("R/W bit: ", 0) == 0) {
            r.controls.push_back(control + " " + after("R/W bit: "));
        } else if (text.rfind("Word address byte: ", 0) == 0) {
            r.addresses.push_back(after("Word address byte: "));
        } else if (text.rfind("Word address high byte: ", 0) == 0) {
            high = after("Word address high byte: ");
        } else if (text.rfind("Word address low byte: ", 0) == 0) {
            r.addresses.push_back(high + after("Word address low byte: "));
        } else if (text.rfind("Data byte ", 0) == 0) {
            // The byte is taken from the end of the text, whatever stands between the heading and
            // its two digits.
            r.data.push_back(text.substr(text.size() - 2));
        } else if (text.find("No reply from slave") != std::string::npos) {
            ++r.unanswered;
        }
    }
    return r;
}

// Random EEPROM traffic; `addressBytes` word-address bytes per write.
void eepromTraffic(I2cBus& b, int addressBytes, unsigned seed) {
    // A fixed seed gives the same traffic on every run, so a mismatch can be repeated.
    std::mt19937 rng(seed);
    // Chip select 5 with read set gives 0xA0 | 0x0A | 1 = 0xAB.
    auto control = [&](int cs, bool read) { return uint8_t(0xA0 | cs << 1 | (read ? 1 : 0)); };
    for (int n = 0; n < 40; ++n) {
        const int cs = int(rng() % 8);
        const int kind = int(rng() % 5);
        b.wait(20).start();
        if (kind == 4) { // an acknowledge poll the busy device refuses
            // The second argument of byte() is the acknowledge bit: 0 acknowledged, 1 refused.
            b.byte(control(cs, false), 1).stop();
            continue;
        }
        if (kind == 3) { // a one-byte current-address read
            b.byte(control(cs, true), 0).byte(uint8_t(rng()), 1).stop();
            continue;
        }
        b.byte(control(cs, false), 0);
        for (int i = 0; i < addressBytes; ++i)
            b.byte(uint8_t(rng()), 0);
        if (kind == 2) { // a random read of 1 to 4 bytes
            // A start with no stop before it, then a second control word with the same chip
            // select: this transaction adds two entries to the controls.
            b.start().byte(control(cs, true), 0);
            const int count = 1 + int(rng() % 4);
            for (int i = 0; i < count; ++i)
                b.byte(uint8_t(rng()), i + 1 == count ? 1 : 0);
        } else { // a byte write or a page write of up to 8 bytes
            // Kind 0 writes one byte, kind 1 writes 2 + (0 to 6), so 2 to 8.
            const int count = kind == 0 ? 1 : 2 + int(rng() % 7);
            for (int i = 0; i < count; ++i)
                b.byte(uint8_t(rng()), 0);
        }
        b.stop();
    }
}

TEST_F(EepromOracle, AgreesWithSigrokOnTheSameCapture) {
    const QString tool = QStandardPaths::findExecutable("sigrok-cli");
    if (tool.isEmpty())
        GTEST_SKIP() << "sigrok-cli not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        uint32_t flags;
        int addressBytes;
        const char* chip;
    } setups[] = {
        {"one address byte", kOk | kControl | kWidth8, 1, "generic"},
        {"two address bytes", kOk | kControl | kWidth16, 2, "microchip_24lc64"},
    };
    // The seed moves on with each setup, so the two runs carry different traffic.
    unsigned seed = 5;
    for (const auto& s : setups) {
        SCOPED_TRACE(s.name);
        I2cBus bus;
        eepromTraffic(bus, s.addressBytes, seed++);
        bus.install();
        m_ctx.settingsFlags = uint16_t(s.flags);
        const EepromReading ours = ourReading(decodeAll());
        const std::string vcd = dir.filePath("eeprom.vcd").toStdString();
        ASSERT_TRUE(writeCaptureVcd(vcd));
        QProcess p;
        // The -A filter keeps the annotation rows whose texts sigrokReading looks for; the
        // warnings row is needed for the unanswered count.
        p.start(tool, {"-I", "vcd", "-i", QString::fromStdString(vcd), "-P",
                       QString("i2c:scl=scl:sda=sda,eeprom24xx:chip=%1").arg(s.chip), "-A",
                       "eeprom24xx=bits-bytes:warnings"});
        // Also false when the tool could not be started, so the exit code below is read only after
        // a real run.
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const EepromReading theirs = sigrokReading(p.readAllStandardOutput());
        EXPECT_GE(ours.controls.size(), 40u) << "every transaction has its control word";
        EXPECT_EQ(ours.controls, theirs.controls);
        EXPECT_EQ(ours.addresses, theirs.addresses);
        EXPECT_EQ(ours.data, theirs.data);
        EXPECT_EQ(ours.unanswered, theirs.unanswered);
        // Two empty readings would agree as well; these lower bounds make sure that there was
        // something to compare.
        EXPECT_GT(ours.unanswered, 0);
        EXPECT_GT(ours.addresses.size(), 10u);
    }
}

} // namespace
