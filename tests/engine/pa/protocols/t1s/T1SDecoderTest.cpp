// The 10BASE-T1S frame decoder from hand-made device words, its name
// tables, statistics tree, filter and Detail text, and the simulated
// segment through the read queue against a fixture whose FCS values come
// from another CRC implementation, with tshark reading its PCAP export.
#include "../SimBusKit.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/t1s/T1SNames.h"
#include "engine/pa/protocols/t1s/T1SRecordDetail.h"
#include "engine/pa/protocols/t1s/XBaseT1SOpsRow.h"
#include "engine/pa/protocols/t1s/cPAXBaseT1S_FWData.h"
#include "engine/pa/protocols/t1s/cXBaseT1SFilter.h"
#include "engine/pa/protocols/t1s/cXBaseT1SParam.h"
#include "engine/pa/protocols/t1s/cXBaseT1SStat.h"
#include "engine/reports/PAPacketExport.h"
#include "tests/common/TestSupport.h"

#include <QModelIndex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

// Words: a time word of 160 ticks (800 ns at 200 MHz) before each word.
struct Words {
    // Raw device words in sending order, ready for run() to pass on as they are.
    std::vector<quint32> w;
    // Bit 30 tells the time word from the bus word after it. Each call adds 160 ticks, so the n-th
    // bus word, counted from 1, lies 160 * n ticks into the capture; the expected times below
    // count calls, not entries of w.
    Words& word(quint32 bits) {
        w.push_back(0xC0000000u | 160);
        w.push_back(0x80000000u | bits);
        return *this;
    }
    // Bit 10 marks a data byte in bits 0-7, with the error code from bit 11 up: byte(0x55, 4)
    // gives 0x400 | 0x55 | 0x2000 = 0x2455.
    Words& byte(int b, int error = 0) { return word(0x400u | quint32(b & 0xFF) | quint32(error) << 11); }
    // A start is a data word with bit 9 set as well (0x600 = 0x400 | 0x200), so a frame's first
    // byte travels in the start word itself.
    Words& start(int b) { return word(0x600u | quint32(b & 0xFF)); }
    // The symbol code sits from bit 14, above the error code, and the word carries no data byte:
    // symbol(7) gives 0x1C000.
    Words& symbol(int s) { return word(quint32(s) << 14); }
    Words& end(int error = 0) { return word(0x100u | quint32(error) << 11); }
    // A frame's bytes from the start, without its end.
    Words& open(const QByteArray& bytes, int errorAt = -1, int error = 0) {
        // An empty array adds no word at all. errorAt counts from the first destination byte, and
        // -1 matches no byte.
        for (int i = 0; i < bytes.size(); ++i) {
            const int e = i == errorAt ? error : 0;
            if (i == 0)
                word(0x600u | quint8(bytes[0]) | quint32(e) << 11);
            else
                byte(quint8(bytes[i]), e);
        }
        return *this;
    }
    // A whole frame with its CRC-32 as FCS.
    Words& frame(const QByteArray& body, std::initializer_list<int> symbols = {}, int errorAt = -1,
                 int error = 0) {
        QByteArray b = body;
        // The CRC is taken over header and payload before its own four bytes are added, and goes
        // out low byte first, as Ethernet sends it.
        const quint32 fcs = quint32(crc32(0, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size())));
        for (int k = 0; k < 4; ++k)
            b.append(char(fcs >> (8 * k)));
        // errorAt runs on into the FCS bytes: with a body of 24 bytes, 24 to 27 are the FCS. The
        // symbols go between the last FCS byte and the end word, so that they count for this
        // frame.
        open(b, errorAt, error);
        for (int s : symbols)
            symbol(s);
        return end();
    }
};

QByteArray frameHex(const char* t) {
    return QByteArray::fromHex(t);
}
// 14 header bytes, then a payload counting up from 0. The default of 46 is the smallest payload of
// an untagged Ethernet frame.
QByteArray lldp(int payload = 46) {
    QByteArray b = frameHex("0180C200000E001122334455 88CC");
    for (int i = 0; i < payload; ++i)
        b.append(char(i));
    return b;
}
QByteArray ipv4(int payload) {
    QByteArray b = frameHex("020000000001 020000000002 0800 4500003C00010000 4011 0000 C0A8010A C0A80114");
    // A payload under 20 cuts the IP header itself: ipv4(12) keeps 14 + 12 = 26 bytes and gets no
    // filler, while ipv4(40) keeps all 34 and gets 20 bytes of 0x55.
    b = b.left(14 + qMin(payload, 20));
    while (b.size() < 14 + payload)
        b.append(char(0x55));
    return b;
}

