// The Modbus stream decoder on hand-made device words: frame ends by idle
// gap and overflow, RTU and ASCII fields with their checks, data blocks and
// split patterns, request/response timing on a shared line, data widths;
// and the checks against the CRC and LRC of an independent tool.
#include "MODBUSWordsSupport.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/modbus/MODBUSOpsRow.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "engine/pa/protocols/modbus/cMODBUSStat.h"
#include "engine/pa/protocols/modbus/cPAMODBUS_FWData.h"
#include "tests/common/TestSupport.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <gtest/gtest.h>

using namespace modbustest;

namespace {

const char* const kTx = "Tx(RTU N-8-1)";

// "t=<us> k=<kind> s=<status>" of a frame's first record.
std::string head(quint64 us, int kind, const char* status) {
    return "t=" + std::to_string(us) + " k=" + std::to_string(kind) + " s=" + status;
}
std::string cont(quint64 us, int kind) {
    return "t=" + std::to_string(us) + " k=" + std::to_string(kind);
}

struct Case {
    const char* name;
    Words words;
    std::vector<std::string> records;
    std::function<void(MODBUSSettingsBlob&)> set = nullptr;
};

TEST(MODBUSDecoder, FramesOfHandMadeWords) {
    const Bytes read{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD};
    auto block = [](int units) { return [units](MODBUSSettingsBlob& s) { s.blockLength = units; }; };
    const Case cases[] = {
        {"block length 2: the read request is one record, ended by the idle gap before the next frame",
         frame(0, read) + frame(0, {0x02, 0x04}),
         {head(9000, 2, kTx) + " a=01 f=03 d=00 00 00 0A  x=.... c=C5 CD ",
          head(26000, 2, kTx) + " a=02 f=04"},
         block(2)},
        {"block limit 0: every data byte but the last is a record of its own",
         frame(0, read),
         {head(9000, 2, kTx) + " a=01 f=03 d=00  x=.", cont(9000, 2) + " d=00  x=.",
          cont(9000, 2) + " d=00  x=.", cont(9000, 2) + " d=0A  x=. c=C5 CD "}},
        {"a bad CRC is marked; short frames carry what they have",
         frame(0, {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCE}) + frame(0, {0x07}) +
             frame(0, {0x07, 0x08, 0x09, 0x0A}),
         {head(9000, 2, kTx) + " a=01 f=03 d=00 00 00 0A  x=.... c=C5 CE (Err)",
          head(26000, 2, kTx) + " a=07", head(36000, 2, kTx) + " a=07 f=08 c=09 0A (Err)"},
         block(2)},
        {"the frame-end gap: 4.5 character times after the last character continue the frame, one tick "
         "more ends it",
         frame(0, {0x01, 0x02}) + frame(0, {0x03}, 4500) + frame(0, {0x04}, 4500) + frame(0, {0x05}, 4501),
         {head(9000, 2, kTx) + " a=01 f=02 c=03 04 (Err)", head(23501, 2, kTx) + " a=05"},
         block(2)},
        {"a one-byte pattern as the first data byte writes a record with empty data first",
         frame(0, rtu({0x01, 0x10, 0xAA, 0x01, 0x02})),
         {head(9000, 2, kTx) + " a=01 f=10 d= x=", cont(9000, 2) + " d=AA 01 02  x=... c=BD 71 "},
         [](MODBUSSettingsBlob& s) {
             s.blockLength = 2;
             s.splitOnPattern = 1;
             s.patternA = 0xAA;
         }},
        {"two-byte pattern: CR LF starts a block; a CR without LF stays in place; one held at the end is "
         "kept",
         frame(0, rtu({0x01, 0x10, 0x41, 0x0D, 0x0A, 0x42})) + frame(0, rtu({0x01, 0x10, 0x41, 0x0D, 0x42})) +
             frame(0, rtu({0x01, 0x10, 0x41, 0x0D})),
         {head(9000, 2, kTx) + " a=01 f=10 d=41  x=A", cont(9000, 2) + " d=0D 0A 42  x=..B c=C3 67 ",
          head(26000, 2, kTx) + " a=01 f=10 d=41 0D 42  x=A.B c=C9 B5 ",
          head(42000, 2, kTx) + " a=01 f=10 d=41 0D  x=A. c=F1 88 "},
         [](MODBUSSettingsBlob& s) {
             s.blockLength = 2;
             s.splitOnPattern = 1;
             s.patternPair = 1;
             s.patternA = 0x0D;
             s.patternB = 0x0A;
         }},
        {"parity errors by position within the block",
         Words{T(10000), C(0, 0x01), T(1000), C(0, 0x10), T(1000), C(0, 0x41), T(1000), C(0, 0x42, true),
               T(1000), C(0, 0x43, true), T(1000), C(0, 0x00), T(1000), C(0, 0x00)},
         {head(9000, 2, kTx) + " a=01 f=10 d=41  x=A", cont(9000, 2) + " d=42  x=B p=D0 ",
          cont(9000, 2) + " d=43  x=C c=00 00 (Err) p=D0 "}},
        {"Tx and Rx: the older pending frame is written first",
         frame(1, {0x05, 0x06}) + frame(0, {0x01, 0x02}, 500) + frame(0, {0x03}, 6000),
         {head(9000, 3, "Rx(RTU N-8-1)") + " a=05 f=06", head(10500, 2, kTx) + " a=01 f=02",
          head(17500, 2, kTx) + " a=03"},
         block(2)},
        {"9 data bits: three hex digits, the buffer keeps the low 8 bits",
         Words{T(10000), C(0, 0x101), T(1100), C(0, 0x03), T(1100), C(0, 0x1FF), T(1100), C(0, 0x155)} +
             Words{T(1100), C(0, 0x00), T(1100), C(0, 0x00)},
         {head(8900, 2, kTx) + " a=01 f=03 d=0FF 055  x=.U c=00 00 (Err)"},
         [](MODBUSSettingsBlob& s) {
             s.blockLength = 2;
             s.dataBitsCode = 5;
         }},
        {"ASCII: fields with their characters and codes, the LRC and CR LF checked",
         frame(0, {':', '0', '1', '0', '3', '0', '0', '0', '0', '0', '0', '0', 'A', 'F', '2', '\r', '\n'}),
         {head(9000, 2, "Tx(ASCII N-8-1)") +
          " a=01 (30h 31h) f=03 (30h 33h) d=30 30 30 30 30 30 30 41  x=0000000A c=F2.. (46h 32h 0Dh 0Ah) "},
         [](MODBUSSettingsBlob& s) {
             s.blockLength = 2;
             s.frameMode = 2;
         }},
        {"ASCII: a bad LRC is marked; a frame not starting with ':' is dropped",
         frame(0, asciiFrame({0x11, 0x06}, true)) + frame(0, {'0', '1', '0', '3', '\r', '\n'}),
         {head(8700, 2, "Tx(ASCII E-8-2)") + " a=11 (31h 31h) f=06 (30h 36h) c=E8.. (45h 38h 0Dh 0Ah) (Err)"},
         [](MODBUSSettingsBlob& s) {
             s.blockLength = 2;
             s.frameMode = 2;
             s.parity = 2;
             s.stopBits = 2;
         }},
        {"baud rate 0: a settings-error row, frames end only at the capture's end",
         frame(0, {0x01, 0x02}) + frame(0, {0x03}, 50000),
         {"t=0 k=1 i=*** Settings error: baud rate 0, frames end only at the capture's end",
          head(10000, 2, kTx) + " a=01 f=02"},
         [](MODBUSSettingsBlob& s) { s.baudRate = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PAProtocolInstance instance;
        createMODBUS(instance);
        if (c.set)
            c.set(settingsOf(instance));
        const std::vector<std::string> got = decode(instance, c.words);
        if (!c.records.empty()) {
            EXPECT_EQ(c.records, got);
        }
        // The same words in one chunk give the same records.
        EXPECT_EQ(got, decode(instance, c.words, 1 << 20));
    }
}

TEST(MODBUSDecoder, SharedLineTellsRequestsFromResponsesByTiming) {
    PAProtocolInstance instance;
    createMODBUS(instance);
    MODBUSSettingsBlob& s = settingsOf(instance);
    s.txChannel = s.rxChannel = 2;
    s.blockLength = 2;
    // A request, its response 20 ms after the request ends, a third frame,
    // and a frame 2 s after that: past the 1000 ms time-out, a request.
    // Rx words on a shared line are not read.
    const Words words = frame(0, {0x01, 0x03}) + frame(0, {0x01, 0x83}, 20000) + frame(1, {0x09, 0x09}) +
                        frame(0, {0x02, 0x03}) + frame(0, {0x02, 0x83}, 2000000);
    const char* const rx = "Rx(RTU N-8-1)";
    EXPECT_EQ(
        (std::vector<std::string>{head(9000, 2, kTx) + " a=01 f=03", head(30000, 3, rx) + " a=01 f=83",
                                  head(52000, 2, kTx) + " a=02 f=03", head(2053000, 2, kTx) + " a=02 f=83"}),
        decode(instance, words));
    // With the Tx and Rx channels apart the same words are two lines.
    s.rxChannel = 3;
    EXPECT_EQ(5u, decode(instance, words).size());
}

TEST(MODBUSDecoder, GapFlagAtOneAndAHalfCharacterTimes) {
    // Characters 1.5 character times apart (start to start) are not a
    // timing error; one tick more is. At 200 MHz a tick is 5 ps.
    for (quint32 extra : {0u, 1u}) {
        SCOPED_TRACE(extra);
        PAProtocolInstance instance;
        createMODBUS(instance);
        MODBUSSettingsBlob& s = settingsOf(instance);
        s.header.sampleRate = 200000000;
        s.blockLength = 2;
        const quint32 charTicks = 200000; // 1000 us
        const Words words = Words{T(2000000), C(0, 0x01), T(charTicks * 3 / 2 + extra), C(0, 0x02)};
        decode(instance, words);
        const QList<PTC_STAT>* tree = static_cast<cMODBUSStat*>(instance.stat)->currentTree();
        EXPECT_EQ(int(extra), tree->at(4).count);
    }
}

TEST(MODBUSDecoder, FrameOverFiveHundredTwelveCharacters) {
    PAProtocolInstance instance;
    createMODBUS(instance);
    settingsOf(instance).blockLength = 64; // blocks of 512 items
    // 600 characters on Tx, an Rx frame that starts while the Tx tail is
    // being dropped, then a Tx frame after an idle gap.
    Bytes longFrame{0x01, 0x10};
    while (longFrame.size() < 600)
        longFrame.push_back(int(longFrame.size() & 0xFF));
    const Words words =
        frame(0, Bytes(longFrame.begin(), longFrame.begin() + 550)) + frame(1, {0x05, 0x06}, 500) +
        frame(0, Bytes(longFrame.begin() + 550, longFrame.end()), 500) + frame(0, {0x07, 0x08});
    std::vector<PAReportRecord> records;
    const std::vector<std::string> got = decode(instance, words, 3, &records);
    ASSERT_EQ(3u, got.size());
    // The first 512 characters: address, function, 508 data items, the
    // last two as the check.
    std::string data;
    char hex[4];
    for (int i = 2; i < 510; ++i) {
        std::snprintf(hex, sizeof hex, "%02X ", longFrame[size_t(i)]);
        data += hex;
    }
    EXPECT_EQ(data, records[0].cells.value(kMODBUSCellData).toString().toStdString());
    EXPECT_EQ("FE FF (Err)", records[0].cells.value(kMODBUSCellCheck).toString().toStdString());
    EXPECT_EQ("Over 512bytes", records[0].cells.value(kMODBUSCellInfo).toString().toStdString());
    // The Rx frame is neither dropped nor marked.
    EXPECT_EQ(head(558500, 3, "Rx(RTU N-8-1)") + " a=05 f=06", got[1]);
    EXPECT_EQ(head(619000, 2, kTx) + " a=07 f=08", got[2]);
}

TEST(MODBUSDecoder, ChecksAgreeWithAnIndependentTool) {
    // Each fixture message decoded as a frame: its CRC or LRC passes, and
    // the CRC function gives the tool's value.
    int lines = 0;
    for (const QByteArray& line : sxatest::readFixture("pa/modbus/checks.txt").split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        ++lines;
        SCOPED_TRACE(line.toStdString());
        const QList<QByteArray> parts = line.split(':');
        ASSERT_EQ(2, parts.size());
        const QList<QByteArray> head = parts[0].simplified().split(' ');
        const bool ascii = head[0] == "ascii";
        Bytes message;
        std::vector<quint8> raw;
        for (int i = 1; i < head.size(); ++i) {
            message.push_back(head[i].toInt(nullptr, 16));
            raw.push_back(quint8(message.back()));
        }
        const QList<QByteArray> check = parts[1].simplified().split(' ');
        PAProtocolInstance instance;
        createMODBUS(instance);
        settingsOf(instance).blockLength = 64;
        if (ascii) {
            settingsOf(instance).frameMode = 2;
            const Bytes f = asciiFrame(message);
            EXPECT_EQ(check[0].toInt(nullptr, 16) >> 4,
                      QByteArray(1, char(f[f.size() - 4])).toInt(nullptr, 16));
            std::vector<PAReportRecord> records;
            decode(instance, frame(0, f), 1 << 20, &records);
            ASSERT_FALSE(records.empty());
            if (message.size() < 2)
                continue; // the LRC field follows an address and a function
            const QString cell = records.back().cells.value(kMODBUSCellCheck).toString();
            EXPECT_TRUE(cell.startsWith(QString::fromLatin1(check[0]))) << cell.toStdString();
            EXPECT_FALSE(cell.contains("(Err)")) << cell.toStdString();
        } else {
            const quint16 crc = modbusCrc16(raw.data(), int(raw.size()));
            EXPECT_EQ(check[0].toInt(nullptr, 16), crc & 0xFF);
            EXPECT_EQ(check[1].toInt(nullptr, 16), crc >> 8);
            Bytes f = message;
            f.push_back(check[0].toInt(nullptr, 16));
            f.push_back(check[1].toInt(nullptr, 16));
            std::vector<PAReportRecord> records;
            decode(instance, frame(0, f), 1 << 20, &records);
            ASSERT_FALSE(records.empty());
            const QString cell = records.back().cells.value(kMODBUSCellCheck).toString();
            if (f.size() >= 4) {
                EXPECT_EQ(QString::fromLatin1(check[0] + " " + check[1] + " "), cell);
            }
        }
    }
    EXPECT_GT(lines, 10);
}

} // namespace
