#pragma once
// Small shared pieces of the shell: parsers of the remote-command handlers and
// the built-in lists.
#include <QString>

// Value paired with the first name equal to text ignoring case; -1 when none.
int lookupKeyword(const QString& text, const int values[], const char* const names[], int count);
// "CURSORx" or "x": 'A'..'Z' (any case) give 0..25, anything else -1.
int parseCursorName(const QString& text);
// Time text with an optional unit (ps, ns, us, ms, s; any case) in
// picoseconds; a bare number takes no factor. False when it is no number.
bool parseTimeWithUnit(const QString& text, double* out);

// Interface languages, ended by an empty entry.
extern const char* const kInterfaceLanguages[];
// Sets *index and *language when name is one of the languages; false (nothing
// changed) otherwise.
bool selectLanguage(const QString& name, int* index, QString* language);

// Name of a device's bus-speed code: "Unknown", "USB 1.1", "USB 2.0", "USB 3.0".
const char* busSpeedName(int code);

// The MDIO interface name shown by the protocol-analyzer side.
const QString& mdioInterfaceName();
