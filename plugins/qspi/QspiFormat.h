#pragma once
// The user-defined transaction format: the profile record a JSON profile set
// holds, its conversion into the compact form of the settings words, and the
// load of whichever form the words hold into the decoder's tables.
#include <cstdint>

struct DecodeDataSetting;

namespace qspi {

constexpr int kMaxProfiles = 16;
constexpr int kMaxCommands = 16;
constexpr int kMaxStages = 16;
constexpr int kProfileStages = 4;

struct QSPICommandDef {
    char reportLabel[64];
    char commandValue[16]; // hexadecimal; empty: the fallback command
    char commandBits[16];  // decimal 0..240 in steps of 8, or "End"
    char addressBits[16];
    char dummyBits[16];
    char dataBits[16];
};

struct QSPIUserProfile {
    uint8_t enabled;
    int32_t profileId;
    int32_t commandCount;
    QSPICommandDef commands[kMaxCommands];
    char stageLabels[kProfileStages][64];
    int32_t stageColorIds[kProfileStages];
    int32_t stageIoLines[kProfileStages];
    char stageRates[kProfileStages][8];
    int32_t stageMappings[kProfileStages];
};

struct QSPIProfileSet {
    int32_t activeProfileId;
    uint8_t present[kMaxProfiles];
    QSPIUserProfile profiles[kMaxProfiles];
};

void setProfileDefaults(QSPIUserProfile* profile, int32_t id);
void setProfileSetDefaults(QSPIProfileSet* set);

// Stage word fields: kind, colour, cycle field, byte count, I/O lines, DDR
// and the two mapping flags (bits 27 and 28).
uint32_t makeStageWord(uint32_t kind, uint32_t colour, uint32_t cycles, uint32_t byteCount, uint32_t lines,
                       bool ddr, bool flag27, bool flag28);
bool isFormatBlockValid(const uint32_t* words);
// 0 for texts equal but for case (two missing texts too).
int compareNoCase(const char* a, const char* b);
// Unsigned in the base, no sign, at least one digit, only blanks after, 32 bits.
bool parseUnsignedText(const char* text, int base, uint32_t* out);

// A bit-length text as a byte count: 0..30, 31 for "End"; -1 when it is not one.
int bitLengthCode(const char* text);
// The profile into the compact form of `words` (32 words, the caller's copy):
// false, with `words` untouched, when the profile does not convert.
bool convertProfile(const QSPIUserProfile& profile, uint32_t* words);

// Stage kinds of a stage word's bits 0-1.
enum StageKind : int { kStageCommand = 0, kStageAddress = 1, kStageDummy = 2, kStageData = 3 };

struct StageCell {
    int32_t bytes = 0; // byte count; 0 with `end` or `skip`
    bool skip = false;
    bool end = false; // until CS goes inactive
    int32_t edges = 0; // clock edges per byte: 8 / lines
    int32_t lines = 0;
    bool ddr = false;
    bool mapA = false, mapB = false;
};

struct FormatTables {
    int stageCount = 0;
    int commandCount = -1;
    char stageLabels[kMaxStages][128] = {};
    int stageColours[kMaxStages] = {};
    char commandLabels[kMaxCommands][128] = {};
    uint32_t commandValues[kMaxCommands] = {};
    bool hasValue[kMaxCommands] = {};
    StageCell cells[kMaxCommands][kMaxStages];
};

// The load before a decode, a report or a column list of the user-defined
// format. A valid profile of `profilePath` with the active id takes the place
// of the words; invalid words read "QSPI_Params.csv" of `workingFolder` into
// the context's words once. False when no valid format results.
bool loadFormat(DecodeDataSetting* context, const char* workingFolder, FormatTables* tables);
// The host's working folder (SetMsgInfo type 0); empty when it has none.
constexpr int kWorkingFolderSize = 264;
void hostWorkingFolder(char (&folder)[kWorkingFolderSize]);
// The same with the host's working folder.
bool loadFormat(DecodeDataSetting* context, FormatTables* tables);

// The JSON profile-set path the editor stores in the settings block; always terminated.
constexpr int kProfilePathSize = 128;
void profilePath(const DecodeDataSetting* context, char* out);
void setProfilePath(DecodeDataSetting* context, const char* path);

extern const char kParamsFileName[];
extern const char kDefaultParamsText[];
// Writes the default "QSPI_Params.csv" into the folder only when no file of
// that name is there; true when one is there afterwards.
bool writeDefaultParamsFile(const char* folder);
// "<folder>/<name>" (the folder may end with '/'); false when there is no folder.
bool folderFile(const char* folder, const char* name, char* out, int size);

} // namespace qspi
