/*
 * Decodes one EDID block into text lines by walking the sections of EdidSectionTable in table
 * order. A section's field records run like a small program: a record cuts bits out of the block,
 * formats them or hands them to the section's decode method, and may jump to another record by id.
 * The EdidDecodeState is shared by the sections, so a value remembered in one can steer a later
 * one. A section's lines reach the caller only when its walk runs to the end.
 */
#include "engine/pa/tables/EdidSectionTable.h"

#include <cstdio>
#include <cstring>

namespace {

// Readers look at most this many records of one list and take at most this
// many steps in one section, so a list without its final record or with a
// jump loop cannot run away.
constexpr int kMaxRecords = 1024;
constexpr int kMaxSteps = 4096;

// Applies a format with at most one conversion: a text to %s, the value to
// any other conversion.
std::string applyFormat(const char* format, const char* text, uint32_t value) {
    char conversion = 0;
    for (const char* p = format; *p && !conversion; ++p) {
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        const char* q = p + 1;
        // strchr also finds the terminating zero, so *q is tested first; without that, a format
        // ending in a lone % would be read past its end.
        while (*q && std::strchr("-+ #0123456789.hl", *q))
            ++q;
        conversion = *q ? *q : '?';
    }
    char out[kEdidTextSize * 2];
    if (conversion == 's') {
        std::snprintf(out, sizeof out, format, text ? text : "");
    } else if (conversion == 0) {
        std::snprintf(out, sizeof out, "%s", format);
    } else if (std::strchr("dicouxX", conversion)) {
        std::snprintf(out, sizeof out, format, value);
    } else {
        return std::string();
    }
    return out;
}

const char* valueName(const char* const* names, uint32_t value) {
    for (uint32_t i = 0; names[i]; ++i)
        if (i == value)
            return names[i];
    return "Reserved";
}

int listEnd(const EdidFieldRecord* list) {
    int n = 0;
    while (n < kMaxRecords - 1 && list[n].width != kEdidEndList)
        ++n;
    return n;
}

// The record with the id target, or -1 when none (0, the first record and
// unknown ids included) ends the section.
int findTarget(const EdidFieldRecord* list, int end, int target) {
    if (target <= 0)
        return -1;
    // The end record is searched too: a jump to its id ends the walk with the lines kept, while -1
    // drops them.
    for (int i = 0; i <= end; ++i)
        if (list[i].id == target)
            return i == 0 ? -1 : i;
    return -1;
}

} // namespace

uint32_t edidFieldValue(const unsigned char* section, int byteCount, const EdidFieldRecord& r) {
    if (!section || r.width < 1 || r.width > 8 || r.startBit < 0)
        return 0;
    const int k = r.startBit / 8;
    auto byteAt = [&](int i) -> uint32_t { return i < byteCount ? section[i] : 0; };
    const uint32_t word = (byteAt(k) << 8) | byteAt(k + 1);
    // Bit 0 is the top bit of byte 0. With bytes 0x12 0x34, startBit 4 and width 8, the shift is 4
    // and the result 0x23. At worst 7 + 8 = 15 bits are spanned, so two bytes are enough.
    const int shift = 16 - (r.startBit - 8 * k) - r.width;
    return (word >> shift) & ((1u << r.width) - 1);
}

