// The tunnels of LTPI Default I/O frames on hand-made frames: I2C/SMBus code
// pairs, UART line samples and GPIO words, in both display modes, and the
// two statistics trees.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSharedOps.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/ltpi/LTPINames.h"
#include "engine/pa/protocols/ltpi/LTPIOpsRow.h"
#include "engine/pa/protocols/ltpi/LTPITunnels.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "engine/pa/protocols/ltpi/cLTPIStat.h"
#include "engine/pa/protocols/ltpi/cPALTPI_FWData.h"

#include <QByteArray>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr quint64 kPeriod = 1000000; // 1 us between Default I/O frames

// What both lanes send in one frame period: lane 1 first, lane 0 a tenth of
// a period later.
struct Step {
    quint8 code[2][6] = {};
    int uart[2][2] = {{1, 1}, {1, 1}}; // [lane][uart] line level
    int rts[2][2] = {};
    quint16 ll[2] = {};
    quint16 nl[2] = {};
    int fc = -1; // -1: the step number
};

struct Scene {
    std::vector<Step> steps;
    int channel = 0;

    Step& add() {
        steps.push_back(steps.empty() ? Step() : steps.back());
        steps.back().fc = -1;
        return steps.back();
    }
    // One I2C code pair on the channel, shown by `times` frames.
    void pair(int a, int b, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Step& s = add();
            s.code[0][channel] = quint8(a);
            s.code[1][channel] = quint8(b);
        }
    }
    // A bit driven by the controller (lane 0) or the target (lane 1), then
    // the neutral pair that lets the next bit count.
    void bit(bool controller, int v, int times = 1) {
        if (controller)
            pair(v ? 7 : 6, 5, times);
        else
            pair(5, v ? 7 : 6, times);
        pair(5, 5);
    }
    void byte(bool controller, int v, int bits = 8, int times = 1) {
        for (int i = bits - 1; i >= 0; --i)
            bit(controller, (v >> i) & 1, times);
    }
    void start() { pair(1, 2); }
    void stop() {
        pair(3, 4);
        pair(0, 0);
    }
    // Address, R/W and the target's acknowledge.
    void address(int a, bool read, bool nack = false, int times = 1) {
        byte(true, a, 7, times);
        bit(true, read, times);
        bit(false, nack, times);
    }
    void write(int v, bool nack = false) {
        byte(true, v);
        bit(false, nack);
    }
    void read(int v, bool nack = false) {
        byte(false, v);
        bit(true, nack);
    }
    // UART characters on lane 0: frames per bit, then idle.
    void uart(int u, const std::vector<int>& levels) {
        for (int l : levels)
            add().uart[0][u] = l;
    }
    void idle(int n) {
        for (int i = 0; i < n; ++i) {
            Step& s = add();
            s.uart[0][0] = s.uart[0][1] = 1;
        }
    }
};

// Line levels of characters at spb frames a bit, idle high.
std::vector<int> uartLevels(const std::vector<int>& chars, int spb, int dataBits = 8, int parity = 0,
                            int stopBits = 1, int breakStopOf = -1, int badParityOf = -1) {
    std::vector<int> out;
    const auto bitN = [&](int v) { out.insert(out.end(), size_t(spb), v); };
    for (size_t k = 0; k < chars.size(); ++k) {
        const int c = chars[k];
        bitN(0);
        int ones = 0;
        for (int i = 0; i < dataBits; ++i) {
            bitN((c >> i) & 1);
            ones += (c >> i) & 1;
        }
        if (parity) {
            int p = parity == 1 ? !(ones & 1) : parity == 2 ? (ones & 1) : parity == 3 ? 1 : 0;
            if (int(k) == badParityOf)
                p = !p;
            bitN(p);
        }
        for (int s = 0; s < stopBits; ++s)
            bitN(int(k) == breakStopOf ? 0 : 1);
    }
    return out;
}

struct Case {
    const char* name;
    int mode;                                   // 1 Combined, 2 Separate
    std::function<void(LTPISettingsBlob&)> set; // may be empty
    std::function<void(Scene&)> build;
    int channel; // the tunnel channel whose records are compared
    std::vector<std::string> expected;
};

