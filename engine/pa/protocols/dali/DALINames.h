#pragma once
// The DALI vocabulary as the PA module reads it: the names and answer rules
// of engine/protocols/dali as texts, each lookup bounded and an index
// without a name giving "".
#include "engine/protocols/dali/DaliVocabulary.h"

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

constexpr int kDALIDeviceCommandCount = dali::kInstructionCount;
constexpr int kDALIInstanceCommandCount = dali::kInstanceCommandRows - 1;
// Rows of the answer description table: commands 0..255, special codes 256..287.
constexpr int kDALIAnswerRows = dali::kAnswerRows;

// The text of an answer to the last forward command, ending in "(0xHHh)".
QString daliDescribeAnswer(int command, int answer);
