#include "engine/pa/framework/PAHexTokens.h"

#include <QByteArray>

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

quint32 tokenValue(const char* token, int length) {
    int i = 0;
    const bool negative = length > 0 && token[0] == '-';
    if (negative)
        ++i;
    quint32 v = 0;
    for (int d; i < length && (d = hexDigit(token[i])) >= 0; ++i)
        v = v * 16 + quint32(d);
    return negative ? 0u - v : v;
}
} // namespace

int paParseHexTokens(const QString& text, quint32* out, int max) {
    if (!out || max <= 0)
        return 0;
    const QByteArray bytes = text.toUpper().toLatin1();
    char token[2];
    int length = 0;
    int count = 0;
    for (int i = 0; i < bytes.size() && count < max; ++i) {
        const char c = bytes[i];
        if (c != ' ') {
            if (length == 2)
                length = 0; // the third character goes with the other two
            else
                token[length++] = c;
            continue;
        }
        if (length > 0 && i > 0)
            out[count++] = tokenValue(token, length);
        length = 0;
    }
    if (length == 2 && count < max)
        out[count++] = tokenValue(token, length);
    return count;
}
