// The framework's text utilities and small containers: field quoting in its
// two forms, time texts and trims, letter texts, the 64-bit array, the
// name-count table and the point ring.
#include "FakeHost.h"
#include "engine/plugins/Gen2Util.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/ReportContainers.h"
#include "engine/plugins/paReportWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// quoteCsvField cuts a field to its destination; quoteText writes it whole or
// not at all. Both come from one body, so the bytes are the same when it fits.
TEST(FrameworkText, QuotingBothFormsAndAFullDestination) {
    struct Case {
        const char* name;
        std::string in;
        bool quoted;
        int size;
        std::string field; // quoteCsvField's text
        int text;          // quoteText's result
    };
    // Sizes include the ending NUL: the quoted a"b takes 6 characters, so 7 bytes just fit. At
    // size 5 the cut form keeps 4 characters, the opening quote, a, the backslash and the escaped
    // quote, with no closing quote. Bytes 0x1D, 0x80 and 0xC8 turn into dots, while 0x1E and 0x7F
    // pass through.
    const Case cases[] = {
        {"quote unquoted", "a\"b", false, 64, "a\\\"b", 4},
        {"quote quoted", "a\"b", true, 64, "\"a\\\"b\"", 6},
        {"backslash", "\\", true, 64, "\"\\\\\"", 4},
        {"control and high bytes", std::string("\x1D\x1E\x7F\x80\xC8", 5), false, 64, ".\x1E\x7F..", 5},
        {"NUL within the length", std::string("a\0b", 3), false, 64, "a.b", 3},
        {"just fits", "a\"b", true, 7, "\"a\\\"b\"", 6},
        {"full: cut to the size", "a\"b", true, 5, "\"a\\\"", -1},
        {"full: one byte", "ab", false, 1, "", -1},
    };
    for (const Case& c : cases) {
        char out[72];
        // The fill makes a write at out[c.size] show up. The buffer has 72 bytes and the largest
        // size is 64, so that index stays inside it.
        memset(out, 'x', sizeof out);
        const int n = vqplugin::quoteCsvField(out, c.size, reinterpret_cast<const uint8_t*>(c.in.data()),
                                              int(c.in.size()), c.quoted);
        EXPECT_EQ(std::string(out), c.field) << c.name;
        EXPECT_EQ(n, int(c.field.size())) << c.name;
        EXPECT_EQ(out[c.size], 'x') << c.name << ": written past the destination";
        // Filled again so that quoteText cannot pass on bytes left by quoteCsvField.
        memset(out, 'x', sizeof out);
        EXPECT_EQ(vqplugin::quoteText(out, c.size, c.in.data(), int(c.in.size()), c.quoted), c.text) << c.name;
        // A refused text has to leave an empty string, not the fill or a partial field.
        EXPECT_EQ(std::string(out), c.text < 0 ? std::string() : c.field) << c.name;
        EXPECT_EQ(out[c.size], 'x') << c.name;
    }
    char cell[16];
    // The comma makes the cell quoted: 3 characters and 2 quotes give 5.
    EXPECT_EQ(vqplugin::quoteCsvCell(cell, sizeof cell, reinterpret_cast<const uint8_t*>("a,b"), 3), 5);
    EXPECT_STREQ(cell, "\"a,b\"");
    strcpy(cell, "keep");
    EXPECT_EQ(vqplugin::quoteCsvCell(cell, sizeof cell, reinterpret_cast<const uint8_t*>("a"), 0), 0);
    EXPECT_STREQ(cell, "keep"); // an empty field writes nothing
}

