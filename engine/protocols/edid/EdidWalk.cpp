#include "engine/protocols/edid/EdidSectionTable.h"

#include <cstdio>
#include <cstring>

namespace {

// Readers look at most this many records of one list and take at most this
// many steps in one section, so a list without its final record or with a
// jump loop cannot run away.
constexpr int kMaxRecords = 1024;
constexpr int kMaxSteps = 4096;

// Applies a format with at most one conversion: a text to %s, the value to
// any other conversion. The conversions the records use (a text, a decimal
// or a hexadecimal number with a zero-padded width) are written by hand,
// anything else through snprintf.
void appendFormat(std::string& out, const char* format, const char* text, uint32_t value) {
    const char* p = format;
    while (*p && *p != '%')
        ++p;
    if (!*p) {
        out += format;
        return;
    }
    const char* q = p + 1;
    const bool zero = *q == '0';
    int width = 0;
    while (*q >= '0' && *q <= '9')
        width = width * 10 + (*q++ - '0');
    const char* rest = q + 1;
    // Values are field values: a %d of one is never negative.
    bool plain = (*q == 's' || *q == 'u' || *q == 'X' || (*q == 'd' && int32_t(value) >= 0)) && width < 12;
    for (const char* r = rest; plain && *r; ++r)
        plain = *r != '%';
    if (plain) {
        out.append(format, size_t(p - format));
        if (*q == 's') {
            const char* t = text ? text : "";
            for (size_t n = std::strlen(t); int(n) < width; ++n)
                out += ' ';
            out += t;
        } else {
            char digits[12];
            int n = 0;
            uint32_t v = value;
            const bool hex = *q == 'X';
            do {
                digits[n++] = hex ? "0123456789ABCDEF"[v & 15] : char('0' + v % 10);
                v = hex ? v >> 4 : v / 10;
            } while (v);
            for (int pad = n; pad < width; ++pad)
                out += zero ? '0' : ' ';
            while (n)
                out += digits[--n];
        }
        out += rest;
        return;
    }
    char conversion = 0;
    for (const char* c = format; *c && !conversion; ++c) {
        if (*c != '%')
            continue;
        if (c[1] == '%') {
            ++c;
            continue;
        }
        const char* e = c + 1;
        while (*e && std::strchr("-+ #0123456789.hl", *e))
            ++e;
        conversion = *e ? *e : '?';
    }
    char buffer[kEdidTextSize * 2];
    if (conversion == 's') {
        std::snprintf(buffer, sizeof buffer, format, text ? text : "");
    } else if (conversion == 0) {
        std::snprintf(buffer, sizeof buffer, "%s", format);
    } else if (std::strchr("dicouxX", conversion)) {
        std::snprintf(buffer, sizeof buffer, format, value);
    } else {
        return;
    }
    out += buffer;
}

std::string applyFormat(const char* format, const char* text, uint32_t value) {
    std::string out;
    appendFormat(out, format, text, value);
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
    const int shift = 16 - (r.startBit - 8 * k) - r.width;
    return (word >> shift) & ((1u << r.width) - 1);
}

bool edidWalkSection(EdidDecodeState& state, const EdidSectionEntry& row, EdidLineSink& sink) {
    if (!row.fields || row.byteCount < 1 || row.firstByte + row.byteCount > uint32_t(kEdidBlockBytes))
        return true;
    const unsigned char* section = state.block + row.firstByte;
    const int count = int(row.byteCount);
    const EdidFieldRecord* list = row.fields;
    const int end = listEnd(list);
    char offset[8];
    std::snprintf(offset, sizeof offset, "0x%02X", unsigned(row.firstByte));

    // Lines go straight to the sink; a section that does not end cleanly
    // takes its lines back.
    sink.begin();
    bool firstLine = true;
    const auto dropLines = [&] { sink.drop(); };
    std::string label, text;
    state.callCount = 0;
    int i = 0;
    for (int steps = 0; i < end && list[i].width >= 0; ++steps) {
        if (steps == kMaxSteps) {
            dropLines();
            return true;
        }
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
            if (result < 0) {
                dropLines();
                return false;
            }
            if (r.valueFormat)
                appendFormat(text, r.valueFormat, buffer, 0);
        } else {
            uint32_t value = v;
            if ((r.flags & EDID_CONTINUED) && last + 1 < end && list[last + 1].width >= 0) {
                ++last;
                value = (v << list[last].width) + edidFieldValue(section, count, list[last]);
            }
            if (r.valueFormat)
                appendFormat(text, r.valueFormat, r.valueNames ? valueName(r.valueNames, value) : nullptr,
                             value);
        }
        if (!(r.flags & EDID_JOIN)) {
            sink.line(firstLine ? offset : "", label, text);
            firstLine = false;
        }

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
        if (r.flags & EDID_REMEMBER)
            state.remembered = int(v);
        if (jump) {
            i = findTarget(list, end, target);
            if (i < 0) {
                dropLines();
                return true;
            }
        } else {
            i = last + 1;
        }
    }
    return true;
}

namespace {
// The lines of a walk appended to a list.
class EdidLineList final : public EdidLineSink {
public:
    explicit EdidLineList(std::vector<EdidLine>* lines) : m_lines(lines) {}
    void begin() override { m_mark = m_lines->size(); }
    void line(const char* offset, const std::string& label, const std::string& value) override {
        m_lines->push_back({offset, label, value});
    }
    void drop() override { m_lines->resize(m_mark); }

private:
    std::vector<EdidLine>* m_lines;
    size_t m_mark = 0;
};
} // namespace

bool edidWalkSection(EdidDecodeState& state, const EdidSectionEntry& row, std::vector<EdidLine>* out) {
    if (!out)
        return true;
    EdidLineList list(out);
    return edidWalkSection(state, row, list);
}

bool edidDecodeBlock(EdidDecodeState& state, const unsigned char* block, int size,
                     std::vector<EdidLine>* lines) {
    if (!block || size != kEdidBlockBytes || !lines)
        return false;
    state.start(block);
    for (const EdidSectionEntry& row : EdidSectionTable)
        if (!edidWalkSection(state, row, lines))
            return false;
    return true;
}
