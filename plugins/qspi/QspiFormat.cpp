#include "plugins/qspi/QspiFormat.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/qspi/QspiFiles.h"
#include "plugins/qspi/QspiSettings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace qspi {

const char kParamsFileName[] = "QSPI_Params.csv";
const char kDefaultParamsText[] = "[Type],0,\n"
                                  "[Table],Command,Address,Dummy,Data,\n"
                                  "[Color],1,2,3,4,\n"
                                  "\n"
                                  "\n"
                                  "[Name],Read,\n"
                                  "[Cycle],0,0,8,0,\n"
                                  "[Byte Size],1,3,0,End,\n"
                                  "[Width],1,1,1,2\n"
                                  "[SDR/DDR],SDR,SDR,SDR,SDR,";

namespace {

bool validLines(int32_t n) {
    return n == 1 || n == 2 || n == 4 || n == 8;
}

// The form of the header's top three bits.
enum Form { kSingle, kTwoWord, kThreeWord, kCompact };

Form formOf(uint32_t header) {
    if (header & 0x40000000u)
        return (header & 0x20000000u) ? kCompact : kThreeWord;
    return (header & 0x80000000u) ? kTwoWord : kSingle;
}

void copyLabel(char* field, const char* text) {
    // UTF-8 is the code page here: at most 127 bytes, cut on a character boundary.
    vqplugin::copyTextField(field, 128, text);
}

// Steps 4 to 9 of the load, from words that are known to hold a valid block.
bool loadWords(const uint32_t* w, const QSPIUserProfile* profile, FormatTables* t) {
    const uint32_t header = w[kFormatHeaderWord];
    const Form form = formOf(header);
    const int s = int(header & 0x1F) ? int(header & 0x1F) : 1;
    int c = 1;
    if (form != kSingle)
        c = int((header >> 5) & 0x1F) ? int((header >> 5) & 0x1F) : 1;
    if (s > kMaxStages || c > kMaxCommands)
        return false;
    int stageBase = 10;
    switch (form) {
    case kThreeWord:
        if (s + 3 * c + 10 > 31)
            return false;
        break;
    case kCompact:
        if (s > 4 || s + c + 10 > 31)
            return false;
        break;
    case kTwoWord:
        if (10 + 2 * c + s > 27)
            return false;
        stageBase = 10 + 2 * c;
        break;
    case kSingle:
        if (11 + s > 27)
            return false;
        stageBase = 11;
        break;
    }
    t->stageCount = s;
    t->commandCount = c;
    for (int i = 0; i < c; ++i) {
        uint32_t lengths = 0; // the three-word form's byte counts, or the compact word
        switch (form) {
        case kSingle:
            t->hasValue[i] = (header & 0x4000u) != 0;
            t->commandValues[i] = t->hasValue[i] ? w[10] : 0;
            break;
        case kTwoWord:
            t->hasValue[i] = (w[10 + 2 * i] & 0x200u) != 0;
            t->commandValues[i] = w[11 + 2 * i];
            break;
        case kThreeWord:
            t->hasValue[i] = (w[10 + s + 3 * i] & 0x200u) != 0;
            t->commandValues[i] = w[11 + s + 3 * i];
            lengths = w[12 + s + 3 * i];
            break;
        case kCompact:
            lengths = w[10 + s + i];
            t->hasValue[i] = (lengths & 0x200u) != 0;
            t->commandValues[i] = lengths & 0xFF;
            break;
        }
        for (int k = 0; k < s; ++k) {
            const uint32_t sw = w[stageBase + k];
            if (i == 0)
                t->stageColours[k] = int((sw >> 2) & 0xF);
            uint32_t count;
            if (form == kCompact) {
                count = k < 4 ? (lengths >> (10 + 5 * k)) & 0x1F : 0;
                if (count == 31)
                    count = 255;
            } else if (form == kThreeWord) {
                count = k < 4 ? (lengths >> (8 * k)) & 0xFF : 0;
            } else {
                count = (sw >> 14) & 0xFF;
            }
            const uint32_t cycle = (sw >> 6) & 0xFF;
            StageCell& cell = t->cells[i][k];
            const bool perCommand = form == kCompact || form == kThreeWord;
            if (cycle == 254 || count == 254 || (perCommand && count == 0))
                cell.skip = true;
            else if (count == 255)
                cell.end = true;
            else
                cell.bytes = int32_t(count & 0x7F);
            cell.lines = int32_t((sw >> 22) & 0xF);
            if (validLines(cell.lines))
                cell.edges = 8 / cell.lines;
            cell.ddr = (sw >> 26) & 1u;
            cell.mapA = (sw >> 27) & 1u;
            cell.mapB = (sw >> 28) & 1u;
        }
    }
    if ((form == kCompact || form == kThreeWord) && s == 4) {
        bool standard = true;
        for (int k = 0; k < 4; ++k)
            standard = standard && int(w[stageBase + k] & 3u) == k;
        if (standard) {
            for (int k = 0; k < 4; ++k) {
                const uint32_t sw = w[stageBase + k];
                const int cycle = int(int8_t(uint8_t((sw >> 6) & 0xFF)));
                const int lines = int((sw >> 22) & 0xF);
                if (cycle < 1 || !validLines(lines) || cycle * lines != 8)
                    return false;
            }
            int fallbacks = 0;
            for (int i = 0; i < c; ++i) {
                bool ended = false;
                for (int k = 0; k < 4; ++k) {
                    const StageCell& cell = t->cells[i][k];
                    if (ended && !cell.skip && !cell.end)
                        return false;
                    ended = ended || cell.end;
                }
                const StageCell& command = t->cells[i][0];
                if (command.skip || command.end || command.bytes < 1 || command.bytes > 4)
                    return false;
                if (!t->hasValue[i] && (i != c - 1 || ++fallbacks > 1))
                    return false;
                for (int j = 0; j < i; ++j)
                    if (t->hasValue[i] && t->hasValue[j] && t->cells[j][0].bytes == command.bytes &&
                        t->commandValues[j] == t->commandValues[i])
                        return false;
            }
        }
    }
    for (int i = 0; i < c; ++i)
        snprintf(t->commandLabels[i], sizeof t->commandLabels[i], "label_%d", i);
    for (int k = 0; k < s; ++k)
        snprintf(t->stageLabels[k], sizeof t->stageLabels[k], "stage_%d", k);
    if (profile && profile->commandCount == c) {
        for (int i = 0; i < c; ++i)
            copyLabel(t->commandLabels[i], profile->commands[i].reportLabel);
        for (int k = 0; k < s && k < kProfileStages; ++k)
            copyLabel(t->stageLabels[k], profile->stageLabels[k]);
    }
    return true;
}

void readWords(const DecodeDataSetting* context, uint32_t* words) {
    for (int i = 0; i < kWordCount; ++i)
        words[i] = uint32_t(context->settingWords[i]);
}

} // namespace

