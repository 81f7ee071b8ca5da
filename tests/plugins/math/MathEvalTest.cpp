// The evaluator's operators, widths, formula syntax and operand values.
#include "plugins/math/CVkMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

using namespace vqmath;

namespace {

constexpr int64_t kMin = INT64_MIN, kMax = INT64_MAX;
constexpr uint32_t kOk = kStatusValid, kOver = kStatusOverflow, kUnder = kStatusUnderflow,
                   kZero = kStatusDivisionByZero;

TEST(MathEval, OperateAtTheEdges) {
    const struct {
        const char* op;
        // Matters for the shifts alone. Mode 0 keeps the sign on a right shift (-8 by 2 gives -2),
        // mode 1 fills with zeros (-1 by 63 gives 1), mode 2 rotates 64 bits, so a count of 68
        // acts like 4, and mode 3 rotates 65 bits, the carry included. There a count of 65 is a
        // full round, and 64 to the left equals one step to the right: 0x1234 becomes 0x91A.
        int mode;
        // The pairs sit on both sides of a limit: 2^32 times 2^31 is 2^63 and overflows, while
        // -2^32 times 2^31 is exactly the smallest value and fits. The smallest value divided by
        // -1 overflows as well.
        int64_t a, b;
        uint32_t status;
        // Expected to be 0 whenever the status is not kOk. Division cuts towards zero, so -7 / 2
        // is -3.
        int64_t value;
    } cases[] = {
        {"+", 1, kMax - 1, 1, kOk, kMax},
        {"+", 1, kMax, 1, kOver, 0},
        {"+", 1, kMin + 1, -1, kOk, kMin},
        {"+", 1, kMin, -1, kUnder, 0},
        {"-", 1, kMax, -1, kOver, 0},
        {"-", 1, kMax - 1, -1, kOk, kMax},
        {"-", 1, kMin, 1, kUnder, 0},
        {"-", 1, kMin + 1, 1, kOk, kMin},
        {"-", 1, 3, 5, kOk, -2},
        {"x", 1, int64_t(1) << 31, int64_t(1) << 31, kOk, int64_t(1) << 62},
        {"x", 1, int64_t(1) << 32, int64_t(1) << 31, kOver, 0},
        {"x", 1, -(int64_t(1) << 32), -(int64_t(1) << 31), kOver, 0},
        {"x", 1, -1, kMin, kOver, 0},
        {"x", 1, -(int64_t(1) << 32), int64_t(1) << 31, kOk, kMin},
        {"x", 1, -(int64_t(1) << 32), (int64_t(1) << 31) + 1, kUnder, 0},
        {"x", 1, int64_t(1) << 32, -(int64_t(1) << 32), kUnder, 0},
        {"x", 1, -7, 6, kOk, -42},
        {"x", 1, kMax, -1, kOk, -kMax},
        {"/", 1, 7, 0, kZero, 0},
        {"/", 1, 0, 0, kZero, 0},
        {"/", 1, kMin, -1, kOver, 0},
        {"/", 1, -7, 2, kOk, -3},
        {"AND", 1, 0xC, 0xA, kOk, 0x8},
        {"OR", 1, 0xC, 0xA, kOk, 0xE},
        {"XOR", 1, 0xC, 0xA, kOk, 0x6},
        {"NAND", 1, 0xC, 0xA, kOk, ~int64_t(0x8)},
        {"NOR", 1, 0xC, 0xA, kOk, ~int64_t(0xE)},
        {"XNOR", 1, 0xC, 0xA, kOk, ~int64_t(0x6)},
        {"<<", 0, 1, 63, kOk, kMin},
        {"<<", 0, 1, 64, kOk, 0},
        {"<<", 1, -1, 200, kOk, 0},
        {"<<", 1, 1, -1, kOk, 0}, // the count is unsigned
        {"<<", 2, kMin | 1, 1, kOk, 3},
        {"<<", 2, 0x1234, 64, kOk, 0x1234},
        {"<<", 2, 0x1234, 68, kOk, 0x12340},
        {"<<", 3, kMin, 1, kOk, 0}, // bit 63 goes into the carry
        {"<<", 3, kMin, 2, kOk, 1}, // and comes back at bit 0
        {"<<", 3, 0x1234, 65, kOk, 0x1234},
        {"<<", 3, 0x1234, 64, kOk, 0x91A},
        {">>", 0, -8, 2, kOk, -2},
        {">>", 0, -8, 64, kOk, kMin},
        {">>", 0, 8, 64, kOk, 0},
        {">>", 1, -1, 63, kOk, 1},
        {">>", 1, -1, 64, kOk, 0},
        {">>", 2, 3, 1, kOk, kMin | 1},
        {">>", 2, 0x1234, 64, kOk, 0x1234},
        {">>", 3, 1, 1, kOk, 0},    // bit 0 goes into the carry
        {">>", 3, 1, 2, kOk, kMin}, // and comes back at bit 63
        {">>", 3, 0x1234, 65, kOk, 0x1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " mode " + std::to_string(c.mode) + " " + std::to_string(c.a) +
                     ", " + std::to_string(c.b));
        // A start value no case expects, so an operation that leaves its result unwritten is
        // noticed.
        int64_t v = 99;
        EXPECT_EQ(operate(c.op, c.a, c.b, c.mode, &v), c.status);
        EXPECT_EQ(v, c.value);
    }
    EXPECT_TRUE(mulOverflows(kMax, 2));
    EXPECT_FALSE(mulOverflows(kMax, 1));
    EXPECT_TRUE(divOverflows(kMin, -1));
    // Both ends of the range need care: width 0 has no value above 0, and for 64 the usual shift
    // of 1 by the width would be undefined in C++.
    EXPECT_EQ(maxValueOfWidth(0), 0u);
    EXPECT_EQ(maxValueOfWidth(5), 31u);
    EXPECT_EQ(maxValueOfWidth(64), ~uint64_t(0));
}

TEST(MathEval, ResultWidths) {
    const struct {
        const char* op;
        // A sum gets one bit more than the wider operand, up to 64: 4 and 1 give 5, 63 and 8 give
        // 64. A difference keeps 4 for 4 and 3 but takes 64 when the second is wider. A product
        // adds the widths, 8 and 8 giving 16, and AND and XNOR take the wider one.
        int mode, w1, w2, width;
    } cases[] = {
        {"+", 1, 4, 1, 5},   {"+", 1, 64, 3, 64},  {"+", 1, 63, 8, 64},  {"-", 1, 3, 4, 64},
        {"-", 1, 4, 3, 4},   {"x", 1, 8, 8, 16},   {"x", 1, 40, 40, 64}, {"/", 1, 8, 64, 64},
        {"/", 1, 8, 3, 8},   {"AND", 1, 3, 9, 9},  {"XNOR", 1, 9, 3, 9}, {"<<", 1, 8, 2, 10},
        {"<<", 0, 8, 6, 64}, {"<<", 2, 60, 2, 62}, {"<<", 2, 62, 2, 64}, {"<<", 3, 8, 3, 11},
        {"<<", 3, 8, 4, 64}, {"<<", 3, 8, 64, 64}, {">>", 0, 8, 64, 8},  {">>", 1, 8, 4, 8},
        {">>", 2, 8, 3, 8},  {">>", 2, 8, 4, 64},  {">>", 3, 8, 4, 64},  {">>", 3, 8, 3, 8},
        {"+", 1, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " mode " + std::to_string(c.mode) + " " + std::to_string(c.w1) +
                     ", " + std::to_string(c.w2));
        EXPECT_EQ(resultWidth(c.op, c.w1, c.w2, c.mode), c.width);
    }
}

TEST(MathEval, FormulaSyntax) {
    const struct {
        const char* text;
        // Three operations are accepted, as in "(P + Q) x (R - S)"; the case with four is refused.
        // There is no precedence or chaining, so "P + Q + R" needs parentheses.
        size_t operations; // 0: no formula
        // Each name once, in order of first appearance: "P AND P" gives only P. A refused text
        // leaves no names behind.
        std::vector<std::string> names;
    } cases[] = {
        {"P + Q", 1, {"P", "Q"}},
        {"(P + Q) x (R - S)", 3, {"P", "Q", "R", "S"}},
        {"((P + Q) x R) - S", 3, {"P", "Q", "R", "S"}},
        {"P - (Q + R)", 2, {"P", "Q", "R"}},
        {"P AND P", 1, {"P"}},
        {"(P + Q", 0, {}},
        {"P + Q)", 0, {}},
        {"P % Q", 0, {}},
        {"((P + Q) x (R - S)) + T", 0, {}},
        {"P Q + R", 0, {}},
        {"P + Q R", 0, {}},
        {"P + Q + R", 0, {}},
        {"P", 0, {}},
        {"", 0, {}},
        {"P +", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Formula f = parseFormula(c.text);
        size_t operations = 0;
        for (const Formula::Node& n : f.nodes)
            operations += n.op >= 0;
        EXPECT_EQ(operations, c.operations);
        EXPECT_EQ(f.names, c.names);
    }
}

vqplugin::LabelRecord labelRecord(const char* name, int32_t kind, std::vector<int> channels) {
    vqplugin::LabelRecord r;
    memset(&r, 0, sizeof r);
    r.size = 128;
    // Copies one byte less than the field holds; the cleared record supplies the terminating zero
    // even for a name that is too long.
    strncpy(r.name, name, sizeof r.name - 1);
    r.kind = kind;
    size_t i = 0;
    for (; i < channels.size() && i < 87; ++i)
        r.channels[i] = uint8_t(channels[i]);
    // 0xFF ends the channel list. The loop stops at 87 entries at the latest, which leaves index
    // 87 for this marker.
    r.channels[i] = 0xFF;
    return r;
}

TEST(MathEval, OperandValues) {
    std::vector<int> all64, first32;
    for (int i = 0; i < 64; ++i)
        all64.push_back(i);
    for (int i = 0; i < 32; ++i)
        first32.push_back(i);
    const std::vector<vqplugin::LabelRecord> records = {
        labelRecord("B", vqplugin::kLabelBus, {3, 4, 5}),
        labelRecord("W", vqplugin::kLabelBus, all64),
        labelRecord("H", vqplugin::kLabelBus, first32),
        labelRecord("S", vqplugin::kLabelSingle, {3}),
        labelRecord("S2", vqplugin::kLabelSingle, {9}),
        labelRecord("S2", vqplugin::kLabelSingle, {3}), // the later one wins
        labelRecord("FAR", vqplugin::kLabelSingle, {0xFF}),
        labelRecord("E", vqplugin::kLabelBus, {1, 0xFE, 2}),
    };
    uint8_t state[16];
    memset(state, 0, sizeof state);
    // Channel n is bit n % 8 of byte n / 8, so only channel 3 is high.
    state[0] = 0x08; // channel 3
    // The first channel of a bus is its lowest bit, so B reads 1. With the order inverted, channel
    // 3 becomes the top of three bits and B reads 4.
    EXPECT_EQ(operandValue(bindOperand("B", records), state, false), 1);
    EXPECT_EQ(operandValue(bindOperand("B", records), state, true), 4);
    EXPECT_EQ(bindOperand("B", records).width, 3);
    EXPECT_EQ(operandValue(bindOperand("S2", records), state, false), 1);
    // The 0xFE ends the list after channel 1, so the 2 behind it does not count.
    EXPECT_EQ(bindOperand("E", records).width, 1);
    const Operand missing = bindOperand("b", records); // names are case-sensitive
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(operandValue(missing, state, false), 0);
    // Its only channel is the end marker itself, so no channel is bound and the value is 0.
    EXPECT_EQ(operandValue(bindOperand("FAR", records), state, false), 0);
    memset(state, 0xFF, sizeof state);
    // 32 set bits stay positive, without sign extension. Only the full 64 bits of W reach the sign
    // and read as -1.
    EXPECT_EQ(operandValue(bindOperand("H", records), state, false), 4294967295);
    EXPECT_EQ(operandValue(bindOperand("W", records), state, false), -1);
    EXPECT_EQ(bindOperand("W", records).width, 64);
}

} // namespace
