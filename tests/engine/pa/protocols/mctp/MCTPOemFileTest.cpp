// "mctp_oem.txt": the default text's bytes, the definition grammar, and a
// save that keeps what the table does not stand for.
#include "engine/protocols/mctp/MCTPOemFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exercises the functions under the dialog on files in temporary folders and compares whole byte
// strings, so line ends count as much as text. Reading splits a file into lines, parsing turns one
// line into a row or refuses it, and saving merges the edited rows into the lines read earlier. A
// caller therefore has to hold on to those lines from the read to the save. This helper returns an
// empty array when the file cannot be opened, which shows up as a mismatch against any non-empty
// text.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(MCTPOemFile, DefaultWrittenOnceWithCrLf) {
    QTemporaryDir dir;
    const QString path = mctpOemFilePath(dir.path());
    ASSERT_TRUE(writeDefaultOemFile(path));
    const QByteArray text = readAll(path);
    EXPECT_EQ(text, mctpOemDefaultText());
    EXPECT_EQ(text.count('\n'), 56);
    // The same count as for bare '\n' proves that no line ends in LF alone. 56 breaks split into
    // 57 pieces, so index 56 below is the empty tail.
    EXPECT_EQ(text.count("\r\n"), 56);
    const QList<QByteArray> lines = text.split('\n');
    const struct {
        int index;
        const char* line;
    } cases[] = {
        {0, "# ==========================================================================\r"},
        {1, "# MCTP OEM custom field overlay config (mctp_oem.txt)\r"},
        {24, "# ==========================================================================\r"},
        {25, "\r"},
        {30, "#VPCI:0x8086, Flags, 2, 4, 4, LE\r"},
        {51, "#VPCI:*, Op, 2, 0, 8, LE\r"},
        {55, "#VIANA:0x00001F7B, Payload, 5, 0, 32, BE\r"},
        {56, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines[c.index], QByteArray(c.line)) << c.index;
    MCTPOemRow r;
    // The sample definitions are commented out, so a fresh default file yields no rows at all. The
    // pieces still carry their '\r' here.
    for (const QByteArray& l : lines)
        EXPECT_FALSE(mctpParseOemLine(QString::fromUtf8(l), &r)) << l.constData();

    // An existing file is never replaced.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("VPCI:1,A,2,0,8\n");
    // Closing flushes QFile's buffer; without it the checks below could find the file still empty.
    f.close();
    EXPECT_FALSE(writeDefaultOemFile(path));
    EXPECT_EQ(readAll(path), QByteArray("VPCI:1,A,2,0,8\n"));
}

TEST(MCTPOemFile, LinesReadAsDefinitions) {
    // Parsing does not clamp: bit 9 and width 40 come through as written, and bringing them into
    // range is left to the dialog. Numbers follow C prefixes, so "0x4" is 4 and "010" is octal 8,
    // while text that is no number gives 0. The type is raised to upper case, blanks around fields
    // are dropped, and a missing or empty endian field means little endian.
    const struct {
        const char* line;
        bool ok;
        const char* type;
        const char* sel;
        const char* name;
        int startByte, bit, width;
        bool big;
    } cases[] = {
        {"vpci:0x8086 , Flags , 2 , 4 , 4", true, "VPCI", "0x8086", "Flags", 2, 4, 4, false},
        {"  VIANA: 0x1F7B ,Cmd,0x4,0,010,big  ", true, "VIANA", "0x1F7B", "Cmd", 4, 0, 8, true},
        {"VPCI:*,Op,2,0,8,little", true, "VPCI", "*", "Op", 2, 0, 8, false},
        {"VPCI:1,Wide,2,9,40,be", true, "VPCI", "1", "Wide", 2, 9, 40, true},
        {"VPCI:,Bad,x,y,z,", true, "VPCI", "", "Bad", 0, 0, 0, false},
        {"VPCI:1,Four,2,0", false},
        {"VPCI 1,NoColon,2,0,8", false},
        {"  # VPCI:1,Comment,2,0,8", false},
        {"   ", false},
    };
    for (const auto& c : cases) {
        // A new row for each case keeps values of an earlier line from passing as results of this
        // one.
        MCTPOemRow r;
        ASSERT_EQ(mctpParseOemLine(QString::fromLatin1(c.line), &r), c.ok) << c.line;
        // Refused lines list no expected fields, and what the row holds after a refusal is not
        // checked.
        if (!c.ok)
            continue;
        EXPECT_EQ(r.type, QLatin1String(c.type)) << c.line;
        EXPECT_EQ(r.sel, QLatin1String(c.sel)) << c.line;
        EXPECT_EQ(r.name, QLatin1String(c.name)) << c.line;
        EXPECT_EQ(r.startByte, c.startByte) << c.line;
        EXPECT_EQ(r.bit, c.bit) << c.line;
        EXPECT_EQ(r.width, c.width) << c.line;
        EXPECT_EQ(r.bigEndian, c.big) << c.line;
    }
}