struct TunnelRig {
    TunnelRig() {
        ltpiCreateInstance(&instance, kLTPIProtocolCode);
        protocolAttachOutputs(&instance, &mainList, nullptr, nullptr, &second);
        settings().uartBaud = 115200; // 9 frames a bit at 1 us
    }
    LTPISettingsBlob& settings() { return static_cast<cLTPIParam*>(instance.param)->blob(); }
    cPALTPI_FWData* decoder() { return static_cast<cPALTPI_FWData*>(instance.decoder); }
    cLTPIStat* stat2() { return static_cast<cLTPIStat*>(instance.stat2); }

    void frame(int lane, const Step& s, int k, quint64 t) {
        quint8 f[16] = {0xFC, 0x00};
        f[2] = quint8(s.fc >= 0 ? s.fc : k);
        f[3] = quint8(s.ll[lane]);
        f[4] = quint8(s.ll[lane] >> 8);
        f[5] = quint8(s.nl[lane]);
        f[6] = quint8(s.nl[lane] >> 8);
        for (int u = 0; u < 2; ++u)
            f[7] |= quint8(((s.uart[lane][u] ? 7 : 0) | (s.rts[lane][u] ? 8 : 0)) << (4 * u));
        for (int c = 0; c < 6; ++c)
            f[8 + c / 2] |= quint8((s.code[lane][c] & 15) << (4 * (c & 1)));
        decoder()->decodeTunnels(lane, f, t);
    }
    void play(const Scene& scene) {
        for (size_t k = 0; k < scene.steps.size(); ++k) {
            frame(1, scene.steps[k], int(k), k * kPeriod + kPeriod);
            frame(0, scene.steps[k], int(k), k * kPeriod + kPeriod + kPeriod / 10);
        }
        decoder()->finishCapture();
    }
    static QString cellText(const PAReportRecord& r, int cell) {
        const QByteArray b = r.cells.value(cell).toByteArray();
        return ltpiDescribeRawData(&b);
    }
    // "@<frame period> <Dir> <Event> | <value> | <status> | k<kind>".
    std::vector<std::string> lines(int channel) const {
        std::vector<std::string> out;
        for (quint64 i = 0; i < second.size(); ++i) {
            const PAReportRecord& r = *second.at(i);
            if (r.cells.toInt(0) != 16 + channel)
                continue;
            const QString line = QStringLiteral("@%1 %2 %3 | %4 | %5 | k%6")
                                     .arg(r.timestamp / kPeriod - 1)
                                     .arg(ltpiCodeText(r.cells.toInt(1)), ltpiCodeText(r.cells.toInt(2)),
                                          cellText(r, 3), cellText(r, 4))
                                     .arg(r.kind);
            out.push_back(line.toStdString());
        }
        return out;
    }
    QByteArray raw(int channel, int n) const {
        int seen = 0;
        for (quint64 i = 0; i < second.size(); ++i) {
            const PAReportRecord& r = *second.at(i);
            if (r.cells.toInt(0) == 16 + channel && seen++ == n)
                return r.cells.value(5).toByteArray().toHex(' ').toUpper();
        }
        return QByteArray();
    }

    PAProtocolInstance instance;
    PARecordList mainList;
    PARecordList second;
};

struct LTPITunnels : TunnelRig, ::testing::Test {};

void writeTransfer(Scene& s) {
    s.start();
    s.address(0x50, false);
    s.write(0x12);
    s.stop();
}

void secondNack(Scene& s) {
    s.start();
    s.address(0x3C, false);
    s.write(0xA0);
    s.write(0x0B, true);
    s.stop();
}

void repeatedStart(Scene& s) {
    s.start();
    s.address(0x50, false);
    s.write(0x00);
    s.start();
    s.address(0x50, true);
    s.read(0x7E, true);
    s.stop();
}

void captureEnd(Scene& s) {
    s.start();
    s.address(0x51, false);
    s.write(0x99);
}