void setProfileDefaults(QSPIUserProfile* p, int32_t id) {
    static const int32_t colours[4] = {1, 2, 3, 4}, lines[4] = {1, 1, 1, 4}, mappings[4] = {2, 2, 2, 1};
    memset(p, 0, sizeof *p);
    p->enabled = 1;
    p->profileId = id;
    p->commandCount = 1;
    for (int i = 0; i < kMaxCommands; ++i) {
        QSPICommandDef& c = p->commands[i];
        snprintf(c.reportLabel, sizeof c.reportLabel, "label_%d", i);
        snprintf(c.commandBits, sizeof c.commandBits, "8");
        snprintf(c.addressBits, sizeof c.addressBits, "0");
        snprintf(c.dummyBits, sizeof c.dummyBits, "0");
        snprintf(c.dataBits, sizeof c.dataBits, "End");
    }
    for (int k = 0; k < kProfileStages; ++k) {
        snprintf(p->stageLabels[k], sizeof p->stageLabels[k], "stage_%d", k);
        snprintf(p->stageRates[k], sizeof p->stageRates[k], "SDR");
        p->stageColorIds[k] = colours[k];
        p->stageIoLines[k] = lines[k];
        p->stageMappings[k] = mappings[k];
    }
}

void setProfileSetDefaults(QSPIProfileSet* set) {
    memset(set, 0, sizeof *set);
    for (int k = 0; k < kMaxProfiles; ++k)
        setProfileDefaults(&set->profiles[k], k);
}