// The "~" keeps a null cell apart from one that holds an empty text.
std::string cellOf(const PARecordCells& c, int i) {
    return c.isNull(i) ? "~" : c.value(i).toString().toStdString();
}
// "t=<ps> kind=<XX> dst=... src=... type=... ip=a/b/c/d data=<n>:<crc> fcs=... esd=... info=...", as
// the fixture lists records; a null cell shows "~", the beacon's Data "-".
std::string describeRecord(const PAReportRecord& r) {
    const PARecordCells& c = r.cells;
    std::string data = "-";
    const uchar* d = nullptr;
    int n = 0;
    // Cell 7 has six bytes of its own ahead of the payload, left out of both the length and the
    // CRC: a cell of 16 bytes prints data=10. This CRC covers the payload alone, so it is not the
    // frame's FCS.
    if (c.bytesView(7, &d, &n) && n >= 6) {
        char t[32];
        std::snprintf(t, sizeof t, "%d:%08lX", n - 6, crc32(0, d + 6, uInt(n - 6)));
        data = t;
    }
    char kind[8];
    std::snprintf(kind, sizeof kind, "%02X", r.kind);
    // A null type prints as nothing, unlike the other cells, so a beacon's line reads "type="
    // without a "~".
    std::string s = "t=" + std::to_string(r.timestamp) + " kind=" + kind + " dst=" + cellOf(c, 0) +
                    " src=" + cellOf(c, 1) + " type=" + (c.isNull(2) ? "" : cellOf(c, 2)) +
                    " ip=" + cellOf(c, 3) + "/" + cellOf(c, 4) + "/" + cellOf(c, 5) + "/" + cellOf(c, 6) +
                    " data=" + data + " fcs=" + cellOf(c, 8) + " esd=" + cellOf(c, 9) +
                    " info=" + cellOf(c, 10);
    return s;
}

struct Decoded {
    PAProtocolInstance instance;
    PARecordList list;
    // The row has to be registered before its code can be selected, and the list attached before
    // any words are processed. Only the record list is attached; the other three outputs stay
    // null.
    Decoded() {
        registerXBaseT1SOps();
        EXPECT_EQ(1, instance.selectProtocol(kXBaseT1SProtocolCode));
        instance.resetInstance();
        instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    }
    // The casts here and in param() have no check; they hold because the constructor selected the
    // T1S row.
    cXBaseT1SStat* stat() { return static_cast<cXBaseT1SStat*>(instance.stat); }
    cXBaseT1SParam* param() { return static_cast<cXBaseT1SParam*>(instance.param); }
    // The length is given in bytes, four a word, and the call without data closes the capture.
    // Each run is therefore a capture of its own, while list keeps the records of the runs before
    // it.
    void run(const std::vector<quint32>& words) {
        t1sProcessData(&instance, words.data(), int(words.size() * 4), 3);
        t1sProcessData(&instance, nullptr, 0, 0);
    }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (quint64 i = 0; i < list.size(); ++i)
            out.push_back(describeRecord(*list.at(i)));
        return out;
    }
    const PARecordCells& cells(int i) { return list.at(quint64(i))->cells; }
};

// Each word 160 ticks of 5,000 ps after the one before.
std::string at(int word) {
    // Words count from 1, since the first one already has a time word before it: at(25) is
    // t=20000000. The product is taken in 64 bits.
    return "t=" + std::to_string(quint64(word) * 800000);
}

