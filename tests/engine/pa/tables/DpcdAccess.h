#pragma once
// Accesses to the DPCD register description as the DisplayPort AUX decoder
// makes them, shared by the table tests.
#include "engine/protocols/dpaux/DpcdRegisterTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// The row of an address, a failure when none describes it.
inline const DpcdRegisterEntry& row(uint32_t address) {
    const DpcdRegisterEntry* r = dpcdFindRow(address);
    EXPECT_TRUE(r) << std::hex << address;
    static const DpcdRegisterEntry none = {};
    return r ? *r : none;
}

// The shared empty row, as every end record points at it.
inline const DpcdValueTexts* emptyRow() {
    const DpcdFieldRecord* f = row(0x00000).fields;
    while (!dpcdIsEndRecord(*f))
        ++f;
    return f->texts;
}

// An access: the head, then one line per field that applies until the
// first invalid value: "<bits> <name>=<value>[ <text>]".
inline std::vector<std::string> describe(uint32_t address, const DpcdSelection& s, uint32_t data,
                                         DpcdTest recordTest = DpcdTest::S,
                                         DpcdTest fieldTest = DpcdTest::E) {
    const DpcdRegisterEntry* row = dpcdFindRow(address);
    if (!row)
        return {};
    char head[160];
    std::snprintf(head, sizeof head, "%05Xh %s", unsigned(row->address),
                  dpcdChooseRecord(*row, s, recordTest)->name);
    std::vector<std::string> out = {head};
    for (const DpcdFieldRecord* f = row->fields; !dpcdIsEndRecord(*f); ++f) {
        if (!dpcdFieldApplies(*f, s, fieldTest))
            continue;
        uint32_t v = 0;
        if (!dpcdFieldValue(*f, data, &v))
            break;
        char value[16], bits[16];
        dpcdFormatValue(*f, v, value, sizeof value);
        if (f->msb == f->lsb)
            std::snprintf(bits, sizeof bits, "%d", f->msb);
        else
            std::snprintf(bits, sizeof bits, "%d:%d", f->msb, f->lsb);
        std::string line = std::string(bits) + " " + f->name + "=" + value;
        const char* text = dpcdValueText(*f, v);
        if (*text)
            line += std::string(" ") + text;
        out.push_back(line);
    }
    return out;
}

// An access with its expected description, a row of the access tables.
struct DpcdAccessCase {
    const char* name;
    uint32_t address;
    DpcdSelection selection;
    uint32_t data;
    DpcdTest recordTest, fieldTest;
    std::vector<std::string> expected;
};

inline std::vector<std::string> describe(const DpcdAccessCase& c) {
    return describe(c.address, c.selection, c.data, c.recordTest, c.fieldTest);
}

// DP versions by chooser index: 1.0 0, 1.2 2, 1.2a 3, 1.4 5, 1.4a 6, 2.0 7, 2.1 8.
inline DpcdSelection dp(int index, int coding = 0) {
    return dpcdSelection(index, -1, coding);
}
// An eDP version with the DP version it rests on.
inline DpcdSelection edp(int index) {
    static const int kDpOf[6] = {2, 2, 3, 4, 4, 7};
    return dpcdSelection(kDpOf[index], index, 0);
}
