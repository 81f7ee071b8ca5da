// Detail-pane texts: the HTML wrappers, the hex dump, raw-data cells and the
// PA folder and free-space checks.
#include "engine/pa/framework/PARecordText.h"

#include "tests/engine/foundation/EnvFixture.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

const QString kGrey = "<span style=\"color:#404040;\"><b>%1</b></span>";

QString lineStart(const QString& offset) {
    return kGrey.arg(offset + "h ");
}

QByteArray bytesOf(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

TEST(PARecordText, WrappersAndColour) {
    EXPECT_EQ(boldHtml("x"), "<b>x</b>");
    EXPECT_EQ(monospaceHtml("x"), "<pre><span style=\" font-family:'Courier';\">x</span></pre>");
    EXPECT_EQ(colourHtml("x", 0xFF01ABFF), "<span style=\"color:#01ABFF;\">x</span>");
    EXPECT_EQ(htmlText("<b>&\"</b>"), "&lt;b&gt;&amp;&quot;&lt;/b&gt;");
    EXPECT_EQ(htmlToPlainText("<b>ab<i>c</i></b>"), "abc");
    EXPECT_EQ(htmlToPlainText("<b></b>"), "<b></b>");
    EXPECT_EQ(htmlToPlainText("plain"), "plain");
}

TEST(formatRawBytes, TwentyBytesSixteenPerLine) {
    QByteArray data;
    for (int i = 0; i < 20; ++i)
        data.append(char(0x41 + i));
    const QString out = formatRawBytes(data, 16, 0, "Raw", true, -1);

    QString header = "\nRaw\n    ";
    for (int k = 0; k < 16; ++k)
        header += QString("%1 ").arg(QString::number(k, 16).toUpper(), 2);
    header += "  ASCII\n";
    QString want = kGrey.arg(header);
    QString hex, ascii;
    for (int i = 0; i < 16; ++i) {
        hex += QString::number(0x41 + i, 16).toUpper() + " ";
        ascii += QString("&#%1;").arg(0x41 + i);
    }
    want += lineStart("00") + hex + " " + ascii + "\n";
    hex.clear();
    ascii.clear();
    for (int i = 16; i < 20; ++i) {
        hex += QString::number(0x41 + i, 16).toUpper() + " ";
        ascii += QString("&#%1;").arg(0x41 + i);
    }
    want += lineStart("10") + hex + QString(36, ' ') + " " + ascii + "\n";
    EXPECT_EQ(out, want);
}

TEST(formatRawBytes, AsciiColumnRules) {
    // Control and high bytes are dots; "\" then "n" in one line is written
    // in the second form; "<" and "&" are character references.
    const QString out = formatRawBytes(bytesOf({92, 110, 0, 127, '<', '&'}), 16, 0, "", true, -1);
    EXPECT_TRUE(out.endsWith(" &#92;&#92&#110;..&#60;&#38;\n")) << out.toStdString();
    // Across a line end the "n" is an ordinary character.
    const QString split = formatRawBytes(bytesOf({92, 110}), 1, 0, "", true, -1);
    EXPECT_TRUE(split.endsWith("5C  &#92;\n" + lineStart("1") + "6E  &#110;\n")) << split.toStdString();
}

TEST(formatRawBytes, LengthsAndLimits) {
    struct Case {
        const char* name;
        int length, perLine, offsetDigits, maxBytes;
        int lines;         // dump lines after the header
        QString lastStart; // offset text of the last line
        bool truncated;
    };
    const Case cases[] = {
        {"one byte", 1, 16, 0, -1, 1, "0", false}, // no padding for a length of 1
        {"odd length", 17, 16, 0, -1, 2, "10", false},
        {"exactly one line", 16, 16, 0, -1, 1, "0", false},
        {"per line out of range", 33, 0, 0, -1, 3, "20", false},
        {"per line above 32", 40, 99, 0, -1, 3, "20", false},
        {"extra offset digits", 20, 8, -2, -1, 3, "0010", false},
        {"fixed offset digits", 3, 2, 6, -1, 2, "000002", false},
        {"cut at maxBytes", 10, 16, 0, 4, 1, "0", true},
        {"limit above length", 10, 16, 0, 11, 1, "0", false},
    };
    for (const Case& c : cases) {
        const QByteArray data(c.length, 'x');
        const QString out = formatRawBytes(data, c.perLine, c.offsetDigits, "t", false, c.maxBytes);
        EXPECT_EQ(out.count("h </b></span>"), c.lines) << c.name;
        EXPECT_TRUE(out.contains(lineStart(c.lastStart))) << c.name;
        EXPECT_EQ(out.endsWith(".\n.\n."), c.truncated) << c.name;
        // Every line of a dump has the same width of hex text.
        const int perLine = c.perLine < 1 || c.perLine > 32 ? 16 : c.perLine;
        for (const QString& row : out.split('\n')) {
            if (row.contains("h </b></span>")) {
                EXPECT_EQ(row.section("h </b></span>", 1).size(), perLine * 3 + 1) << c.name;
            }
        }
    }
    EXPECT_EQ(formatRawBytes(QByteArray(), 16, 0, "t", true, -1), QString());
    EXPECT_EQ(formatRawBytes(QByteArray(10, 'x'), 16, 0, "t", true, 4).count("78 "), 4);
}

TEST(formatRawBytes, TitleIsEscaped) {
    const QString out = formatRawBytes("a", 16, 0, "<img src=x onerror=alert(1)>", false, -1);
    EXPECT_FALSE(out.contains("<img"));
    EXPECT_TRUE(out.contains("&lt;img src=x onerror=alert(1)&gt;"));
}

class PAFolders : public EnvFixture {};

TEST_F(PAFolders, DefaultLimitFollowsTheDetailByteSetting) {
    ASSERT_TRUE(setEnvSetting(24, 0)); // 1024 bytes
    QString out = formatRawBytes(QByteArray(1500, 'x'), 16, 0, "t", false, 0);
    EXPECT_EQ(out.count("78 "), 1024);
    EXPECT_TRUE(out.endsWith(".\n.\n."));
    ASSERT_TRUE(setEnvSetting(24, 1)); // 2048 bytes
    out = formatRawBytes(QByteArray(1500, 'x'), 16, 0, "t", false, 0);
    EXPECT_EQ(out.count("78 "), 1500);
    EXPECT_FALSE(out.endsWith(".\n.\n."));
}

TEST_F(PAFolders, WorkFolderIsCreatedWithATrailingSeparator) {
    refreshPaWorkFolder();
    const QString folder = paWorkFolder();
    EXPECT_EQ(QDir(folder).absolutePath(), QDir(workDir).absolutePath());
    EXPECT_TRUE(folder.endsWith('/'));
    EXPECT_TRUE(QDir(folder).exists());
}

TEST(PARecordText, RawCellsAndSmallHelpers) {
    EXPECT_EQ(packRawBytes("\x01\x02\x03", 3), QByteArray("\x01\x01\x02\x03", 4));
    EXPECT_EQ(packRawBytes(nullptr, 5), QByteArray("\x01", 1));
    EXPECT_EQ(packRawBytesPair("ab", "cd", 2), QByteArray("\x02"
                                                          "abcd",
                                                          5));
    EXPECT_EQ(packRawBytesPair("ab", "cd", -1), QByteArray("\x02", 1));

    EXPECT_FALSE(hasFreeDiskSpaceFor(100ll << 20));
    EXPECT_FALSE(hasFreeDiskSpaceFor((101ll << 20) - 1));
    EXPECT_TRUE(hasFreeDiskSpaceFor(101ll << 20));
    EXPECT_FALSE(hasFreeDiskSpaceFor(-1));

    int lo = 9, hi = 3;
    orderRange(lo, hi);
    EXPECT_EQ(lo, 3);
    EXPECT_EQ(hi, 9);
    orderRange(lo, hi);
    EXPECT_EQ(lo, 3);
}

} // namespace
