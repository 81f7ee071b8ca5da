// Fuel-gauge register tables and formatters of models 0 to 3 (bq27000,
// bq27010, bq27510, bq27541): the register a command address selects, its
// unit and its value.
#include "plugins/hdq/HdqAnalysis.h"

#include "engine/plugins/PluginUtil.h"

#include <cstdio>
#include <cstring>

namespace hdq {

namespace {

// One bit mask of a register byte and the text shown when it is set. Each text ends in "/" because
// the formatted value is a list of pieces ended that way.
struct Flag {
    uint8_t bit;
    const char* text;
};
// Carries the length beside the pointer so that tables of different sizes can hang on a Register
// through one type.
struct FlagTable {
    const Flag* flags;
    int count;
};
// Defines the record array and its FlagTable together, taking the count from the array size so the
// two cannot drift apart. The entries must be variadic, since the commas inside the braces split
// them into separate macro arguments.
#define HDQ_FLAGS(name, ...)                                                                                 \
    const Flag name##Records[] = {__VA_ARGS__};                                                              \
    const FlagTable name = {name##Records, int(sizeof name##Records / sizeof(Flag))};

// The mode tables are chosen in formatRegister() by the control byte sent before the mode byte;
// the final 0 or 1 is the model. Entries run from the high bit down, which is also the order of
// the output.
HDQ_FLAGS(kModeA0, {0x80, "Set GPIEN/"}, {0x40, "Set GPSTAT/"}, {0x20, "Set WRTNAC/"}, {0x10, "Set DONE/"},
          {0x08, "Set PRST/"}, {0x04, "Set POR/"}, {0x02, "Set FRST/"}, {0x01, "Set SHIP/"})
HDQ_FLAGS(kModeA1, {0x80, "Set GPIEN/"}, {0x40, "Set GPSTAT/"}, {0x20, "Set WRTNAC/"}, {0x10, "Set DONE/"},
          {0x08, "Set PRST/"}, {0x04, "Set INIT/"}, {0x02, "Set FRST/"}, {0x01, "Set SHIP/"})
HDQ_FLAGS(kModeB0, {0x80, "Set GPIEN/"}, {0x40, "Set GPSTAT/"}, {0x20, "Set CEO/"}, {0x10, "Set CIO/"},
          {0x04, "Set POR/"})
HDQ_FLAGS(kModeB1, {0x80, "Set GPIEN/"}, {0x40, "Set GPSTAT/"}, {0x20, "Set CEO/"}, {0x10, "Set CIO/"},
          {0x08, "Set WNACCI/"}, {0x04, "Set INIT/"}, {0x02, "Set WRTCYC/"}, {0x01, "Set WRTLMD/"})
HDQ_FLAGS(kFlagsReg, {0x80, "Set CHGS/"}, {0x40, "Set NOACT/"}, {0x20, "Set IMIN/"}, {0x10, "Set CI/"},
          {0x08, "Set CALIP/"}, {0x04, "Set VDQ/"}, {0x02, "Set EDV1/"}, {0x01, "Set EDVF/"})
HDQ_FLAGS(kDmfsd, {0x80, "Set DMF[3]/"}, {0x40, "Set DMF[2]/"}, {0x20, "Set DMF[1]/"}, {0x10, "Set DMF[0]/"},
          {0x08, "Set SD[3]/"}, {0x04, "Set SD[2]/"}, {0x02, "Set SD[1]/"}, {0x01, "Set SD[0]/"})
HDQ_FLAGS(kPkcfg, {0x80, "Set GPIEN/"}, {0x40, "Set QV1/"}, {0x20, "Set QV0/"}, {0x10, "Set BOFF(2)/"},
          {0x08, "Set BOFF(1)/"}, {0x04, "Set BOFF(0)/"}, {0x02, "Set DCFIX/"}, {0x01, "Set TCFIX/"})
HDQ_FLAGS(kDcomp0, {0x80, "Set DCGN[5]/"}, {0x40, "Set DCGN[4]/"}, {0x20, "Set DCGN[3]/"},
          {0x10, "Set DCGN[2]/"}, {0x08, "Set DCGN[1]/"}, {0x04, "Set DCGN[0]/"}, {0x02, "Set DCOFF[1]/"},
          {0x01, "Set DCOFF[0]/"})
HDQ_FLAGS(kDcomp1, {0x80, "Set DCGN[4]/"}, {0x40, "Set DCGN[3]/"}, {0x20, "Set DCGN[2]/"},
          {0x10, "Set DCGN[1]/"}, {0x08, "Set DCGN[0]/"}, {0x04, "Set DCOFF[2]/"}, {0x02, "Set DCOFF[1]/"},
          {0x01, "Set DCOFF[0]/"})
HDQ_FLAGS(kTcomp0, {0x80, "Set TCGN[3]/"}, {0x40, "Set TCGN[2]/"}, {0x20, "Set TCGN[1]/"},
          {0x10, "Set TCGN[0]/"}, {0x08, "Set TOFF[3]/"}, {0x04, "Set TOFF[2]/"}, {0x02, "Set TOFF[1]/"},
          {0x01, "Set TOFF[0]/"})
HDQ_FLAGS(kTcomp1, {0x80, "Set TCGN[4]/"}, {0x40, "Set TCGN[3]/"}, {0x20, "Set TCGN[2]]/"},
          {0x10, "Set TCGN[1]/"}, {0x08, "Set TCGN[0]/"}, {0x04, "Set TOFF[2]/"}, {0x02, "Set TOFF[1]/"},
          {0x01, "Set TOFF[0]/"})
HDQ_FLAGS(kIslcEdvt, {0x40, "Set ISLC[2]/"}, {0x20, "Set ISLC[1]/"}, {0x10, "Set ISLC[0]/"},
          {0x08, "Set EDVT[3]/"}, {0x04, "Set EDVT[2]/"}, {0x02, "Set EDVT[1]/"}, {0x01, "Set EDVT[0]/"})
#undef HDQ_FLAGS

struct WideFlag {
    // The masks reach 0x8000, which the byte in Flag could not hold.
    uint16_t bit;
    const char* text;
};
// Bits without an entry, such as 0x0020 here, still show in the hex value but add no text.
const WideFlag kControlStatus2[] = {{0x4000, "Set FAS/"},    {0x2000, "Set SS/"},     {0x1000, "Set CSV/"},
                                    {0x0800, "Set CCA/"},    {0x0400, "Set BCA/"},    {0x0040, "Set HIBERNATE/"},
                                    {0x0010, "Set SLEEP/"},  {0x0008, "Set LDMD/"},   {0x0004, "Set RUP_DIS/"},
                                    {0x0002, "Set VOK/"},    {0x0001, "Set QEN/"}};
// Has the same bits as the model 2 table, plus 0x8000, 0x0080 and 0x0020.
const WideFlag kControlStatus3[] = {
    {0x8000, "Set SE/"},    {0x4000, "Set FAS/"},       {0x2000, "Set SS/"},        {0x1000, "Set CSV/"},
    {0x0800, "Set CCA/"},   {0x0400, "Set BCA/"},       {0x0080, "Set SHUTDOWN/"},  {0x0040, "Set HIBERNATE/"},
    {0x0020, "Set FULLSLEEP/"}, {0x0010, "Set SLEEP/"}, {0x0008, "Set LDMD/"},      {0x0004, "Set RUP_DIS/"},
    {0x0002, "Set VOK/"},   {0x0001, "Set QEN/"}};

// The code is matched by value, not used as an index, because the lists have gaps.
struct Sub {
    uint8_t code;
    const char* text;
};
// Codes 0x00 and 0x05 matter beyond their names: formatModel23() compares the previous value with
// 0 and 5 to decide how the next read is shown.
const Sub kSub2[] = {{0x00, "CONTROL_STATUS"}, {0x01, "DEVICE_TYPE"},     {0x02, "FW_VERSION"},
                     {0x03, "HW_VERSION"},     {0x04, "DF_CHECKSUM"},     {0x05, "RESET_DATA"},
                     {0x06, "Reserved"},       {0x07, "PREV_MACWRITE"},   {0x08, "CHEM_ID"},
                     {0x09, "BOARD_OFFSET"},   {0x0A, "CC_INT_OFFSET"},   {0x0B, "WRITE_CC_OFFSET"},
                     {0x11, "SET_HIBERNATE"},  {0x12, "CLEAR_HIBERNATE"}, {0x20, "SEALED"},
                     {0x21, "IT_ENABLE"},      {0x22, "IF_CHECKSUM"},     {0x40, "CAL_MODE"},
                     {0x41, "RESET"}};
// Not a superset of the model 2 list: it lacks 0x09 to 0x0B and 0x22, but adds 0x10, 0x13 and
// 0x14.
const Sub kSub3[] = {{0x00, "CONTROL_STATUS"}, {0x01, "DEVICE_TYPE"},    {0x02, "FW_VERSION"},
                     {0x03, "HW_VERSION"},     {0x04, "DF_CHECKSUM"},    {0x05, "RESET_DATA"},
                     {0x06, "Reserved"},       {0x07, "PREV_MACWRITE"},  {0x08, "CHEM_ID"},
                     {0x10, "SET_FULLSLEEP"},  {0x11, "SET_HIBERNATE"},  {0x12, "CLEAR_HIBERNATE"},
                     {0x13, "SET_SHUTDOWN"},   {0x14, "CLEAR_SHUTDOWN"}, {0x20, "SEALED"},
                     {0x21, "IT_ENABLE"},      {0x40, "CAL_MODE"},       {0x41, "RESET"}};

// Subcommands past 0x41 have no name.
template <size_t N> const char* subName(const Sub (&table)[N], uint32_t v) {
    // The full 16-bit value is compared, so one with a high byte, such as 0x0100, matches nothing.
    for (const Sub& e : table)
        if (e.code == v)
            return e.text;
    // With an empty name the caller's "%s(%X)" still shows the number, as in "(100)".
    return "";
}

// The most recent 16-bit value of models 2 and 3, kept across reports.
uint32_t g_lastValue[2] = {0, 0};

// How a complete value becomes text. Models 0 and 1 switch on this; formatModel23() tests only for
// NotApplicable and otherwise goes by the register's width and pattern.
enum class Rule : uint8_t { Decimal, Hex, Flags, Mode, NotApplicable, Character, None };

// What one command address selects. The pattern is used as a printf format with the address as its
// single argument, so it may hold at most one %s and no other conversion. Width 2 marks half of a
// 16-bit register whose low byte is at the even address and high byte at the odd one; width 0
// means no value is shown.
struct Register {
    const char* pattern = "";
    uint8_t width = 0;
    const char* unit = "";
    Rule rule = Rule::Hex;
    const FlagTable* flags = nullptr;
};

struct Model {
    // One slot for each 7-bit address, so a masked address indexes it directly.
    Register regs[128];
    // Replaces the whole record of every address in the range, so a later call wins over an
    // earlier one. Leaving out the flags also clears a table set before.
    void set(int first, int last, const char* pattern, int width, const char* unit, Rule rule,
             const FlagTable* flags = nullptr) {
        // The last address is included.
        for (int a = first; a <= last; ++a)
            regs[a] = {pattern, uint8_t(width), unit, rule, flags};
    }
};

// Fills all 128 addresses. Models 0 and 1 share this base, so a change here also reaches model 1
// wherever fillModel1() does not replace the entry.
void fillModel0(Model& m) {
    // Width 2 at an even address yields no value of its own. The control byte is used one address
    // later, as the previous byte of the mode register.
    m.set(0x00, 0x00, "CTRL(%s)", 2, "N/A", Rule::Mode);
    m.set(0x01, 0x01, "MODE(%s)", 2, "N/A", Rule::Mode);
    m.set(0x02, 0x03, "AR(%s)", 2, "3.57uV", Rule::Decimal);
    m.set(0x04, 0x05, "ARTTE(%s)", 2, "Minutes", Rule::Decimal);
    m.set(0x06, 0x07, "TEMP(%s)", 2, "0.25K", Rule::Decimal);
    m.set(0x08, 0x09, "VOLT(%s)", 2, "mV", Rule::Decimal);
    m.set(0x0A, 0x0A, "FLAGS(%s)", 1, "N/A", Rule::Flags, &kFlagsReg);
    m.set(0x0B, 0x0B, "RSOC(%s)", 1, "%", Rule::Decimal);
    m.set(0x0C, 0x0D, "NAC(%s)", 2, "3.57uVh", Rule::Decimal);
    m.set(0x0E, 0x0F, "CACD(%s)", 2, "3.57uVh", Rule::Decimal);
    m.set(0x10, 0x11, "CACT(%s)", 2, "3.57uVh", Rule::Decimal);
    m.set(0x12, 0x13, "LMD(%s)", 2, "3.57uVh", Rule::Decimal);
    m.set(0x14, 0x15, "AI(%s)", 2, "3.57uV", Rule::Decimal);
    m.set(0x16, 0x17, "TTE(%s)", 2, "Minutes", Rule::Decimal);
    m.set(0x18, 0x19, "TTF(%s)", 2, "Minutes", Rule::Decimal);
    m.set(0x1A, 0x1B, "SI(%s)", 2, "3.57uV", Rule::Decimal);
    m.set(0x1C, 0x1D, "STTE(%s)", 2, "Minutes", Rule::Decimal);
    m.set(0x1E, 0x1F, "MLI(%s)", 2, "3.57uV", Rule::Decimal);
    m.set(0x20, 0x21, "MLTTE(%s)", 2, "Minutes", Rule::Decimal);
    m.set(0x22, 0x23, "SAE(%s)", 2, "29.2uV2h", Rule::Decimal);
    m.set(0x24, 0x25, "AP(%s)", 2, "29.2uV2", Rule::Decimal);
    m.set(0x26, 0x27, "TTECP(%s)", 2, "Minutes", Rule::Decimal);
    m.set(0x28, 0x29, "CYCL(%s)", 2, "Cycles", Rule::Decimal);
    m.set(0x2A, 0x2B, "CYCT(%s)", 2, "Cycles", Rule::Decimal);
    m.set(0x2C, 0x2C, "CSOC(%s)", 1, "%", Rule::Decimal);
    m.set(0x2D, 0x75, "RESERVED(%s)", 1, "N/A", Rule::Hex);
    // Must follow the reserved range above, which covers 0x6E as well and would otherwise
    // overwrite it.
    m.set(0x6E, 0x6E, "EE_EN(%s)", 1, "N/A", Rule::Hex);
    m.set(0x76, 0x76, "ILMD(%s)", 1, "914uVh", Rule::Decimal);
    m.set(0x77, 0x77, "SEDVF(%s)", 1, "N/A", Rule::Hex);
    m.set(0x78, 0x78, "SEDV1(%s)", 1, "N/A", Rule::Hex);
    m.set(0x79, 0x79, "ISLC(%s)", 1, "7.14uV", Rule::Decimal);
    m.set(0x7A, 0x7A, "DMFSD(%s)", 1, "N/A", Rule::Flags, &kDmfsd);
    m.set(0x7B, 0x7B, "TAPER(%s)", 1, "228uV", Rule::Decimal);
    m.set(0x7C, 0x7C, "PKCFG(%s)", 1, "N/A", Rule::Flags, &kPkcfg);
    m.set(0x7D, 0x7D, "IMLC(%s)", 1, "457uV", Rule::Decimal);
    m.set(0x7E, 0x7E, "DCOMP(%s)", 1, "N/A", Rule::Flags, &kDcomp0);
    m.set(0x7F, 0x7F, "TCOMP(%s)", 1, "N/A", Rule::Flags, &kTcomp0);
}

// Model 1 is model 0 with some registers replaced, so the base has to be filled before the lines
// below.
void fillModel1(Model& m) {
    fillModel0(m);
    m.set(0x0E, 0x0F, "LMD(%s)", 2, "3.57uVh", Rule::Decimal);
    m.set(0x10, 0x11, "CAC(%s)", 2, "3.57uVh", Rule::Decimal);
    m.set(0x12, 0x13, "FCAC(%s)", 2, "3.57uVh", Rule::Decimal);
    // Width 1 makes each of the two addresses show its own byte, where model 0 joins them into one
    // 16-bit value.
    m.set(0x1E, 0x1F, "RSVD(%s)", 1, "N/A", Rule::Hex);
    m.set(0x22, 0x25, "RSVD(%s)", 1, "N/A", Rule::Hex);
    m.set(0x20, 0x21, "CEDV(%s)", 2, "mV", Rule::Decimal);
    // Still a 16-bit pair as in model 0, but printed in hex: a count of 18 shows as 12.
    m.set(0x2A, 0x2B, "CYCT(%s)", 2, "Cycles", Rule::Hex);
    m.set(0x79, 0x79, "ISLC/EDVT(%s)", 1, "N/A", Rule::Flags, &kIslcEdvt);
    m.set(0x7D, 0x7D, "GAF/DEDV(%s)", 1, "N/A", Rule::Flags, &kPkcfg);
    m.set(0x7E, 0x7E, "DCOMP(%s)", 1, "N/A", Rule::Flags, &kDcomp1);
    m.set(0x7F, 0x7F, "TCOMP(%s)", 1, "N/A", Rule::Flags, &kTcomp1);
}

// Both models share 0x00 to 0x2D apart from two units, then part ways. The pattern texts are more
// than labels: formatModel23() searches them for "Reserved" and "DeviceName", so rewording one can
// change how its value is shown.
void fillModel23(Model& m, bool model3) {
    const Rule na = Rule::NotApplicable, dec = Rule::Decimal;
    m.set(0x00, 0x01, "Control(%s)", 2, "N/A", na);
    m.set(0x02, 0x03, "AtRate(%s)", 2, "mA", dec);
    m.set(0x04, 0x05, "AtRateTimeToEmpty(%s)", 2, "Minutes", dec);
    m.set(0x06, 0x07, "Temperature(%s)", 2, "0.1K", dec);
    m.set(0x08, 0x09, "Voltage(%s)", 2, "mV", dec);
    m.set(0x0A, 0x0B, "Flags(%s)", 2, "N/A", na);
    m.set(0x0C, 0x0D, "NominalAvailableCapacity(%s)", 2, "mAh", dec);
    m.set(0x0E, 0x0F, "FullAvailableCapacity(%s)", 2, "mAh", dec);
    m.set(0x10, 0x11, "RemainingCapacity(%s)", 2, "mAh", dec);
    m.set(0x12, 0x13, "FullChargeCapacity(%s)", 2, "mAh", dec);
    m.set(0x14, 0x15, "AverageCurrent(%s)", 2, "mA", dec);
    m.set(0x16, 0x17, "TimeToEmpty(%s)", 2, "Minutes", dec);
    m.set(0x18, 0x19, "TimeToFull(%s)", 2, "Minutes", dec);
    m.set(0x1A, 0x1B, "StandbyCurrent(%s)", 2, "mA", dec);
    m.set(0x1C, 0x1D, "StandbyTimeToEmpty(%s)", 2, "Minutes", dec);
    m.set(0x1E, 0x1F, "MaxLoadCurrent(%s)", 2, "mA", dec);
    m.set(0x20, 0x21, "MaxLoadTimeToEmpty(%s)", 2, "Minutes", dec);
    m.set(0x22, 0x23, "AvailableEnergy(%s)", 2, model3 ? "10 mWhr" : "mWhr", dec);
    m.set(0x24, 0x25, "AveragePower(%s)", 2, model3 ? "10 mW" : "mW", dec);
    m.set(0x26, 0x27, "TTEatConstantPower(%s)", 2, "Minutes", dec);
    m.set(0x28, 0x29, "Reserved(%s)", 2, "N/A", na);
    m.set(0x2A, 0x2B, "CycleCount(%s)", 2, "Count", dec);
    m.set(0x2C, 0x2D, "StateOfCharge(%s)", 2, "%", dec);
    if (!model3) {
        m.set(0x2E, 0x2F, "Reserved(%s)", 2, "N/A", na);
        // With width 0 the address is still named, but no value is made for it.
        m.set(0x30, 0x33, "Reserved(%s)", 0, "N/A", Rule::None);
        m.set(0x34, 0x37, "Reserved(%s)", 2, "N/A", na);
        m.set(0x38, 0x39, "Reserved(%s)", 1, "N/A", Rule::Hex);
        m.set(0x3A, 0x3D, "Reserved(%s)", 2, "N/A", na);
        m.set(0x3E, 0x7D, "Reserved(%s)", 1, "N/A", Rule::Hex);
        m.set(0x7E, 0x7E, "Reserved(%s)", 0, "N/A", Rule::None);
        m.set(0x7F, 0x7F, "", 0, "N/A", Rule::None);
        return;
    }
    // An empty pattern leaves the name empty too, and width 0 gives no value.
    m.set(0x2E, 0x33, "", 0, "", Rule::None);
    m.set(0x34, 0x3B, "Reserved(%s)", 1, "N/A", Rule::Hex);
    m.set(0x3C, 0x3D, "DesignCapacity(%s)", 2, "mAh", dec);
    m.set(0x3E, 0x3E, "DataFlashClass(%s)", 1, "N/A", Rule::Hex);
    m.set(0x3F, 0x3F, "DataFlashBlock(%s)", 1, "N/A", Rule::Hex);
    m.set(0x40, 0x53, "BlockData/Authenticate(%s)", 1, "N/A", Rule::Hex);
    m.set(0x54, 0x54, "BlockData/AuthenticateCheckSum(%s)", 1, "N/A", Rule::Hex);
    m.set(0x55, 0x5F, "BlockData(%s)", 1, "N/A", Rule::Hex);
    m.set(0x60, 0x60, "BlockDataCheckSum(%s)", 1, "N/A", Rule::Hex);
    m.set(0x61, 0x61, "BlockDataControl(%s)", 1, "N/A", Rule::Hex);
    m.set(0x62, 0x62, "DeviceNameLength(%s)", 1, "N/A", Rule::Character);
    m.set(0x63, 0x69, "DeviceName(%s)", 1, "N/A", Rule::Character);
    m.set(0x6A, 0x7E, "Reserved(%s)", 1, "N/A", Rule::Hex);
    m.set(0x7F, 0x7F, "", 0, "N/A", Rule::None);
}

// The array index is the model number that formatRegister() receives.
struct Models {
    Model m[4];
    Models() {
        fillModel0(m[0]);
        fillModel1(m[1]);
        fillModel23(m[2], false);
        fillModel23(m[3], true);
    }
};
// The tables are built on the first call and stay constant afterwards; the returned reference is
// valid until the program ends.
const Models& models() {
    static const Models all;
    return all;
}

// Adds the text of each set bit to what is already in the buffer, so the buffer must hold a
// terminated string. With kFlagsReg, 0x81 appends "Set CHGS/Set EDVF/".
void appendFlags(char* out, size_t size, const FlagTable* table, uint32_t value) {
    // A mode byte after an unknown control byte arrives here without a table and keeps just its
    // hex value.
    if (!table)
        return;
    for (int k = 0; k < table->count; ++k)
        if (value & table->flags[k].bit)
            strncat(out, table->flags[k].text, size - strlen(out) - 1);
}

// Formats one data byte for models 2 and 3. How a NotApplicable register reads depends on the
// 16-bit value completed before it, so calls must follow the order of the bus traffic.
bool formatModel23(int model, const Register& r, uint32_t address, uint32_t previous, uint32_t current,
                   char* value, bool read, int* state) {
    // Only the odd address completes a pair; the even one falls through to the end with an empty
    // value and the state unchanged.
    if (r.width == 2 && (address & 1)) {
        // The current byte is the high one: previous 0x34 and current 0x12 give 0x1234, shown as
        // 4660 in a decimal register.
        const uint32_t v = (current & 0xFF) * 256 + (previous & 0xFF);
        // The slot index needs model 2 or 3, which the caller has already checked.
        uint32_t& last = g_lastValue[model - 2];
        // Taken before the slot is overwritten, because the branches below need the older value.
        // Every completed pair updates the slot, read or written and whatever its register. It
        // starts at 0, so a read with nothing before it is treated as following subcommand 0.
        const uint32_t before = last;
        last = v;
        *state = 2;
        if (r.rule != Rule::NotApplicable) {
            snprintf(value, 256, "%u", v);
            return true;
        }
        // A written value is a subcommand and is shown by name with its number: 0x0021 gives
        // "IT_ENABLE(21)".
        if (!read) {
            snprintf(value, 256, "%s(%X)", model == 2 ? subName(kSub2, v) : subName(kSub3, v), v);
            return true;
        }
        // After any value other than 0 or 5 the meaning of the answer is not known here, so it
        // stays plain hex.
        if (strstr(r.pattern, "Reserved") || (before != 0 && before != 5)) {
            snprintf(value, 256, "%X", v);
            return true;
        }
        // After subcommand 5 the two bytes are separate counters: 0x0203 gives "203/Full
        // resets:3/Partial resets:2". False tells the caller to treat the text as a list.
        if (before == 5) {
            snprintf(value, 256, "%X/Full resets:%X/Partial resets:%X", v, v & 0xFF, v >> 8);
            return false;
        }
        // Reached only when the previous value was 0, so the word is decoded as control status.
        // For model 2, 0x6001 gives "6001/Set FAS/Set SS/Set QEN/".
        snprintf(value, 256, "%X/", v);
        int set = 0;
        const WideFlag* table = model == 2 ? kControlStatus2 : kControlStatus3;
        const int count = model == 2 ? int(sizeof kControlStatus2 / sizeof(WideFlag))
                                     : int(sizeof kControlStatus3 / sizeof(WideFlag));
        for (int k = 0; k < count; ++k)
            if (v & table[k].bit) {
                // The limit of 255 leaves room for the terminator in the 256-byte buffer.
                strncat(value, table[k].text, 255 - strlen(value));
                ++set;
            }
        // The text counts as a list from two flags on; with one or none the result is true, though
        // the text still contains its slashes.
        return set < 2;
    }
    // Must come before the width test, since these registers are one byte wide and would otherwise
    // be shown in hex. The choice rests on the pattern text, not on Rule::Character.
    if (strstr(r.pattern, "DeviceName")) {
        vqplugin::asciiValueText(value, 256, current & 0xFF, vqplugin::asciiNameTable());
        strncat(value, "/", 255 - strlen(value));
        return false;
    }
    if (r.width == 1) {
        // Left open: a byte register shows its byte in hex.
        snprintf(value, 256, "%X", current & 0xFF);
        *state = 2;
    }
    // Also the way out for the low byte of a pair and for registers of width 0, both with an empty
    // value.
    return true;
}

} // namespace

bool formatRegister(int model, uint32_t address, uint32_t previous, uint32_t current, char* value, char* unit,
                    uint32_t radix, bool read, int* state) {
    (void)read;
    // Both outputs are cleared first, so each early return leaves valid empty strings.
    value[0] = 0;
    unit[0] = 0;
    // Only models 0 to 3 have tables. Any other number returns empty texts instead of indexing
    // past the array.
    if (model < 0 || model > 3)
        return true;
    // The mask drops everything above the 7-bit address and keeps the index inside the table.
    const Register& r = models().m[model].regs[address & 0x7F];
    if (*state == 0) {
        char a[24];
        vqplugin::formatValueAscii(0, address & 0x7F, radix, 8, a, sizeof a);
        snprintf(value, 256, r.pattern, a);
        return true;
    }
    // Written before it is known whether this byte completes a value, so the unit may be set while
    // the value is empty. The buffer needs 16 bytes.
    snprintf(unit, 16, "%s", r.unit);
    if (model >= 2)
        return formatModel23(model, r, address, previous, current, value, read, state);
    // From here on only models 0 and 1 remain. Their result depends on the two bytes passed in and
    // on no earlier call.
    uint32_t v = 0;
    if (r.width == 2 && (address & 1))
        v = (current & 0xFF) * 256 + (previous & 0xFF);
    else if (r.width == 1)
        v = current & 0xFF;
    else
        return true; // the low byte of a 16-bit register, or no value
    *state = 2;
    switch (r.rule) {
    case Rule::Decimal:
        snprintf(value, 256, "%u", v);
        return true;
    case Rule::Hex:
        snprintf(value, 256, "%X", v);
        return true;
    // The hex value leads the list: 0xA0 in the flags register gives "A0/Set CHGS/Set IMIN/".
    case Rule::Flags:
        snprintf(value, 256, "%X/", v);
        appendFlags(value, 256, r.flags, v);
        return false;
    // Only address 0x01 gets this far, as address 0x00 has returned above as a low byte. The two
    // bytes are therefore kept apart as mode and control, and the joined value is not used.
    case Rule::Mode: {
        const uint32_t mode = current & 0xFF, ctrl = previous & 0xFF;
        snprintf(value, 256, "%X/", mode);
        const FlagTable* table = nullptr;
        // The control byte decides what the mode bits mean. For model 1, control 0xC5 with mode
        // 0x01 picks kModeB1 and gives "1/Set WRTLMD/"; for model 0 the same control byte picks no
        // table and leaves "1/".
        if (ctrl == 0xA9)
            table = model == 0 ? &kModeA0 : &kModeA1;
        else if (ctrl == 0x56 || (model == 1 && ctrl == 0xC5))
            table = model == 0 ? &kModeB0 : &kModeB1;
        appendFlags(value, 256, table, mode);
        return false;
    }
    }
    // Reached by rules without a case above, which no register of models 0 and 1 uses.
    return true;
}

} // namespace hdq