TEST(MCTPOemFile, SaveKeepsCommentsAndUnshownLines) {
    QTemporaryDir dir;
    const QString path = mctpOemFilePath(dir.path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Line ends are mixed here, and the read strips both kinds. The blank line counts as one of
    // the five, but the final break does not open a sixth.
    f.write("# my notes\nVPCI:0x8086, A, 2, 0, 8\r\nVPCI:1,short,2\n\nVIANA:5,B,4,0,8,BE\n");
    f.close();
    QStringList lines;
    ASSERT_TRUE(mctpReadOemFile(path, &lines));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("VPCI:0x8086, A, 2, 0, 8"));

    // A blank selector is saved as "*". The comma in the name becomes "_", since a comma would
    // split the field in two when the line is read again.
    MCTPOemRow a{QStringLiteral("VPCI"), QStringLiteral(" "), QStringLiteral("a,b"), 2, 7, 32, false};
    // A name of blanks only means the row is left out of the file, so it uses up no definition's
    // place.
    MCTPOemRow unnamed{QStringLiteral("VIANA"), QStringLiteral("5"), QStringLiteral("  "), 4, 0, 8, true};
    MCTPOemRow added{
        QStringLiteral("VIANA"), QStringLiteral("0x1F7B"), QStringLiteral("New"), 5, 0, 16, true};
    // The lines hold two valid definitions, the second and the fifth. Row a takes the first place
    // and the added row the second, while "VPCI:1,short,2" has too few fields to count as a
    // definition and stays as it was.
    ASSERT_TRUE(mctpWriteOemFile(path, mctpOemSaveText(lines, {a, unnamed, added})));
    const QByteArray expected =
        "# MCTP OEM custom field overlay, shared by the PA and the decoder\r\n"
        "# selector,FieldName,StartByte,Bit,Width,Endian  (selector = type:code, type "
        "in{NCSI,PLDM,CTRL,VPCI,VIANA})\r\n"
        "# code = hex or *, Byte = body offset, Bit = LSB (0-7), Width = bit width (1-32, may span bytes), "
        "Endian = LE/BE\r\n"
        "# my notes\r\n"
        "VPCI:*,a_b,2,7,32,LE\r\n"
        "VPCI:1,short,2\r\n"
        "\r\n"
        "VIANA:0x1F7B,New,5,0,16,BE\r\n";
    EXPECT_EQ(readAll(path), expected);

    // A second save does not repeat the header.
    ASSERT_TRUE(mctpReadOemFile(path, &lines));
    // With the header already among the lines and the same rows in the same order, the text comes
    // out byte for byte equal, so repeated saves do not make the file grow.
    EXPECT_EQ(mctpOemSaveText(lines, {a, added}), expected);
}

TEST(MCTPOemFile, FailedWriteReported) {
    QTemporaryDir dir;
    QString error;
    // The parent folder does not exist and the write does not create it, so the call fails and
    // must fill in the error text.
    EXPECT_FALSE(mctpWriteOemFile(dir.path() + QStringLiteral("/missing/mctp_oem.txt"), "x\r\n", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
