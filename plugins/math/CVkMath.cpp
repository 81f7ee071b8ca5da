/*
 * Evaluates a formula of up to three operations over the capture's labels and records a result at
 * the range start and at each change of an operand. decode() reads the settings, findFormula()
 * fetches the text, and setFormula() parses it into a node tree and binds names to channels.
 * evaluate() then flattens the tree into steps and walks the state changes in batches. A result is
 * three items at one position, a status word and the two halves of the value; an end code closes
 * the list. The report writer and dataConv() turn these items back into text.
 */
#include "plugins/math/CVkMath.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsBoxLayout.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/math/MathConfigFile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace vqmath {

// The position is the operator's number throughout: in operatorIndex, operateIndex and widthIndex,
// in the two tables of batch loops, and in bits 8 to 11 of the range word. They have to change
// together.
const char* const kOperatorTexts[12] = {"+",  "-",    "x",   "/",    "AND", "XOR",
                                        "OR", "NAND", "NOR", "XNOR", "<<",  ">>"};

// The limit is moved by b instead of adding a and b, so the test itself cannot overflow: with b =
// 1, a overflows from INT64_MAX - 0 upwards.
bool addOverflows(int64_t a, int64_t b) {
    return b >= 0 && a > INT64_MAX - b;
}
bool addUnderflows(int64_t a, int64_t b) {
    return b < 0 && a < INT64_MIN - b;
}
// Subtracting a negative b raises the result. INT64_MAX + b is in range because b is negative
// here.
bool subOverflows(int64_t a, int64_t b) {
    return b < 0 && a > INT64_MAX + b;
}
bool subUnderflows(int64_t a, int64_t b) {
    return b >= 0 && a < INT64_MIN + b;
}
bool mulOverflows(int64_t a, int64_t b) {
    // Two factors of the same sign give a positive product, so the upper limit is divided by b.
    // For a = INT64_MIN and b = -1 the quotient is -INT64_MAX, and a lies below it.
    return (a > 0 && b > 0 && a > INT64_MAX / b) || (a < 0 && b < 0 && a < INT64_MAX / b);
}
bool mulUnderflows(int64_t a, int64_t b) {
    // MIN / -1 has no value (and traps); a positive a times -1 never underflows.
    return (b > 0 && a < 0 && a < INT64_MIN / b) || (b < -1 && a > 0 && a > INT64_MIN / b);
}
bool divOverflows(int64_t a, int64_t b) {
    // The quotient would be 2^63, one more than int64_t holds; no other pair with a nonzero
    // divisor leaves the range.
    return a == INT64_MIN && b == -1;
}

uint64_t maxValueOfWidth(int w) {
    if (w <= 0)
        return 0;
    // A width of 3 gives 7. Width 64 is handled apart because shifting a 64-bit value by 64 is
    // undefined.
    return w >= 64 ? ~uint64_t(0) : (uint64_t(1) << w) - 1;
}

namespace {

constexpr unsigned __int128 kMask65 = ((unsigned __int128)1 << 65) - 1;

// The operator's index from its first character (and for X and N its second).
int operatorIndex(const char* op) {
    // A null or unknown operator gives -1, which operateIndex answers with a valid 0.
    if (!op)
        return -1;
    switch (op[0]) {
    case '+':
        return 0;
    case '-':
        return 1;
    case 'x':
        return 2;
    case '/':
        return 3;
    case 'A':
        return 4;
    case 'X':
        return op[1] == 'N' ? 9 : 5;
    case 'O':
        return 6;
    case 'N':
        return op[1] == 'A' ? 7 : 8;
    case '<':
        return 10;
    case '>':
        return 11;
    default:
        return -1;
    }
}

uint64_t rotateLeft(uint64_t v, uint64_t n) {
    // The count is reduced first, and 0 returns early, since v >> 64 would be undefined.
    n %= 64;
    return n ? (v << n) | (v >> (64 - n)) : v;
}
uint64_t rotateRight(uint64_t v, uint64_t n) {
    n %= 64;
    return n ? (v >> n) | (v << (64 - n)) : v;
}
// 65-bit rotations of the value with a carry of 0 above it.
uint64_t rotateLeftThroughCarry(uint64_t v, uint64_t n) {
    // The carry is bit 64 of the wide value, and the cast back to 64 bits drops it. With just bit
    // 63 set, a count of 1 moves it into the carry and returns 0; a count of 2 brings it round to
    // bit 0.
    n %= 65;
    const unsigned __int128 w = v;
    return n ? uint64_t(((w << n) | (w >> (65 - n))) & kMask65) : v;
}
uint64_t rotateRightThroughCarry(uint64_t v, uint64_t n) {
    // The mirror image: a value of 1 turned by 1 sits in the carry and gives 0, and turned by 2 it
    // appears in bit 63.
    n %= 65;
    const unsigned __int128 w = v;
    return n ? uint64_t(((w >> n) | (w << (65 - n))) & kMask65) : v;
}

// The one place where operations are carried out; the single evaluation, the batch loops and the
// host stream path all use it. On a failure *out stays 0 and the status names the failure, so an
// operation further out goes on with 0.
uint32_t operateIndex(int op, int64_t a, int64_t b, int mode, int64_t* out) {
    const uint64_t ua = uint64_t(a), ub = uint64_t(b);
    uint64_t v = 0;
    *out = 0;
    switch (op) {
    // The same verdicts as addOverflows and the others, from the flags the
    // operation leaves.
    case 0: {
        // Once the addition has failed, the sign of b alone tells the direction: adding something
        // non-negative can leave the range at the top, never at the bottom.
        int64_t sum;
        if (__builtin_add_overflow(a, b, &sum))
            return b >= 0 ? kStatusOverflow : kStatusUnderflow;
        v = uint64_t(sum);
        break;
    }
    case 1: {
        int64_t difference;
        if (__builtin_sub_overflow(a, b, &difference))
            return b < 0 ? kStatusOverflow : kStatusUnderflow;
        v = uint64_t(difference);
        break;
    }
    case 2: {
        // mulOverflows and mulUnderflows divide.
        int64_t product;
        // Factors of different sign have a negative product, so the failure lies at the lower end.
        // Zero factors do not get here, since their product fits.
        if (__builtin_mul_overflow(a, b, &product))
            return (a < 0) != (b < 0) ? kStatusUnderflow : kStatusOverflow;
        v = uint64_t(product);
        break;
    }
    case 3:
        // Both tests must stand before the division: a zero divisor and INT64_MIN / -1 are
        // undefined in C++ and trap on common processors. Otherwise the quotient is cut towards
        // zero, so -7 / 2 gives -3.
        if (b == 0)
            return kStatusDivisionByZero;
        if (divOverflows(a, b))
            return kStatusOverflow;
        v = uint64_t(a / b);
        break;
    case 4:
        v = ua & ub;
        break;
    case 5:
        v = ua ^ ub;
        break;
    case 6:
        v = ua | ub;
        break;
    case 7:
        v = ~(ua & ub);
        break;
    case 8:
        v = ~(ua | ub);
        break;
    case 9:
        v = ~(ua ^ ub);
        break;
    case 10:
        // The count is taken as unsigned. For the rotations -1 is 2^64 - 1, which leaves 63 modulo
        // 64; for a plain shift it is far above 63 and gives 0. The arithmetic and the logic mode
        // are the same to the left.
        if (mode == kRotate)
            v = rotateLeft(ua, ub);
        else if (mode == kRotateThroughCarry)
            v = rotateLeftThroughCarry(ua, ub);
        else
            v = ub >= 64 ? 0 : ua << ub;
        break;
    case 11:
        if (mode == kArithmeticShift)
            v = ub >= 64 ? (a < 0 ? uint64_t(1) << 63 : 0) : uint64_t(a >> ub);
        else if (mode == kRotate)
            v = rotateRight(ua, ub);
        else if (mode == kRotateThroughCarry)
            v = rotateRightThroughCarry(ua, ub);
        else
            v = ub >= 64 ? 0 : ua >> ub;
        break;
    default:
        return kStatusValid; // no operator: 0
    }
    *out = int64_t(v);
    return kStatusValid;
}

// Works out how many bits a result is shown with; the computation itself runs in 64 bits whatever
// comes out here. The width travels in the low bits of the status word to formatValue.
int widthIndex(int op, int w1, int w2, int mode) {
    // The largest shift count the right operand can hold: a label of 3 channels can shift by up to
    // 7.
    const uint64_t m = maxValueOfWidth(w2);
    const uint64_t uw1 = uint64_t(w1);
    int w;
    switch (op) {
    case 0: {
        // A sum can carry into one more bit: operands of 4 and 6 bits give 7.
        const int most = w1 > w2 ? w1 : w2;
        w = most >= 64 ? 64 : most + 1;
        break;
    }
    case 1:
        // With a left side narrower than the right the difference can turn negative, and the full
        // 64 bits are kept for its sign.
        w = w1 < w2 ? 64 : w1;
        break;
    case 2:
        // The product of an 8-bit and a 4-bit value fits in 12 bits.
        w = w1 + w2;
        break;
    case 3:
        w = w2 == 64 ? 64 : w1;
        break;
    case 10:
        if (mode == kRotateThroughCarry)
            w = m + 1 > uw1 ? 64 : w1 + w2;
        else
            w = m > uint64_t(64 - w1) ? 64 : w1 + w2;
        break;
    case 11:
        if (mode == kRotate)
            w = m > uw1 ? 64 : w1;
        else if (mode == kRotateThroughCarry)
            w = m + 1 > uw1 ? 64 : w1;
        else
            w = w1;
        break;
    default:
        // The bitwise operators keep the wider operand's width; an unknown operator also lands
        // here.
        w = w1 > w2 ? w1 : w2;
        break;
    }
    // A width names bits of a 64-bit result.
    return w > 64 ? 64 : w;
}

// Recursive descent over the tokens: an expression is a term, an operator and a term, and a term
// is a name or an expression in parentheses. There is no precedence, so each further operation
// needs its own parentheses. Both methods return a node index or -1 and leave `at` behind what
// they have used.
struct FormulaParser {
    std::vector<std::string> tokens;
    size_t at = 0;
    Formula f;
    int operations = 0;