uint32_t makeStageWord(uint32_t kind, uint32_t colour, uint32_t cycles, uint32_t byteCount, uint32_t lines, bool ddr,
                       bool flag27, bool flag28) {
    return (kind & 3u) | (colour & 15u) << 2 | (cycles & 0xFFu) << 6 | (byteCount & 0xFFu) << 14 |
           (lines & 15u) << 22 | uint32_t(ddr) << 26 | uint32_t(flag27) << 27 | uint32_t(flag28) << 28;
}

int compareNoCase(const char* a, const char* b) {
    if (!a || !b)
        return a == b ? 0 : a ? 1 : -1;
    for (;; ++a, ++b) {
        const int x = tolower(uint8_t(*a)), y = tolower(uint8_t(*b));
        if (x != y || !x)
            return x - y;
    }
}

bool parseUnsignedText(const char* text, int base, uint32_t* out) {
    if (!text || !*text || *text == '-' || !out || base < 2 || base > 16)
        return false;
    uint64_t v = 0;
    const char* p = text;
    int digits = 0;
    for (;; ++p, ++digits) {
        const int c = tolower(uint8_t(*p));
        const int d = isdigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 99;
        if (d >= base)
            break;
        v = v * uint64_t(base) + uint64_t(d);
        if (v > 0xFFFFFFFFull)
            return false;
    }
    while (*p == ' ')
        ++p;
    if (!digits || *p)
        return false;
    *out = uint32_t(v);
    return true;
}

bool isFormatBlockValid(const uint32_t* words) {
    return words && blockValid(words);
}

int bitLengthCode(const char* text) {
    if (!text)
        return -1;
    size_t n = strnlen(text, 16);
    while (n && text[n - 1] == ' ')
        --n;
    if (n == 3 && tolower(uint8_t(text[0])) == 'e' && tolower(uint8_t(text[1])) == 'n' &&
        tolower(uint8_t(text[2])) == 'd')
        return 31;
    if (n == 0 || n > 3)
        return -1;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!isdigit(uint8_t(text[i])))
            return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v <= 240 && v % 8 == 0 ? v / 8 : -1;
}

bool convertProfile(const QSPIUserProfile& p, uint32_t* words) {
    if (p.profileId < 0 || p.profileId > 15 || p.commandCount < 1 || p.commandCount > kMaxCommands)
        return false;
    uint32_t commandWords[kMaxCommands];
    uint64_t values[kMaxCommands];
    int fallbacks = 0;
    for (int i = 0; i < p.commandCount; ++i) {
        const QSPICommandDef& c = p.commands[i];
        const char* lengths[4] = {c.commandBits, c.addressBits, c.dummyBits, c.dataBits};
        int codes[4];
        for (int k = 0; k < 4; ++k) {
            char text[17] = {};
            memcpy(text, lengths[k], 16);
            codes[k] = bitLengthCode(text);
            if (codes[k] < 0)
                return false;
        }
        if (codes[0] == 31 || codes[0] < 1 || codes[0] > 4)
            return false;
        char value[17] = {};
        memcpy(value, c.commandValue, 16);
        const bool has = value[0] != 0;
        values[i] = 0;
        if (!has) {
            if (i != p.commandCount - 1 || ++fallbacks > 1)
                return false;
        } else {
            uint32_t v;
            if (!parseUnsignedText(value, 16, &v) || (codes[0] < 4 && v >> (8 * codes[0])))
                return false;
            values[i] = v;
        }
        for (int j = 0; j < i; ++j) {
            char other[17] = {};
            memcpy(other, p.commands[j].commandValue, 16);
            if (has && other[0] && values[j] == values[i] && (commandWords[j] >> 10 & 31u) == uint32_t(codes[0]))
                return false;
        }
        commandWords[i] = uint32_t(values[i] & 0xFF) | (has ? 0x200u : 0u) | uint32_t(codes[0]) << 10 |
                          uint32_t(codes[1]) << 15 | uint32_t(codes[2]) << 20 | uint32_t(codes[3]) << 25;
    }
    uint32_t stages[kProfileStages];
    for (int k = 0; k < kProfileStages; ++k) {
        const int32_t lines = p.stageIoLines[k], colour = p.stageColorIds[k], mapping = p.stageMappings[k];
        char rate[9] = {};
        memcpy(rate, p.stageRates[k], 8);
        const bool ddr = compareNoCase(rate, "DDR") == 0;
        if (!validLines(lines) || colour < 0 || colour > 15 || mapping < 1 || mapping > 4 ||
            (!ddr && compareNoCase(rate, "SDR") != 0))
            return false;
        stages[k] = makeStageWord(uint32_t(k), uint32_t(colour), uint32_t(8 / lines), 0, uint32_t(lines), ddr,
                                  mapping == 1 || mapping == 3, mapping == 1 || mapping == 4);
    }
    if (!blockValid(words))
        writeBuiltInBlock(words);
    for (int i = kFormatHeaderWord; i < kWordCount; ++i)
        words[i] = 0;
    words[kFormatHeaderWord] = 0xE0000004u | uint32_t(p.commandCount) << 5 | uint32_t(p.profileId) << 10;
    for (int k = 0; k < kProfileStages; ++k)
        words[10 + k] = stages[k];
    for (int i = 0; i < p.commandCount; ++i)
        words[14 + i] = commandWords[i];
    words[31] = blockChecksum(words, 31);
    return true;
}