const Case kI2cCases[] = {
    {"WriteCombined",
     1,
     {},
     writeTransfer,
     0,
     {"@0 C->T Write | S | 0X50 W | [12] | P | OK | ACK | 1 data byte | STOP | 2 ACK events | k4"}},
    {"WriteSeparate",
     2,
     {},
     writeTransfer,
     0,
     {"@0 C->T Address | S | 0X50 W | OK | ACK | k4", "@33 C->T Data[0] | 0X12 | OK | ACK | k4",
      "@37 Bus STOP | P | 1 byte | OK | transaction boundary | k15"}},
    {"EachBitShownByThreeFramesOnChannel3",
     1,
     {},
     [](Scene& s) {
         s.channel = 3;
         s.start();
         s.address(0x50, false, false, 3);
         s.byte(true, 0x12, 8, 3);
         s.bit(false, 0, 3);
         s.stop();
     },
     3,
     {"@0 C->T Write | S | 0X50 W | [12] | P | OK | ACK | 1 data byte | STOP | 2 ACK events | k4"}},
    {"ReadEndedByNackCombined",
     1,
     {},
     [](Scene& s) {
         s.start();
         s.address(0x50, true);
         s.read(1);
         s.read(2);
         s.read(3, true);
         s.stop();
     },
     0,
     {"@0 T->C Read | S | 0X50 R | [01 02 03] | P | OK | NACK(end, normal) | 3 data bytes | STOP | 4 ACK "
      "events | k3"}},
    {"ReadEndedByNackSeparate",
     2,
     {},
     [](Scene& s) {
         s.start();
         s.address(0x50, true);
         s.read(1);
         s.read(2, true);
         s.stop();
     },
     0,
     {"@0 T->C Address | S | 0X50 R | OK | ACK | k3", "@33 T->C Data[0] | 0X01 | OK | ACK | k3",
      "@51 T->C Data[1] | 0X02 | OK | NACK(end, normal) | k3",
      "@55 Bus STOP | P | 2 bytes | OK | transaction boundary | k15"}},
    {"AddressNack",
     1,
     {},
     [](Scene& s) {
         s.start();
         s.address(0x3C, false, true);
         s.stop();
     },
     0,
     {"@0 C->T Write | S | 0X3C W | P | ERROR | NACK at address | 0 data bytes | STOP | 1 ACK event | k0"}},
    {"SecondWrittenByteNackSeparate",
     2,
     {},
     secondNack,
     0,
     {"@0 C->T Address | S | 0X3C W | OK | ACK | k4", "@33 C->T Data[0] | 0XA0 | OK | ACK | k4",
      "@51 C->T Data[1] | 0X0B | ERROR | NACK | k0",
      "@55 Bus STOP | P | 2 bytes | OK | transaction boundary | k15"}},
    {"SecondWrittenByteNackCombined",
     1,
     {},
     secondNack,
     0,
     {"@0 C->T Write | S | 0X3C W | [A0 0B] | P | ERROR | NACK at data[1] | 2 data bytes | STOP | 3 ACK "
      "events | k0"}},
    {"RepeatedStartSeparate",
     2,
     {},
     repeatedStart,
     0,
     {"@0 C->T Address | S | 0X50 W | OK | ACK | k4", "@33 C->T Data[0] | 0X00 | OK | ACK | k4",
      "@37 Bus Repeated START | Sr | 1 byte | OK | transaction boundary | k15",
      "@37 T->C Address | S | 0X50 R | OK | ACK | k3",
      "@70 T->C Data[0] | 0X7E | OK | NACK(end, normal) | k3",
      "@74 Bus STOP | P | 1 byte | OK | transaction boundary | k15"}},
    {"RepeatedStartCombined",
     1,
     {},
     repeatedStart,
     0,
     {"@0 C->T Write | S | 0X50 W | [00] | Sr | OK | ACK | 1 data byte | Repeated START | 2 ACK events | k4",
      "@37 T->C Read | S | 0X50 R | [7E] | P | OK | NACK(end, normal) | 1 data byte | STOP | 2 ACK events "
      "| k3"}},
    {"CaptureEndSeparate",
     2,
     {},
     captureEnd,
     0,
     {"@0 C->T Address | S | 0X51 W | OK | ACK | k4", "@33 C->T Data[0] | 0X99 | OK | ACK | k4",
      "@35 Bus Capture End | END | 1 byte | OK | transaction boundary | k15"}},
    {"CaptureEndCombined",
     1,
     {},
     captureEnd,
     0,
     {"@0 C->T Write | S | 0X51 W | [99] | END | OK | ACK | 1 data byte | Capture end | 2 ACK events | k4"}},
    {"TwentyBytesOnChannel5",
     1,
     {},
     [](Scene& s) {
         s.channel = 5;
         s.start();
         s.address(0x10, false);
         for (int i = 0; i < 20; ++i)
             s.write(i);
         s.stop();
     },
     5,
     {"@0 C->T Write | S | 0X10 W | [00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ... +4] | P | OK | ACK "
      "| 20 data bytes | STOP | 21 ACK events | k4"}},
    {"StopWithoutStartAndNoAddress",
     1,
     {},
     [](Scene& s) {
         s.stop();
         s.start();
         s.stop();
     },
     0,
     {}},
};

