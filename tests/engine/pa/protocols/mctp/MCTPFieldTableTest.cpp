// The MCTP field table: filling, the formatters, the PEC (beside
// python3-crcmod where it is installed) and both HTML renderings.
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(MCTPFieldTable, FieldsGoIntoTheLastRowOnly) {
    MCTPFieldTable t;
    // There is no row yet to take this field, so it is dropped and no row is created for it.
    addField(t, QStringLiteral("lost"), 8, QStringLiteral("00"), QString());
    EXPECT_TRUE(t.isEmpty());
    addByteRow(t, QStringLiteral("+0"));
    EXPECT_TRUE(t.last().fields.isEmpty());
    addField(t, QStringLiteral("a"), 4, QStringLiteral("1"), QString());
    // From here on new fields go to +1. The field a stays in +0, as the checks at the end confirm.
    addByteRow(t, QStringLiteral("+1"));
    addField(t, QStringLiteral("b"), 8, QStringLiteral("2"), QString());
    ASSERT_EQ(2, t.size());
    EXPECT_EQ(QStringLiteral("a"), t[0].fields.at(0).name);
    EXPECT_EQ(1, t[1].fields.size());
}

// The number formatters keep the low bits and drop the rest: 1ABh becomes AB, 3Ch becomes C, and
// bit text looks at bit 0, so 2 gives 0 and 3 gives 1. For an endpoint ID the flag decides whether
// FF is called Broadcast; 0, the reserved range up to 7 and the first ordinary value 8 do not
// depend on it here. A message type without a name, -1 included, is Reserved.
TEST(MCTPFieldTable, Formatters) {
    struct Case {
        QString got;
        const char* expected;
    } cases[] = {
        {hexByte(10), "0A"},
        {hexByte(255), "FF"},
        {hexByte(0x1AB), "AB"},
        {hexNibble(0x3C), "C"},
        {bitText(2), "0"},
        {bitText(3), "1"},
        {eidName(0xFF, true), "FF (Broadcast)"},
        {eidName(0xFF, false), "FF"},
        {eidName(0, false), "00 (Null EID)"},
        {eidName(7, true), "07 (Reserved)"},
        {eidName(1, false), "01 (Reserved)"},
        {eidName(8, true), "08"},
        {messageTypeName(0), "MCTP Control"},
        {messageTypeName(6), "Secured Messages"},
        {messageTypeName(9), "PCIe-MI"},
        {messageTypeName(10), "Reserved"},
        {messageTypeName(0x7D), "Reserved"},
        {messageTypeName(0x7E), "Vendor PCI"},
        {messageTypeName(0x7F), "Vendor IANA"},
        {messageTypeName(-1), "Reserved"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.expected), c.got);
}

// The PEC is a CRC-8 with the polynomial x^8+x^2+x+1 and a start value of 0. No bytes therefore
// give 0, and the byte 01 gives 07, the low part of the polynomial. F4 is the usual check value of
// this CRC over the digits 1 to 9.
TEST(MCTPFieldTable, SmbusPec) {
    struct Case {
        QByteArray bytes;
        int pec;
    } cases[] = {
        {QByteArray(), 0x00},
        {QByteArray::fromHex("01"), 0x07},
        {"abc", 0x5F},
        {"123456789", 0xF4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pec, smbusPec(reinterpret_cast<const quint8*>(c.bytes.constData()), c.bytes.size()));
    // The same over a whole SMBus packet, computed by crcmod.
    const QByteArray packet = QByteArray::fromHex("3a0f0a21011d08c8008102");
    // An independent implementation recomputes the value. crcmod wants the polynomial with its
    // leading bit, hence 0x107.
    QProcess p;
    // The interpreter in /usr/bin is preferred and one from the search path is the fallback, since
    // crcmod may be installed for one and not for the other.
    p.start(QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                              : QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import crcmod,sys; f=crcmod.mkCrcFun(0x107, initCrc=0, rev=False); "
                            "print(f(bytes.fromhex(sys.argv[1])))"),
             QString::fromLatin1(packet.toHex())});
    // A missing interpreter, a missing module and a timeout all end in a skip. The fixed values
    // above have been compared by then, so those checks count even without Python.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        GTEST_SKIP() << "python3-crcmod is not installed";
    // Python's print ends the number with a newline, which trimmed() removes before the
    // conversion.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt(),
              int(smbusPec(reinterpret_cast<const quint8*>(packet.constData()), packet.size())));
}

