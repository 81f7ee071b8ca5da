// The DALI word-stream decoder on hand-made device words: one table of
// frames and the records (and their order) they must give. At 1 MHz one
// tick is 1 us (1,000,000 ps); at 1000 bit/s the time-out closes a frame
// 1,020,000 ticks after the last frame ended.
#include "DALIWordsSupport.h"

#include "engine/pa/protocols/dali/cDALIParam.h"

#include <gtest/gtest.h>

using namespace dalitest;

namespace {

// One table row: the device words and the record texts they must give, in order. In a text, t is
// the start time in ps, d the frame bytes in hexadecimal and e the error texts. A line break
// inside a description appears as |, so an answer of YES, line break, (0xFFh) reads YES|(0xFFh).
struct Case {
    const char* name;
    Words words;
    std::vector<std::string> records;
};

const std::vector<Case>& cases() {
    // Times add up over the T words: T(100), T(100), T(30) start frames at 100, 200 and 230 ticks,
    // hence t=230000000 for the last. In the time-out row the second N comes 1,100,000 ticks after
    // the first frame, past the limit of 1,020,000, and closes it. The byte 0B then starts at 100
    // + 1,000,000 + 100,000 + 1,000 = 1,101,100 ticks, and the late 05 still joins it as 0B05.
    static const std::vector<Case> c = {
        {"broadcast arc power",
         {T(100), B(0xFE), T(8), B(0x00, true)},
         {"t=100000000 k=6 d=FE00 y=Broadcast a=all c=Arc power level = 0"}},
        {"short address command, answer described through it",
         {T(100), B(0x0B), B(0x05, true), T(100), B(0x0B), B(0x92, true), T(30), B(0xFF, true)},
         {"t=100000000 k=9 d=0B05 y=Short Address a=5 c=5_RECALL MAX LEVEL",
          "t=200000000 k=9 d=0B92 y=Short Address a=5 c=146_QUERY LAMP FAILURE",
          "t=230000000 k=8 d=FF c=YES|(0xFFh)"}},
        {"group command and broadcast command",
         {T(10), B(0x83), B(0x10, true), T(10), B(0xFF), B(0x99, true), T(10), B(0x06, true)},
         {"t=10000000 k=9 d=8310 y=Group (131) a=1 c=16_GO TO SCENE 0",
          "t=20000000 k=6 d=FF99 y=Broadcast a=all c=153_QUERY DEVICE TYPE",
          "t=30000000 k=8 d=06 c=device for light-emitting diodes (LED) |(0x06h)"}},
        {"special commands: codes 267 and 268 halve the data byte, the answer goes by the code",
         {T(10), B(0xB7), B(0x0B, true), T(10), B(0xA5), B(0x00, true), T(10), B(0xB9), B(0x0B, true), T(10),
          B(0xFF, true)},
         {"t=10000000 k=13 d=B70B y=Special CMD c=267_PROGRAM SHORT ADDRESS = 5(05h)",
          "t=20000000 k=13 d=A500 y=Special CMD c=258_INITIALISE = 0(00h)",
          "t=30000000 k=13 d=B90B y=Special CMD c=268_VERIFY SHORT ADDRESS = 5(05h)",
          "t=40000000 k=8 d=FF c=YES|(0xFFh)"}},
        {"unknown command keeps the last command",
         {T(10), B(0x0B), B(0x92, true), T(10), B(0xA0), B(0x05, true), T(10), B(0x00, true)},
         {"t=10000000 k=9 d=0B92 y=Short Address a=5 c=146_QUERY LAMP FAILURE",
          "t=20000000 k=6 d=A005 y=Unknown CMD", "t=30000000 k=8 d=00 c=NO|(0x00h)"}},
        {"24-bit special, device, instance and undecoded frames; the answer after them reads command 0",
         {T(10), B(0xC7), B(0x12), B(0x34, true), T(10), B(0x03),      B(0xFE), B(0x00, true),
          T(10), B(0xC1), B(0x30), B(0x05, true), T(10), B(0x05),      B(0x20), B(0x8C, true),
          T(10), B(0xA0), B(0xFE), B(0x00, true), T(10), B(0xC5),      B(0x03), B(0x07, true),
          T(10), B(0x91), B(0xFE), B(0x0F, true), T(10), B(0x2A, true)},
         {"t=10000000 k=13 d=C71234 y=Special CMD c=DTR1 = 18, DTR0 = 52",
          "t=20000000 k=9 d=03FE00 y=Short Address a=1 c=IDENTIFY DEVICE",
          "t=30000000 k=13 d=C13005 y=Special CMD c=DTR0 (DATA) = 5(05h)",
          "t=40000000 k=9 d=05208C y=Short Address a=2 c=140_QUERY INPUT VALUE = 32",
          "t=50000000 k=0 d=A0FE00 c=IDENTIFY DEVICE",
          "t=60000000 k=13 d=C50307 y=Special CMD c=DIRECT WRITE MEMORY (offset = 3, ,data = 7",
          "t=70000000 k=9 d=91FE0F y=Group (145) a=8", "t=80000000 k=8 d=2A c=Res = 42(0x2Ah)"}},
        {"error codes join the frame and their texts run together",
         {T(10), B(0x0B), B(0x05, true, 2), T(10), B(0xC7, false, 1), B(0x12), B(0x34, true, 2), T(10),
          B(0xFF, true, 3)},
         {"t=10000000 k=6 d=0B05 y=Short Address a=5 c=5_RECALL MAX LEVEL e=Forward Frame",
          "t=20000000 k=6 d=C71234 y=Special CMD c=DTR1 = 18, DTR0 = 52 e=Frame SizeForward Frame",
          "t=30000000 k=6 d=FF c=Res = 255(0xFFh) e=Backward Frame"}},
        {"four bytes, an end mark alone and one closing a frame",
         {T(10), B(1), B(2), B(3), B(4, true), T(10), E(), T(10), B(0xFE), B(0x10), T(5), E(true)},
         {"t=30000000 k=6 d=FE10 y=Broadcast a=all c=Arc power level = 16"}},
        {"a frame with the start time of the last one written is dropped; the first at time 0 is kept",
         {B(0xFE), B(0x00, true), B(0xFE), B(0x01, true), T(10), B(0xFE), B(0x02, true)},
         {"t=0 k=6 d=FE00 y=Broadcast a=all c=Arc power level = 0",
          "t=10000000 k=6 d=FE02 y=Broadcast a=all c=Arc power level = 2"}},
        {"time-out: a late word closes the pending frame, its byte joins it",
         {T(100), B(0x7F), T(1000000), N(), T(100000), N(), T(1000), B(0x0B), T(1100000), B(0x05)},
         {"t=100000000 k=8 d=7F c=Res = 127(0x7Fh)",
          "t=1101100000000 k=9 d=0B05 y=Short Address a=5 c=5_RECALL MAX LEVEL"}},
    };
    return c;
}

TEST(DALIDecoder, FramesGiveTheirRecords) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The chunk argument must not alter the result: one expected list serves all three values,
        // so an open frame has to survive from one hand-over of words to the next.
        for (int chunk : {1, 3, 64}) {
            // A new instance per run keeps the last command and the last written start time of one
            // run out of the next.
            PAProtocolInstance instance;
            createDALI(instance);
            EXPECT_EQ(c.records, decode(instance, c.words, chunk)) << "chunk " << chunk;
        }
    }
}