    int term() {
        if (at >= tokens.size())
            return -1;
        const std::string& t = tokens[at++];
        if (t == "(") {
            const int inner = expression();
            // The order of the tests matters: the end of the tokens is checked before the closing
            // parenthesis is read and stepped over.
            if (inner < 0 || at >= tokens.size() || tokens[at++] != ")")
                return -1;
            return inner;
        }
        if (t == ")")
            return -1;
        Formula::Node leaf;
        // A name used twice shares one operand, so "A + A" binds and reads A once.
        for (size_t i = 0; i < f.names.size(); ++i)
            if (f.names[i] == t)
                leaf.operand = int(i);
        if (leaf.operand < 0) {
            leaf.operand = int(f.names.size());
            f.names.push_back(t);
        }
        f.nodes.push_back(leaf);
        return int(f.nodes.size()) - 1;
    }

    int expression() {
        // Node first, so that the outermost operation is node 0.
        const int self = int(f.nodes.size());
        // The place is reserved now and filled in at the end through its index. A reference would
        // not do, since the terms append to the same vector and may move it. For "(A + B) - C" the
        // nodes are 0 the "-", 1 the "+", 2 A, 3 B and 4 C.
        f.nodes.push_back(Formula::Node());
        // Three operations have at most four operands. The fixed arrays of four values and seven
        // slots in the evaluation depend on this limit.
        if (++operations > 3)
            return -1;
        const int left = term();
        if (left < 0 || at >= tokens.size())
            return -1;
        int op = -1;
        // The whole token has to match, so "<<" or "NAND" needs spaces or parentheses around it to
        // be seen as an operator.
        for (int i = 0; i < 12; ++i)
            if (tokens[at] == kOperatorTexts[i])
                op = i;
        ++at;
        if (op < 0)
            return -1;
        const int right = term();
        if (right < 0)
            return -1;
        f.nodes[size_t(self)].op = op;
        f.nodes[size_t(self)].left = left;
        f.nodes[size_t(self)].right = right;
        return self;
    }
};

} // namespace

uint32_t operate(const char* op, int64_t a, int64_t b, int mode, int64_t* out) {
    return operateIndex(operatorIndex(op), a, b, mode, out);
}

int resultWidth(const char* op, int w1, int w2, int mode) {
    return widthIndex(operatorIndex(op), w1, w2, mode);
}

// Uses the numbers of the dialog's condition list, from 0 for ">" to 4 for "<="; any other number
// is never met.
bool conditionMet(int64_t value, int64_t condition, int op) {
    switch (op) {
    case 0:
        return value > condition;
    case 1:
        return value >= condition;
    case 2:
        return value == condition;
    case 3:
        return value < condition;
    case 4:
        return value <= condition;
    default:
        return false;
    }
}

// Gives a formula without nodes when the text does not parse, which is how callers recognise it.
// The text must come without its line end, because CR or LF would stick to the last name.
Formula parseFormula(const std::string& text) {
    FormulaParser p;
    std::string word;
    const auto endWord = [&] {
        // Neighbouring separators leave empty words, which are dropped: "(A + B) x C" gives the
        // seven tokens "(", "A", "+", "B", ")", "x" and "C".
        if (!word.empty())
            p.tokens.push_back(word);
        word.clear();
    };
    for (const char c : text) {
        if (c == ' ') {
            endWord();
        } else if (c == '(' || c == ')') {
            endWord();
            p.tokens.push_back(std::string(1, c));
        } else {
            word += c;
        }
    }
    endWord();
    // Leftover tokens count as an error as well: "A + B + C" stops after B and is rejected.
    if (p.expression() != 0 || p.at != p.tokens.size())
        return Formula();
    return p.f;
}

