/*
 * Checks the lookup of schema names, both in a table and in the importSchema member of a JSON
 * text, and then small parsers and lists for keywords, cursor names, times, languages and bus
 * speeds. The fixture fills the table from the built-in rows before each of its tests and lends a
 * 260-byte field. importSchemaOf copies the name into that field even if the table does not know
 * it, returns the id or 0, and gives the reason for a 0 through an optional string.
 */
#include "engine/remote/JsonSchemaTable.h"
#include "engine/core/ShellHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class JsonSchemaTableTest : public ::testing::Test {
protected:
    void SetUp() override { table.init(JsonSchemaTable::builtinRows(), JsonSchemaTable::builtinRowCount()); }
    JsonSchemaTable table;
    char out[260];
};

TEST_F(JsonSchemaTableTest, NamesAndIds) {
    EXPECT_STREQ(table.nameOf(1), "Electrical Validation");
    EXPECT_STREQ(table.nameOf(2), "Power Sequence");
    EXPECT_STREQ(table.nameOf(3), "Unknown");
    EXPECT_EQ(table.idOf("Power Sequence"), 2);
    // Schema names are compared with case, unlike the keywords and cursor names further down.
    EXPECT_EQ(table.idOf("power sequence"), 0);
    EXPECT_EQ(table.idOf(nullptr), 0);
    JsonSchemaTable empty;
    EXPECT_STREQ(empty.nameOf(1), "Unknown");
    EXPECT_EQ(empty.idOf("Power Sequence"), 0);
}

TEST_F(JsonSchemaTableTest, ImportSchemaOf) {
    // In the last row the decoded name goes on after a zero character, so it matches no schema,
    // yet the copy read as a C string ends at the zero and looks like a known name.
    const struct {
        const char* name;
        const char* json;
        int id;
        const char* copied;
    } cases[] = {
        {"known", R"({"version":1,"importSchema":"Power Sequence","data":[]})", 2, "Power Sequence"},
        {"first of two", R"({"importSchema":"Electrical Validation","importSchema":"Power Sequence"})", 1,
         "Electrical Validation"},
        {"unknown name copied", R"({"importSchema":"Other"})", 0, "Other"},
        {"number value", R"({"importSchema":2})", 0, ""},
        {"array root", R"([{"importSchema":"Power Sequence"}])", 0, ""},
        {"nested only", R"({"a":{"importSchema":"Power Sequence"}})", 0, ""},
        {"malformed", R"({"importSchema":"Power Sequence")", 0, ""},
        {"zero inside", R"({"importSchema":"Power Sequence\u0000x"})", 0, "Power Sequence"},
    };
    for (const auto& c : cases) {
        // The field is filled without a terminator, so an empty result on failure proves that the
        // function wrote one.
        std::memset(out, 'z', sizeof out);
        QString error;
        EXPECT_EQ(table.importSchemaOf(c.json, out, &error), c.id) << c.name;
        EXPECT_STREQ(out, c.copied) << c.name;
        EXPECT_EQ(error.isEmpty(), c.id != 0) << c.name << ": " << error.toStdString();
    }
    QString error;
    table.importSchemaOf(R"({"importSchema": )", out, &error);
    EXPECT_TRUE(error.startsWith("JSON error at offset")) << error.toStdString();
}

TEST_F(JsonSchemaTableTest, LongSchemaNameIsCutToTheField) {
    const QByteArray ascii = "{\"importSchema\":\"" + QByteArray(300, 'a') + "\"}";
    // Of 300 characters 259 fit, because the last of the 260 bytes is the terminator.
    EXPECT_EQ(table.importSchemaOf(ascii.constData(), out), 0);
    EXPECT_EQ(std::strlen(out), 259u);
    // 258 ASCII bytes then a two-byte character: the character does not fit whole.
    const QByteArray wide = "{\"importSchema\":\"" + QByteArray(258, 'a') + "\xc3\xa9xyz\"}";
    table.importSchemaOf(wide.constData(), out);
    EXPECT_EQ(std::strlen(out), 258u);
}

TEST(ShellHelpers, Parsers) {
    static const int values[] = {1, 2};
    static const char* const names[] = {"LA", "PA"};
    EXPECT_EQ(lookupKeyword("la", values, names, 2), 1);
    EXPECT_EQ(lookupKeyword("Pa", values, names, 2), 2);
    EXPECT_EQ(lookupKeyword("LAX", values, names, 2), -1);

    // The word "cursor" is optional and case is ignored; what remains must be one letter, with A
    // as 0 and Z as 25. The bare word has no letter left and gives -1.
    const struct {
        const char* text;
        int index;
    } cursors[] = {{"cursor3", -1}, {"CURSORB", 1}, {"b", 1}, {"cursora", 0},
                   {"Z", 25},       {"CURSOR", -1}, {"", -1}, {"?", -1}};
    for (const auto& c : cursors)
        EXPECT_EQ(parseCursorName(c.text), c.index) << c.text;

    // Results are in picoseconds: 1.5 ms is 1.5e9, and a number without a unit is taken as
    // picoseconds already.
    const struct {
        const char* text;
        bool ok;
        double ps;
    } times[] = {{"1.5 ms", true, 1.5e9}, {"10 S", true, 1e13}, {"12", true, 12}, {"abc ns", false, 0}};
    for (const auto& t : times) {
        // The preset of -1 shows that a failed parse writes 0 instead of leaving the variable
        // alone.
        double v = -1;
        EXPECT_EQ(parseTimeWithUnit(t.text, &v), t.ok) << t.text;
        EXPECT_DOUBLE_EQ(v, t.ps) << t.text;
    }
}

TEST(ShellHelpers, BuiltInLists) {
    int index = -1;
    QString lang;
    EXPECT_TRUE(selectLanguage("zh_CN", &index, &lang));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(lang, "zh_CN");
    EXPECT_FALSE(selectLanguage("de", &index, &lang));
    EXPECT_EQ(index, 2); // unknown name changes nothing
    EXPECT_STREQ(busSpeedName(0), "Unknown");
    EXPECT_STREQ(busSpeedName(3), "USB 3.0");
    EXPECT_STREQ(busSpeedName(7), "Unknown");
    EXPECT_EQ(mdioInterfaceName(), "MII/RMII");
}

} // namespace
