#pragma once
// Small text functions shared by the protocol modules and the report model
// for the Detail pane and raw-data cells, and the PA side's folder and
// free-space checks.
//
// The HTML wrappers take markup, so that they nest; captured bytes and user
// texts go through htmlText() first.
#include <QByteArray>
#include <QString>

class PARecordCells;

// Plain text made safe to put into markup.
QString htmlText(const QString& text);
QString boldHtml(const QString& html);
QString monospaceHtml(const QString& html);
// <span style="color:#RRGGBB;">html</span>; rgb is 0xRRGGBB (higher bits ignored).
QString colourHtml(const QString& html, quint32 rgb);
// The character data of the markup read as XML; the input itself when that
// gives nothing.
QString htmlToPlainText(const QString& html);

// Hex dump of bytes as markup: a bold grey header (title, column numbers,
// "ASCII"), then one line per perLine bytes with its offset, the hex bytes
// and, when asked, their characters as character references.
// perLine outside 1..32 is 16. offsetDigits < 1: the digits the shown length
// needs minus offsetDigits. maxBytes 0: the "Detail Report Byte Numbers"
// setting's limit; > 0: that many bytes; < 0: no limit. A cut dump ends in
// ".\n.\n.". The title is plain text.
QString formatRawBytes(const QByteArray& bytes, int perLine, int offsetDigits, const QString& title,
                       bool withAscii, int maxBytes);

// Raw-data cell values: a count of strings (1 or 2) followed by the strings.
QByteArray packRawBytes(const void* data, int n);
QByteArray packRawBytesPair(const void* first, const void* second, int n);
// The same pair written straight into a record's cell, without a byte array
// per record.
void setRawBytesPairCell(PARecordCells& cells, int cell, const void* first, const void* second, int n);

// The working folder protocol modules keep their files in, with "/"
// separators and a trailing "/", created when missing. The text is read from
// the "Working Directory" setting by refreshPaWorkFolder() (on protocol
// selection) or on first use.
QString paWorkFolder();
void refreshPaWorkFolder();

// True when the working directory's volume has more than 100 MiB available.
bool hasFreeDiskSpace();
// The same test on a byte count (whole MiB above 100).
bool hasFreeDiskSpaceFor(qint64 availableBytes);

// Swaps the two when high < low.
void orderRange(int& low, int& high);
