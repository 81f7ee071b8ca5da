// Lines written by the reference encoder of the fixtures (encode.py beside
// them): each code decodes the message the file's "$comment data" line names.
#include "LineCode.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <QFile>
#include <QString>
#include <QStringList>

using namespace lctest;
using namespace linecode;

namespace {

// The one-wire VCD of the encoder into the fake host's capture, and the bytes
// it carries. False on anything else.
bool loadVcd(const QString& name, std::vector<uint32_t>* data) {
    QFile f(sxatest::fixturePath(QStringLiteral("plugins/linecode/") + name));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    int64_t t = 0;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1String("$comment data "))) {
            for (const QString& v : line.mid(14).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (v != QLatin1String("$end"))
                    data->push_back(v.toUInt(nullptr, 16));
        } else if (line.startsWith(QLatin1Char('#'))) {
            t = line.mid(1).toLongLong();
        } else if (line == QLatin1String("0!") || line == QLatin1String("1!")) {
            c.changes.push_back({t, uint64_t(line[0] == QLatin1Char('1'))});
        }
    }
    c.tail = t;
    return !c.changes.empty() && !data->empty();
}

TEST(LineCodeVcd, EachCodeDecodesTheEncodedMessage) {
    const struct {
        const char* file;
        uint32_t lineCode;
        int32_t unit; // the unit interval the estimate must find
    } cases[] = {
        {"nrzi_mark_one.vcd", kNrziOne, 10},
        {"nrzi_mark_zero.vcd", kNrziZero, 10},
        {"manchester_thomas.vcd", kManchesterThomas, 10},
        {"manchester_ieee.vcd", kManchesterIeee, 10},
        {"diff_manchester.vcd", kDiffManchester, 10},
        {"biphase_mark.vcd", kBiphaseMark, 10},
        {"miller.vcd", kMiller, 20}, // a whole bit, which Miller halves itself
        {"modified_miller.vcd", kModifiedMiller, 10},
        {"nrz_space.vcd", kNrzSpace, 10},
        // 64 bytes of seeded random traffic.
        {"biphase_mark_traffic.vcd", kBiphaseMark, 10},
        {"miller_traffic.vcd", kMiller, 20},
        {"modified_miller_traffic.vcd", kModifiedMiller, 10},
        {"nrz_space_traffic.vcd", kNrzSpace, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint32_t> sent;
        ASSERT_TRUE(loadVcd(QLatin1String(c.file), &sent));
        int32_t abortWord = 0;
        DecodeDataSetting ctx;
        initContext(ctx, c.lineCode | kShowBus, &abortWord);
        ctx.sampleRate = 1000000;
        VkDecode d;
        std::vector<uint32_t> got;
        const std::vector<Item> items = decode(d, ctx);
        for (const Item& i : items)
            if (isData(i.code))
                got.push_back(i.code);
        EXPECT_EQ(got, sent);
        EXPECT_EQ(d.unitInterval(), c.unit);
        for (size_t i = 1; i < items.size(); ++i)
            EXPECT_LE(items[i - 1].pos, items[i].pos) << "item " << i;
        // Transitions beyond the memory limit move to the file-backed array: same items.
        VkDecode small;
        small.setRamTransitionLimit(16);
        EXPECT_EQ(decode(small, ctx), items);
        // Auto-Detect off at the rate the unit gives: the same items.
        const int32_t bitRate = c.lineCode == kMiller || c.lineCode == kModifiedMiller ? 50000 : 100000;
        ctx.settingWords[kModeWord] |= int32_t(kManualRate);
        ctx.settingWords[kRateWord] = bitRate;
        EXPECT_EQ(decode(d, ctx), items);
    }
}

// Miller and Modified Miller bit mode: the runs give the message's bits at
// each bit's middle (bit k starts at 80 + 20k: the lines idle 8 half bits).
TEST(LineCodeVcd, MillerBitRunsCarryTheMessageBits) {
    for (const auto& c :
         {std::make_pair("miller.vcd", kMiller), std::make_pair("modified_miller.vcd", kModifiedMiller)}) {
        SCOPED_TRACE(c.first);
        std::vector<uint32_t> sent;
        ASSERT_TRUE(loadVcd(QLatin1String(c.first), &sent));
        int32_t abortWord = 0;
        DecodeDataSetting ctx;
        initContext(ctx, c.second, &abortWord);
        ctx.sampleRate = 1000000;
        VkDecode d;
        const std::vector<Item> items = decode(d, ctx);
        ASSERT_FALSE(items.empty());
        for (size_t k = 0; k < sent.size() * 8; ++k) {
            const int64_t at = 80 + 20 * int64_t(k) + 15;
            // The item that lasts at `at`: the last one at or before it.
            const auto after = std::upper_bound(items.begin(), items.end(), at,
                                                [](int64_t p, const Item& i) { return p < i.pos; });
            const uint32_t shown = after == items.begin() ? ND : std::prev(after)->code;
            ASSERT_EQ(shown, (sent[k / 8] >> (7 - k % 8)) & 1) << "bit " << k;
        }
    }
}

} // namespace
