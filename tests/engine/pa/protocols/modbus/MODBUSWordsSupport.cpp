/*
 * Turns byte lists into timed device words, runs them through the Modbus row and gives the
 * resulting records back as text. A test creates an instance, changes its settings through the
 * returned reference, joins frames with operator+ and passes the words to decode. The framing
 * helpers add the check bytes, so a test can hand in the plain message. All decoder state stays in
 * the caller's instance, while the record list lives only for one decode call.
 */
#include "MODBUSWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/modbus/MODBUSOpsRow.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "engine/pa/protocols/modbus/cPAMODBUS_FWData.h"

namespace modbustest {

Words operator+(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The time word goes before its character: frame(0, {0x11, 0x03}) gives T(10000), C(0, 0x11),
// T(1000), C(0, 0x03). An empty chars gives no words at all, so its idle time is lost too.
Words frame(int ln, const Bytes& chars, quint32 idle, quint32 spacing) {
    Words w;
    for (size_t i = 0; i < chars.size(); ++i) {
        w.push_back(T(i == 0 ? idle : spacing));
        w.push_back(C(ln, chars[i]));
    }
    return w;
}

Bytes rtu(Bytes bytes) {
    std::vector<quint8> b;
    for (int v : bytes)
        b.push_back(quint8(v));
    const quint16 crc = modbusCrc16(b.data(), int(b.size()));
    bytes.push_back(crc & 0xFF);
    bytes.push_back(crc >> 8);
    return bytes;
}

// The bytes 01h 03h sum to 4, whose negative is FCh in eight bits, so the frame is ":0103FC" and
// CR LF. badLrc flips the lowest bit and sends FDh instead.
Bytes asciiFrame(const Bytes& bytes, bool badLrc) {
    static const char hex[] = "0123456789ABCDEF";
    Bytes out{':'};
    int sum = 0;
    for (int b : bytes) {
        out.push_back(hex[(b >> 4) & 15]);
        out.push_back(hex[b & 15]);
        sum += b;
    }
    const int lrc = ((-sum) & 0xFF) ^ (badLrc ? 1 : 0);
    out.push_back(hex[lrc >> 4]);
    out.push_back(hex[lrc & 15]);
    out.push_back('\r');
    out.push_back('\n');
    return out;
}

// Timestamps are in picoseconds, and the division drops any part below a microsecond. The names
// array is indexed by cell number, so its order must follow the record's cells.
std::string describeRecord(const PAReportRecord& r) {
    std::string s = "t=" + std::to_string(r.timestamp / 1000000) + " k=" + std::to_string(r.kind);
    static const char* const names[] = {" s=", " a=", " f=", " d=", " x=", " c=", " p=", " i="};
    for (int c = 0; c < 8; ++c)
        if (!r.cells.isNull(c))
            s += names[c] + r.cells.value(c).toString().toStdString();
    return s;
}

void createMODBUS(PAProtocolInstance& instance) {
    modbusCreateInstance(&instance, kMODBUSProtocolCode);
    MODBUSSettingsBlob& s = settingsOf(instance);
    s.header.sampleRate = 1000000;
    s.baudRate = 10000;
}

MODBUSSettingsBlob& settingsOf(PAProtocolInstance& instance) {
    return static_cast<cMODBUSParam*>(instance.param)->blob();
}

// Five words in chunks of two go in as 8, 8 and 4 bytes with phases 3, 2 and 2, then comes the
// closing call with phase 0. chunkWords must be above zero, or the loop would never advance.
std::vector<std::string> decode(PAProtocolInstance& instance, const Words& words, int chunkWords,
                                std::vector<PAReportRecord>* records) {
    vQListRAM<PAReportRecord> list;
    protocolResetInstance(&instance);
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    int phase = 3;
    for (size_t at = 0; at < words.size(); at += size_t(chunkWords)) {
        const size_t k = std::min(size_t(chunkWords), words.size() - at);
        modbusProcessData(&instance, words.data() + at, int(k * 4), phase);
        phase = 2;
    }
    if (phase == 3) // no words: the capture still starts
        modbusProcessData(&instance, words.data(), 0, 3);
    // A frame still open after the last word is written by this call, so the list is read only
    // afterwards.
    modbusProcessData(&instance, nullptr, 0, 0);
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i) {
        out.push_back(describeRecord(*list.at(i)));
        if (records)
            records->push_back(*list.at(i));
    }
    // The list is a local, so the instance must let go of it before the function returns.
    protocolAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
    return out;
}

} // namespace modbustest