// A name without a label gives an operand of width 0, which reads as 0 throughout and does not
// stop the formula.
Operand bindOperand(const std::string& name, const std::vector<vqplugin::LabelRecord>& records) {
    Operand o;
    const vqplugin::LabelRecord* bound = nullptr;
    for (const vqplugin::LabelRecord& r : records)
        if (strncmp(r.name, name.c_str(), sizeof r.name) == 0 && name.size() < sizeof r.name)
            bound = &r; // a later label of the name wins
    if (!bound)
        return o;
    // A single label takes its first channel alone; the list of the others is not looked at.
    if (bound->kind == vqplugin::kLabelSingle) {
        o.width = 1;
        o.channels[0] = bound->channels[0];
        return o;
    }
    o.bus = true;
    // The list ends at a byte with its top bit set (0xFE, 0xFF), 64 at most.
    while (o.width < 64 && o.width < vqplugin::kLabelRecordChannels && !(bound->channels[o.width] & 0x80)) {
        o.channels[o.width] = bound->channels[o.width];
        ++o.width;
    }
    return o;
}

// Channel c is bit c & 7 of byte c >> 3, so channel 10 is bit 2 of byte 1. Channels from 128 up
// lie outside the 16 bytes and read as 0.
int64_t operandValue(const Operand& o, const uint8_t state[16], bool invertBitOrder) {
    const auto level = [state](uint8_t c) -> uint64_t {
        return c < 128 ? (state[c >> 3] >> (c & 7)) & 1u : 0;
    };
    if (!o.bus)
        return o.width ? int64_t(level(o.channels[0])) : 0;
    uint64_t v = 0;
    // Channel i of the list goes to bit i, or is mirrored when the order is inverted: in a bus of
    // 4, channel 0 of the list then lands in bit 3.
    for (int i = 0; i < o.width; ++i)
        v |= level(o.channels[i]) << (invertBitOrder ? o.width - 1 - i : i);
    return int64_t(v);
}

} // namespace vqmath

using namespace vqmath;

// Needs m_mode to be set already, because the widths of shifts depend on it. The stored text is
// cut to 63 characters for the column heading, while the parser gets all of it.
bool CVkMath::setFormula(const std::string& text, const std::vector<vqplugin::LabelRecord>& records) {
    m_text = text.substr(0, 63);
    m_formula = parseFormula(text);
    m_operands.clear();
    for (const std::string& name : m_formula.names)
        m_operands.push_back(bindOperand(name, records));
    // One value for each operand, under the same index as names and m_operands.
    m_values.assign(m_operands.size(), 0);
    if (m_formula.nodes.empty()) {
        m_width = 0;
        return false;
    }
    m_width = nodeWidth(0);
    return true;
}

// The width comes from the leaves up: a leaf has the channel count of its label, and an operation
// combines the widths of its two sides.
int CVkMath::nodeWidth(int node) const {
    const Formula::Node& n = m_formula.nodes[size_t(node)];
    if (n.op < 0)
        return m_operands[size_t(n.operand)].width;
    return widthIndex(n.op, nodeWidth(n.left), nodeWidth(n.right), m_mode);
}

int64_t CVkMath::nodeValue(int node, uint32_t* status) const {
    const Formula::Node& n = m_formula.nodes[size_t(node)];
    if (n.op < 0)
        return m_values[size_t(n.operand)];
    // An inner failure gives its 0 to the operation that uses it; only the
    // outermost status, the last one made, is kept.
    const int64_t a = nodeValue(n.left, status);
    const int64_t b = nodeValue(n.right, status);
    int64_t v;
    *status = operateIndex(n.op, a, b, m_mode, &v);
    return v;
}

int64_t CVkMath::evaluateFormula(uint32_t* status) const {
    *status = kStatusValid;
    if (m_formula.nodes.empty())
        return 0;
    // Node 0 is the outermost operation, so this one call walks the whole tree.
    return nodeValue(0, status);
}

// The slot of a node's value, its operations appended in the order made.
int CVkMath::flatten(int node) {
    const Formula::Node& n = m_formula.nodes[size_t(node)];
    if (n.op < 0)
        return n.operand;
    const int left = flatten(n.left);
    const int right = flatten(n.right);
    // Both sides are flattened first, so a step finds its inputs ready when the steps run in
    // order. Slots 0 to 3 are operands and 4 to 6 results: "(A + B) - C" becomes slot 4 = slot 0 +
    // slot 1, then slot 5 = slot 4 - slot 2. The counter must be 0 before the outermost call.
    m_steps[m_stepCount] = {n.op, left, right, 4 + m_stepCount};
    return 4 + m_stepCount++;
}

namespace {

// How a result's status word is made from the outermost operation's.
inline uint32_t mathStatusWord(uint32_t status, int64_t value, uint32_t valid, int64_t condition, int op) {
    // A failure is passed on bare, without a width or a condition bit, so a failed result is not
    // marked as meeting the condition even though its value is 0.
    if (status == kStatusDivisionByZero || status == kStatusOverflow || status == kStatusUnderflow)
        return status;
    return valid | (conditionMet(value, condition, op) ? kStatusConditionMet : 0u);
}

// mathStatusWord without branches, for the batch loops: which of greater,
// equal and less meet the condition, worked out once.
struct ConditionSides {
    uint32_t greater, equal, less;
    // Condition 4, "<=", sets equal and less. A number outside 0 to 4 sets none of them, so the
    // condition is not met, as in conditionMet.
    explicit ConditionSides(int op)
        : greater(op == 0 || op == 1), equal(op == 1 || op == 2 || op == 4), less(op == 3 || op == 4) {}
};
inline uint32_t batchStatusWord(uint32_t status, int64_t value, uint32_t valid, int64_t condition,
                                const ConditionSides& sides) {
    // Each comparison gives 0 or 1 and just one of the three holds, so met is a single bit that
    // can be shifted into place.
    const uint32_t met = (uint32_t(value > condition) & sides.greater) |
                         (uint32_t(value == condition) & sides.equal) |
                         (uint32_t(value < condition) & sides.less);
    static_assert(kStatusConditionMet == 1u << 26, "the condition bit");
    const bool failed = (status & (kStatusDivisionByZero | kStatusOverflow | kStatusUnderflow)) != 0;
    return failed ? status : valid | met << 26;
}

} // namespace

// The three items belong together and in this order: status with width, high half, low half.
// Readers find a result by its index being a multiple of three.
void CVkMath::emitResult(uint32_t status, int64_t value, int64_t position) {
    const uint32_t first =
        mathStatusWord(status, value, kStatusValid + uint32_t(m_width), m_condition, m_conditionOp);
    addItem(position, first);
    addItem(position, uint32_t(uint64_t(value) >> 32));
    addItem(position, uint32_t(uint64_t(value)));
}

