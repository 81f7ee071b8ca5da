// The decode report in its three forms (Keyboard, Mouse and Other mode) and
// the Matlab file that Other mode can write beside it.
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/ps2/Ps2Vocabulary.h"
#include "plugins/ps2/PS2Analysis.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace ps2dec;

namespace {

// These index the colour pairs that writeReport sets up, so the order has to match its pairs
// array. kPs2PairCount stays last because it sizes that array and ends the loop over it.
enum { kPairHost, kPairDevice, kPairParity, kPairAck, kPairPlain, kPairError, kPairPass, kPs2PairCount };

// Times, descriptions and data of the bytes an Other-mode report writes, as
// a script of three vectors.
class Ps2MatlabFile {
public:
    // Every public method tests m_on first, so an object that is not enabled, or has no folder,
    // collects nothing and writes nothing.
    Ps2MatlabFile(bool enabled, const char* folder, int64_t rangeStart, int64_t sampleRate)
        : m_on(enabled), m_start(rangeStart), m_rate(sampleRate) {
        // This test has to come before the path is built: m_path.back() on an empty string is
        // undefined behaviour.
        if (m_on && (!folder || !folder[0])) {
            fprintf(stderr, "working directory should not be empty string\n");
            m_on = false;
        }
        if (m_on) {
            m_path = folder;
            // Both separators count as an end, so "C:\out\" stays as it is and "/home/out" gets a
            // slash before the file name.
            if (m_path.back() != '/' && m_path.back() != '\\')
                m_path += '/';
            m_path += kMatlabFile;
        }
    }
    void addTime(int64_t position) {
        if (!m_on)
            return;
        if (position < 0) {
            fprintf(stderr, "tridxTime should not less than 0\n");
            return;
        }
        if (m_rate <= 0) {
            fprintf(stderr, "frequency shold not less than 0\n");
            return;
        }
        // Seconds from the start of the range, not from the start of the capture: position 1500
        // with a start of 500 and a rate of 1000 gives 1.0. The rate was tested above, so there is
        // no division by zero.
        m_times.push_back(double(position - m_start) / double(m_rate));
    }
    void addDescription(const char* text) {
        if (!m_on)
            return;
        // The text comes with its own single quotes, which is why the accepted length is four:
        // quote, two letters, quote.
        if (!text[0])
            fprintf(stderr, "Description shold not be empty string\n");
        else if (strlen(text) != 4)
            fprintf(stderr, "Description string only has two case: 'DH' or 'HD'\n");
        else
            m_descriptions.push_back(text);
    }
    void addData(const char* text) {
        if (!m_on)
            return;
        if (!text[0])
            fprintf(stderr, "Data should not be empty string\n");
        else // quoted as the descriptions are: a bare hexadecimal byte is no valid script
            m_data.push_back(std::string("'") + text + "'");
    }
    // The file replaces the last one only once it is whole.
    void write() const {
        if (!m_on)
            return;
        QByteArray body = "Time = [";
        char number[64];
        // "%lf" prints six decimals, so 0.5 becomes "0.500000; " and times are rounded to the
        // microsecond.
        for (double t : m_times) {
            snprintf(number, sizeof number, "%lf; ", t);
            body += number;
        }
        body += "];\nDescription = [";
        for (const std::string& d : m_descriptions)
            body += QByteArray::fromStdString(d) + "; ";
        body += "];\nData = [";
        for (const std::string& d : m_data)
            body += QByteArray::fromStdString(d) + "; ";
        body += "];\n";
        QSaveFile file(QString::fromStdString(m_path));
        // The tests run from left to right, so commit is reached only after the whole body was
        // accepted. Without a commit QSaveFile drops its temporary file and an earlier file of
        // that name stays untouched.
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
            const std::string text = "The Matlab file could not be written: " + m_path;
            vqplugin::showDecodeMessage(kMessageTitle, text.c_str());
        }
    }

private:
    bool m_on;
    int64_t m_start, m_rate;
    std::string m_path;
    std::vector<double> m_times;
    std::vector<std::string> m_descriptions, m_data;
};

