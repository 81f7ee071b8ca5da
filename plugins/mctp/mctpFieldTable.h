#pragma once
// The MCTP field description table: for every message layout (selector), which
// byte (MCTP offset) and bit range holds which field, its name and value
// table. Built once; never changed. What a decode adjusts (row lengths and
// offsets) lives in the decoder's own copy of the rows.
#include "engine/protocols/mctp/MctpHeaderFields.h"
#include "plugins/mctp/MctpValueNames.h"

#include <cstdint>
#include <vector>

namespace mctp {

constexpr int32_t kAbsentOffset = 0x7FFFFF; // never matches
constexpr int32_t kSelectorTransport = -1;
constexpr int32_t kSelectorRaw = 0xA2;

struct MctpFieldRow {
    uint32_t key;
    int32_t offset;
    uint32_t low, high; // bit range in the byte
    const char* name;
    int32_t selector;
    uint32_t rest; // 1: matches every following byte as well
    const MctpValueName* table;
    int32_t length; // bytes of a multi-byte field; 0 or 1: one
};

// The whole table in row order: transport and binding rows, the control
// header and bodies, then the rows the message-type decoders add.
const std::vector<MctpFieldRow>& mctpFieldTable();
// The last row with this key (the one whose name an item text shows); null
// when none.
const MctpFieldRow* findFieldRow(uint32_t key);
// The first row with this key (the one a special key's text takes); null
// when none.
const MctpFieldRow* findFirstFieldRow(uint32_t key);

// Row-list builders of the message-type tables (one call per listed row).
struct FieldRows {
    std::vector<MctpFieldRow>& rows;
    // One row: key family | command << 8 | index << 16 | type << 24.
    FieldRows& row(uint32_t key, int32_t offset, const char* name, int32_t selector, uint32_t high = 7,
                   uint32_t low = 0, const MctpValueName* table = nullptr, uint32_t rest = 0,
                   int32_t length = 0);
    // One row per shared header field.
    FieldRows& header(const HeaderField* fields, int n, int32_t selector);
    // Rows index..index+n-1 at offsets offset.. with one name each from `names`.
    FieldRows& run(uint32_t keyBase, uint32_t index, int32_t offset, int n, const char* const* names,
                   int32_t selector);
    // Rows with one shared name.
    FieldRows& same(uint32_t keyBase, uint32_t index, int32_t offset, int n, const char* name,
                    int32_t selector);
};

// Adders of the message-type rows, in table order after the control rows.
void addPldmRows(std::vector<MctpFieldRow>& rows);
void addNcsiEthernetRows(std::vector<MctpFieldRow>& rows);
void addNvmeCxlVendorRows(std::vector<MctpFieldRow>& rows);

constexpr uint32_t fieldKey(uint32_t family, uint32_t command, uint32_t index) {
    return family | (command & 0xFF) << 8 | (index & 0xFF) << 16;
}

} // namespace mctp
