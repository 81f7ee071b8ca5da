/*
 * Builds 128-byte EDID base blocks from a few chosen fields and reads such a block back through
 * the external edid-decode program. baseBlock lays the fields over fixed bytes and finishes with
 * setChecksum, so a caller that wants a bad sum has to change the block afterwards.
 * edidDecodeFields does not depend on how a block was made and also takes one whose checksum is
 * wrong.
 */
#include "DdcStream.h"

#include <QProcess>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace ddctest {

std::map<std::string, std::string> edidDecodeFields(const std::vector<uint8_t>& block) {
    std::map<std::string, std::string> out;
    QTemporaryFile file;
    if (!file.open())
        return out;
    file.write(reinterpret_cast<const char*>(block.data()), qint64(block.size()));
    // The child process opens the file by name, so bytes still in Qt's write buffer would be
    // absent from what it reads.
    file.flush();
    QProcess p;
    p.start(QStringLiteral("edid-decode"), {file.fileName()});
    // False covers a program that did not start as well as one still running after 10 seconds. The
    // exit code is not looked at, so complaints about a block do not discard its lines.
    if (!p.waitForFinished(10000))
        return out;
    std::istringstream lines(p.readAllStandardOutput().toStdString());
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string key = line.substr(0, colon);
        key.erase(0, key.find_first_not_of(' '));
        key.erase(key.find_last_not_of(' ') + 1);
        // Skips the colon and one blank. A line that ends at its colon gives an empty value, where
        // substr past the end would throw.
        std::string value = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
        out.emplace(key, value);
    }
    return out;
}

void setChecksum(std::vector<uint8_t>& block) {
    unsigned sum = 0;
    for (int i = 0; i < 127; ++i)
        sum += block[size_t(i)];
    // The old last byte is not part of the sum, so the call can be repeated. A sum ending in 0x87
    // gives 0x79, as 0x87 + 0x79 = 0x100.
    block[127] = uint8_t(-int(sum) & 0xFF);
}

namespace {
// An 18-byte text descriptor: tag, then 13 characters ended by a line feed and padded with blanks.
void textDescriptor(uint8_t* d, uint8_t tag, const std::string& text) {
    std::memset(d, 0, 5);
    d[3] = tag;
    std::memset(d + 5, ' ', 13);
    // Twelve characters at most leave d[17] for the line feed; longer text is cut.
    const size_t n = std::min<size_t>(text.size(), 12);
    std::memcpy(d + 5, text.data(), n);
    d[5 + n] = '\n';
}
} // namespace

std::vector<uint8_t> baseBlock(const BaseFields& f) {
    std::vector<uint8_t> b(128, 0);
    const uint8_t header[8] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
    std::memcpy(b.data(), header, 8);
    // Five bits a letter with A as 1: "ABC" gives 1, 2, 3, so 0x0443, stored high byte first,
    // unlike the product and serial below.
    const int word = ((f.maker[0] - 64) << 10) | ((f.maker[1] - 64) << 5) | (f.maker[2] - 64);
    b[8] = uint8_t(word >> 8);
    b[9] = uint8_t(word);
    b[10] = uint8_t(f.product);
    b[11] = uint8_t(f.product >> 8);
    for (int i = 0; i < 4; ++i)
        b[size_t(12 + i)] = uint8_t(f.serial >> (8 * i));
    b[16] = f.week;
    b[17] = f.year;
    b[18] = 1;
    b[19] = 4;
    b[20] = 0xA5; // digital, 8 bits, DisplayPort
    b[21] = f.widthCm;
    b[22] = f.heightCm;
    b[23] = f.gamma;
    b[24] = 0x0A;
    const uint16_t* c = f.chroma;
    // The low two bits of four coordinates share a byte; the upper eight follow from byte 27. 655,
    // 338, 307 and 614 leave 3, 2, 3 and 2, packed as 0xEE.
    b[25] = uint8_t((c[0] & 3) << 6 | (c[1] & 3) << 4 | (c[2] & 3) << 2 | (c[3] & 3));
    b[26] = uint8_t((c[4] & 3) << 6 | (c[5] & 3) << 4 | (c[6] & 3) << 2 | (c[7] & 3));
    for (int i = 0; i < 8; ++i)
        b[size_t(27 + i)] = uint8_t(c[i] >> 2);
    b[35] = 0x21;
    b[36] = 0x08;
    for (int i = 38; i < 54; ++i)
        b[size_t(i)] = 1;
    // 1920 x 1080 at 60 Hz, 148.5 MHz.
    const uint8_t dtd[18] = {0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58,
                             0x2C, 0x45, 0x00, 0x09, 0x25, 0x21, 0x00, 0x00, 0x1E};
    std::memcpy(b.data() + 54, dtd, 18);
    textDescriptor(b.data() + 72, 0xFC, f.name);
    const uint8_t range[18] = {0,  0, 0,    0xFD, 0,    50,   75,   30,   80,
                               15, 0, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    std::memcpy(b.data() + 90, range, 18);
    textDescriptor(b.data() + 108, 0xFF, f.serialText);
    setChecksum(b);
    return b;
}

} // namespace ddctest
