// The USB PD stream decoder on hand-made line symbols: ordered sets,
// control, data and extended messages, continuation rows, error codes, the
// symbol limit, the rate text, Request texts and EPR objects, as one table.
// The default 10 MHz gives 100 ns a tick; every symbol word follows a time
// word of 5 ticks, so symbol g of a capture is stored at (g + 1) x 500 ns.
#include "USBPDWordsSupport.h"

#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"

#include <gtest/gtest.h>
#include <map>

using namespace usbpdtest;

namespace {

using namespace USBPDSymbol;

const std::string kPad(10, ' '); // "SOP H:xxxx"

Symbols goodCrc(quint32 header = 0x0041) {
    return message(0, header, {}, 0);
}
Symbols filler(int n) {
    return Symbols(size_t(n), kData[0]);
}
// One symbol word without the start flag.
quint32 lone(bool end) {
    return 0x80000000u | USBPDWord::kSymbolValid | kData[0] | (end ? USBPDWord::kEnd : 0u);
}
Words cat(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* name;
    Words words;
    std::vector<std::string> rows;
    int dataRate = 0; // 0: the default
};

std::vector<Case> cases() {
    const Symbols cutHeader = orderedSet(0) + nibbles(0x0041, 4);
    Symbols badNibble = goodCrc();
    badNibble[5] = kSync1; // the header's second nibble (4) reads as 0
    const Symbols ext6 = orderedSet(0) + nibbles(0xA082, 4) + nibbles(0x8006, 4) + nibbles(0x01, 2) +
                         nibbles(0x02, 2) + nibbles(0x03, 2) + nibbles(0x04, 2) + nibbles(0x05, 2) +
                         nibbles(0x06, 2) + nibbles(0, 8);
    const Symbols extSize3 = orderedSet(0) + nibbles(0x8082, 4) + nibbles(0x0003, 4) + nibbles(0x0A, 2) +
                             nibbles(0x0B, 2) + nibbles(0x0C, 2) + nibbles(0, 8);
    const Symbols extSize0 = orderedSet(0) + nibbles(0x8082, 4) + nibbles(0x0000, 4) + nibbles(0, 8);
    const Symbols capsCut =
        orderedSet(0) + nibbles(0x21A1, 4) + nibbles(0x0801912C, 8) + nibbles(0xC8DC213C, 5);
    const Symbols long1024 = goodCrc() + filler(1024 - 16);

    return {
        {"GoodCRC from a DFP source",
         wordsOf({{message(0, 0x05A1, {}, 0x12345678)}}),
         {"t=500000 k=2 s=SOP H:05A1 CRC:12345678 EOP m=GoodCRC r=DFP/SRC v=3.0 id=2 n=0 x=N i=300.000 "
          "kbps"}},
        {"ordered set with one wrong K-code",
         wordsOf({{Symbols{kSync1, kSync1, kSync3, kSync2} + nibbles(0x0041, 4) + nibbles(0, 8)}}),
         {"t=500000 k=2 s=SOP H:0041 CRC:00000000 EOP m=GoodCRC r=UFP/SNK v=2.0 id=0 n=0 x=N i=300.000 "
          "kbps"}},
        {"ordered set with two wrong K-codes",
         wordsOf({{Symbols{kSync1, kSync2, kSync2, kSync2} + nibbles(0x0041, 4) + nibbles(0, 8)}}),
         {"t=500000 k=2 s=Unknown SOP H:0041 CRC:00000000 EOP m=GoodCRC v=2.0 id=0 n=0 x=N i=300.000 kbps"}},
        {"Accept from a cable plug on SOP''",
         wordsOf({{message(2, 0x0143, {}, 0)}}),
         {"t=500000 k=2 s=SOP'' H:0143 CRC:00000000 EOP m=Accept c=From a Cable Plug v=2.0 id=0 n=0 x=N "
          "i=300.000 kbps"}},
        {"a symbol that is no data symbol counts as 0",
         wordsOf({{badNibble}}),
         {"t=500000 k=2 s=SOP H:0001 CRC:00000000 EOP m=GoodCRC r=UFP/SNK v=1.0 id=0 n=0 x=N i=300.000 "
          "kbps"}},
        {"Source_Capabilities with three PDOs: continuation rows",
         wordsOf({{message(0, 0x31A1, {0x0801912C, 0x0002D12C, 0xC8DC213C}, 0xAABBCCDD)}}),
         {"t=500000 k=3 s=SOP H:31A1 D[0]:0801912C m=Source_Capabilities r=DFP/SRC v=3.0 id=0 n=3 x=N "
          "d=0301310400010801912c",
          "t=8500000 k=19 s=" + kPad + " D[1]:0002D12C d=0301310400010002d12c",
          "t=12500000 k=19 s=" + kPad +
              " D[2]:C8DC213C CRC:AABBCCDD EOP d=030031040301c8dc213c i=300.000 kbps"}},
        {"Request texts against the stored PDOs",
         wordsOf({{message(0, 0x21A1, {0x0801912C, 0xC8DC213C}, 0)},
                  {message(0, 0x1282, {0x2304B12C}, 0)},
                  {message(0, 0x1482, {0x3304B12C}, 0)},
                  {message(0, 0x1682, {0x0304B12C}, 0)}}),
         {"t=500000 k=3 s=SOP H:21A1 D[0]:0801912C m=Source_Capabilities r=DFP/SRC v=3.0 id=0 n=2 x=N "
          "d=0301310400010801912c",
          "t=8500000 k=19 s=" + kPad +
              " D[1]:C8DC213C CRC:00000000 EOP d=030031040301c8dc213c i=300.000 kbps",
          "t=16500000 k=3 s=SOP H:1282 D[0]:2304B12C CRC:00000000 EOP m=Request r=UFP/SNK v=3.0 id=1 n=1 x=N "
          "d=0301320406012304b12c i=D[1]:C8DC213C,3;",
          "t=28500000 k=3 s=SOP H:1482 D[0]:3304B12C CRC:00000000 EOP m=Request r=UFP/SNK v=3.0 id=2 n=1 x=N "
          "d=0301320404013304b12c i=D[2]:NONE;",
          "t=40500000 k=3 s=SOP H:1682 D[0]:0304B12C CRC:00000000 EOP m=Request r=UFP/SNK v=3.0 id=3 n=1 x=N "
          "d=0301320404010304b12c i=D[-1]:NONE;"}},
        {"EPR_Request objects extend the PDO memory",
         wordsOf({{message(0, 0x11A1, {0x0801912C}, 0)},
                  {message(0, 0x2089, {0x1304B12C, 0xC8DC213C}, 0)},
                  {message(0, 0x1282, {0x2304B12C}, 0)}}),
         {"t=500000 k=3 s=SOP H:11A1 D[0]:0801912C CRC:00000000 EOP m=Source_Capabilities r=DFP/SRC v=3.0 "
          "id=0 "
          "n=1 x=N d=0301310400010801912c i=300.000 kbps",
          "t=12500000 k=3 s=SOP H:2089 D[0]:1304B12C m=EPR_Request r=UFP/SNK v=3.0 id=0 n=2 x=N "
          "d=0301390404011304b12c",
          "t=20500000 k=19 s=" + kPad + " D[1]:C8DC213C CRC:00000000 EOP d=030039040301c8dc213c",
          "t=28500000 k=3 s=SOP H:1282 D[0]:2304B12C CRC:00000000 EOP m=Request r=UFP/SNK v=3.0 id=1 n=1 x=N "
          "d=0301320406012304b12c i=D[1]:00000000,-1;"}},
        {"EPR_Request below revision 3: its objects are not emitted",
         wordsOf({{message(0, 0x2049, {0x1304B12C, 0xC8DC213C}, 0)}}),
         {"t=500000 k=19 s=" + kPad +
          " D[1]:C8DC213C CRC:00000000 EOP m=EPR_Request r=UFP/SNK v=2.0 id=0 n=2 "
          "x=N i=300.000 kbps"}},
        {"extended message with its extended header and payload",
         wordsOf({{ext6}}),
         {"t=500000 k=4 s=SOP H:A082 Ext H:8006 D:01 02 03 04 05 06 CRC:00000000 EOP m=Status r=UFP/SNK "
          "v=3.0 "
          "id=0 n=2 x=Y h=Chunked(1)/Number(0)/Request(0)/Size(6) d=03030006d201010203040506 i=300.000 "
          "kbps"}},
        {"extended message without objects: the data size counts",
         wordsOf({{extSize3}, {extSize0}}),
         {"t=500000 k=2 s=SOP H:8082 Ext H:0003 D:0A 0B 0C CRC:00000000 EOP m=GotoMin r=UFP/SNK v=3.0 id=0 "
          "n=0 "
          "x=Y h=Chunked(0)/Number(0)/Request(0)/Size(3) d=0301000380010a0b0c i=300.000 kbps",
          "t=13500000 k=2 s=SOP H:8082 Ext H:0000 CRC:00000000 EOP m=GotoMin r=UFP/SNK v=3.0 id=0 n=0 x=Y"}},
        {"CRC error code on a complete packet, then a clean one",
         wordsOf({{goodCrc(), 3}, {goodCrc(0x0241)}}),
         {"t=500000 k=2 s=SOP H:0041 CRC:00000000 EOP m=GoodCRC r=UFP/SNK v=2.0 id=0 n=0 x=N e=CRC-32 "
          "i=300.000 kbps",
          "t=8500000 k=2 s=SOP H:0241 CRC:00000000 EOP m=GoodCRC r=UFP/SNK v=2.0 id=1 n=0 x=N"}},
        {"cut after the header with an error code: an error row",
         wordsOf({{cutHeader, 2}}),
         {"t=500000 k=2 m=GoodCRC r=UFP/SNK v=2.0 id=0 n=0 x=N e=EOP"}},
        {"cut after the header without an error code: no row",
         wordsOf({{cutHeader}, {goodCrc()}}),
         {"t=4500000 k=2 s=SOP H:0041 CRC:00000000 EOP m=GoodCRC r=UFP/SNK v=2.0 id=0 n=0 x=N i=300.000 "
          "kbps"}},
        {"cut CRC with an error code",
         wordsOf({{orderedSet(0) + nibbles(0x0041, 4) + nibbles(0, 5), 1}}),
         {"t=500000 k=2 m=GoodCRC r=UFP/SNK v=2.0 id=0 n=0 x=N e=SOP"}},
        {"cut in the second data object with an error code (the continuation keeps the last object cell)",
         wordsOf({{capsCut, 4}}),
         {"t=500000 k=3 s=SOP H:21A1 D[0]:0801912C m=Source_Capabilities r=DFP/SRC v=3.0 id=0 n=2 x=N "
          "d=0301310400010801912c e=Chunked Bit",
          "t=8500000 k=15 d=0301310400010801912c e=Chunked Bit"}},
        {"error codes past the named ones give no name and no error row",
         wordsOf({{cutHeader, 5}, {goodCrc(), 7}}),
         {"t=4500000 k=2 s=SOP H:0041 CRC:00000000 EOP m=GoodCRC r=UFP/SNK v=2.0 id=0 n=0 x=N i=300.000 "
          "kbps"}},
        {"a start flag ends the packet before it, without EOP",
         wordsOf({{goodCrc(), 0, false}, {goodCrc(0x0241)}}),
         {"t=500000 k=2 s=SOP H:0041 CRC:00000000 m=GoodCRC r=UFP/SNK v=2.0 id=0 n=0 x=N i=300.000 kbps",
          "t=8500000 k=2 s=SOP H:0241 CRC:00000000 EOP m=GoodCRC r=UFP/SNK v=2.0 id=1 n=0 x=N"}},
        {"1024 symbols with the end flag on the last",
         wordsOf({{long1024}}),
         {"t=500000 k=2 s=SOP H:0041 CRC:00000000 EOP m=GoodCRC r=UFP/SNK v=2.0 id=0 n=0 x=N i=300.000 "
          "kbps"}},
        {"a word past 1024 symbols drops the packet",
         cat(cat(wordsOf({{long1024, 0, false}}), {0xC0000005u, lone(true)}), wordsOf({{goodCrc(0x0241)}})),
         {"t=513000000 k=2 s=SOP H:0241 CRC:00000000 EOP m=GoodCRC r=UFP/SNK v=2.0 id=1 n=0 x=N "
          "i=300.000 kbps"}},
        {"a start past 1024 symbols turns them into rows first",
         wordsOf({{long1024, 0, false}, {goodCrc(0x0241)}}),
         {"t=500000 k=2 s=SOP H:0041 CRC:00000000 m=GoodCRC r=UFP/SNK v=2.0 id=0 n=0 x=N i=300.000 kbps",
          "t=512500000 k=2 s=SOP H:0241 CRC:00000000 EOP m=GoodCRC r=UFP/SNK v=2.0 id=1 n=0 x=N"}},
        {"the rate text follows the data rate",
         wordsOf({{goodCrc()}}),
         {"t=500000 k=2 s=SOP H:0041 CRC:00000000 EOP m=GoodCRC r=UFP/SNK v=2.0 id=0 n=0 x=N i=500.000 kbps"},
         1000000},
    };
}

TEST(USBPDDecoder, RowsOfHandMadeSymbols) {
    for (const Case& c : cases()) {
        for (size_t chunk : {size_t(5), size_t(4096)}) {
            PAProtocolInstance instance;
            createUSBPD(instance);
            if (c.dataRate)
                paramOf(instance)->setDataRate(c.dataRate);
            EXPECT_EQ(c.rows, decodeText(instance, c.words, chunk)) << c.name << ", chunks of " << chunk;
        }
    }
}

// A capture's rows and PDO memory start afresh; the last packet of a
// capture left open is turned into rows at its end.
TEST(USBPDDecoder, CaptureStateStartsAfresh) {
    PAProtocolInstance instance;
    createUSBPD(instance);
    const Words caps = wordsOf({{message(0, 0x21A1, {0x0801912C, 0xC8DC213C}, 0)}, {goodCrc(), 0, false}});
    std::vector<std::string> rows = decodeText(instance, caps);
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ("t=16500000 k=2 s=SOP H:0041 CRC:00000000 m=GoodCRC r=UFP/SNK v=2.0 id=0 n=0 x=N", rows[2]);
    EXPECT_EQ(2, decoderOf(instance)->pdoCount());
    EXPECT_EQ(0xC8DC213Cu, decoderOf(instance)->sourcePdos()[1].value);

    rows = decodeText(instance, wordsOf({{message(0, 0x1282, {0x2304B12C}, 0)}}));
    ASSERT_EQ(1u, rows.size());
    EXPECT_NE(std::string::npos, rows[0].find(" i=300.000 kbps")) << rows[0];
    EXPECT_EQ(-1, decoderOf(instance)->sourcePdos()[1].type);
}

// Each value lies in the column of its name in the layout the blob chose:
// the 12-column layout has no "Extended Msg Hdr", and no text lands in the
// byte column "Data Object(s)".
TEST(USBPDDecoder, CellsFollowTheChosenLayout) {
    const Symbols ext6 = orderedSet(0) + nibbles(0xA082, 4) + nibbles(0x8006, 4) + nibbles(0x01, 2) +
                         nibbles(0x02, 2) + nibbles(0x03, 2) + nibbles(0x04, 2) + nibbles(0x05, 2) +
                         nibbles(0x06, 2) + nibbles(0, 8);
    for (int version : {0, 32}) {
        SCOPED_TRACE(version);
        PAProtocolInstance instance;
        createUSBPD(instance);
        USBPDSettingsBlob blob = paramOf(instance)->blob();
        blob.header.layoutSelector = quint8(version);
        ASSERT_TRUE(instance.setParamBlob(&blob));
        const PAReportColumns* cols = instance.mainColumns;
        PARecordList list;
        decodeInto(instance, wordsOf({{ext6}, {goodCrc(0x0241), 3}}), list);
        ASSERT_EQ(2u, list.count());
        std::map<std::string, QString> shown[2];
        for (quint64 r = 0; r < 2; ++r)
            for (int i = 0; i + 1 < cols->count(); ++i) {
                const PARecordCells& c = list.at(r)->cells;
                char name[33] = {};
                cols->entryName(i + 1, name);
                if (c.isNull(i))
                    continue;
                if (cols->cellValueType(i) == 4)
                    EXPECT_NE(PARecordCells::Text, c.type(i)) << name;
                shown[r][name] = c.value(i).toString();
            }
        EXPECT_EQ(QString("300.000 kbps"), shown[0]["Information"]);
        EXPECT_EQ(version ? QString("Chunked(1)/Number(0)/Request(0)/Size(6)") : QString(),
                  shown[0]["Extended Msg Hdr"]);
        EXPECT_EQ(0u, shown[0].count("Error"));
        EXPECT_EQ(QString("CRC-32"), shown[1]["Error"]);
        EXPECT_EQ(0u, shown[1].count("Information"));
    }
}

// More PDOs than the tables hold: a list left open goes on past them (EPR
// requests add to it without completing it); the tables keep their bounds.
TEST(USBPDDecoder, PdoMemoryKeepsItsBounds) {
    PAProtocolInstance instance;
    createUSBPD(instance);
    std::vector<Packet> packets;
    // A list of 7 cut after its sixth PDO, three EPR requests, then a whole
    // list of 7 that continues the open one from entry 9.
    packets.push_back({orderedSet(0) + nibbles(0x71A1, 4) + Symbols(48, kData[1])});
    for (int i = 0; i < 3; ++i)
        packets.push_back({message(0, 0x2089, {0x1304B12C, 0xC8DC213C}, 0)});
    packets.push_back({message(0, 0x71A1, std::vector<quint32>(7, 0x22222222u), 0)});
    packets.push_back({message(0, 0x1082, {0x7304B12C}, 0)});
    const std::vector<std::string> rows = decodeText(instance, wordsOf(packets));
    cPAUSB_PD_FWData* d = decoderOf(instance);
    EXPECT_EQ(16, d->pdoCount());
    EXPECT_FALSE(d->pdoListComplete());
    EXPECT_EQ(0x11111111u, d->sourcePdos()[5].value);
    EXPECT_EQ(-1, d->sourcePdos()[6].type);
    EXPECT_EQ(0x22222222u, d->sourcePdos()[9].value);
    EXPECT_EQ(0x22222222u, d->sourcePdos()[14].value);
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(std::string::npos, rows.back().find(" i=D[6]:00000000,-1;")) << rows.back();
}

} // namespace
