#include "engine/foundation/SettingsStore.h"
#include "widgets/foundation/vQMessageBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <limits>

#define BYTES(s) QByteArray(s, sizeof(s) - 1)

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.path() + "/Velqor/SXA/Test.vqr";
    }
    QTemporaryDir dir;
    QString file;
};

enum class Reader { Int, Int64, String };

struct ReadCase {
    const char* name;
    QByteArray content;
    Reader reader;
    const char* key;
    int expectedResult;
    const char* expected; // value as text; the default is "dflt" / 9
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsReadTable, ReadsAsStored) {
    const ReadCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.path() + "/t.vqr";
    writeAll(path, c.content);
    QString got;
    int rc = -1;
    switch (c.reader) {
    case Reader::Int: {
        int v = -7;
        rc = readSettingInt(path, c.key, &v, 9);
        got = QString::number(v);
        break;
    }
    case Reader::Int64: {
        qint64 v = -7;
        rc = readSettingInt64(path, c.key, &v, 9);
        got = QString::number(v);
        break;
    }
    case Reader::String:
        rc = readSettingString(path, c.key, &got, QStringLiteral("dflt"));
        break;
    }
    EXPECT_EQ(rc, c.expectedResult);
    EXPECT_EQ(got, QString::fromUtf8(c.expected));
}

