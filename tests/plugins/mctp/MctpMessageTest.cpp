// The MCTP message engine on crafted SMBus transfers: binding and transport
// headers, reassembly, sequence, byte count, PEC and control messages. Every
// case is a list of transfers and the MCTP items they must give, as
// "key=value" tokens in hex with "|" for the end of a packet.
#include "I3cBus.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mctp/MctpMessageTypes.h"
#include "plugins/mctp/MctpSettingsView.h"
#include "plugins/mctp/cVqMCTPAnalysis.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <sstream>

using mctptest::I3cBus;

namespace {

// Builds MCTP packets as byte vectors, plays them on a simulated two-wire bus and compares the
// decoder's items with expected strings. A test makes its bytes with packet() or a message builder
// on top of it, run() decodes them and prints the items, and header(), pec() and the per-protocol
// helpers write the matching expectation. SPDM cases compare keys alone, since their point is
// which row takes which byte. The decoder is a member of the fixture, so what it learns in one
// run() of a test is still there in the next; some cases depend on that, and their order matters.
typedef std::vector<uint8_t> Bytes;

// Uses the plug-in's own pecStep(), so the expected PEC and the decoder's share one
// implementation. PecAgreesWithCrcmod is the test that compares it with an independent one.
uint8_t crc8(const Bytes& b) {
    uint8_t c = 0;
    for (uint8_t x : b)
        c = mctp::pecStep(c, x);
    return c;
}

// One SMBus MCTP packet to `dest` (7-bit) from `src`: binding header, the
// transport header and `payload` (message type byte first), then the PEC
// unless pec >= 256 asks for that byte instead.
Bytes packet(uint8_t dest, uint8_t src, uint8_t flags, const Bytes& payload, int pec = -1, int count = -1,
             uint8_t srcEid = 8) {
    // The byte count covers what follows it except the PEC: one source address byte, four
    // transport header bytes and the payload. A payload of 3 bytes gives 1 + 4 + 3 = 8. A count of
    // 0 or more replaces it, to provoke a mismatch.
    Bytes b = {uint8_t(dest << 1),
               0x0F,
               uint8_t(count >= 0 ? count : int(1 + 4 + payload.size())),
               uint8_t(src << 1 | 1),
               0x01,
               0x09,
               srcEid,
               flags};
    b.insert(b.end(), payload.begin(), payload.end());
    // With the default of -1 the CRC runs over everything before it, the address byte included. A
    // value from 0 up is sent as the PEC just as given, which is how a test makes a bad one.
    b.push_back(pec >= 0 ? uint8_t(pec) : crc8(b));
    return b;
}
// Flag bits of the last transport byte. The packet sequence number sits in bits 4 and 5 and the
// message tag in bits 0 to 2, so som | eom | to | 1 is 0xC9: a whole message in one packet,
// sequence 0, tag 1.
constexpr uint8_t som = 0x80, eom = 0x40, to = 0x08;

// Plays one transfer from start to stop; the ninth bit is 0, so every byte is acknowledged.
void transfer(I3cBus& bus, const Bytes& b) {
    bus.start();
    for (uint8_t x : b)
        bus.byte(x, 0);
    bus.stop();
}

// Runs transfers through one decoder and returns its items as text. The decoder lives as long as
// the test, not as long as a single run().
class MctpMessages : public ::testing::Test {
protected:
    void SetUp() override {
        vqplugin::resetHelpers();
        ASSERT_TRUE(m_dir.isValid());
        m_wd = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        // The directory is new and empty, so no stored address file is found there and the device
        // types come from the built-in list that loadDefaults() sets up.
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.c_str());
    }
    void TearDown() override { vqplugin::resetHelpers(); }

    // setup may change the settings after the defaults.
    std::string run(const std::vector<Bytes>& transfers,
                    const std::function<void(vqplugin::DecodeParams&)>& setup = {}) {
        I3cBus bus;
        for (const Bytes& t : transfers)
            transfer(bus, t);
        bus.install();
        fakehost::initContext(&m_ctx, &m_abort);
        // Puts the second bus line on channel 1, where I3cBus draws SDA. It has to follow
        // initContext() and come before fromContext(), which fills the parameters from this
        // context.
        m_ctx.roleChannels[1] = 1;
        vqplugin::fromContext(&m_ctx, &m_params);
        mctp::MctpSettingsView(&m_params).loadDefaults();
        if (setup)
            setup(m_params);
        vqplugin::setCurrentContext(&m_ctx);
        int64_t* positions = nullptr;
        uint32_t* codes = nullptr;
        const int32_t n = m_dec.analysis(&m_params, &positions, &codes);
        std::ostringstream s;
        // An item is four codes, the key in the first and the value in the last. The bound i + 3 <
        // n keeps an incomplete group at the end from being read.
        for (int32_t i = 0; i + 3 < n; i += 4) {
            // The top byte of a code tells which of the four it is and is masked off, leaving 24
            // bits of key or value.
            const uint32_t key = codes[i] & 0xFFFFFF, value = codes[i + 3] & 0xFFFFFF;
            if (i)
                s << ' ';
            // The end of a packet is printed as a bare "|", without key or value, so that expected
            // strings show where packets part.
            if (key == mctp::kKeyEndOfPacket)
                s << '|';
            else
                s << std::hex << key << '=' << value;
        }
        return s.str();
    }

    QTemporaryDir m_dir;
    std::string m_wd;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    vqplugin::DecodeParams m_params;
    cVqMCTPAnalysis m_dec;
};

// The items of packet()'s binding and transport header.
std::string header(uint8_t dest, uint8_t flags, int count, int srcEid = 8) {
    std::ostringstream s;
    // Written for packets from address 0x20 to EID 9: 5a=41 is 0x20 << 1 | 1. The count is an int
    // because a flagged count, such as 0x1105, does not fit in a byte. The last transport byte
    // gives five items, 45 to 49.
    s << std::hex << "40=" << (dest << 1) << " 58=f 59=" << count << " 5a=41 41=0 42=1 43=9 44=" << srcEid
      << " 45=" << (flags >> 7) << " 46=" << (flags >> 6 & 1) << " 47=" << (flags >> 4 & 3)
      << " 48=" << (flags >> 3 & 1) << " 49=" << (flags & 7);
    return s.str();
}
// Key 4d is a PEC that matched. The value is the packet's last byte, so this also serves a packet
// whose count is wrong, as long as its PEC was computed.
std::string pec(const Bytes& b) {
    std::ostringstream s;
    s << std::hex << "4d=" << int(b.back());
    return s.str();
}

