/*
 * Answers lookups on I3C command codes from 256-row tables indexed by the code's low byte, so a
 * lookup is a plain array access. The compact range lists below are spread out into those tables
 * on first use: each starts filled with reserved rows, then the listed ranges overwrite their
 * slots. The tables are held through function-local statics and are not freed, so returned
 * references and pointers stay valid. Most lookups mask their argument to a byte, but
 * definingByteTable and hdrModeName compare the whole value and return nullptr when it is not
 * known.
 */
#include "I3CCccTables.h"

#include "engine/protocols/i3c/I3CCccNames.h"

#include <QByteArray>

namespace i3c {

namespace {

// The long names of the codes with a kind; the short names are the command
// names of the protocol analyzer's I3C list, so both read one vocabulary.
struct NamedCcc {
    // Both ends of the range are inclusive; a single code has first equal to last.
    uint8_t first;
    uint8_t last;
    const char* longName; // "%d" for a numbered family takes code - first
};
// Codes not listed here keep their reserved or vendor row. The ranges do not overlap, so their
// order does not matter. A command with a broadcast and a direct form needs two entries, such as
// 0x09 and 0x89.
const NamedCcc kNamed[] = {
    {0x00, 0x00, "Enable Events Command"},
    {0x01, 0x01, "Disable Events Command"},
    {0x02, 0x05, "Enter Activity State %d"},
    {0x06, 0x06, "Reset Dynamic Address Assignment"},
    {0x07, 0x07, "Enter Dynamic Address Assignment"},
    {0x08, 0x08, "Define List of Targets"},
    {0x09, 0x09, "Set Max Write Length"},
    {0x0A, 0x0A, "Set Max Read Length"},
    {0x0B, 0x0B, "Enter Test Mode"},
    {0x0C, 0x0C, "Set Bus Context"},
    {0x12, 0x12, "Data Transfer Ending Procedure Control"},
    {0x20, 0x27, "Enter HDR Mode %d"},
    {0x28, 0x28, "Exchange Timing Information"},
    {0x29, 0x29, "Set All Addresses to Static Addresses"},
    {0x2A, 0x2A, "Target Reset Action"},
    {0x2B, 0x2B, "Define List of Group Address"},
    {0x2C, 0x2C, "Reset Group Address"},
    {0x2D, 0x2D, "Multi-Lane Data Transfer Control"},
    {0x80, 0x80, "Enable Events Command"},
    {0x81, 0x81, "Disable Events Command"},
    {0x82, 0x85, "Enter Activity State %d"},
    {0x86, 0x86, "Reset Dynamic Address Assignment"},
    {0x87, 0x87, "Set Dynamic Address from Static Address"},
    {0x88, 0x88, "Set New Dynamic Address"},
    {0x89, 0x89, "Set Max Write Length"},
    {0x8A, 0x8A, "Set Max Read Length"},
    {0x8B, 0x8B, "Get Max Write Length"},
    {0x8C, 0x8C, "Get Max Read Length"},
    {0x8D, 0x8D, "Get Provisioned ID"},
    {0x8E, 0x8E, "Get Bus Characteristics Register"},
    {0x8F, 0x8F, "Get Device Characteristics Register"},
    {0x90, 0x90, "Get Device Status"},
    {0x91, 0x91, "Get Accept Controller Role"},
    {0x92, 0x92, "Data Transfer Ending Procedure Control"},
    {0x93, 0x93, "Set Bridge Targets"},
    {0x94, 0x94, "Get Max Data Speed"},
    {0x95, 0x95, "Get Optional Feature Capabilities"},
    {0x96, 0x96, "Set Route"},
    {0x97, 0x97, "Device to Device(s) Tunneling Control"},
    {0x98, 0x98, "Set Exchange Timing Information"},
    {0x99, 0x99, "Get Exchange Timing Information"},
    {0x9A, 0x9A, "Target Reset Action"},
    {0x9B, 0x9B, "Set Group Address"},
    {0x9C, 0x9C, "Reset Group Address"},
    {0x9D, 0x9D, "Multi-Lane Data Transfer Control"},
};

// The rows hold raw pointers into the byte arrays of the same object. Once a row is built, its
// shortNames and longNames entries must not be changed, or the row's pointers may dangle.
struct CccTables {
    CccEntry rows[256];
    CccEntry debug[8]; // 0x58-0x5B, then 0xD7-0xDA
    QByteArray shortNames[256];
    QByteArray longNames[256];
};

CccTables* buildCccTables() {
    auto* t = new CccTables;
    for (int c = 0; c < 256; ++c) {
        // 0xFF lies outside both vendor ranges and stays reserved.
        const bool vendor = (c >= 0x61 && c <= 0x7F) || (c >= 0xE0 && c <= 0xFE);
        // Every slot gets a row first, with literal names, so a lookup finds non-null names even
        // for a code that is not listed.
        t->rows[c] = {uint8_t(c), kCccReserved, vendor ? "Vendor Ext." : "Resv.",
                      vendor      ? "Vendor Extension"
                      : c == 0x1F ? "Reserved (End of HDR CCC)"
                                  : "Reserved"};
    }
    for (const NamedCcc& n : kNamed)
        for (int c = n.first; c <= n.last; ++c) {
            // The text is stored before its pointer is taken; constData() of a temporary would
            // dangle after the statement.
            t->shortNames[c] = QByteArray(i3cCccNameText(c));
            // For 0x23 the family starts at 0x20, so the name becomes "Enter HDR Mode 3". Names
            // without "%d" pass through unchanged.
            t->longNames[c] = QByteArray(n.longName).replace("%d", QByteArray::number(c - n.first));
            // Bit 7 of the code decides the kind: 0x09 is broadcast, 0x89 is direct.
            t->rows[c] = {uint8_t(c), uint8_t(c < 0x80 ? kCccBroadcast : kCccDirect),
                          t->shortNames[c].constData(), t->longNames[c].constData()};
        }
    // Slots 0 to 3 hold 0x58 to 0x5B and slots 4 to 7 hold 0xD7 to 0xDA, so k = 5 gives 0xD8.
    for (int k = 0; k < 8; ++k) {
        const int c = k < 4 ? 0x58 + k : 0xD7 + (k - 4);
        t->debug[k] = {uint8_t(c), kCccReserved, "Resv.", "Reserved"};
    }
    // Reuses the shortNames slot of the code. That is possible because kNamed does not list these
    // codes, so no normal row points into the slot. Adding one of them to kNamed would break this.
    auto debugRow = [t](int k, int c, uint8_t kind, const char* longName) {
        t->shortNames[c] = QByteArray(i3cCccNameText(c));
        t->debug[k] = {uint8_t(c), kind, t->shortNames[c].constData(), longName};
    };
    debugRow(0, 0x58, kCccBroadcast, "Debug Action");
    debugRow(4, 0xD7, kCccDirect, "Network Adaptor Operation");
    debugRow(5, 0xD8, kCccDirect, "Debug Action");
    return t;
}

const CccTables& cccTables() {
    // Built on first use and kept for the library's life; never changed.
    static const CccTables* tables = buildCccTables();
    return *tables;
}

// The range is inclusive, and maximum and name end up in the DefiningByteEntry of each byte in it.
struct Row {
    int first;
    int last;
    int maximum;
    const char* name;
};

// Spreads the ranges over a table indexed by the byte itself. Bytes outside them stay "Reserved"
// with maximum 0, and a later row wins where two overlap. Names are not copied, so they must be
// literals or live as long as the table.
DefiningByteEntry* buildTable(const Row* rows, int count) {
    auto* table = new DefiningByteEntry[256];
    for (int b = 0; b < 256; ++b)
        table[b] = {uint8_t(b), 0, "Reserved"};
    for (int r = 0; r < count; ++r)
        for (int b = rows[r].first; b <= rows[r].last; ++b)
            table[b] = {uint8_t(b), int16_t(rows[r].maximum), rows[r].name};
    return table;
}

// Takes the row count from the array type, so adding a row to a list needs no second edit.
template <int N> DefiningByteEntry* buildTable(const Row (&rows)[N]) {
    return buildTable(rows, N);
}

const Row kEndXfer[] = {
    {0x55, 0x55, 1, "For HDR-TSL / HDR-TSP: Confirm Set-up and Initiate Data Transfer"},
    {0x7F, 0x7F, 1, "For HDR-TSL / HDR-TSP: Early Termination Parameters"},
    {0xAA, 0xAA, 1, "For HDR-DDR: Confirm Set-up and Initiate Data Transfer"},
    {0xF7, 0xF7, 1, "For HDR-DDR: Early Termination Parameters"},
    {0xFC, 0xFC, 1, "Monitor Early Termination Capability"},
};
// RSTACT has no field rows: its names only.
const Row kRstAct[] = {
    {0x00, 0x00, -1, "No Reset on Target Reset Pattern"},
    {0x01, 0x01, -1, "Reset the I3C Peripheral Only"},
    {0x02, 0x02, -1, "Reset the Whole Target"},
    {0x03, 0x03, -1, "Debug Network Adapter Reset"},
    {0x04, 0x04, -1, "Virtual Target Detect"},
    {0x40, 0x7F, -1, "Reserved for Vendors and external standards"},
    {0x81, 0x81, -1, "Return Time to Reset Peripheral"},
    {0x82, 0x82, -1, "Return Time to Reset Whole Target"},
    {0x83, 0x83, -1, "Return Time for Debug Network Adaptor Reset"},
    {0x84, 0x84, -1, "Return Virtual Target Indication"},
    {0xE0, 0xEF, -1, "Reserved for Vendors and external standards"},
    {0xF0, 0xFE, -1, "Vendor Extensions"},
};
// The maximum differs by row: 1 for the frame formats, 0 for "Reset ML", which has no data field
// rows, and -1 where the length is open.
const Row kMLane[] = {
    {0x00, 0x00, 1, "SDR-ML Frame Format"},
    {0x20, 0x20, 1, "HDR-DDR-ML Frame Format"},
    {0x21, 0x21, 1, "HDR-TSP-ML Frame Format"},
    {0x23, 0x23, 1, "HDR-BT-ML Frame Format"},
    {0x7F, 0x7F, 0, "Reset ML"},
    {0x9B, 0x9B, 1, "Get Group ML Capabilities"},
    {0x9C, 0x9C, -1, "Get Group ML Report"},
    {0xFF, 0xFF, -1, "Get ML Capabilities"},
};
const Row kGetStatus[] = {
    {0x00, 0x00, 2, "TGTSTAT"},
    {0x91, 0x91, 2, "PRECR"},
    {0xE0, 0xFE, 0, "Vendor Extensions"},
};
const Row kGetMxds[] = {
    {0x00, 0x00, 5, "WRRDTURN"},
    {0x91, 0x91, 1, "CRHDLY"},
    {0xE0, 0xFE, 0, "Vendor Extensions"},
};
const Row kGetCaps[] = {
    {0x00, 0x00, 4, "TGTCAPS"}, {0x5A, 0x5A, 4, "TESTPAT"},  {0x91, 0x91, 2, "CRCAPS"},
    {0x93, 0x93, 2, "VTCAPS"},  {0xD7, 0xD7, -1, "DBGCAPS"}, {0xE0, 0xFE, 0, "Vendor Extensions"},
};
// Only the names of this list are read, through setxtimeSubCommandName, so its maximum values have
// no effect.
const Row kSetXTime[] = {
    {0x3F, 0x3F, -1, "TPH"},
    {0x7F, 0x7F, -1, "Sync Time (ST)"},
    {0x8F, 0x8F, -1, "ODR"},
    {0x9F, 0x9F, -1, "TU"},
    {0xBF, 0xBF, -1, "Delay Time (DT)"},
    {0xDF, 0xDF, -1, "Enter Async Mode 0"},
    {0xEF, 0xEF, -1, "Enter Async Mode 1"},
    {0xF7, 0xF7, -1, "Enter Async Mode 2"},
    {0xFB, 0xFB, -1, "Enter Async Mode 3"},
    {0xFD, 0xFD, -1, "Async Trigger"},
    {0xFF, 0xFF, -1, "Exit"},
};

} // namespace

const CccEntry& cccEntry(uint32_t code, bool debugNames) {
    const CccTables& t = cccTables();
    const uint32_t c = code & 0xFF;
    // 0x58 maps to debug slot 0, 0xD7 to 4 and 0xD8 to 4 + 1 = 5, matching the layout made in
    // buildCccTables.
    if (debugNames && (c == 0x58 || c == 0xD7 || c == 0xD8))
        return t.debug[c == 0x58 ? 0 : 4 + (c - 0xD7)];
    return t.rows[c];
}

// The first call builds all six tables, whichever code is asked for. The code is not masked, so
// 0x112 gives nullptr although its low byte is 0x12. A non-null result may be indexed with 0 to
// 255.
const DefiningByteEntry* definingByteTable(uint32_t ccc) {
    static const DefiningByteEntry* const endXfer = buildTable(kEndXfer);
    static const DefiningByteEntry* const rstAct = buildTable(kRstAct);
    static const DefiningByteEntry* const mLane = buildTable(kMLane);
    static const DefiningByteEntry* const getStatus = buildTable(kGetStatus);
    static const DefiningByteEntry* const getMxds = buildTable(kGetMxds);
    static const DefiningByteEntry* const getCaps = buildTable(kGetCaps);
    switch (ccc) {
    case 0x12:
    case 0x92:
        return endXfer;
    case 0x2A:
    case 0x9A:
        return rstAct;
    case 0x2D:
    case 0x9D:
        return mLane;
    case 0x90:
        return getStatus;
    case 0x94:
        return getMxds;
    case 0x95:
        return getCaps;
    default:
        return nullptr;
    }
}

// Values above 0xFF wrap to their low byte, so the index stays inside the 256 rows.
const char* setxtimeSubCommandName(uint32_t subCommand) {
    static const DefiningByteEntry* const names = buildTable(kSetXTime);
    return names[subCommand & 0xFF].name;
}

const char* dcrDeviceType(uint32_t dcr) {
    return i3cDcrDeviceType(int(dcr & 0xFF));
}

const DebugActionEntry& debugAction(uint32_t byte) {
    static const DebugActionEntry kActions[] = {
        {"DBGRST", "Debug Reset"},
        {"STARTSET", "Start of Set of Actions"},
        {"EXECSET", "Execute a Set of Actions"},
        {"Reserved", "Reserved for Future Use"},
        {"IMPDEF", "Implemetation Defined - for the debug function(s) or system"},
    };
    const uint32_t b = byte & 0xFF;
    // 0 to 2 index directly, 0x03 to 0x7F share the reserved entry and 0x80 to 0xFF share IMPDEF;
    // 0x45 gives entry 3 and 0x90 entry 4.
    return kActions[b < 3 ? b : b < 0x80 ? 3 : 4];
}

const char* hdrModeName(uint32_t mode) {
    static const char* const kModes[4] = {"HDR-DDR", "HDR-TSP", "HDR-TSL", "HDR-BT"};
    // The mode is not masked, so callers must be ready for nullptr from 4 upwards.
    return mode < 4 ? kModes[mode] : nullptr;
}

} // namespace i3c
