#pragma once
// Lines for the RC-6 tests: tests/fixtures/plugins/rc6/rc6_vcd.py writes a
// script as a VCD and the items of the frames it wrote; the VCD becomes the
// fake host's capture on channel 0.
#include "tests/plugins/ScriptLineKit.h"

namespace rc6test {

using linescript::Items;

// A python3 (one that has crcmod, as the other plug-ins' tests use); empty when none does.
inline QString pythonWithCrcmod() {
    return linescript::python("crcmod.predefined");
}

// Writes `script` into the capture; the encoder's items, or an error text.
inline bool writeLine(const QString& python, const std::string& script, Items* items, std::string* error) {
    return linescript::writeLine(python, QStringLiteral("plugins/rc6/rc6_vcd.py"), script, items, error);
}

} // namespace rc6test
