#pragma once
// "VqMath.txt", the math channel's formula lists: the list of named
// configurations (each a Math List of formulas and an operand list) in its
// layout 1, read and written, and the earlier single-configuration layout,
// read only. The file is the user's: every count in it is checked against
// what the file holds.
#include "engine/plugins/LabelRecords.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vqmath {

struct MathConfiguration {
    std::string name;                  // as stored, with its line end
    std::vector<std::string> formulas; // each with its CR LF
    std::vector<std::string> operands; // each with its LF
};

// Reader codes.
enum : int {
    kReadOpenFailed = 0,
    kReadNoVersion = 2,
    kReadNoCount = 3,
    kReadBadItemCount = 5,
    kReadBadFormulaCount = 8,
    kReadVersionUnsupported = 15,
    kReadUnexpectedEnd = 16,
    kReadTooFewItems = 19,
    kReadNegativeItemCount = 20,
    kReadDone = 21
};

// The file's path: the host's working folder (SetMsgInfo type 0) with the
// name appended; empty when the host sent none.
std::string configurationFilePath();

// Reads layout 1 into `list` (cleared first; the configurations before a
// problem stay). True with code kReadDone and count 0, else false with the
// code of the first problem and, for the codes that name one, the count.
bool readConfigurationList(const std::string& path, std::vector<MathConfiguration>* list, int* code,
                           int* count);
// Writes layout 1 beside the file and renames it over the old one, which a
// failure leaves whole. False when the file could not be written.
bool writeConfigurationList(const std::string& path, const std::vector<MathConfiguration>& list);
// The message of a reader code (with the count where the message takes one).
std::string configurationFileMessage(int code, int count);

// The earlier layout: its Math List, the label records stored in it, and the
// settings trailer's lines (0 unused; 1 result colour, 2 From, 3 To, 4
// condition colour, 5 condition value, 6 condition operator, 7 the
// selected Math List item).
struct EarlierMathFile {
    std::vector<std::string> formulas; // without their line ends
    std::vector<vqplugin::LabelRecord> records;
    std::vector<std::string> trailer;
};
// False when the file cannot be read or its offsets and counts do not fit
// the bytes it holds (nothing is read past them).
bool readEarlierLayout(const std::string& path, EarlierMathFile* out);

} // namespace vqmath