bool edidWalkSection(EdidDecodeState& state, const EdidSectionEntry& row, std::vector<EdidLine>* out) {
    if (!row.fields || row.byteCount < 1 || row.firstByte + row.byteCount > uint32_t(kEdidBlockBytes))
        return true;
    const unsigned char* section = state.block + row.firstByte;
    const int count = int(row.byteCount);
    const EdidFieldRecord* list = row.fields;
    const int end = listEnd(list);
    char offset[8];
    std::snprintf(offset, sizeof offset, "0x%02X", unsigned(row.firstByte));

    std::vector<EdidLine> lines;
    std::string label, text;
    state.callCount = 0;
    int i = 0;
    for (int steps = 0; i < end && list[i].width >= 0; ++steps) {
        if (steps == kMaxSteps)
            return true;
        const EdidFieldRecord& r = list[i];
        const uint32_t v = edidFieldValue(section, count, r);
        if (r.flags & EDID_RESET) {
            state.descriptorKind = 0;
            state.remembered = 0;
        }
        if (r.label) {
            label = std::strchr(r.label, '%') ? applyFormat(r.label, nullptr, v) : r.label;
            text.clear();
        }
        int last = i;
        int result = 0;
        if (row.decode && !(r.flags & EDID_TEXT_ONLY)) {
            unsigned char bytes[kEdidMaxValueBytes] = {static_cast<unsigned char>(v)};
            int width = r.width;
            // Each further record adds one byte, as long as the one before it carries
            // EDID_CONTINUED; width becomes the sum of their bits.
            for (int n = 1; n < kEdidMaxValueBytes && (list[last].flags & EDID_CONTINUED) && last + 1 < end &&
                            list[last + 1].width >= 0;
                 ++n) {
                ++last;
                bytes[n] = static_cast<unsigned char>(edidFieldValue(section, count, list[last]));
                width += list[last].width;
            }
            char buffer[kEdidTextSize] = {};
            result = (state.*row.decode)(buffer, kEdidTextSize, bytes, width);
            ++state.callCount;
            if (result < 0)
                return false;
            if (r.valueFormat)
                text += applyFormat(r.valueFormat, buffer, 0);
        } else {
            uint32_t value = v;
            if ((r.flags & EDID_CONTINUED) && last + 1 < end && list[last + 1].width >= 0) {
                ++last;
                // Joins two records, high bits first: v = 3 followed by an 8-bit 0x20 gives 0x320,
                // or 800. Unlike the decode path, this takes one follower at most.
                value = (v << list[last].width) + edidFieldValue(section, count, list[last]);
            }
            if (r.valueFormat)
                text += applyFormat(r.valueFormat, r.valueNames ? valueName(r.valueNames, value) : nullptr,
                                    value);
        }
        // EDID_JOIN holds the line back, so that a next record without a label adds to the same
        // text.
        if (!(r.flags & EDID_JOIN))
            lines.push_back({lines.empty() ? offset : "", label, text});

        int target = 0;
        bool jump = false;
        if (!(r.flags & EDID_RESET)) {
            switch (r.flags & 0xF0) {
            case EDID_GO_IF_VALUE:
                jump = v != 0;
                target = r.jumpTarget;
                break;
            case EDID_GO_IF_REMEMBERED:
                jump = state.remembered != 0;
                target = r.jumpTarget;
                break;
            case EDID_GO_BY_RESULT:
                // The result is both the condition and the target id. It stays 0 when no decode
                // method ran, and the walk then goes on to the next record.
                jump = result != 0;
                target = result;
                break;
            case EDID_GO_ALWAYS:
                jump = true;
                target = r.jumpTarget;
                break;
            default:
                break;
            }
        }
        // Stored after the jump test, so EDID_GO_IF_REMEMBERED in the same record still sees the
        // earlier value.
        if (r.flags & EDID_REMEMBER)
            state.remembered = int(v);
        if (jump) {
            i = findTarget(list, end, target);
            if (i < 0)
                return true;
        } else {
            i = last + 1;
        }
    }
    // The early returns pass this by: a section that fails, loops too long or jumps to no valid
    // record adds no lines at all.
    out->insert(out->end(), lines.begin(), lines.end());
    return true;
}

bool edidDecodeBlock(EdidDecodeState& state, const unsigned char* block, int size,
                     std::vector<EdidLine>* lines) {
    if (!block || size != kEdidBlockBytes || !lines)
        return false;
    state.start(block);
    // When a section fails, the lines of the sections before it are already in the caller's list
    // and stay there.
    for (const EdidSectionEntry& row : EdidSectionTable)
        if (!edidWalkSection(state, row, lines))
            return false;
    return true;
}