// One report pass over the items: the row being written and each mode's state.
class Ps2ReportRows {
public:
    // The option word also holds the starting values of two states: bits 20-21 for m_set and bits
    // 22-23 for m_packetType. Later items replace both, m_set with each scan code byte and
    // m_packetType at each packet start.
    Ps2ReportRows(paReportWriter* w, const DecodeDataSetting* context, int columns)
        : m_w(w), m_columns(columns), m_options(uint32_t(context->settingWords[kOptionsWord])) {
        m_set = int((m_options >> 20) & 3u);
        m_packetType = int((m_options >> 22) & 3u);
    }

    // Colours belong to the row being built, so this comes before a call that recolours a single
    // cell; the other way round it would wipe that cell's colour.
    void colours(int pair) {
        for (int c = 0; c < m_columns; ++c)
            m_w->setColumnColour(c, pair);
    }
    // Going back to plain after the row keeps its colours from reaching the next one, for instance
    // the further lines that line() writes under a coloured first row.
    void write() {
        m_w->writeRow();
        colours(kPairPlain);
    }
    // Two upper-case digits, without printf: a report writes one a byte.
    static void hex(uint32_t v, char* text) {
        static const char kDigits[] = "0123456789ABCDEF";
        // Only the low eight bits count, so other() can pass a whole code with its kind bits:
        // 0x1F4 gives "F4". The buffer needs room for three characters.
        text[0] = kDigits[(v >> 4) & 0xFu];
        text[1] = kDigits[v & 0xFu];
        text[2] = 0;
    }

    // A row of one byte: colours, time, description and data.
    void byteRow(int pair, int64_t at, const char* description, uint32_t value) {
        // This fills the row but does not write it. The caller may still add the information cell,
        // and then ends the row with write() or with a first call of line().
        char h[8];
        hex(value, h);
        colours(pair);
        m_w->setTime(at);
        m_w->setCell(0, description);
        m_w->setCell(1, h);
    }
    // A negative pair leaves the cell in the colour byteRow gave the row. Cell 2 is the
    // information column in the keyboard and mouse reports; in Other mode the same index is the
    // parity cell.
    void information(const char* text, int pair = -1) {
        if (pair >= 0)
            m_w->setColumnColour(2, pair);
        m_w->setCell(2, text);
    }
    // A further line of the same item: its time, an empty description and data.
    void line(int64_t at, const char* text) {
        m_w->setTime(at);
        m_w->setCell(2, text);
        write();
    }
    // The same for a text of known length.
    void line(int64_t at, const char* text, int length) {
        m_w->setTime(at);
        m_w->setCell(2, text, length);
        write();
    }

    void unknownByte(int64_t at, uint32_t v) {
        byteRow(kPairError, at, "", v);
        information("Unknown Byte");
        write();
    }

    // Answers both devices give alike; false for another kind.
    bool deviceResponse(int64_t at, uint32_t kind, uint32_t v) {
        // A pair of -1 keeps the device colour for the information cell. The callers use the
        // result as a branch condition: true means the row is already written, which is why their
        // branch bodies are empty.
        static const struct {
            uint32_t kind;
            const char* text;
            int pair;
        } kResponses[] = {{kAckFrame, "ACK", -1},
                          {kMissAck, "ACK Missing", kPairError},
                          {kResponseError, "Error", kPairError},
                          {kResendByte, "Device resend the last byte", -1},
                          {kResendRequest, "Device ask host to resend the command/parameter", -1},
                          {kEcho, "Echo", -1},
                          {kEchoMissing, "Echo Missing", kPairError},
                          {kKeyboardId1, "Device ID Byte 1", -1},
                          {kKeyboardId2, "Device ID Byte 2", -1},
                          {kSelfTestPass, "Self-test pass", kPairPass},
                          {kSelfTestFail, "Self-test fail", kPairError}};
        for (const auto& r : kResponses) {
            if (r.kind != kind)
                continue;
            // The keyboard's own answers are no mouse answers and the other way round.
            const bool keyboardOnly =
                kind == kEcho || kind == kEchoMissing || kind == kKeyboardId1 || kind == kKeyboardId2;
            // A false here sends the code on to the caller's remaining branches. m_mouse tells the
            // two callers apart, as mouse() sets it before calling and keyboard() leaves it false.
            if ((keyboardOnly && m_mouse) || (kind == kResponseError && !m_mouse))
                return false;
            byteRow(kPairDevice, at, "Device Response", v);
            information(r.text, r.pair);
            write();
            return true;
        }
        return false;
    }

