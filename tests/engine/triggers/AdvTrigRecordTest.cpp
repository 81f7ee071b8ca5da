// The advanced trigger timing record: reading times in their units, the
// order and clamps applied on OK, and the eight keys of "UserEnv_PA.vqr".
#include "tests/engine/foundation/EnvFixture.h"
#include "engine/triggers/AdvTrigRecord.h"

#include <QDir>

#include <limits>

namespace {

// Follows the timing record from typed text to the file and back. Text and a unit number become
// nanoseconds, the ordering step sorts and clamps the record, and saving writes it under section
// names that a later load reads again. Times stay in nanoseconds throughout, and units matter only
// for reading and showing them. Ordering is a separate step, and saving stores the values it is
// given. The file tests work in the documents folder supplied by the environment fixture.
TEST(AdvTrigTime, ReadsLeadingNumberInUnit) {
    const qint64 kMax = std::numeric_limits<qint64>::max();
    const qint64 kMin = std::numeric_limits<qint64>::min();
    const struct {
        const char* text;
        int unit;
        bool read;
        qint64 ns;
    } cases[] = {
        {"10", 3, true, 10000000},
        {"  2.5us", 3, true, 2500000}, // the unit is the button's, not the text's
        {"1.9999", 1, true, 1},        // truncated toward zero
        {"-1.5", 2, true, -1500},
        {"+.5", 4, true, 500000000},
        {"3e2", 2, true, 300000},
        {"3e", 1, true, 3}, // an exponent without digits is not read
        {"7.", 1, true, 7},
        {"abc", 3, false, 0},
        {"", 1, false, 0},
        {".", 1, false, 0},
        {"- 5", 1, false, 0},
        {"10000000000", 4, true, kMax}, // 1e19 ns does not fit
        {"-10000000000", 4, true, kMin},
        {"1e400", 1, true, kMax},
    };
    for (const auto& c : cases) {
        // Starting from 42 shows that a text without a number sets the result to 0 and doesn't
        // leave it untouched.
        qint64 ns = 42;
        // Unit 1 is ns and each further unit is 1000 times larger, so "10" in unit 3 is 10 x
        // 1000000 ns.
        EXPECT_EQ(parseAdvTrigTime(QString::fromLatin1(c.text), c.unit, &ns), c.read) << c.text;
        EXPECT_EQ(ns, c.ns) << c.text;
    }
    // A text far past 63 characters is read whole.
    qint64 ns = 0;
    EXPECT_TRUE(parseAdvTrigTime(QString(70, QLatin1Char(' ')) + "12", 1, &ns));
    EXPECT_EQ(ns, 12);
}

TEST(AdvTrigTime, ShownInLargestWholeUnit) {
    const struct {
        qint64 ns;
        qint64 shown;
        const char* unit;
    } cases[] = {
        {3000000000, 3, "s"}, {1500, 1500, "ns"},         {2000, 2, "us"},      {0, 0, "ns"},
        {999, 999, "ns"},     {5000000000000, 5000, "s"}, {-5000, -5000, "ns"}, // taken unsigned, so not a
                                                                                // multiple of 1000
    };
    // The unit is the largest that divides the time without a remainder, so 1500 stays in ns and
    // no digits are lost. As an unsigned number -5000 ends in 616, which 1000 doesn't divide.
    for (const auto& c : cases) {
        qint64 shown = -1;
        int unit = 0;
        splitAdvTrigTime(c.ns, &shown, &unit);
        EXPECT_EQ(shown, c.shown) << c.ns;
        EXPECT_EQ(advTrigUnitName(unit), QLatin1String(c.unit)) << c.ns;
    }
    EXPECT_EQ(nextAdvTrigUnit(1), 2);
    // The cycle goes from s back to ns; ps, unit 0, has a name but is never reached by stepping
    // from 4.
    EXPECT_EQ(nextAdvTrigUnit(4), 1);
    EXPECT_EQ(advTrigUnitName(0), "ps");
}

TEST(AdvTrigRecord, OrderAndClamps) {
    AdvTrigRecord r;
    r.timeLow = 10000000;
    r.timeHigh = 2000000;
    r.counterMin = 300;
    r.counterMax = 20;
    // Both pairs arrive reversed and are swapped, each on its own. The step was not set and is
    // raised to its minimum of 5.
    orderAndClampAdvTrig(&r);
    EXPECT_EQ(r.timeLow, 2000000);
    EXPECT_EQ(r.timeHigh, 10000000);
    EXPECT_EQ(r.timeStep, 5);
    EXPECT_EQ(r.counterMin, 20);
    EXPECT_EQ(r.counterMax, 300);

    AdvTrigRecord z; // the lower time is never clamped
    z.timeLow = -7;
    orderAndClampAdvTrig(&z);
    EXPECT_EQ(z.timeLow, -7);
    EXPECT_EQ(z.timeHigh, 5);
}

class AdvTrigFileTest : public EnvFixture {
protected:
    QString file() const { return docs + "/Velqor/SXA/UserEnv_PA.vqr"; }
    // A missing file and an empty one both give an empty array; tests that care about the
    // difference check for existence.
    QByteArray stored() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the whole file, creating its folder first. ASSERT_TRUE returns without a value, so
    // the helper has to be void.
    void store(const QByteArray& content) {
        QDir().mkpath(docs + "/Velqor/SXA");
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

// The larger time is stored under "AdvTrig_TimeMin" and the smaller under "AdvTrig_TimeMax".
// Loading crosses them in the same way, so a change to one side alone would swap the times. The
// foreign section has to survive in front of the new keys.
TEST_F(AdvTrigFileTest, WrittenInKeyOrderWithTimesCrossed) {
    store("[Other]\r\nkept;\r\n");
    AdvTrigRecord r;
    r.timeLow = 2000000;
    r.timeHigh = 10000000;
    r.timeStep = 5;
    r.counterMin = 20;
    r.counterMax = 300;
    r.flags = 0x1f;
    r.timeRandCount = 7;
    r.counterRandCount = 1000000;
    ASSERT_TRUE(saveAdvTrigRecord(r));
    EXPECT_EQ(stored(), QByteArray("[Other]\r\nkept;\r\n"
                                   "[AdvTrig_TimeMin]\r\n10000000;\r\n"
                                   "[AdvTrig_TimeMax]\r\n2000000;\r\n"
                                   "[AdvTrig_TimeStep]\r\n5;\r\n"
                                   "[AdvTrig_CountMin]\r\n20;\r\n"
                                   "[AdvTrig_CountMax]\r\n300;\r\n"
                                   "[AdvTrig_Flag]\r\n31;\r\n"
                                   "[AdvTrig_TimeRandCount]\r\n7;\r\n"
                                   "[AdvTrig_PCRandCount]\r\n1000000;\r\n"));
    const AdvTrigRecord back = loadAdvTrigRecord();
    EXPECT_EQ(back.timeLow, 2000000);
    EXPECT_EQ(back.timeHigh, 10000000);
    EXPECT_EQ(back.counterMin, 20);
    EXPECT_EQ(back.counterMax, 300);
    EXPECT_EQ(back.flags, 0x1f);
    EXPECT_EQ(back.counterRandCount, 1000000);
}

TEST_F(AdvTrigFileTest, MissingFileKeysAndWideCounts) {
    AdvTrigRecord r = loadAdvTrigRecord(); // no file: created empty, all zeros
    EXPECT_EQ(r.timeHigh, 0);
    EXPECT_EQ(r.flags, 0);
    EXPECT_TRUE(QFile::exists(file()));

    store(
        "[AdvTrig_TimeMin]\r\n3000000000;\r\n[AdvTrig_Flag]\r\n4294967298;\r\n[AdvTrig_CountMax]\r\n-1;\r\n");
    r = loadAdvTrigRecord();
    // Times are read as 64 bits: 3000000000 is above the signed 32-bit maximum of 2147483647.
    EXPECT_EQ(r.timeHigh, 3000000000);
    EXPECT_EQ(r.timeLow, 0); // missing key
    // 4294967298 is 4294967296 + 2, which leaves 2.
    EXPECT_EQ(r.flags, 2);   // low 32 bits
    EXPECT_EQ(r.counterMax, -1);
}

TEST_F(AdvTrigFileTest, UnusableFileSavesNothing) {
    // A folder of that name makes opening for writing fail, whatever the rights of the account
    // running the test.
    QDir().mkpath(file()); // a folder where the file should be
    EXPECT_EQ(loadAdvTrigRecord().timeHigh, 0);
    EXPECT_FALSE(saveAdvTrigRecord(AdvTrigRecord()));
    EXPECT_TRUE(QFileInfo(file()).isDir());
}

} // namespace