// 115200 baud at 1 us: 9 frames a bit.
const Case kUartCases[] = {
    {"BurstCombined",
     1,
     {},
     [](Scene& s) {
         s.idle(2);
         s.uart(0, uartLevels({'A', 'B'}, 9));
         s.idle(200);
     },
     7,
     {"@87 Tx Data Burst | HEX [41 42] | ASCII \"AB\" | OK | 2 bytes | 115200 baud 8N1 | k4"}},
    {"BytesSeparate",
     2,
     {},
     [](Scene& s) {
         s.idle(2);
         s.uart(0, uartLevels({'A', 0x07}, 9));
         s.idle(20);
     },
     7,
     {"@87 Tx Data Byte | 0x41 'A' | OK | 115200 baud 8N1 | k4",
      "@177 Tx Data Byte | 0x07 '.' | OK | 115200 baud 8N1 | k4"}},
    {"FramingErrorSplitsTheBurst",
     1,
     {},
     [](Scene& s) {
         s.idle(2);
         // The broken stop bit holds the line low: the receiver waits for
         // idle before the next start bit.
         s.uart(0, uartLevels({'A', 'B'}, 9, 8, 0, 1, 1));
         s.idle(20);
         s.uart(0, uartLevels({'C'}, 9));
         s.idle(200);
     },
     7,
     {"@87 Tx Data Burst | HEX [41] | ASCII \"A\" | OK | 1 byte | 115200 baud 8N1 | k4",
      "@177 Tx Data Burst | HEX [42] | ASCII \"B\" | ERROR | Framing ERR | 1 byte | 115200 baud 8N1 | k0",
      "@287 Tx Data Burst | HEX [43] | ASCII \"C\" | OK | 1 byte | 115200 baud 8N1 | k4"}},
    {"IdleLowLineOnUart1",
     2,
     [](LTPISettingsBlob& b) { b.uartIdlePolarity = 0; },
     [](Scene& s) {
         for (int i = 0; i < 3; ++i)
             s.add().uart[0][1] = 0;
         std::vector<int> levels = uartLevels({'Z'}, 9);
         for (int& l : levels)
             l = !l;
         s.uart(1, levels);
         for (int i = 0; i < 20; ++i)
             s.add().uart[0][1] = 0;
     },
     8,
     {"@88 Tx Data Byte | 0x5A 'Z' | OK | 115200 baud 8N1 | k4"}},
    {"FortyBytesAre32Then8",
     1,
     {},
     [](Scene& s) {
         s.idle(2);
         std::vector<int> chars;
         for (int i = 0; i < 40; ++i)
             chars.push_back('a' + i % 26);
         s.uart(0, uartLevels(chars, 9));
         s.idle(200);
     },
     7,
     {"@87 Tx Data Burst | HEX [61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 "
      "7A 61 62 63 64 65 66] | ASCII \"abcdefghijklmnopqrstuvwxyzabcdef\" | OK | 32 bytes | 115200 baud 8N1 "
      "| k4",
      "@2967 Tx Data Burst | HEX [67 68 69 6A 6B 6C 6D 6E] | ASCII \"ghijklmn\" | OK | 8 bytes | 115200 baud "
      "8N1 | k4"}},
    {"RtsToggleWritesTheBurstFirst",
     1,
     {},
     [](Scene& s) {
         s.idle(2);
         s.uart(0, uartLevels({'x'}, 9));
         s.add().rts[0][0] = 1;
         s.idle(200);
     },
     7,
     {"@87 Tx Data Burst | HEX [78] | ASCII \"x\" | OK | 1 byte | 115200 baud 8N1 | k4",
      "@92 Tx Flow Control | High | OK | RTS/CTS | 115200 baud 8N1 | k4"}},
    {"BitClockJustBelowTwoFramesWarnsOnce",
     1,
     [](LTPISettingsBlob& b) { b.uartBaud = 921600; },
     [](Scene& s) { s.idle(40); },
     7,
     {"@11 Rx Decode Status | Byte reconstruction unavailable | OK | WARN | bit clock unavailable | 921600 "
      "baud 8N1 | k6",
      "@11 Tx Decode Status | Byte reconstruction unavailable | OK | WARN | bit clock unavailable | 921600 "
      "baud 8N1 | k6"}},
    {"BitClockOfTwoFramesDecodes",
     2,
     [](LTPISettingsBlob& b) { b.uartBaud = 500000; },
     [](Scene& s) {
         s.idle(2);
         s.uart(0, uartLevels({'k'}, 2));
         s.idle(10);
     },
     7,
     {"@21 Tx Data Byte | 0x6B 'k' | OK | 500000 baud 8N1 | k4"}},
    {"NineDataBitsAreData",
     1,
     [](LTPISettingsBlob& b) { b.uartDataBits = 9; },
     [](Scene& s) {
         s.idle(2);
         s.uart(0, uartLevels({0x1A5, 0x041}, 9, 9));
         s.idle(200);
     },
     7,
     {"@96 Tx Data Burst | HEX [1A5] | ASCII \".\" | OK | 1 byte | 115200 baud 9N1 | k4",
      "@195 Tx Data Burst | HEX [041] | ASCII \"A\" | OK | 1 byte | 115200 baud 9N1 | k4"}},
    {"CutAfterItsDataBitsAtTheEnd",
     2,
     {},
     [](Scene& s) {
         s.idle(2);
         std::vector<int> l = uartLevels({'Q'}, 9);
         l.resize(l.size() - 8); // the stop bit's middle is not reached
         s.uart(0, l);
     },
     7,
     {"@83 Tx Data Byte | 0x51 'Q' | WARN | stop bit not captured | 115200 baud 8N1 | k6"}},
};

