#pragma once
// The DALI vocabulary: command names of 16-bit forward frames (IEC 62386-102)
// and of 24-bit device and instance frames (IEC 62386-103), special commands,
// and the rules that describe an answer by the command it answers. Names are
// UTF-8; every lookup is bounded and an index without a name gives "".
#include <QString>

// Command byte 0..255.
QString daliCommandName(int command);
// Special-command table row 0..47 (the address byte's (A >> 1) & 63): its
// code (256..287 for rows 16..47, 0 below) and name.
int daliSpecialCode(int row);
QString daliSpecialName(int row);
// Name of a filter-list command code: 0..255 commands, 256..287 special ones.
QString daliListedCommandName(int code);
// 24-bit frames: device commands (instance byte 0xFE) by opcode 0..72,
// instance commands by opcode 0..145, special device commands (address
// byte 0xC1) by instance byte.
QString daliDeviceCommandName(int opcode);
QString daliInstanceCommandName(int opcode);
QString daliSpecialDeviceCommandName(int instance);

constexpr int kDALIDeviceCommandCount = 73;
constexpr int kDALIInstanceCommandCount = 146;

// The 24-bit tables for every reader of them, each reading as many rows as
// its own list has: an opcode at or past rows, or not in the table, has an
// empty name. The instance table runs to opcode 146.
enum class DALI103Table { Device, Instance, SpecialDevice };
QString dali103TableName(DALI103Table table, int opcode, int rows);
// Rows of the answer description table: commands 0..255, special codes 256..287.
constexpr int kDALIAnswerRows = 300;

// The text of an answer to the last forward command, ending in "(0xHHh)".
QString daliDescribeAnswer(int command, int answer);