TEST_F(MctpMessages, CraftedTransfersGiveTheirItems) {
    const uint8_t ctl = 0x2C;
    const Bytes getEid = {0x00, 0x81, 0x02}; // control request Get Endpoint ID
    const Bytes getEidLong = {0x00, 0x81, 0x02, 0xAA, 0xBB};
    const Bytes cmd15 = {0x00, 0x81, 0x15, 0x33, 0x44}; // a command no layout describes
    // A response with completion 0 and a count of 2, two entries of four bytes each, and one byte,
    // 0x77, that belongs to no entry.
    const Bytes version = {0x00, 0x01, 0x04, 0x00, 0x02, 0xF1, 0xF3,
                           0xF0, 0x00, 0xF1, 0xF2, 0xF0, 0x00, 0x77};
    // Sequence numbers 0, 1 and 3 of one message with tag 1. Number 2 is left out on purpose, to
    // make the gap that the last packet must report.
    const uint8_t s0 = som | to | 1, mid1 = 0x10 | to | 1, end3 = eom | 0x30 | to | 1;
    const Bytes first = packet(ctl, 0x20, s0, {0x00, 0x80, 0x15, 0x01});
    const Bytes second = packet(ctl, 0x20, mid1, {0x02, 0x03});
    // The right sequence number but tag 2, so the packet does not continue the message that
    // `first` opened.
    const Bytes badTag = packet(ctl, 0x20, 0x10 | to | 2, {0x02, 0x03});
    const Bytes third = packet(ctl, 0x20, end3, {0x04});
    // A complete message of its own, from EID 7 with tag 5, to be sent between two packets of the
    // message from EID 8.
    const Bytes other = packet(ctl, 0x20, som | eom | to | 5, getEid, -1, -1, 7);
    const std::string firstItems =
        header(ctl, s0, 9) + " 4a=0 4b=0 60=1 61=0 62=0 63=0 64=15 66=1 " + pec(first) + " |";
    struct Case {
        const char* name;
        std::vector<Bytes> transfers;
        std::string items;
    };
    // Faults are packed into the value. Count 0x1105 is the sent 5, the flag 0x100 and the actual
    // 8 as 8 << 9 = 0x1000. Sequence 0x503 is the received 3, the same flag and the expected 2 as
    // 2 << 9 = 0x400. A bad PEC has key 4e, with the received byte above the computed one, hence
    // "4e=12" followed by the computed digits.
    const Case cases[] = {
        {"non-MCTP target: address and raw bytes, no PEC",
         {{0x20, 0x01, 0x02, 0x03}},
         "b=20 ff=1 ff=2 ff=3 |"},
        {"short transfer: five data bytes give the first four",
         {{uint8_t(ctl << 1), 0x0F, 0x03, 0x41, 0x01, 0x09}},
         "40=58 58=f 59=3 5a=41 41=0 42=1 |"},
        {"control request, PEC good",
         {packet(ctl, 0x20, som | eom | to | 1, getEid)},
         header(ctl, som | eom | to | 1, 8) + " 4a=0 4b=0 60=1 61=0 62=0 63=1 64=2 " +
             pec(packet(ctl, 0x20, som | eom | to | 1, getEid)) + " |"},
        {"PEC bad: received and computed",
         {packet(ctl, 0x20, som | eom | to | 1, getEid, 0x12)},
         header(ctl, som | eom | to | 1, 8) + " 4a=0 4b=0 60=1 61=0 62=0 63=1 64=2 4e=12" +
             pec(packet(ctl, 0x20, som | eom | to | 1, getEid)).substr(3) + " |"},
        {"byte count mismatch flags the count with the actual one",
         {packet(ctl, 0x20, som | eom | to | 1, getEid, -1, 5)},
         header(ctl, som | eom | to | 1, 0x1105) + " 4a=0 4b=0 60=1 61=0 62=0 63=1 64=2 " +
             pec(packet(ctl, 0x20, som | eom | to | 1, getEid, -1, 5)) + " |"},
        {"undescribed byte: raw to the end of the packet",
         {packet(ctl, 0x20, som | eom | to | 1, getEidLong)},
         header(ctl, som | eom | to | 1, 10) + " 4a=0 4b=0 60=1 61=0 62=0 63=1 64=2 264=aa ff=bb " +
             pec(packet(ctl, 0x20, som | eom | to | 1, getEidLong)) + " |"},
        {"command 0x15: byte 7 is data, then message data",
         {packet(ctl, 0x20, som | eom | to | 1, cmd15)},
         header(ctl, som | eom | to | 1, 10) + " 4a=0 4b=0 60=1 61=0 62=0 63=1 64=15 66=33 66=44 " +
             pec(packet(ctl, 0x20, som | eom | to | 1, cmd15)) + " |"},
        {"version entries repeat by the count; the byte after them is raw",
         {packet(ctl, 0x20, som | eom | to | 1, version)},
         header(ctl, som | eom | to | 1, 19) +
             " 4a=0 4b=0 60=0 61=0 62=0 63=1 64=4 65=0 465=2 10465=f1 20465=f3 30465=f0 40465=0"
             " 10465=f1 20465=f2 30465=f0 40465=0 ff=77 " +
             pec(packet(ctl, 0x20, som | eom | to | 1, version)) + " |"},
        {"multi-packet message with a sequence gap",
         {first, second, third},
         firstItems + " " + header(ctl, mid1, 7) + " 66=2 66=3 " + pec(second) + " | " +
             header(ctl, end3, 6).replace(header(ctl, end3, 6).find("47=3"), 4, "47=503") + " 66=4 " +
             pec(third) + " |"},
        {"an interleaved single packet leaves the saved message alone",
         {first, other, second},
         firstItems + " " + header(ctl, som | eom | to | 5, 8, 7) + " 4a=0 4b=0 60=1 61=0 62=0 63=1 64=2 " +
             pec(other) + " | " + header(ctl, mid1, 7) + " 66=2 66=3 " + pec(second) + " |"},
        {"a middle packet with another tag turns raw after its header",
         {first, badTag},
         firstItems + " " + header(ctl, 0x10 | to | 2, 7) + " ff=2 ff=3 " + pec(badTag) + " |"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.transfers), c.items) << c.name;
}

// The PEC the decoder checks is the SMBus CRC-8 as crcmod computes it.
TEST_F(MctpMessages, PecAgreesWithCrcmod) {
    const Bytes b = packet(0x2C, 0x20, som | eom | to | 1, {0x00, 0x81, 0x02, 0xDE, 0xAD, 0xBE, 0xEF});
    // Leaves out the PEC that packet() appended, as the checksum must not cover itself.
    const Bytes data(b.begin(), b.end() - 1);
    QProcess p;
    QString hex;
    for (uint8_t x : data)
        hex += QString::asprintf("%02x", x);
    // Debian's interpreter, where python3-crcmod installs, before any other.
    const QString python =
        QFile::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString("python3");
    // 0x107 is the polynomial x^8 + x^2 + x + 1 with its top bit written out, as crcmod wants it;
    // the start value is 0 and bits are not reflected. The bytes travel as one hexadecimal
    // argument, two digits each.
    p.start(python, {"-c",
                     "import crcmod,sys; f=crcmod.mkCrcFun(0x107, initCrc=0, rev=False); "
                     "print(f(bytes.fromhex(sys.argv[1])))",
                     hex});
    // A missing interpreter or module skips the test instead of failing it, since neither is part
    // of the plug-in.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        GTEST_SKIP() << "python3-crcmod is not installed";
    const int theirs = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt();
    EXPECT_EQ(int(crc8(data)), theirs);
    const std::string items = run({b});
    // Key 4d instead of 4e shows that the decoder accepted the PEC, and the " |" after it that
    // nothing follows it in the packet.
    EXPECT_NE(items.find("4d=" + QString::number(theirs, 16).toStdString() + " |"), std::string::npos)
        << items;
}

