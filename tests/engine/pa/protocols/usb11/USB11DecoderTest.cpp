// The USB 1.1 packet decoder on hand-made words: one table of word streams
// and the records they give (200 MHz: a word every 10 ticks is 50 ns).
#include "USB11WordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/protocols/usb11/cPAUSB11_FWData.h"
#include "engine/pa/protocols/usb11/cUSB11Param.h"

#include <gtest/gtest.h>

using namespace usbtest;

namespace {

// One word 10 ticks after the one before.
Words one(quint32 word) {
    // At 5 ns a tick the time word adds 50 ns, so the n-th word of a stream lies at n * 50000 ps.
    return {T(10), word};
}

// A packet whose byte i carries error code errors[i] (0: none).
Words packetWithErrors(std::vector<int> bytes, std::vector<int> errors) {
    Words w;
    const int n = int(bytes.size());
    for (int i = 0; i < n; ++i) {
        // A one-byte packet gets both marks on its single word.
        const quint32 flags = kValid | (i == 0 ? kSop : 0) | (i == n - 1 ? kEop : 0);
        // The error list may be shorter than the packet; bytes beyond it carry code 0.
        w = w + one(W(flags, bytes[size_t(i)], i < int(errors.size()) ? errors[size_t(i)] : 0));
    }
    return w;
}

// A token is the PID and two bytes holding address, endpoint and CRC5. The CRC is the top five
// bits of the last byte in reversed order: 0x10 gives 00010, shown as 08.
const Words kSetup = packet({0x2D, 0x00, 0x10});
const Words kIn = packet({0x69, 0x00, 0x10});
const Words kAck = packet({0xD2});
// GET_DESCRIPTOR, device, 18 bytes.
const Words kGetDescriptor = packet({0xC3, 0x80, 0x06, 0x00, 0x01, 0x00, 0x00, 0x12, 0x00, 0xE0, 0xF4});

// In the d= text the first six bytes are a header and the packet's data follows. Header byte 2 is
// the previous PID, and bytes 3 and 4 hold the length with the index in the top four bits: after
// IN, "1002" is index 1 and length 2.
TEST(USB11Decoder, WordsToRecords) {
    struct Case {
        const char* name;
        // Packets are joined without a gap, so a packet starts one word after the last word of the
        // one before.
        Words words;
        // t is the time of the packet's start word in ps: after a three-byte token the next packet
        // starts at word 4, 200000. k is 15 for a packet without an error text and 0 for one with
        // it.
        std::vector<std::string> records;
    } cases[] = {
        {"control transfer: setup data tagged, the data stage after IN carries index 1",
         kSetup + kGetDescriptor + kAck + kIn + packet({0x4B, 0x12, 0x01, 0x33, 0x2F}) + kAck,
         {"t=50000 k=15 SETUP(Token) a=0 e=0 i=CRC5:08",
          "t=200000 k=15 DATA0(Data) d=03612D0008018006000100001200 i=CRC16:072F",
          "t=750000 k=15 ACK(Handshake)", "t=800000 k=15 IN(Token) a=0 e=0 i=CRC5:08",
          "t=950000 k=15 DATA1(Data) d=0361691002011201 i=CRC16:CCF4", "t=1200000 k=15 ACK(Handshake)"}},
        {"CRC fields shown in transmission order",
         packet({0xE1, 0x3A, 0x3D}) + packet({0xC3, 0x00, 0x01, 0x02, 0x03, 0xEF, 0x7A}),
         {"t=50000 k=15 OUT(Token) a=58 e=10 i=CRC5:1C", "t=200000 k=15 DATA0(Data) d=0300E1000401"
                                                         "00010203 i=CRC16:F75E"}},
        {"SOF frame numbers",
         packet({0xA5, 0xFF, 0x47}) + packet({0xA5, 0x00, 0x10}) + packet({0xA5, 0x23, 0xF1}),
         {"t=50000 k=15 SOF(Token) i=Frame No.:2047;CRC5:02",
          "t=200000 k=15 SOF(Token) i=Frame No.:0;CRC5:08",
          "t=350000 k=15 SOF(Token) i=Frame No.:291;CRC5:0F"}},
        {"end mark in a word of its own",
         one(W(kValid | kSop, 0x69)) + one(W(kValid, 0x00)) + one(W(kValid, 0x10)) + one(W(kEop)),
         {"t=50000 k=15 IN(Token) a=0 e=0 i=CRC5:08"}},
        {"a start mark over buffered bytes writes them with their own start time",
         one(W(kValid | kSop, 0x69)) + one(W(kValid, 0x00)) + one(W(kValid, 0x10)) + packet({0x5A}),
         {"t=50000 k=15 IN(Token) a=0 e=0 i=CRC5:08", "t=200000 k=15 NACK(Handshake)"}},
        {"the first error of a packet wins",
         packetWithErrors({0x4B, 0x01, 0x81, 0x7F}, {0, 0, 3, 5}),
         {"t=50000 k=0 DATA1(Data) d=030000000101"
          "01 err=CRC-16 i=CRC16:81FE"}},
        {"codes 6 and 7 have no text, a later code still counts",
         packetWithErrors({0x5A}, {6}) + packetWithErrors({0x69, 0x00, 0x10}, {7, 2}),
         {"t=50000 k=15 NACK(Handshake)", "t=100000 k=0 IN(Token) a=0 e=0 err=CRC-5 i=CRC5:08"}},
        {"handshakes show their error, ACK as the others",
         packetWithErrors({0x1E}, {5}) + packetWithErrors({0xD2}, {4}) + packetWithErrors({0x3C}, {1}),
         {"t=50000 k=0 STALL(Handshake) err=Bit Stuffing", "t=100000 k=0 ACK(Handshake) err=EOP",
          "t=150000 k=0 PRE(Special) err=PID"}},
        {"an unknown PID keeps the previous PID",
         kIn + packetWithErrors({0x00, 0x01}, {1}) + packet({0xB4, 0x07, 0x00}) +
             packet({0xC3, 0xAA, 0xC0, 0xC0}),
         {"t=50000 k=15 IN(Token) a=0 e=0 i=CRC5:08", "t=200000 k=0 Invalid PID!! err=PID",
          "t=300000 k=15 Invalid PID!!",
          "t=450000 k=15 DATA0(Data) d=0300690001"
          "01AA i=CRC16:0303"}},
        {"a zero-length data packet has no data cell and leaves the index",
         kSetup + kGetDescriptor + kAck + kIn + packet({0x4B, 0x00, 0x00}) + kIn +
             packet({0xC3, 0xAA, 0xC0, 0xC0}),
         {"t=50000 k=15 SETUP(Token) a=0 e=0 i=CRC5:08",
          "t=200000 k=15 DATA0(Data) d=03612D0008018006000100001200 i=CRC16:072F",
          "t=750000 k=15 ACK(Handshake)", "t=800000 k=15 IN(Token) a=0 e=0 i=CRC5:08",
          "t=950000 k=15 DATA1(Data) i=CRC16:0000", "t=1100000 k=15 IN(Token) a=0 e=0 i=CRC5:08",
          "t=1250000 k=15 DATA0(Data) d=0361691001"
          "01AA i=CRC16:0303"}},
        {"the tag state lasts until the next SETUP",
         kSetup + kGetDescriptor + packet({0xE1, 0x00, 0x10}) + packet({0x4B, 0x01, 0x81, 0x7F}) + kSetup +
             packet({0xC3, 0x00, 0x05, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),
         {"t=50000 k=15 SETUP(Token) a=0 e=0 i=CRC5:08",
          "t=200000 k=15 DATA0(Data) d=03612D0008018006000100001200 i=CRC16:072F",
          "t=750000 k=15 OUT(Token) a=0 e=0 i=CRC5:08",
          "t=900000 k=15 DATA1(Data) d=0361E1100101"
          "01 i=CRC16:81FE",
          "t=1100000 k=15 SETUP(Token) a=0 e=0 i=CRC5:08",
          "t=1250000 k=15 DATA0(Data) d=03502D0008010005070000000000 i=CRC16:0000"}},
        {"short packets: no address without its bytes, setup bytes the data lacks count as 0",
         packet({0x2D}) + packet({0xC3, 0x00, 0x05, 0x3E, 0x4C}),
         {"t=50000 k=15 SETUP(Token)", "t=100000 k=15 DATA0(Data) d=03502D0002010005 i=CRC16:7C32"}},
        {"words outside a packet are ignored, an open packet is not written at the end",
         one(W(kValid, 0x33)) + one(W(kEop)) + one(W(kValid | kSop, 0x69)) + one(W(kValid, 0x00)),
         {}},
    };
    for (const Case& c : cases) {
        PAProtocolInstance instance;
        // A new instance for each row, because the previous PID and the SETUP state carry over
        // between packets and would change the data headers of the next row.
        createUSB11(instance);
        EXPECT_EQ(c.records, decodeText(instance, c.words)) << c.name;
    }
}

// Each of n bytes in a word of its own: start mark on the first, end mark
// on the word after the last when end is set.
Words longPacket(int n, bool endOnLast) {
    // With endOnLast the end mark sits on the word of the last byte itself; without it the packet
    // is left open. Byte 0 is the DATA0 PID and byte i counts up with i.
    Words w;
    for (int i = 0; i < n; ++i)
        w = w +
            one(W(kValid | (i == 0 ? kSop : 0) | (endOnLast && i == n - 1 ? kEop : 0), i == 0 ? 0xC3 : i));
    return w;
}

TEST(USB11Decoder, PacketLengthLimit) {
    // 1024 bytes make a packet; a 1025th byte drops it without a record.
    PAProtocolInstance instance;
    createUSB11(instance);
    PARecordList list;
    // The ACK at the end shows that decoding goes on normally after the dropped packet; it must be
    // the second record.
    decodeInto(instance, longPacket(1024, true) + longPacket(1025, true) + kAck, list);
    ASSERT_EQ(2u, list.size());
    const QByteArray cell = list.at(0)->cells.value(kUSB11CellData).toByteArray();
    // Of the 1024 bytes, one is the PID and two are the CRC, which leaves 1021 data bytes behind
    // the six header bytes.
    ASSERT_EQ(6 + 1021, cell.size());
    // 0x03FD is 1021. Header byte 2 is 0 because no packet came before this one.
    EXPECT_EQ(QByteArray::fromHex("030000"
                                  "03FD01"),
              cell.left(6));                  // length 1021 over bytes 3 and 4
    // Packet byte 1021 has the value 0x3FD, of which the low byte is kept.
    EXPECT_EQ(char(0xFD), cell.at(6 + 1020)); // the last data byte (1021)
    EXPECT_EQ("ACK(Handshake)", usb11RecordTypeText(list.at(1)->cells.toInt(kUSB11CellPid)).toStdString());
}

TEST(USB11Decoder, TagStateIsResetByTheNextCapture) {
    PAProtocolInstance instance;
    createUSB11(instance);
    // Six packets give six records and leave a SETUP and a previous PID behind in the instance,
    // which the second run then reuses. Header bytes 1 and 2 must come out as 00 there, and the
    // time starts again at 50000.
    EXPECT_EQ(6u,
              decodeText(instance, kSetup + kGetDescriptor + kAck + kIn + packet({0x4B, 0x00, 0x00}) + kAck)
                  .size());
    // A new capture forgets the SETUP: its first data packet has no previous PID.
    EXPECT_EQ(std::vector<std::string>{"t=50000 k=15 DATA1(Data) d=030000000101"
                                       "01 i=CRC16:81FE"},
              decodeText(instance, packet({0x4B, 0x01, 0x81, 0x7F})));
}

} // namespace
