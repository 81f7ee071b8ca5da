// The bus text table reader: one table of named files (channel fields with
// letters, line ends, too many fields, each gap unit and bad ones, value
// lines, keys and colour slots out of range, repeated and foreign headers,
// long lines), the two fixture files with LF and CR LF, and no file.
#include "plugins/bus_text/BusTable.h"
#include "tests/common/TestSupport.h"

#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace bustext;

namespace {

// One row goes all the way through: its text becomes a table file, loadBusTable reads that file,
// and the getters of currentBusTable are compared with the remaining fields. The texts and
// colourSlots lists name just the keys to look up, so a row can also ask for a key that its file
// does not set.
struct BusReadCase {
    const char* name;
    std::string text;
    // Headers in the text count from 1, so group 10 here reads [Ch_11].
    int group; // 0-based
    std::vector<int> channels;
    int32_t gapValue;
    int gapUnit;
    // The words are compared whole, so an extra status bit fails a row just as a missing one does.
    uint64_t status[3]; // Ch, Gap Time, Para
    std::vector<std::pair<uint32_t, std::string>> texts;
    std::vector<std::pair<uint32_t, int32_t>> colourSlots;
};

// Copying the list into a vector lets one comparison check count, order and numbers together.
std::vector<int> busChannelsOf(const BusTable& t, int g) {
    std::vector<int> out;
    for (int i = 0; i < t.channelCount(g); ++i)
        out.push_back(t.channel(g, i));
    return out;
}

// Binary mode keeps CR LF and a missing last line end exactly as the row gives them. The file
// lives in the caller's directory, which QTemporaryDir removes when it is destroyed, so dir must
// outlive every use of the path.
std::string busTableFile(const QTemporaryDir& dir, const std::string& text) {
    const std::string path = dir.path().toStdString() + "/" + kTableFileName;
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    return path;
}

// The status words are sums of bits: C | BAD is a section that had content and also something the
// reader marked invalid.
const uint64_t C = kStatusContent, NEG = kStatusNegative, BAD = kStatusInvalid, MANY = kStatusTooManyChannels,
               SLOT = kStatusColourSlot;

// A comma closes a field, so "0,1,2,3" before a line end gives 0, 1 and 2, while "0,1" at the very
// end of the file gives both. A letter adds an offset: 2B is 2 + 32 = 34, and D alone is 96.
// Channel 70 is kept in the list although it sets the invalid bit, an empty field adds nothing,
// and a 17th channel is dropped with a status bit of its own. A gap with a bad unit keeps its
// number and falls back to kUnitS.
const BusReadCase kBusReadCases[] = {
    {"channels, final comma", "[Ch_1]\n0,1,2,3,\n", 0, {0, 1, 2, 3}, 0, kUnitS, {C, 0, 0}, {}, {}},
    {"channels, no final comma: the last field holds the line end",
     "[Ch_1]\n0,1,2,3\n",
     0,
     {0, 1, 2},
     0,
     kUnitS,
     {C, 0, 0},
     {},
     {}},
    {"channels, last line without a line end", "[Ch_1]\n0,1", 0, {0, 1}, 0, kUnitS, {C, 0, 0}, {}, {}},
    {"channel letters, 64 and more",
     "[Ch_1]\n2B,B2,5E,70,1a,,D,1 ,\n",
     0,
     {34, 32, 70, 1, 96},
     0,
     kUnitS,
     {C | BAD, 0, 0},
     {},
     {}},
    {"seventeen channels",
     "[Ch_1]\n0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,\n",
     0,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
     0,
     kUnitS,
     {C | MANY, 0, 0},
     {},
     {}},
    {"a second channel header restarts the list",
     "[Ch_1]\n0,1,\n[Ch_1]\n5,\n",
     0,
     {5},
     0,
     kUnitS,
     {C, 0, 0},
     {},
     {}},
    {"a foreign header ends the section", "[Ch_1]\n0,\n[Other]\n1,\n", 0, {0}, 0, kUnitS, {C, 0, 0}, {}, {}},
    {"group 11's header is not group 1's", "[Ch_11]\n3,\n", 0, {}, 0, kUnitS, {0, 0, 0}, {}, {}},
    {"group 11 reads its own", "[Ch_1]\n1,\n[Ch_11]\n3,\n", 10, {3}, 0, kUnitS, {C, 0, 0}, {}, {}},
    {"header anywhere in the line", "  x [Ch_1] y\n4,\n", 0, {4}, 0, kUnitS, {C, 0, 0}, {}, {}},
    {"gap 10us", "[Gap Time_1]\n10us,\n", 0, {}, 10, kUnitUs, {0, C, 0}, {}, {}},
    {"gap 5ms", "[Gap Time_1]\n5ms,\n", 0, {}, 5, kUnitMs, {0, C, 0}, {}, {}},
    {"gap 3s", "[Gap Time_1]\n3s,\n", 0, {}, 3, kUnitS, {0, C, 0}, {}, {}},
    {"gap 100NS", "[Gap Time_1]\n100NS,\n", 0, {}, 100, kUnitNs, {0, C, 0}, {}, {}},
    {"gap 7mS", "[Gap Time_1]\n7mS,\n", 0, {}, 7, kUnitMs, {0, C, 0}, {}, {}},
    {"gap with a blank", "[Gap Time_1]\n10 us,\n", 0, {}, 10, kUnitS, {0, C | BAD, 0}, {}, {}},
    {"gap 10u", "[Gap Time_1]\n10u,\n", 0, {}, 10, kUnitS, {0, C | BAD, 0}, {}, {}},
    {"gap without unit", "[Gap Time_1]\n10,\n", 0, {}, 10, kUnitS, {0, C | BAD, 0}, {}, {}},
    {"gap without final comma", "[Gap Time_1]\n10us\n", 0, {}, 10, kUnitS, {0, C | BAD, 0}, {}, {}},
    {"gap two unit letters", "[Gap Time_1]\n10mus,\n", 0, {}, 10, kUnitS, {0, C | BAD, 0}, {}, {}},
    {"negative gap", "[Gap Time_1]\n-5ns,\n", 0, {}, -5, kUnitS, {0, C | NEG | BAD, 0}, {}, {}},
    {"a second gap line is no gap line", "[Gap Time_1]\n5ms,\n7us,\n", 0, {}, 5, kUnitMs, {0, C, 0}, {}, {}},
    {"a bad gap line still ends the section",
     "[Gap Time_1]\n5x,\n7us,\n",
     0,
     {},
     5,
     kUnitS,
     {0, C | BAD, 0},
     {},
     {}},
    {"value lines",
     "[Para_1]\n7,Ready,3,\n0,Idle,7,\n",
     0,
     {},
     0,
     kUnitS,
     {0, 0, C},
     {{7, "Ready"}, {0, "Idle"}},
     {{7, 3}, {0, 7}, {8, 0}}},
    {"a text without final comma keeps its line end",
     "[Para_1]\n7,Ready\n",
     0,
     {},
     0,
     kUnitS,
     {0, 0, C},
     {{7, "Ready\n"}},
     {{7, 0}}},
    {"CR LF line ends read as LF",
     "[Ch_1]\r\n0,1\r\n[Para_1]\r\n7,Ready\r\n8,Set,2,\r\n",
     0,
     {0},
     0,
     kUnitS,
     {C, 0, C},
     {{7, "Ready\n"}, {8, "Set"}},
     {{8, 2}}},
    {"a key past 65535 stores nothing",
     "[Para_1]\n70000,Big,1,\n",
     0,
     {},
     0,
     kUnitS,
     {0, 0, C | BAD},
     {{70000 & 0xFFFF, ""}},
     {{70000 & 0xFFFF, 0}}},
    {"a negative key stores nothing",
     "[Para_1]\n-1,Neg,1,\n",
     0,
     {},
     0,
     kUnitS,
     {0, 0, C | BAD},
     {{65535, ""}},
     {}},
    {"a colour slot outside 0..15",
     "[Para_1]\n9,Nine,16,\n",
     0,
     {},
     0,
     kUnitS,
     {0, 0, C | SLOT},
     {{9, "Nine"}},
     {{9, 16}}},
    {"the largest key",
     "[Para_1]\n65535,Top,15,\n",
     0,
     {},
     0,
     kUnitS,
     {0, 0, C},
     {{65535, "Top"}},
     {{65535, 15}}},
    {"a text of 300 characters keeps 255",
     "[Para_1]\n1," + std::string(300, 'x') + ",2,\n",
     0,
     {},
     0,
     kUnitS,
     {0, 0, C},
     {{1, std::string(255, 'x')}},
     {{1, 2}}},
    {"a channel line of 4000 characters",
     "[Ch_1]\n" + std::string(2000, ',') + "6," + std::string(2000, ',') + "\n",
     0,
     {6},
     0,
     kUnitS,
     {C, 0, 0},
     {},
     {}},
};

class BusTableRead : public ::testing::TestWithParam<BusReadCase> {};

// The loaded table is shared by the whole process and replaced by the next load, so the cases need
// no clean-up between them.
TEST_P(BusTableRead, ReadsAsTheRulesSay) {
    const BusReadCase& c = GetParam();
    QTemporaryDir dir;
    // An assertion rather than an expectation, because after a failed load the checks below would
    // not be about this case's text. The temporary path string lives until the full expression
    // ends, long enough for the call.
    ASSERT_EQ(loadBusTable(busTableFile(dir, c.text).c_str()), 1);
    const std::shared_ptr<const BusTable> t = currentBusTable();
    const int g = c.group;
    EXPECT_EQ(busChannelsOf(*t, g), c.channels);
    EXPECT_EQ(t->gapValue(g), c.gapValue);
    EXPECT_EQ(t->gapUnit(g), c.gapUnit);
    EXPECT_EQ(t->status(g, kSectionCh), c.status[0]);
    EXPECT_EQ(t->status(g, kSectionGap), c.status[1]);
    EXPECT_EQ(t->status(g, kSectionPara), c.status[2]);
    // Section 0 is none of the three sections and must read as an empty word, whatever the others
    // hold.
    EXPECT_EQ(t->status(g, 0), 0u);
    // Rows with a rejected key look up its wrapped form: 70000 & 0xFFFF is 4464, and -1 would
    // become 65535. Both must have an empty text, which shows that the key was refused and not cut
    // to 16 bits.
    for (const auto& [value, text] : c.texts)
        EXPECT_EQ(t->valueText(g, value), text) << "value " << value;
    // Key 8 in the "value lines" row has no line of its own and must give slot 0. Slot 16 is
    // returned as written, with the status bit as the sign that it is out of range.
    for (const auto& [value, slot] : c.colourSlots)
        EXPECT_EQ(t->colourSlot(g, value), slot) << "value " << value;
    // The groups the file does not name stay as cleared.
    for (int other = 0; other < kGroups; ++other) {
        // The closing bracket matters: "_1]" does not occur in "[Ch_11]", so group 1 is still
        // checked when the file names group 11 alone.
        if (c.text.find("_" + std::to_string(other + 1) + "]") != std::string::npos)
            continue;
        EXPECT_EQ(t->channelCount(other), 0) << "group " << other + 1;
        EXPECT_EQ(
            t->status(other, kSectionCh) | t->status(other, kSectionGap) | t->status(other, kSectionPara), 0u)
            << "group " << other + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BusTableRead, ::testing::ValuesIn(kBusReadCases),
                         [](const ::testing::TestParamInfo<BusReadCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and they must be unique. "gap 10us" becomes "gap_10us", so
                             // two rows whose names differ in punctuation alone would clash.
                             std::string n;
                             // The cast to uint8_t keeps isalnum defined for characters that are
                             // negative as plain char.
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(uint8_t(*p)) ? *p : '_';
                             return n;
                         });

// Both fixture files (one with LF, one with CR LF) read alike, each group
// from its own sections.
TEST(BusTableFixtures, LfAndCrLfReadAlike) {
    // The same expectations run over both files, so they must keep their different line ends on
    // disk for the second round to test anything new.
    for (const char* name : {"plugins/bus_text/CvtBusTab_lf.txt", "plugins/bus_text/CvtBusTab_crlf.txt"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(loadBusTable(sxatest::fixturePath(name).toStdString().c_str()), 1);
        const std::shared_ptr<const BusTable> t = currentBusTable();
        EXPECT_EQ(busChannelsOf(*t, 0), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(t->gapValue(0), 100);
        EXPECT_EQ(t->gapUnit(0), kUnitNs);
        EXPECT_STREQ(t->valueText(0, 0), "Idle");
        EXPECT_STREQ(t->valueText(0, 5), "Start");
        EXPECT_STREQ(t->valueText(0, 15), "All ones");
        EXPECT_EQ(t->colourSlot(0, 15), 12);
        // Value 1 has the text "Low" in group 2 and none in group 1, so this and the later repeat
        // show that the groups do not share texts.
        EXPECT_STREQ(t->valueText(0, 1), "");
        EXPECT_EQ(t->currentKey(0), 15);
        EXPECT_EQ(busChannelsOf(*t, 1), (std::vector<int>{8, 9}));
        EXPECT_EQ(t->gapValue(1), 2);
        EXPECT_EQ(t->gapUnit(1), kUnitUs);
        EXPECT_STREQ(t->valueText(1, 1), "Low");
        EXPECT_STREQ(t->valueText(0, 1), "");
        EXPECT_EQ(t->status(0, kSectionCh), C);
        EXPECT_EQ(t->status(1, kSectionPara), C);
    }
}

// A missing file leaves the table cleared, also after a good load.
TEST(BusTableFixtures, NoFileClearsTheTable) {
    ASSERT_EQ(loadBusTable(sxatest::fixturePath("plugins/bus_text/CvtBusTab_lf.txt").toStdString().c_str()),
              1);
    // This shared pointer keeps the first table alive through the failed load that follows.
    const std::shared_ptr<const BusTable> before = currentBusTable();
    QTemporaryDir dir;
    // A failed open returns -1 and still replaces the current table, with an empty one.
    EXPECT_EQ(loadBusTable((dir.path().toStdString() + "/none.txt").c_str()), -1);
    const std::shared_ptr<const BusTable> t = currentBusTable();
    EXPECT_EQ(t->channelCount(0), 0);
    EXPECT_STREQ(t->valueText(0, 0), "");
    EXPECT_EQ(t->status(0, kSectionCh), 0u);
    // A reader holding the table of the load before keeps it whole.
    EXPECT_STREQ(before->valueText(0, 5), "Start");
    EXPECT_EQ(loadBusTable(nullptr), -1);
}

} // namespace

namespace {

// A load on another thread while this one reads: every table read holds one
// file's texts throughout, never a mix of both or a half-built one.
TEST(BusTableFixtures, ReadersNeverSeeAHalfBuiltTable) {
    QTemporaryDir dirA, dirB;
    std::string a = "[Ch_1]\n0,1,\n[Para_1]\n", b = "[Ch_1]\n0,1,2,\n[Para_1]\n";
    // The largest key is 1999 * 31 = 61969, still below 65536, so every line is stored. The two
    // files use the same keys and differ in text, slot and channel count.
    for (int v = 0; v < 2000; ++v) {
        a += std::to_string(v * 31) + ",A,1,\n";
        b += std::to_string(v * 31) + ",B,2,\n";
    }
    const std::string pathA = busTableFile(dirA, a), pathB = busTableFile(dirB, b);
    // Loading A first means that the reader finds a filled table even before the loader thread has
    // started.
    ASSERT_EQ(loadBusTable(pathA.c_str()), 1);
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i)
            loadBusTable((i % 2 ? pathA : pathB).c_str());
        // Set after the last load, so the reading loop below overlaps the whole series of loads.
        done.store(true);
    });
    int mixed = 0, reads = 0;
    while (!done.load()) {
        // Taken once per round: a second call could rightly return the next table and would look
        // like a mix.
        const std::shared_ptr<const BusTable> t = currentBusTable();
        const std::string first = t->valueText(0, 0);
        const int channels = t->channelCount(0);
        // Steps of 97 look at 21 keys spread over the file, from 0 to 1940 * 31, to keep a round
        // short enough for many rounds.
        for (int v = 0; v < 2000; v += 97)
            mixed += t->valueText(0, uint32_t(v * 31)) != first;
        // File A has two channels and file B three. An empty table gives an empty first text and 0
        // channels, not 3, so it counts as mixed too.
        mixed += channels != (first == "A" ? 2 : 3);
        ++reads;
    }
    // The thread uses the paths, the directories and the flag by reference, so it must end before
    // they go. The loop counts mismatches and asserts nothing, since an early return would destroy
    // a thread that is still joinable and end the process.
    loader.join();
    EXPECT_EQ(mixed, 0) << "over " << reads << " reads";
}

} // namespace
