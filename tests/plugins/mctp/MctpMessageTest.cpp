// The MCTP message engine on crafted SMBus transfers: binding and transport
// headers, reassembly, sequence, byte count, PEC and control messages. Every
// case is a list of transfers and the MCTP items they must give, as
// "key=value" tokens in hex with "|" for the end of a packet.
#include "I3cBus.h"
#include "plugins/framework/DecodeParams.h"
#include "plugins/framework/Gen2Helpers.h"
#include "plugins/framework/PluginUtil.h"
#include "plugins/mctp/MctpSettingsView.h"
#include "plugins/mctp/cVqMCTPAnalysis.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sstream>

using mctptest::I3cBus;

namespace {

typedef std::vector<uint8_t> Bytes;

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
    Bytes b = {uint8_t(dest << 1),
               0x0F,
               uint8_t(count >= 0 ? count : int(1 + 4 + payload.size())),
               uint8_t(src << 1 | 1),
               0x01,
               0x09,
               srcEid,
               flags};
    b.insert(b.end(), payload.begin(), payload.end());
    b.push_back(pec >= 0 ? uint8_t(pec) : crc8(b));
    return b;
}
constexpr uint8_t som = 0x80, eom = 0x40, to = 0x08;

void transfer(I3cBus& bus, const Bytes& b) {
    bus.start();
    for (uint8_t x : b)
        bus.byte(x, 0);
    bus.stop();
}

class MctpMessages : public ::testing::Test {
protected:
    void SetUp() override {
        vqplugin::resetHelpers();
        ASSERT_TRUE(m_dir.isValid());
        m_wd = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.c_str());
    }
    void TearDown() override { vqplugin::resetHelpers(); }

    std::string run(const std::vector<Bytes>& transfers) {
        I3cBus bus;
        for (const Bytes& t : transfers)
            transfer(bus, t);
        bus.install();
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.roleChannels[1] = 1;
        vqplugin::fromContext(&m_ctx, &m_params);
        mctp::MctpSettingsView(&m_params).loadDefaults();
        vqplugin::setCurrentContext(&m_ctx);
        int64_t* positions = nullptr;
        uint32_t* codes = nullptr;
        const int32_t n = m_dec.analysis(&m_params, &positions, &codes);
        std::ostringstream s;
        for (int32_t i = 0; i + 3 < n; i += 4) {
            const uint32_t key = codes[i] & 0xFFFFFF, value = codes[i + 3] & 0xFFFFFF;
            if (i)
                s << ' ';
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
    s << std::hex << "40=" << (dest << 1) << " 58=f 59=" << count << " 5a=41 41=0 42=1 43=9 44=" << srcEid
      << " 45=" << (flags >> 7) << " 46=" << (flags >> 6 & 1) << " 47=" << (flags >> 4 & 3)
      << " 48=" << (flags >> 3 & 1) << " 49=" << (flags & 7);
    return s.str();
}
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
    const Bytes version = {0x00, 0x01, 0x04, 0x00, 0x02, 0xF1, 0xF3,
                           0xF0, 0x00, 0xF1, 0xF2, 0xF0, 0x00, 0x77};
    const uint8_t s0 = som | to | 1, mid1 = 0x10 | to | 1, end3 = eom | 0x30 | to | 1;
    const Bytes first = packet(ctl, 0x20, s0, {0x00, 0x80, 0x15, 0x01});
    const Bytes second = packet(ctl, 0x20, mid1, {0x02, 0x03});
    const Bytes badTag = packet(ctl, 0x20, 0x10 | to | 2, {0x02, 0x03});
    const Bytes third = packet(ctl, 0x20, end3, {0x04});
    const Bytes other = packet(ctl, 0x20, som | eom | to | 5, getEid, -1, -1, 7);
    const std::string firstItems =
        header(ctl, s0, 9) + " 4a=0 4b=0 60=1 61=0 62=0 63=0 64=15 66=1 " + pec(first) + " |";
    struct Case {
        const char* name;
        std::vector<Bytes> transfers;
        std::string items;
    };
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
    const Bytes data(b.begin(), b.end() - 1);
    QProcess p;
    QString hex;
    for (uint8_t x : data)
        hex += QString::asprintf("%02x", x);
    // Debian's interpreter, where python3-crcmod installs, before any other.
    const QString python =
        QFile::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString("python3");
    p.start(python, {"-c",
                     "import crcmod,sys; f=crcmod.mkCrcFun(0x107, initCrc=0, rev=False); "
                     "print(f(bytes.fromhex(sys.argv[1])))",
                     hex});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        GTEST_SKIP() << "python3-crcmod is not installed";
    const int theirs = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt();
    EXPECT_EQ(int(crc8(data)), theirs);
    const std::string items = run({b});
    EXPECT_NE(items.find("4d=" + QString::number(theirs, 16).toStdString() + " |"), std::string::npos)
        << items;
}

} // namespace
