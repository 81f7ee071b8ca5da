#pragma once
// The math channel's evaluator: a formula of up to three binary operations
// over capture labels (single channels or buses), evaluated along the
// capture wherever an operand's value changes; each result is a triple of
// codes (status word, high and low 32 bits) at its position, and the run
// ends with one end code at the range end.
#include "engine/plugins/LabelRecords.h"
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <string>
#include <vector>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
struct SettingBoxLayout;
} // namespace vqplugin
class paSampleCursor;

namespace vqmath {

// Settings: the flags word and the settings words.
enum : uint32_t {
    kFlagDialog = 0x01,
    kFlagInvertBitOrder = 0x02,
    kFlagConfigurationList = 0x20,
};
enum { kWordRange = 0, kWordColours = 1, kWordMode = 2, kWordConditionHigh = 3, kWordConditionLow = 4 };
enum ShiftMode { kArithmeticShift = 0, kLogicShift = 1, kRotate = 2, kRotateThroughCarry = 3 };

// Status words; a valid one carries the result width in bits 0-23.
constexpr uint32_t kStatusValid = 0x20000000u;
constexpr uint32_t kStatusConditionMet = 0x04000000u;
constexpr uint32_t kStatusOverflow = 0x10000000u;
constexpr uint32_t kStatusUnderflow = 0x08000000u;
constexpr uint32_t kStatusDivisionByZero = 0x40000000u;
constexpr uint32_t kEndCode = 0x80000000u;

bool addOverflows(int64_t a, int64_t b);
bool addUnderflows(int64_t a, int64_t b);
bool subOverflows(int64_t a, int64_t b);
bool subUnderflows(int64_t a, int64_t b);
bool mulOverflows(int64_t a, int64_t b);
bool mulUnderflows(int64_t a, int64_t b);
bool divOverflows(int64_t a, int64_t b);

// 2^w - 1 (all ones for 64 and more).
uint64_t maxValueOfWidth(int w);
// One operation on a and b; the status, and the value in *out (0 on an error).
uint32_t operate(const char* op, int64_t a, int64_t b, int mode, int64_t* out);
// The width in bits of an operation's result from its operands' widths (at most 64).
int resultWidth(const char* op, int w1, int w2, int mode);
// The user condition: 0 >, 1 >=, 2 =, 3 <, 4 <=; any other is never met.
bool conditionMet(int64_t value, int64_t condition, int op);

// A parsed formula: leaves are operand names, inner nodes operations, node
// 0 the outermost. Empty nodes when the text is not a formula: a name and
// an operator between blanks, either side a name or a formula in
// parentheses, at most three operations.
struct Formula {
    struct Node {
        int op = -1; // index into the twelve operator texts; -1 for a name
        int left = -1, right = -1;
        int operand = -1; // for a name: its index in `names`
    };
    std::vector<Node> nodes;
    std::vector<std::string> names; // in order of appearance, each once
};
Formula parseFormula(const std::string& text);
extern const char* const kOperatorTexts[12];

// An operand bound to its label: width 0 and value 0 when no label has its name.
struct Operand {
    bool bus = false;
    int width = 0;
    uint8_t channels[64] = {};
};
// How a result's value is written: hexadecimal, decimal or binary.
enum Radix { kHex, kDecimal, kBinary };
// DataConv's choice and the report's (they differ when several bits are set).
Radix displayRadix(uint32_t flags);
Radix reportRadix(uint32_t flags);
// A valid result's value of `width` bits: "0x..h" masked to its digits,
// unsigned decimal, or its last `width` bits and 'b'.
// Returns its length; the text ends with a NUL.
constexpr int kValueTextSize = 80;
int formatValue(uint64_t value, int width, Radix radix, char text[kValueTextSize]);
// The DataConv export: a result group (display flag CODE_LIST) or one code.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size);

// The settings, declared once, and the dialog's sections; the indexes the
// dialog's hooks and accessors use.
extern const vqplugin::SettingsDeclaration kSettings;
extern const vqplugin::SettingBoxLayout kSettingsLayout;
enum SettingIndex {
    kSetInvert = 1,
    kSetShift = 2,
    kSetRadix = 3,
    kSetResultColour = 4,
    kSetConditionColour = 5,
    kSetFrom = 6,
    kSetTo = 7,
};
// The settings of a fresh label (DefaultSettings): whole buffer, logic
// shift, colours 4 and 6; the flags stay as they were but for bit 3.
void loadDefaults(DecodeDataSetting* context);
// ChannelName: the role's own name.
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
// GetReportColumnStr: "Clock".
int32_t reportColumns(DecodeDataSetting* context, char* text, int32_t size);
uint32_t* columnWidthTable();

Operand bindOperand(const std::string& name, const std::vector<vqplugin::LabelRecord>& records);
// The operand's value in a 16-byte channel state; a channel past the state reads 0.
int64_t operandValue(const Operand& o, const uint8_t state[16], bool invertBitOrder);

} // namespace vqmath