    void keyboard(int64_t at, uint32_t code) {
        // A code carries its kind in the bits of kKindMask and the byte in the low eight bits.
        const uint32_t kind = code & kKindMask, v = code & 0xFFu;
        char text[96];
        if (kind == kUnknownByte) {
            unknownByte(at, v);
        } else if (kind == kSetTypematic || kind == kSetTypematicInvalid) {
            // No write() follows for a valid parameter: the first line() below completes this row,
            // so bit 7 stands beside the description and data, and the next two fields get rows of
            // their own.
            byteRow(kPairHost, at, "Set Typematic Rate and Delay Parameter", v);
            if (kind == kSetTypematicInvalid) {
                information("Invalid Parameter", kPairError);
                write();
                return;
            }
            snprintf(text, sizeof text, "%-6s %s%u", "[7]", "Must be 0: ", v & 0x80u);
            line(at, text);
            // Bits 5 and 6 count in steps of 250 ms from 250: for 0x2B they hold 1, so the delay
            // is (1 + 1) * 250 = 500 ms. The low five bits, here 0x0B, select the repeat rate by
            // name.
            snprintf(text, sizeof text, "%-6s %s%u ms", "[6:5]",
                     "Delay before keys repeat: ", (((v >> 5) & 3u) + 1) * 250);
            line(at, text);
            const char* rate = nullptr;
            ps2::lookupName(ps2::nameTable(ps2::NameTable::RepeatRates), v & 0x1Fu, &rate);
            snprintf(text, sizeof text, "%-6s %s%s Hz", "[4:0]", "Repeat Rate: ", rate);
            line(at, text);
        } else if (kind == kGetScanCodeSet) {
            byteRow(kPairHost, at, "Get Current Scan Code Set Parameter", v);
            write();
        } else if (kind == kSetScanCodeSet) {
            byteRow(kPairHost, at, "Set Current Scan Code Set Parameter", v);
            snprintf(text, sizeof text, "Set Scan Code Set %u", v);
            information(text);
            write();
        } else if (kind == kScanCodeSetInvalid) {
            byteRow(kPairHost, at, "Get/Set Scan Code Set Parameter", v);
            information("Invalid Parameter");
            write();
        } else if (kind == kSetLed || kind == kSetLedInvalid) {
            byteRow(kPairHost, at, "Set LEDs Parameter", v);
            if (kind == kSetLedInvalid) {
                information("Invalid Parameter", kPairError);
                write();
                return;
            }
            static const char* const kLeds[3][2] = {
                {"[2]", "CapsLock: "}, {"[1]", "NumberLock: "}, {"[0]", "ScrollLock: "}};
            // The table runs from bit 2 down to bit 0, hence the shift by 2 - i. For 0x05 the
            // lines read Set, Not Set, Set. The first of them completes the row begun by byteRow.
            for (int i = 0; i < 3; ++i) {
                snprintf(text, sizeof text, "%-6s %s%s", kLeds[i][0], kLeds[i][1],
                         (v >> (2 - i)) & 1u ? "Set" : "Not Set");
                line(at, text);
            }
        } else if (kind == kCurrentScanCodeSet || kind == kCurrentScanCodeSetInvalid) {
            byteRow(kPairDevice, at, "Device Response Current Scan Code Set", v);
            if (kind == kCurrentScanCodeSet) {
                snprintf(text, sizeof text, "Scan Code Set %u", v);
                information(text);
            } else {
                information("Invalid Parameter", kPairError);
            }
            write();
        } else if (deviceResponse(at, kind, v)) {
        } else if (kind == kHostToDevice) {
            byteRow(kPairHost, at, "Host to Device Command", v);
            const char* name = nullptr;
            ps2::lookupName(ps2::nameTable(ps2::NameTable::KeyboardCommands), v, &name);
            information(name);
            write();
            // m_set counts from zero, so 1 is the second scan code set, the usual default of a
            // PS/2 keyboard.
            if (v == 0xF6 || v == 0xFF)
                m_set = 1;
        } else if (kind == kKeyboardPktStart) {
            // A key sequence arrives as a start marker, its bytes and an end marker. The bytes are
            // gathered in m_bytes, and the row is made at the end marker, when the whole sequence
            // is known.
            m_bytes.clear();
        } else if (kind >= kScanCodeSet1 && kind <= kScanCodeSet1 + 0x200000u) {
            // The kinds of the three sets lie 0x100000 apart, so the shift gives 0, 1 or 2, the
            // index keyTable expects. The last byte of a sequence decides the set used for the
            // lookup.
            m_set = int((kind - kScanCodeSet1) >> 20);
            m_bytes.push_back({at, v});
        } else if (kind == kKeyboardPktEnd) {
            keySequenceRow();
        }
    }

