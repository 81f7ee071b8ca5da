// "VqMath.txt": layout 1 written and read back, each reader code on a file
// made for it, a failed write leaving the old file whole, and the earlier
// layout read with its offsets checked against the file.
#include "engine/foundation/SafeSaveFile.h"
#include "plugins/math/MathConfigFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace vqmath;

namespace {

// Writes files for the math plug-in's configuration readers and checks what they return, and
// checks the writer byte for byte. writeMathFile() puts given bytes into a temporary folder and
// readAll() fetches them back. Layout 1 is text made of marker words, counts and lines, while
// earlierFile() builds the older layout with binary records inside. The failed-write test changes
// a hook that belongs to SafeSaveFile itself, so it has to be taken out again before the test goes
// on.
std::string writeMathFile(const QTemporaryDir& dir, const std::string& bytes,
                          const char* name = "VqMath.txt") {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    // Opened without text mode, so "\r\n" and record bytes reach the disk unchanged. Truncate
    // matters because the cases reuse one name: a short case would otherwise keep the tail of a
    // longer one.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The length is passed along because the earlier layout contains NUL bytes.
    f.write(bytes.data(), qint64(bytes.size()));
    return path.toStdString();
}

std::string readAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    // A file that can't be opened reads as an empty string, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

MathConfiguration defaultConfiguration() {
    // Each string carries its own line end, "\r\n" or "\n", and the writer stores it as it is;
    // that is why the two kinds are mixed in the expected file.
    return {"Default\r\n", {"P + Q\r\n", "(P + Q) x R\r\n"}, {"P\n", "Q\n", "(P + Q)\n"}};
}

// The marker words are single high bits printed as signed decimals, some with a number in the low
// bits: 536870913 is 0x20000001 for version 1, 268435457 is 0x10000001 for one configuration. The
// 8 counts the lines up to the end word: name 1, formula count 1, formulas 2, operand count 1,
// operands 3. The "#" belongs to the file and not to the name.
const char kDefaultFile[] = "-2147483648\n536870913\n268435457\n134217728\n8\n#Default\r\n2\nP + Q\r\n"
                            "(P + Q) x R\r\n3\nP\nQ\n(P + Q)\n67108864\n1073741824\n";

TEST(MathConfigFile, WritesAndReadsBackLayoutOne) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("VqMath.txt")).toStdString();
    const MathConfiguration second = {"Two\n", {}, {}};
    ASSERT_TRUE(writeConfigurationList(path, {defaultConfiguration()}));
    EXPECT_EQ(readAll(path), kDefaultFile);
    // Writes over the file just checked. Reading back two configurations and not three shows that
    // the old content was replaced.
    ASSERT_TRUE(writeConfigurationList(path, {defaultConfiguration(), second}));
    std::vector<MathConfiguration> list;
    // Neither -1 is an expected result here, so both values must have been set by the reader.
    int code = -1, count = -1;
    ASSERT_TRUE(readConfigurationList(path, &list, &code, &count));
    EXPECT_EQ(code, kReadDone);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Default\r\n");
    EXPECT_EQ(list[0].formulas, defaultConfiguration().formulas);
    EXPECT_EQ(list[0].operands, defaultConfiguration().operands);
    EXPECT_EQ(list[1].name, "Two\n");
    EXPECT_TRUE(list[1].formulas.empty());
}

