#pragma once
// Lines for the RC-5 tests: tests/fixtures/plugins/rc5/rc5_vcd.py writes a
// script as a VCD and the items of the frames it wrote; the VCD becomes the
// fake host's capture on channel 0.
#include "tests/plugins/ScriptLineKit.h"

namespace rc5test {

using linescript::Items;

// A python3; empty when none is installed.
inline QString python3() {
    return linescript::python();
}

// Writes `script` into the capture; the encoder's items, or an error text.
// `vcdCopy`, when given, receives the VCD for another decoder.
inline bool writeLine(const QString& python, const std::string& script, Items* items, std::string* error,
                      const QString& vcdCopy = QString()) {
    return linescript::writeLine(python, QStringLiteral("plugins/rc5/rc5_vcd.py"), script, items, error,
                                 vcdCopy);
}

} // namespace rc5test
