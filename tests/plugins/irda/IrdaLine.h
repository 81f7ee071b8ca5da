#pragma once
// Lines for the IrDA tests: tests/fixtures/plugins/irda/irda_vcd.py writes a
// script as a VCD (its FCS-16 from python3-crcmod, its CRC-32 from zlib) and
// the items of the frames it wrote whole; the VCD becomes the fake host's
// capture on channel 0.
#include "tests/plugins/ScriptLineKit.h"

namespace irdatest {

using linescript::Items;

// A python3 that has crcmod; empty when none does.
inline QString pythonWithCrcmod() {
    return linescript::python("crcmod.predefined");
}

// Writes `script` into the capture; the encoder's items, or an error text.
inline bool writeLine(const QString& python, const std::string& script, Items* items, std::string* error) {
    return linescript::writeLine(python, QStringLiteral("plugins/irda/irda_vcd.py"), script, items, error);
}

} // namespace irdatest
