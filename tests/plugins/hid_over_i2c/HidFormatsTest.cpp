// The custom format file: its grammar, the default file, and where it lives.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/hid_over_i2c/HidCustomFormats.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <string>

using namespace hidi2c;

namespace {

// A field as the parser should store it. Flags are bits: 0x80 for Sr, 0x40 for a slave address,
// 0x20 for a variable length, 0x10 for a dummy and 0x01 for big-endian, so {Data:else:BE} gives
// 0x21.
struct Field {
    std::string name;
    // Entry in the shared name table: 0 to 9 hold the fixed names, and names new to the file
    // follow from 10.
    int nameIndex;
    // 0 covers a bare name, the word else and a length that does not parse; the flags tell a
    // variable field from the others.
    int length;
    int flags;
};

struct GrammarCase {
    const char* what;
    std::string text;
    int key;
    // -1 when the key has no third byte to give a report ID.
    int reportId;
    std::vector<Field> fields; // of the first record
    int records;
};

// The fixed names go in first because field names are matched against the table as it stands:
// {Data} then finds entry 9 and the first unknown name takes entry 10.
CustomFormats parsed(const std::string& text) {
    CustomFormats f;
    f.writeFixedNames();
    f.parse(text.data(), text.size());
    return f;
}

// One line of n one-byte fields named F0 to F(n-1), none of them a fixed name, so each also takes
// a name entry.
std::string manyFields(int n) {
    std::string s = "0100,";
    for (int i = 0; i < n; ++i)
        s += "{F" + std::to_string(i) + ":1:LE},";
    return s;
}

} // namespace

TEST(HidFormats, GrammarTable) {
    const std::string longName(64, 'n');
    // Each text is parsed into a fresh object, so name entries taken by one case do not shift the
    // indices another expects. In the six-digit case 03BF0C splits into key 03BF and report ID 0C.
    const GrammarCase cases[] = {
        {"comment line takes no record",
         "// 033B,{Data:2:LE},\n0401,{Data:2:LE},\n",
         0x0401,
         -1,
         {{"Data", 9, 2, 0}},
         1},
        {"four-digit key, no report ID", "033B,{Report ID:1},", 0x033B, -1, {{"Report ID", 2, 1, 0}}, 1},
        {"six-digit key gives command word and report ID", "03BF0C,", 0x03BF, 0x0C, {}, 1},
        {"bare names: Sr, slave address, dummy, other",
         "0200,{Sr},{Slave Address},{Dummy},{Other},",
         0x0200,
         -1,
         {{"Sr", 0, 0, 0x80}, {"Slave Address", 0, 0, 0x40}, {"Dummy", 0, 0, 0x10}, {"Other", 0, 0, 0}},
         1},
        {"named slave address and dummy fields read no further",
         "0200,{Slave Address:9:BE},{Dummy:4:BE},",
         0x0200,
         -1,
         {{"Slave Address", 0, 0, 0x40}, {"Dummy", 0, 0, 0x10}},
         1},
        {"else is variable, BE is big-endian, text between fields dropped",
         "0300, x{Data:else:BE} y,{Length Field:2:LE}",
         0x0300,
         -1,
         {{"Data", 9, 0, 0x21}, {"Length Field", 5, 2, 0}},
         1},
        {"new names take entries from 10",
         "0300,{Alpha:3:LE},{Beta:1:BE},{Alpha:2:LE},",
         0x0300,
         -1,
         {{"Alpha", 10, 3, 0}, {"Beta", 11, 1, 1}, {"Alpha", 10, 2, 0}},
         1},
        {"malformed key and length read 0", "03XG,{Data:2x:LE},", 0, -1, {{"Data", 9, 0, 0}}, 1},
        {"key past 32 bits reads 0", "123456789,", 0, -1, {}, 1},
        {"line without comma has key 0", "{Data:2:LE}", 0, -1, {{"Data", 9, 2, 0}}, 1},
        {"empty lines take records, CRLF and LF alike", "0101,\r\n\n\r\n", 0x0101, -1, {}, 3},
        {"name past 63 characters is skipped",
         "0100,{" + longName + ":1:LE},{Data:1:LE},",
         0x0100,
         -1,
         {{"Data", 9, 1, 0}},
         1},
        {"unclosed field ends the line",
         "0100,{Data:2:LE},{Report ID:1",
         0x0100,
         -1,
         {{"Data", 9, 2, 0}, {"Report ID", 2, 1, 0}},
         1},
    };
    for (const GrammarCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CustomFormats f = parsed(c.text);
        // Fatal on a mismatch, since the next line indexes record 0 and an empty store would be
        // read out of bounds.
        ASSERT_EQ(int(f.records().size()), c.records);
        const CustomFormatRecord& r = f.records()[0];
        EXPECT_EQ(r.key, c.key);
        EXPECT_EQ(r.reportId, c.reportId);
        // Also fatal: the loop below runs over the expected fields and would otherwise compare
        // slots the parser did not fill.
        ASSERT_EQ(r.fieldCount, int(c.fields.size()));
        for (size_t i = 0; i < c.fields.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_STREQ(r.fields[i].name, c.fields[i].name.c_str());
            EXPECT_EQ(r.fields[i].nameIndex, c.fields[i].nameIndex);
            EXPECT_EQ(r.fields[i].length, c.fields[i].length);
            EXPECT_EQ(r.fields[i].flags, c.fields[i].flags);
        }
    }
}