// With an end mark on the second byte these words would give the short address record 0B05; here
// neither a mark nor a later word follows, so no record is due.
TEST(DALIDecoder, FrameLeftOpenAtTheEndWritesNothing) {
    PAProtocolInstance instance;
    createDALI(instance);
    EXPECT_TRUE(decode(instance, {T(10), B(0x0B), B(0x05)}).empty());
}

TEST(DALIDecoder, WithoutDataRateOnlyEndMarksCloseFrames) {
    PAProtocolInstance instance;
    createDALI(instance);
    // A rate of 0 leaves no bit time from which a time-out could be worked out.
    settingsOf(instance).header.dataRate = 0;
    // T(0x1FFFFFFF) is 536,870,911 ticks, far beyond the time-out at 1000 bit/s, yet 05 joins FE
    // in one frame that keeps its start at 100 ticks.
    EXPECT_EQ((std::vector<std::string>{"t=100000000 k=6 d=FE05 y=Broadcast a=all c=Arc power level = 5"}),
              decode(instance, {T(100), B(0xFE), T(0x1FFFFFFF), N(), B(0x05, true)}));
}

TEST(DALIDecoder, CaptureStartForgetsTheLastCommandAndOpenFrame) {
    PAProtocolInstance instance;
    createDALI(instance);
    // Leaves two things behind: 146 as the last command and an unclosed 0B. The records returned
    // here are not looked at.
    decode(instance, {T(10), B(0x0B), B(0x92, true), T(10), B(0x0B)});
    // Had either been kept, the answer would read YES|(0xFFh) or the frame 0BFF. The start time of
    // 10 ticks shows that the clock begins anew as well.
    EXPECT_EQ((std::vector<std::string>{"t=10000000 k=8 d=FF c=Res = 255(0xFFh)"}),
              decode(instance, {T(10), B(0xFF, true)}));
}

} // namespace