bool CVkMath::findFormula(DecodeDataSetting* context) {
    const uint32_t flags = context->settingsFlags;
    // Bits 8 to 11 of the colour word select the formula within its configuration, as the dialog
    // stored them.
    const uint32_t formula = (uint32_t(context->settingWords[kWordColours]) >> 8) & 0xF;
    const int32_t modeWord = context->settingWords[kWordMode];
    std::string text;
    std::vector<vqplugin::LabelRecord> records;
    // A negative word is what a configuration index of -1 becomes once it is shifted into place,
    // so there is nothing to evaluate.
    if (modeWord < 0)
        return false;
    if (flags & kFlagConfigurationList) {
        std::vector<MathConfiguration> list;
        int code = 0, count = 0;
        if (!readConfigurationList(configurationFilePath(), &list, &code, &count))
            return false;
        const uint32_t configuration = uint32_t(modeWord) >> 4;
        // The file may have changed since the settings were stored, so both indices are checked
        // against what it holds now.
        if (configuration >= list.size() || formula >= list[configuration].formulas.size())
            return false;
        text = list[configuration].formulas[formula];
        // The line end as a text-mode read leaves it: one character, or CR LF.
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        records.resize(vqplugin::kMaxLabelRecords);
        records.resize(size_t(vqplugin::buildLabelRecords(records.data(), int(records.size()), false)));
    } else if (flags & kFlagDialog) {
        EarlierMathFile file;
        if (!readEarlierLayout(configurationFilePath(), &file) || formula >= file.formulas.size())
            return false;
        text = file.formulas[formula];
        // In the earlier layout the labels come from the file itself, not from the capture as
        // above.
        records = file.records;
        m_fileLayout = true;
        const auto selector = [&](size_t line) {
            return line < file.trailer.size() ? uint32_t(atoi(file.trailer[line].c_str())) & 0xF : 0u;
        };
        m_fileSelectors = selector(2) | selector(3) << 4;
    } else {
        return false;
    }
    return setFormula(text, records);
}

void CVkMath::decode(DecodeDataSetting* context) {
    m_context = context;
    // The mode has to be read before findFormula(), because setFormula() uses it for the result's
    // width.
    m_mode = int(uint32_t(context->settingWords[kWordMode]) & 0xF);
    m_invert = (context->settingsFlags & kFlagInvertBitOrder) != 0;
    m_conditionOp = int((uint32_t(context->settingWords[kWordRange]) >> 12) & 0xF);
    m_condition = int64_t(uint64_t(uint32_t(context->settingWords[kWordConditionHigh])) << 32 |
                          uint32_t(context->settingWords[kWordConditionLow]));
    // findFormula() sets this flag but does not clear it, so a second decode on the same object
    // would otherwise keep the choice of the first.
    m_fileLayout = false;
    if (!findFormula(context))
        return;
    if (m_fileLayout) {
        selectorRangeToLastSample(context, m_fileSelectors, &m_start, &m_end);
        if (m_start == m_end)
            return; // nothing to evaluate over
    } else {
        selectorRange(context, uint32_t(context->settingWords[kWordRange]) & 0xFF, &m_start, &m_end);
    }
    paSampleCursor cursor;
    cursor.setRange(context, m_start, m_end);
    if (!evaluate(cursor))
        resetArrays(); // a stopped walk hands nothing over
}

void CVkMath::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & 0x200)
        return;
    // A decode leaves three items for each result and one end code, so r results are 3r + 1 items
    // and give r + 1.
    writeSection(context, items / 3 + 1);
}

void CVkMath::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    const uint32_t colours = uint32_t(context->settingWords[kWordColours]);
    // Pair 0 is for a plain result and pair 1 for one that meets the condition, both from the
    // settings. Pairs 3 and 4 mark range warnings and division by zero with colours 10 and 14, the
    // ones dataConv uses too.
    const int pairs[5] = {int(colours & 0xF), int(colours >> 4 & 0xF), 7, 10, 14};
    for (int p = 0; p < 5; ++p)
        w->setColourPair(p, vqplugin::textColour(pairs[p]), vqplugin::backgroundColour(pairs[p]));
    w->setColumnName(0, m_text.c_str());
    w->writeHeader();
    const Radix radix = reportRadix(context->settingsFlags);
    int64_t start, end;
    const uint32_t selectors =
        m_fileLayout ? m_fileSelectors : uint32_t(context->settingWords[kWordRange]) & 0xFF;
    selectorRangeToLastSample(context, selectors, &start, &end);
    const int64_t n = itemCount();
    // The finished arrays are read straight from their views (a host stream has none).
    const int64_t* const shownAt = positions.view();
    const uint32_t* const shownCode = codes.view();
    const auto position = [&](int64_t i) { return shownAt ? shownAt[i] : positions.at(i); };
    const auto code = [&](int64_t i) { return shownCode ? shownCode[i] : codes.at(i); };
    paProgress progress(context, start, end, 1);
    char value[kValueTextSize];
    // The column's pair goes back to 2 after each row; it is only set again
    // where it differs, which leaves the rows the same.
    int columnPair = -1;
    // The bound of i + 2 keeps the triple whole and leaves out the single end code behind the last
    // result.
    for (int64_t i = 0; i + 2 < n; i += 3) {
        const int64_t at = position(i);
        if (!progress.update(at))
            break;
        const uint32_t status = code(i);
        int pair;
        const char* cell;
        int length;
        // The text is taken as a reference to the array, so sizeof gives its length with the
        // closing zero; a pointer parameter would give the pointer's size.
        const auto message = [&](int messagePair, const auto& text) {
            pair = messagePair;
            cell = text;
            length = int(sizeof text) - 1;
        };
        if (status & kStatusDivisionByZero) {
            message(4, "Error: Divided by 0.");
        } else if (status & kStatusOverflow) {
            message(3, "Warning: Overflow.");
        } else if (status & kStatusUnderflow) {
            message(3, "Warning: Underflow.");
        } else if (status & kStatusValid) {
            pair = status & kStatusConditionMet ? 1 : 0;
            // Puts the halves together again and takes the width from the low 24 bits of the
            // status word.
            length =
                formatValue(uint64_t(code(i + 1)) << 32 | code(i + 2), int(status & 0xFFFFFF), radix, value);
            cell = value;
        } else {
            continue;
        }
        w->setTime(at);
        if (pair != columnPair)
            w->setColumnColour(0, columnPair = pair);
        w->setCell(0, cell, length);
        w->writeRow();
    }
    // Leaves the column with pair 2 whatever the last row used, which is the state the rows
    // started from.
    w->setColumnColour(0, 2);
}

