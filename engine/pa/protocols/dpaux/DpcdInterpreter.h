#pragma once
// The meaning of DPCD bytes: which register row of the DPCD description
// describes a byte (with its byte index or repeater number), the register's
// name under the chosen DP/eDP version and link coding, and its field rows
// with their values, converted values and value texts. The live walk of the
// AUX decoder and the Detail pane share it; each keeps its own state.
#include "engine/protocols/dpaux/DpcdRegisterTable.h"

#include <QString>
#include <QtGlobal>

// What interpretation learns from earlier bytes.
struct DpcdInterpretState {
    DpcdSelection versions{64, 0, 1}; // coding follows 00108h
    int dfpLayout = -1;               // from the last 00080h byte; -1 none
    int auxReadIntervalUnit = 0;      // ms per step of 02216h (2 or 1)
    int lastMarginControl = 0;        // 02309h, 0230Ah or 0

    bool operator==(const DpcdInterpretState& o) const {
        return versions.dp == o.versions.dp && versions.edp == o.versions.edp &&
               versions.coding == o.versions.coding && dfpLayout == o.dfpLayout &&
               auxReadIntervalUnit == o.auxReadIntervalUnit && lastMarginControl == o.lastMarginControl;
    }
    bool operator!=(const DpcdInterpretState& o) const { return !(*this == o); }
};

// One byte as a register row sees it. byteIndex: 1-based in block registers,
// -1 for the registers converted without index, the port for downstream-port
// detail bytes, else 0. qualifier: the repeater (1-8) of an LTTPR register,
// the byte's own address for a downstream-port detail byte, else 0.
struct DpcdByte {
    int registerAddress;
    quint8 value;
    int byteIndex;
    int qualifier;
};

// The register row lookup; tests hand in one over a fixture table.
using DpcdRowFinder = const DpcdRegisterEntry* (*)(uint32_t address);

// Maps the byte at a DPCD address; false when it gives no output (above
// FFFFFh, a downstream-port detail byte before any 00080h byte). Learns the
// downstream-port layout (00080h) and the link coding (00108h).
bool dpcdMapByte(int address, quint8 value, DpcdInterpretState& state, DpcdByte* out);

// Receives the rows of one interpreted byte: a title, then one per field.
// Texts are UTF-8 and live only for the call.
class DpcdRowSink {
public:
    virtual ~DpcdRowSink() = default;
    virtual void title(const char* text, int n) = 0;
    // description: label, value and converted value; valueText may be empty.
    virtual void field(const char* description, int n, const char* valueText, int valueTextLength) = 0;
};

// The title and field rows of one byte; false (nothing sent) when the table
// has no row for the register.
bool dpcdInterpretByte(const DpcdByte& byte, DpcdInterpretState& state, DpcdRowFinder find,
                       DpcdRowSink& sink);

// The same as text lines: the title, then per field its description and
// " = " with its value text when it has one; empty when the table has no row.
QString dpcdRegisterText(const DpcdByte& byte, DpcdInterpretState& state, DpcdRowFinder find);

// A whole transaction as text: bytes hold the 1-byte reply header or the
// 4-byte request header, then the data at address, address + 1, ...
QString dpcdDetailText(bool isReply, int address, const quint8* bytes, int byteCount,
                       DpcdInterpretState& state, DpcdRowFinder find);
