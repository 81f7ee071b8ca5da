/*
 * Describes the SWD debug port, access port and ROM table registers as constant rows: a name, the
 * bit fields if it has any, and the kind of breakdown its value gets. For an access port,
 * apIndexTable() turns a register offset into a row number and apRegisters() gives the rows that
 * number refers to, so both must be asked for the same port type. The row order of the two access
 * port tables and the numbers in IndexTables therefore depend on each other and have to change
 * together.
 */
#include "engine/protocols/swd/SwdRegisters.h"

namespace swd {

namespace {

// The names keep the spelling and trailing blanks the reports have always shown.
const BitField kAbortFields[] = {{"ORUNERRCLR [4] ", 4, 0x1},
                                 {"WDERRCLR [3] ", 3, 0x1},
                                 {"STKERRCLR [2] ", 2, 0x1},
                                 {"STKCMPCLR [1] ", 1, 0x1},
                                 {"DAPABORT [0] ", 0, 0x1}};
// Each row holds the label, the field's lowest bit and a mask as wide as the field, so [27:12] is
// 12 and 0xFFFF. For 0x2BA01477 that makes version 2, part number 0xBA01 and designer 0x23B. Bit 0
// has no row.
const BitField kIdcodeFields[] = {
    {"Version [31:28] ", 28, 0xF}, {"PARTNO [27:12] ", 12, 0xFFFF}, {"DESIGNER [11:1] ", 1, 0x7FF}};
// Rows go from the highest bit down; bits 25 and 24 have none.
const BitField kCtrlStatFields[] = {
    {"CSYSPWRUPACK [31] ", 31, 0x1}, {"CSYSPWRUPREQ [30] ", 30, 0x1}, {"CDBGPWRUPACK [29] ", 29, 0x1},
    {"CDBGPWRUPREQ [28] ", 28, 0x1}, {"CDBGRSTACK [27] ", 27, 0x1},   {"CDBGRSTREQ [26] ", 26, 0x1},
    {"TRNCNT [23:12] ", 12, 0xFFF},  {"MASKLANE [11:8] ", 8, 0xF},    {"WDATAERR [7] ", 7, 0x1},
    {"READOK [6] ", 6, 0x1},         {"STICKYERR [5] ", 5, 0x1},      {"STICKYCMP [4] ", 4, 0x1},
    {"TRNMODE [3:2] ", 2, 0x3},      {"STICKYORUN [1] ", 1, 0x1},     {"ORUNDETECT [0] ", 0, 0x1}};
const BitField kWcrFields[] = {
    {"TRUNROUND [9:8] ", 8, 0x3}, {"WIREMODE [7:6] ", 6, 0x3}, {"PRESCALER [2:0] ", 0, 0x7}};
const BitField kSelectFields[] = {
    {"APSEL [31:24] ", 24, 0xFF}, {"APBANKSEL [7:4] ", 4, 0xF}, {"CTRLSEL [0] ", 0, 0x1}};

// This layout belongs to the memory access port. The JTAG access port has a register of the same
// name with other fields, kJtagCswFields.
const BitField kMemCswFields[] = {{"DbgSwEnable [31]", 31, 0x1}, {"Prot [30:24]", 24, 0x7F},
                                  {"SPIDEN [23]", 23, 0x1},      {"Mode [11:08]", 8, 0xF},
                                  {"TrInProg [7]", 7, 0x1},      {"DeviceEn [6]", 6, 0x1},
                                  {"AddrInc [5:4}", 4, 0x3},     {"Size [2:0]", 0, 0x7}};
const BitField kCfgFields[] = {{"Big-endian [0]", 0, 0x1}};
// BASEADDR comes out as a page number without its low 12 bits: 0xE00FF003 gives 0xE00FF, with
// Format and Entry present both 1.
const BitField kBaseFields[] = {
    {"BASEADDR [31:12]", 12, 0xFFFFF}, {"Format [1]", 1, 0x1}, {"Entry present [0]", 0, 0x1}};
// Both access port tables use these rows, so an edit here shows in both. 0x24770011 splits into
// revision 2, continuation code 4, identity code 0x3B, class 1 and identification 0x11.
const BitField kIdrFields[] = {{"Revision [31:28] ", 28, 0xF},
                               {"JEP-106 continuation code [27:24] ", 24, 0xF},
                               {"JEP106 identity code [23:17] ", 17, 0x7F},
                               {"Class [16] ", 16, 0x1},
                               {"AP Identification [7:0] ", 0, 0xFF}};

const BitField kJtagCswFields[] = {{"SERACTV [31]", 31, 0x1},      {"WFIFOCNT [30:28]", 28, 0x7},
                                   {"RFIFOCNT [26:24]", 24, 0x7},  {"PORTCONNECTED [3]", 3, 0x1},
                                   {"SRSTCONNECTED [2]", 2, 0x1}, {"TRST_OUT [1]", 1, 0x1},
                                   {"SRST_OUT [0]", 0, 0x1}};
// Every row carries the name of bit 7, as the reports have always shown it.
const BitField kPselFields[] = {{"PSEL7 [7]", 7, 1}, {"PSEL7 [6]", 6, 1}, {"PSEL7 [5]", 5, 1},
                                {"PSEL7 [4]", 4, 1}, {"PSEL7 [3]", 3, 1}, {"PSEL7 [2]", 2, 1},
                                {"PSEL7 [1]", 1, 1}, {"PSEL7 [0]", 0, 1}};
const BitField kPstaFields[] = {{"PSTA7 [7]", 7, 1}, {"PSTA7 [6]", 6, 1}, {"PSTA7 [5]", 5, 1},
                                {"PSTA7 [4]", 4, 1}, {"PSTA7 [3]", 3, 1}, {"PSTA7 [2]", 2, 1},
                                {"PSTA7 [1]", 1, 1}, {"PSTA7 [0]", 0, 1}};

const BitField kMemTypeFields[] = {{"System memory present [0]", 0, 0x1}};
const BitField kPid4Fields[] = {{"4KB count [7:4]", 4, 0xF}, {"JEP-106 Continuation Code [3:0]", 0, 0xF}};
// The part number and the JEP-106 code are spread over ID0 to ID2, and each register shows only
// its own piece. With ID0 = 0xC4, ID1 = 0xB4 and ID2 = 0x0B the part number is 0x4C4 and the code
// 0x3B.
const BitField kPid0Fields[] = {{"Part Number(bit7:0) [7:0]", 0, 0xFF}};
const BitField kPid1Fields[] = {{"JEP-106 ID Code(bit3:0) [7:4]", 4, 0xF}, {"Part Number(bit11:8) [3:0]", 0, 0xF}};
const BitField kPid2Fields[] = {
    {"Revision [7:4]", 4, 0xF}, {"JEP-106 ID Code used [3]", 3, 0x1}, {"JEP-106 ID Code(bit6:4) [2:0]", 0, 0x7}};
const BitField kPid3Fields[] = {{"RevAnd [7:4]", 4, 0xF}, {"Customer Modified [3:0]", 0, 0xF}};
const BitField kCid0Fields[] = {{"Preamble byte 0 [7:0]", 0, 0xFF}};
const BitField kCid1Fields[] = {{"Component Class [7:4]", 4, 0xF}, {"Preamble [3:0]", 0, 0xF}};
const BitField kCid2Fields[] = {{"Preamble byte 2 [7:0]", 0, 0xFF}};
const BitField kCid3Fields[] = {{"Preamble byte 3 [7:0]", 0, 0xFF}};

// Fills two members of a Register row at once, the field pointer and the field count. The argument
// must be the array itself, as sizeof on a pointer would give a wrong count.
#define SWD_FIELDS(a) a, int(sizeof a / sizeof a[0])

// IndexTables refers to these rows by position, with "Reserved" as row 10. A row added or moved
// here needs the numbers there changed too.
const Register kMemApRegisters[] = {
    {"CSW Register", SWD_FIELDS(kMemCswFields), Breakdown::Csw},
    {"TAR Register", nullptr, 0, Breakdown::Tar},
    {"DRW Register", nullptr, 0, Breakdown::Drw},
    {"BD0 Register", nullptr, 0, Breakdown::Banked},
    {"BD1 Register", nullptr, 0, Breakdown::Banked},
    {"BD2 Register", nullptr, 0, Breakdown::Banked},
    {"BD3 Register", nullptr, 0, Breakdown::Banked},
    {"CFG Register", SWD_FIELDS(kCfgFields), Breakdown::Cfg},
    {"BASE Register", SWD_FIELDS(kBaseFields), Breakdown::Base},
    {"IDR Register", SWD_FIELDS(kIdrFields), Breakdown::Rows},
    {"Reserved", nullptr, 0, Breakdown::None},
};

// Positions matter here as well; "Reserved" is row 8.
const Register kJtagApRegisters[] = {
    {"CSW Register", SWD_FIELDS(kJtagCswFields), Breakdown::Rows},
    {"PSEL Register", SWD_FIELDS(kPselFields), Breakdown::Rows},
    {"PSTA Register", SWD_FIELDS(kPstaFields), Breakdown::Rows},
    {"BFIFO1", nullptr, 0, Breakdown::None},
    {"BFIFO2", nullptr, 0, Breakdown::None},
    {"BFIFO3", nullptr, 0, Breakdown::None},
    {"BFIFO4", nullptr, 0, Breakdown::None},
    {"IDR Register", SWD_FIELDS(kIdrFields), Breakdown::Rows},
    {"Reserved", nullptr, 0, Breakdown::None},
};

// One slot for each 32-bit word of a 256-byte register bank, holding a row number of the matching
// register table. Offset 0xFC falls in slot 63, the last one.
struct IndexTables {
    uint8_t mem[64];
    uint8_t jtag[64];
    IndexTables() {
        // Every slot starts at its table's "Reserved" row, and the known offsets then overwrite
        // theirs. An offset without a register keeps that default: 0x08 on the memory access port
        // is slot 2 and stays 10.
        for (int i = 0; i < 64; ++i) {
            mem[i] = 10;
            jtag[i] = 8;
        }
        // Pairs of byte offset and row number: 0xF4 goes to slot 61 and row 7, CFG.
        const int memAt[][2] = {{0x00, 0}, {0x04, 1}, {0x0C, 2}, {0x10, 3}, {0x14, 4},
                                {0x18, 5}, {0x1C, 6}, {0xF4, 7}, {0xF8, 8}, {0xFC, 9}};
        for (const auto& e : memAt)
            mem[e[0] / 4] = uint8_t(e[1]);
        // Offset 0x08 is a register on this port, PSEL and PSTA filling rows 1 and 2, while 0xF4
        // and 0xF8 stay reserved.
        const int jtagAt[][2] = {{0x00, 0}, {0x04, 1}, {0x08, 2}, {0x10, 3},
                                 {0x14, 4}, {0x18, 5}, {0x1C, 6}, {0xFC, 7}};
        for (const auto& e : jtagAt)
            jtag[e[0] / 4] = uint8_t(e[1]);
    }
};
// Filled by a constructor, so static initialisers in other source files must not rely on its
// contents.
const IndexTables kIndexTables;

} // namespace

// Registers without described fields carry a null pointer, a count of 0 and Breakdown::None. The
// array size is fixed by its constant: a surplus row does not compile, but a missing one leaves an
// empty row at the end.
const Register kDpRegisters[kDpRegisterCount] = {
    {"ABORT Register", SWD_FIELDS(kAbortFields), Breakdown::Rows},
    {"IDCODE Register", SWD_FIELDS(kIdcodeFields), Breakdown::Rows},
    {"CTRL/STAT Register", SWD_FIELDS(kCtrlStatFields), Breakdown::Rows},
    {"WCR Register", SWD_FIELDS(kWcrFields), Breakdown::Rows},
    {"SELECT Register", SWD_FIELDS(kSelectFields), Breakdown::Rows},
    {"RESEND Register", nullptr, 0, Breakdown::None},
    {"ROUTESEL Register", nullptr, 0, Breakdown::None},
    {"RDBUFF Register", nullptr, 0, Breakdown::None},
};

// The rows follow address order, which puts Peripheral ID4 to ID7 before ID0 to ID3. Counting in
// words from 0xFCC, row 1 is 0xFD0 and row 9 is 0xFF0, the same starts as in kTarRegions.
const Register kRomRegisters[kRomRegisterCount] = {
    {"MEMTYPE register", SWD_FIELDS(kMemTypeFields), Breakdown::Rows},
    {"Peripheral ID4 Register", SWD_FIELDS(kPid4Fields), Breakdown::Rows},
    {"Peripheral ID5 Register", nullptr, 0, Breakdown::None},
    {"Peripheral ID6 Register", nullptr, 0, Breakdown::None},
    {"Peripheral ID7 Register", nullptr, 0, Breakdown::None},
    {"Peripheral ID0 Register", SWD_FIELDS(kPid0Fields), Breakdown::Rows},
    {"Peripheral ID1 Register", SWD_FIELDS(kPid1Fields), Breakdown::Rows},
    {"Peripheral ID2 Register", SWD_FIELDS(kPid2Fields), Breakdown::Rows},
    {"Peripheral ID3 Register", SWD_FIELDS(kPid3Fields), Breakdown::Rows},
    {"Component ID0 Register", SWD_FIELDS(kCid0Fields), Breakdown::Rows},
    {"Component ID1 Register", SWD_FIELDS(kCid1Fields), Breakdown::ComponentId1},
    {"Component ID2 Register", SWD_FIELDS(kCid2Fields), Breakdown::Rows},
    {"Component ID3 Register", SWD_FIELDS(kCid3Fields), Breakdown::Rows},
};

#undef SWD_FIELDS

// One name for each value of the four-bit Component Class field in Component ID1: a register value
// of 0x10 has class 1, "ROM Table", and 0x90 has class 9, "Debug component".
const char* const kComponentClasses[16] = {"Generic verification component",
                                           "ROM Table",
                                           "Reserved",
                                           "Reserved",
                                           "Reserved",
                                           "Reserved",
                                           "Reserved",
                                           "Reserved",
                                           "Reserved",
                                           "Debug component",
                                           "Reserved",
                                           "Peripheral Test Block (PTB)",
                                           "Reserved",
                                           "OptimoDE Data Engine SubSystem (DESS) component",
                                           "Generic IP component",
                                           "PrimeCell peripheral"};

// Region starts in ascending order; no end is stored. The eight words from 0xFD0 up to 0xFF0 are
// the Peripheral ID registers.
const TarRegion kTarRegions[kTarRegionCount] = {{"ROM Table entries", 0},
                                                {"MEMTYPE register", 0xFCC},
                                                {"Peripheral ID registers", 0xFD0},
                                                {"Component ID registers", 0xFF0}};

// Writes *count on every path, so count must not be null. The count includes the "Reserved" row,
// giving 11 or 9; an unknown port type gives null and 0.
const Register* apRegisters(int apType, int* count) {
    if (apType == kMemAp) {
        *count = int(sizeof kMemApRegisters / sizeof kMemApRegisters[0]);
        return kMemApRegisters;
    }
    if (apType == kJtagAp) {
        *count = int(sizeof kJtagApRegisters / sizeof kJtagApRegisters[0]);
        return kJtagApRegisters;
    }
    *count = 0;
    return nullptr;
}

// The table is indexed by register offset / 4, below 64, and yields a row of apRegisters() for the
// same type. Offset 0x14 is slot 5 and row 4 on both ports, but that row is BD1 on one and BFIFO2
// on the other. An unknown type gives null, to be checked before indexing.
const uint8_t* apIndexTable(int apType) {
    if (apType == kMemAp)
        return kIndexTables.mem;
    if (apType == kJtagAp)
        return kIndexTables.jtag;
    return nullptr;
}

} // namespace swd
