#pragma once
// Fixed-size text fields of binary records: UTF-8 or Latin-1 bytes, always
// NUL-terminated, never overrun and never cut inside a character.
#include <QByteArray>
#include <QString>

// The longest prefix of utf8 of at most maxBytes bytes that ends on a
// character boundary.
QByteArray utf8Prefix(const QByteArray& utf8, int maxBytes);

// Writes text as UTF-8 into field (fieldSize bytes): at most fieldSize - 1
// bytes of whole characters, then zeros to the end of the field.
void setUtf8Field(char* field, int fieldSize, const QString& text);
// As setUtf8Field with Latin-1 bytes (characters outside it become "?").
void setLatin1Field(char* field, int fieldSize, const QString& text);

// The text up to the first NUL, or the whole field when it has none.
QString utf8Field(const char* field, int fieldSize);
QString latin1Field(const char* field, int fieldSize);
