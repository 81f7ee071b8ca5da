/*
 * Builds hand-made bus traffic, runs it through an MCTP decoder instance and turns the results
 * into text that tests can compare. Byte lists become word runs with segment marks; capture then
 * puts a time word before each word and feeds the stream in small pieces, so the records end up in
 * the lists of the caller's Capture. The row checks skip the capture and call a payload decoder
 * directly.
 */
#include "MCTPTestSupport.h"

#include "engine/pa/protocols/mctp/MCTPFieldTable.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace mctptest {

Words bytes(const Bytes& b) {
    Words w;
    for (quint8 x : b)
        w.push_back(B(x));
    return w;
}

Bytes smbusPacket(int dest, int source, int deid, int seid, int flags, const Bytes& body, int byteCount,
                  bool badPec) {
    Bytes d = {quint8(dest << 1), 0x0F,         0, quint8(source << 1 | 1), 0x01, quint8(deid),
               quint8(seid),      quint8(flags)};
    d.insert(d.end(), body.begin(), body.end());
    // Counts the bytes after this one but not the PEC, which is not yet appended: an empty body
    // gives 8 bytes, so 8 - 3 = 5.
    d[2] = quint8(byteCount >= 0 ? byteCount : int(d.size()) - 3);
    // The PEC covers the count as written, so a packet with a wrong byteCount still gets a
    // matching PEC.
    d.push_back(quint8(smbusPec(d.data(), int(d.size())) ^ (badPec ? 0xFF : 0)));
    return d;
}

Words segment(const Bytes& b) {
    Words w = {S};
    for (quint32 x : bytes(b))
        w.push_back(x);
    w.push_back(P);
    return w;
}

void capture(Capture& c, int code, const Words& words, void (*setup)(Capture&)) {
    c.instance.selectProtocol(code);
    auto* d = static_cast<cPAMCTP_FWData*>(c.instance.decoder);
    d->setWorkFolder(c.folder.path());
    if (setup)
        setup(c);
    c.instance.resetInstance();
    c.instance.attachOutputs(&c.packets, nullptr, nullptr, &c.messages);
    Words fed;
    for (quint32 w : words) {
        fed.push_back(0xC0000000u | 10);
        fed.push_back(0x80000000u | w);
    }
    // Small chunks: segments run over chunk ends.
    size_t at = 0;
    int phase = 3;
    do {
        // Five is odd while time and data words come in pairs, so a chunk can also end between the
        // two. With no words n is 0 and one opening call still goes out.
        const size_t n = std::min<size_t>(5, fed.size() - at);
        c.instance.processData(n ? fed.data() + at : nullptr, int(n * 4), phase);
        at += n;
        phase = 2;
    } while (at < fed.size());
    c.instance.processData(nullptr, 0, 0);
    c.instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);
}

std::string describe(const PAReportRecord& r) {
    std::string s = "k" + std::to_string(r.kind) + " @" + std::to_string(r.timestamp / 1000000);
    for (int i = 0; i < 14; ++i)
        if (!r.cells.isNull(i))
            s += " | " + std::to_string(i) + "=" + r.cells.value(i).toString().toStdString();
    return s;
}

std::vector<std::string> describeAll(const PARecordList& list) {
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i)
        out.push_back(describe(*list.at(i)));
    return out;
}

} // namespace mctptest

namespace mctptest {
std::vector<std::string> describeRows(const MCTPFieldTable& table) {
    std::vector<std::string> out;
    for (const MCTP_BYTE_ROW& row : table) {
        QStringList fields;
        for (const MCTP_FIELD& f : row.fields)
            fields << f.name + QLatin1Char('=') + f.value;
        out.push_back((row.label + QLatin1Char(' ') + fields.join(QStringLiteral("; "))).toStdString());
    }
    return out;
}

void checkRows(const PayloadDecode& decode, const RowCase& c) {
    MCTPFieldTable table;
    decode(table, c.bytes.data(), int(c.bytes.size()), 1);
    const std::vector<std::string> got = describeRows(table);
    EXPECT_EQ(c.rows, got.size()) << c.name;
    for (const std::string& line : c.present)
        EXPECT_NE(got.end(), std::find(got.begin(), got.end(), line)) << c.name << ": " << line;
    // rfind from position 0 gives 0 only where the line starts with the prefix, so the same text
    // further along is allowed.
    for (const char* prefix : c.absent)
        for (const std::string& line : got)
            EXPECT_NE(0u, line.rfind(prefix, 0)) << c.name << ": " << line;
}
} // namespace mctptest