// Lane 0: LL 1 -> 3, then NL[0] 0 -> 0x100, slices 1 and 2 new (the
// second with nine LL bits changed), NL[0] back to 0.
void gpioChanges(Scene& s) {
    s.add().ll[0] = 0x0001;
    s.steps.back().fc = 0;
    const auto step = [&](int fc, quint16 ll, quint16 nl) {
        Step& a = s.add();
        a.fc = fc;
        a.ll[0] = ll;
        a.nl[0] = nl;
    };
    step(0, 0x0003, 0);
    step(0, 0x0003, 0x0100);
    step(1, 0x0003, 0x0100);
    step(1, 0x0003, 0x0100);
    step(2, 0x01FC, 0x0100);
    step(0, 0x01FC, 0x0000);
}

const Case kGpioCases[] = {
    {"BaselineCombined",
     1,
     {},
     [](Scene& s) {
         Step& a = s.add();
         a.ll[0] = 0x0001;
         a.fc = 0;
     },
     6,
     {"@0 Rx GPIO State | LL 0X0000 -> 0X0000 | NL[0] 0X0000 -> 0X0000 | OK | Frame #0 | new baseline | k3",
      "@0 Tx GPIO State | LL 0X0001 -> 0X0001 | NL[0] 0X0000 -> 0X0000 | OK | Frame #0 | new baseline | k4"}},
    {"BaselineSeparate",
     2,
     {},
     [](Scene& s) {
         Step& a = s.add();
         a.ll[0] = 0x0001;
         a.ll[1] = 0x8000;
         a.fc = 0;
     },
     6,
     {"@0 Rx LL Initial | 0X8000 | OK | Frame #0 | baseline | k3",
      "@0 Rx NL Initial | NL[0] = 0X0000 | OK | Frame #0 | baseline | k3",
      "@0 Tx LL Initial | 0X0001 | OK | Frame #0 | baseline | k4",
      "@0 Tx NL Initial | NL[0] = 0X0000 | OK | Frame #0 | baseline | k4"}},
    {"ChangesCombined",
     1,
     {},
     gpioChanges,
     6,
     {"@0 Rx GPIO State | LL 0X0000 -> 0X0000 | NL[0] 0X0000 -> 0X0000 | OK | Frame #0 | new baseline | k3",
      "@0 Tx GPIO State | LL 0X0001 -> 0X0001 | NL[0] 0X0000 -> 0X0000 | OK | Frame #0 | new baseline | k4",
      "@1 Tx GPIO Change | LL 0X0001 -> 0X0003 | NL[0] 0X0000 -> 0X0000 | OK | Frame #0 | LL: bit1↑ | k4",
      "@2 Tx GPIO Change | LL 0X0003 -> 0X0003 | NL[0] 0X0000 -> 0X0100 | OK | Frame #0 | NL: bit8↑ | k4",
      "@5 Tx GPIO Change | LL 0X0003 -> 0X01FC | NL[2] 0X0100 -> 0X0100 | OK | Frame #2 | NL new slice "
      "baseline | LL: CHANGED 0X01FF | k4",
      "@6 Tx GPIO Change | LL 0X01FC -> 0X01FC | NL[0] 0X0100 -> 0X0000 | OK | Frame #0 | NL: bit8↓ | k4"}},
    {"ChangesSeparate",
     2,
     {},
     gpioChanges,
     6,
     {"@0 Rx LL Initial | 0X0000 | OK | Frame #0 | baseline | k3",
      "@0 Rx NL Initial | NL[0] = 0X0000 | OK | Frame #0 | baseline | k3",
      "@0 Tx LL Initial | 0X0001 | OK | Frame #0 | baseline | k4",
      "@0 Tx NL Initial | NL[0] = 0X0000 | OK | Frame #0 | baseline | k4",
      "@1 Tx LL Change | 0X0001 -> 0X0003 | OK | Frame #0 | bit1↑ | k4",
      "@2 Tx NL Change | NL[0] 0X0000 -> 0X0100 | OK | Frame #0 | bit8↑ | k4",
      "@5 Tx LL Change | 0X0003 -> 0X01FC | OK | Frame #2 | CHANGED 0X01FF | k4",
      "@6 Tx NL Change | NL[0] 0X0100 -> 0X0000 | OK | Frame #0 | bit8↓ | k4"}},
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

struct LTPITunnelCase : LTPITunnels, ::testing::WithParamInterface<Case> {};

TEST_P(LTPITunnelCase, Records) {
    const Case& c = GetParam();
    settings().tunnelDisplayMode = c.mode;
    if (c.set)
        c.set(settings());
    Scene scene;
    c.build(scene);
    play(scene);
    EXPECT_EQ(lines(c.channel), c.expected);
}

INSTANTIATE_TEST_SUITE_P(I2c, LTPITunnelCase, ::testing::ValuesIn(kI2cCases), caseName);
INSTANTIATE_TEST_SUITE_P(Uart, LTPITunnelCase, ::testing::ValuesIn(kUartCases), caseName);
INSTANTIATE_TEST_SUITE_P(Gpio, LTPITunnelCase, ::testing::ValuesIn(kGpioCases), caseName);

TEST_F(LTPITunnels, EachParityOnGoodAndBadBits) {
    settings().tunnelDisplayMode = 2;
    const char letters[] = "NOEMS";
    for (int parity = 1; parity <= 4; ++parity)
        for (int bad = 0; bad < 2; ++bad) {
            TunnelRig run;
            run.settings().tunnelDisplayMode = 2;
            run.settings().uartParity = parity;
            Scene scene;
            scene.idle(2);
            scene.uart(0, uartLevels({'a'}, 9, 8, parity, 1, -1, bad ? 0 : -1));
            scene.idle(5);
            run.play(scene);
            const std::string config = std::string("115200 baud 8") + letters[parity] + "1";
            const std::string expected =
                bad ? "@96 Tx Data Byte | 0x61 'a' | ERROR | Parity ERR | " + config + " | k0"
                    : "@96 Tx Data Byte | 0x61 'a' | OK | " + config + " | k4";
            EXPECT_EQ(run.lines(7), std::vector<std::string>{expected}) << parity << " " << bad;
        }
}

TEST_F(LTPITunnels, OpenBurstsAreWrittenOldestFirstAtTheEnd) {
    // UART1 on lane 0 starts first, UART0 on lane 1 a character later; a
    // character of UART0 on lane 0 is cut after its data bits.
    Scene scene;
    scene.idle(2);
    const std::vector<int> early = uartLevels({'1'}, 9), late = uartLevels({'2'}, 9);
    std::vector<int> cut = uartLevels({'3'}, 9);
    cut.resize(cut.size() - 8);
    for (size_t k = 0; k < 200; ++k) {
        Step& st = scene.add();
        st.uart[0][1] = k < early.size() ? early[k] : 1;
        st.uart[1][0] = k >= 20 && k - 20 < late.size() ? late[k - 20] : 1;
        st.uart[0][0] = k >= 120 && k - 120 < cut.size() ? cut[k - 120] : 1;
    }
    play(scene);
    std::vector<std::string> all;
    for (int ch : {7, 8})
        for (const std::string& l : lines(ch))
            all.push_back(l);
    std::vector<std::string> order;
    for (quint64 i = 0; i < second.size(); ++i)
        order.push_back(ltpiCodeText(second.at(i)->cells.toInt(0)).toStdString() + " " +
                        ltpiCodeText(second.at(i)->cells.toInt(1)).toStdString());
    // GPIO baselines first, then the bursts by start time.
    EXPECT_EQ(order, (std::vector<std::string>{"GPIO Rx", "GPIO Tx", "UART1 Tx", "UART0 Rx", "UART0 Tx"}));
    EXPECT_EQ(all,
              (std::vector<std::string>{
                  "@107 Rx Data Burst | HEX [32] | ASCII \"2\" | OK | 1 byte | 115200 baud 8N1 | k3",
                  "@201 Tx Data Burst | HEX [33] | ASCII \"3\" | WARN | stop bit not captured | 1 byte | "
                  "115200 baud 8N1 | k6",
                  "@87 Tx Data Burst | HEX [31] | ASCII \"1\" | OK | 1 byte | 115200 baud 8N1 | k4"}));
}

TEST_F(LTPITunnels, ArraysAreByteExact) {
    settings().tunnelDisplayMode = 1;
    Scene scene;
    writeTransfer(scene);
    scene.uart(1, uartLevels({'U'}, 9));
    scene.idle(100);
    scene.add().ll[0] = 0x8001;
    play(scene);
    EXPECT_EQ(raw(0, 0), "03 01 01 50 00 00 02 FF 00 01 00 12");
    // Burst: flags, 8N1, idle high, frame counters 124 and 124, 115200, 1 byte.
    EXPECT_EQ(raw(8, 0), "03 02 02 03 00 08 00 01 01 7C 7C 00 C2 01 00 01 00 55");
    // Lane 0's baseline (first, slice new), then LL 0 -> 0x8001 in a new slice.
    EXPECT_EQ(raw(6, 1), "03 03 02 00 09 00 00 00 00 00 00 00 00");
    EXPECT_EQ(raw(6, 2), "03 03 02 E5 0A 00 00 01 80 00 00 00 00");

    TunnelRig separate;
    separate.settings().tunnelDisplayMode = 2;
    Scene s2;
    s2.add().ll[0] = 0x0001;
    s2.steps.back().fc = 7;
    Step& b = s2.add();
    b.fc = 7;
    b.ll[0] = 0x0003;
    b.rts[0][0] = 1;
    separate.play(s2);
    EXPECT_EQ(separate.raw(6, 4), "03 03 01 00 03 00 02 00 07");
    // The RTS/CTS change: event 1, level 1, flags 0, 8N1 idle high, frame 7.
    EXPECT_EQ(separate.raw(7, 0), "03 02 01 01 01 00 08 00 01 01 07 00 C2 01 00");
}

TEST_F(LTPITunnels, FramePeriodFromTheSecondFrameOnAndNeverBackwards) {
    const quint8 f[16] = {0xFC, 0x00};
    decoder()->decodeTunnels(0, f, 5000000);
    EXPECT_EQ(decoder()->defaultIoPeriod(0), 0u);
    decoder()->decodeTunnels(0, f, 6000000);
    EXPECT_EQ(decoder()->defaultIoPeriod(0), 1000000u);
    decoder()->decodeTunnels(0, f, 5500000);
    EXPECT_EQ(decoder()->defaultIoPeriod(0), 1000000u);
    EXPECT_EQ(decoder()->defaultIoPeriod(1), 0u);
    EXPECT_EQ(decoder()->uartSamplesPerBit(0), 9);
}

std::vector<std::string> treeShape(const QList<PTC_STAT>& tree) {
    std::vector<std::string> out;
    for (const PTC_STAT& s : tree)
        out.push_back(std::string(size_t(2 * (s.id - 1)), ' ') + s.caption + " " + std::to_string(s.count) +
                      "/" + std::to_string(s.bytes) + " sub" + std::to_string(s.subCount) + " rows" +
                      std::to_string(s.records.size()));
    return out;
}

TEST_F(LTPITunnels, MainTreeByLaneGroupSubtypeAndError) {
    cLTPIStat& st = *static_cast<cLTPIStat*>(instance.stat);
    const int io = 0x00FC07, reserved = 0x05FC07;
    st.countFrame(0, 5, io, 0, 1);     // CRC error first
    st.countFrame(1, 5, io, 1, 1 | 4); // CRC and disparity
    st.countFrame(0, 5, io, 2, 0);
    st.countFrame(0, 5, io, 3, 0);
    st.countFrame(1, 7, reserved, 4, 0); // K28.7 subtype 5: "Unknown" group
    st.countFrame(0, 0, 0x00BC07, 5, 0);
    st.countFrame(0, 7, 8, 6, 8); // incomplete, no subtype
    EXPECT_EQ(treeShape(*st.currentTree()),
              (std::vector<std::string>{
                  "Tx 3/0 sub2 rows3", "  K28.7 2/0 sub1 rows2", "    Default IO (00) 2/0 sub0 rows2",
                  "  K28.5 1/0 sub1 rows1", "    Link Detect (00) 1/0 sub0 rows1", "Rx 1/0 sub1 rows1",
                  "  Unknown 1/0 sub1 rows1", "    Reserved (05) 1/0 sub0 rows1", "Error 3/3 sub3 rows3",
                  "  CRC Error 2/2 sub1 rows2", "    Default IO (00) 2/2 sub0 rows2",
                  "  Disparity Error 1/1 sub1 rows1", "    Default IO (00) 1/1 sub0 rows1",
                  "  Incomplete Packet 1/1 sub1 rows1", "    Subtype unavailable 1/1 sub0 rows1"}));
    EXPECT_EQ((*st.currentTree())[9].records.toVector(), (QVector<int>{0, 1}));
    protocolResetInstance(&instance);
    EXPECT_TRUE(st.currentTree()->isEmpty());
}

TEST_F(LTPITunnels, SecondaryTreeInOrderOfFirstRecord) {
    settings().tunnelDisplayMode = 2;
    Scene scene;
    scene.idle(2);
    scene.uart(0, uartLevels({'A'}, 9));
    writeTransfer(scene);
    scene.idle(100);
    play(scene);
    std::vector<std::string> shape = treeShape(*stat2()->currentTree());
    EXPECT_EQ(shape, (std::vector<std::string>{"GPIO 4/0 sub2 rows4", "    LL Initial 2/0 sub0 rows2",
                                               "    NL Initial 2/0 sub0 rows2", "UART0 1/0 sub1 rows1",
                                               "    Data Byte 1/0 sub0 rows1", "I2C0 3/0 sub3 rows3",
                                               "    Address 1/0 sub0 rows1", "    Data[0] 1/0 sub0 rows1",
                                               "    STOP 1/0 sub0 rows1"}));
    EXPECT_EQ(int(stat2()->statRecordNumber), int(second.size()));
}

} // namespace
