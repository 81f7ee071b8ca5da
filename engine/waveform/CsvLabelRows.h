#pragma once
// Label import from a CSV text file: one label a line, "name,channels" with
// the channels listed ("D,0,1,2"), listed in double quotes (D,"0,1,2") or given
// as a range ("D,0..7"), logic channels 0..127. The reader, the row check that
// marks the offending characters, and the parser into a label record.
#include "engine/waveform/ChInfo.h"

#include <QString>
#include <QStringList>

constexpr int kMaxCsvLines = 500;
// Far above 500 lines of any real label list; a larger file is not read.
constexpr qint64 kMaxCsvFileBytes = 1 << 20;

enum CsvReadResult { CSV_READ_OK = 0, CSV_OPEN_FAILED, CSV_TOO_LARGE, CSV_NOT_TEXT };

// The file's lines as UTF-8, each cut at its first carriage return; a line
// empty after the cut is dropped, so the blank lines of CR LF files vanish
// while those of LF files stay as a lone line feed. A file above
// kMaxCsvFileBytes is refused unread, one holding a NUL byte as not text.
CsvReadResult readCsvLabelLines(const QString& path, QStringList* lines);

// True when the row is valid. The message is the rich text of the row with
// every offending character in red (all of it HTML-escaped), or, for a row
// without a comma, the whole row in red and the format error text; empty for
// a lone line feed.
bool checkCsvRow(const QString& line, QString* message);

// Fills record (its channel array freed first) from a checked row: the name,
// the channels, a bus for two or more of them, colour 10 + lineIndex mod 6
// and the given height. False when the row gives no channel (no label).
bool parseCsvRow(const QString& line, int lineIndex, CHINFO& record, int height);