    void keySequenceRow() {
        // A start marker followed directly by an end marker gives no row.
        if (m_bytes.empty())
            return;
        colours(kPairDevice);
        m_w->setCell(0, "Device to Host");
        std::string data;
        char h[8];
        // Eight bytes are what the 64-bit key can hold; with a ninth the first would be shifted
        // out and the lookup could match a wrong key. keySequence in Ps2Texts.cpp draws the same
        // limit.
        if (m_bytes.size() <= 8) {
            m_w->setTime(m_bytes.front().at);
            uint64_t key = 0;
            // The first byte ends up highest, so E0 F0 75 becomes the key 0xE0F075 while the data
            // cell shows "E0 F0 75 ".
            for (const Byte& b : m_bytes) {
                hex(b.value, h);
                data += h;
                data += ' ';
                key = key << 8 | b.value;
            }
            m_w->setCell(1, data.c_str());
            const char* name = nullptr;
            char text[160];
            // The table of pressed keys is asked first, then the one of released keys. The key
            // includes any prefix bytes, so a sequence matches as a whole or not at all.
            if (ps2::lookupName(ps2::keyTable(m_set, false), key, &name))
                snprintf(text, sizeof text, "%s pressed", name);
            else if (ps2::lookupName(ps2::keyTable(m_set, true), key, &name))
                snprintf(text, sizeof text, "%s released", name);
            else
                snprintf(text, sizeof text, "Not in Table");
            information(text);
            write();
        } else {
            // No time of its own: the lines keep the previous row's.
            colours(kPairError);
            // The bytes are spread over rows of eight, and the remainder goes into the row with
            // the text. Eleven bytes give a row of eight, then one of three with "Unknown Key
            // Code".
            for (size_t i = 0; i < m_bytes.size(); ++i) {
                hex(m_bytes[i].value, h);
                data += h;
                data += ' ';
                if (i % 8 == 7) {
                    m_w->setCell(1, data.c_str());
                    write();
                    data.clear();
                }
            }
            m_w->setCell(1, data.c_str());
            information("Unknown Key Code");
            write();
        }
        m_bytes.clear();
    }