namespace vqmath {

namespace {

using namespace vqplugin;

// The radix of the flags: bit 2 + i for choice i; none set checks none.
int32_t mathShownRadix(const DecodeDataSetting* c) {
    // With more than one bit set the lowest wins, so hexadecimal goes before decimal and decimal
    // before binary.
    for (int i = 0; i < 3; ++i)
        if (c->settingsFlags & (0x04u << i))
            return i;
    return -1;
}

const SettingChoice kMathShifts[] = {{"Arithmetic Shift", nullptr},
                                     {"Logic Shift", nullptr},
                                     {"Rotate Circular Shift", nullptr},
                                     {"Rotate through Carry Shift", nullptr}};
const SettingChoice kMathRadixes[] = {
    {"Hexadecimal", "radix23052"}, {"Decimal", "radix23053"}, {"Binary", "radix23054"}};
constexpr uint32_t kMathColours = 0x64; // result 4, condition 6

const Setting kMathSettingRows[] = {
    // OK writes the flags whole; DefaultSettings adds bit 3 and keeps the rest.
    fixedSetting(flagBits(0, 16), kFlagDialog | kFlagConfigurationList, kWrittenByDialog),
    writtenBy(checkSetting("invertBitOrder", "Invert Bit Order", flagBits(1), false), kWrittenByDialog),
    choiceSetting("shiftMode", nullptr, wordBits(kWordMode, 0, 4), kLogicShift, kMathShifts, 4),
    writtenBy(
        radioSetting(nullptr, flagBits(2, 3), 1, kMathRadixes, 3, SettingSlot::ChannelBox, mathShownRadix),
        kWrittenByHook),
    colourSetting("resultColour", "Result Colot", kWordColours, 0, kMathColours),
    colourSetting("conditionColour", "Condition Color", kWordColours, 1, kMathColours),
    rangeFromSetting(kWordRange, 0),
    rangeToSetting(kWordRange, 4),
    fixedSetting(flagBits(3), 1, kWrittenByDefaults),
    fixedSetting(wordBits(5), 0, kWrittenByDialog),
    fixedSetting(wordBits(6), 0, kWrittenByDialog),
};
// Entry i belongs to row i of kMathSettingRows, so a new row needs an entry at the same position.
// The rows written by fixedSetting show no control and have -1. The first box starts at grid row
// 5, since the dialog fills the rows above with the formula builder.
const SettingBoxPlace kMathPlaces[] = {
    placeAt(-1, 0, 0),
    placeAt(0, 5, 0),
    placeAt(0, 5, 2),
    placeAt(0, 6, 0),
    placeAt(1, 0, 0),
    placeAt(1, 1, 0),
    placeAt(2, 0, 0, kBoxCaptionAbove),
    placeAt(2, 0, 1, kBoxCaptionAbove),
    placeAt(-1, 0, 0),
    placeAt(-1, 0, 0),
    placeAt(-1, 0, 0),
};
static_assert(std::size(kMathPlaces) == std::size(kMathSettingRows), "one place a row");
const SettingBox kMathBoxes[] = {
    sectionBox("Setting", 0, 23014),
    sectionBox("Color", 1, 23015),
    sectionBox("Range", 1, 23017, "Calculation Tange"),
};

constexpr SettingBoxLayout mathLayout() {
    SettingBoxLayout l{kMathBoxes, int(std::size(kMathBoxes)), kMathPlaces, false, "", 12};
    l.noDefaultButton = true;
    return l;
}

} // namespace

const SettingsDeclaration kSettings = {"Math Settings",
                                       kMathSettingRows,
                                       int(std::size(kMathSettingRows)),
                                       0xFFFF,
                                       0,
                                       1u << kWordRange | 1u << kWordColours | 1u << kWordMode |
                                           1u << kWordConditionHigh | 1u << kWordConditionLow,
                                       flagBits(0),
                                       1,
                                       {0, 1, 2, 3},
                                       nullptr};
const SettingBoxLayout kSettingsLayout = mathLayout();

void loadDefaults(DecodeDataSetting* context) {
    writeDeclaredDefaults(kSettings, context);
}

int32_t channelName(DecodeDataSetting*, int32_t role, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    snprintf(text, size_t(size), "%s", role == 1 ? "Label-B" : "Label-A");
    return 1;
}

int32_t reportColumns(DecodeDataSetting*, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    snprintf(text, size_t(size), "Clock");
    return 1;
}

uint32_t* columnWidthTable() {
    // Static, because the caller receives a pointer to the table and uses it after the return.
    static uint32_t widths[2] = {150, 0};
    return widths;
}

// Decimal is tested first here and hexadecimal first in reportRadix, so with both bits set this
// function gives decimal and the other hexadecimal. Other flags without either bit mean binary
// here.
Radix displayRadix(uint32_t flags) {
    if (flags & 0x08)
        return kDecimal;
    if (flags & 0x04)
        return kHex;
    return flags ? kBinary : kHex;
}

Radix reportRadix(uint32_t flags) {
    if (flags & 0x04)
        return kHex;
    if (flags & 0x08)
        return kDecimal;
    return flags & 0x10 ? kBinary : kHex;
}

// Returns the length without the closing zero. The buffer has to hold the longest form, 64 binary
// digits with "b" and the zero, 66 characters.
int formatValue(uint64_t value, int width, Radix radix, char text[kValueTextSize]) {
    // Written by hand: the report formats one value a result.
    char digits[24];
    int n = 0;
    if (radix == kDecimal) {
        // Counted first, the digits go straight to their place, two at a time.
        static const char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        n = 1;
        // The limit of 20 digits ends the loop before the bound is used again after passing 10^19,
        // where the next multiplication would wrap.
        for (uint64_t bound = 10; n < 20 && value >= bound; bound *= 10)
            ++n;
        // The digits are filled from the right. For 12345 the length is 5: "45" goes to places 3
        // and 4, "23" to places 1 and 2, and the remaining 1 to place 0.
        char* d = text + n;
        while (value >= 100) {
            const unsigned pair = unsigned(value % 100);
            value /= 100;
            d -= 2;
            memcpy(d, kPairs + 2 * pair, 2);
        }
        if (value >= 10)
            memcpy(d - 2, kPairs + 2 * value, 2);
        else
            d[-1] = char('0' + value);
    } else if (radix == kHex) {
        // Cuts the value to whole hex digits of the width: width 12 gives three digits, so -1
        // shows as "0xFFFh". At 16 digits the mask is written out, because the shift would be by
        // 64.
        const int count = (width + 3) / 4;
        value &= count >= 16 ? ~uint64_t(0) : (uint64_t(1) << (4 * count)) - 1;
        // The loop runs at least once, so 0 still gives a digit. Leading zeros are not written: 5
        // at width 12 is "0x5h".
        do {
            digits[n++] = "0123456789ABCDEF"[value & 0xF];
            value >>= 4;
        } while (value);
        text[0] = '0';
        text[1] = 'x';
        for (int i = 0; i < n; ++i)
            text[2 + i] = digits[n - 1 - i];
        n += 2;
        text[n++] = 'h';
    } else {
        // Binary shows every bit of the width, leading zeros included: 5 at width 4 is "0101b".
        // The limit of 64 keeps the shift in range and the text within the buffer.
        const int w = width < 0 ? 0 : width > 64 ? 64 : width;
        for (int i = 0; i < w; ++i)
            text[i] = char('0' + (value >> (w - 1 - i) & 1));
        n = w;
        text[n++] = 'b';
    }
    text[n] = 0;
    return n;
}

// The display flags decide what the argument is: the address of a code list or a single code. An
// end code gives "Idle" and returns 0 without setting colours.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    text[0] = 0;
    const auto put = [&](const char* s) { snprintf(text, size_t(size), "%s", s); };
    int palette = 0;
    if (context->displayFlags & VQ_DISPLAY_CODE_LIST) {
        const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument));
        // A missing or short list gives a status or value of 0 instead of reading beyond its
        // count; status 0 leaves the text empty and the palette at 0.
        const int count = list ? list->count : 0;
        const uint32_t status = count > 0 ? list->codes[0] : 0;
        const uint64_t value = count > 2 ? uint64_t(list->codes[1]) << 32 | list->codes[2] : 0;
        const bool brief = (context->displayFlags & 0x400) != 0;
        const uint32_t colours = uint32_t(context->settingWords[kWordColours]);
        if (status & kStatusDivisionByZero) {
            put(brief ? "Err" : "Error: Divided by 0.");
            palette = 14;
        } else if (status & kStatusOverflow) {
            put(brief ? "OF" : "Warning: Overflow");
            palette = 10;
        } else if (status & kStatusUnderflow) {
            put(brief ? "UF" : "Warning: Underflow.");
            palette = 10;
        } else if (status & kStatusValid) {
            char t[kValueTextSize];
            formatValue(value, int(status & 0xFFFFFF), displayRadix(context->settingsFlags), t);
            put(t);
            // The low four bits of the colour word are the result's colour, the next four the
            // colour for a met condition.
            palette = int(status & kStatusConditionMet ? colours >> 4 & 0xF : colours & 0xF);
        }
    } else if (uint32_t(argument) & kEndCode) {
        put("Idle");
        return 0;
    }
    vqplugin::setItemColours(context, palette);
    return 1;
}

} // namespace vqmath