class CVkMath : public paBuildReport {
public:
    // Finds the formula the settings select and evaluates it over the
    // range of the settings' selectors.
    void decode(DecodeDataSetting* context) override;
    // The earlier file layout does not count the end code.
    int64_t closingItems() const override { return m_fileLayout ? 1 : 0; }
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    // The formula and its operands as found (tests and the later parts).
    bool setFormula(const std::string& text, const std::vector<vqplugin::LabelRecord>& records);
    // Walks the range bound to the cursor, appending triples and the end
    // code. 1 when the walk ran to the end, 0 without a formula or when the
    // host aborted.
    int evaluate(paSampleCursor& cursor);

    // The formula's value for the operands' current values; its status is
    // the outermost operation's.
    int64_t evaluateFormula(uint32_t* status) const;
    int formulaWidth() const { return m_width; }
    const std::string& formulaText() const { return m_text; }

private:
    bool findFormula(DecodeDataSetting* context);
    int64_t nodeValue(int node, uint32_t* status) const;
    int nodeWidth(int node) const;
    void emitResult(uint32_t status, int64_t value, int64_t position);
    // The walk past the range start: a result wherever an operand's value
    // changes. False when the host asked to stop.
    bool evaluateChanges(paSampleCursor& cursor);
    // Each operand's value read from the state a byte at a time.
    void buildLookups();
    bool readValues(const uint8_t state[16]);

    // An operand's bits that one state byte holds, for each value of the byte.
    struct ByteLookup {
        int operand;
        int byte;
        uint64_t bits[256];
    };
    std::vector<ByteLookup> m_lookups;
    // Operands on ascending neighbouring channels in their own order, read
    // as one field of the state: operand, first channel, mask.
    struct FieldRead {
        int operand;
        int first;
        uint64_t mask;
    };
    std::vector<FieldRead> m_fields;
    // The operations in the order they are made (inner ones first): the
    // slots of their operands and result; slots 0-3 hold the operands'
    // values, 4-6 the results.
    struct Step {
        int op, left, right, out;
    };
    Step m_steps[3];
    // A batch of one operation on two fields of the low state word, out of
    // line so that the general walk keeps its registers; the next slots.
    __attribute__((noinline)) static int64_t*
    twoFieldBatch(const int64_t* positions, const uint8_t (*states)[16], int got, const FieldRead* fields,
                  const Step& step, int64_t* last, int mode, uint32_t valid, int64_t condition,
                  int conditionOp, int64_t* p, uint32_t** codes);
    int m_stepCount = 0;
    int flatten(int node);

    DecodeDataSetting* m_context = nullptr;
    vqmath::Formula m_formula;
    std::vector<vqmath::Operand> m_operands;
    std::vector<int64_t> m_values;
    std::string m_text;
    int m_width = 0;
    int m_mode = 1;
    bool m_invert = false;
    int m_conditionOp = 0;
    int64_t m_condition = 0;
    int64_t m_start = 0, m_end = 0;
    bool m_fileLayout = false;
    // The earlier layout's From and To selectors (bits 0-3, 4-7).
    uint32_t m_fileSelectors = 0;
};