// A reference is the digits of the row label followed by the bits, handed out from bit 7 down in
// the order the fields were added. Widths 1, 1, 1 and 5 under +3 give 3[7], 3[6], 3[5] and 3[4:0].
// The reference is padded with hard spaces to nine characters: 3[7] gets five and 12 gets seven.
// An empty value drops the equals sign too, and a label without digits yields neither reference
// nor padding.
TEST(MCTPFieldTable, FieldListReferences) {
    struct Case {
        const char* name;
        const char* label;
        std::vector<std::pair<int, const char*>> fields; // bits, value
        const char* list;
    } cases[] = {
        {"bits from the top",
         "+3",
         {{1, "1"}, {1, "0"}, {1, ""}, {5, "1D"}},
         "<span style='color:#2E86C1;font-weight:bold;'>3[7]</span>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;f = "
         "<b>1</b><br>"
         "<span style='color:#2E86C1;font-weight:bold;'>3[6]</span>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;f = "
         "<b>0</b><br>"
         "<span style='color:#2E86C1;font-weight:bold;'>3[5]</span>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;f<br>"
         "<span style='color:#2E86C1;font-weight:bold;'>3[4:0]</span>&nbsp;&nbsp;&nbsp;f = <b>1D</b><br>"},
        {"a 16-bit field and the one after it: digits alone",
         "+12",
         {{16, "ABCD"}, {4, "1"}},
         "<span style='color:#2E86C1;font-weight:bold;'>12</span>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;f "
         "= "
         "<b>ABCD</b><br><span "
         "style='color:#2E86C1;font-weight:bold;'>12</span>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
         "&nbsp;f = <b>1</b><br>"},
        {"widths over 8: the bits past bit 0 take the digits",
         "+4",
         {{4, "1"}, {4, "2"}, {2, "3"}},
         "<span style='color:#2E86C1;font-weight:bold;'>4[7:4]</span>&nbsp;&nbsp;&nbsp;f = <b>1</b><br>"
         "<span style='color:#2E86C1;font-weight:bold;'>4[3:0]</span>&nbsp;&nbsp;&nbsp;f = <b>2</b><br>"
         "<span "
         "style='color:#2E86C1;font-weight:bold;'>4</span>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;f "
         "= "
         "<b>3</b><br>"},
        {"a label without digits", "PEC", {{8, "5A"}}, "f = <b>5A</b><br>"},
    };
    for (const Case& c : cases) {
        MCTPFieldTable t;
        addByteRow(t, QString::fromLatin1(c.label));
        // Each field has the same name, so the expected lists differ in reference, padding and
        // value alone.
        for (const auto& f : c.fields)
            addField(t, QStringLiteral("f"), f.first, QString::fromLatin1(f.second), QString());
        // The whole string is compared, so a change in the padding or the colour breaks this test
        // as much as a wrong bit range.
        EXPECT_EQ(QString::fromLatin1(c.list), renderFieldList(t)) << c.name;
    }
}

TEST(MCTPFieldTable, ByteDiagramAndEscaping) {
    MCTPFieldTable t;
    addByteRow(t, QStringLiteral("+0"));
    // The name of a field added with addField goes into the diagram as markup, so the break in it
    // takes effect there. It must therefore be a fixed text; captured or user text has to go
    // through addDataField, which escapes name and value.
    addField(t, QStringLiteral("Rq<br>"), 1, QStringLiteral("1"), QStringLiteral("#FCF3CF"));
    // An empty colour falls back to #F0F0F0, and an empty value still produces its cell so that
    // the columns line up.
    addField(t, QStringLiteral("Cmd"), 7, QString(), QString());
    addByteRow(t, QStringLiteral("+1"));
    // A name and value from captured bytes or a user file.
    addDataField(t, QStringLiteral("<img src=x>"), 8, QStringLiteral("\"&<"), QStringLiteral("#FFFFFF"));
    // The table width is the offset column plus eight bit columns: 64+8*48=448.
    const QString head = QStringLiteral(
        "<table border='1' width='448' cellspacing='0' cellpadding='3' style='border-collapse:collapse; "
        "font-family:Consolas,monospace; font-size:9pt;'><tr style='background:#D4E6F1;color:#1B4F72;'><th "
        "width='64'>Offset</th><th width='48'>7</th><th width='48'>6</th><th width='48'>5</th><th "
        "width='48'>4</th><th width='48'>3</th><th width='48'>2</th><th width='48'>1</th><th "
        "width='48'>0</th></tr>");
    // Each byte takes two table rows, names above values, and the offset cell spans both. The
    // colspan values of one byte add up to 8, here 1+7 and then 8.
    const QString rows = QStringLiteral(
        "<tr><td rowspan='2' width='64' align='center' style='background:#E8E8E8;'><b>+0</b></td>"
        "<td colspan='1' align='center' style='background:#FCF3CF; font-size:8pt;'><b>Rq<br></b></td>"
        "<td colspan='7' align='center' style='background:#F0F0F0; font-size:8pt;'><b>Cmd</b></td>"
        "</tr><tr><td colspan='1' align='center'>1</td><td colspan='7' align='center'></td></tr>"
        "<tr><td rowspan='2' width='64' align='center' style='background:#E8E8E8;'><b>+1</b></td>"
        "<td colspan='8' align='center' style='background:#FFFFFF; font-size:8pt;'><b>&lt;img "
        "src=x&gt;</b></td>"
        "</tr><tr><td colspan='8' align='center'>&quot;&amp;&lt;</td></tr></table>");
    EXPECT_EQ(head + rows, renderByteDiagram(t));
    // Unlike the diagram, the field list escapes every name, also one added with addField.
    const QString list = renderFieldList(t);
    EXPECT_TRUE(list.contains(QStringLiteral("Rq&lt;br&gt; = <b>1</b>"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("&lt;img src=x&gt; = <b>&quot;&amp;&lt;</b>")))
        << list.toStdString();
}

} // namespace
