/*
 * Builds I3C device words for the tests, feeds them through a decoder and turns the results into
 * short text lines that can be compared as strings. Protocol words go through feed, which puts a
 * time word before each, and on to feedDeviceWords, which drives the decoder chunk by chunk. The
 * describe functions work on the other end, on transfer slots and report records, and share no
 * state with the feeding side.
 */
#include "I3CWordsSupport.h"

#include <QtGlobal>
#include <cstdio>

namespace i3ctest {

// The T-bit makes the count of ones odd over byte and bit together: 0x11 has two ones and gets 1,
// 0x07 has three and gets 0.
quint32 T(int byte, int event) {
    return B(byte, (qPopulationCount(quint32(byte & 0xFF)) & 1) ? 0 : 1, event);
}

namespace {
// Writes a space, the tag and the values joined by commas, so the bytes 1A and 02 under tag d
// become " d1A,02". An empty list adds nothing, not even its tag.
template <typename V> void list(std::string& out, char tag, const V& v, bool hex) {
    if (v.empty())
        return;
    out += ' ';
    out += tag;
    for (size_t i = 0; i < v.size(); ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, hex ? "%02X" : "%d", int(v[i]));
        if (i)
            out += ',';
        out += buf;
    }
}
} // namespace

std::string describeSlot(const I3CTransferSlot& s) {
    char head[64];
    std::snprintf(head, sizeof head, "k%d m%d r%d c", s.kind, s.mode, s.restartCount);
    std::string out = head;
    // A negative ccc means no command code and prints as a dash, which keeps it apart from code
    // 00.
    if (s.ccc < 0) {
        out += '-';
    } else {
        char c[8];
        std::snprintf(c, sizeof c, "%02X", s.ccc);
        out += c;
    }
    out += " s";
    for (quint8 sym : s.symbols)
        out += char(sym);
    list(out, 'd', s.dataBytes, true);
    std::string bits;
    list(out, 'a', s.ackBits, false);
    list(out, 'p', s.hdrPreambleBits, false);
    list(out, 'y', s.parityBits, false);
    list(out, 'e', s.errorCodes, false);
    return out;
}

std::vector<std::string> describeParts(const std::vector<I3CTransferSlot>& parts) {
    std::vector<std::string> out;
    for (const I3CTransferSlot& s : parts)
        out.push_back(describeSlot(s));
    return out;
}

void feedDeviceWords(cPAI3C_FWData& d, const QString& folder, const Words& words, quint64 rate) {
    d.setWorkFolder(folder);
    d.beginCapture(8192, false, rate);
    for (size_t at = 0; at < words.size(); at += 2048) {
        const size_t k = std::min<size_t>(2048, words.size() - at);
        // The word state is reset before each chunk, while the decoder's capture state from
        // beginCapture runs on across chunks.
        d.resetWordState();
        // The length is in bytes, four to a word. A chunk the decoder does not accept is skipped
        // and feeding goes on with the next one.
        if (!d.setInput(words.data() + at, int(k * 4)))
            continue;
        while (true) {
            // Results other than these two, such as one for a time word, need no action here and
            // the loop just asks for the next word.
            const int r = d.nextWord();
            if (r == cPAFWData::kProtocolWord)
                d.processWord();
            else if (r == cPAFWData::kNoWord)
                break;
        }
    }
}

void feed(cPAI3C_FWData& d, const QString& folder, const Words& protocolWords) {
    Words w;
    for (quint32 p : protocolWords) {
        w.push_back(0xC0000000u | 10);
        w.push_back(0x80000000u | p);
    }
    feedDeviceWords(d, folder, w, 1000000000);
}

} // namespace i3ctest

#include "engine/pa/framework/PAReportRecord.h"

namespace i3ctest {
std::string describeRow(const PAReportRecord& r) {
    std::string out = "t=" + std::to_string(r.timestamp) + " k" + std::to_string(int(r.kind));
    const PARecordCells& c = r.cells;
    // A null cell is left out altogether, so a printed 0 means the cell was set to 0.
    auto num = [&](int i, const char* tag, bool hex = false) {
        if (c.isNull(i))
            return;
        char buf[32];
        std::snprintf(buf, sizeof buf, hex ? " %s%X" : " %s%d", tag, c.toInt(i));
        out += buf;
    };
    auto text = [&](int i, const char* tag) {
        if (!c.isNull(i))
            out += std::string(" ") + tag + "[" + c.value(i).toString().toStdString() + "]";
    };
    num(0, "T");
    num(1, "C", true);
    num(2, "S");
    text(3, "A");
    num(4, "RW");
    num(5, "ACK");
    text(6, "D");
    text(7, "E");
    text(8, "I");
    num(9, "End");
    return out;
}
} // namespace i3ctest