// Sorts the operands by how they can be read. Channels that follow one another upwards become a
// field, read with one shift and one mask; the others get a table of 256 values for each state
// byte they touch. A bus on channels 8 to 11 is the field at 8 with mask 15, while one on channels
// 3 and 9 needs tables for bytes 0 and 1.
void CVkMath::buildLookups() {
    m_lookups.clear();
    m_fields.clear();
    for (size_t i = 0; i < m_operands.size(); ++i) {
        const Operand& o = m_operands[i];
        // An inverted bus runs against the channel order and cannot be a field; with a single
        // channel the order makes no difference.
        bool field = o.width > 0 && (o.width == 1 || !m_invert);
        for (int k = 1; k < o.width; ++k)
            field &= o.channels[k] == o.channels[0] + k;
        if (field && o.channels[0] + o.width <= 128) {
            m_fields.push_back({int(i), o.channels[0], maxValueOfWidth(o.width)});
            continue;
        }
        for (int byte = 0; byte < 16; ++byte) {
            bool used = false;
            // Channels from 128 up give a byte number of 16 or more, so they get no table and add
            // nothing to the value.
            for (int k = 0; k < o.width; ++k)
                used |= o.channels[k] >> 3 == byte;
            if (!used)
                continue;
            ByteLookup l;
            l.operand = int(i);
            l.byte = byte;
            // The table is made with operandValue itself on a state where just this byte is set.
            // Each channel has its own bit in the value, so the parts from several bytes can later
            // be joined with OR.
            for (int v = 0; v < 256; ++v) {
                uint8_t state[16] = {};
                state[byte] = uint8_t(v);
                l.bits[v] = uint64_t(operandValue(o, state, m_invert));
            }
            m_lookups.push_back(l);
        }
    }
}

// The operands' values in the state; true when one of them changed.
bool CVkMath::readValues(const uint8_t state[16]) {
    // Three operations have at most four operands.
    int64_t values[4] = {0, 0, 0, 0};
    unsigned __int128 all;
    // Copying the bytes makes channel c bit c of the number, which relies on a little-endian
    // processor.
    memcpy(&all, state, sizeof all);
    for (const FieldRead& f : m_fields)
        values[f.operand] = int64_t(uint64_t(all >> f.first) & f.mask);
    for (const ByteLookup& l : m_lookups)
        values[l.operand] |= int64_t(l.bits[state[l.byte]]);
    bool changed = false;
    for (size_t i = 0; i < m_values.size(); ++i) {
        changed |= values[i] != m_values[i];
        m_values[i] = values[i];
    }
    return changed;
}

namespace {

// The two fields' place in the low state word and their last values.
struct FieldPair {
    int leftFirst, rightFirst;
    uint64_t leftMask, rightMask;
    int64_t left, right;
};

// One operator's batch, everything inlined so that the operator's switch
// and the last values leave the loop.
template <int Op>
__attribute__((flatten)) int64_t*
fieldPairLoop(const int64_t* positions, const uint8_t (*states)[16], int got, FieldPair* pair, int mode,
              uint32_t valid, int64_t condition, int conditionOp, int64_t* p, uint32_t** codes) {
    uint32_t* k = *codes;
    const int lf = pair->leftFirst, rf = pair->rightFirst;
    const uint64_t lm = pair->leftMask, rm = pair->rightMask;
    int64_t lastLeft = pair->left, lastRight = pair->right;
    const ConditionSides sides(conditionOp);
    for (int c = 0; c < got; ++c) {
        uint64_t bits;
        // Takes the first 8 state bytes, so both fields have to lie within channels 0 to 63;
        // evaluateChanges() checks this before it chooses this loop.
        memcpy(&bits, states[c], sizeof bits);
        const int64_t a = int64_t((bits >> lf) & lm);
        const int64_t b = int64_t((bits >> rf) & rm);
        // The XORs are both 0 when neither operand moved. The state may have changed on a channel
        // that belongs to no operand bits, and that makes no new result.
        if (!(uint64_t(a ^ lastLeft) | uint64_t(b ^ lastRight)))
            continue;
        lastLeft = a;
        lastRight = b;
        int64_t value;
        // Op is a template constant, so the operator is settled at compile time for each instance.
        const uint32_t status = operateIndex(Op, a, b, mode, &value);
        const int64_t at = positions[c];
        p[0] = at;
        p[1] = at;
        p[2] = at;
        k[0] = batchStatusWord(status, value, valid, condition, sides);
        k[1] = uint32_t(uint64_t(value) >> 32);
        k[2] = uint32_t(uint64_t(value));
        p += 3;
        k += 3;
    }
    // The last values go back to the caller, as the next batch has to compare its first state with
    // them.
    pair->left = lastLeft;
    pair->right = lastRight;
    *codes = k;
    return p;
}

using FieldPairLoop = int64_t* (*)(const int64_t*, const uint8_t (*)[16], int, FieldPair*, int, uint32_t,
                                   int64_t, int, int64_t*, uint32_t**);
// Indexed by the operator's number, so the order must stay that of kOperatorTexts.
const FieldPairLoop kFieldPairLoops[12] = {&fieldPairLoop<0>, &fieldPairLoop<1>,  &fieldPairLoop<2>,
                                           &fieldPairLoop<3>, &fieldPairLoop<4>,  &fieldPairLoop<5>,
                                           &fieldPairLoop<6>, &fieldPairLoop<7>,  &fieldPairLoop<8>,
                                           &fieldPairLoop<9>, &fieldPairLoop<10>, &fieldPairLoop<11>};

// One operation over a batch's columns of operands, for one operator.
template <int Op>
__attribute__((flatten)) void stepColumns(const int64_t* a, const int64_t* b, int64_t* out, uint32_t* status,
                                          int n, int mode) {
    for (int i = 0; i < n; ++i) {
        int64_t v;
        // Each step overwrites the statuses of the step before, so the outermost operation's
        // remain at the end.
        status[i] = operateIndex(Op, a[i], b[i], mode, &v);
        out[i] = v;
    }
}

using StepColumns = void (*)(const int64_t*, const int64_t*, int64_t*, uint32_t*, int, int);
const StepColumns kStepColumns[12] = {&stepColumns<0>, &stepColumns<1>, &stepColumns<2>,  &stepColumns<3>,
                                      &stepColumns<4>, &stepColumns<5>, &stepColumns<6>,  &stepColumns<7>,
                                      &stepColumns<8>, &stepColumns<9>, &stepColumns<10>, &stepColumns<11>};

} // namespace