    void mouse(int64_t at, uint32_t code) {
        // This has to be set before deviceResponse is called below, as it decides there which
        // answers are accepted.
        m_mouse = true;
        const uint32_t kind = code & kKindMask, v = code & 0xFFu;
        char text[96];
        const char* name = nullptr;
        if (kind == kUnknownByte) {
            unknownByte(at, v);
        } else if (deviceResponse(at, kind, v)) {
        } else if (kind == kDeviceId) {
            byteRow(kPairDevice, at, "Device Response Device ID", v);
            ps2::lookupName(ps2::nameTable(ps2::NameTable::MouseTypes), v, &name);
            snprintf(text, sizeof text, "Mouse Type: %s", name);
            information(text);
            write();
        } else if (kind == kHostToDevice) {
            byteRow(kPairHost, at, "Host to Device Command", v);
            ps2::lookupName(ps2::nameTable(ps2::NameTable::MouseCommands), v, &name);
            information(name);
            write();
            if (v == 0xF6 || v == 0xFF)
                m_resolution = 4;
        } else if (kind == kSampleRate) {
            byteRow(kPairHost, at, "Set Sample Rate Parameter", v);
            ps2::lookupName(ps2::nameTable(ps2::NameTable::MouseSampleRates), v, &name);
            snprintf(text, sizeof text, "Set Sample Rate: %s", name);
            information(text);
            write();
        } else if (kind == kResolution) {
            byteRow(kPairHost, at, "Set Resolution Parameter", v);
            // The parameter is an exponent: 0, 1, 2 and 3 give 1, 2, 4 and 8 counts per
            // millimetre. Any other value gives 4, so the divisor used in describePacket cannot
            // become zero.
            m_resolution = v < 4 ? 1 << v : 4;
            ps2::lookupName(ps2::nameTable(ps2::NameTable::MouseResolutions), v, &name);
            snprintf(text, sizeof text, "Set Resolution: %s", name);
            information(text);
            write();
        } else if (kind == kMousePktStart) {
            m_bytes.clear();
            // Type 3 stands for an incomplete packet. It holds until a byte of one of the kinds
            // below names a real type, so a packet made of kUncompletePkt bytes alone keeps it.
            m_packetType = 3;
        } else if (kind == kStandardMouse || kind == kScrollMouse || kind == kFiveButtonMouse ||
                   kind == kDeviceToHost) {
            // Types 0 to 2 are the formats that describePacket can take apart; 4 is a byte from a
            // mouse whose type is unknown.
            m_packetType = kind == kStandardMouse     ? 0
                           : kind == kScrollMouse     ? 1
                           : kind == kFiveButtonMouse ? 2
                                                      : 4;
            // The number of bytes packetRow needs: three for a standard mouse, four for the scroll
            // wheel and five-button formats, one for an unknown type.
            m_length = m_packetType == 0 ? 3 : m_packetType <= 2 ? 4 : 1;
            m_bytes.push_back({at, v});
        } else if (kind == kUncompletePkt) {
            m_bytes.push_back({at, v});
        } else if (kind == kMousePktEnd) {
            packetRow();
        }
    }

    void packetRow() {
        if (m_bytes.size() < m_length)
            return;
        colours(kPairDevice);
        m_w->setTime(m_bytes.front().at);
        m_w->setCell(0, "Device to Host");
        std::string data;
        char h[8];
        uint32_t value = 0;
        // The first byte goes to the top of value: 08 05 FB becomes 0x0805FB00, and the fourth
        // byte of a three-byte packet reads as zero. The test on i keeps the shift count from
        // going below zero.
        for (size_t i = 0; i < m_length; ++i) {
            hex(m_bytes[i].value, h);
            data += h;
            data += ' ';
            if (i < 4)
                value |= m_bytes[i].value << (24 - 8 * i);
        }
        m_w->setCell(1, data.c_str());
        if (m_packetType <= 2) {
            // describePacket needs no row of its own to start with: its first line completes the
            // one prepared here, with the description and data cells in it.
            describePacket(value);
        } else if (m_packetType == 3) {
            // The kUncompletePkt branch does not set m_length, which may still belong to an
            // earlier packet. So the data is built anew from all the bytes gathered.
            data.clear();
            for (const Byte& b : m_bytes) {
                hex(b.value, h);
                data += h;
                data += ' ';
            }
            m_w->setCell(1, data.c_str());
            information("UnComplete Packet", kPairError);
            write();
        } else {
            hex(m_bytes.front().value, h);
            m_w->setCell(1, h);
            information("Unknown Mouse Type", kPairError);
            write();
        }
        m_bytes.clear();
    }

