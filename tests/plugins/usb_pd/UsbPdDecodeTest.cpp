// The USB PD decode over CC lines that tests/fixtures/plugins/usb_pd/pd_bmc.py
// writes from the protocol's definition (its CRC from zlib.crc32), which also
// gives the codes each clean packet must make: the decode as one table of
// named cases, the positions and bit rates of a clean packet, the guards.
#include "engine/plugins/PluginInterface.h"
#include "plugins/usb_pd/UsbPdCodes.h"
#include "plugins/usb_pd/UsbPdSettings.h"
#include "plugins/usb_pd/VkUSB_PD.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct PdItem {
    int64_t position;
    uint32_t code;
};

QString pdPython() {
    const QString p = QStandardPaths::findExecutable("python3");
    return p.isEmpty() && QFile::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : p;
}

class UsbPdDecode : public ::testing::Test {
protected:
    void SetUp() override {
        m_python = pdPython();
        if (m_python.isEmpty())
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_TRUE(m_dir.isValid());
    }

    // The traffic of `spec` as the fake host's capture (CC1 on channel 0,
    // CC2 on channel 1); the encoder's codes of each whole packet in m_packets.
    void traffic(const std::string& spec) {
        const QString specPath = m_dir.filePath("spec.txt"), vcd = m_dir.filePath("pd.vcd"),
                      expected = m_dir.filePath("expected.txt");
        {
            QFile f(specPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(spec.c_str());
        }
        QProcess p;
        p.start(m_python, {sxatest::fixturePath("plugins/usb_pd/pd_bmc.py"), specPath, vcd, expected});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(0, p.exitCode()) << p.readAllStandardError().toStdString();
        QFile f(vcd);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        int64_t t = 0;
        uint64_t levels = 0;
        while (!f.atEnd()) {
            const QByteArray l = f.readLine().trimmed();
            if (l.startsWith('#')) {
                if (!c.changes.empty() && c.changes.back().position == t)
                    c.changes.back().levels = levels;
                else
                    c.changes.push_back({t, levels});
                t = l.mid(1).toLongLong();
            } else if (l.size() == 2 && (l[0] == '0' || l[0] == '1') && (l[1] == '!' || l[1] == '"')) {
                const uint64_t bit = l[1] == '!' ? 1u : 2u;
                levels = l[0] == '1' ? levels | bit : levels & ~bit;
            }
        }
        c.changes.push_back({t, levels});
        c.tail = t;
        m_packets.clear();
        QFile e(expected);
        ASSERT_TRUE(e.open(QIODevice::ReadOnly));
        for (const QByteArray& line : e.readAll().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            std::vector<uint32_t> codes;
            for (const QByteArray& w : line.trimmed().split(' '))
                codes.push_back(w.toUInt(nullptr, 16));
            m_packets.push_back(codes);
        }
    }

    std::vector<PdItem> decode(bool strict, int64_t sampleRate = 50000000) {
        fakehost::initContext(&m_ctx, &m_abort);
        usb_pd::setDefaults(&m_ctx);
        usb_pd::UsbPdSettings(&m_ctx).setStrict(strict);
        m_ctx.sampleRate = sampleRate;
        const int32_t n = m_decoder.analysis(&m_ctx);
        std::vector<PdItem> items;
        for (int32_t i = 0; i < n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return items;
    }

    // "P0 P1" for the encoder's packets, hex words for codes of their own.
    std::vector<uint32_t> want(const std::string& words) const {
        std::vector<uint32_t> out;
        for (const QString& w : QString::fromStdString(words).split(' ', Qt::SkipEmptyParts)) {
            if (w.startsWith('P')) {
                const size_t k = size_t(w.mid(1).toInt());
                if (k < m_packets.size())
                    out.insert(out.end(), m_packets[k].begin(), m_packets[k].end());
                else
                    ADD_FAILURE() << "no packet " << k;
            } else {
                out.push_back(w.toUInt(nullptr, 16));
            }
        }
        return out;
    }

    static std::string hexCodes(const std::vector<uint32_t>& codes) {
        std::string s;
        char b[12];
        for (uint32_t c : codes) {
            snprintf(b, sizeof b, "%08X ", c);
            s += b;
        }
        return s;
    }
    static std::vector<uint32_t> codesOf(const std::vector<PdItem>& items) {
        std::vector<uint32_t> out;
        for (const PdItem& i : items)
            out.push_back(i.code);
        return out;
    }

    QString m_python;
    QTemporaryDir m_dir;
    std::vector<std::vector<uint32_t>> m_packets;
    VkUSB_PD m_decoder;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

// Source_Capabilities, rev 2.0, two fixed PDOs (5 V 3 A, 9 V 3 A).
const char* const kSourceCaps = "bytes=61212C9101082CD10200";
// GoodCRC, a control message.
const char* const kGoodCrc = "bytes=4100";
// A chunked extended message of 2 objects and data size 5: 6 bytes, one padding.
const char* const kChunked = "bytes=8FA00580010203040500";

// Our items as sigrok-cli's usb_power_delivery annotations name them: start
// of packet, header, data objects and CRC.
std::vector<std::string> sigrokWords(const std::vector<PdItem>& items) {
    const char* const kinds[] = {"SOP", "SOP'", "SOP\"", "SOP'_Debug", "SOP''_Debug", "HRST", "CRST"};
    std::vector<std::string> mine;
    char text[32];
    uint32_t low = 0;
    int object = 0;
    for (const PdItem& i : items) {
        const uint32_t c = i.code;
        if ((c & 0xF0000000u) == usb_pd::kCodeOrderedSet) {
            mine.push_back(kinds[std::min<uint32_t>(c & 0xF, 6)]);
            object = 0;
        } else if ((c & 0xF8000000u) == usb_pd::kCodeHeader) {
            snprintf(text, sizeof text, "H:%04x", c & 0xFFFF);
            mine.push_back(text);
        } else if ((c & 0xFC000000u) == usb_pd::kCodeData) {
            if (!(c & usb_pd::kUpperHalf)) {
                low = c & 0xFFFF;
                continue;
            }
            snprintf(text, sizeof text, "[%d]%08x", object++, (c & 0xFFFF) << 16 | low);
            mine.push_back(text);
        } else if ((c & 0xFE000000u) == usb_pd::kCodeCrc) {
            if (!(c & usb_pd::kUpperHalf)) {
                low = c & 0xFFFF;
                continue;
            }
            snprintf(text, sizeof text, "CRC:%08x", (c & 0xFFFF) << 16 | low);
            mine.push_back(text);
        }
    }
    return mine;
}

// What sigrok-cli's usb_power_delivery decoder says of CC1 in `vcd`.
std::vector<std::string> sigrokSays(const QString& sigrok, const QString& vcd) {
    QProcess p;
    p.start(sigrok, {"-I", "vcd", "-i", vcd, "-P", "usb_power_delivery:cc1=cc1", "-A",
                     "usb_power_delivery=sop:header:data:crc"});
    EXPECT_TRUE(p.waitForFinished(120000));
    std::vector<std::string> theirs;
    for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
        if (l.startsWith("usb_power_delivery-1: "))
            theirs.push_back(l.mid(22).trimmed().toStdString());
    return theirs;
}

} // namespace

TEST_F(UsbPdDecode, TrafficDecodesToItsItems) {
    const std::string caps = kSourceCaps, good = kGoodCrc;
    struct Case {
        const char* name;
        std::string spec;
        bool strict;
        const char* want;
    } cases[] = {
        {"no packet", "flat=20000\n", false, "40000000"},
        {"a strict preamble and a control message", good + "\n", true, "P0"},
        {"a lenient preamble and a control message", good + "\n", false, "P0"},
        {"a lenient preamble of 40 bits", good + " pre=40\n", false, "P0"},
        {"a strict preamble of 40 bits is no preamble", good + " pre=40\n", true, "40000000"},
        {"a strict preamble that lost two bits", good + " pre=62\n", true, "P0"},
        {"data objects on SOP'", caps + " os=SOP'\n", true, "P0"},
        {"every SOP kind", good + " os=SOP''\n" + good + " os=SOP'_Debug\n" + good + " os=SOP''_Debug\n",
         true, "P0 P1 P2"},
        {"one bad K-code in each place, strict",
         caps + " kbad=0\n" + caps + " kbad=1\n" + caps + " kbad=2\n" + caps + " kbad=3\n", true,
         "P0 P1 P2 P3"},
        {"one bad K-code, lenient", caps + " kbad=1\n", false, "P0"},
        {"two bad K-codes, strict: an error, then the next packet", caps + " kbad=1,2\n" + good + "\n", true,
         "20000000 80000000 40000000 P1"},
        {"two bad K-codes, lenient: the search slides on to the idle", caps + " kbad=1,2\n" + good + "\n",
         false, "20000000 80000000 40000000 P1"},
        {"Hard Reset on CC2", "line=1 os=HardReset\n", true, "P0"},
        {"Cable Reset on CC1, lenient", "os=CableReset\n", false, "P0"},
        {"a chunked extended message with padding", std::string(kChunked) + "\n", true, "P0"},
        {"a bad CRC", caps + " badcrc=1\n", true, "P0"},
        {"a glitch inside a 1", good + " glitch=84\n", true, "P0"},
        {"a pause after the header", caps + " pause=104:5000\n" + good + "\n", true,
         "20000000 10000000 08002161 80000000 40000000 P1"},
        {"a header symbol outside the 4b5b table: the header is unknown, the CRC fails", good + " badsym=0\n",
         true, "20000000 10000000 80000000 00806CBB 0081A8BB 01000000 40000000"},
        {"a bad symbol in a data object's upper half", caps + " badsym=10\n", true,
         "20000000 10000000 08002161 0400912C 80000000 0400D12C 04050002 00802E2E 008100F6 01000000 "
         "40000000"},
        {"a packet cut before its EOP is not committed", caps + " eop=0\n", true, "40000000"},
        {"packets on both lines", caps + "\nline=1 " + good + "\n", false, "P0 P1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        traffic(c.spec);
        const std::vector<PdItem> items = decode(c.strict);
        EXPECT_EQ(hexCodes(codesOf(items)), hexCodes(want(c.want)));
        for (size_t i = 1; i < items.size(); ++i)
            EXPECT_LE(items[i - 1].position, items[i].position) << "item " << i;
    }
}

// Senders whose preamble breaks the textbook timing, each before a Source
// Capabilities message and its GoodCRC: a line that idles at the first bit's
// level (the first interval is half a bit), a lead-in low of 2.5 bits before
// the first edge, and duty-distorted BMC (lows 0.8 bit, the first 0.7).
// Every message decodes with a good CRC, strict and lenient.
TEST_F(UsbPdDecode, PreamblesOfRealSendersOpenTheirMessages) {
    const std::string caps = kSourceCaps, good = kGoodCrc;
    const struct {
        const char* name;
        const char* options;
    } senders[] = {
        {"idles at the first bit's level", " nofirst=1"},
        {"idles high, the first bit's level too", " idle=1 nofirst=1"},
        {"a low of 2.5 bits before the first edge", " idle=1 lead=417"},
        {"duty-distorted, the first low 0.7 bit", " idle=1 duty=0.2 first=0.1"},
        {"duty-distorted the other way", " duty=-0.2"},
    };
    for (const auto& s : senders) {
        // sigrok leaves out the last packet of a capture: a plain one closes it.
        traffic(caps + s.options + "\n" + good + s.options + "\n" + good + "\n");
        for (bool strict : {true, false}) {
            SCOPED_TRACE(testing::Message() << s.name << (strict ? ", strict" : ", lenient"));
            EXPECT_EQ(hexCodes(codesOf(decode(strict))), hexCodes(want("P0 P1 P2")));
        }
        const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
        if (!sigrok.isEmpty()) {
            std::vector<std::string> mine = sigrokWords(decode(true));
            mine.resize(mine.size() - 3); // the closing packet: SOP, header, CRC
            EXPECT_EQ(sigrokSays(sigrok, m_dir.filePath("pd.vcd")), mine) << s.name;
        }
    }
}

// Bit boundaries of a clean packet: one bit is 166.667 samples at 50 MHz,
// 300 kbit/s, and the first edge comes after the gap of 2000 samples.
TEST_F(UsbPdDecode, ItemsStartAtTheirBitsAndTheRateIsKept) {
    traffic(std::string(kGoodCrc) + "\n");
    const auto at = [](double bits) { return int64_t(std::lround(2000 + bits * 166.667)); };
    struct Form {
        bool strict;
        std::vector<int64_t> positions;
        double rate;
    } forms[] = {
        // Preamble, SOP, header, CRC carrier, CRC, EOP, idle.
        {true, {at(0), at(64), at(84), at(104), at(104), at(144), at(149)}, 301},
        // The lenient preamble ends where the matched ordered set starts.
        {false, {at(0), at(64), at(84), at(104), at(104), at(144), at(149)}, 602},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.strict ? "strict" : "lenient");
        const std::vector<PdItem> items = decode(f.strict);
        ASSERT_EQ(items.size(), f.positions.size());
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_NEAR(double(items[i].position), double(f.positions[i]), 1.0) << "item " << i;
        ASSERT_EQ(m_decoder.bitRates.count(), 1);
        EXPECT_EQ(m_decoder.bitRates.atDouble(0), f.rate);
        // A second decode of the same capture keeps the same rates.
        decode(f.strict);
        ASSERT_EQ(m_decoder.bitRates.count(), 1);
        EXPECT_EQ(m_decoder.bitRates.atDouble(0), f.rate);
    }
}

TEST_F(UsbPdDecode, HardResetOnCc2IsCommittedFromCc2) {
    traffic("bytes=4100\nline=1 os=HardReset gap=30000\n");
    const std::vector<PdItem> items = decode(true);
    ASSERT_EQ(items.size(), 10u);
    // The reset's items lie in CC2's burst, after CC1's packet.
    EXPECT_EQ(items[8].code, usb_pd::kCodeOrderedSet | usb_pd::kHardReset);
    EXPECT_GT(items[7].position, items[6].position + 25000);
}

// Pulses on CC2 while CC1 sends (in its preamble, ordered set, header and
// data objects) leave CC1's packet whole: the same items at the same places,
// also where the pulse's edges fall on CC1's own, both lines moving at once.
TEST_F(UsbPdDecode, PulsesOnTheOtherLineLeaveAPacketWhole) {
    traffic(std::string(kSourceCaps) + "\n");
    const std::vector<fakehost::Change> plain = fakehost::capture().changes;
    for (bool strict : {true, false}) {
        SCOPED_TRACE(strict ? "strict" : "lenient");
        const std::vector<PdItem> clean = decode(strict);
        ASSERT_EQ(hexCodes(codesOf(clean)), hexCodes(want("P0")));
        for (bool onEdges : {false, true}) {
            SCOPED_TRACE(onEdges ? "on CC1's edges" : "between CC1's edges");
            std::vector<fakehost::Change>& changes = fakehost::capture().changes;
            for (double bit : {20.3, 70.6, 90.2, 130.7, 200.0}) {
                int64_t from = int64_t(2000 + bit * 166.667), to = from + 30;
                if (onEdges) {
                    size_t k = 0;
                    while (k + 3 < changes.size() && changes[k].position < from)
                        ++k;
                    ASSERT_EQ(changes[k].levels & 2u, 0u);
                    from = changes[k].position;
                    to = changes[k + 3].position;
                }
                std::vector<int64_t> at;
                for (const fakehost::Change& c : changes)
                    at.push_back(c.position);
                at.insert(at.end(), {from, to});
                std::sort(at.begin(), at.end());
                at.erase(std::unique(at.begin(), at.end()), at.end());
                std::vector<fakehost::Change> out;
                size_t k = 0;
                uint64_t levels = 0;
                for (int64_t p : at) {
                    for (; k < changes.size() && changes[k].position <= p; ++k)
                        levels = changes[k].levels;
                    out.push_back({p, levels ^ (p >= from && p < to ? 2u : 0u)});
                }
                changes = out;
            }
            const std::vector<PdItem> pulsed = decode(strict);
            ASSERT_EQ(hexCodes(codesOf(pulsed)), hexCodes(codesOf(clean)));
            for (size_t i = 0; i < clean.size(); ++i)
                EXPECT_EQ(pulsed[i].position, clean[i].position) << "item " << i;
            changes = plain;
        }
    }
}

// The lines on other channels, in one byte or two, either order: the same
// items at the same places as on channels 0 and 1, also with pulses on CC2
// inside CC1's first packet (its preamble, header and data objects).
TEST_F(UsbPdDecode, LinesOnOtherChannelsGiveTheSameItems) {
    traffic(std::string(kSourceCaps) + "\nline=1 " + kGoodCrc + "\n" + kChunked + " pre=62\nline=1 " + kGoodCrc +
            " glitch=84\n");
    std::vector<fakehost::Change> plain;
    uint64_t levels = 0;
    for (const fakehost::Change& c : fakehost::capture().changes) {
        for (double bit : {20.3, 90.2, 130.7}) {
            const int64_t from = int64_t(2000 + bit * 166.667);
            if (c.position > from && (plain.empty() || plain.back().position < from)) {
                plain.push_back({from, levels ^ 2u});
                plain.push_back({from + 30, levels});
            }
        }
        levels = c.levels;
        plain.push_back(c);
    }
    fakehost::capture().changes = plain;
    const struct {
        uint32_t cc1, cc2;
    } pairs[] = {{1, 0}, {9, 2}, {3, 12}, {15, 8}};
    for (bool strict : {true, false}) {
        fakehost::capture().changes = plain;
        const std::vector<PdItem> base = decode(strict);
        ASSERT_EQ(hexCodes(codesOf(base)), hexCodes(want("P0 P1 P2 P3"))) << (strict ? "strict" : "lenient");
        for (const auto& p : pairs) {
            SCOPED_TRACE(testing::Message() << (strict ? "strict" : "lenient") << ", CC1 " << p.cc1 << ", CC2 "
                                            << p.cc2);
            std::vector<fakehost::Change>& changes = fakehost::capture().changes;
            for (size_t k = 0; k < changes.size(); ++k)
                changes[k].levels = (plain[k].levels & 1u) << p.cc1 | (plain[k].levels >> 1 & 1u) << p.cc2;
            fakehost::initContext(&m_ctx, &m_abort);
            usb_pd::setDefaults(&m_ctx);
            usb_pd::UsbPdSettings settings(&m_ctx);
            settings.setStrict(strict);
            settings.setCc1Channel(p.cc1);
            settings.setCc2Channel(p.cc2);
            m_ctx.sampleRate = 50000000;
            const int32_t n = m_decoder.analysis(&m_ctx);
            ASSERT_EQ(size_t(n), base.size());
            for (int32_t i = 0; i < n; ++i) {
                EXPECT_EQ(m_ctx.resultCodes[i], base[size_t(i)].code) << "item " << i;
                EXPECT_EQ(m_ctx.resultPositions[i], base[size_t(i)].position) << "item " << i;
            }
        }
    }
    fakehost::capture().changes = plain;
}

// Changes on CC2 before CC1's traffic move where the decode's batches of
// changes start and end inside CC1's fields: each field is read the same
// wherever its last bit falls, the items the same at the same places.
TEST_F(UsbPdDecode, ItemsDoNotDependOnWhereTheBatchesFall) {
    // Long enough for batch ends to fall inside it.
    std::string spec;
    for (int k = 0; k < 4; ++k)
        spec += std::string(kSourceCaps) + "\n" + kChunked + "\n" + kGoodCrc + "\n";
    traffic(spec);
    ASSERT_GT(fakehost::capture().changes.size(), 3000u);
    const std::vector<fakehost::Change> plain = fakehost::capture().changes;
    for (bool strict : {true, false}) {
        fakehost::capture().changes = plain;
        const std::vector<PdItem> base = decode(strict);
        ASSERT_EQ(hexCodes(codesOf(base)), hexCodes(want("P0 P1 P2 P3 P4 P5 P6 P7 P8 P9 P10 P11")));
        for (int k = 1; k < 80; ++k) {
            SCOPED_TRACE(testing::Message() << (strict ? "strict, " : "lenient, ") << k << " changes before");
            std::vector<fakehost::Change> changes;
            for (int j = 0; j < k; ++j)
                changes.push_back({100 + 20 * j, (j & 1) ? 0u : 2u});
            for (fakehost::Change c : plain) {
                if (c.position <= changes.back().position)
                    continue;
                c.levels |= (k & 1) ? 2u : 0u;
                changes.push_back(c);
            }
            fakehost::capture().changes = changes;
            const std::vector<PdItem> moved = decode(strict);
            ASSERT_EQ(hexCodes(codesOf(moved)), hexCodes(codesOf(base)));
            for (size_t i = 0; i < base.size(); ++i)
                ASSERT_EQ(moved[i].position, base[i].position) << "item " << i;
        }
    }
    fakehost::capture().changes = plain;
}

// A pause inside a data object of 2^32 samples and a bit, whose low 32 bits
// alone are a bit's time, ends the packet as a pause of 5000 samples does,
// and the packet after it decodes: the same codes, and every position past
// the pause moved by the difference of the two.
TEST_F(UsbPdDecode, APauseOfTwoToThe32SamplesEndsAPacket) {
    traffic(std::string(kSourceCaps) + "\n" + kGoodCrc + "\n");
    const std::vector<fakehost::Change> plain = fakehost::capture().changes;
    const int64_t tail = fakehost::capture().tail;
    const int64_t from = int64_t(2000 + 150.5 * 166.667), shortPause = 5000, longPause = int64_t(1) << 32;
    for (bool strict : {true, false}) {
        SCOPED_TRACE(strict ? "strict" : "lenient");
        std::vector<PdItem> got[2];
        for (int k = 0; k < 2; ++k) {
            const int64_t pause = k ? longPause : shortPause;
            std::vector<fakehost::Change>& changes = fakehost::capture().changes;
            changes = plain;
            for (fakehost::Change& c : changes)
                if (c.position > from)
                    c.position += pause;
            fakehost::capture().tail = tail + pause;
            got[k] = decode(strict);
        }
        const std::vector<uint32_t> codes = codesOf(got[0]);
        ASSERT_NE(std::find(codes.begin(), codes.end(), usb_pd::kCodeError), codes.end()) << hexCodes(codes);
        ASSERT_GE(codes.size(), m_packets[1].size());
        EXPECT_TRUE(std::equal(m_packets[1].begin(), m_packets[1].end(), codes.end() - m_packets[1].size()))
            << hexCodes(codes);
        ASSERT_EQ(hexCodes(codesOf(got[1])), hexCodes(codes));
        for (size_t i = 0; i < codes.size(); ++i)
            EXPECT_EQ(got[1][i].position,
                      got[0][i].position + (got[0][i].position > from ? longPause - shortPause : 0))
                << "item " << i;
    }
    fakehost::capture().changes = plain;
    fakehost::capture().tail = tail;
}

TEST_F(UsbPdDecode, SampleRateOfZeroAndStopGiveNoPackets) {
    traffic(std::string(kGoodCrc) + "\n");
    std::vector<PdItem> items = decode(true, 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].code, usb_pd::kCodeIdle);
    EXPECT_TRUE(m_decoder.rateMissing);
    m_abort = 1;
    fakehost::initContext(&m_ctx, &m_abort);
    usb_pd::setDefaults(&m_ctx);
    m_ctx.sampleRate = 50000000;
    EXPECT_EQ(m_decoder.analysis(&m_ctx), 0);
    m_abort = 0;
}

namespace {

// The report's cells of one message: its first row's header cells, then the
// object cell of it and of each row that continues it.
std::vector<std::string> pdReportMessages(const std::vector<fakehost::ReportRow>& rows) {
    std::vector<std::string> out;
    for (const fakehost::ReportRow& r : rows) {
        if (r.cells.size() < 12)
            continue;
        if (!r.cells[0].empty()) {
            std::string m;
            for (int c = 0; c < 8; ++c)
                m += (c ? "|" : "") + r.cells[size_t(c)];
            out.push_back(m);
        }
        if (!r.cells[10].empty() && !out.empty())
            out.back() += "|" + r.cells[10];
    }
    return out;
}

} // namespace

// Generated negotiations through the BMC encoder, decoded and reported,
// against the cells the oracle gives from the same messages.
TEST_F(UsbPdDecode, ReportAgreesWithAnIndependentDecoderOnGeneratedTraffic) {
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(seed);
        const QString spec = m_dir.filePath("oracle_spec.txt"), expectedPath = m_dir.filePath("oracle.txt");
        QProcess p;
        p.start(m_python,
                {sxatest::fixturePath("plugins/usb_pd/pd_report_oracle.py"), seed, spec, expectedPath});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(0, p.exitCode()) << p.readAllStandardError().toStdString();
        QFile s(spec), e(expectedPath);
        ASSERT_TRUE(s.open(QIODevice::ReadOnly));
        ASSERT_TRUE(e.open(QIODevice::ReadOnly));
        traffic(s.readAll().toStdString());
        std::vector<std::string> expected;
        for (const QByteArray& line : e.readAll().split('\n'))
            if (!line.isEmpty())
                expected.push_back(line.toStdString());

        fakehost::initContext(&m_ctx, &m_abort);
        usb_pd::setDefaults(&m_ctx);
        m_ctx.sampleRate = 50000000;
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "PDORACLE");
        fakehost::reportPieces().clear();
        ASSERT_GT(m_decoder.analysis(&m_ctx), 0);
        const std::vector<std::string> got = pdReportMessages(fakehost::takeReportRows());
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], expected[i]) << "message " << i;
    }
}