// A batch of the commonest formula: one operation on two fields of the low
// state word, straight from the two values. Out of line, so that the
// general walk keeps its registers. Returns the next position slot.
int64_t* CVkMath::twoFieldBatch(const int64_t* positions, const uint8_t (*states)[16], int got,
                                const FieldRead* fields, const Step& step, int64_t* last, int mode,
                                uint32_t valid, int64_t condition, int conditionOp, int64_t* p,
                                uint32_t** codes) {
    // The fields may stand in the other order than the step's sides; for subtraction, division and
    // shifts the left one must really be the left operand.
    const bool swapped = step.left != fields[0].operand;
    const FieldRead& l = fields[swapped ? 1 : 0];
    const FieldRead& r = fields[swapped ? 0 : 1];
    FieldPair pair{l.first, r.first, l.mask, r.mask, last[l.operand], last[r.operand]};
    // An operator outside the table makes results of 0, as the general walk does.
    const FieldPairLoop loop = step.op >= 0 && step.op < 12 ? kFieldPairLoops[step.op] : &fieldPairLoop<-1>;
    p = loop(positions, states, got, &pair, mode, valid, condition, conditionOp, p, codes);
    last[l.operand] = pair.left;
    last[r.operand] = pair.right;
    return p;
}

// Handles the changes after the range start, in batches of up to 256. One operation on two low
// fields goes to twoFieldBatch(), other formulas gather changed values in columns, and a stream
// that offers no room gets its items one by one. All three append the same triples. Returns false
// when the progress reports a stop.
bool CVkMath::evaluateChanges(paSampleCursor& cursor) {
    DecodeDataSetting* context = cursor.context();
    paProgress progress(context, cursor.rangeStart(), cursor.rangeEnd(), 0);
    // The walk's state in locals: the operands' last values, how they are
    // read and the operations, so the loop keeps them in registers.
    const int nv = int(m_values.size());
    int64_t last[4] = {0, 0, 0, 0};
    // Starts from the values read at the range start, for which evaluate() has already written a
    // result; a first change is thus measured against that result.
    for (int i = 0; i < nv; ++i)
        last[i] = m_values[size_t(i)];
    FieldRead fields[4];
    const int nf = int(m_fields.size());
    // Fields in the state's first 64 channels are read from one word.
    bool low = true;
    for (int i = 0; i < nf; ++i) {
        fields[i] = m_fields[size_t(i)];
        // 64 minus the leading zeros is the field's width, and the | 1 avoids a count on 0, which
        // is undefined. A field of 4 bits at channel 60 ends at 64 and still fits; at channel 61
        // it does not.
        low &= fields[i].first + 64 - __builtin_clzll(fields[i].mask | 1) <= 64;
    }
    const ByteLookup* lookups = m_lookups.data();
    const int nl = int(m_lookups.size());
    const Step* steps = m_steps;
    const int ns = m_stepCount;
    const int mode = m_mode, conditionOp = m_conditionOp;
    const int64_t condition = m_condition;
    const uint32_t valid = kStatusValid + uint32_t(m_width);
    // The common formula: two operands, both fields of the first 64 channels.
    const bool simple = low && nl == 0 && nf == 2 && nv == 2 && ns == 1 && steps[0].left < 2 &&
                        steps[0].right < 2 && steps[0].left != steps[0].right;
    int64_t positions[256];
    uint8_t states[256][16];
    // Slots 0-3 the operands, 4-6 the results.
    int64_t columns[7][256];
    // An operand without channels reads 0 throughout.
    memset(columns, 0, sizeof columns);
    int64_t at[256];
    uint64_t kept[256];
    uint32_t statuses[256];
    for (;;) {
        const int got = cursor.nextChanges(positions, states, 256);
        if (got <= 0)
            break;
        // The last position of the batch stands for all of it, so a stop takes effect between
        // batches.
        if (!progress.update(positions[got - 1]))
            return false;
        // A result is three items; the arrays give room for the batch's at once.
        int64_t* const pos = this->positions.room(3 * int64_t(got));
        uint32_t* const code = pos ? codes.room(3 * int64_t(got)) : nullptr;
        int64_t* p = pos;
        uint32_t* k = code;
        if (simple && p) {
            p = twoFieldBatch(positions, states, got, fields, steps[0], last, mode, valid, condition,
                              conditionOp, p, &k);
            this->positions.commitTo(p);
            codes.commitTo(k);
            continue;
        }
        // The changed values gather in columns, so that each operation runs
        // over the batch in a loop of its own.
        int n = 0;
        if (p && low && nl == 0) {
            // Fields alone: the changes that move a field's bits are kept
            // whole, and each field is cut out of them in a loop of its own.
            uint64_t used = 0, lastBits = 0;
            for (int f = 0; f < nf; ++f) {
                used |= fields[f].mask << fields[f].first;
                lastBits |= uint64_t(last[fields[f].operand]) << fields[f].first;
            }
            for (int c = 0; c < got; ++c) {
                // Each change is written at place n, but n moves on only if a field's bit differs
                // from the state before. A change that does not count is overwritten by the next
                // one, which saves a branch. Bits outside the fields may differ freely, since the
                // mask removes them.
                uint64_t bits;
                memcpy(&bits, states[c], sizeof bits);
                kept[n] = bits;
                at[n] = positions[c];
                n += ((bits ^ lastBits) & used) != 0;
                lastBits = bits;
            }
            for (int f = 0; f < nf; ++f) {
                int64_t* const column = columns[fields[f].operand];
                const int first = fields[f].first;
                const uint64_t mask = fields[f].mask;
                for (int i = 0; i < n; ++i)
                    column[i] = int64_t((kept[i] >> first) & mask);
                // The last state seen serves even if it was not kept, because the fields' bits in
                // it equal those of the last one that was.
                last[fields[f].operand] = int64_t((lastBits >> first) & mask);
            }
        }
        // The case the block above does not cover: a table is needed, or a field reaches beyond
        // channel 63. The values start at 0 because the parts from the tables are OR-ed in.
        for (int c = 0; p && !(low && nl == 0) && c < got; ++c) {
            int64_t held[4] = {0, 0, 0, 0};
            if (low) {
                uint64_t bits;
                memcpy(&bits, states[c], sizeof bits);
                for (int f = 0; f < nf; ++f)
                    held[fields[f].operand] = int64_t((bits >> fields[f].first) & fields[f].mask);
            } else {
                unsigned __int128 all;
                memcpy(&all, states[c], sizeof all);
                for (int f = 0; f < nf; ++f)
                    held[fields[f].operand] = int64_t(uint64_t(all >> fields[f].first) & fields[f].mask);
            }
            for (int l = 0; l < nl; ++l)
                held[lookups[l].operand] |= int64_t(lookups[l].bits[states[c][lookups[l].byte]]);
            const uint64_t changed = uint64_t(held[0] ^ last[0]) | uint64_t(held[1] ^ last[1]) |
                                     uint64_t(held[2] ^ last[2]) | uint64_t(held[3] ^ last[3]);
            if (!changed)
                continue;
            // All four operands are stored, also those that stayed the same, so that one index
            // leads to a complete set of inputs in each column.
            for (int j = 0; j < 4; ++j)
                columns[j][n] = last[j] = held[j];
            at[n++] = positions[c];
        }
        if (p) {
            // From the inside out; an inner failure leaves its 0 in its
            // place, the last status stays.
            if (ns == 0)
                memset(statuses, 0, sizeof(uint32_t) * size_t(n));
            for (int s = 0; s < ns; ++s) {
                const int op = steps[s].op;
                if (op >= 0 && op < 12)
                    kStepColumns[op](columns[steps[s].left], columns[steps[s].right], columns[steps[s].out],
                                     statuses, n, mode);
                else
                    stepColumns<-1>(columns[steps[s].left], columns[steps[s].right], columns[steps[s].out],
                                    statuses, n, mode);
            }
            // The last step wrote the outermost result: slot 4 with one operation, slot 6 with
            // three.
            const int64_t* const result = columns[4 + ns - 1];
            const ConditionSides sides(conditionOp);
            // A result is written for each change of an operand, even when the value comes out the
            // same: 1 + 2 followed by 2 + 1 gives two results of 3.
            for (int i = 0; i < n; ++i) {
                const int64_t value = result[i];
                p[0] = p[1] = p[2] = at[i];
                k[0] = batchStatusWord(statuses[i], value, valid, condition, sides);
                k[1] = uint32_t(uint64_t(value) >> 32);
                k[2] = uint32_t(uint64_t(value));
                p += 3;
                k += 3;
            }
            this->positions.commitTo(p);
            codes.commitTo(k);
            continue;
        }
        // A host stream takes the results one by one.
        for (int c = 0; c < got; ++c) {
            // Holds the same seven slots as the columns, but for a single change: operands first,
            // then the result of each step.
            int64_t held[7] = {0, 0, 0, 0, 0, 0, 0};
            if (low) {
                uint64_t bits;
                memcpy(&bits, states[c], sizeof bits);
                for (int f = 0; f < nf; ++f)
                    held[fields[f].operand] = int64_t((bits >> fields[f].first) & fields[f].mask);
            } else {
                unsigned __int128 all;
                memcpy(&all, states[c], sizeof all);
                for (int f = 0; f < nf; ++f)
                    held[fields[f].operand] = int64_t(uint64_t(all >> fields[f].first) & fields[f].mask);
            }
            for (int l = 0; l < nl; ++l)
                held[lookups[l].operand] |= int64_t(lookups[l].bits[states[c][lookups[l].byte]]);
            // Slots past the operands stay 0 on both sides.
            const uint64_t changed = uint64_t(held[0] ^ last[0]) | uint64_t(held[1] ^ last[1]) |
                                     uint64_t(held[2] ^ last[2]) | uint64_t(held[3] ^ last[3]);
            if (!changed)
                continue;
            last[0] = held[0];
            last[1] = held[1];
            last[2] = held[2];
            last[3] = held[3];
            // The operations as made from the inside out; an inner failure
            // leaves its 0 in its place, the last status stays.
            uint32_t status = 0;
            for (int s = 0; s < ns; ++s)
                status = operateIndex(steps[s].op, held[steps[s].left], held[steps[s].right], mode,
                                      &held[steps[s].out]);
            const int64_t value = held[4 + ns - 1];
            const uint32_t first = mathStatusWord(status, value, valid, condition, conditionOp);
            addItem(positions[c], first);
            addItem(positions[c], uint32_t(uint64_t(value) >> 32));
            addItem(positions[c], uint32_t(uint64_t(value)));
        }
    }
    // Hands the last values back to the object, so m_values matches the end of the walk.
    for (int i = 0; i < nv; ++i)
        m_values[size_t(i)] = last[i];
    return true;
}

