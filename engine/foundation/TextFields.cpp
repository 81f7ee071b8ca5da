#include "engine/foundation/TextFields.h"

#include <cstring>

QByteArray utf8Prefix(const QByteArray& utf8, int maxBytes) {
    if (maxBytes <= 0)
        return QByteArray();
    if (utf8.size() <= maxBytes)
        return utf8;
    // Byte maxBytes is the first one left out; when it continues a character,
    // that character starts earlier and goes too.
    int n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(utf8.at(n)) & 0xC0) == 0x80)
        --n;
    return utf8.left(n);
}

namespace {

void fill(char* field, int fieldSize, const QByteArray& bytes) {
    if (!field || fieldSize <= 0)
        return;
    const int n = qMin(bytes.size(), fieldSize - 1);
    std::memcpy(field, bytes.constData(), size_t(n));
    std::memset(field + n, 0, size_t(fieldSize - n));
}

int fieldLength(const char* field, int fieldSize) {
    if (!field || fieldSize <= 0)
        return 0;
    const void* nul = std::memchr(field, 0, size_t(fieldSize));
    return nul ? int(static_cast<const char*>(nul) - field) : fieldSize;
}

} // namespace

void setUtf8Field(char* field, int fieldSize, const QString& text) {
    fill(field, fieldSize, utf8Prefix(text.toUtf8(), fieldSize - 1));
}

void setLatin1Field(char* field, int fieldSize, const QString& text) {
    fill(field, fieldSize, text.toLatin1());
}

QString utf8Field(const char* field, int fieldSize) {
    return QString::fromUtf8(field, fieldLength(field, fieldSize));
}

QString latin1Field(const char* field, int fieldSize) {
    return QString::fromLatin1(field, fieldLength(field, fieldSize));
}
