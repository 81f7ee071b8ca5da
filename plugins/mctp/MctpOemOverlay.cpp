#include "plugins/mctp/MctpOemOverlay.h"
#include "plugins/mctp/MctpAddressList.h"

#include "engine/foundation/HexDigit.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <QByteArray>
#include <QFile>

#include <cctype>
#include <cstdio>

namespace mctp {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArray trimmed(const QByteArray& t) {
    int b = 0, e = t.size();
    while (b < e && isBlank(t[b]))
        ++b;
    while (e > b && isBlank(t[e - 1]))
        --e;
    return t.mid(b, e - b);
}

QByteArray upper(QByteArray t) {
    for (char& c : t)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return t;
}

// An unsigned number with an automatic base ("0x" hexadecimal, a leading 0
// octal, else decimal) at the start of `t`; saturates instead of wrapping.
// False when no digit could be read.
bool readUnsigned(const QByteArray& t, int i, uint64_t* value) {
    int base = 10;
    if (i < t.size() && t[i] == '0') {
        if (i + 2 < t.size() && (t[i + 1] == 'x' || t[i + 1] == 'X') && isxdigit(uchar(t[i + 2]))) {
            base = 16;
            i += 2;
        } else {
            base = 8;
        }
    }
    uint64_t v = 0;
    int digits = 0;
    for (; i < t.size(); ++i, ++digits) {
        const int d = hexDigitValue(t[i]);
        if (d < 0)
            break;
        if (d >= base)
            break;
        v = v > (UINT64_MAX - uint64_t(d)) / uint64_t(base) ? UINT64_MAX : v * uint64_t(base) + uint64_t(d);
    }
    *value = v;
    return digits > 0;
}

// A signed number with an automatic base; a text that is not one reads as 0.
// Saturates at the 32-bit range.
int32_t readSigned(const QByteArray& t) {
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    uint64_t v = 0;
    if (!readUnsigned(t, i, &v))
        return 0;
    if (negative)
        return v > uint64_t(INT32_MAX) + 1 ? INT32_MIN : int32_t(-int64_t(v));
    return v > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(v);
}

int32_t clampTo(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// Appends `piece` cut to the bound, never inside a UTF-8 sequence.
void appendPiece(std::string* out, const std::string& piece) {
    size_t n = piece.size();
    if (n > size_t(kOemPieceMax)) {
        n = kOemPieceMax;
        while (n > 0 && (uchar(piece[n]) & 0xC0) == 0x80)
            --n;
    }
    out->append(piece.data(), n);
}

} // namespace

QString oemFilePath() {
    char wd[264] = {};
    if (!vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd) || !wd[0])
        return QString();
    return QString::fromUtf8(wd) + QLatin1String(kOemFileName);
}

bool extractOemField(const OemFieldRule& rule, const uint8_t* body, int64_t length, uint32_t* value) {
    const int64_t n = (int64_t(rule.bit) + rule.width + 7) / 8;
    if (!body || rule.startByte < 0 || int64_t(rule.startByte) + n > length)
        return false;
    uint64_t acc = 0;
    for (int64_t i = 0; i < n; ++i) {
        const uint64_t b = body[rule.startByte + i];
        if (rule.bigEndian)
            acc = (acc << 8) | b;
        else
            acc |= b << (8 * i);
    }
    *value = uint32_t((acc >> rule.bit) & ((uint64_t(1) << rule.width) - 1));
    return true;
}

void OemOverlay::readOemFile(const QString& path) {
    m_loaded = true;
    m_rules.clear();
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        writeDefaultOemFile(path);
        return;
    }
    int ruleCount = 0;
    for (int lines = 0; lines < kOemFileMaxLines && !f.atEnd() && ruleCount < kOemMaxRules; ++lines) {
        const QByteArray raw = f.readLine(kOemFileMaxLine + 2);
        if (!raw.endsWith('\n') && !f.atEnd()) {
            // Longer than the bound: skip the rest of it.
            while (!f.atEnd() && !f.readLine(kOemFileMaxLine + 2).endsWith('\n')) {
            }
            continue;
        }
        const QByteArray line = trimmed(raw);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> tokens = line.split(',');
        if (tokens.size() < 5)
            continue;
        const QByteArray head = trimmed(tokens[0]);
        const int colon = head.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray type = upper(trimmed(head.left(colon)));
        const QByteArray sel = trimmed(head.mid(colon + 1));
        OemFieldRule rule;
        rule.fieldName = trimmed(tokens[1]).toStdString();
        rule.startByte = readSigned(trimmed(tokens[2]));
        rule.bit = readSigned(trimmed(tokens[3]));
        rule.width = readSigned(trimmed(tokens[4]));
        const QByteArray endian = tokens.size() >= 6 ? upper(trimmed(tokens[5])) : QByteArray("LE");
        rule.bigEndian = endian.startsWith('B');
        if (rule.fieldName.empty() || rule.startByte < 0)
            continue;
        rule.bit = clampTo(rule.bit, 0, 7);
        rule.width = clampTo(rule.width, 1, 32);
        std::string key = type.toStdString() + ":";
        if (sel == "*") {
            key += "*";
        } else {
            uint64_t selector = 0;
            if (!readUnsigned(sel, 0, &selector))
                continue;
            key += std::to_string(selector);
        }
        std::vector<OemFieldRule>& list = m_rules[key];
        if (list.size() >= size_t(kOemMaxRulesPerKey))
            continue;
        list.push_back(std::move(rule));
        ++ruleCount;
    }
}

std::string OemOverlay::oemOverlayText(uint32_t messageType, const uint8_t* body, int64_t length) {
    if (!m_loaded)
        readOemFile();
    if (m_rules.empty() || !body || length < 1)
        return std::string();
    std::string type;
    uint32_t selector = 0;
    if (messageType == 0x7E && length >= 2) {
        type = "VPCI:";
        selector = uint32_t(body[0]) << 8 | body[1];
    } else if (messageType == 0x7F && length >= 4) {
        type = "VIANA:";
        selector = uint32_t(body[0]) << 24 | uint32_t(body[1]) << 16 | uint32_t(body[2]) << 8 | body[3];
    } else {
        return std::string();
    }
    Rules::const_iterator it = m_rules.find(type + std::to_string(selector));
    if (it == m_rules.end())
        it = m_rules.find(type + "*");
    if (it == m_rules.end())
        return std::string();
    std::string out = "OEM[";
    for (const OemFieldRule& rule : it->second) {
        uint32_t value = 0;
        std::string text = " " + rule.fieldName;
        if (extractOemField(rule, body, length, &value)) {
            char hex[16];
            snprintf(hex, sizeof hex, ":%X", value);
            text += hex;
        } else {
            text += ":?";
        }
        appendPiece(&out, text);
    }
    out += " ]";
    return out;
}

} // namespace mctp