    // "Byte k: XXh".
    void byteLine(int64_t at, int k, uint32_t v) {
        // The eight characters of the pattern leave k at index 5 and the digits at 8 and 9. The
        // 'h' then replaces the terminator hex() put at 10, so byte 2 of 0x1F reads "Byte 2: 1Fh",
        // 11 characters. k has to be a single digit.
        char text[16] = "Byte k: ";
        text[5] = char('0' + k);
        hex(v, text + 8);
        text[10] = 'h';
        text[11] = 0;
        line(at, text, 11);
    }

    // "<head><value> mm" as "%-6s %d mm" writes it for a head of six or more
    // characters, without a format pass: two such lines a packet.
    void movementLine(int64_t at, const char* head, int headLength, int value) {
        // Room is ample for the two heads in use: 17 characters, a space, a sign, ten digits and "
        // mm" with its terminator make 33.
        char text[64];
        memcpy(text, head, size_t(headLength));
        int n = headLength;
        text[n++] = ' ';
        // The sign is taken off in unsigned arithmetic, because negating the smallest int would
        // overflow.
        uint32_t u = uint32_t(value);
        if (value < 0) {
            text[n++] = '-';
            u = 0u - u;
        }
        char digits[12];
        int count = 0;
        // The digits come out lowest first and are copied back in reverse below. The do loop runs
        // at least once, so a value of 0 still prints "0".
        do {
            digits[count++] = char('0' + u % 10);
            u /= 10;
        } while (u != 0);
        while (count > 0)
            text[n++] = digits[--count];
        // The four bytes include the terminator, which the length n + 3 leaves out.
        memcpy(text + n, " mm", 4);
        line(at, text, n + 3);
    }