TEST(FrameworkText, TimeTextsAndTrims) {
    // The unit changes at each factor of 1000, so 999999 ns is still 999.999 us and 1000000 ns is
    // 1 ms. Three decimals are rounded: 123456789 ns gives 123.457 ms. Trimming then drops
    // trailing zeros, and the point with them.
    struct Time {
        int64_t ns;
        bool trim;
        const char* text;
    } times[] = {
        {0, false, "0 ns"},
        {999, false, "999 ns"},
        {1000, false, "1.000 us"},
        {1500, true, "1.5 us"},
        {999999, true, "999.999 us"},
        {1000000, true, "1 ms"},
        {123456789, false, "123.457 ms"},
        {2000000000, false, "2.000 S"},
        {2000000000, true, "2 S"},
    };
    for (const Time& t : times) {
        char text[32];
        EXPECT_EQ(vqplugin::formatNanoseconds(t.ns, text, sizeof text, t.trim), int(strlen(t.text))) << t.ns;
        EXPECT_STREQ(text, t.text) << t.ns;
    }
    // Room for three characters and the NUL, so "1.500 us" is cut to "1.5".
    char small[4];
    vqplugin::formatNanoseconds(1500, small, sizeof small, false);
    EXPECT_STREQ(small, "1.5");

    // last is what trimDecimal returns: the final decimal left, or 0 when none is; it is not
    // checked for the INT_MAX rows. Digits are cut, not rounded, so 7.5 at 0 digits gives 7. At 3
    // digits 0.0001 becomes 0.000 and then 0.
    struct Trim {
        const char* in;
        int digits; // INT_MAX: trimTrailingZeros
        const char* out;
        char last;
    } trims[] = {
        {"3.000", INT_MAX, "3", 0},      {"3.140", INT_MAX, "3.14", '4'}, {"42", INT_MAX, "42", 0},
        {"-0.000", INT_MAX, "-0", 0},    {"12.3400", 3, "12.34", '4'},    {"1.23456", 2, "1.23", '3'},
        {"0.0001", 3, "0", 0},           {"7.5", 0, "7", 0},
    };
    for (const Trim& t : trims) {
        char text[32];
        strcpy(text, t.in);
        if (t.digits == INT_MAX) {
            vqplugin::trimTrailingZeros(text);
        } else {
            EXPECT_EQ(vqplugin::trimDecimal(text, t.digits), t.last) << t.in;
        }
        EXPECT_STREQ(text, t.out) << t.in;
    }

    // The accepted range runs unbroken from 'A' to 'z', so '_' and '[' between the two cases count
    // as letters, while '@' and '{', just outside either end, do not. An empty text passes and a
    // null one fails.
    struct Letters {
        const char* text;
        bool letters;
    } letters[] = {{"", true}, {"Az", true}, {"A_[z", true}, {"A1", false}, {"@", false}, {"{", false},
                   {nullptr, false}};
    for (const Letters& l : letters)
        EXPECT_EQ(vqplugin::isLetterText(l.text), l.letters) << (l.text ? l.text : "null");

    char bits[8];
    // 0x2D is 101101, so four digits give 1101.
    vqplugin::toBinaryText(bits, 4, 0x2D); // the low four digits
    EXPECT_STREQ(bits, "1101");
    // Zero comes out as a single digit, not padded to the seven asked for.
    vqplugin::toBinaryText(bits, 7, 0);
    EXPECT_STREQ(bits, "0");
}

TEST(FrameworkText, CsvAsciiNamesIn64Bits) {
    char text[16];
    // The CSV form puts a comma's name in double quotes and escapes a double quote with a
    // backslash; the plain form below leaves the comma bare.
    vqplugin::formatValue64AsciiCsv(0, ',', 0, VQ_RADIX_ASCII, 8, text, sizeof text);
    EXPECT_STREQ(text, "\"','\"");
    vqplugin::formatValue64AsciiCsv(0, '"', 0, VQ_RADIX_ASCII, 8, text, sizeof text);
    EXPECT_STREQ(text, "'\\\"'");
    vqplugin::formatValueAscii64(0, ',', 0, VQ_RADIX_ASCII, 8, text, sizeof text);
    EXPECT_STREQ(text, "','");
}

