// The "Data Object(s)" cells the USB PD emitters write, byte-exact: 03,
// flags (revision 3, Sink_Capabilities, cable plug, product type) or the
// SVID's high byte, the message code or VDO position, 04 or the SVID's low
// byte, the object kind, 01 and the object most significant byte first; and
// the extended-message cell with its chunk flags and payload. Also the SVIDs
// the VDM headers record.
#include "USBPDWordsSupport.h"

#include "engine/pa/framework/PARecordList.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"

#include <gtest/gtest.h>

using namespace usbpdtest;

namespace {

// Data message header: objects n, revision 3 (or 2), type; SOP source DFP.
quint32 dataHeader(int n, int type, bool rev3 = true, quint32 more = 0x0120) {
    return quint32(n) << 12 | (rev3 ? 0x80u : 0x40u) | more | quint32(type);
}

// The data cell of every row, hex, "-" when empty.
std::vector<std::string> cellsOf(const std::vector<Packet>& packets, bool decodeVdm = false,
                                 PAProtocolInstance* keep = nullptr) {
    PAProtocolInstance local;
    PAProtocolInstance& instance = keep ? *keep : local;
    createUSBPD(instance);
    paramOf(instance)->blob().decodeVdm = quint8(decodeVdm);
    PARecordList list;
    decodeInto(instance, wordsOf(packets), list);
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.count(); ++i) {
        const PARecordCells& c = list.at(i)->cells;
        out.push_back(c.isNull(kUSBPDCellData) ? "-"
                                               : c.value(kUSBPDCellData).toByteArray().toHex().toStdString());
    }
    return out;
}

struct CellCase {
    const char* name;
    std::vector<Packet> packets;
    std::vector<std::string> cells;
};

TEST(USBPDObjectCells, EachEmitterWritesItsCell) {
    const Packet goodCrc{message(0, 0x0041, {}, 0)};
    const std::vector<CellCase> cases = {
        {"Source_Capabilities rev 3: fixed (flag rev 3), battery, variable, APDO (no flags)",
         {{message(0, dataHeader(4, 1), {0x2601912C, 0x4B4C8064, 0x8B4C812C, 0xC8DC213C}, 0)}},
         {"0301310400012601912c", "0300310401014b4c8064", "0300310402018b4c812c", "030031040301c8dc213c"}},
        {"Sink_Capabilities rev 2: the sink flag",
         {{message(0, dataHeader(2, 4, false, 0), {0x0001912C, 0x4B4C8064}, 0)}},
         {"0302340400010001912c", "0300340401014b4c8064"}},
        {"Request by the stored PDO type: fixed, battery, programmable; position 0 as fixed",
         {{message(0, dataHeader(3, 1), {0x0801912C, 0x4B4C8064, 0xC8DC213C}, 0)},
          {message(0, dataHeader(1, 2, true, 0), {0x1304B12C}, 0)},
          {message(0, dataHeader(1, 2, false, 0), {0x2304B12C}, 0)},
          {message(0, dataHeader(1, 2, true, 0), {0x3304B12C}, 0)},
          {message(0, dataHeader(1, 2, true, 0), {0x0304B12C}, 0)}},
         {"0301310400010801912c", "0300310401014b4c8064", "030031040301c8dc213c", "0301320404011304b12c",
          "0300320405012304b12c", "0301320406013304b12c", "0301320404010304b12c"}},
        {"BIST rev 3", {{message(0, dataHeader(1, 3), {0x50000000}, 0)}}, {"03013304070150000000"}},
        {"revision 3 objects: Battery_Status to Revision, EPR_Request RDO and PDO copy",
         {{message(0, dataHeader(1, 5), {0x00640200}, 0)},
          {message(0, dataHeader(1, 6), {0x02000000}, 0)},
          {message(0, dataHeader(1, 7), {0x00005553}, 0)},
          {message(0, dataHeader(1, 8), {0x20000000}, 0)},
          {message(0, dataHeader(2, 9), {0x1304B12C, 0x0001912C}, 0)},
          {message(0, dataHeader(1, 10), {0x01000000}, 0)},
          {message(0, dataHeader(1, 11), {0x800A0A0A}, 0)},
          {message(0, dataHeader(1, 12), {0x31100000}, 0)}},
         {"03003504080100640200", "03003604090102000000", "030037040a0100005553", "03003804100120000000",
          "0301390404011304b12c", "0301390400010001912c", "03003a04120101000000", "03003b041301800a0a0a",
          "03003c04140131100000"}},
        {"extended Status: chunked, 6 bytes, Source_Capabilities not seen (source mark)",
         {{orderedSet(0) + nibbles(0xA082, 4) + nibbles(0x8006, 4) + nibbles(0x01, 2) + nibbles(0x02, 2) +
           nibbles(0x03, 2) + nibbles(0x04, 2) + nibbles(0x05, 2) + nibbles(0x06, 2) + nibbles(0, 8)}},
         {"03030006d201010203040506"}},
        {"Discover Identity from a cable plug: cable mark, product type on VDOs 3 and 4",
         {{message(1, dataHeader(6, 15, true, 0x100),
                   {0xFF008041, 0x18000000, 0x00000001, 0x00020003, 0x11223344, 0x55667788}, 0)}},
         {"03003f040b01ff008041", "030500040c0118000000", "030501040c0100000001", "030502040c0100020003",
          "033503040c0111223344", "033504040c0155667788"}},
        {"Discover Identity on SOP after a cable plug's: no cable mark",
         {{message(1, dataHeader(2, 15, true, 0x100), {0xFF008041, 0x18000000}, 0)},
          {message(0, dataHeader(6, 15),
                   {0xFF008041, 0x18000000, 0x00000001, 0x00020003, 0x11223344, 0x55667788}, 0)}},
         {"03003f040b01ff008041", "030500040c0118000000", "03003f040b01ff008041", "030100040c0118000000",
          "030101040c0100000001", "030102040c0100020003", "033103040c0111223344", "033104040c0155667788"}},
        {"Discover SVIDs: VDO position, no flags",
         {{message(0, dataHeader(3, 15, false, 0), {0xFF008042, 0xFF018087, 0x00000000}, 0)}},
         {"03003f040b01ff008042", "030000040d01ff018087", "030001040d0100000000"}},
        {"Discover Modes: the SVID around the position",
         {{message(0, dataHeader(3, 15), {0xFF018043, 0x00000C05, 0x00001C46}, 0)}},
         {"03003f040b01ff018043", "03ff00010e0100000c05", "03ff01010e0100001c46"}},
        {"any other command: the SVID around the command, the position in the kind",
         {{message(0, dataHeader(3, 15), {0x80870144, 0x12345678, 0x9ABCDEF0}, 0)}},
         {"03003f040b0180870144", "038004870f0112345678", "038004871f019abcdef0"}},
        {"a second VDM starts again from the header",
         {{message(0, dataHeader(2, 15), {0xFF018043, 0x00000C05}, 0)},
          {message(0, dataHeader(2, 15), {0xFF008041, 0x18000000}, 0)}},
         {"03003f040b01ff018043", "03ff00010e0100000c05", "03003f040b01ff008041", "030100040c0118000000"}},
        {"a control message and an unknown data message write no cell",
         {goodCrc, {message(0, dataHeader(1, 13), {0x12345678}, 0)}},
         {"-", "-"}},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cells, cellsOf(c.packets));
    }
}

