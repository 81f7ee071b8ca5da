// The MCTP packet decoder over hand-made I3C words in both variants: which
// segments are listed, binding by variant and address kind, the binding and
// header cells with their marks, EID names, body lengths, error names, the
// fallback bodies and the raw image; the simulated instrument's MCTP scene.
#include "MCTPTestSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"
#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace mctptest;

namespace {

// The initialiser runs registerMCTPOps() during static initialisation, ahead of the tests in main.
// The comma operator drops the call's result and stores true, and the attribute silences the
// warning about a constant that nothing reads.
[[maybe_unused]] const bool kMCTPDecoderRegistered = (registerMCTPOps(), true);

// Returns a reference, so the setup functions below change the settings of the instance itself and
// not a copy. The cast is unchecked: the instance must already have an MCTP protocol selected, or
// param would not be a cMCTPParam.
MCTPSettings& settingsOf(Capture& c) {
    return static_cast<cMCTPParam*>(c.instance.param)->blob();
}

// Endpoint 1Dh, a static I2C memory at 50h.
void endpoint1D(Capture& c) {
    // Both maps take 7-bit addresses. On the bus they appear shifted left with the read bit below:
    // 1Dh is 3Ah for a write and 3Bh for a read, 50h is A0h and A1h. Setting a map also switches
    // the default ranges off, which the capture start test checks with 2Ch.
    mctpMapSet(settingsOf(c).mctpAddrMap, 0x1D);
    mctpMapSet(settingsOf(c).staticI2CAddrMap, 0x50);
}
// No map: the default ranges; 2Dh bound to I3C, 31h to SMBus.
void defaultRanges(Capture& c) {
    // Kind 1 selects the I3C binding and kind 2 the SMBus binding. 2Ch gets no kind here, so the
    // cases that use it show how the binding follows from the position in the transfer.
    settingsOf(c).addrKindOverride[0x2D] = 1;
    settingsOf(c).addrKindOverride[0x31] = 2;
}

// A write with T-bits after the broadcast header: S 7E/W Sr, the bytes, P.
Words afterBroadcast(const Bytes& b) {
    // FCh is the broadcast address 7Eh shifted left with the write bit 0. The repeated START puts
    // the address of b into a later segment of the same transfer, not behind a first START, and
    // the choice of binding depends on this.
    Words w = {S, B(0xFC), Sr};
    // The second argument is the T-bit as odd parity: it is 1 when the byte has an even number of
    // ones. 81h has two ones and gets 1; 01h has one and gets 0.
    for (quint8 x : b)
        w.push_back(B(x, 1 - (qPopulationCount(quint32(x)) & 1)));
    w.push_back(P);
    return w;
}

// Runs short word sequences through a complete capture and compares each listed packet as text. In
// "k15 @14 | 4=1D", the number after @ is the index of the address word in the capture, and each
// "n=text" is a cell; cells that do not apply are left out. A first packet of 11 bytes with its
// START and STOP fills words 0 to 12, so the address of the next one is word 14.
TEST(MCTPDecoder, SegmentsToPacketRecords) {
    // The byte count of this packet is 0A: the source slave address, four header bytes and the
    // five bytes given here. The address, command code and count itself are not counted, nor is
    // the PEC. With one payload byte fewer the right count is 09, which the case with a wrong
    // count shows as "(exp 09h)".
    const Bytes control = smbusPacket(0x1D, 0x10, 0x1D, 0x08, SOM | EOM | TO, {0x00, 0x81, 0x02, 0x03, 0x04});
    // Copies with header bytes altered after the packet was built. Index 3 is the source slave
    // address and index 4 the version byte. The PEC stays that of the unaltered packet, and the
    // expected cells carry no mark for it.
    Bytes version21 = control, version02 = control;
    // Only the low nibble is the version: 21h still reads as version 1.
    version21[4] = 0x21;
    version02[4] = 0x02;
    version02[3] = 0x20; // source slave address without its MCTP bit
    // The I3C binding has no command code, byte count or source slave address: the MCTP header
    // follows the address at once. The last byte stands in the PEC position and is kept out of the
    // body, so the case expects "13=81 02" without 5A.
    const Bytes i3cControl = {0x2C << 1, 0x01, 0x1D, 0x08, SOM | EOM | TO, 0x00, 0x81, 0x02, 0x5A};
    struct Case {
        const char* name;
        // Selects the variant. The same words can give other records under the other code, as the
        // paired broadcast header cases show.
        int code;
        // A plain function pointer, applied to the Capture of the case. endpoint1D works with
        // maps, defaultRanges without them, so the choice also decides which addresses count as
        // endpoints.
        void (*setup)(Capture&);
        // A third argument to B is an error code: codes 1 and 14 on two data bytes come out as
        // "[PEC,Timeout]" behind the body, in word order. The second argument is the T-bit, 0 when
        // left out.
        Words words;
        // In the ENTDAA read the T-bits count as data, so nine bits a word are strung together and
        // cut into bytes again. 11h with T-bit 1 and 22h with T-bit 0 are 00010001 1 00100010 0;
        // the second group of eight is 1 0010001, which is 91h. Eight words give 72 bits or nine
        // bytes, one more than the body cell shows, hence the "...".
        std::vector<std::string> packets;
    } cases[] = {
        {"address and STOP: the address cell alone",
         kMCTPOverSMBusCode,
         endpoint1D,
         {S, B(0x3A), P},
         {"k15 @1 | 0=MCTP (I2C) | 1=1D(Wr)"}},
        {"START and address alone are dropped; a static I2C device is no endpoint",
         kMCTPOverSMBusCode,
         endpoint1D,
         {S, B(0x3A), S, B(0xA0), P},
         {"k15 @3 | 0=I2C (Static) | 1=50(Wr)"}},
        {"SMBus variant: broadcast header before a repeated START is listed",
         kMCTPOverSMBusCode,
         endpoint1D,
         {S, B(0xFC), Sr, B(0x3B), B(0x11), P},
         {"k3 @1 | 0=I3C (Broadcast) | 1=7E(Wr)", "k15 @3 | 0=MCTP (I2C) | 1=1D(Rd) | 13=11 "}},
        {"I3C variant: broadcast header before a repeated START is not listed",
         kMCTPOverI3CCode,
         endpoint1D,
         {S, B(0xFC), Sr, B(0x3B), B(0x11), P},
         {"k4 @3 | 0=MCTP (I3C) | 1=1D(Rd) | 13=11 "}},
        {"I3C variant: broadcast header ending in a STOP is listed",
         kMCTPOverI3CCode,
         endpoint1D,
         {S, B(0xFC), P},
         {"k3 @1 | 0=I3C (Broadcast) | 1=7E(Wr)"}},
        {"broadcast CCC",
         kMCTPOverSMBusCode,
         endpoint1D,
         {S, B(0xFC), B(0x06, 1), P},
         {"k3 @1 | 0=I3C (Broadcast) | 1=7E(Wr) | 2=RSTDAA (06)"}},
        {"SMBus binding: binding, header, type and body",
         kMCTPOverSMBusCode,
         endpoint1D,
         segment(control),
         {"k15 @1 | 0=MCTP Control | 1=1D(Wr) | 2=CC=0F, BC=0A, SSA=10(MCTP) | 3=1 | 4=1D | 5=08 | 6=1 | 7=1 "
          "| "
          "8=0 | 9=1 | 10=0 | 11=0 | 12=MCTP Control (00) | 13=81 02 03 04 "}},
        {"byte count one too high",
         kMCTPOverSMBusCode,
         endpoint1D,
         segment(smbusPacket(0x1D, 0x10, 0x1D, 0x08, SOM | EOM, {0x00, 0x81, 0x02, 0x03}, 0x0A)),
         {"k15 @1 | 0=MCTP Control | 1=1D(Wr) | 2=CC=0F, BC=0A! (exp 09h), SSA=10(MCTP) | 3=1 | 4=1D | 5=08 "
          "| "
          "6=1 | 7=1 | 8=0 | 9=0 | 10=0 | 11=0 | 12=MCTP Control (00) | 13=81 02 03 "}},
        {"reserved header bits ignored",
         kMCTPOverSMBusCode,
         endpoint1D,
         segment(version21),
         {"k15 @1 | 0=MCTP Control | 1=1D(Wr) | 2=CC=0F, BC=0A, SSA=10(MCTP) | 3=1 | 4=1D | 5=08 | 6=1 | 7=1 "
          "| "
          "8=0 | 9=1 | 10=0 | 11=0 | 12=MCTP Control (00) | 13=81 02 03 04 "}},
        {"header version 2 and a source address without the MCTP bit",
         kMCTPOverSMBusCode,
         endpoint1D,
         segment(version02),
         {"k15 @1 | 0=MCTP Control | 1=1D(Wr) | 2=CC=0F, BC=0A, SSA=10(!MCTP) | 3=2 (invalid!) | 4=1D | 5=08 "
          "| "
          "6=1 | 7=1 | 8=0 | 9=1 | 10=0 | 11=0 | 12=MCTP Control (00) | 13=81 02 03 04 "}},
        {"EID names: broadcast and null destinations, reserved and FFh sources",
         kMCTPOverSMBusCode,
         endpoint1D,
         segment(smbusPacket(0x1D, 0x10, 0xFF, 0xFF, SOM | EOM | 5, {0x7E, 0x01})) +
             segment(smbusPacket(0x1D, 0x10, 0x00, 0x07, SOM | EOM | 6, {0x7F, 0x01})),
         {"k15 @1 | 0=Vendor-PCI | 1=1D(Wr) | 2=CC=0F, BC=07, SSA=10(MCTP) | 3=1 | 4=FF (Broadcast) | 5=FF | "
          "6=1 | "
          "7=1 | 8=0 | 9=0 | 10=5 | 11=0 | 12=Vendor PCI (7E) | 13=01 ",
          "k15 @14 | 0=Vendor-IANA | 1=1D(Wr) | 2=CC=0F, BC=07, SSA=10(MCTP) | 3=1 | 4=00 (Null EID) | 5=07 "
          "(Reserved) "
          "| 6=1 | 7=1 | 8=0 | 9=0 | 10=6 | 11=0 | 12=Vendor IANA (7F) | 13=01 "}},
        {"nine bytes: the last one is both message type and PEC (6Eh)",
         kMCTPOverSMBusCode,
         endpoint1D,
         segment(smbusPacket(0x1D, 0x10, 0x1D, 0x08, SOM | EOM | TO, {})),
         {"k15 @1 | 0=MCTP (I2C) | 1=1D(Wr) | 2=CC=0F, BC=05, SSA=10(MCTP) | 3=1 | 4=1D | 5=08 | 6=1 | 7=1 | "
          "8=0 | "
          "9=1 | 10=0 | 11=0 | 12=Reserved (6E)"}},
        {"eight payload bytes shown whole, nine cut",
         kMCTPOverSMBusCode,
         endpoint1D,
         segment(smbusPacket(0x1D, 0x10, 0x1D, 0x08, SOM | EOM, {0x01, 1, 2, 3, 4, 5, 6, 7, 8})) +
             segment(smbusPacket(0x1D, 0x10, 0x1D, 0x08, SOM | EOM | 1, {0x81, 1, 2, 3, 4, 5, 6, 7, 8, 9})),
         {"k15 @1 | 0=PLDM | 1=1D(Wr) | 2=CC=0F, BC=0E, SSA=10(MCTP) | 3=1 | 4=1D | 5=08 | 6=1 | 7=1 | 8=0 | "
          "9=0 | "
          "10=0 | 11=0 | 12=PLDM (01) | 13=01 02 03 04 05 06 07 08 ",
          "k15 @21 | 0=PLDM | 1=1D(Wr) | 2=CC=0F, BC=0F, SSA=10(MCTP) | 3=1 | 4=1D | 5=08 | 6=1 | 7=1 | 8=0 "
          "| 9=0 | "
          "10=1 | 11=1 | 12=PLDM (01) | 13=01 02 03 04 05 06 07 08 ..."}},
        {"later packets of a message show its type, a packet without SOM none",
         kMCTPOverSMBusCode,
         endpoint1D,
         segment(smbusPacket(0x1D, 0x10, 0x1D, 0x08, SOM | 2, {0x05, 0x10})) +
             segment(smbusPacket(0x1D, 0x10, 0x1D, 0x08, EOM | 0x10 | 2, {0x20})) +
             segment(smbusPacket(0x1D, 0x10, 0x1D, 0x08, EOM | 0x10 | 3, {0x20})),
         {"k15 @1 | 0=SPDM | 1=1D(Wr) | 2=CC=0F, BC=07, SSA=10(MCTP) | 3=1 | 4=1D | 5=08 | 6=1 | 7=0 | 8=0 | "
          "9=0 | "
          "10=2 | 11=0 | 12=SPDM (05) | 13=10 ",
          "k15 @14 | 0=SPDM | 1=1D(Wr) | 2=CC=0F, BC=06, SSA=10(MCTP) | 3=1 | 4=1D | 5=08 | 6=0 | 7=1 | 8=1 "
          "| 9=0 | "
          "10=2 | 12=SPDM (05) | 13=20 ",
          "k15 @26 | 0=MCTP (I2C) | 1=1D(Wr) | 2=CC=0F, BC=06, SSA=10(MCTP) | 3=1 | 4=1D | 5=08 | 6=0 | 7=1 "
          "| "
          "8=1 | 9=0 | 10=3 | 13=20 "}},
        {"I3C variant: no kind and a first START take the SMBus binding",
         kMCTPOverI3CCode,
         defaultRanges,
         segment(smbusPacket(0x2C, 0x10, 0x1D, 0x08, SOM | EOM, {0x00, 0x81})),
         {"k15 @1 | 0=MCTP Control | 1=2C(Wr) | 2=CC=0F, BC=07, SSA=10(MCTP) | 3=1 | 4=1D | 5=08 | 6=1 | 7=1 "
          "| "
          "8=0 | 9=0 | 10=0 | 11=0 | 12=MCTP Control (00) | 13=81 "}},
        {"I3C variant: no kind after the broadcast header takes the I3C binding",
         kMCTPOverI3CCode,
         defaultRanges,
         afterBroadcast(i3cControl),
         {"k4 @3 | 0=MCTP Control | 1=2C(Wr) | 3=1 | 4=1D | 5=08 | 6=1 | 7=1 | 8=0 | 9=1 | 10=0 | 11=0 | "
          "12=MCTP Control (00) | 13=81 02 "}},
        {"I3C variant: kind 1 takes the I3C binding at a first START",
         kMCTPOverI3CCode,
         defaultRanges,
         segment({0x2D << 1, 0x01, 0x1D, 0x08, SOM | EOM, 0x01, 0x80, 0x00}),
         {"k4 @1 | 0=PLDM | 1=2D(Wr) | 3=1 | 4=1D | 5=08 | 6=1 | 7=1 | 8=0 | 9=0 | 10=0 | 11=0 | 12=PLDM "
          "(01) | "
          "13=80 "}},
        {"I3C variant: kind 2 takes the SMBus binding after the broadcast header",
         kMCTPOverI3CCode,
         defaultRanges,
         afterBroadcast(smbusPacket(0x31, 0x10, 0x1D, 0x08, SOM | EOM, {0x01, 0x80})),
         {"k15 @3 | 0=PLDM | 1=31(Wr) | 2=CC=0F, BC=07, SSA=10(MCTP) | 3=1 | 4=1D | 5=08 | 6=1 | 7=1 | 8=0 | "
          "9=0 | 10=0 | 11=0 | 12=PLDM (01) | 13=80 "}},
        {"SMBus variant: kind 1 from the map of the I3C variant does not apply",
         kMCTPOverSMBusCode,
         defaultRanges,
         segment({0x2D << 1, 0x01, 0x1D, 0x08, SOM | EOM, 0x01, 0x80, 0x00}),
         {"k4 @1 | 0=PLDM | 1=2D(Wr) | 3=1 | 4=1D | 5=08 | 6=1 | 7=1 | 8=0 | 9=0 | 10=0 | 11=0 | 12=PLDM "
          "(01) | "
          "13=80 "}},
        {"plain transfer with nine data bytes",
         kMCTPOverSMBusCode,
         endpoint1D,
         segment({0xA0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
         {"k15 @1 | 0=I2C (Static) | 1=50(Wr) | 13=01 02 03 04 05 06 07 08 ..."}},
        {"error names after the body",
         kMCTPOverSMBusCode,
         endpoint1D,
         {S, B(0xA0), B(0x01, 0, 1), B(0x02, 0, 14), P},
         {"k15 @1 | 0=I2C (Static) | 1=50(Wr) | 13=01 02  [PEC,Timeout]"}},
        {"write, repeated START, read: the static address counts at the first START only",
         kMCTPOverSMBusCode,
         endpoint1D,
         {S, B(0xA0), B(0x00), Sr, B(0xA1), B(0x12), B(0x34, 1), P},
         {"k15 @1 | 0=I2C (Static) | 1=50(Wr) | 13=00 ", "k4 @4 | 0=I3C (Private) | 1=50(Rd) | 13=12 34 "}},
        {"ENTDAA read: the bytes re-aligned over their T-bits",
         kMCTPOverSMBusCode,
         endpoint1D,
         {S, B(0xFC), B(0x07), Sr, B(0xFD), B(0x11, 1), B(0x22), B(0x33, 1), B(0x44), B(0x55, 1), B(0x66),
          B(0x77, 1), B(0x88), P},
         {"k3 @1 | 0=I3C (Broadcast) | 1=7E(Wr) | 2=ENTDAA (07)",
          "k3 @4 | 0=I3C (Broadcast) | 1=7E(Rd) | 13=11 91 0C E8 85 5B 31 DF ..."}},
    };
    for (const Case& c : cases) {
        // A new Capture for each case: settings and open messages of one case would otherwise
        // change the next, for instance the type shown for a packet without SOM.
        Capture cap;
        capture(cap, c.code, c.words, c.setup);
        EXPECT_EQ(c.packets, describeAll(cap.packets)) << c.name;
    }
}

// The raw cell: version, counts, header, the bytes, their events, their flags.
TEST(MCTPDecoder, RawTransactionImage) {
    Capture cap;
    // The broadcast header is followed by CCC 8Dh here, so the I3C variant lists it; the table
    // above has the bare header before a repeated START left out in this variant.
    capture(cap, kMCTPOverI3CCode, {S, B(0xFC), B(0x8D, 1), Sr, B(0x3B, 0), B(0x12, 1), B(0x34, 0), P},
            endpoint1D);
    // ASSERT, because both records are read by index below.
    ASSERT_EQ(2u, cap.packets.size());
    // Cell 14 holds the raw image as bytes. Byte 1 is the number of bus bytes n, here 2, and the
    // bus bytes start at offset 11, followed by n event bytes and n flag bytes.
    // PecsAgreeWithCrcmod takes packets out of the image with these two positions, so a change of
    // layout has to reach that test too.
    const QByteArray first = cap.packets.at(0)->cells.value(14).toByteArray();
    EXPECT_EQ("030200000201"
              "0000"
              "06"
              "20"
              "8d"
              "fc8d"
              "3235"
              "0001",
              QByteArray(first.toHex()));
    // After the repeated START: count 1, the direct kind and the CCC kept.
    const QByteArray second = cap.packets.at(1)->cells.value(14).toByteArray();
    EXPECT_EQ("030300000301"
              "0001"
              "06"
              "20"
              "8d"
              "3b1234"
              "323737"
              "000100",
              QByteArray(second.toHex()));
}

// Checks how a capture start copies the stored settings into the tables and the SPDM values the
// decoder works with, replacing numbers outside their range on the way.
TEST(MCTPDecoder, CaptureStartFillsAddressTablesAndSpdmContext) {
    struct Case {
        int code;
        // The stored signature size, hash count and the two extended algorithm counts; context
        // holds what the decoder should make of them, in the same order. Sizes 0 and 600 become
        // 256 while 512 is kept. Hash count 16 becomes 2 while 1 and 15 are kept. For the extended
        // counts -1 and 16 become 1, and 0 and 15 are kept.
        qint32 s, h, a, e;
        // Without an override, an address in the map takes the kind of the variant: 1 under I3C, 2
        // under SMBus.
        int kind1D, kind20; // addressKind of 1Dh (in the map) and 20h (override 2 only)
        int context[4];
    } cases[] = {
        {kMCTPOverI3CCode, 0, 16, -1, 15, 1, 2, {256, 2, 1, 15}},
        {kMCTPOverSMBusCode, 600, 15, 16, 0, 2, 2, {256, 15, 1, 0}},
        {kMCTPOverSMBusCode, 512, 1, 0, -1, 2, 2, {512, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        Capture cap;
        // The setup lambda has to convert to a plain function pointer and so cannot capture c; a
        // static local can be used without a capture. It is assigned on a line of its own because
        // a static initialiser would run in the first pass only, and later cases would then see
        // the first one's values.
        static Case current;
        current = c;
        capture(cap, c.code, {}, [](Capture& cp) {
            MCTPSettings& s = settingsOf(cp);
            endpoint1D(cp);
            s.addrKindOverride[0x20] = 2;
            s.spdmSignatureSize = current.s;
            s.spdmHashCount = current.h;
            s.spdmExtAsymCount = current.a;
            s.spdmExtHashCount = current.e;
        });
        // Unchecked cast, valid because both codes in the table select MCTP protocols.
        auto* d = static_cast<cPAMCTP_FWData*>(cap.instance.decoder);
        EXPECT_EQ(mctpVariantOfCode(c.code), d->transportVariant);
        EXPECT_EQ(c.kind1D, d->addressKind[0x1D]);
        EXPECT_EQ(c.kind20, d->addressKind[0x20]);
        // A kind override alone does not make 20h an endpoint: it has a kind but stays out of the
        // address table.
        EXPECT_EQ(0, d->mctpAddress[0x20]);
        EXPECT_EQ(1, d->mctpAddress[0x1D]);
        // The static I2C map fills customAddrFlags, not mctpAddress, so 50h is known as a device
        // without being taken for an endpoint.
        EXPECT_EQ(0, d->mctpAddress[0x50]);
        EXPECT_EQ(1, d->customAddrFlags[0x50]);
        EXPECT_EQ(0, d->customAddrFlags[0x2C]); // the default ranges are off once a map is set
        EXPECT_EQ(c.context[0], d->spdmSignatureSize);
        EXPECT_EQ(c.context[1], d->spdmHashSize);
        EXPECT_EQ(c.context[2], d->spdmExtAsymCount);
        EXPECT_EQ(c.context[3], d->spdmExtHashCount);
        // None of the settings written above is meant for this value; it is 1 in each of the three
        // cases.
        EXPECT_EQ(1, d->spdmMeasurementSummary);
        // The record keeps what was stored.
        EXPECT_EQ(c.s, settingsOf(cap).spdmSignatureSize);
    }
}

// Reset at every capture start: open messages and detail rows go.
TEST(MCTPDecoder, ResetForgetsOpenMessages) {
    // The packet has SOM but no EOM, so its message is still open when the capture ends, which the
    // first check confirms before the reset.
    Capture cap;
    capture(cap, kMCTPOverSMBusCode, segment(smbusPacket(0x1D, 0x10, 0x1D, 0x08, SOM | 2, {0x05, 0x10})),
            endpoint1D);
    auto* d = static_cast<cPAMCTP_FWData*>(cap.instance.decoder);
    EXPECT_EQ(1, d->openMessages.size());
    // Put in by hand, so that the set is not empty and the check after the reset means something.
    d->expandedRows.insert(7);
    cap.instance.resetInstance();
    EXPECT_TRUE(d->openMessages.isEmpty());
    EXPECT_TRUE(d->expandedRows.isEmpty());
    EXPECT_EQ(0u, d->messageCount);
}

} // namespace

namespace {

// The simulated instrument's MCTP scene through the read queue, in both
// variants, against the records its fixture lists.
class MCTPSimBus : public ::testing::Test {
protected:
    // The environment is set up before the runtime is bound and the device connected. VQ_SIM_WORDS
    // is removed so that a value from the calling shell cannot reach the test. When an ASSERT
    // fails here, googletest skips the test body but still runs TearDown.
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        qunsetenv("VQ_SIM_WORDS");
        ASSERT_TRUE(bindDeviceRuntime());
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    }
    // Undoes SetUp in reverse order: the slot is released while the runtime is still bound, and
    // the variable goes last, so it does not leak into later tests of the process.
    void TearDown() override {
        disconnectDeviceSlot(slot, 0);
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
    }
    // Captures the scene with a fresh instance of the row and decodes it.
    std::vector<std::string> captureAndDecode(int code, Capture& cap) {
        // Comes first because param, the sample rate and the device block below are all taken from
        // the selected protocol.
        cap.instance.selectProtocol(code);
        auto* param = static_cast<cMCTPParam*>(cap.instance.param);
        EXPECT_TRUE(selectDeviceProtocol(slot, code));
        EXPECT_TRUE(callPaSetSampleRate(slot, unsigned(param->sampleRate())));
        void* block = nullptr;
        // The block is allocated by the call and owned by the caller from then on. The checks
        // around the send are EXPECT, so the delete[] below is reached even when one of them
        // fails.
        const int n = cap.instance.buildDeviceConfig(&block);
        EXPECT_EQ(kMCTPDeviceSetupSize, n);
        EXPECT_TRUE(callPaSendCmd(slot, 1, block, n));
        delete[] static_cast<quint8*>(block);
        EXPECT_NE(0, callPaInitReadQueue(slot, 8, 32000));
        Words words;
        // Ends at the third read without data, counted over the whole loop: a read that brings
        // data does not set the counter back.
        for (int empty = 0; empty < 3;) {
            const uint32_t* chunk = nullptr;
            int length = 0;
            callPaReadQueueData(slot, &chunk, &length);
            if (!chunk || length <= 0) {
                ++empty;
                continue;
            }
            // length is in bytes and a word has four. The words are copied out at once, so nothing
            // depends on the chunk after the next read or after the queue is closed.
            words.insert(words.end(), chunk, chunk + length / 4);
        }
        callPaCloseReadQueue(slot);
        static_cast<cPAMCTP_FWData*>(cap.instance.decoder)->setWorkFolder(cap.folder.path());
        // The reset comes before the outputs are attached and before the first block, so decoding
        // starts from a clean state.
        cap.instance.resetInstance();
        cap.instance.attachOutputs(&cap.packets, nullptr, nullptr, &cap.messages);
        // Phase 3 marks the first block and 2 the blocks after it; the call without data below
        // passes 0 to end the capture.
        int phase = 3;
        // Feeding blocks of 2048 words makes the decoder carry its state across calls, since a
        // transfer may be split anywhere. 5000 words go in as 2048, 2048 and 904; the size handed
        // over is in bytes, so 904 words are passed as 3616.
        for (size_t at = 0; at < words.size(); at += 2048) {
            const size_t k = std::min<size_t>(2048, words.size() - at);
            EXPECT_EQ(0, cap.instance.processData(words.data() + at, int(k * 4), phase));
            phase = 2;
        }
        // Has to come before the outputs are detached, so that records the decoder completes only
        // at the end of the capture can still reach them.
        cap.instance.processData(nullptr, 0, 0);
        cap.instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);
        return describeAll(cap.packets);
    }
    // A starting value for TearDown to use when SetUp stops before the connect call, which is
    // given the address of this member.
    int slot = 32;
};

// The fixture's lines of one variant: those after "[<code>]" up to the next
// section.
std::vector<std::string> fixtureSection(const char* section) {
    std::vector<std::string> out;
    bool in = false;
    // A line that begins with '[' is a header and switches collecting on or off, and the
    // comparison includes the brackets. Empty lines and those with '#' in front are skipped. An
    // unknown section gives an empty list, not an error.
    for (const QByteArray& l : sxatest::readFixture("pa/mctp/sim_packets.txt").split('\n')) {
        if (l.startsWith('['))
            in = l == section;
        else if (in && !l.isEmpty() && !l.startsWith('#'))
            out.push_back(l.toStdString());
    }
    return out;
}

TEST_F(MCTPSimBus, EachVariantListsItsPackets) {
    struct Case {
        int code;
        const char* section;
    } cases[] = {{kMCTPOverSMBusCode, "[SMBus]"}, {kMCTPOverI3CCode, "[I3C]"}};
    for (const Case& c : cases) {
        Capture cap;
        const std::vector<std::string> expected = fixtureSection(c.section);
        // Without this check a misspelt section name would compare an empty list with the packets,
        // and would pass if the capture gave none either.
        ASSERT_FALSE(expected.empty()) << c.section;
        EXPECT_EQ(expected, captureAndDecode(c.code, cap)) << c.section;
    }
}

// Every SMBus-binding packet of the scene carries the PEC that crcmod
// computes, except the one made bad on purpose.
TEST_F(MCTPSimBus, PecsAgreeWithCrcmod) {
    Capture cap;
    // Called for the records it leaves in cap; the text lines it returns are not needed here.
    captureAndDecode(kMCTPOverSMBusCode, cap);
    QStringList packets;
    for (quint64 i = 0; i < cap.packets.size(); ++i) {
        const PAReportRecord& r = *cap.packets.at(i);
        // Cell 2 also holds the CCC name of broadcast records, such as "RSTDAA (06)", so the
        // prefix is what tells an SMBus binding cell apart.
        if (!r.cells.value(2).toString().startsWith(QLatin1String("CC=")))
            continue;
        const QByteArray raw = r.cells.value(14).toByteArray();
        // at() gives a char, which may be signed; without the cast a count of 128 or more would
        // turn negative, and mid() with a negative length returns all the rest of the image.
        const int n = quint8(raw.at(1));
        packets << QString::fromLatin1(raw.mid(11, n).toHex());
    }
    // Nine SMBus packets and the I3C write after the broadcast header, which
    // this variant reads with the SMBus binding.
    ASSERT_EQ(10, packets.size());
    QProcess p;
    // 107h is the polynomial x^8 + x^2 + x + 1 with its top bit written out, the CRC-8 of the
    // SMBus PEC, starting from 0. It runs over all bytes but the last, the address byte included,
    // and the result must equal the last one. Each packet is one hexadecimal argument and yields
    // one line of output.
    p.start(QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                              : QStringLiteral("python3"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("import crcmod,sys\nf=crcmod.mkCrcFun(0x107, initCrc=0, rev=False)\n"
                                       "for h in sys.argv[1:]:\n b=bytes.fromhex(h)\n"
                                       " print('good' if f(b[:-1])==b[-1] else 'bad')")} +
                packets);
    // Any failure to run the script, such as a missing interpreter or module or a timeout of 30
    // seconds, skips the test instead of failing it.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        GTEST_SKIP() << "python3-crcmod is not installed";
    // trimmed() removes the final newline, which would otherwise add an empty verdict and upset
    // the size check.
    const QStringList verdicts =
        QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(packets.size(), verdicts.size());
    // Verdicts come in the order of the arguments. The packet with the wrong PEC is known by its
    // first byte, 90h, a write to address 48h; another packet to that address in the scene would
    // be expected bad as well.
    for (int i = 0; i < packets.size(); ++i)
        EXPECT_EQ(packets[i].startsWith(QLatin1String("90")) ? "bad" : "good", verdicts[i].toStdString())
            << packets[i].toStdString();
}

} // namespace