TEST(MathConfigFile, EachReaderCode) {
    const std::string head = "-2147483648\n536870913\n";
    const std::string one = head + "268435457\n134217728\n";
    const struct {
        const char* name;
        std::string text;
        bool ok;
        // What count means depends on the code. "L against the lines" states 4 but has the 3 lines
        // "#A", "0", "0" before the end word, and gets 3. "operand with the end bit" states 5, but
        // its first operand reads as the end word after "#A", "0", "2", so it gets 3 too. A bad
        // formula count is handed back itself, here 7.
        int code, count;
        size_t configurations;
    } cases[] = {
        {"count 0", head + "268435456\n1073741824\n", true, kReadDone, 0, 0},
        {"version 2", "-2147483648\n536870914\n268435456\n", false, kReadVersionUnsupported, 0, 0},
        {"no version mark", "-2147483648\n1\n268435456\n", false, kReadNoVersion, 0, 0},
        {"no count mark", head + "1\n", false, kReadNoCount, 0, 0},
        {"empty file", "", false, kReadUnexpectedEnd, 0, 0},
        {"L of 2", one + "2\n#A\n0\n67108864\n", false, kReadTooFewItems, 2, 0},
        {"negative L", one + "-1\n", false, kReadNegativeItemCount, -1, 0},
        {"L against the lines", one + "4\n#A\n0\n0\n67108864\n", false, kReadBadItemCount, 3, 0},
        {"ends inside a configuration", one + "3\n#A\n0\n", false, kReadUnexpectedEnd, 0, 0},
        // An operand line that reads as the end word ends the configuration early.
        {"operand with the end bit", one + "5\n#A\n0\n2\n67108864\nQ\n67108864\n", false, kReadBadItemCount,
         3, 0},
        {"formula count past the lines", one + "3\n#A\n7\n0\n67108864\n", false, kReadBadFormulaCount, 7, 0},
        // The configurations before a problem stay.
        {"second one truncated", head + "268435458\n134217728\n3\n#A\n0\n0\n67108864\n134217728\n", false,
         kReadUnexpectedEnd, 0, 1},
        {"CRLF lines",
         "-2147483648\r\n536870913\r\n268435457\r\n134217728\r\n4\r\n#A\r\n1\r\nP + Q\r\n0\r\n"
         "67108864\r\n1073741824\r\n",
         true, kReadDone, 0, 1},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeMathFile(dir, c.text);
        // Starts with three entries, so the size check also shows that the reader drops the old
        // content, even when it fails.
        std::vector<MathConfiguration> list(3);
        int code = -1, count = -1;
        EXPECT_EQ(readConfigurationList(path, &list, &code, &count), c.ok);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(list.size(), c.configurations);
    }
    std::vector<MathConfiguration> list;
    int code = -1, count = -1;
    EXPECT_FALSE(readConfigurationList(dir.filePath(QStringLiteral("missing.txt")).toStdString(), &list,
                                       &code, &count));
    EXPECT_EQ(code, kReadOpenFailed);
    // The message texts are compared letter for letter, wording included.
    EXPECT_EQ(configurationFileMessage(kReadOpenFailed, 0), "Error: Fail To Open The The Configure File");
    // The 3 passed here doesn't show up in the text, whereas the formula message ends with its
    // number.
    EXPECT_EQ(configurationFileMessage(kReadBadItemCount, 3), "Error: Incompatible Configure Item Amount");
    EXPECT_EQ(configurationFileMessage(kReadBadFormulaCount, 7),
              "Error: Illegal Value Of The Math List Items, Got 7");
    EXPECT_EQ(configurationFileMessage(99, 0), "Error: Unknown Message");
}

