/*
 * Maps a PMBus command code, 0 to 0xFF, to its name. The fixed names are kept as short arrays for
 * stretches of consecutive codes, and on first use they are spread into one table with an entry
 * for every code, together with names generated from the code itself. After that a lookup is a
 * single index into a table that no longer changes. The Trigger spelling first looks for a
 * differing name in a separate list and otherwise uses the same table.
 */
#include "engine/protocols/pmbus/PMBusCommandNames.h"

#include <cstdio>

namespace {

// In this and the following arrays the position gives the code: the entry at index i belongs to
// the code in the array's name plus i. Inserting or removing an entry renames all codes after it,
// and the count in kRuns must change with it.
const char* const kNames00[] = {"PAGE",           "OPERATION",   "ON_OFF_CONFIG",
                                "CLEAR_FAULTS",   "PHASE",       "PAGE_PLUS_WRITE",
                                "PAGE_PLUS_READ", "ZONE_CONFIG", "ZONE_ACTIVE"};
const char* const kNames10[] = {"WRITE_PROTECT",
                                "STORE_DEFAULT_ALL",
                                "RESTORE_DEFAULT_ALL",
                                "STORE_DEFAULT_CODE",
                                "RESTORE_DEFAULT_CODE",
                                "STORE_USER_ALL",
                                "RESTORE_USER_ALL",
                                "STORE_USER_CODE",
                                "RESTORE_USER_CODE",
                                "CAPABILITY",
                                "QUERY",
                                "SMBALERT_MASK"};
const char* const kNames20[] = {
    "VOUT_MODE",  "VOUT_COMMAND",     "VOUT_TRIM",          "VOUT_CAL_OFFSET",
    "VOUT_MAX",   "VOUT_MARGIN_HIGH", "VOUT_MARGIN_LOW",    "VOUT_TRANSITION_RATE",
    "VOUT_DROOP", "VOUT_SCALE_LOOP",  "VOUT_SCALE_MONITOR", "VOUT_MIN"};
const char* const kNames30[] = {"COEFFICIENTS",  "POUT_MAX",        "MAX_DUTY",      "FREQUENCY_SWITCH",
                                "POWER_MODE",    "VIN_ON",          "VIN_OFF",       "INTERLEAVE",
                                "IOUT_CAL_GAIN", "IOUT_CAL_OFFSET", "FAN_COFIG_1_2", "FAN_COMMAND_1",
                                "FAN_COMMAND_2", "FAN_CONFIG_3_4",  "FAN_COMMAND_3", "FAN_COMMAND_4"};
const char* const kNames40[] = {
    "VOUT_OV_FAULT_LIMIT",    "VOUT_OV_FAULT_RESPONSE",    "VOUT_OV_WARN_LIMIT",  "VOUT_UV_WARN_LIMIT",
    "VOUT_UV_FAULT_LIMIT",    "VOUT_UV_FAULT_RESPONSE",    "IOUT_OC_FAULT_LIMIT", "IOUT_OC_FAULT_RESPONSE",
    "IOUT_OC_LV_FAULT_LIMIT", "IOUT_OC_LV_FAULT_RESPONSE", "IOUT_OC_WARN_LIMIT",  "IOUT_UC_FAULT_LIMIT",
    "IOUT_UC_FAULT_RESPONSE"};
// Covers 0x4F to 0x66; the code that follows, 0x67, gets its text separately in the Table
// constructor.
const char* const kNames4F[] = {"OT_FAULT_LIMIT",
                                "OT_FAULT_RESPONSE",
                                "OT_WARN_LIMIT",
                                "UT_WARN_LIMIT",
                                "UT_FAULT_LIMIT",
                                "UT_FAULT_RESPONSE",
                                "VIN_OV_FAULT_LIMIT",
                                "VIN_OV_FAULT_RESPONSE",
                                "VIN_OV_WARN_LIMIT",
                                "VIN_UV_WARN_LIMIT",
                                "VIN_UV_FAULT_LIMIT",
                                "VIN_UV_FAULT_RESPONSE",
                                "IIN_OC_FAULT_LIMIT",
                                "IIN_OC_FAULT_RESPONSE",
                                "IIN_OC_WARN_LIMIT",
                                "POWER_GOOD_ON",
                                "POWER_GOOD_OFF",
                                "TON_DELAY",
                                "TON_RISE",
                                "TON_MAX_FAULT_LIMIT",
                                "TON_MAX_FAULT_RESPONSE",
                                "TOFF_DELAY",
                                "TOFF_FALL",
                                "TOFF_MAX_WARN_LIMIT"};
const char* const kNames68[] = {"POUT_OP_FAULT_LIMIT", "POUT_OP_FAULT_RESPONSE", "POUT_OP_WARN_LIMIT",
                                "PIN_OP_WARN_LIMIT"};
const char* const kNames70[] = {"Reserved (Test Input Fuse A)", "Reserved (Test Input Fuse B)",
                                "Reserved (Test Input OR-ing A)", "Reserved (Test Input OR-ing B)",
                                "Reserved (Test Output OR-ing)"};
const char* const kNames78[] = {"STATUS_BYTE",         "STATUS_WORD",        "STATUS_VOUT",    "STATUS_IOUT",
                                "STATUS_INPUT",        "STATUS_TEMPERATURE", "STATUS_CML",     "STATUS_OTHER",
                                "STATUS_MFR_SPECIFIC", "STATUS_FANS_1_2",    "STATUS_FANS_3_4"};
const char* const kNames83[] = {"READ_KWH_IN",        "READ_KWH_OUT",       "READ_KWH_CONFIG",
                                "READ_EIN",           "READ_EOUT",          "READ_VIN",
                                "READ_IIN",           "READ_VCAP",          "READ_VOUT",
                                "READ_IOUT",          "READ_TEMPERATURE_1", "READ_TEMPERATURE_2",
                                "READ_TEMPERATURE_3", "READ_FAN_SPEED_1",   "READ_FAN_SPEED_2",
                                "READ_FAN_SPEED_3",   "READ_FAN_SPEED_4",   "READ_DUTY_CYCLE",
                                "READ_FREQUENCY",     "READ_POUT",          "READ_PIN"};
const char* const kNames98[] = {
    "PMBUS_REVISION",   "MFR_ID",           "MFR_MODEL",           "MFR_REVISION",      "MFR_LOCATION",
    "MFR_DATE",         "MFR_SERIAL",       "APP_PROFILE_SUPPORT", "MFR_VIN_MIN",       "MFR_VIN_MAX",
    "MFR_IIN_MAX",      "MFR_PIN_MAX",      "MFR_VOUT_MIN",        "MFR_VOUT_MAX",      "MFR_IOUT_MAX",
    "MFR_POUT_MAX",     "MFR_TAMBIENT_MAX", "MFR_TAMBIENT_MIN",    "MFR_EFFICIENCY_LL", "MFR_EFFICIENCY_HL",
    "MFR_PIN_ACCURACY", "IC_DEVICE_ID",     "IC_DEVICE_REV"};
const char* const kNamesC0[] = {"MFR_MAX_TEMP_1", "MFR_MAX_TEMP_2", "MFR_MAX_TEMP_3"};

// A stretch of consecutive codes, from first to first + count - 1.
struct Run {
    int first;
    // Must not exceed the length of the array behind names, since the constructor reads that many
    // entries without another check.
    int count;
    const char* const* names;
};
// The runs do not overlap and stay within 0xFF. Codes between them keep the default text: the run
// at 0x40 has 13 names and ends at 0x4C, so 0x4D and 0x4E read "Reserved".
const Run kRuns[] = {{0x00, 9, kNames00},  {0x10, 12, kNames10}, {0x20, 12, kNames20}, {0x30, 16, kNames30},
                     {0x40, 13, kNames40}, {0x4F, 24, kNames4F}, {0x68, 4, kNames68},  {0x70, 5, kNames70},
                     {0x78, 11, kNames78}, {0x83, 21, kNames83}, {0x98, 23, kNames98}, {0xC0, 3, kNamesC0}};

// Some entries of names point into generated of the same object, so a copy of a Table would still
// point into the original; it is therefore handed out by reference.
struct Table {
    // Holds the texts made at run time, one slot per code. The longest, such as "MFR_SPECIFIC_C4",
    // takes 15 characters and a terminator.
    char generated[256][24] = {};
    const char* names[256] = {};
    // Fills in the default first and the particular names afterwards, so every entry is non-null
    // and later steps win over earlier ones.
    Table() {
        for (int c = 0; c < 256; ++c)
            names[c] = "Reserved";
        for (const Run& r : kRuns)
            for (int i = 0; i < r.count; ++i)
                names[r.first + i] = r.names[i];
        names[0x67] = "Reserved (Was Used In Rev. 1.0)";
        // Numbered in decimal from the start of the range: 0xB0 gives "USER_DATA_00" and 0xBF
        // gives "USER_DATA_15".
        for (int c = 0xB0; c <= 0xBF; ++c) {
            snprintf(generated[c], sizeof generated[c], "USER_DATA_%02d", c - 0xB0);
            names[c] = generated[c];
        }
        // Here the suffix is the code itself in hexadecimal, so 0xD0 gives "MFR_SPECIFIC_D0".
        for (int c = 0xC4; c <= 0xFD; ++c) {
            snprintf(generated[c], sizeof generated[c], "MFR_SPECIFIC_%02X", c);
            names[c] = generated[c];
        }
        names[0xFE] = "MFR_SPECIFIC_COMMAND_EXT";
        names[0xFF] = "PMBUS_COMMAND_EXT";
    }
};

// The table is built on the first call, once even with several threads, and lives until the
// program ends, so the returned names stay valid.
const Table& table() {
    static const Table t;
    return t;
}

} // namespace

const char* pmbusCommandName(unsigned code) {
    // Only the low eight bits count, which keeps the index in range: 0x188 is read as 0x88,
    // "READ_VIN".
    return table().names[code & 0xFFu];
}

// Searches the list from the start and takes the first entry with a matching code. A code that is
// not listed falls through to the common name, so the list needs to hold only the names that
// differ.
const char* pmbusCommandName(unsigned code, PMBusSpelling spelling) {
    if (spelling == PMBusSpelling::Trigger)
        for (const PMBusRespelling& r : kPMBusTriggerCommandNames)
            if (unsigned(r.index) == (code & 0xFFu))
                return r.name;
    return pmbusCommandName(code);
}