namespace {

// sigrok's words for a VDM header, made from our detail rows of it.
std::string pdVdmAsSigrok(const std::string& rows) {
    static const std::map<int, const char*> commands = {
        {1, "Disc Ident"}, {2, "Disc SVID"}, {3, "Disc Mode"},  {4, "Enter Mode"},
        {5, "Exit Mode"},  {6, "Attention"}, {16, "DP Status"}, {17, "DP Configure"}};
    const QString r = QString::fromStdString(rows);
    QRegularExpressionMatch m =
        QRegularExpression("Vendor ID\\(VID=(\\w+)\\).*Available for Vendor Use\\((\\w+)\\)").match(r);
    if (m.hasMatch())
        return QString("unstruct [%1] SVID:%2")
            .arg(m.captured(2).toUInt(nullptr, 16), 4, 16, QChar('0'))
            .arg(m.captured(1).toUInt(nullptr, 16), 4, 16, QChar('0'))
            .toStdString();
    m = QRegularExpression("(?:SVID\\((?:PD SID=)?|Vendor ID\\()(\\w{4})[);].*Object Position\\((\\d)\\).*"
                           "Command Type\\((\\w+), \\d\\).*Command\\([^|]*, (\\w\\w)\\)")
            .match(r);
    if (!m.hasMatch())
        return "unparsed: " + rows;
    const int cmd = m.captured(4).toInt(nullptr, 16), pos = m.captured(2).toInt();
    const auto c = commands.find(cmd);
    std::string s = m.captured(3) == "BUSY" ? "BSY" : m.captured(3).toStdString();
    s += std::string(" ") + (c != commands.end() ? c->second : "cmd?");
    s += pos ? " pos " + std::to_string(pos) : std::string(" ");
    return s +
           " SVID:" + QString("%1").arg(m.captured(1).toUInt(nullptr, 16), 4, 16, QChar('0')).toStdString();
}

} // namespace