    // The packet's fields, a line each.
    void describePacket(uint32_t value) {
        const int64_t at = m_bytes.front().at;
        // The inverse of the packing in packetRow: b1 is the first byte received.
        const uint32_t b1 = value >> 24, b2 = (value >> 16) & 0xFFu, b3 = (value >> 8) & 0xFFu,
                       b4 = value & 0xFFu;
        char text[96];
        const auto put = [&](const char* t) { line(at, t); };
        byteLine(at, 1, b1);
        // The eight bit lines of byte 1, for a bit of 0 and of 1.
        static const struct BitLines {
            std::string text[8][2];
            BitLines() {
                static const char* const kFlags[5][2] = {{"[7]", "Y Overflow bit: "},
                                                         {"[6]", "X Overflow bit: "},
                                                         {"[5]", "Y Sign Bit: "},
                                                         {"[4]", "X Sign Bit: "},
                                                         {"[3]", "Always 1: "}};
                static const char* const kButtons[3][2] = {
                    {"[2]", "Middle Btn: "}, {"[1]", "Right Btn: "}, {"[0]", "Left Btn: "}};
                char t[96];
                for (int i = 0; i < 8; ++i) {
                    for (int v = 0; v < 2; ++v) {
                        if (i < 5)
                            snprintf(t, sizeof t, "%-6s %s%d", kFlags[i][0], kFlags[i][1], v);
                        else
                            snprintf(t, sizeof t, "%-6s %s%s", kButtons[i - 5][0], kButtons[i - 5][1],
                                     v ? "Clicked" : "Not Clicked");
                        text[i][v] = t;
                    }
                }
            }
        } kBitLines;
        // Line i shows bit 7 - i, so the order of the table is the order of the report. For 0x09
        // the lines for "[3]" and "[0]" take their second text: "Always 1: 1" and "Left Btn:
        // Clicked".
        for (int i = 0; i < 8; ++i) {
            const std::string& t = kBitLines.text[i][(b1 >> (7 - i)) & 1u];
            line(at, t.c_str(), int(t.size()));
        }
        // Each movement is a nine-bit two's complement number whose sign sits in byte 1, bit 4 for
        // x and bit 5 for y. With b1 = 0x18 and b2 = 0xFB, x is 251 - 256 = -5.
        const int x = (b1 & 0x10u) ? int(b2) - 256 : int(b2);
        const int y = (b1 & 0x20u) ? int(b3) - 256 : int(b3);
        static constexpr char kX[] = "[7:0] X Movement:", kY[] = "[7:0] Y Movement:";
        byteLine(at, 2, b2);
        // Counts divided by counts per millimetre, in integers that round towards zero: -5 at a
        // resolution of 4 shows as -1 mm, and 3 shows as 0 mm.
        movementLine(at, kX, int(sizeof kX) - 1, x / m_resolution);
        byteLine(at, 3, b3);
        movementLine(at, kY, int(sizeof kY) - 1, y / m_resolution);
        // A standard packet has no fourth byte, so its report ends with the y movement.
        if (m_packetType == 0)
            return;
        // The wheel movement is a four-bit two's complement number: 0xF is 15 - 16 = -1 and 0x7 is
        // 7. The upper half of the byte is left out, as it holds the extra buttons in the
        // five-button format.
        const int z = (b4 & 0x8u) ? int(b4 & 0xFu) - 16 : int(b4 & 0xFu);
        byteLine(at, 4, b4);
        if (m_packetType == 1) {
            snprintf(text, sizeof text, "%-6s %d mm", "[3:0] Z Movement:", z / m_resolution);
            put(text);
            return;
        }
        snprintf(text, sizeof text, "%-6s %s%u", "[7]", "Always 0: ", b4 & 0x80u);
        put(text);
        snprintf(text, sizeof text, "%-6s %s%u", "[6]", "Always 0: ", b4 & 0x40u);
        put(text);
        snprintf(text, sizeof text, "%-6s %s%s", "[5]",
                 "5th Button: ", (b4 & 0x20u) ? "Clicked" : "Not Clicked");
        put(text);
        snprintf(text, sizeof text, "%-6s %s%s", "[4]",
                 "4th Button: ", (b4 & 0x10u) ? "Clicked" : "Not Clicked");
        put(text);
        snprintf(text, sizeof text, "%-6s %s%d mm", "[3:0]", "Z Movement: ", z / m_resolution);
        put(text);
    }

    // Other mode: a row a byte, with its parity and acknowledge cells.
    void other(int64_t at, uint32_t code, Ps2MatlabFile& matlab) {
        const uint32_t kind = code & kKindMask, b = code & 1u;
        // For parity and acknowledge items the value is the lowest bit of the code, shown as "0"
        // or "1". The buffer is used again for the two hexadecimal digits of a byte.
        char h[8] = {char('0' + b), 0};
        if (kind == kAck || kind == kAckError) {
            // The acknowledge and parity cells go into the row their byte has begun, which is why
            // that row is not written at once.
            m_w->setCell(3, h);
            m_w->setColumnColour(3, kind == kAck ? kPairAck : kPairError);
            m_state = 3;
        } else if (kind == kParity || kind == kParityError) {
            m_w->setCell(2, h);
            m_w->setColumnColour(2, kind == kParity ? kPairParity : kPairError);
            m_state = 2;
        } else if (kind == kHostToDevice || kind == kDeviceToHost) {
            matlab.addTime(at);
            // A state other than 1 means the row in progress has its parity or acknowledge cell.
            // It has to be written before byteRow puts the new byte in its place.
            if (m_state != 1)
                write();
            const bool host = kind == kHostToDevice;
            byteRow(host ? kPairHost : kPairDevice, at, host ? "Host To Device" : "Device To Host", code);
            // The quotes are part of the text, for the script and for the length test in
            // addDescription.
            matlab.addDescription(host ? "'HD'" : "'DH'");
            hex(code, h);
            matlab.addData(h);
            const uint8_t byte = uint8_t(code & 0xFFu);
            char ascii[8];
            vqplugin::asciiCellText(ascii, sizeof ascii, &byte, 1);
            m_w->setCell(4, ascii);
            m_state = 1;
        }
    }

private:
    // One gathered byte with its position; the first one gives the row its time.
    struct Byte {
        int64_t at;
        uint32_t value;
    };
    paReportWriter* m_w;
    int m_columns;
    uint32_t m_options;
    int m_set = 1;
    bool m_mouse = false;
    std::vector<Byte> m_bytes;
    int m_packetType = 0;
    size_t m_length = 1;
    // Counts per millimetre, the divisor for the movements; 4 holds until a resolution command is
    // seen.
    int m_resolution = 4;
    // The cell filled last in Other mode: 1 the byte, 2 its parity, 3 its acknowledge bit.
    // Starting at 1 keeps an empty row from being written before the first byte.
    int m_state = 1;
};