TEST(MathConfigFile, FailedWriteLeavesTheOldFile) {
    QTemporaryDir dir;
    const std::string path = writeMathFile(dir, kDefaultFile);
    // The hook refuses the write. The check after it is an EXPECT and not an ASSERT, so the line
    // that removes the hook still runs if the check fails.
    SafeSaveFile::setWriteFailHook([](const QString&, qint64, qint64) { return false; });
    EXPECT_FALSE(writeConfigurationList(path, {}));
    SafeSaveFile::setWriteFailHook(nullptr);
    EXPECT_EQ(readAll(path), kDefaultFile);
    // The folder does not exist, and the writer has to report failure.
    EXPECT_FALSE(
        writeConfigurationList(dir.filePath(QStringLiteral("no/such/VqMath.txt")).toStdString(), {}));
    // Just VqMath.txt may remain: neither failed write leaves a temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// A file of the earlier layout: N, the Math List, the field line with K,
// K records, the settings trailer.
std::string earlierFile(int k, long nShift = 0, bool trailer = true) {
    // The field line ends with a comma and no line end; the first record's bytes follow directly.
    std::string body = "P + Q\r\n(P + Q) x R\r\nfield," + std::to_string(k) + ",";
    std::string records;
    for (int i = 0; i < k; ++i) {
        vqplugin::LabelRecord r;
        // The struct goes into the file byte by byte, so the bytes not set below must have a known
        // value too.
        memset(&r, 0, sizeof r);
        r.size = 128;
        snprintf(r.name, sizeof r.name, "%c", 'P' + i);
        r.kind = i == 0 ? vqplugin::kLabelBus : vqplugin::kLabelSingle;
        r.channels[0] = uint8_t(i);
        r.channels[1] = i == 0 ? 5 : 0xFF;
        // FF ends the channel list. Record 0 holds 0, 5, FF and so counts two channels; without
        // the mark, the zeros left by the memset would follow as channel numbers.
        r.channels[2] = 0xFF;
        records.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    // N counts its own line: find the fixed point of its digits.
    long n = 0;
    // For k = 2 the body has 28 bytes: the passes give 1 + 1 + 28 = 30, then 2 + 1 + 28 = 31, then
    // 31 again. N leaves out the records and the trailer.
    for (int pass = 0; pass < 3; ++pass)
        n = long(std::to_string(n).size() + 1 + body.size());
    std::string text = std::to_string(n + nShift) + "\n" + body + records;
    // The length 18 is given because the literal contains a NUL, and the literal is split after
    // "\0" because "\02" would be read as one octal character.
    if (trailer)
        text += std::string("0\n4\n0\n0\n6\n1\0"
                            "2\n1\n1;",
                            18) +
                "rest"; // a NUL is skipped
    return text;
}

TEST(MathConfigFile, EarlierLayout) {
    QTemporaryDir dir;
    EarlierMathFile file;
    ASSERT_TRUE(readEarlierLayout(writeMathFile(dir, earlierFile(2)), &file));
    // Here the formulas come back without their line ends, unlike in layout 1.
    EXPECT_EQ(file.formulas, (std::vector<std::string>{"P + Q", "(P + Q) x R"}));
    ASSERT_EQ(file.records.size(), 2u);
    EXPECT_STREQ(file.records[0].name, "P");
    EXPECT_EQ(file.records[0].kind, vqplugin::kLabelBus);
    EXPECT_EQ(vqplugin::labelChannelCount(file.records[0]), 2);
    EXPECT_STREQ(file.records[1].name, "Q");
    ASSERT_GE(file.trailer.size(), 8u);
    EXPECT_EQ(file.trailer[1], "4");
    // The stored "1", NUL, "2" reads as "12".
    EXPECT_EQ(file.trailer[5], "12");
    EXPECT_EQ(file.trailer[7], "1");
    const struct {
        const char* name;
        std::string text;
    } bad[] = {
        {"N past the file", earlierFile(2, 100000, false)},
        {"K past the file",
         [] {
             std::string t = earlierFile(2);
             // The new text is as long as the old one, so N stays right and K alone is wrong.
             t.replace(t.find("field,2,"), 8, "field,9,");
             return t;
         }()},
        {"truncated records", earlierFile(2).substr(0, earlierFile(2).size() - 200)},
        {"negative K", "10\nP + Q\nf,-1,"},
        {"no field line", "10\nP + Q\n"},
        {"no first line end", std::string(40, '1')},
        {"N of 0", "0\nP + Q\nf,0,"},
    };
    // The truncated case loses 200 bytes: the 22 of the trailer and 178 of the records.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(readEarlierLayout(writeMathFile(dir, c.text), &file));
    }
    EXPECT_FALSE(readEarlierLayout(dir.filePath(QStringLiteral("missing.txt")).toStdString(), &file));
}

} // namespace