// Generated VDM headers through the BMC encoder: our detail rows of each say
// what sigrok-cli's usb_power_delivery decoder says of the same VCD.
TEST_F(UsbPdDecode, VdmHeadersAgreeWithSigrok) {
    const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    std::string spec;
    uint32_t seed = 330;
    const uint32_t svids[] = {0xFF00, 0xFF01, 0x1234, 0x8087};
    const uint32_t commandList[] = {1, 2, 3, 4, 5, 6, 16, 17, 9, 31};
    const int kMessages = 40;
    for (int i = 0; i < kMessages; ++i) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t r = seed >> 8;
        uint32_t vdm = svids[r % 4] << 16 | commandList[(r >> 2) % 10] | ((r >> 6) & 3) << 6 |
                       ((r >> 8) & 7) << 8 | ((r >> 11) & 1) << 13 | 0x8000;
        if (i % 7 == 3)
            vdm = (r & 0xFFFF) << 16 | ((r >> 3) & 0x7FFF); // unstructured
        char words[64];
        // A Discover Identity or Attention from SOP only, so no header is refused.
        snprintf(words, sizeof words, "bytes=4F%02X%02X%02X%02X%02X\n", 0x10, vdm & 0xFF, (vdm >> 8) & 0xFF,
                 (vdm >> 16) & 0xFF, vdm >> 24);
        spec += words;
    }
    // sigrok-cli leaves the capture's last packet out: one more closes it.
    spec += "bytes=4100\nflat=5000\n";
    traffic(spec);

    QProcess p;
    p.start(sigrok, {"-i", m_dir.filePath("pd.vcd"), "-P", "usb_power_delivery"});
    ASSERT_TRUE(p.waitForFinished(120000));
    std::vector<std::string> theirs;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const int at = line.indexOf("[1] ");
        if (at >= 0)
            theirs.push_back(line.mid(at + 4).trimmed().toStdString());
    }

    fakehost::initContext(&m_ctx, &m_abort);
    usb_pd::setDefaults(&m_ctx);
    usb_pd::UsbPdSettings(&m_ctx).setOption(usb_pd::kOptionDetailReport, true);
    m_ctx.sampleRate = 50000000;
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "PDVDM");
    fakehost::reportPieces().clear();
    ASSERT_GT(m_decoder.analysis(&m_ctx), 0);
    std::vector<std::string> ours;
    std::string rows;
    for (const fakehost::ReportRow& r : fakehost::takeReportRows()) {
        if (r.cells.size() < 12)
            continue;
        if (!r.cells[1].empty()) {
            if (rows.find("Command") != std::string::npos || rows.find("Vendor ID(") != std::string::npos)
                ours.push_back(pdVdmAsSigrok(rows));
            rows.clear();
        }
        rows += r.cells[10] + "|";
    }
    ASSERT_EQ(ours.size(), size_t(kMessages));
    EXPECT_EQ(ours, theirs);
}