// Returns 1 once the end code is written, and 0 when there is no formula or the walk was stopped;
// decode() then empties the arrays.
int CVkMath::evaluate(paSampleCursor& cursor) {
    if (m_formula.nodes.empty())
        return 0;
    const int64_t start = cursor.rangeStart(), end = cursor.rangeEnd();
    // Only the operands' channels can change a value.
    cursor.clearChannels();
    bool anyChannel = false;
    for (const Operand& o : m_operands)
        for (int i = 0; i < o.width; ++i)
            if (o.channels[i] < 128) {
                cursor.addChannel(o.channels[i]);
                anyChannel = true;
            }
    uint8_t state[16] = {};
    // The state at the range start is needed in either case, so readState() fetches it if seek()
    // does not succeed.
    if (!cursor.seek(start, state))
        cursor.readState(start, state);
    // The order matters: readValues() reads through the fields and tables made here,
    // evaluateFormula() needs those values, and flatten() numbers its slots from m_stepCount,
    // which must start at 0.
    buildLookups();
    readValues(state);
    m_stepCount = 0;
    flatten(0);
    uint32_t status;
    int64_t value = evaluateFormula(&status);
    // The first result is written without waiting for a change, so the range has a value from its
    // beginning.
    emitResult(status, value, start);
    // Without a channel below 128 the operands cannot change, so the first result holds for the
    // whole range and the walk is left out.
    if (anyChannel && !evaluateChanges(cursor))
        return 0; // stopped: nothing more is appended
    addItem(end, kEndCode);
    return 1;
}