TEST(FrameworkContainers, I64ArrayGrowsByADoublingStep) {
    vqplugin::VkI64Array a;
    // push returns the index of the new item.
    EXPECT_EQ(a.push(-5), 0);
    EXPECT_EQ(a.capacity(), 1024);
    for (int i = 1; i < 1024; ++i)
        a.push(i);
    // Item 1025 no longer fits in 1024, and the room grows by 2048 to 3072, twice the first step.
    EXPECT_EQ(a.push(1024), 1024);
    EXPECT_EQ(a.capacity(), 1024 + 2048);
    EXPECT_EQ(a.at(0), -5);
    EXPECT_EQ(a.at(1023), 1023);
    // An explicit size is taken exactly, not rounded to a step, and the items already held survive
    // the move.
    ASSERT_TRUE(a.setSize(5000, 10));
    EXPECT_EQ(a.capacity(), 5000);
    EXPECT_EQ(a.count(), 1025);
    EXPECT_EQ(a.at(1024), 1024);
    EXPECT_EQ(a.data()[4999], 0); // the new room is zero
    EXPECT_EQ(a.growthStep(), 10);
    ASSERT_TRUE(a.setSize(10, 0)); // smaller than the room: nothing moves
    EXPECT_EQ(a.capacity(), 5000);
    a.destroy();
    EXPECT_EQ(a.count(), 0);
    EXPECT_EQ(a.capacity(), 0);
}

TEST(FrameworkContainers, NameCountsOverflowIntoTheSpareSlot) {
    auto* t = new vqplugin::NameCountTable;
    // Keys run down from 1000 to 745 while indexes run up, so the later sort has to reverse the
    // whole table.
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(vqplugin::nameCountAdd(t, uint16_t(1000 - k), ("n" + std::to_string(k)).c_str()), k);
    // A known key returns its old index and raises its count; the first name stays, as the "n0"
    // below shows.
    EXPECT_EQ(vqplugin::nameCountAdd(t, 1000, "again"), 0);
    // Past 256 names a new key takes the spare slot, its own index, and is
    // not counted among the names; the next new key replaces it.
    EXPECT_EQ(vqplugin::nameCountAdd(t, 5, "spare"), 256);
    EXPECT_EQ(vqplugin::nameCountAdd(t, 5, "spare"), 256);
    EXPECT_EQ(t->counts[256], 2u);
    EXPECT_EQ(vqplugin::nameCountAdd(t, 6, "other"), 256);
    EXPECT_EQ(t->counts[256], 1u);
    EXPECT_STREQ(t->names[256], "other");
    EXPECT_EQ(t->used, 256);
    char name[64];
    uint32_t count = 0;
    // The spare slot cannot be read through nameCountGet, since its index equals used.
    EXPECT_FALSE(vqplugin::nameCountGet(t, 256, name, sizeof name, &count));
    EXPECT_FALSE(vqplugin::nameCountGet(t, 0, nullptr, 0, &count));
    ASSERT_TRUE(vqplugin::nameCountGet(t, 0, name, sizeof name, &count));
    EXPECT_STREQ(name, "n0");
    EXPECT_EQ(count, 2u);
    vqplugin::nameCountSort(t); // ascending keys: the last added first
    ASSERT_TRUE(vqplugin::nameCountGet(t, 0, name, sizeof name, &count));
    EXPECT_STREQ(name, "n255");
    // Key 1000 moved from index 0 to 255 and took its count of 2 along.
    EXPECT_EQ(t->keys[255], 1000);
    EXPECT_EQ(t->counts[255], 2u);
    delete t;

    vqplugin::NameCountTable small;
    // The larger key goes in first, yet the report below lists key 3 ahead of it, with no sort
    // called here.
    vqplugin::nameCountAdd(&small, 0xFFFE, "late");
    vqplugin::nameCountAdd(&small, 3, std::string(80, 'w').c_str()); // kept to 63 characters
    vqplugin::nameCountAdd(&small, 0xFFFE, "late");
    DecodeDataSetting ctx;
    int32_t abort = 0;
    fakehost::initContext(&ctx, &abort);
    ctx.reportTextCallback = fakehost::reportText;
    fakehost::reportPieces().clear();
    paReportWriter w;
    ASSERT_TRUE(w.open(&ctx, 2, false));
    w.setColumnName(0, "Names");
    w.writeHeader();
    EXPECT_EQ(vqplugin::nameCountReport(&small, &w, 0), 2);
    w.finish();
    const std::vector<std::string>& p = fakehost::reportPieces();
    // p[0] is the header, so two rows need at least three pieces before p[2] may be read.
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[1], "|@0123|@0,\"" + std::string(63, 'w') + ": x1\"\r\n");
    EXPECT_EQ(p[2], "|@0123|@0,\"late: x2\"\r\n");
}

