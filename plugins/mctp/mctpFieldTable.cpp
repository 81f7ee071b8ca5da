/*
 * Builds one flat table of MCTP field rows and answers lookups by field key. FieldRows is a
 * chaining builder: row() appends a single row, while header(), run() and same() expand into
 * repeated row() calls. buildTable() fills the table with the transport header, the control
 * commands and then the rows of the other protocols, and mctpFieldTable() keeps the result for the
 * life of the program. The first key lookup builds a sorted index that points into that table, so
 * the table must never change once built. Where rows share a key, their order in the table decides
 * what the two find functions return.
 */
#include "plugins/mctp/mctpFieldTable.h"

#include "plugins/mctp/MctpSpdm.h"

#include <algorithm>
#include <utility>

namespace mctp {

// Bit ranges are passed high bit first, as a datasheet writes them: 5, 4 means bits 5 down to 4.
// Returning the builder lets calls chain, and rows land in the table in call order.
FieldRows& FieldRows::row(uint32_t key, int32_t offset, const char* name, int32_t selector, uint32_t high,
                          uint32_t low, const MctpValueName* table, uint32_t rest, int32_t length) {
    // The record takes low before high, the reverse of the parameter order. Both are uint32_t, so
    // a swap would compile silently and turn bits 1..0 into an inverted range.
    rows.push_back({key, offset, low, high, name, selector, rest, table, length});
    return *this;
}

// Appends n predefined header fields under one selector. The keys come ready-made from the field
// array, so calling this twice with the same array would put duplicate keys in the table. The
// length stays at row()'s default.
FieldRows& FieldRows::header(const HeaderField* fields, int n, int32_t selector) {
    for (int i = 0; i < n; ++i) {
        const HeaderField& h = fields[i];
        row(h.key, h.offset, h.name, selector, h.high, h.low, h.table, h.rest);
    }
    return *this;
}

// Describes n consecutive bytes, one row each, with key index and offset rising together. For
// example run(rs(3), 0, 8, 16, ...) yields keys 0x000365 to 0x0F0365 at offsets 8 to 23, so the
// row chained after it has to continue at index 16, offset 24. `names` must hold at least n
// entries; nothing checks this.
FieldRows& FieldRows::run(uint32_t keyBase, uint32_t index, int32_t offset, int n, const char* const* names,
                          int32_t selector) {
    for (int i = 0; i < n; ++i)
        row(keyBase | (index + uint32_t(i)) << 16, offset + i, names[i], selector);
    return *this;
}

// Like run(), but all the bytes carry one name, for multi-byte values whose bytes are not labelled
// singly. Only key and offset tell such rows apart.
FieldRows& FieldRows::same(uint32_t keyBase, uint32_t index, int32_t offset, int n, const char* name,
                           int32_t selector) {
    for (int i = 0; i < n; ++i)
        row(keyBase | (index + uint32_t(i)) << 16, offset + i, name, selector);
    return *this;
}

namespace {

// Low byte of a control field key, giving the direction. The command sits in bits 8 to 15 and the
// field index from bit 16 up, so field 2 of command 1 is 0x020164 in the request and 0x020165 in
// the response.
constexpr uint32_t kReq = 0x64, kRsp = 0x65;

// Request and response rows of control command `c`.
uint32_t rq(uint32_t c) {
    return c << 8 | kReq;
}
uint32_t rs(uint32_t c) {
    return c << 8 | kRsp;
}
// Selectors carry the command in the same place as keys but mark direction with 0x80 or 0x81 in
// the low byte: command 1 gives 0x0180 for requests and 0x0181 for responses. Selector and key
// base are therefore not interchangeable, and a row needs both from the same command and
// direction.
int32_t rqSel(uint32_t c) {
    return int32_t(c << 8 | 0x80);
}
int32_t rsSel(uint32_t c) {
    return int32_t(c << 8 | 0x81);
}

// Most significant byte first within each part. Two responses use this list, Get Endpoint UUID and
// Get Network ID, so an edit changes both.
const char* const kUuidNames[16] = {"time low[31:24]",
                                    "time low[23:16]",
                                    "time low[15:8]",
                                    "time low[7:0]",
                                    "time mid[15:8]",
                                    "time mid[7:0]",
                                    "time high and version[15:8]",
                                    "time high and version[7:0]",
                                    "clock seq and reserved[15:8]",
                                    "clock seq and reserved[7:0]",
                                    "node[47:40]",
                                    "node[39:32]",
                                    "node[31:24]",
                                    "node[23:16]",
                                    "node[15:8]",
                                    "node[7:0]"};

// Labels count down while offsets count up: the byte at offset 7 is UUID[15], the one at offset 22
// is UUID[0].
const char* const kRequestedUuid[16] = {
    "Requested UUID[15]", "Requested UUID[14]", "Requested UUID[13]", "Requested UUID[12]",
    "Requested UUID[11]", "Requested UUID[10]", "Requested UUID[9]",  "Requested UUID[8]",
    "Requested UUID[7]",  "Requested UUID[6]",  "Requested UUID[5]",  "Requested UUID[4]",
    "Requested UUID[3]",  "Requested UUID[2]",  "Requested UUID[1]",  "Requested UUID[0]"};

// Six values of 4, 4, 4, 4, 3, 3 bytes and a last one of 4, in message order. The run that uses
// them covers offsets 8 to 33 and indices 0 to 25; adding or removing an entry means changing its
// count and moving the rows chained after it, which start at index 26, offset 34.
const char* const kRateLimits[26] = {
    "Receive buffer size[31:24]",         "Receive buffer size[23:16]",
    "Receive buffer size[15:8]",          "Receive buffer size[7:0]",
    "Max receive data rate limit[31:24]", "Max receive data rate limit[23:16]",
    "Max receive data rate limit[15:8]",  "Max receive data rate limit[7:0]",
    "Max supported TX rate limit[31:24]", "Max supported TX rate limit[23:16]",
    "Max supported TX rate limit[15:8]",  "Max supported TX rate limit[7:0]",
    "Min supported TX rate limit[31:24]", "Min supported TX rate limit[23:16]",
    "Min supported TX rate limit[15:8]",  "Min supported TX rate limit[7:0]",
    "Max supported burst size[23:16]",    "Max supported burst size[15:8]",
    "Max supported burst size[7:0]",      "Present TX burst setting[23:16]",
    "Present TX burst setting[15:8]",     "Present TX burst setting[7:0]",
    "Present TX data rate limit[31:24]",  "Present TX data rate limit[23:16]",
    "Present TX data rate limit[15:8]",   "Present TX data rate limit[7:0]"};

// Appends the rows of the control commands. Request fields start at offset 7 and response fields
// at 8, because an MCTP control response carries its completion code before the data. Field
// indices are identifiers within one command and direction: they must be unique there, but need
// not follow row order or start at 0.
void addControlRows(FieldRows& f) {
    // The control header rows go under selector 0 instead of a command's selector.
    f.header(kControlHeaderFields, kControlHeaderFieldCount, 0);

    // Makes a field key from a command's base and a field index, by the same formula as run() and
    // same(). The base fills only the low 16 bits, so the index never overlaps it.
    auto k = [](uint32_t base, uint32_t n) { return base | n << 16; };
    const char* md = "Message Data";
    // Set Endpoint ID
    f.row(k(rq(1), 0), 7, "Operation", rqSel(1), 1, 0, kSetEidOperations)
        .row(k(rq(1), 1), 8, "Endpoint ID", rqSel(1))
        .row(k(rq(1), 2), 9, md, rqSel(1), 7, 0, nullptr, 1);
    // Two rows share byte 8 here, one for bits 5..4 and one for bits 1..0. An offset alone thus
    // does not identify a field; the key does.
    f.row(k(rs(1), 0), 8, "EID assignment status", rsSel(1), 5, 4, kEidAssignmentStatus)
        .row(k(rs(1), 1), 8, "Endpoint ID allocation status", rsSel(1), 1, 0, kEidAllocationStatus)
        .row(k(rs(1), 2), 9, "EID Setting", rsSel(1))
        .row(k(rs(1), 3), 10, "EID Pool Size", rsSel(1))
        .row(k(rs(1), 4), 11, md, rsSel(1), 7, 0, nullptr, 1);
    // Get Endpoint ID
    f.row(k(rq(2), 0), 7, md, rqSel(2));
    // Byte 10 is split into bits 7..1 (index 3) and bit 0 (index 5), while index 4 belongs to the
    // data row at byte 11. Renumbering them into row order would change the keys that lookups go
    // by.
    f.row(k(rs(2), 0), 8, "Endpoint ID", rsSel(2))
        .row(k(rs(2), 1), 9, "Endpoint Type", rsSel(2), 5, 4, kEndpointTypes)
        .row(k(rs(2), 2), 9, "Endpoint ID Type", rsSel(2), 1, 0, kEndpointIdTypes)
        .row(k(rs(2), 3), 10, "Medium-Specific Info Reserved", rsSel(2), 7, 1)
        .row(k(rs(2), 5), 10, "Fairness Arbitration Support", rsSel(2), 0, 0, kFairnessArbitration)
        .row(k(rs(2), 4), 11, md, rsSel(2), 7, 0, nullptr, 1);
    // Get Endpoint UUID
    f.row(k(rq(3), 0), 7, md, rqSel(3));
    f.run(rs(3), 0, 8, 16, kUuidNames, rsSel(3)).row(k(rs(3), 16), 24, md, rsSel(3), 7, 0, nullptr, 1);
    // Get MCTP Version Support
    f.row(k(rq(4), 0), 7, "Message Type Number", rqSel(4), 7, 0, kMessageTypes)
        .row(k(rq(4), 1), 14, md, rqSel(4));
    f.row(k(rs(4), 0), 8, "Version Number Entry count", rsSel(4))
        .row(k(rs(4), 1), 9, "major version number", rsSel(4))
        .row(k(rs(4), 2), 10, "minor version number", rsSel(4))
        .row(k(rs(4), 3), 11, "update version number", rsSel(4))
        .row(k(rs(4), 4), 12, "vozav byte", rsSel(4))
        .row(k(rs(4), 5), 13, "Version Number Entries", rsSel(4))
        .row(k(rs(4), 6), 14, md, rsSel(4), 7, 0, nullptr, 1);
    // Get Message Type Support
    f.row(k(rq(5), 0), 7, md, rqSel(5));
    f.row(k(rs(5), 0), 8, "MCTP Message Type Count", rsSel(5))
        .row(k(rs(5), 1), 9, "List of Message Type numbers", rsSel(5), 7, 0, kMessageTypes)
        .row(k(rs(5), 2), 10, md, rsSel(5), 7, 0, nullptr, 1);
    // Get Vendor Defined Message Support (PCI and IANA forms)
    f.row(k(rq(6), 0), 7, "Vendor ID Set Selector", rqSel(6))
        .row(k(rq(6), 1), 8, md, rqSel(6), 7, 0, nullptr, 1);
    f.row(k(rs(6), 0), 8, "Vendor ID Set Selector", rsSel(6))
        .row(k(rs(6), 1), 9, "Vendor ID Format", rsSel(6), 7, 0, kVendorIdFormats)
        .row(k(rs(6), 2), 10, "PCI Vendor ID", rsSel(6))
        .row(k(rs(6), 3), 11, "PCI Vendor ID", rsSel(6))
        .row(k(rs(6), 4), 12, "16-bit numeric value or bit field", rsSel(6))
        .row(k(rs(6), 5), 13, "16-bit numeric value or bit field", rsSel(6))
        .row(k(rs(6), 6), 14, md, rsSel(6), 7, 0, nullptr, 1);
    // The IANA form goes under command value 0x86, which is 6 with the top bit set, so its keys
    // (base 0x8665) stay apart from those of the PCI form (0x0665). Its vendor ID takes four bytes
    // instead of two, which moves the later fields by two: the 16-bit value from offset 12 to 14,
    // the data row from 14 to 16.
    f.row(k(rs(0x86), 0), 8, "Vendor ID Set Selector", rsSel(0x86))
        .row(k(rs(0x86), 1), 9, "Vendor ID Format", rsSel(0x86), 7, 0, kVendorIdFormats)
        .same(rs(0x86), 2, 10, 4, "IANA Enterprise Number", rsSel(0x86))
        .row(k(rs(0x86), 6), 14, "16-bit numeric value or bit field", rsSel(0x86))
        .row(k(rs(0x86), 7), 15, "16-bit numeric value or bit field", rsSel(0x86))
        .row(k(rs(0x86), 8), 16, md, rsSel(0x86), 7, 0, nullptr, 1);
    // Resolve Endpoint ID
    f.row(k(rq(7), 0), 7, "Target Endpoint ID", rqSel(7)).row(k(rq(7), 1), 8, md, rqSel(7));
    f.row(k(rs(7), 0), 8, "Bridge Endpoint ID", rsSel(7))
        .row(k(rs(7), 1), 9, "Physical Address", rsSel(7))
        .row(k(rs(7), 2), 10, md, rsSel(7), 7, 0, nullptr, 1);
    // Allocate Endpoint IDs
    f.row(k(rq(8), 0), 7, "Operation", rqSel(8), 1, 0, kAllocateEidOperations)
        .row(k(rq(8), 1), 8, "Number of Endpoint IDs", rqSel(8))
        .row(k(rq(8), 2), 9, "Starting Endpoint ID", rqSel(8))
        .row(k(rq(8), 3), 10, md, rqSel(8), 7, 0, nullptr, 1);
    f.row(k(rs(8), 0), 8, "Allocation", rsSel(8), 1, 0, kAllocationStatus)
        .row(k(rs(8), 1), 9, "Endpoint ID Pool Size", rsSel(8))
        .row(k(rs(8), 2), 10, "First Endpoint ID", rsSel(8))
        .row(k(rs(8), 3), 11, md, rsSel(8), 7, 0, nullptr, 1);
    // Routing Information Update
    f.row(k(rq(9), 0), 7, "Count of update entries", rqSel(9))
        .row(k(rq(9), 1), 8, "Entry Type", rqSel(9), 3, 0, kRoutingEntryTypes)
        .row(k(rq(9), 2), 9, "Size of EID Range", rqSel(9))
        .row(k(rq(9), 3), 10, "First EID in EID Range", rqSel(9))
        .row(k(rq(9), 4), 11, "Physical Address", rqSel(9));
    // The index is 5, continuing after the request's 0 to 4, so this row's key is 0x050965 and a
    // lookup with index 0 finds nothing.
    f.row(k(rs(9), 5), 8, md, rsSel(9), 7, 0, nullptr, 1);
    // Get Routing Table Entries
    f.row(k(rq(0x0A), 0), 7, "Entry Handle", rqSel(0x0A))
        .row(k(rq(0x0A), 1), 8, md, rqSel(0x0A), 7, 0, nullptr, 1);
    // Byte 12 holds three fields: bits 7..6, bit 5 and bits 4..0. The entry type has two bits here
    // against four in the Routing Information Update request, though both use the same value
    // table.
    f.row(k(rs(0x0A), 0), 8, "Next Entry Handle", rsSel(0x0A))
        .row(k(rs(0x0A), 1), 9, "Number of routing table entries", rsSel(0x0A))
        .row(k(rs(0x0A), 2), 10, "Size of EID range", rsSel(0x0A))
        .row(k(rs(0x0A), 3), 11, "Starting EID", rsSel(0x0A))
        .row(k(rs(0x0A), 4), 12, "Entry Type", rsSel(0x0A), 7, 6, kRoutingEntryTypes)
        .row(k(rs(0x0A), 5), 12, "Dynamic/Static Entry", rsSel(0x0A), 5, 5)
        .row(k(rs(0x0A), 6), 12, "Port number", rsSel(0x0A), 4, 0)
        .row(k(rs(0x0A), 7), 13, "PHY-Transport Binding ID", rsSel(0x0A))
        .row(k(rs(0x0A), 8), 14, "PHY-Media Type ID", rsSel(0x0A))
        .row(k(rs(0x0A), 9), 15, "Physical Address Size", rsSel(0x0A))
        .row(k(rs(0x0A), 10), 16, "Physical Address", rsSel(0x0A))
        .row(k(rs(0x0A), 11), 17, md, rsSel(0x0A), 7, 0, nullptr, 1);
    // Requests described by a data row alone. The row takes index 0, so a command that gets fields
    // of its own has to leave this list, or two rows would share that key.
    for (uint32_t c : {0x0Bu, 0x0Cu, 0x0Du, 0x0Eu, 0x11u, 0x14u})
        f.row(k(rq(c), 0), 7, md, rqSel(c), 7, 0, nullptr, 1);
    // The same for responses. The lists differ because some commands have fields in one direction
    // only: 0x13 has request rows below, while 0x0E, 0x11 and 0x14 have response rows.
    for (uint32_t c : {0x0Bu, 0x0Cu, 0x0Du, 0x13u})
        f.row(k(rs(c), 0), 8, md, rsSel(c), 7, 0, nullptr, 1);
    // Get Network ID response: the UUID rows
    f.run(rs(0x0E), 0, 8, 16, kUuidNames, rsSel(0x0E))
        .row(k(rs(0x0E), 16), 24, md, rsSel(0x0E), 7, 0, nullptr, 1);
    // Query Hop
    f.row(k(rq(0x0F), 0), 7, "Target Endpoint ID", rqSel(0x0F))
        .row(k(rq(0x0F), 1), 8, "MCTP Message Type", rqSel(0x0F), 7, 0, kMessageTypes)
        .row(k(rq(0x0F), 2), 9, md, rqSel(0x0F), 7, 0, nullptr, 1);
    f.row(k(rs(0x0F), 0), 8, "Next Bridge EID", rsSel(0x0F))
        .row(k(rs(0x0F), 1), 9, "Message Type", rsSel(0x0F), 7, 0, kMessageTypes)
        .row(k(rs(0x0F), 2), 10, "Max Incoming Transmission Unit[15:8]", rsSel(0x0F))
        .row(k(rs(0x0F), 3), 11, "Max Incoming Transmission Unit[7:0]", rsSel(0x0F))
        .row(k(rs(0x0F), 4), 12, "Max Outgoing Transmission Unit[15:8]", rsSel(0x0F))
        .row(k(rs(0x0F), 5), 13, "Max Outgoing Transmission Unit[7:0]", rsSel(0x0F))
        .row(k(rs(0x0F), 6), 14, md, rsSel(0x0F), 7, 0, nullptr, 1);
    // Resolve UUID
    f.run(rq(0x10), 0, 7, 16, kRequestedUuid, rqSel(0x10))
        .row(k(rq(0x10), 16), 23, "Entry Handle", rqSel(0x10))
        .row(k(rq(0x10), 17), 24, md, rqSel(0x10), 7, 0, nullptr, 1);
    f.row(k(rs(0x10), 0), 8, "Next Entry Handle", rsSel(0x10))
        .row(k(rs(0x10), 1), 9, "Number of EID entries", rsSel(0x10))
        .row(k(rs(0x10), 2), 10, "EID", rsSel(0x10))
        .row(k(rs(0x10), 3), 11, "PHY-Transport Binding ID", rsSel(0x10))
        .row(k(rs(0x10), 4), 12, "PHY-Media Type ID", rsSel(0x10))
        .row(k(rs(0x10), 5), 13, "Physical Address Size", rsSel(0x10))
        .row(k(rs(0x10), 6), 14, "Physical Address", rsSel(0x10))
        .row(k(rs(0x10), 7), 15, md, rsSel(0x10), 7, 0, nullptr, 1);
    // Query rate limit response
    f.run(rs(0x11), 0, 8, 26, kRateLimits, rsSel(0x11))
        .row(k(rs(0x11), 26), 34, "Reserved", rsSel(0x11), 7, 2)
        .row(k(rs(0x11), 27), 34, "Transmit Rate limiting", rsSel(0x11), 1, 1)
        .row(k(rs(0x11), 28), 34, "Rate limiting Support", rsSel(0x11), 0, 0, kRateLimitingSupport)
        .row(k(rs(0x11), 29), 35, md, rsSel(0x11), 7, 0, nullptr, 1);
    // Request TX rate limit
    f.same(rq(0x12), 0, 7, 3, "EID transmit Max burst size", rqSel(0x12))
        .same(rq(0x12), 3, 10, 4, "EID transmit Max data rate", rqSel(0x12))
        .row(k(rq(0x12), 7), 14, md, rqSel(0x12), 7, 0, nullptr, 1);
    // The burst size takes four bytes in the response but three in the request, so the rate limit
    // starts at index 4, offset 12, and the data row follows at index 8, offset 16.
    f.same(rs(0x12), 0, 8, 4, "EID transmit burst size", rsSel(0x12))
        .same(rs(0x12), 4, 12, 4, "EID transmit data rate limit", rsSel(0x12))
        .row(k(rs(0x12), 8), 16, md, rsSel(0x12), 7, 0, nullptr, 1);
    // Update rate limit request
    f.same(rq(0x13), 0, 7, 3, "EID transmit burst size", rqSel(0x13))
        .same(rq(0x13), 3, 10, 4, "EID transmit data rate", rqSel(0x13))
        .row(k(rq(0x13), 7), 14, md, rqSel(0x13), 7, 0, nullptr, 1);
    // Query Supported Interfaces response
    f.row(k(rs(0x14), 0), 8, "Supported Interfaces Count", rsSel(0x14))
        .row(k(rs(0x14), 1), 9, "Interface Type", rsSel(0x14))
        .row(k(rs(0x14), 2), 10, "Interface EID", rsSel(0x14))
        .row(k(rs(0x14), 3), 11, md, rsSel(0x14), 7, 0, nullptr, 1);
    // Transport-specific commands
    f.row(k(rq(0xF0), 0), 7, "PHY-Transport Binding ID", rqSel(0xF0))
        .row(k(rq(0xF0), 1), 8, "PHY-Media Type ID", rqSel(0xF0))
        .row(k(rq(0xF0), 2), 9, "Transport Specific Data", rqSel(0xF0), 7, 0, nullptr, 1);
    f.row(k(rs(0xF0), 0), 8, "Transport Specific Data", rsSel(0xF0), 7, 0, nullptr, 1);
}

// The order of these calls is the table order, which matters wherever two rows share a key. The
// reserve only saves reallocations; going past 1200 rows does no harm, since pointers to rows are
// taken only after the table is finished.
std::vector<MctpFieldRow> buildTable() {
    std::vector<MctpFieldRow> rows;
    rows.reserve(1200);
    FieldRows f{rows};
    f.header(kTransportFields, kTransportFieldCount, kSelectorTransport);
    addControlRows(f);
    addPldmRows(rows);
    addNcsiEthernetRows(rows);
    addNvmeCxlVendorRows(rows);
    addSpdmRows(rows);
    return rows;
}

} // namespace

// Built on the first call; C++ makes the initialisation of a local static thread-safe. The
// reference, and pointers to its rows, stay valid until program exit.
const std::vector<MctpFieldRow>& mctpFieldTable() {
    static const std::vector<MctpFieldRow> table = buildTable();
    return table;
}

namespace {
// The report and the item texts look up every field item: keys sorted once,
// the first and the last row of each key kept.
struct KeyRows {
    uint32_t key;
    // Both point into the table of mctpFieldTable() and own nothing. They are equal when the key
    // occurs once.
    const MctpFieldRow* first;
    const MctpFieldRow* last;
};

// Finds the index entry of a key by binary search, or returns null for an unknown key. The index
// is built on the first call, which also builds the table if that has not happened yet.
const KeyRows* rowsOfKey(uint32_t key) {
    static const std::vector<KeyRows> byKey = [] {
        std::vector<std::pair<uint32_t, const MctpFieldRow*>> v;
        const std::vector<MctpFieldRow>& rows = mctpFieldTable();
        v.reserve(rows.size());
        for (const MctpFieldRow& r : rows)
            v.emplace_back(r.key, &r);
        // Stable, because rows of equal key must keep their table order; otherwise "first" and
        // "last" would be arbitrary.
        std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<KeyRows> out;
        for (const auto& e : v) {
            // Equal keys are now neighbours, so comparing with the newest entry is enough. Rows A
            // (0x0164), B (0x020164), C (0x0164) sort to A, C, B and give two entries: 0x0164 with
            // first A and last C, and 0x020164 with B as both.
            if (!out.empty() && out.back().key == e.first)
                out.back().last = e.second;
            else
                out.push_back({e.first, e.second, e.second});
        }
        return out;
    }();
    const auto it = std::lower_bound(byKey.begin(), byKey.end(), key,
                                     [](const KeyRows& e, uint32_t k) { return e.key < k; });
    // lower_bound gives the first key not below the wanted one, which may be a larger key or the
    // end, so both are ruled out before the entry is used.
    return it != byKey.end() && it->key == key ? &*it : nullptr;
}
} // namespace

// With duplicate keys the row added last wins, so a later group in buildTable() overrides an
// earlier one here. Null if the key is unknown.
const MctpFieldRow* findFieldRow(uint32_t key) {
    const KeyRows* r = rowsOfKey(key);
    return r ? r->last : nullptr;
}

// Counterpart that returns the row added earliest. The two differ only for keys that occur more
// than once.
const MctpFieldRow* findFirstFieldRow(uint32_t key) {
    const KeyRows* r = rowsOfKey(key);
    return r ? r->first : nullptr;
}

} // namespace mctp
