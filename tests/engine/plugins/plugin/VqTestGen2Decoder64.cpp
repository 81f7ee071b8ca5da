// A second-generation decoder for the framework's tests: one item per change
// of the watched capture (code = level of channel 0), found through the helper
// calls; its report lists one row per item.
#include "engine/plugins/Gen2Exports.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// analysis returns pointers into these two vectors, so they must outlive the call. The pointers
// hold only until the next analysis clears and refills them.
std::vector<int64_t> g_positions;
std::vector<uint32_t> g_codes;
int g_analysisCalls = 0;

int32_t pluginInfo(PluginInfo* info) {
    info->channelCount2 = 1;
    vqplugin::copyTextField(info->name, sizeof info->name, "GEN2");
    return 2;
}

void dialog(vqplugin::DecodeParams* b) {
    b->dialogAccepted = 1;
    b->settingWords[5] = 77;
}

// Sets up two roles on channels 0 and 1, though analysis reads channel 0 whatever the roles say.
void defaults(vqplugin::DecodeParams* b) {
    b->roleCount = 2;
    b->roles[0] = 0;
    b->roles[1] = 1;
    vqplugin::setColourIndex(b, 3, 9);
}

// Fills both vectors in step, so index i names one item in each, and returns their common length.
// If the cursor does not open, the result is 0, the vectors are already empty and the two output
// pointers are left unset.
int32_t analysis(vqplugin::DecodeParams* b, int64_t** positions, uint32_t** codes) {
    ++g_analysisCalls;
    g_positions.clear();
    g_codes.clear();
    if (!vqplugin::cursorOpen(0, int64_t(b->positions[0])))
        return 0;
    uint8_t state[16];
    int64_t pos = 0;
    vqplugin::cursorSeek(&pos, state);
    // The state read by the seek is not stored, so the starting level has no item. Each step the
    // cursor reports becomes one, even if channel 0 kept its level.
    while (vqplugin::cursorNext(&pos, state)) {
        g_positions.push_back(pos);
        g_codes.push_back(state[0] & 1u);
    }
    vqplugin::cursorClose();
    *positions = g_positions.data();
    *codes = g_codes.data();
    return int32_t(g_codes.size());
}

void report(vqplugin::DecodeParams*, int64_t* positions, uint32_t* codes, int32_t count) {
    // A report that did not open is left without a close; past this point reportClose must be
    // reached.
    if (!vqplugin::reportOpen(count, false))
        return;
    vqplugin::reportSetColumnName(0, "Level");
    // The two escaped bytes are the UTF-8 form of an accented e, so the column name is not plain
    // ASCII.
    vqplugin::reportSetColumnName(1, "Caf\xC3\xA9");
    vqplugin::reportSetColourPair(0, 0x000000FFu, 0x00FFFFFFu);
    vqplugin::reportWriteHeader();
    for (int32_t i = 0; i < count; ++i) {
        vqplugin::reportSetTime(positions[i]);
        vqplugin::reportSetCell(0, codes[i] ? "1" : "0");
        vqplugin::reportWriteRow();
    }
    vqplugin::reportClose();
}

int32_t text(vqplugin::DecodeParams*, const DataConvCodeList* list, char* out, int32_t size,
             int32_t* palette) {
    // A list of several codes gets a summary such as "3 items" and leaves the palette untouched;
    // only a single code gets a level text and a palette value.
    if (list->count != 1) {
        snprintf(out, size_t(size), "%d items", list->count);
        return list->count;
    }
    const bool high = list->codes[0] & 1u;
    snprintf(out, size_t(size), high ? "HIGH" : "LOW");
    *palette = high ? 5 : -1;
    return 1;
}

int32_t channelName(vqplugin::DecodeParams* b, int32_t role, char* out, int32_t size) {
    // The mask keeps the index within 0 to 255, so role 256 would read slot 0. The label is CLK
    // for each role but 0.
    snprintf(out, size_t(size), "%s %d", role == 0 ? "DATA" : "CLK", b->roles[role & 255]);
    return 1;
}

void quickSet(uint32_t* channels, uint32_t* level, uint64_t* rate) {
    *channels = 2;
    *level = 3;
    *rate = 50000000;
}

int32_t quickSetExtra(uint32_t* value) {
    *value = 7;
    return 2;
}

const char* quickSetName(int32_t i) {
    return i == 0 ? "FAST" : "VERYLONGNAME";
}

bool columns(vqplugin::DecodeParams*, char* out, int32_t size) {
    snprintf(out, size_t(size), "Level,Note,");
    return true;
}

// The entries are matched by position, so their order must follow the members of Gen2Decoder.
const vqplugin::Gen2Decoder g_table = {pluginInfo,  dialog,   defaults,      analysis,     report, text,
                                       channelName, quickSet, quickSetExtra, quickSetName, columns};

} // namespace

VQ_PLUGIN_GEN2_EXPORTS(g_table)

extern "C" {
VQ_PLUGIN_EXPORT void SetMsgInfo(uint32_t type, const void* payload) {
    vqplugin::setMsgInfo(type, payload);
}
// Test aid: how often the decoder's analysis ran.
VQ_PLUGIN_EXPORT int32_t TestAnalysisCalls(void) {
    return g_analysisCalls;
}
}