// Collects what the ring's drop hook hands over, oldest first. The list outlives a test, so it is
// cleared before use.
std::vector<vqplugin::RingItem>& droppedItems() {
    static std::vector<vqplugin::RingItem> items;
    return items;
}
void keepDropped(void*, vqplugin::RingItem item) {
    droppedItems().push_back(item);
}

TEST(FrameworkContainers, RingWrapsDroppingTheOldestAndMergesColumns) {
    droppedItems().clear();
    vqplugin::PointRing r;
    ASSERT_TRUE(r.init(3));
    r.drop = keepDropped;
    VqG_PointList points;
    ASSERT_TRUE(points.init(8));
    r.points = &points;
    // The ring holds three items: the fourth push drops 10/5 and the fifth 10/9. The expected
    // results start again at 1 where the ring wraps.
    const int32_t pushes[][2] = {{10, 5}, {10, 9}, {11, 1}, {11, 4}, {12, 7}};
    const int32_t after[] = {1, 2, 3, 1, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(vqplugin::ringPush(&r, pushes[i][0], pushes[i][1]), after[i]) << i;
    ASSERT_EQ(droppedItems().size(), 2u);
    EXPECT_EQ(droppedItems()[0].value, 5);
    EXPECT_EQ(droppedItems()[1].value, 9);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(vqplugin::ringItemFromEnd(&r, 0).value, 7);
    EXPECT_EQ(vqplugin::ringItemFromEnd(&r, 2).value, 1); // across the wrap
    EXPECT_EQ(vqplugin::ringItemFromEnd(&r, 3).key, 0);   // past the items held
    vqplugin::ringMergeRuns(&r);                         // the three held: 11 1, 11 4, 12 7
    ASSERT_EQ(points.count(), 8);
    // Four points stand for each x. Column 11 held 1 then 4 and gives 1, 4, 1, 4; column 12 held a
    // single 7, which fills its four points.
    const int32_t ys[] = {1, 4, 1, 4, 7, 7, 7, 7};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(points.pointAt(i)->y, ys[i]) << i;
    EXPECT_EQ(points.pointAt(4)->x, 12);
    EXPECT_EQ(r.pending, 0);
    // The earlier merge left nothing pending, so this one handles just the new item. It has the x
    // of the last column, so the count stays 8 and points 6 and 7 drop from 7 to 2.
    vqplugin::ringPush(&r, 12, 2); // merges into the column of x 12
    vqplugin::ringMergeRuns(&r);
    EXPECT_EQ(points.count(), 8);
    EXPECT_EQ(points.pointAt(6)->y, 2);
    EXPECT_EQ(points.pointAt(7)->y, 2);

    vqplugin::MarkedPointList marked;
    // The last argument sets the room for marks; both lists start empty.
    ASSERT_TRUE(vqplugin::initMarkedPointList(&marked, 4, 6));
    EXPECT_EQ(marked.markCapacity, 6);
    EXPECT_EQ(marked.markCount, 0);
    EXPECT_EQ(marked.points.count(), 0);
}

} // namespace