// Two kinds of flags are kept apart here: those on a name entry, shared by all records that use
// the name, and those on a record's own field. The third line gives Data a fixed length of 4 and
// little-endian order, yet entry 9 keeps what the first two lines set.
TEST(HidFormats, NameFlagsAreSharedAndNeverCleared) {
    const CustomFormats f = parsed("0100,{Data:else:BE},\n0200,{Data:else:BE},\n0300,{Data:4:LE},\n");
    // Data is one of the ten fixed names, so three uses of it add no entry.
    EXPECT_EQ(f.namesInUse(), 10);
    EXPECT_EQ(f.name(9).variable, 1);
    EXPECT_EQ(f.name(9).bigEndian, 1);
    EXPECT_EQ(f.records()[2].fields[0].flags, 0);
    EXPECT_EQ(f.records()[2].fields[0].length, 4);
}

TEST(HidFormats, CapacitiesSkipWhatLiesPastThem) {
    // Fields past the 32nd are dropped, not written over slot 31.
    const CustomFormats fields = parsed(manyFields(40));
    // The fields past the limit do not push the line into a second record.
    ASSERT_EQ(fields.records().size(), 1u);
    EXPECT_EQ(fields.records()[0].fieldCount, kFieldSlots);
    // F31 is the 32nd name. Had later fields been written over the last slot, F39 would stand
    // here.
    EXPECT_STREQ(fields.records()[0].fields[31].name, "F31");

    // New names past the 256th entry are dropped; known ones still match.
    std::string text;
    // Thirty lines of ten names give N0 to N299, more than the table has room for, while ten
    // fields a line stay well under the 32 slots. The name limit is thus reached without the field
    // limit interfering. No commas stand between the fields, as the closing brace is enough.
    for (int line = 0; line < 30; ++line) {
        text += "0100,";
        for (int i = 0; i < 10; ++i)
            text += "{N" + std::to_string(line * 10 + i) + ":1:LE}";
        text += "\n";
    }
    // One name stored early, one that came after the table was full, and one fixed name: the
    // middle one must drop out and leave two fields.
    text += "0200,{N0:1:LE},{N299:1:LE},{Data:1:LE},\n";
    const CustomFormats full = parsed(text);
    EXPECT_EQ(full.namesInUse(), kFieldNameEntries);
    // With ten fixed names ahead of them, the new ones fill entries 10 to 255, so the last to fit
    // is N(255 - 10) = N245.
    EXPECT_STREQ(full.name(255).name, "N245");
    const CustomFormatRecord& r = full.records()[30];
    ASSERT_EQ(r.fieldCount, 2);
    EXPECT_EQ(r.fields[0].nameIndex, 10);
    // Data moves up to slot 1, as the dropped N299 leaves no gap.
    EXPECT_EQ(r.fields[1].nameIndex, 9);

    // Lines past the 65,538th take no record; the store grows only with lines read.
    std::string lines;
    // Five lines more than the store may hold.
    for (int i = 0; i < kMaxFormatRecords + 5; ++i)
        lines += "0001,\n";
    EXPECT_EQ(parsed(lines).records().size(), size_t(kMaxFormatRecords));
    // A one-line file must not reserve room for the full record limit up front.
    EXPECT_LT(parsed("0001,\n").records().capacity(), 16u);
}

// Parses the built-in default text from memory, so a change to that text or to the grammar shows
// up here without any file being involved.
TEST(HidFormats, DefaultFileReadsBack) {
    const CustomFormats f = parsed(kDefaultFormatFile);
    ASSERT_EQ(f.records().size(), 3u);
    const auto& r0 = f.records()[0];
    EXPECT_EQ(r0.key, 0x033B);
    ASSERT_EQ(r0.fieldCount, 6);
    // The closing 0 belongs to {Data:else:BE}, whose length is variable.
    const int lengths0[] = {2, 2, 1, 2, 3, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r0.fields[i].length, lengths0[i]) << i;
    EXPECT_EQ(r0.fields[5].flags, kFieldVariable | kFieldBigEndian);
    const auto& r1 = f.records()[1];
    EXPECT_EQ(r1.key, 0x023B);
    ASSERT_EQ(r1.fieldCount, 6);
    // {Sr} takes a field slot of its own although it stands for a bus condition and not for bytes.
    EXPECT_EQ(r1.fields[1].flags, kFieldRepeatedStart);
    EXPECT_EQ(r1.fields[2].flags, kFieldSlaveAddress);
    // New Length and Start Address on the first line took entries 10 and 11, so the first new name
    // of the second line gets 12.
    EXPECT_EQ(r1.fields[3].nameIndex, 12);
    EXPECT_EQ(f.records()[2].key, 0x003B);
    // A key with nothing after its comma is still a record, with an empty field list.
    EXPECT_EQ(f.records()[2].fieldCount, 0);
    EXPECT_STREQ(f.name(10).name, "New Length");
    EXPECT_STREQ(f.name(11).name, "Start Address");
    EXPECT_STREQ(f.name(12).name, "Get_RPT_Length");
    EXPECT_EQ(f.name(9).variable, 1);
    EXPECT_EQ(f.name(9).bigEndian, 1);
}