// An extended message whose header gives no data objects, its size in the
// extended header alone: its cell is the same whatever extended message
// came before (no code, as in a fresh decode).
TEST(USBPDObjectCells, AnExtendedMessageWithoutObjectsKeepsItsOwnCode) {
    const auto ext = [](quint32 header) {
        return Packet{orderedSet(0) + nibbles(header, 4) + nibbles(0x8006, 4) + nibbles(0x01, 2) +
                      nibbles(0x02, 2) + nibbles(0x03, 2) + nibbles(0x04, 2) + nibbles(0x05, 2) +
                      nibbles(0x06, 2) + nibbles(0, 8)};
    };
    const Packet status = ext(0x80A2); // Status, no data objects
    const std::vector<std::string> alone = cellsOf({status});
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_NE(alone[0], "-");
    const std::vector<std::string> after = cellsOf({ext(0xA0A1), status});
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1], alone[0]);
}

// Extended messages: chunk flags, the EPR capability chunk counter (0, 1,
// 2, 1, 2, ...), the object count and source mark of the last
// capabilities message, the byte count and the payload.
TEST(USBPDObjectCells, ExtendedMessageCell) {
    const auto ext = [](int type) {
        return Packet{orderedSet(0) + nibbles(0xA0A0u | quint32(type), 4) + nibbles(0x8006, 4) +
                      nibbles(0x01, 2) + nibbles(0x02, 2) + nibbles(0x03, 2) + nibbles(0x04, 2) +
                      nibbles(0x05, 2) + nibbles(0x06, 2) + nibbles(0, 8)};
    };
    const std::string payload = "01010203040506";
    const std::vector<std::string> cells =
        cellsOf({{message(0, dataHeader(3, 1), {0x0801912C, 0x0002D12C, 0xC8DC213C}, 0)},
                 ext(17),
                 ext(17),
                 ext(17),
                 ext(17),
                 {message(0, dataHeader(2, 4), {0x0001912C, 0x4B4C8064}, 0)},
                 ext(18),
                 ext(2)});
    const std::vector<std::string> expected = {"0301310400010801912c",
                                               "0301310400010002d12c",
                                               "030031040301c8dc213c",
                                               "03630006e1" + payload,
                                               "036b0006e1" + payload,
                                               "03730006e1" + payload,
                                               "036b0006e1" + payload,
                                               "0303340400010001912c",
                                               "0300340401014b4c8064",
                                               "035300066"
                                               "2" +
                                                   payload,
                                               "034b00065"
                                               "2" +
                                                   payload};
    EXPECT_EQ(expected, cells);
}

// With the VDM option on, each header's SVID is recorded once, in order of
// first appearance, up to the list's 64; with it off none is.
TEST(USBPDObjectCells, VdmHeadersRecordTheirSvids) {
    std::vector<Packet> packets;
    for (quint32 svid : {0xFF00u, 0xFF01u, 0xFF00u})
        packets.push_back({message(0, dataHeader(1, 15), {svid << 16 | 0x8041}, 0)});
    for (bool on : {false, true}) {
        PAProtocolInstance instance;
        cellsOf(packets, on, &instance);
        cPAUSB_PD_FWData* d = decoderOf(instance);
        ASSERT_EQ(on ? 2 : 0, d->seenSvidCount()) << on;
        if (on) {
            EXPECT_EQ(0xFF00, d->seenSvids()[0]);
            EXPECT_EQ(0xFF01, d->seenSvids()[1]);
        }
    }
    packets.clear();
    for (quint32 i = 0; i < 70; ++i)
        packets.push_back({message(0, dataHeader(1, 15), {(0x1000 + i) << 16 | 0x0001}, 0)});
    PAProtocolInstance instance;
    cellsOf(packets, true, &instance);
    cPAUSB_PD_FWData* d = decoderOf(instance);
    ASSERT_EQ(64, d->seenSvidCount());
    EXPECT_EQ(0x1000 + 63, d->seenSvids()[63]);
    EXPECT_EQ(64, paramOf(instance)->blob().svidCount);
}

} // namespace
