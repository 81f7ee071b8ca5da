// The simulated instrument's MCTP traffic for protocol-analyzer captures of
// both MCTP rows, in I3C device words (see PaI3CWords.h): endpoints at the
// addresses of the default MCTP ranges (2Ch-4Bh), packets with their PEC, a
// message of three packets, a bad PEC, a sequence gap, an I3C-binding
// transfer after the broadcast header 7Eh and plain I2C traffic to a memory
// at 50h. The MCTP over SMBus/I2C row's packets take the SMBus binding (one
// with a wrong byte count); the MCTP over I3C row's take the I3C binding,
// each a private write after the broadcast header, as that bus carries them.
//
// tests/fixtures/pa/mctp/sim_packets.txt lists the records the scene decodes
// to in each variant; change both together.
#include "PaI3CWords.h"
#include "PaSMBusSteps.h"
#include "PaWordGenerators.h"

namespace vqsim {

namespace {

// Transport header flags: SOM, EOM, sequence, tag owner, tag.
uint8_t flags(bool som, bool eom, int seq, bool to, int tag) {
    return uint8_t((som ? 0x80 : 0) | (eom ? 0x40 : 0) | (seq & 3) << 4 | (to ? 8 : 0) | (tag & 7));
}

struct Packet {
    int dest = 0;   // 7-bit destination slave address
    int source = 0; // 7-bit source slave address
    int deid = 0, seid = 0;
    uint8_t flags = 0;
    std::vector<uint8_t> body; // message-type byte (SOM) and payload
    int byteCountDelta = 0;    // a wrong byte count
    bool badPec = false;
};

// One SMBus-binding packet: S, the bytes acknowledged, P.
void smbusPacket(PaI3CWordBuilder& g, uint64_t atNs, const Packet& p) {
    std::vector<uint8_t> d = {
        uint8_t(p.dest << 1), 0x0F,   0, uint8_t(p.source << 1 | 1), 0x01, uint8_t(p.deid),
        uint8_t(p.seid),      p.flags};
    d.insert(d.end(), p.body.begin(), p.body.end());
    d[2] = uint8_t(d.size() - 3 + p.byteCountDelta);
    d.push_back(uint8_t(smbusPec(d) ^ (p.badPec ? 0xA5 : 0)));
    g.start(atNs);
    for (uint8_t b : d)
        g.rawByte(b, 0);
    g.stop();
}

// One I3C-binding packet: S, the broadcast header, Sr, the destination's
// address, the transport header, the body and the PEC over all of them, each
// byte with its T-bit, P. An I3C packet has no byte count.
void i3cPacket(PaI3CWordBuilder& g, uint64_t atNs, const Packet& p) {
    std::vector<uint8_t> d = {uint8_t(p.dest << 1), 0x01, uint8_t(p.deid), uint8_t(p.seid), p.flags};
    d.insert(d.end(), p.body.begin(), p.body.end());
    d.push_back(uint8_t(smbusPec(d) ^ (p.badPec ? 0xA5 : 0)));
    g.start(atNs);
    g.address(0x7E, false);
    g.restart();
    for (uint8_t b : d)
        g.writeByte(b);
    g.stop();
}

void buildScene(PaI3CWordBuilder& g, bool i3cBinding) {
    const auto packet = i3cBinding ? i3cPacket : smbusPacket;
    // MCTP control Get Endpoint ID, request (2Ch -> 2Dh) and response.
    packet(g, 100000, {0x2D, 0x2C, 0x1D, 0x08, flags(true, true, 0, true, 1), {0x00, 0x81, 0x02}});
    packet(
        g, 200000,
        {0x2C, 0x2D, 0x08, 0x1D, flags(true, true, 0, false, 1), {0x00, 0x01, 0x02, 0x00, 0x1D, 0x00, 0x00}});
    // A PLDM message in three packets to 30h.
    packet(g, 300000,
           {0x30,
            0x2C,
            0x20,
            0x08,
            flags(true, false, 0, true, 2),
            {0x01, 0x80, 0x02, 0x3A, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}});
    packet(g, 400000, {0x30, 0x2C, 0x20, 0x08, flags(false, false, 1, true, 2), {0x77, 0x88, 0x99}});
    packet(g, 500000, {0x30, 0x2C, 0x20, 0x08, flags(false, true, 2, true, 2), {0xAA, 0xBB}});
    // A bad PEC on a SPDM GET_VERSION to 48h.
    Packet badPec{0x48, 0x2C, 0x30, 0x08, flags(true, true, 0, true, 3), {0x05, 0x10, 0x84, 0x00, 0x00}};
    badPec.badPec = true;
    packet(g, 600000, badPec);
    // A byte count one too high on an NVMe-MI packet to 40h (SMBus binding).
    Packet wrongCount{0x40, 0x2C, 0x40, 0x08, flags(true, true, 0, true, 4), {0x04, 0x08, 0x00, 0x00}};
    wrongCount.byteCountDelta = 1;
    packet(g, 700000, wrongCount);
    // A sequence gap: packet 0, then packet 2 ending the message.
    packet(g, 800000, {0x2D, 0x2C, 0x1D, 0x08, flags(true, false, 0, true, 5), {0x00, 0x80, 0x03}});
    packet(g, 900000, {0x2D, 0x2C, 0x1D, 0x08, flags(false, true, 2, true, 5), {0x01}});
    // The broadcast header, then an I3C-binding write to 2Eh: header,
    // control Get MCTP Version Support, PEC.
    {
        std::vector<uint8_t> d = {0x2E << 1, 0x01, 0x1E, 0x08, flags(true, true, 0, true, 6),
                                  0x00,      0x82, 0x04, 0x00};
        d.push_back(smbusPec(d));
        g.start(1000000);
        g.address(0x7E, false);
        g.restart();
        for (uint8_t b : d)
            g.writeByte(b);
        g.stop();
    }
    // Plain I2C: a memory at 50h, address write then a two-byte read.
    g.start(1100000);
    g.address(0x50, false);
    g.rawByte(0x00, 0);
    g.restart();
    g.address(0x50, true);
    g.rawByte(0x12, 0);
    g.rawByte(0x34, 1);
    g.stop();
}

void buildSMBusScene(PaI3CWordBuilder& g) {
    buildScene(g, false);
}

void buildI3CScene(PaI3CWordBuilder& g) {
    buildScene(g, true);
}

// The MCTP over I3C row's protocol code.
constexpr uint32_t kMCTPOverI3CRow = 0x11005AA;

void* create(const PaGenContext& context) {
    return PaI3CWordBuilder::sceneState(context, context.protocolCode == kMCTPOverI3CRow ? buildI3CScene
                                                                                         : buildSMBusScene);
}

} // namespace

extern const PaWordGenerator kPaMCTPWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
