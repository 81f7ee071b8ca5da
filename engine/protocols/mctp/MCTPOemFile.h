#pragma once
// "mctp_oem.txt": the OEM field overlay definitions, one line
// "TYPE:SEL, name, StartByte, Bit, Width[, Endian]" each, shared by the MCTP
// module (which edits it) and the MCTP decoder plug-in (which applies it).
// The one writer of its default text lives here and serves both. Qt Core
// file code, unlike the rest of this folder: the plug-in compiles it in
// against the host's Qt.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

constexpr const char* kMCTPOemFileName = "mctp_oem.txt";

// The file's path in folder. Core-only and free of the PA framework, so
// that the decoder plug-in builds it too.
QString mctpOemFilePath(const QString& folder);
// Writes the default (comments only) text with CR LF when the file is
// missing: it appears whole or not at all, and an existing file is never
// replaced. False when it was not written.
bool writeDefaultOemFile(const QString& path);
// The default text, as written.
QByteArray mctpOemDefaultText();

struct MCTPOemRow {
    QString type; // upper case
    QString sel;
    QString name;
    int startByte = 0;
    int bit = 0;
    int width = 8;
    bool bigEndian = false;
};

// One trimmed line as a definition; false for comments, blanks and lines
// the grammar rejects (fewer than five items, no ':' in the first).
bool mctpParseOemLine(const QString& line, MCTPOemRow* row);
// The file's lines (LF or CR LF), without their line ends; false when it
// cannot be read.
bool mctpReadOemFile(const QString& path, QStringList* lines);
// The file text for rows, keeping the comments and the lines no row stands
// for from the file's previous lines: each definition line of those gives
// its place to the next row, rows left over are appended. Rows with an
// empty name are left out; commas in a name become '_'.
QByteArray mctpOemSaveText(const QStringList& previousLines, const QVector<MCTPOemRow>& rows);
// Replaces the file with text, whole or not at all; false with the reason.
bool mctpWriteOemFile(const QString& path, const QByteArray& text, QString* error = nullptr);