// PLDM messages: the header, the body layouts by type and command, the
// repeated sensor entries and the GetPDR records steered by their count.
TEST_F(MctpMessages, PldmMessagesGiveTheirItems) {
    const uint8_t dev = 0x30, flags = som | eom | to | 2;
    // The items of a PLDM message's first bytes after the transport header.
    auto head = [](int rq, int type, int command) {
        std::ostringstream s;
        // The byte after the message type holds the request bit and the instance number: 0x83
        // gives 70=1 and 73=3, while 0x03 gives 70=0 and the same 73=3.
        s << std::hex << "4a=0 4b=1 70=" << rq << " 71=0 72=0 73=3 74=0 75=" << type << " 76=" << command;
        return s.str();
    };
    auto items = [&](const Bytes& payload, const std::string& body) {
        const Bytes p = packet(dev, 0x20, flags, payload);
        // 5 is the source address byte plus the four transport header bytes, the same sum packet()
        // uses for its count.
        return header(dev, flags, int(5 + payload.size())) + " " + body + " " + pec(p) + " |";
    };
    struct Case {
        const char* name;
        Bytes payload;
        std::string body;
    };
    // Most body keys are built from an index, the command and a family: 15177 is index 1, command
    // 0x51, family 0x77. An index that comes back, as in 12177 to 42177, is the next entry of a
    // counted list. Completion code 0x80 carries its command above it, 3 << 8 | 0x80 = 0x380,
    // because its meaning depends on the command.
    const Case cases[] = {
        {"GetPLDMTypes response: eight type bytes, then payload",
         {0x01, 0x03, 0x00, 0x04, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0xE1, 0xE2},
         head(0, 0, 4) +
             " 77=0 477=1 10477=2 20477=3 30477=4 40477=5 50477=6 60477=7 70477=8 80477=e1 80477=e2"},
        {"a type without layouts: every byte from offset 8 is payload",
         {0x01, 0x83, 0x03, 0x07, 0xA1, 0xA2, 0xA3},
         head(1, 3, 7) + " 78=a1 78=a2 78=a3"},
        {"GetPLDMVersion completion 0x80 carries its command",
         {0x01, 0x03, 0x00, 0x03, 0x80, 0x10, 0x20},
         head(0, 0, 3) + " 77=380 377=10 10377=20"},
        {"GetPDR response, End with no records: the transfer CRC follows",
         {0x01, 0x03, 0x02, 0x51, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x04, 0x00, 0x00, 0x5A, 0x11},
         head(0, 2, 0x51) +
             " 77=0 5177=1 15177=2 25177=3 35177=4 45177=5 55177=6 65177=7 75177=8 85177=4 95177=0 a5177=0"
             " c5177=5a d5177=11"},
        {"GetPDR response, Start with three records: the bytes after them are raw",
         {0x01, 0x03, 0x02, 0x51, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x01, 0x03, 0x00, 0xD1, 0xD2, 0xD3, 0x99},
         head(0, 2, 0x51) +
             " 77=0 5177=1 15177=2 25177=3 35177=4 45177=5 55177=6 65177=7 75177=8 85177=1 95177=3 a5177=0"
             " b5177=d1 b5177=d2 b5177=d3 ff=99"},
        {"Get State Sensor Readings response: two 4-byte entries by the count",
         {0x01, 0x03, 0x02, 0x21, 0x00, 0x02, 0xA, 0xB, 0xC, 0xD, 0x1A, 0x1B, 0x1C, 0x1D, 0x77},
         head(0, 2, 0x21) +
             " 77=0 2177=2 12177=a 22177=b 32177=c 42177=d 12177=1a 22177=1b 32177=1c 42177=1d ff=77"},
        {"Set State Effecter States request: 2-byte entries by the count",
         {0x01, 0x83, 0x02, 0x39, 0x05, 0x00, 0x02, 0x01, 0x02, 0x00, 0x03, 0x44},
         head(1, 2, 0x39) + " 3976=5 13976=0 23976=2 33976=1 43976=2 33976=0 43976=3 ff=44"},
        {"Update Component request: type 5 keys of their own family",
         {0x01, 0x83, 0x05, 0x14, 0x0A, 0x00, 0x11, 0x22, 0x01},
         head(1, 5, 0x14) + " 147b=a 1147b=0 2147b=11 3147b=22 4147b=1"},
        {"a type 2 command without a layout stays on the header rows",
         {0x01, 0x83, 0x02, 0x58, 0x42, 0x43},
         head(1, 2, 0x58) + " 78=42 78=43"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run({packet(dev, 0x20, flags, c.payload)}), items(c.payload, c.body)) << c.name;
}

// A decode leaves the decoder within other rows than the next capture
// meets first: the items must not depend on it.
TEST_F(MctpMessages, ItemsDoNotDependOnTheDecodeBefore) {
    const uint8_t dev = 0x30, flags = som | eom | to | 2;
    // A count of 3 with three full entries of four bytes: the packet ends while the decoder is
    // still in the repeated entry rows.
    const Bytes readings = packet(dev, 0x20, flags,
                                  {0x01, 0x03, 0x02, 0x21, 0x00, 0x03, 0xA, 0xB, 0xC, 0xD, 0x1A, 0x1B, 0x1C,
                                   0x1D, 0x2A, 0x2B, 0x2C, 0x2D});
    // Two record bytes by the count, then 0x5A and 0x11. These take other rows than the sensor
    // entries, so a position left over from `readings` would change their keys.
    const Bytes pdr = packet(dev, 0x20, flags,
                             {0x01, 0x03, 0x02, 0x51, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x04, 0x02, 0x00, 0xD1,
                              0xD2, 0x5A, 0x11});
    // The first decode of a fresh decoder, and so the reference for the later runs.
    const std::string alone = run({pdr});
    const std::string both = run({readings, pdr});
    // Each packet is a complete message, so decoding them apart must give the same items as
    // decoding them together, whatever ran before.
    EXPECT_EQ(run({readings}) + " " + alone, both);
    // Runs right after `readings` on its own, the order most likely to show a leftover state.
    EXPECT_EQ(run({pdr}), alone);
    EXPECT_EQ(run({readings, pdr}), both);
}

TEST_F(MctpMessages, PldmLookupsAndDistinctKeys) {
    EXPECT_STREQ(mctp::pldmCommandName(2, 0x51), "GetPDR");
    EXPECT_STREQ(mctp::pldmCommandName(5, 0x1B), "GetStatus");
    // An unknown command gives a text, whereas an unknown completion code gives null below;
    // callers have to treat the two lookups differently.
    EXPECT_STREQ(mctp::pldmCommandName(3, 0x01), "Unknown");
    EXPECT_STREQ(mctp::pldmBaseCompletionName(3, 0x80), "INVALID_DATA_TRANSFER_HANDLE");
    EXPECT_STREQ(mctp::pldmBaseCompletionName(5, 0x84), "INVALID_PLDM_VERSION_IN_REQUEST_DATA");
    // The same code 0x80 that command 3 knows above has no name under command 5.
    EXPECT_EQ(mctp::pldmBaseCompletionName(5, 0x80), nullptr);
    // GetTID response #0 and Get FRU Record Table request #0 share command 2
    // and index 0: the FRU rows keep a family of their own.
    ASSERT_NE(mctp::findFieldRow(0x0277), nullptr);
    EXPECT_STREQ(mctp::findFieldRow(0x0277)->name, "TID");
    ASSERT_NE(mctp::findFieldRow(0x0279), nullptr);
    // The low byte alone, 0x79 against 0x77, keeps these two rows apart; command 2 and index 0 are
    // equal. Merging the families would give one of them the other's name.
    EXPECT_STREQ(mctp::findFieldRow(0x0279)->name, "DataTransferHandle");
    EXPECT_STREQ(mctp::findFieldRow(mctp::fieldKey(0x7C, 0x1B, 0))->name, "CurrentState");
}

// An NC-SI control packet as an MCTP message: header, payload, padding to four
// bytes and the checksum (two's complement of the 16-bit word sum), then
// `pad` bytes after it.
Bytes ncsiMessage(uint8_t type, const Bytes& payload, int pad = 0) {
    // Sixteen header bytes. The payload length takes 12 bits, the upper four in byte 6 and the
    // rest in byte 7, and does not count the padding added below.
    Bytes b = {0x00,
               0x01,
               0x00,
               0x05,
               type,
               0x00,
               uint8_t(payload.size() >> 8 & 0x0F),
               uint8_t(payload.size()),
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               0};
    b.insert(b.end(), payload.begin(), payload.end());
    // The header is 16 bytes long, so the padding depends on the payload alone: 6 bytes make 22
    // and get two zeros, 8 bytes get none.
    while (b.size() % 4)
        b.push_back(0);
    uint32_t sum = 0;
    // Sums big-endian 16-bit words. The length is even after the padding, so no byte is left out.
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        sum += uint32_t(b[i]) << 8 | b[i + 1];
    // For type 1 without payload the words add up to 0x0001 + 0x0005 + 0x0100 = 0x0106, which
    // gives the checksum FF FF FE FA.
    const uint32_t check = ~sum + 1;
    for (int k = 3; k >= 0; --k)
        b.push_back(uint8_t(check >> (8 * k)));
    for (int i = 0; i < pad; ++i)
        b.push_back(0xEE);
    // Put in front last, because the checksum does not cover the message type and the padding is
    // counted from the NC-SI header.
    b.insert(b.begin(), 0x02); // message type NC-SI
    return b;
}

// The items of an NC-SI header and of the checksum bytes of ncsiMessage().
std::string ncsiHead(int type, int length) {
    std::ostringstream s;
    s << std::hex << "4a=0 4b=2 80=0 81=1 82=0 83=5 84=" << type << " 85=0 86=0 87=" << (length >> 8)
      << " 88=" << (length & 0xFF) << " 89=0 8a=0 8b=0 8c=0 8d=0 8e=0 8f=0 90=0";
    return s.str();
}
std::string ncsiCheck(const Bytes& m, int first, int pad = 0) {
    std::ostringstream s;
    // The checksum lies before the `pad` trailing bytes, so both are taken off the end to find its
    // first byte.
    const size_t at = m.size() - 4 - size_t(pad);
    s << std::hex;
    // The four checksum bytes have consecutive keys from `first`: 0x93 to 0x96 after a command
    // without payload, 0xD4 to 0xD7 in the other cases. Bytes after them share the key first + 4.
    for (int k = 0; k < 4; ++k)
        s << (k ? " " : "") << first + k << '=' << int(m[at + size_t(k)]);
    for (int i = 0; i < pad; ++i)
        s << ' ' << first + 4 << "=ee";
    return s.str();
}

// NC-SI control packets and Ethernet frames: each layout switch, the payload
// count with its padding, and the VLAN tags.
TEST_F(MctpMessages, NcsiAndEthernetMessagesGiveTheirItems) {
    const uint8_t flags = som | eom | to | 3;
    const Bytes noPayload = ncsiMessage(0x01, {}, 1);
    const Bytes resp6 = ncsiMessage(0x85, {0x00, 0x00, 0x00, 0x00, 0xD1, 0xD2});
    // Response code 0x0001 and reason code 0x0906. The second byte of each pair carries the first
    // one above it, so the items read 9a=1, then 9b=9 and 9c=906; the name lookup needs all 16
    // bits.
    const Bytes reason = ncsiMessage(0x89, {0x00, 0x01, 0x09, 0x06});
    // Four bytes of response and reason code, then twelve that differ from one another, so that a
    // shifted row shows in the value as well as in the key.
    Bytes link = {0x00, 0x00, 0x00, 0x00};
    for (int i = 0; i < 12; ++i)
        link.push_back(uint8_t(0x10 + i));
    const Bytes linkStatus = ncsiMessage(0x8A, link);
    const Bytes aen = ncsiMessage(0xFF, {0, 0, 0, 0x71, 0xA1, 0xA2, 0xA3, 0xA4});
    const Bytes oem = ncsiMessage(0x50, {0x00, 0x00, 0x01, 0x57, 0xC1, 0xC2});
    const Bytes setMac = ncsiMessage(0x0E, {1, 2, 3, 4, 5, 6, 7, 8});
    const Bytes mac = {0x02, 0x11, 0x12, 0x13, 0x14, 0x15, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26};
    // Message type 3, twelve address bytes, then whatever the case adds from the Ethertype or
    // first VLAN tag on.
    auto frame = [&](const Bytes& tail) {
        Bytes b = {0x03};
        b.insert(b.end(), mac.begin(), mac.end());
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    const std::string macs =
        "4a=0 4b=3 a0=2 a1=11 a2=12 a3=13 a4=14 a5=15 a6=21 a7=22 a8=23 a9=24 aa=25 ab=26";
    struct Case {
        const char* name;
        uint8_t dev;
        Bytes message;
        std::string body;
    };
    // Where a layout belongs to one packet type, that type is in the key: 5091 is family 0x91
    // under type 0x50, and ff9d is family 0x9D under type 0xFF. Padding appears as d3. Two VLAN
    // tags are taken as tags; the third 81 00 falls to the Ethertype keys b0 and b1 and the rest
    // is frame data.
    const Case cases[] = {
        {"command without payload: the checksum, then pad", 0x38, noPayload,
         ncsiHead(1, 0) + " " + ncsiCheck(noPayload, 0x93, 1)},
        {"response of six bytes: two padding bytes before the checksum", 0x38, resp6,
         ncsiHead(0x85, 6) + " 99=0 9a=0 9b=0 9c=0 9d=d1 9d=d2 d3=0 d3=0 " + ncsiCheck(resp6, 0xD4)},
        {"16-bit response and reason codes", 0x38, reason,
         ncsiHead(0x89, 4) + " 99=0 9a=1 9b=9 9c=906 " + ncsiCheck(reason, 0xD4)},
        {"Get Link Status response", 0x38, linkStatus,
         ncsiHead(0x8A, 16) +
             " 99=0 9a=0 9b=0 9c=0 8a9d=10 18a9d=11 28a9d=12 38a9d=13 48a9d=14 58a9d=15 68a9d=16 78a9d=17"
             " 88a9d=18 98a9d=19 a8a9d=1a b8a9d=1b " +
             ncsiCheck(linkStatus, 0xD4)},
        {"AEN: reserved bytes, type and data", 0x38, aen,
         ncsiHead(0xFF, 8) + " ff99=0 ff9a=0 ff9b=0 ff9f=71 ff9d=a1 ff9d=a2 ff9d=a3 ff9d=a4 " +
             ncsiCheck(aen, 0xD4)},
        {"OEM command: manufacturer and vendor data", 0x38, oem,
         ncsiHead(0x50, 6) + " 5091=0 15091=0 25091=1 35091=57 45091=c1 45091=c2 d3=0 d3=0 " +
             ncsiCheck(oem, 0xD4)},
        {"other command: its payload bytes", 0x38, setMac,
         ncsiHead(0x0E, 8) + " 91=1 91=2 91=3 91=4 91=5 91=6 91=7 91=8 " + ncsiCheck(setMac, 0xD4)},
        {"Ethernet frame", 0x3C, frame({0x08, 0x00, 0x45, 0x46}), macs + " b0=8 b1=0 b2=45 b2=46"},
        {"one VLAN tag: its TPID, TCI, then the Ethertype", 0x3C,
         frame({0x81, 0x00, 0x20, 0x05, 0x08, 0x00, 0x45}), macs + " e5=81 e6=0 ae=20 af=5 b0=8 b1=0 b2=45"},
        {"a third tag is a plain Ethertype", 0x3C,
         frame({0x88, 0xA8, 0x00, 0x01, 0x81, 0x00, 0x00, 0x02, 0x81, 0x00, 0x00, 0x03}),
         macs + " e5=88 e6=a8 ae=0 af=1 e5=81 e6=0 ae=0 af=2 b0=81 b1=0 b2=0 b2=3"},
    };
    for (const Case& c : cases) {
        const Bytes p = packet(c.dev, 0x20, flags, c.message);
        EXPECT_EQ(run({p}),
                  header(c.dev, flags, int(5 + c.message.size())) + " " + c.body + " " + pec(p) + " |")
            << c.name;
    }
    EXPECT_STREQ(mctp::ncsiReasonText(0x0906), "Link Command Failed-Hardware Access Error");
    EXPECT_STREQ(mctp::ncsiReasonText(0x0005), "INVALID_PAYLOAD_LENGTH");
    EXPECT_STREQ(mctp::ncsiReasonLongText(0x8123), "OEM/Vendor Reason");
    // A code without a name gives null, and the item text is then built by the caller.
    EXPECT_EQ(mctp::ncsiReasonText(0x0123), nullptr); // shown with "(Not in table)"
}

// NVMe-MI, CXL and vendor-defined messages: the layout each header picks, the
// multi-byte fields, the error layouts, the integrity check and raw PCIe-MI.
TEST_F(MctpMessages, NvmeCxlAndVendorMessagesGiveTheirItems) {
    const uint8_t dev = 0x40, flags = som | eom | to | 4;
    // n items of one key, value 0 unless given.
    auto many = [](uint32_t key, int n, int value = 0) {
        std::ostringstream s;
        s << std::hex;
        for (int i = 0; i < n; ++i)
            s << (i ? " " : "") << key << '=' << value;
        return s.str();
    };
    auto zeros = [](Bytes b, int n) {
        b.insert(b.end(), size_t(n), 0);
        return b;
    };
    // 5 + 63 = 68 bytes: four of message type and header and 64 of request fields. The 0x5A added
    // next is therefore the first byte past the fixed layout and must come out as data, 2bf=5a.
    Bytes admin = zeros({0x04, 0x10, 0x00, 0x00, 0x06}, 63);
    admin.push_back(0x5A);
    // 0x84 is message type 4 with the integrity check bit set, which gives 4a=1. Its sixteen bytes
    // are a complete request, and the four added below are the check value.
    Bytes mic = zeros({0x84, 0x08, 0x00, 0x00, 0x01}, 11);
    for (uint8_t x : {0x11, 0x22, 0x33, 0x44})
        mic.push_back(x);
    struct Case {
        const char* name;
        Bytes message;
        std::string body;
    };
    // The status byte picks the layout of an NVMe-MI response: 0x04 leads to the error location
    // rows and 0xE3 to the generic ones. In 16-bit CXL fields the second item holds the first byte
    // above its own: bytes 01 51 give 7cc=1 and 7cd=151, and bytes 15 00 give 88d0=15 and
    // 188d0=1500.
    const Case cases[] = {
        {"NVMe admin command request", admin,
         "4a=0 4b=4 b9=0 ba=2 bb=0 bc=0 2c5=0 2c4=0 2bb=0 2bd=6 2c1=0 " + many(0x2C2, 2) + " " +
             many(0x2D9, 20) + " " + many(0x2DA, 4) + " " + many(0x2DB, 4) + " " + many(0x102BB, 8) + " " +
             many(0x2DC, 24) + " 2bf=5a"},
        {"NVMe-MI response with an invalid parameter: the error location",
         {0x04, 0x88, 0x00, 0x00, 0x04, 0x05, 0x10, 0x00, 0x00, 0xAB},
         "4a=0 4b=4 b9=1 ba=1 bb=0 bc=0 81c5=0 81c4=0 81bb=0 81be=4 87e3=5 87bb=0 87e4=10 87e4=0 87bf=0 "
         "87bf=ab"},
        {"NVMe-MI response with a vendor status: the generic response",
         {0x04, 0x90, 0x00, 0x00, 0xE3, 0x01},
         "4a=0 4b=4 b9=1 ba=2 bb=0 bc=0 82c5=0 82c4=0 82bb=0 82be=e3 80bf=1"},
        {"NVMe-MI control primitive request",
         {0x04, 0x00, 0x00, 0x00, 0x03, 0x09, 0x01, 0x02},
         "4a=0 4b=4 b9=0 ba=0 bb=0 bc=0 5c5=0 5c4=0 5bb=0 5bd=3 5c0=9 5c1=1 5c1=2"},
        {"integrity check: the last four bytes become the MIC", mic,
         "4a=1 4b=4 b9=0 ba=1 bb=0 bc=0 c5=0 c4=0 bb=0 bd=1 " + many(0x100BB, 3) + " " + many(0xC6, 4) + " " +
             many(0xC7, 4) + " 5c3=11 5c3=22 5c3=33 5c3=44"},
        {"CXL component response: 16-bit opcode and return code",
         {0x08, 0x01, 0x07, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x15, 0x00, 0x00, 0x00},
         "4a=0 4b=8 8cb=0 8c9=1 88ca=7 188cb=0 88cc=0 88cd=40 88ce=0 188ce=0 88cf=0 288cb=0 288ce=0 88d0=15 "
         "188d0=1500 88d1=0 188d1=0"},
        {"CXL FM API request",
         {0x07, 0x00, 0x01, 0x00, 0x01, 0x51, 0x02, 0x00, 0x80, 0, 0, 0, 0, 0xAA},
         "4a=0 4b=7 7cb=0 7c9=0 7ca=1 107cb=0 7cc=1 7cd=151 7ce=2 107ce=0 7cf=1 207cb=0 207ce=0 307cb=0 "
         "307cb=0 407cb=0 407cb=0 7d2=aa"},
        {"vendor-defined, PCI", {0x7E, 0x80, 0x86, 0xC1}, "4a=0 4b=7e 14c=80 1014c=86 2014c=c1"},
        {"vendor-defined, IANA",
         {0x7F, 0x00, 0x00, 0x01, 0x57, 0xB1, 0xB2},
         "4a=0 4b=7f 24c=0 1024c=0 2024c=1 3024c=57 4024c=b1 4024c=b2"},
        {"PCIe-MI: raw after the message type", {0x09, 0x11, 0x22}, "4a=0 4b=9 ff=11 ff=22"},
    };
    for (const Case& c : cases) {
        const Bytes p = packet(dev, 0x20, flags, c.message);
        EXPECT_EQ(run({p}),
                  header(dev, flags, int(5 + c.message.size())) + " " + c.body + " " + pec(p) + " |")
            << c.name;
    }
    EXPECT_STREQ(mctp::cxlOpcodeName(8, 0x4000), "IdentifyMemDev");
    EXPECT_STREQ(mctp::cxlOpcodeName(7, 0x5101), "GetPhysPortState");
    // Opcode 0x4000 has a name under message type 8 just above but none under type 7: the type is
    // part of the lookup.
    EXPECT_EQ(mctp::cxlOpcodeName(7, 0x4000), nullptr);
    EXPECT_STREQ(mctp::cxlReturnCodeName(0x15), "UnsupportedMailboxCmd");
}

// --- SPDM -------------------------------------------------------------------

// An SPDM (or, with type 6, secured) message to 48h split into packets of
// at most `chunk` payload bytes, from EID `srcEid` with tag `tag`.
std::vector<Bytes> spdmMessage(const Bytes& body, uint8_t type = 5, int chunk = 48, uint8_t srcEid = 8,
                               uint8_t tag = 0) {
    // The message type byte is part of the payload that gets split, so the first packet carries
    // one byte less of `body` than `chunk`.
    Bytes payload = {type};
    payload.insert(payload.end(), body.begin(), body.end());
    std::vector<Bytes> out;
    for (size_t at = 0, seq = 0; at < payload.size(); at += size_t(chunk), ++seq) {
        const size_t n = std::min(payload.size() - at, size_t(chunk));
        // The first piece gets som and the last eom; a message that fits in one packet gets both.
        // The sequence number wraps after 3: a payload of 360 bytes in pieces of 48 makes eight
        // packets, numbered 0 to 3 twice.
        const uint8_t flags =
            uint8_t((at == 0 ? som : 0) | (at + n == payload.size() ? eom : 0) | (seq & 3) << 4 | to | tag);
        out.push_back(
            packet(0x48, 0x10, flags,
                   Bytes(payload.begin() + std::ptrdiff_t(at), payload.begin() + std::ptrdiff_t(at + n)), -1,
                   -1, srcEid));
    }
    return out;
}

// The keys of the items after each packet's transport header (and message
// type) up to its PEC, packets apart by " |".
std::string bodyKeys(const std::string& items) {
    std::istringstream in(items);
    std::ostringstream out;
    // `body` is true between the tag item (49), the last of the transport header, and the PEC;
    // `first` keeps a separator from being written before the first key.
    bool body = false, first = true;
    for (std::string t; in >> t;) {
        const std::string key = t.substr(0, t.find('='));
        if (t == "|") {
            // A packet end before any body key leaves no mark, so the result does not begin with a
            // separator.
            if (!first)
                out << " |";
            body = false;
        } else if (key == "49") {
            // Switches on after this item, so 49 itself is not written. The message type items 4a
            // and 4b are skipped by the next branch; they appear only in the packet that starts a
            // message.
            body = true;
        } else if (key == "4a" || key == "4b") {
        } else if (key == "4d" || key == "4e") {
            body = false;
        } else if (body) {
            out << (first ? "" : " ") << key;
            first = false;
        }
    }
    return out.str();
}

// Keys repeated: {key, times} in order, as bodyKeys writes them.
std::string keys(std::initializer_list<std::pair<uint32_t, int>> list) {
    std::ostringstream out;
    bool first = true;
    for (const auto& k : list)
        for (int i = 0; i < k.second; ++i) {
            out << (first ? "" : " ") << std::hex << k.first;
            first = false;
        }
    return out.str();
}

Bytes repeat(uint8_t b, int n) {
    return Bytes(size_t(n), b);
}
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Joins two lists of transfers in bus order, so that a case can be written as request + response.
std::vector<Bytes> operator+(std::vector<Bytes> a, const std::vector<Bytes>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using mctp::spdmKey;
// The key of a byte that no row describes. Cases end with it to show that the layout stops exactly
// where it should.
constexpr uint32_t kRawKey = 0xFF;
// The SPDM header of every message: version (two rows), code.
const std::pair<uint32_t, int> kHdrVersion = {0xB3, 1}, kHdrMinor = {0xB4, 1}, kHdrCode = {0xB5, 1};

// CHALLENGE_AUTH with hash H, a summary hash or not, opaque data O bytes and
// signature S bytes, as the rows must place them.
std::string challengeAuthKeys(int h, bool summary, int o, int sig) {
    // A {key, n} pair is a field of n bytes that share one row, so the certificate hash is its key
    // repeated h times. The nonce is different: 32 rows of one byte, numbers 4 to 35.
    std::string k =
        keys({kHdrVersion, kHdrMinor, kHdrCode, {spdmKey(3, 1), 1}, {spdmKey(3, 2), 1}, {spdmKey(3, 3), h}});
    for (uint32_t i = 0; i < 32; ++i)
        k += " " + keys({{spdmKey(3, 4 + i), 1}});
    // Row 36 is left out altogether without a summary hash, while the rows after it keep their
    // numbers; just their place in the packet moves.
    if (summary)
        k += " " + keys({{spdmKey(3, 36), h}});
    k += " " + keys({{spdmKey(3, 37), 1}, {spdmKey(3, 38), 1}});
    // A length of 0 leaves no opaque data item, and the signature follows the two length bytes
    // directly.
    if (o)
        k += " " + keys({{spdmKey(3, 39), o}});
    return k + " " + keys({{spdmKey(3, 40), sig}});
}
Bytes challengeAuth(int h, bool summary, int o, int sig) {
    // Lays out the fields in the order that challengeAuthKeys() expects them, with the same four
    // arguments. The opaque length is written in its low byte alone, so `o` must stay below 256.
    return cat({{0x12, 0x03, 0x00, 0x01},
                repeat(0xC1, h),
                repeat(0x4E, 32),
                summary ? repeat(0x5A, h) : Bytes{},
                {uint8_t(o), 0x00},
                repeat(0x0D, o),
                repeat(0x51, sig)});
}

// The keys of an SPDM message without the " |" between its packets.
std::string joined(std::string k) {
    // Where a message is cut into packets does not matter to these cases, so the marks are removed
    // from the decoded and the expected keys alike.
    for (size_t at; (at = k.find(" |")) != std::string::npos;)
        k.erase(at, 2);
    return k;
}

TEST_F(MctpMessages, SpdmExchangesPlaceEachByte) {
    // The two requests differ in their fourth byte: 0 asks for no summary hash and 1 asks for one.
    // The decoder has to remember it, since CHALLENGE_AUTH does not say whether the hash is there.
    const Bytes challengeNoSummary = cat({{0x12, 0x83, 0x00, 0x00}, repeat(0x11, 32)});
    const Bytes challengeSummary = cat({{0x12, 0x83, 0x00, 0x01}, repeat(0x11, 32)});
    std::string challengeKeys =
        keys({kHdrVersion, kHdrMinor, kHdrCode, {spdmKey(0x83, 1), 1}, {spdmKey(0x83, 2), 1}});
    for (uint32_t i = 0; i < 32; ++i)
        challengeKeys += " " + keys({{spdmKey(0x83, 3 + i), 1}});
    // ALGORITHMS: ECDSA P-384 (BaseAsymSel bit 7) and SHA-384 (BaseHashSel
    // bit 1), no extended algorithms, no AlgStructs.
    const Bytes algorithms = cat({{0x12, 0x63, 0x00, 0x00, 0x28, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00},
                                  {0x80, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00},
                                  repeat(0, 12),
                                  {0x00, 0x00, 0x00, 0x00}});
    std::string algorithmKeys = keys({kHdrVersion, kHdrMinor, kHdrCode});
    for (uint32_t n = 1; n <= 6; ++n)
        algorithmKeys += " " + keys({{spdmKey(0x63, n), 1}});
    // Several rows can describe one byte, bit by bit, so the number of items is larger than the
    // number of bytes.
    for (uint32_t n = 7; n <= 14; ++n) // eight bit rows on one byte
        algorithmKeys += " " + keys({{spdmKey(0x63, n), 1}});
    for (uint32_t n = 15; n <= 41; ++n)
        algorithmKeys += " " + keys({{spdmKey(0x63, n), 1}});
    // NEGOTIATE_ALGORITHMS with one extended asym and one extended hash
    // algorithm and one AlgStruct of two fixed bytes and one external.
    const Bytes negotiate = cat({{0x12, 0xE3, 0x01, 0x00, 0x30, 0x00, 0x01, 0x00},
                                 {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                                 repeat(0, 12),
                                 {0x01, 0x01, 0x00, 0x00},
                                 repeat(0xA1, 4),
                                 repeat(0xB1, 4),
                                 {0x02, 0x21, 0x18, 0x00},
                                 repeat(0xC1, 4),
                                 {0x99}});
    std::string negotiateKeys = keys({kHdrVersion, kHdrMinor, kHdrCode});
    for (uint32_t n = 1; n <= 6; ++n)
        negotiateKeys += " " + keys({{spdmKey(0xE3, n), 1}});
    for (uint32_t n = 7; n <= 16; ++n) // the asym bits and the first base byte
        negotiateKeys += " " + keys({{spdmKey(0xE3, n), 1}});
    for (uint32_t n = 17; n <= 18; ++n)
        negotiateKeys += " " + keys({{spdmKey(0xE3, n), 1}});
    for (uint32_t n = 19; n <= 25; ++n) // one byte: reserved bits and the hash bits
        negotiateKeys += " " + keys({{spdmKey(0xE3, n), 1}});
    for (uint32_t n = 26; n <= 44; ++n)
        negotiateKeys += " " + keys({{spdmKey(0xE3, n), 1}});
    // The two counts of 1 give four bytes for each extended algorithm. In the AlgStruct the byte
    // 0x21 makes two items, 2 fixed bytes and 1 external algorithm, so two bytes and then four
    // follow. The 0x99 behind them is past the one AlgStruct announced and is raw.
    negotiateKeys += " " + keys({{spdmKey(0xE3, 45), 4},
                                 {spdmKey(0xE3, 46), 4},
                                 {mctp::spdmAlgKey(0xE3, 1), 1},
                                 {mctp::spdmAlgKey(0xE3, 2), 1},
                                 {mctp::spdmAlgKey(0xE3, 3), 1},
                                 {mctp::spdmAlgKey(0xE3, 4), 2},
                                 {mctp::spdmAlgKey(0xE3, 5), 4},
                                 {kRawKey, 1}});

    // `setup` adjusts the settings after the defaults are loaded; an empty one leaves them as they
    // are.
    struct Case {
        const char* name;
        std::vector<Bytes> transfers;
        std::string keys;
        std::function<void(vqplugin::DecodeParams&)> setup;
    };
    // The order of the first four cases matters because the summary hash choice outlives a decode.
    // The first needs a decoder that has seen no CHALLENGE. The second switches the summary hash
    // off and the third on again, which the fourth, having no CHALLENGE of its own, depends on.
    const Case cases[] = {
        {"start-up sizes: hash 48, signature 8, the summary hash by default",
         spdmMessage(challengeAuth(48, true, 2, 8)), challengeAuthKeys(48, true, 2, 8),
         [](vqplugin::DecodeParams& p) {
             // Neither value is a default (256 and 32), so the expected places of the fields hold
             // only if the decoder takes its start-up sizes from the settings.
             p.settingWords[mctp::kWordSpdmSig] = 8;
             p.settingWords[mctp::kWordSpdmHash] = 48;
         }},
        {"CHALLENGE without the summary hash, then CHALLENGE_AUTH",
         spdmMessage(challengeNoSummary) + spdmMessage(challengeAuth(32, false, 0, 256)),
         challengeKeys + " | " + challengeAuthKeys(32, false, 0, 256),
         {}},
        {"CHALLENGE with the summary hash, then CHALLENGE_AUTH",
         spdmMessage(challengeSummary) + spdmMessage(challengeAuth(32, true, 1, 256)),
         challengeKeys + " | " + challengeAuthKeys(32, true, 1, 256),
         {}},
        {"ALGORITHMS choosing SHA-384 and P-384: the next CHALLENGE_AUTH",
         spdmMessage(algorithms) + spdmMessage(challengeAuth(48, true, 0, 96)),
         algorithmKeys + " | " + challengeAuthKeys(48, true, 0, 96),
         {}},
        {"NEGOTIATE_ALGORITHMS with extended counts and an AlgStruct with an external algorithm",
         spdmMessage(negotiate),
         negotiateKeys,
         {}},
        {"DIGESTS of slots 0 and 2 after SHA-384 was chosen: two digests, then raw",
         spdmMessage(algorithms) + spdmMessage(cat({{0x12, 0x01, 0x00, 0x05}, repeat(0xD1, 96), {0xEE}})),
         algorithmKeys + " | " +
             keys({kHdrVersion,
                   kHdrMinor,
                   kHdrCode,
                   {spdmKey(1, 1), 1},
                   {spdmKey(1, 2), 1},
                   {spdmKey(1, 3), 96},
                   {kRawKey, 1}}),
         {}},
        {"VERSION with two entries, then raw",
         spdmMessage({0x10, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x12, 0x00, 0x11, 0x77}),
         keys({kHdrVersion,
               kHdrMinor,
               kHdrCode,
               {spdmKey(4, 1), 1},
               {spdmKey(4, 2), 1},
               {spdmKey(4, 3), 1},
               {spdmKey(4, 4), 1},
               {spdmKey(4, 5), 1},
               {spdmKey(4, 6), 1},
               {spdmKey(4, 5), 1},
               {spdmKey(4, 6), 1},
               {kRawKey, 1}}),
         {}},
        {"GET_MEASUREMENTS with a signature: the nonce and the slot",
         spdmMessage(cat({{0x12, 0xE0, 0x01, 0x00}, repeat(0x22, 32), {0x03}})),
         [] {
             std::string k =
                 keys({kHdrVersion, kHdrMinor, kHdrCode, {spdmKey(0xE0, 1), 1}, {spdmKey(0xE0, 2), 1}});
             // 32 nonce bytes and the slot byte after them, one row each: numbers 3 to 35.
             for (uint32_t i = 0; i < 33; ++i)
                 k += " " + keys({{spdmKey(0xE0, 3 + i), 1}});
             return k;
         }(),
         {}},
        {"GET_MEASUREMENTS without a signature: no nonce",
         spdmMessage({0x12, 0xE0, 0x00, 0x00, 0x03}),
         keys({kHdrVersion, kHdrMinor, kHdrCode, {spdmKey(0xE0, 1), 1}, {spdmKey(0xE0, 2), 1}, {kRawKey, 1}}),
         {}},
        {"GET_CAPABILITIES of SPDM 1.1: no DataTransferSize",
         spdmMessage(cat({{0x11, 0xE1}, repeat(0, 14)})),
         [] {
             std::string k = keys({kHdrVersion, kHdrMinor, kHdrCode});
             // After version and code 14 bytes remain: ten have rows in version 1.1 and the last
             // four are raw.
             for (uint32_t n = 1; n <= 10; ++n)
                 k += " " + keys({{spdmKey(0xE1, n), 1}});
             return k + " " + keys({{kRawKey, 4}});
         }(),
         {}},
        {"GET_CAPABILITIES of SPDM 1.2: DataTransferSize and MaxSPDMmsgSize",
         spdmMessage(cat({{0x12, 0xE1}, repeat(0, 18)})),
         [] {
             std::string k = keys({kHdrVersion, kHdrMinor, kHdrCode});
             // Version 1.2 adds eight rows for the two four-byte sizes, so the 18 bytes after the
             // code are covered and none is raw.
             for (uint32_t n = 1; n <= 18; ++n)
                 k += " " + keys({{spdmKey(0xE1, n), 1}});
             return k;
         }(),
         {}},
        {"ERROR ResponseNotReady: its extended data",
         spdmMessage({0x12, 0x7F, 0x42, 0x00, 0x05, 0x83, 0x07, 0x02}),
         keys({kHdrVersion,
               kHdrMinor,
               kHdrCode,
               {spdmKey(0x7F, 1), 1},
               {mctp::spdmNotReadyKey(1), 1},
               {mctp::spdmNotReadyKey(2), 1},
               {mctp::spdmNotReadyKey(3), 1},
               {mctp::spdmNotReadyKey(4), 1},
               {mctp::spdmNotReadyKey(5), 1}}),
         {}},
        {"VENDOR_DEFINED_REQUEST with Len 2 and ReqLength 3",
         spdmMessage(
             {0x12, 0xFE, 0x00, 0x00, 0x03, 0x00, 0x02, 0xAA, 0xBB, 0x03, 0x00, 0x71, 0x72, 0x73, 0x74}),
         keys({kHdrVersion,
               kHdrMinor,
               kHdrCode,
               {spdmKey(0xFE, 1), 1},
               {spdmKey(0xFE, 2), 1},
               {spdmKey(0xFE, 3), 1},
               {spdmKey(0xFE, 8), 1},
               {spdmKey(0xFE, 4), 1},
               {spdmKey(0xFE, 5), 2},
               {spdmKey(0xFE, 6), 1},
               {spdmKey(0xFE, 9), 1},
               {spdmKey(0xFE, 7), 3},
               {kRawKey, 1}}),
         {}},
        {"a huge measurement record length: the record takes the bytes, nothing wraps",
         spdmMessage(cat({{0x12, 0x60, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF}, repeat(0x33, 6)})),
         keys({kHdrVersion,
               kHdrMinor,
               kHdrCode,
               {spdmKey(0x60, 1), 1},
               {spdmKey(0x60, 2), 1},
               {spdmKey(0x60, 3), 1},
               {spdmKey(0x60, 4), 1},
               {spdmKey(0x60, 5), 1},
               {spdmKey(0x60, 6), 1},
               {spdmKey(0x60, 7), 6}}),
         {}},
        {"a secured message",
         spdmMessage({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x10, 0x00, 0x0C, 0x00, 0x99, 0x98}, 6),
         keys({{mctp::securedKey(1), 1},
               {mctp::securedKey(2), 1},
               {mctp::securedKey(3), 1},
               {mctp::securedKey(4), 1},
               {mctp::securedKey(5), 1},
               {mctp::securedKey(6), 1},
               {mctp::securedKey(7), 1},
               {mctp::securedKey(8), 1},
               {mctp::securedKey(10), 1},
               {mctp::securedKey(11), 1},
               {mctp::securedKey(9), 2}}),
         {}},
    };
    // All cases use one decoder. A case that fails may point to a size left behind by the one
    // before it.
    for (const Case& c : cases)
        EXPECT_EQ(joined(bodyKeys(run(c.transfers, c.setup))), joined(c.keys)) << c.name;
}

// The sizes a message teaches, what the end of a message resets, and a
// packet of another endpoint inside a multi-packet SPDM message.
TEST_F(MctpMessages, SpdmSizesFollowTheMessages) {
    const Bytes challengeNoSummary = cat({{0x12, 0x83, 0x00, 0x00}, repeat(0x11, 32)});
    // MEASUREMENTS with a 2-byte record and 3 bytes of opaque data: learnt
    // while the message runs, reset at its end.
    run(spdmMessage(cat({{0x12, 0x60, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0xA0, 0xA1},
                         repeat(0x44, 32),
                         {0x03, 0x00, 0x0D, 0x0D, 0x0D},
                         repeat(0x51, 256)})));
    // The message taught a record length of 2 and an opaque length of 3; both are back at 4 once
    // it has ended.
    EXPECT_EQ(m_dec.spdmSizes().recordLength, 4);
    EXPECT_EQ(m_dec.spdmSizes().opaqueLength, 4);
    // Offsets count from the transport header: 4 bytes of it, 1 of message type and 8 of
    // MEASUREMENTS fields put the record at 13, and the reset record length of 4 puts this row at
    // 17. With the learnt length of 2 it would be 15.
    EXPECT_EQ(m_dec.decodeRow(spdmKey(0x60, 8))->offset, 17) << "the rows back at the reset sizes";

    // A CHALLENGE from EID 7 between the packets of a message from EID 8
    // teaches nothing; the same CHALLENGE on its own does.
    const std::vector<Bytes> open = spdmMessage(cat({{0x12, 0x03, 0x00, 0x01}, repeat(0xC1, 60)}), 5, 30);
    run(std::vector<Bytes>{open[0]} + spdmMessage(challengeNoSummary, 5, 48, 7, 1) +
        std::vector<Bytes>{open[1], open[2]});
    // Still the start-up value of 1, although the CHALLENGE in between asks for no summary hash.
    EXPECT_EQ(m_dec.spdmSizes().summaryHash, 1);
    run(spdmMessage(challengeNoSummary));
    EXPECT_EQ(m_dec.spdmSizes().summaryHash, 0);
    // It carries into the next decode; the start-up sizes are set again.
    run({}, [](vqplugin::DecodeParams& p) { p.settingWords[mctp::kWordSpdmHash] = 64; });
    // An empty bus is decoded here, so these values come from the start of the decode and not from
    // a message.
    EXPECT_EQ(m_dec.spdmSizes().summaryHash, 0);
    EXPECT_EQ(m_dec.spdmSizes().hashSize, 64);
    // The certificate hash starts at 4 + 1 + 4 = 9, and the first nonce row follows it: 9 + 64 =
    // 73. The rows must move with the size and not just the stored number.
    EXPECT_EQ(m_dec.decodeRow(spdmKey(0x03, 4))->offset, 9 + 64);
    // Start-up sizes out of range take their fallbacks.
    run({}, [](vqplugin::DecodeParams& p) {
        // Past the upper limit of 512 that the settings dialog allows, so the signature size falls
        // back to 256.
        p.settingWords[mctp::kWordSpdmSig] = 9999;
        // Within the numeric range but none of 32, 48 and 64, so the hash size falls back to 32.
        p.settingWords[mctp::kWordSpdmHash] = 40;
    });
    EXPECT_EQ(m_dec.spdmSizes().signatureSize, 256);
    EXPECT_EQ(m_dec.spdmSizes().hashSize, 32);
}

} // namespace
