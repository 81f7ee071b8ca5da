#pragma once
// The tunnels of LTPI Default I/O frames: the state of the I2C/SMBus, UART
// and GPIO decoders, the data arrays they put behind the 0x03 of a tunnel
// record's raw cell, and the texts of tunnel records. A record keeps the
// numbers its texts are made from; the texts are made when it is shown.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

constexpr int kLtpiI2cChannels = 6;
constexpr int kLtpiGpioChannel = 6;
constexpr int kLtpiUart0Channel = 7;
constexpr int kLtpiI2cMaxData = 256;
constexpr int kLtpiUartBurstMax = 32;

// Event codes of the secondary report's "Event" cell.
enum LtpiTunnelEvent {
    kLtpiEvRead = 32,
    kLtpiEvWrite = 33,
    kLtpiEvAddress = 34,
    kLtpiEvData = 35, // | (n << 8)
    kLtpiEvStop = 36,
    kLtpiEvRepeatedStart = 37,
    kLtpiEvCaptureEnd = 38,
    kLtpiEvLLInitial = 39,
    kLtpiEvLLChange = 40,
    kLtpiEvNLInitial = 41,
    kLtpiEvNLChange = 42,
    kLtpiEvGpioChange = 43,
    kLtpiEvGpioState = 44,
    kLtpiEvDataBurst = 45,
    kLtpiEvDataByte = 46,
    kLtpiEvFlowControl = 47,
    kLtpiEvDecodeStatus = 48,
};

// UART byte flags; bit 4 carries the ninth data bit of a nine-bit
// character (the arrays leave it free).
constexpr int kLtpiUartParityError = 1;
constexpr int kLtpiUartFramingError = 2;
constexpr int kLtpiUartStopMissing = 4;
constexpr int kLtpiUartClockWarning = 8;
constexpr int kLtpiUartNinthBit = 0x10;

// The first byte of the value and the status cells of a tunnel record:
// then the event code's low two bytes, the display mode the record was
// written in (1 Combined, 2 Separate) and the array the text is made from.
constexpr quint8 kLtpiValueTextTag = 0xA3;
constexpr quint8 kLtpiStatusTextTag = 0xA4;
constexpr int kLtpiI2cBlobHeader = 10;
constexpr int kLtpiUartBurstHeader = 16;

struct LtpiI2cChannel {
    int code[2] = {0, 0};
    quint32 state = 0xF0000000u;
    quint32 shifter = 0;
    int bitCount = 0;
    bool read = false;
    bool bitTaken = false;
    bool open = false;
    int address = -1;
    int rw = -1;
    bool nackSeen = false;
    bool nackEndRead = false;
    int firstNack = -1;
    int ackCount = 0;
    int dataCount = 0;
    quint64 startTime = 0;
    quint64 lastEventTime = 0;
    quint64 byteTime[kLtpiI2cMaxData];
    quint8 data[kLtpiI2cMaxData];
};

struct LtpiUartLine {
    int state = 0;
    int sampleCount = 0;
    int bitIndex = 0;
    int shifter = 0;
    int ninth = 0;
    int ones = 0;
    int lastRts = -1;
    bool initialised = false;
    bool idleSeen = false;
    int idleCount = 0;
    int noClockCount = 0;
    bool warned = false;
    QByteArray burst;
    quint64 burstStart = 0;
    int burstFlags = 0;
    int firstCounter = 0;
    int lastCounter = 0;
};

struct LtpiGpioState {
    quint32 llPrevious[2] = {0, 0};
    bool llSeen[2] = {false, false};
    quint32 nlPrevious[2][256] = {};
    bool nlSeen[2][256] = {};
};

// The UART settings as the tunnel reads them.
struct LtpiUartConfig {
    int baud = 9600;
    int dataBits = 8;
    int parity = 0;
    int stopBits = 1;
    bool idleHigh = true;
    int parityBits() const { return parity > 0 ? 1 : 0; }
    int totalBits() const { return dataBits + parityBits() + stopBits; }
};
LtpiUartConfig ltpiUartConfig(int baud, int dataBits, int parity, int stopBits, int idlePolarity);

// "ERROR" or "OK", then " | " and the text when there is one.
QString ltpiStatusText(bool error, const QString& text);
// "9600 baud 8N1".
QString ltpiUartConfigText(int baud, int dataBits, int parity, int stopBits);
// Bytes as "12 AB"; bytes 0x20-0x7E as characters, others as ".".
QString ltpiHexText(const quint8* bytes, int n);
QString ltpiAsciiText(const quint8* bytes, int n);
// "bit1↑ bit3↓", or "CHANGED 0X...." past eight bits; empty when equal.
QString ltpiBitChangeText(quint16 now, quint16 old);

// The text of a value or status cell (first byte kLtpiValueTextTag or
// kLtpiStatusTextTag); empty for anything else or a short array.
QString ltpiTunnelText(const quint8* cell, int n);
// The cell of a tunnel record's text: tag, event code, mode, then n bytes
// of a and the m bytes of b.
QByteArray ltpiTunnelTextCell(quint8 tag, int eventCode, int mode, const quint8* a, int n,
                              const quint8* b = nullptr, int m = 0);