// The null ends the list. The position of a name is the column index used by setCell, and the
// number of names has to agree with the 3 or 6 that writeReport passes to Ps2ReportRows.
const char* const kPs2CommandColumns[] = {"Description", "Data(h)", "Information", nullptr};
const char* const kPs2OtherColumns[] = {"Description", "Data(h)",     "Parity", "ACK",
                                        "ASCII",       "Information", nullptr};

} // namespace

void PS2_Analysis::buildReport(DecodeDataSetting* context, int64_t items) {
    if (!context || (context->displayFlags & 0x200u))
        return; // the host wants no report
    writeSection(context, items);
}

void PS2_Analysis::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    const uint32_t words = uint32_t(context->settingWords[kOptionsWord]);
    // If more than one mode bit is set, keyboard wins over mouse and mouse over Other, the same
    // order as in otherMode. With none set there is no report at all.
    const int mode = (words & kModeKeyboard) ? 1 : (words & kModeMouse) ? 2 : (words & kModeOther) ? 3 : 0;
    if (mode == 0)
        return;
    // Host and device colours come from the option word, bits 0-3 and 4-7; the others are fixed.
    // The order is that of the enum at the top.
    const int pairs[kPs2PairCount] = {int(words & 0xFu), int((words >> 4) & 0xFu), 11, 11, 7, 14, 11};
    for (int i = 0; i < kPs2PairCount; ++i)
        writer->setColourPair(i, vqplugin::textColour(pairs[i]), vqplugin::backgroundColour(pairs[i]));
    vqplugin::reportDeclareColumns(writer, mode == 3 ? kPs2OtherColumns : kPs2CommandColumns);
    Ps2ReportRows rows(writer, context, mode == 3 ? 6 : 3);
    rows.colours(kPairPlain);

    int64_t start = 0, end = 0;
    selectorRangeToLastSample(context, (words >> 8) & 0xFFu, &start, &end);
    // The folder is asked for in Other mode only. If the request fails the name is emptied, and an
    // empty name makes Ps2MatlabFile switch itself off.
    char folder[264] = {};
    if (mode == 3 && !vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder))
        folder[0] = 0;
    Ps2MatlabFile matlab(mode == 3 && (words & kExportMatlab), folder, start, context->sampleRate);

    const int64_t n = itemCount();
    // The count is limited before the cast, as a larger one would not fit in 32 bits.
    const int32_t step = vqplugin::reportProgressStep(int32_t(n > INT32_MAX ? INT32_MAX : n));
    // The loop has no bound of its own: reportContinues gets the index and the last index and
    // decides when to stop.
    for (int64_t i = 0; reportContinues(context, i, n - 1); ++i) {
        setProgressWord(context, int32_t(500 + i / step));
        const int64_t at = positions.at(i);
        const uint32_t code = codes.at(i);
        if (mode == 1)
            rows.keyboard(at, code);
        else if (mode == 2)
            rows.mouse(at, code);
        else
            rows.other(at, code, matlab);
    }
    // This comes after the loop whichever way it ended, so a report that stops early still writes
    // the bytes gathered so far.
    matlab.write();
}