// Random messages on CC1 read by sigrok-cli's usb_power_delivery decoder and
// by ours: the same start of packet, header, data objects and CRC of each.
TEST_F(UsbPdDecode, MessagesAgreeWithSigrok) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    std::mt19937 rng(28);
    const char* const kinds[] = {"SOP", "SOP'", "SOP''"};
    std::string spec;
    size_t annotations = 0; // start of packet, header, objects, CRC
    for (int m = 0; m < 30; ++m) {
        const int kind = int(rng() % 3), objects = int(rng() % 8);
        // A data or control message (not extended), its count of objects.
        const uint32_t header = (uint32_t(objects) << 12) | (rng() & 0x0FFFu);
        annotations += 3 + size_t(objects);
        char text[16];
        spec += "os=" + std::string(kinds[kind]) + " bytes=";
        snprintf(text, sizeof text, "%02X%02X", header & 0xFF, (header >> 8) & 0x7F);
        spec += text;
        for (int b = 0; b < 4 * objects; ++b) {
            snprintf(text, sizeof text, "%02X", unsigned(rng() & 0xFF));
            spec += text;
        }
        spec += "\n";
    }
    // sigrok leaves out the last packet of a capture: one more closes the 30.
    spec += "bytes=4100\n";
    traffic(spec);
    const std::vector<std::string> mine = sigrokWords(decode(true));
    const std::vector<std::string> theirs = sigrokSays(sigrok, m_dir.filePath("pd.vcd"));
    ASSERT_GE(mine.size(), annotations);
    ASSERT_GE(theirs.size(), annotations);
    for (size_t i = 0; i < annotations; ++i)
        ASSERT_EQ(mine[i], theirs[i]) << "annotation " << i;
}
