#pragma once
// HID over I2C instances decoded from hand-made I2C words, with a text form
// of the records for the decoder tables.
#include "../i2c/I2CWordsSupport.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <string>
#include <vector>

namespace hidtest {

using i2ctest::B;
using i2ctest::P;
using i2ctest::S;
using i2ctest::Sr;
using i2ctest::T;
using i2ctest::Words;

// "k=<kind> s=<status> a=<address hex>[*] rw=<rw> f=[<field>] i=[<info>]",
// empty cells left out.
std::string describe(const PAReportRecord& r);

// A fresh HID over I2C instance (row functions called directly).
void createHID(PAProtocolInstance& instance, int addressMode = 0);

// Decodes the words in chunks as a capture does (first chunk phase 3, final
// call phase 0) into list.
void decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list);
// The same, giving the records as text.
std::vector<std::string> decode(PAProtocolInstance& instance, const Words& words);

// START, the bytes, STOP; a repeated START before position restartAt (> 0).
Words transaction(const std::vector<int>& bytes, int restartAt = 0);

} // namespace hidtest