void profilePath(const DecodeDataSetting* context, char* out) {
    // The first 128 bytes of the settings block's free room between the role
    // channels and the settings words, saved with the label as they are.
    memcpy(out, context->reserved1432, kProfilePathSize);
    out[kProfilePathSize - 1] = 0;
}

void setProfilePath(DecodeDataSetting* context, const char* path) {
    char field[kProfilePathSize] = {};
    if (path)
        vqplugin::copyTextField(field, sizeof field, path);
    memcpy(context->reserved1432, field, sizeof field);
}

bool folderFile(const char* folder, const char* name, char* out, int size) {
    if (!folder || !folder[0] || !out || size <= 0)
        return false;
    const size_t n = strlen(folder);
    const int r = snprintf(out, size_t(size), "%s%s%s", folder, folder[n - 1] == '/' ? "" : "/", name);
    return r > 0 && r < size;
}

bool writeDefaultParamsFile(const char* folder) {
    char path[600];
    if (!folderFile(folder, kParamsFileName, path, sizeof path))
        return false;
    // Created exclusively: a file already there, whatever it holds, is the user's.
    const int fd = vqplugin::createFileUtf8(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return errno == EEXIST;
    const size_t n = sizeof kDefaultParamsText - 1;
    const bool ok = write(fd, kDefaultParamsText, n) == ssize_t(n);
    if (close(fd) != 0 || !ok) {
        // A cut file would stand in for the default from now on.
        unlink(path);
        return false;
    }
    return true;
}

bool loadFormat(DecodeDataSetting* context, const char* workingFolder, FormatTables* tables) {
    if (!context || !tables)
        return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        *tables = FormatTables();
        uint32_t words[kWordCount];
        readWords(context, words);
        char path[kProfilePathSize];
        profilePath(context, path);
        if (path[0]) {
            std::unique_ptr<QSPIProfileSet> set(new QSPIProfileSet);
            const uint32_t active = (uint32_t(context->settingWords[kOptionWord]) >> 22) & 0xF;
            uint32_t copy[kWordCount];
            memcpy(copy, words, sizeof copy);
            if (readProfileSetFile(path, set.get(), nullptr, 0) && set->present[active] &&
                convertProfile(set->profiles[active], copy))
                return loadWords(copy, &set->profiles[active], tables);
        }
        if (blockValid(words))
            return loadWords(words, nullptr, tables);
        char csv[600];
        if (attempt > 0 || !folderFile(workingFolder, kParamsFileName, csv, sizeof csv) ||
            !readParamsFile(csv, reinterpret_cast<uint32_t*>(context->settingWords)))
            return false;
    }
    return false;
}

void hostWorkingFolder(char (&folder)[kWorkingFolderSize]) {
    memset(folder, 0, sizeof folder);
    if (!vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder))
        folder[0] = 0;
    folder[sizeof folder - 1] = 0;
}

bool loadFormat(DecodeDataSetting* context, FormatTables* tables) {
    char folder[kWorkingFolderSize];
    hostWorkingFolder(folder);
    return loadFormat(context, folder, tables);
}

} // namespace qspi
