/*
 * Finds DPCD register rows by address and tells which of their names and bit fields hold under a
 * chosen DP version, eDP version and coding. A reader turns three list indexes into a selection,
 * finds the row, takes its heading record and then asks of each field whether it applies, what its
 * value is and how that value reads. No state is kept between calls: the functions work on
 * constant rows, and the row, record and text pointers they return lead into that data.
 */
#include "engine/protocols/dpaux/DpcdRegisterTable.h"

#include "engine/protocols/dpaux/DpcdRowData.h"

#include <algorithm>

DpcdSelection dpcdSelection(int dpIndex, int edpIndex, int codingIndex) {
    DpcdSelection s;
    s.dp = dpIndex >= 0 && dpIndex < 9 ? 1u << dpIndex : 0;
    s.edp = edpIndex >= 0 && edpIndex < 6 ? 1u << edpIndex : 0;
    s.coding = codingIndex >= 0 && codingIndex < 2 ? 1u << codingIndex : 0;
    return s;
}

const DpcdRegisterEntry* dpcdRowsInOrder() {
    return kDpcdRows;
}

int dpcdRowCount() {
    return kDpcdRowCount;
}

const DpcdRegisterEntry* dpcdFindRow(uint32_t address) {
    const DpcdRegisterEntry* end = kDpcdRows + kDpcdRowCount;
    const DpcdRegisterEntry* it = std::lower_bound(
        kDpcdRows, end, address, [](const DpcdRegisterEntry& row, uint32_t a) { return row.address < a; });
    return it != end && it->address == address ? it : nullptr;
}

const DpcdRegisterEntry* dpcdFindRowLinear(uint32_t address) {
    for (int i = 0; i < kDpcdRowCount; ++i)
        if (kDpcdRows[i].address == address)
            return &kDpcdRows[i];
    return nullptr;
}

bool dpcdRecordApplies(uint32_t dpMask, uint32_t edpMask, uint32_t codingMask, const DpcdSelection& s,
                       DpcdTest test) {
    if (!(codingMask & s.coding))
        return false;
    // With an eDP version chosen, a nonzero eDP mask decides alone. A mask of 0 falls through to
    // the DP mask under test E and fails under S.
    if (s.edp && (edpMask || test == DpcdTest::S))
        return (edpMask & s.edp) != 0;
    return (dpMask & s.dp) != 0;
}

const DpcdRegisterRecord* dpcdChooseRecord(const DpcdRegisterEntry& row, const DpcdSelection& s,
                                           DpcdTest test) {
    if (!row.records || row.recordCount == 0)
        return nullptr;
    // Starting from the first record gives a row a heading even when no record applies.
    const DpcdRegisterRecord* chosen = &row.records[0];
    for (uint32_t j = 0; j < row.recordCount; ++j) {
        const DpcdRegisterRecord& r = row.records[j];
        if (dpcdRecordApplies(r.dpMask, r.edpMask, r.codingMask, s, test))
            chosen = &r;
    }
    return chosen;
}

bool dpcdFieldApplies(const DpcdFieldRecord& f, const DpcdSelection& s, DpcdTest test) {
    return dpcdRecordApplies(f.dpMask, f.edpMask, f.codingMask, s, test);
}

namespace {
// The field's highest bit within the data value.
int topBit(const DpcdFieldRecord& f) {
    // An msb of 3 with a byteOffset one past byteIndex gives bit 11. The callers use lsb
    // unshifted, as a position in the data value.
    return f.msb + 8 * (f.byteOffset - f.byteIndex);
}
} // namespace

bool dpcdFieldValue(const DpcdFieldRecord& f, uint32_t data, uint32_t* value) {
    const int p = topBit(f);
    if (p == 31 && f.lsb == 0) {
        *value = data;
        return true;
    }
    // Bits past the 32-bit data value are as invalid as negative ones.
    if (p < 0 || f.lsb < 0 || p > 31 || f.lsb > 31)
        return false;
    // The two ends may come in either order: 4 and 7 select bits 4 to 7 both ways.
    const int lo = std::min(p, int(f.lsb));
    const int hi = std::max(p, int(f.lsb));
    const int width = hi - lo + 1;
    *value = (data >> lo) & (width >= 32 ? ~0u : (1u << width) - 1);
    return true;
}

int dpcdFieldWidth(const DpcdFieldRecord& f) {
    const int p = topBit(f);
    if (p < 0 || f.lsb < 0 || p > 31 || f.lsb > 31)
        return 0;
    return std::max(p, int(f.lsb)) - std::min(p, int(f.lsb)) + 1;
}

void dpcdFormatValue(const DpcdFieldRecord& f, uint32_t value, char* out, size_t size) {
    // Written by hand: a description formats a value for every field it shows.
    char t[12];
    int n = 0;
    const bool decimal =
        (f.show & (kDpcdShowDecimalA | kDpcdShowDecimalB)) == (kDpcdShowDecimalA | kDpcdShowDecimalB);
    const bool wide = !decimal && dpcdFieldWidth(f) >= 5;
    uint32_t v = value;
    // Digits are gathered lowest first and reversed below, so 7 in an 8-bit field becomes 07h. The
    // loop body runs once even for 0, and a 32-bit value needs at most ten digits.
    do {
        t[n++] = decimal ? char('0' + v % 10) : "0123456789ABCDEF"[v & 15];
        v = decimal ? v / 10 : v >> 4;
    } while (v || (wide && n < 2));
    size_t k = 0;
    while (n && k + 1 < size)
        out[k++] = t[--n];
    if (wide && k + 1 < size)
        out[k++] = 'h';
    if (size)
        out[k] = '\0';
}

const char* dpcdValueText(const DpcdFieldRecord& f, uint32_t value) {
    // A negative textCount is raised to 0 before the unsigned comparison, where it would pass as a
    // huge count.
    if (!(f.show & kDpcdShowTexts) || !f.texts || value >= uint32_t(std::max(f.textCount, 0)))
        return "";
    return f.texts[value].text;
}