TEST(T1SDecoder, HandMadeWords) {
    // zlib gives the expected value over the same 14 + 46 bytes. The cell shows it as a number,
    // high digits first, though the bytes are sent low byte first.
    const std::string lldpFcs = [] {
        const QByteArray b = lldp();
        const quint32 f = quint32(crc32(0, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size())));
        char t[16];
        std::snprintf(t, sizeof t, "%08X", f);
        return std::string(t);
    }();
    // mid(14) drops the Ethernet header, as describeRecord takes its CRC over the payload only.
    const std::string lldpData = " data=46:" + [] {
        char t[16];
        QByteArray p = lldp().mid(14);
        std::snprintf(t, sizeof t, "%08lX", crc32(0, reinterpret_cast<const Bytef*>(p.constData()), 46));
        return std::string(t);
    }();
    const std::string lldpCells =
        " dst=01-80-C2-00-00-0E src=00-11-22-33-44-55 type=88CC ip=---/---/---/---" + lldpData +
        " fcs=" + lldpFcs;
    const std::string lldpName = "IEEE Std 802.1AB -Link Layer Discovery Protocol (LLDP)";
    const std::string beacon = " kind=01 dst= src= type= ip=/// data=- fcs= esd= info=BEACON (0x08)";
    // The 10-byte frame's cells up to the FCS.
    const QByteArray small = frameHex("020000000001 020000000002 88B5 0102030405060708090A");
    // Ends before the payload's CRC, which is enough because the lines are compared by prefix.
    const std::string smallCells =
        " dst=02-00-00-00-00-01 src=02-00-00-00-00-02 type=88B5 ip=---/---/---/--- data=10:";

    // The kinds these cases pin down: 01 a beacon, 03 a frame without errors, 02 symbol 5 without
    // symbol 4, 06 for error codes 1 and 4 and for symbols 3 and 8, 07 for error codes 2 and 3.
    struct Case {
        const char* name;
        Words words;
        std::vector<std::string> expected; // prefixes of the records' lines
    };
    // The word numbers follow from the frame lengths. ipv4(40) takes 14 + 40 + 4 byte words and an
    // end word, 59 in all, so the next frame starts at word 60. In the beacon case three symbols
    // come first and the small frame takes 24 + 4 + 1 = 29 words, so it starts at 4 and the next
    // beacon is at 33.
    const Case cases[] = {
        {"LLDP frame",
         Words().frame(lldp(), {4, 5}),
         {at(1) + " kind=03" + lldpCells + " esd=HB OK info=" + lldpName}},
        {"IPv4/UDP header",
         Words().frame(ipv4(40)),
         {at(1) + " kind=03 dst=02-00-00-00-00-01 src=02-00-00-00-00-02 type=0800 "
                  "ip=192.168.1.20/192.168.1.10/UDP/60"}},
        // A short IPv4 frame after a parsed one shows none of its values.
        {"short IPv4 frame",
         Words().frame(ipv4(40)).frame(ipv4(12)),
         {at(1),
          at(60) + " kind=03 dst=02-00-00-00-00-01 src=02-00-00-00-00-02 type=0800 ip=---/---/---/---"}},
        {"preamble error", Words().frame(small, {}, 3, 1), {at(1) + " kind=06" + smallCells}},
        {"FCS error", Words().frame(small, {}, 20, 4), {at(1) + " kind=06" + smallCells}},
        {"not in table", Words().frame(small, {}, 20, 2), {at(1) + " kind=07" + smallCells}},
        {"format error", Words().frame(small, {}, 20, 3), {at(1) + " kind=07" + smallCells}},
        {"ESDOK alone is BRS", Words().frame(small, {5}), {at(1) + " kind=02"}},
        {"ESDJAB", Words().frame(small, {8}), {at(1) + " kind=06"}},
        {"ESDERR", Words().frame(small, {3}), {at(1) + " kind=06"}},
        {"HB and ERR", Words().frame(small, {4, 3}), {at(1) + " kind=06"}},
        // Three beacons give one record at the first one's own time; a frame
        // start re-arms it.
        {"beacon runs",
         Words().symbol(7).symbol(7).symbol(7).frame(small).symbol(7).symbol(7),
         {at(1) + beacon, at(4), at(33) + beacon}},
        // A runt: its FCS holds the two bytes received, its length is 0.
        {"runt",
         Words().open(frameHex("020000000001020000000002 88B5 ABCD")).end(),
         {at(1) +
          " kind=03 dst=02-00-00-00-00-01 src=02-00-00-00-00-02 type=88B5 ip=---/---/---/--- data=2:"}},
        // Two starts: the first frame written as it stands, FCS 0.
        {"cut by a new start",
         Words().open(small).frame(small),
         {at(1) + " kind=03 dst=02-00-00-00-00-01 src=02-00-00-00-00-02 type=88B5 ip=---/---/---/--- data=6:",
          at(25) + " kind=03"}},
        // A frame open at the end of the capture is not written.
        {"open at the end", Words().frame(small).open(small), {at(1)}},
        // Bytes outside a frame are dropped.
        {"bytes outside a frame",
         Words().byte(1).byte(2).frame(small).byte(3),
         {at(3) + " kind=03" + smallCells}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new decoder for each case, so that no symbol, beacon latch or record reaches the next
        // one.
        Decoded d;
        d.run(c.words.w);
        const std::vector<std::string> got = d.lines();
        // The count is exact even though the lines are compared by prefix, so a record too many
        // fails the case.
        ASSERT_EQ(c.expected.size(), got.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(c.expected[i], got[i].substr(0, c.expected[i].size())) << got[i];
    }
}

TEST(T1SDecoder, CellsOfErrorsEsdAndEdgeFrames) {
    const QByteArray small = frameHex("020000000001 020000000002 88B5 0102030405060708090A");
    struct Case {
        const char* name;
        Words words;
        int record;
        const char* fcsSuffix; // cell 8 ends so
        const char* esd;
        const char* info;
    };
    const Case cases[] = {
        {"FCS error", Words().frame(small, {}, 20, 4), 0, "(FCS Error)", "", "FCS Error"},
        {"HB then OK", Words().frame(small, {4, 5}), 0, "", "HB OK",
         "IEEE Std 802 - Local Experimental Ethertype"},
        {"JAB", Words().frame(small, {8}), 0, "", "JAB", "IEEE Std 802 - Local Experimental Ethertype"},
        {"BRS", Words().frame(small, {5}), 0, "", "BRS ", "IEEE Std 802 - Local Experimental Ethertype"},
        {"no name", Words().frame(frameHex("020000000001 020000000002 0001 0102030405")), 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d;
        d.run(c.words.w);
        ASSERT_EQ(1u, d.list.size());
        // Cells 8, 9 and 10 hold the FCS, ESD and info texts. In a frame with an error code the
        // error's name stands in the info cell where the EtherType's name would be.
        const QString fcs = d.cells(0).value(8).toString();
        EXPECT_TRUE(fcs.endsWith(QLatin1String(c.fcsSuffix))) << fcs.toStdString();
        EXPECT_EQ(c.esd, d.cells(0).value(9).toString().toStdString());
        EXPECT_EQ(c.info, d.cells(0).value(10).toString().toStdString());
    }

    // Two error codes in one frame join their names.
    {
        // Code 1 sits on byte 2 and code 4 on the last byte sent. The space between the joined
        // names belongs to the first name itself, "Preamble Error ".
        Words w;
        QByteArray b = small + frameHex("11223344");
        w.open(b, 2, 1);
        w.byte(0x55, 4).end();
        Decoded d;
        d.run(w.w);
        ASSERT_EQ(1u, d.list.size());
        EXPECT_EQ("Preamble Error FCS Error", d.cells(0).value(10).toString().toStdString());
        EXPECT_EQ(6, d.list.at(0)->kind);
        // Codes 2 and 3 share kind 7, and code 3 coming after code 2 adds no text of its own.
        Words v;
        v.open(small + frameHex("11223344"), 2, 2).byte(0x55, 3).end();
        Decoded e;
        e.run(v.w);
        EXPECT_EQ("Not In Table ", e.cells(0).value(10).toString().toStdString());
        EXPECT_EQ(7, e.list.at(0)->kind);
    }

    // The runt's FCS: the two bytes received as the high half, the rest 0.
    {
        Decoded d;
        // After the 14 header bytes only AB and CD arrive; taken low byte first they make CDAB,
        // followed by the zero half.
        d.run(Words().open(frameHex("020000000001020000000002 88B5 ABCD")).end().w);
        EXPECT_EQ("CDAB0000", d.cells(0).value(8).toString().toStdString());
    }
    // An overlong frame keeps 2,048 payload bytes; its FCS is still the
    // last four bytes sent.
    {
        // 2,114 bytes in all, the payload values wrapping at 256. The 52 payload bytes past the
        // limit are missing from the cell but still count for the FCS.
        QByteArray b = frameHex("020000000001 020000000002 88B5");
        for (int i = 0; i < 2100; ++i)
            b.append(char(i));
        Decoded d;
        d.run(Words().frame(b).w);
        ASSERT_EQ(1u, d.list.size());
        const QByteArray cell = d.cells(0).value(7).toByteArray();
        EXPECT_EQ(6 + 2048, cell.size());
        EXPECT_EQ(b.mid(14, 2048), cell.mid(6));
        // Taken over the whole frame and not the part kept, so a match shows that the decoder
        // follows the last four bytes even after the cell is full.
        const quint32 fcs = quint32(crc32(0, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size())));
        // number() drops leading zeros, so the text is padded to the eight digits of the cell.
        EXPECT_EQ(QString::number(fcs, 16).toUpper().rightJustified(8, QLatin1Char('0')),
                  d.cells(0).value(8).toString());
        EXPECT_EQ(frameHex("0388B588B501"), cell.left(6));
    }
    // A frame cut by the next start has no FCS.
    {
        Decoded d;
        // The first frame has 10 payload bytes and no FCS. Its record still comes out four bytes
        // short, which is the data=6 of the same case in HandMadeWords.
        d.run(Words().open(small).frame(small).w);
        ASSERT_EQ(2u, d.list.size());
        EXPECT_EQ("00000000", d.cells(0).value(8).toString().toStdString());
    }
    // The typed addresses behind the texts.
    {
        Decoded d;
        d.run(Words().frame(lldp()).w);
        // The address as a 48-bit number, the first byte sent being the highest.
        EXPECT_EQ(0x0180C200000Eull, d.cells(0).value(kT1SDestinationCell).toULongLong());
        EXPECT_EQ(0x001122334455ull, d.cells(0).value(kT1SSourceCell).toULongLong());
    }
}

TEST(T1SDecoder, CaptureStartClearsSymbolsAndBeaconLatchAndMarksTriggerWords) {
    const QByteArray small = frameHex("020000000001 020000000002 88B5 0102030405060708090A");
    // One decoder takes both runs, because the state it might carry from one capture to the next
    // is what is tested.
    Decoded d;
    // A beacon run and an ESD/HB left at the end of one capture.
    d.run(Words().symbol(7).symbol(4).w);
    // Only the beacon makes a record; symbol 4 without a frame makes none.
    ASSERT_EQ(1u, d.list.size());
    // The next capture's beacon is written, and its frame shows no HB.
    d.run(Words().symbol(7).frame(small).w);
    // One record from the first run, then the beacon at 1 and the frame at 2.
    ASSERT_EQ(3u, d.list.size());
    EXPECT_EQ(1, d.list.at(1)->kind);
    EXPECT_EQ("", d.cells(2).value(9).toString().toStdString());

    // With a trigger set, a word with the base's flag marks its record.
    Decoded m;
    // The trigger has to be set before the run, as the mark is made while the words are decoded.
    m.param()->blob().t1sTriggerFlags = 1;
    Words w;
    // A runt of six bytes: five plain ones, then 0x33 in a word that word() turns into 0x90000433,
    // with bit 28 as the flag. The open() with no bytes adds nothing.
    w.open(small.left(5)).word(0x10000400u | 0x33).open(QByteArray()).end();
    m.run(w.w);
    ASSERT_EQ(1u, m.list.size());
    // 0x83 is the plain kind 03 with bit 7 added as the mark, so code that compares kinds has to
    // allow for that bit.
    EXPECT_EQ(0x83, m.list.at(0)->kind);
    EXPECT_EQ(QList<int>{0}, m.instance.decoder->markedRecords(0));
    // Without one the flag marks nothing.
    Decoded n;
    // The same words again: a mark needs both the flag in the word and a trigger in the settings.
    n.run(w.w);
    EXPECT_EQ(3, n.list.at(0)->kind);

    // A chunk of 3 bytes is ignored.
    const quint32 word = 0x80000600u;
    EXPECT_EQ(0, t1sProcessData(&n.instance, &word, 3, 2));
    EXPECT_EQ(1u, n.list.size());
}

TEST(T1SNames, RangeEdges) {
    // The values stand at the edges of ranges, where a lookup is easily off by one: 0x01FF is
    // still "Experimental" and 0x0200 is the next entry, 0x82AC and 0x8693 share one name and
    // 0x8694 has another.
    const struct {
        quint16 value;
        const char* text;
    } ether[] = {
        {0x0000, "IEEE802.3 Length Field"},
        {0x0001, ""},
        {0x0100, ""},
        {0x0101, "Experimental"},
        {0x01FF, "Experimental"},
        {0x0200, "XEROX PUP"},
        {0x05DC, ""},
        {0x0800, "IPv4"},
        {0x86DD, "Internet Protocol Version 6 (IPv6)"},
        {0x8100, "VLAN-tagged frame (IEEE 802.1Q) and Shortest Path Bridging IEEE 802.1aq with NNI "
                 "compatibility[10]"},
        {0x82AB, ""},
        {0x82AC, "WalkerRicher & Quinn"},
        {0x8693, "WalkerRicher & Quinn"},
        {0x8694, "Idea Courier"},
        {0xFF0F, "ISC Bunker Ramo"},
        {0xFF10, ""},
        {0xFFFE, ""},
        {0xFFFF, "Reserved"},
    };
    for (const auto& e : ether)
        EXPECT_STREQ(e.text, t1sEtherTypeName(e.value)) << std::hex << e.value;
    // The argument is an int, so the table also tries -1 and 256, which no protocol byte can hold.
    const struct {
        int number;
        const char* text;
    } ip[] = {{-1, ""},           {0, "HOPOPT"}, {6, "TCP"},        {17, "UDP"},  {84, "TTP"},
              {85, "NSFNET-IGP"}, {89, "OSPF"},  {143, "Ethernet"}, {145, "NSH"}, {146, ""},
              {254, ""},          {255, ""},     {256, ""}};
    for (const auto& e : ip)
        EXPECT_STREQ(e.text, t1sIpProtocolName(e.number)) << e.number;
    // Both tables are indexed by code minus one: error code 4 is t1sErrorNames[3] and symbol 8 is
    // t1sSymbolNames[7].
    EXPECT_STREQ("Preamble Error ", t1sErrorNames[0]);
    EXPECT_STREQ("FCS Error", t1sErrorNames[3]);
    EXPECT_STREQ("SILENCE", t1sSymbolNames[0]);
    EXPECT_STREQ("ESDJAB", t1sSymbolNames[7]);
}

// Addresses are given as 12 hex digits, the type is fixed at 88B5 and the payload counts up from
// 0. The FCS is left to Words::frame.
QByteArray frameTo(const char* dst, const char* src, int payload) {
    QByteArray b = hex(dst) + hex(src) + frameHex("88B5");
    for (int i = 0; i < payload; ++i)
        b.append(char(i));
    return b;
}

TEST(T1SStat, TreeInsertPointsBucketsAndErrors) {
    Decoded d;
    // Before any frame the tree holds its eight fixed rows, with the source header last.
    QList<PTC_STAT>* tree = d.stat()->currentTree();
    ASSERT_EQ(8, tree->size());
    const char* captions[] = {"10BaseT1S",      "Error:",    "Frame Error",         "Not In Table",
                              "Preamble Error", "CRC Error", "Destination Address", "Source Address"};
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(captions[i], tree->at(i).caption);
    // Destination rows go in ahead of the source header, so its row is not fixed: 7 here, 9 once
    // two destinations are in.
    EXPECT_EQ(7, d.stat()->sourceHeaderRow());

    // A to B, then A to B again, then A to C; payload lengths 64, 65, 1025.
    Words w;
    w.frame(frameTo("0000000000B0", "0000000000A0", 64));
    w.frame(frameTo("0000000000B0", "0000000000A0", 65));
    w.frame(frameTo("0000000000C0", "0000000000A0", 1025));
    w.frame(frameTo("0000000000C0", "0000000000A0", 10), {}, 2, 1); // errors only
    w.open(frameTo("0000000000D0", "0000000000A0", 10));            // cut: no address counts
    w.frame(frameTo("0000000000B0", "0000000000A0", 0));            // length 0: no child counts
    d.run(w.w);
    tree = d.stat()->currentTree();
    // Eight fixed rows, destinations B and C, and source A. D has no row, as its frame was cut by
    // the next start.
    ASSERT_EQ(11, tree->size());
    EXPECT_STREQ("00-00-00-00-00-B0", tree->at(7).caption);
    EXPECT_STREQ("00-00-00-00-00-C0", tree->at(8).caption);
    EXPECT_STREQ("Source Address", tree->at(9).caption);
    EXPECT_STREQ("00-00-00-00-00-A0", tree->at(10).caption);
    // The first row's subCount is the rows below it, 11 - 1. On the two address headers, count is
    // the number of different addresses.
    EXPECT_EQ(10, tree->at(0).subCount);
    EXPECT_EQ(2, tree->at(6).count);
    EXPECT_EQ(2, tree->at(6).subCount);
    EXPECT_EQ(1, tree->at(9).count);
    // On an address row, count is the number of frames: 0, 1 and 5 for B, 2 for C, and all four of
    // these for A. Frame 3 has an error and frame 4 is cut, so neither counts.
    EXPECT_EQ(3, tree->at(7).count);
    EXPECT_EQ(1, tree->at(8).count);
    EXPECT_EQ(4, tree->at(10).count);
    // Record rows: the first record's 0 is filed as 1.
    EXPECT_EQ((QList<int>{1, 1, 5}), tree->at(7).records.toList());
    EXPECT_EQ((QList<int>{2}), tree->at(8).records.toList());

    // Child 0 repeats the address, child 1 sums the payload lengths, and children 2 to 6 sort the
    // frames by length.
    const QList<PTC_STAT>& b = *tree->at(7).children;
    ASSERT_EQ(7, b.size());
    EXPECT_STREQ("00-00-00-00-00-B0", b[0].caption);
    EXPECT_STREQ("Data length", b[1].caption);
    // Two where the address row has three, because frame 5 has no payload; the bytes are 64 + 65 =
    // 129.
    EXPECT_EQ(2, b[0].count);
    EXPECT_EQ(2, b[1].count);
    EXPECT_EQ(129, b[1].bytes);
    // The upper bounds are inclusive: 64 stays in the first bucket and 65 goes to the second.
    EXPECT_EQ(1, b[2].count); // <= 64
    EXPECT_EQ(64, b[2].bytes);
    EXPECT_EQ(1, b[3].count); // <= 256
    EXPECT_EQ(65, b[3].bytes);
    const QList<PTC_STAT>& c = *tree->at(8).children;
    EXPECT_EQ(1, c[6].count); // > 1024
    EXPECT_EQ(1025, c[6].bytes);
    // A bucket that no frame fell into keeps -1 as its bytes, not 0.
    EXPECT_EQ(-1, c[5].bytes);
    // The errored frame: preamble only, its row under "Error:".
    EXPECT_EQ(1, tree->at(4).count);
    EXPECT_EQ((QList<int>{3}), tree->at(4).records.toList());
    EXPECT_EQ((QList<int>{3}), tree->at(1).records.toList());
    EXPECT_EQ(0, tree->at(5).count);
}

TEST(T1SFilter, Criteria) {
    // The number beside each record is its row in the list and its place in the kept strings
    // below.
    Decoded d;
    Words w;
    w.frame(frameTo("0180C200000E", "001122334455", 6));     // 0
    w.frame(frameTo("020000000001", "001122334455", 6));     // 1
    w.frame(frameHex("0180C200000E 020000000009 0800 AABBCCDD")); // 2
    w.symbol(7);                                             // 3 beacon
    d.run(w.w);
    // Records read back from a file hold only the texts: 4 well formed,
    // 5 not.
    PAReportRecord file;
    file.cells.setText(0, QStringLiteral("01-80-C2-00-00-0E"));
    file.cells.setText(1, QStringLiteral("00-11-22-33-44-55"));
    file.cells.setText(2, QStringLiteral("0800"));
    // Six prefix bytes with the type 0800, then the payload 00 01 02 03, so the data cases treat
    // this record like 0 and 1.
    file.cells.setBytes(7, frameHex("03080008000100010203"));
    d.list.append(&file);
    PAReportRecord bad;
    // Five groups instead of six, colons instead of hyphens, and a type of one digit.
    bad.cells.setText(0, QStringLiteral("01-80-C2-00-00"));
    bad.cells.setText(1, QStringLiteral("00:11:22:33:44:55"));
    bad.cells.setText(2, QStringLiteral("8"));
    d.list.append(&bad);
    ASSERT_EQ(6u, d.list.size());
    auto* filter = static_cast<cXBaseT1SFilter*>(d.instance.filter);

    struct Case {
        const char* name;
        void (*set)(XBaseT1SFilterBlob&);
        const char* kept; // one character a record
    };
    // For addresses, exclude is not a plain inversion: the beacon (3) and the malformed record (5)
    // fail both "destination" and "not destination", as neither has an address to compare. For
    // type and data it is one: 001010 turns into 110101.
    const Case cases[] = {
        {"off", [](XBaseT1SFilterBlob& f) { f.header.enable = 0, f.t1sFltDstOn = 1; }, "111111"},
        {"destination", [](XBaseT1SFilterBlob& f) { f.t1sFltDstOn = 1, f.t1sFltDstAddr = 0x0180C200000Eull; },
         "101010"},
        {"not destination",
         [](XBaseT1SFilterBlob& f) {
             f.t1sFltDstOn = 1, f.t1sFltDstAddr = 0x0180C200000Eull, f.t1sFltDstExclude = 1;
         },
         "010000"},
        {"source", [](XBaseT1SFilterBlob& f) { f.t1sFltSrcOn = 1, f.t1sFltSrcAddr = 0x001122334455ull; },
         "110010"},
        {"not source",
         [](XBaseT1SFilterBlob& f) {
             f.t1sFltSrcOn = 1, f.t1sFltSrcAddr = 0x001122334455ull, f.t1sFltSrcExclude = 1;
         },
         "001000"},
        {"type", [](XBaseT1SFilterBlob& f) { f.t1sFltTypeOn = 1, f.t1sFltType = 0x0800; }, "001010"},
        {"not type",
         [](XBaseT1SFilterBlob& f) { f.t1sFltTypeOn = 1, f.t1sFltType = 0x0800, f.t1sFltTypeExclude = 1; },
         "110101"},
        {"data",
         [](XBaseT1SFilterBlob& f) {
             f.t1sFltDataOn = 1, f.t1sFltDataCount = 2, f.t1sFltData[0] = 0, f.t1sFltData[1] = 1;
         },
         "110010"},
        {"not data",
         [](XBaseT1SFilterBlob& f) {
             // t1sFltData[0] stays 0 from the cleared blob, so the pattern is 00 01 as in the case
             // before.
             f.t1sFltDataOn = 1, f.t1sFltDataCount = 2, f.t1sFltData[1] = 1, f.t1sFltDataExclude = 1;
         },
         "001101"},
        {"data count 0", [](XBaseT1SFilterBlob& f) { f.t1sFltDataOn = 1; }, "000000"},
        {"data count 0, exclude", [](XBaseT1SFilterBlob& f) { f.t1sFltDataOn = 1, f.t1sFltDataExclude = 1; },
         "111111"},
        // Record 2 has no payload past its FCS: more bytes than it holds.
        {"data count past the payload",
         [](XBaseT1SFilterBlob& f) { f.t1sFltDataOn = 1, f.t1sFltDataCount = 7; }, "000000"},
        {"destination and data",
         [](XBaseT1SFilterBlob& f) {
             // Both criteria must hold. Records 0, 2 and 4 have the destination, but the payload
             // of record 2 begins with AA and not 00.
             f.t1sFltDstOn = 1, f.t1sFltDstAddr = 0x0180C200000Eull, f.t1sFltDataOn = 1,
             f.t1sFltDataCount = 1;
         },
         "100010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that no criterion carries over. The size and enable defaults go
        // in before c.set, because the "off" case has to turn enable off again.
        XBaseT1SFilterBlob blob{};
        blob.header.size = 128;
        blob.header.enable = 1;
        c.set(blob);
        ASSERT_TRUE(filter->setFilter(&blob, 0));
        // One character a record, so a failed comparison shows at once which rows differ.
        std::string kept;
        for (int i = 0; i < 6; ++i)
            kept += filter->match(i, 0) ? '1' : '0';
        EXPECT_EQ(c.kept, kept);
    }
}

TEST(T1SDetail, NamesTheTypeAndEscapesTheCells) {
    Decoded d;
    d.run(Words().frame(ipv4(40)).frame(frameHex("020000000001 020000000002 86DD 01020304 05")).symbol(7).w);
    ASSERT_EQ(3u, d.list.size());
    QString out;
    const QModelIndex none;
    // With an empty array and an invalid index the call returns false, so the texts below come
    // straight from t1sFormatDetail.
    EXPECT_FALSE(t1sGetRecordDetail(&d.instance, &d.list, 0, QByteArray(), &none, &out));
    // 7 is the index of the Data cell, whose bytes decide whether there is any text.
    const auto detail = [&](int row) {
        QString text;
        EXPECT_TRUE(t1sFormatDetail(t1sEtherTypeNames(), *d.list.at(quint64(row)), 7, &text));
        return text;
    };
    // "Destination:" appears twice in the text, for the Ethernet and the IP address, so each check
    // includes the value.
    const QString ip = detail(0);
    EXPECT_TRUE(ip.contains(QLatin1String("\n EtherType: IPv4(0800)\n"))) << ip.toStdString();
    EXPECT_TRUE(ip.contains(QLatin1String("Destination: 02-00-00-00-00-01")));
    EXPECT_TRUE(ip.contains(QLatin1String("Destination: 192.168.1.20")));
    EXPECT_TRUE(ip.contains(QLatin1String(" Protocol: UDP\n Length: 60\n")));
    EXPECT_TRUE(ip.contains(QLatin1String("[Raw Data]")));
    EXPECT_TRUE(detail(1).contains(QLatin1String("EtherType: Internet Protocol Version 6 (IPv6)(86DD)")));
    // The beacon's Data cell is empty: no text.
    QString beacon = QStringLiteral("kept");
    // On false the output has to stay as it was; the preset text shows that it is neither cleared
    // nor overwritten.
    EXPECT_FALSE(t1sFormatDetail(t1sEtherTypeNames(), *d.list.at(2), 7, &beacon));
    EXPECT_EQ(QStringLiteral("kept"), beacon);

    // A record from a file: markup in its cells is shown, not obeyed.
    PAReportRecord r;
    r.cells.setText(0, QStringLiteral("<b>x</b>"));
    // Six prefix bytes and one payload byte, 41. Without a filled Data cell there would be no text
    // to check, as with the beacon above.
    r.cells.setBytes(7, frameHex("03000100010141"));
    r.cells.setText(9, QStringLiteral("&<"));
    QString text;
    ASSERT_TRUE(t1sFormatDetail(t1sEtherTypeNames(), r, 7, &text));
    EXPECT_FALSE(text.contains(QLatin1String("<b>x")));
    EXPECT_TRUE(text.contains(QLatin1String("&lt;b&gt;x")));
    // The ampersand has to be escaped before the angle bracket; the other way round, "&<" would
    // come out as "&amp;&amp;lt;".
    EXPECT_TRUE(text.contains(QLatin1String("&amp;&lt;")));
}

using T1SSimSegment = simbuskit::Fixture;

TEST_F(T1SSimSegment, GivesTheFixtureRecordsAndTsharkReadsTheirPcap) {
    std::vector<std::string> expected;
    // Empty pieces are dropped, so the newline at the end of the fixture does not count as a
    // record.
    for (const QByteArray& l : sxatest::readFixture("pa/t1s/sim_segment_records.txt").split('\n'))
        if (!l.isEmpty())
            expected.push_back(l.toStdString());
    // Without this, an empty fixture would agree with a decoder that writes nothing.
    ASSERT_EQ(15u, expected.size());
    // The set-up sent carries a condition, as the device takes only such.
    Decoded setup;
    setup.param()->blob().t1sTriggerFlags = 1;
    // A second instance decodes, with no trigger in its settings, so a flagged word does not add
    // bit 7 to a record's kind.
    Decoded d;
    // 200 MHz gives the same 5,000 ps a tick as the hand-made words.
    d.run(captureWords(setup.instance, kXBaseT1SProtocolCode, 200000000, 536));
    EXPECT_EQ(expected, d.lines());

    const QString tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
    if (tshark.isEmpty())
        GTEST_SKIP() << "tshark is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("segment.pcap"));
    qint64 packets = 0;
    // Beacons are records but not packets, so the checks below go by the count returned in packets
    // and not by the list's size.
    ASSERT_EQ(PAPacketExport::Saved, PAPacketExport::save(
                                         file, PAPacketExport::Pcap, qint64(d.list.size()),
                                         [&](qint64 i, PAReportRecord*) { return d.list.at(quint64(i)); }, 11,
                                         PAPacketExport::Times(), &packets));
    QProcess p;
    // tshark prints one line a packet, its fields parted by tabs in the order of the -e options.
    p.start(tshark,
            {QStringLiteral("-r"), file, QStringLiteral("-T"), QStringLiteral("fields"), QStringLiteral("-e"),
             QStringLiteral("eth.dst"), QStringLiteral("-e"), QStringLiteral("eth.src"), QStringLiteral("-e"),
             QStringLiteral("eth.type"), QStringLiteral("-e"), QStringLiteral("frame.len")});
    ASSERT_TRUE(p.waitForFinished(60000));
    // trimmed() takes off the last newline, which would otherwise split into an extra empty row.
    const QList<QByteArray> rows = p.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(packets, rows.size());
    // And each packet's bytes from tshark's hex dump: the payload after the
    // 14 header bytes is the record's Data.
    QProcess dump;
    dump.start(tshark, {QStringLiteral("-r"), file, QStringLiteral("-x")});
    ASSERT_TRUE(dump.waitForFinished(60000));
    // The last entry is the frame being filled, and a blank line in the dump closes it.
    QList<QByteArray> frames{QByteArray()};
    for (const QByteArray& line : dump.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty()) {
            // Only a frame that has bytes is closed, so several blank lines in a row add no empty
            // frames.
            if (!frames.last().isEmpty())
                frames.append(QByteArray());
            continue;
        }
        // The first six columns are the offset and two spaces, the next 48 are sixteen bytes of
        // three characters each. Stopping there keeps out the ASCII column, whose letters could be
        // read as hex digits; fromHex skips the spaces.
        frames.last() += QByteArray::fromHex(line.mid(6, 48));
    }
    // A blank line after the last packet leaves an entry open with nothing in it, which would
    // upset the count.
    if (frames.last().isEmpty())
        frames.removeLast();
    ASSERT_EQ(packets, frames.size());
    // row counts packets while i counts records, so it moves on only for records that have a
    // frame.
    int row = 0;
    for (quint64 i = 0; i < d.list.size(); ++i) {
        const PARecordCells& c = d.list.at(i)->cells;
        if (c.isNull(2))
            continue; // a beacon
        const QList<QByteArray> f = rows.value(row++).split('\t');
        ASSERT_EQ(4, f.size());
        // tshark writes addresses in lower case with colons, the cells in upper case with hyphens.
        EXPECT_EQ(c.value(0).toString().replace(QLatin1Char('-'), QLatin1Char(':')).toLower(), QString(f[0]));
        EXPECT_EQ(c.value(1).toString().replace(QLatin1Char('-'), QLatin1Char(':')).toLower(), QString(f[1]));
        // Six characters are "0x" and the four digits of the type.
        EXPECT_EQ("0x" + c.value(2).toString().toLower(), QString(f[2]).left(6));
        // The header's 14 bytes and the Data cell without its six-byte prefix: a payload of 46
        // gives 60. The FCS is not part of the exported packet.
        EXPECT_EQ(QByteArray::number(14 + c.value(7).toByteArray().size() - 6), f[3]);
        // row already points at the next packet here, hence row - 1.
        EXPECT_EQ(c.value(7).toByteArray().mid(6).toHex(), frames.value(row - 1).mid(14).toHex());
    }
}

} // namespace
