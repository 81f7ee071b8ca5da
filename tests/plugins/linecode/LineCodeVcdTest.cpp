// Lines written by the reference encoder of the fixtures (encode.py beside
// them): each code decodes the message the file's "$comment data" line names.
#include "LineCode.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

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
    } cases[] = {
        {"nrzi_mark_one.vcd", kNrziOne},
        {"nrzi_mark_zero.vcd", kNrziZero},
        {"manchester_thomas.vcd", kManchesterThomas},
        {"manchester_ieee.vcd", kManchesterIeee},
        {"diff_manchester.vcd", kDiffManchester},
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
        EXPECT_EQ(d.unitInterval(), 10);
        // Transitions beyond the memory limit move to the file-backed array: same items.
        VkDecode small;
        small.setRamTransitionLimit(16);
        EXPECT_EQ(decode(small, ctx), items);
    }
}

} // namespace