// Gives each test an empty temporary folder and parameters with custom formats switched on. The
// folder is not announced to the plug-in until a test calls sendFolder, so the case without a
// folder can be tried too.
class HidFormatFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash is needed because path() appends the file name directly.
        m_folder = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        // The message store outlives a single test, so a folder sent by an earlier one has to be
        // cleared before and after.
        vqplugin::resetMsgStore();
        memset(&m_params, 0, sizeof m_params);
        // Setting word 2 holds the mode bits; without this one loadCustomFormats returns true
        // without reading the file.
        m_params.settingWords[2] = int32_t(kModeCustomFormat);
    }
    void TearDown() override { vqplugin::resetMsgStore(); }
    void sendFolder() { vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_folder.c_str()); }
    QString path() const { return QString::fromStdString(m_folder) + kFormatFileName; }

    QTemporaryDir m_dir;
    std::string m_folder;
    vqplugin::DecodeParams m_params;
};

// Writes the default file, replaces it by hand, then asks for the default again: the second call
// must report success and leave the user's text alone.
TEST_F(HidFormatFile, DefaultFileIsByteExactAndNeverOverwritten) {
    sendFolder();
    ASSERT_TRUE(writeDefaultCustomFormats());
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray expected =
        "033B,{Data Register:2:LE},{Data Register:2:LE},{Report ID:1},{New Length:2:LE},{Start "
        "Address:3:LE},{Data:else:BE},\r\n"
        "023B,{Data Register:2:LE},{Sr},{Slave Address:1},{Get_RPT_Length:2:LE},{Report ID:1},"
        "{Data:else:BE},\r\n"
        "003B,\r\n";
    EXPECT_EQ(f.readAll(), expected);
    // The same QFile is reopened below in another mode, which fails while it is still open.
    f.close();

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("0555,{Mine:1:LE}\n");
    // Closing flushes the new text to disk before the next calls look at the file.
    f.close();
    EXPECT_TRUE(writeDefaultCustomFormats());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0555,{Mine:1:LE}\n"));

    CustomFormats formats;
    ASSERT_TRUE(loadCustomFormats(formats, &m_params));
    ASSERT_EQ(formats.records().size(), 1u);
    EXPECT_EQ(formats.records()[0].key, 0x0555);
    // The hand-written file is what gets loaded: its only name is new and so takes the first free
    // entry.
    EXPECT_STREQ(formats.name(10).name, "Mine");
}

TEST_F(HidFormatFile, NothingWithoutFolderOrWithFormatsOff) {
    CustomFormats formats;
    // No folder from the host: nothing read, nothing written.
    EXPECT_FALSE(loadCustomFormats(formats, &m_params));
    EXPECT_FALSE(writeDefaultCustomFormats());
    // The fixed names are filled in even when the load returns false, so items can still be given
    // their names.
    EXPECT_STREQ(formats.name(0).name, "Command Register");
    EXPECT_STREQ(formats.name(9).name, "Data");
    char out[300];
    int32_t error = 0;
    // The three failures have their own codes. No folder has been stored at this point, so the 7
    // and the 4 below show that the first argument and the buffer are checked ahead of the missing
    // folder, which gives 8.
    EXPECT_FALSE(getWorkingFolder(1, out, sizeof out, &error));
    EXPECT_EQ(error, 8);
    EXPECT_FALSE(getWorkingFolder(0, out, sizeof out, &error));
    EXPECT_EQ(error, 7);
    EXPECT_FALSE(getWorkingFolder(1, nullptr, 0, &error));
    EXPECT_EQ(error, 4);

    // Formats off: true, the fixed names, and the file neither read nor made.
    sendFolder();
    // Clears the custom format bit that SetUp put in.
    m_params.settingWords[2] = 0;
    CustomFormats off;
    EXPECT_TRUE(loadCustomFormats(off, &m_params));
    EXPECT_TRUE(off.records().empty());
    EXPECT_STREQ(off.name(7).name, "Slave Address");
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(getWorkingFolder(1, out, sizeof out, &error));
    // The folder comes back exactly as sent, with its trailing slash.
    EXPECT_EQ(std::string(out), m_folder);
}