const ReadCase kReadCases[] = {
    {"Plain", "[A]\r\n5;\r\n", Reader::Int, "A", 0, "5"},
    {"BracketsPartOfSearch", "[AB]\r\n7;\r\n", Reader::Int, "A", 1, "9"},
    {"LaterKeyFound", "[AB]\r\n7;\r\n[A]\r\n3;\r\n", Reader::Int, "A", 0, "3"},
    {"LeadingBlanksSkipped", "[N]\r\n  -42;\r\n", Reader::Int, "N", 0, "-42"},
    {"DigitsUpToOtherChar", "[A]\r\n12ab;\r\n", Reader::Int, "A", 0, "12"},
    {"EmptyValueIsZero", "[A]\r\n;\r\n", Reader::Int, "A", 0, "0"},
    {"NoDigitsIsZero", "[A]\r\nxyz;\r\n", Reader::Int, "A", 0, "0"},
    {"StringSkipsOneCharAfterKey", "[S]abc;", Reader::String, "S", 0, "bc"},
    {"IntWithoutLineBreak", "[S]7;", Reader::Int, "S", 0, "7"},
    {"StringKeepsBlanks", "[S]\r\n  a b ;\r\n", Reader::String, "S", 0, "  a b "},
    {"StringUtf8", "[S]\r\nM\xc3\xbcnchen \xe2\x84\x83;\r\n", Reader::String, "S", 0,
     "M\xc3\xbcnchen \xe2\x84\x83"},
    {"LfOnlyFile", "[A]\n5;\n[B]\nx;\n", Reader::Int, "A", 0, "5"},
    {"KeyCaseSensitive", "[a]\r\n5;\r\n", Reader::Int, "A", 1, "9"},
    {"KeyTextInsideEarlierValueIgnored", "[X]\r\nfoo[A]1;\r\n[A]\r\n5;\r\n", Reader::Int, "A", 0, "5"},
    {"PathWithBrackets", "[P]\r\n/data/[w]/x/;\r\n", Reader::String, "P", 0, "/data/[w]/x/"},
    {"IntSaturatesHigh", "[A]\r\n99999999999;\r\n", Reader::Int, "A", 0, "2147483647"},
    {"IntSaturatesLow", "[A]\r\n-99999999999;\r\n", Reader::Int, "A", 0, "-2147483648"},
    {"IntMinimum", "[A]\r\n-2147483648;\r\n", Reader::Int, "A", 0, "-2147483648"},
    {"Int64Minimum", "[A]\r\n-9223372036854775808;\r\n", Reader::Int64, "A", 0, "-9223372036854775808"},
    {"Int64Saturates", "[A]\r\n99999999999999999999;\r\n", Reader::Int64, "A", 0, "9223372036854775807"},
    // Damaged files: the key reads as missing and gives the default.
    {"KeyWithoutValue", "[A]\r\n[B]\r\n5;\r\n", Reader::Int, "A", 1, "9"},
    {"KeyWithoutValueNeighbourIntact", "[A]\r\n[B]\r\n5;\r\n", Reader::Int, "B", 0, "5"},
    {"StringKeyWithoutValue", "[A]\r\n[B]\r\n5;\r\n", Reader::String, "A", 1, "dflt"},
    {"ValueWithoutSemicolon", "[A]\r\n5\r\n[B]\r\n6;\r\n", Reader::Int, "A", 1, "9"},
    {"TruncatedAfterValue", "[A]\r\n5", Reader::Int, "A", 1, "9"},
    {"TruncatedInKey", "[B]\r\n1;\r\n[A", Reader::Int, "A", 1, "9"},
    {"EmptyFile", "", Reader::String, "A", 1, "dflt"},
    {"NumberStopsAtZeroByte", BYTES("\x01\x02\r\n\0[A]\r\n5;\r\n"), Reader::Int, "A", 1, "9"},
    {"BinaryGarbage", BYTES("\xff\xfe\x00\x81[A\x00]\x05;"), Reader::Int, "A", 1, "9"},
    {"EntryAfterBinaryLine", "\xff\xfe\x81\r\n[A]\r\n5;\r\n", Reader::Int, "A", 0, "5"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsReadTable, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    QByteArray before;
    const char* key;
    bool asString;
    const char* value;
    bool expectedOk;
    QByteArray after; // empty: unchanged
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsWriteTable : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SettingsWriteTable, RewritesWhole) {
    const WriteCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.path() + "/t.vqr";
    writeAll(path, c.before);
    bool ok;
    if (c.asString) {
        ok = writeSettingString(path, c.key, QString::fromUtf8(c.value));
    } else {
        const int v = QByteArray(c.value).toInt();
        ok = writeSettingInt(path, c.key, &v);
    }
    EXPECT_EQ(ok, c.expectedOk);
    EXPECT_EQ(readAll(path), c.after.isEmpty() ? c.before : c.after);
}

const WriteCase kWriteCases[] = {
    {"IntoEmptyFile", "", "A", false, "5", true, "[A]\r\n5;\r\n"},
    {"RewriteKeepsPlace", "[A]\r\n5;\r\n[B]\r\nx;\r\n", "A", false, "12", true,
     "[A]\r\n12;\r\n[B]\r\nx;\r\n"},
    {"RewriteLast", "[A]\r\n5;\r\n[B]\r\nx;\r\n", "B", true, "y", true, "[A]\r\n5;\r\n[B]\r\ny;\r\n"},
    {"NewKeyAppended", "[A]\r\n5;\r\n", "B", true, "x", true, "[A]\r\n5;\r\n[B]\r\nx;\r\n"},
    {"TextBetweenEntriesDropped", "[A]\r\n5;junk\r\n[B]\r\n6;\r\n", "A", false, "7", true,
     "[A]\r\n7;\r\n[B]\r\n6;\r\n"},
    {"KeyWithoutValueKeepsNext", "[A]\r\n[B]\r\n5;\r\n", "A", false, "1", true, "[A]\r\n1;\r\n[B]\r\n5;\r\n"},
    {"TruncatedFileGetsLineBreak", "[A]\r\n5", "B", false, "6", true, "[A]\r\n5\r\n[B]\r\n6;\r\n"},
    {"BracketInValueDoesNotGrow", "[P]\r\n/d/[w]/;\r\n[Q]\r\n1;\r\n", "P", true, "/e/[v]/", true,
     "[P]\r\n/e/[v]/;\r\n[Q]\r\n1;\r\n"},
    {"KeyTextInsideValueUntouched", "[X]\r\nfoo[A]1;\r\n", "A", false, "5", true,
     "[X]\r\nfoo[A]1;\r\n[A]\r\n5;\r\n"},
    {"RefusesSemicolon", "[A]\r\n5;\r\n", "S", true, "a;b", false, ""},
    {"RefusesValueStartingEntry", "[A]\r\n5;\r\n", "S", true, "[B]x", false, ""},
    {"RefusesLineStartingEntry", "[A]\r\n5;\r\n", "S", true, "a\r\n[B]x", false, ""},
    {"RefusesKeyWithBracket", "[A]\r\n5;\r\n", "a]b", false, "1", false, ""},
    {"RefusesEmptyKey", "[A]\r\n5;\r\n", "", false, "1", false, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsWriteTable, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, EveryKindRoundTrips) {
    QString path;
    ASSERT_EQ(prepareSettingsFile(&path, file, false), 0);
    EXPECT_EQ(path, file);
    const int i = std::numeric_limits<int>::min();
    const unsigned u = std::numeric_limits<unsigned>::max();
    const qint64 l = std::numeric_limits<qint64>::min();
    const QString s = QString::fromUtf8("C:\\Daten\\M\xc3\xbc [1]");
    EXPECT_TRUE(writeSettingInt(path, "Int", &i));
    EXPECT_TRUE(writeSettingUInt(path, "UInt", &u));
    EXPECT_TRUE(writeSettingInt64(path, "Int64", &l));
    EXPECT_TRUE(writeSettingString(path, "Str", s));
    EXPECT_TRUE(writeSettingString(path, "Empty", QString()));
    for (int round = 0; round < 2; ++round) { // a second rewrite of every key changes nothing
        int ri = 0;
        qint64 ru = 0, rl = 0;
        QString rs, re = "x";
        EXPECT_EQ(readSettingInt(path, "Int", &ri, 1), 0);
        EXPECT_EQ(readSettingInt64(path, "UInt", &ru, 1), 0);
        EXPECT_EQ(readSettingInt64(path, "Int64", &rl, 1), 0);
        EXPECT_EQ(readSettingString(path, "Str", &rs, "d"), 0);
        EXPECT_EQ(readSettingString(path, "Empty", &re, "d"), 0);
        EXPECT_EQ(ri, i);
        EXPECT_EQ(ru, qint64(u));
        EXPECT_EQ(rl, l);
        EXPECT_EQ(rs, s);
        EXPECT_EQ(re, QString());
        EXPECT_TRUE(writeSettingInt(path, "Int", &i));
        EXPECT_TRUE(writeSettingString(path, "Str", s));
    }
    EXPECT_EQ(readAll(path).count('['), 6); // five keys, one "[" inside the string value
}

TEST_F(SettingsStoreTest, PluginCacheRecordLayoutAndRoundTrip) {
    QString path;
    ASSERT_EQ(prepareSettingsFile(&path, file, false), 0);
    unsigned char data[20];
    for (int i = 0; i < 20; ++i)
        data[i] = static_cast<unsigned char>(i * 13);
    ASSERT_TRUE(writePluginCacheEntry(path, "VqI2C64", data, 20));
    EXPECT_EQ(readAll(path), QByteArray("[VqI2C64]\r\n"
                                        " 0  d 1a 27 34 41 4e 5b 68 75 82 8f 9c a9 b6 c3 \r\n"
                                        "d0 dd ea f7 ;\r\n"));
    unsigned char back[24];
    std::memset(back, 0xEE, sizeof back);
    EXPECT_EQ(readPluginCacheEntry(path, "VqI2C64", back, 24), 0);
    EXPECT_EQ(std::memcmp(back, data, 20), 0);
    for (int i = 20; i < 24; ++i)
        EXPECT_EQ(back[i], 0) << i; // beyond the stored bytes

    // A multiple of 16 leaves out the last line break.
    ASSERT_TRUE(writePluginCacheEntry(path, "Sixteen", data, 16));
    EXPECT_TRUE(readAll(path).endsWith("c3 ;\r\n"));
    // A missing key leaves the buffer as it was.
    std::memset(back, 0xEE, sizeof back);
    EXPECT_EQ(readPluginCacheEntry(path, "Other", back, 24), 1);
    EXPECT_EQ(back[0], 0xEE);
}

TEST_F(SettingsStoreTest, MissingOrUnusableFiles) {
    // A missing file: result 1, the value untouched; nothing is written.
    int v = 77;
    EXPECT_EQ(readSettingInt(file, "A", &v, 1), 1);
    EXPECT_EQ(v, 77);
    EXPECT_FALSE(writeSettingInt(file, "A", &v));
    EXPECT_FALSE(QFile::exists(file));

    // checkOnly creates the folder, not the file.
    QString path;
    EXPECT_EQ(prepareSettingsFile(&path, file, true), 1);
    EXPECT_TRUE(QDir(dir.path() + "/Velqor/SXA").exists());
    EXPECT_FALSE(QFile::exists(file));

    // A folder that cannot be made (a file stands in its way).
    writeAll(dir.path() + "/plain", "x");
    const QString blocked = dir.path() + "/plain/sub/S.vqr";
    EXPECT_EQ(prepareSettingsFile(&path, blocked, false), 1);
    EXPECT_FALSE(writeSettingInt(blocked, "A", &v));

    // A file larger than any settings file reads as missing and is not rewritten.
    QByteArray huge = "[A]\r\n5;\r\n";
    huge.append(QByteArray(int(kMaxSettingsFileSize), 'x'));
    writeAll(file, huge);
    EXPECT_EQ(readSettingInt(file, "A", &v, 1), 1);
    EXPECT_FALSE(writeSettingInt(file, "B", &v));
    EXPECT_EQ(QFile(file).size(), huge.size());

    // Removing.
    EXPECT_TRUE(removeSettingsFile(file));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(SettingsStoreTest, BackslashPathsAreRead) {
    QString path;
    ASSERT_EQ(
        prepareSettingsFile(&path, QString(dir.path() + "/Velqor/SXA/Test.vqr").replace('/', '\\'), false),
        0);
    EXPECT_EQ(path, file);
    EXPECT_TRUE(QFile::exists(file));
}

// "EnvConfig.vqr" is looked up in a folder the test owns.
class EnvConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setEnvConfigFolder(dir.path());
        vQMessageBox::setTestHook([this](QMessageBox& box) {
            boxes << box.windowTitle() + "|" + box.text();
            return int(QMessageBox::Ok);
        });
    }
    void TearDown() override {
        setEnvConfigFolder(QString());
        vQMessageBox::setTestHook(nullptr);
    }
    void config(const QByteArray& bytes) { writeAll(dir.path() + "/EnvConfig.vqr", bytes); }
    QTemporaryDir dir;
    QStringList boxes;
};

TEST_F(EnvConfigTest, DocumentFolder) {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(getDocumentFolder(), docs); // no EnvConfig.vqr

    config("[DocumentFolder]\r\n" + dir.path().toUtf8() + "\\Data\\\\;\r\n");
    EXPECT_EQ(getDocumentFolder(), dir.path() + "/Data");
    EXPECT_TRUE(QDir(dir.path() + "/Data").exists()); // created

    config("[DocumentFolder]\r\n\\\\//;\r\n");
    EXPECT_EQ(getDocumentFolder(), docs); // only separators: absent

    config("[DocumentFolder]\r\nRel/Docs;\r\n");
    EXPECT_EQ(getDocumentFolder(), dir.path() + "/Rel/Docs"); // beside EnvConfig.vqr
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(EnvConfigTest, UnreachableFolderWarnsOnFirstLookupOnly) {
    writeAll(dir.path() + "/plain", "x");
    config("[DocumentFolder]\r\n" + dir.path().toUtf8() + "/plain/Docs;\r\n");
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(getDocumentFolder(), docs);
    EXPECT_EQ(getDocumentFolder(), docs);
    EXPECT_EQ(boxes, QStringList{"Config File Read Failed!|Assigned directory not reachable!!"});
}

TEST_F(EnvConfigTest, SystemLogPath) {
    EXPECT_EQ(getSystemLogPath(), QString());
    config("[DocumentFolder]\r\n/x;\r\n");
    EXPECT_EQ(getSystemLogPath(), QString());

    const QString log = dir.path() + "/trace.log";
    writeAll(log, "old run");
    config("[SystemLogFile]\r\n" + log.toUtf8() + ";\r\n");
    EXPECT_EQ(getSystemLogPath(), log);
    EXPECT_EQ(QFile(log).size(), 0); // emptied

    config("[SystemLogFile]\r\n" + dir.path().toUtf8() + "/no/such/dir/t.log;\r\n");
    EXPECT_EQ(getSystemLogPath(), QString());
}

} // namespace
