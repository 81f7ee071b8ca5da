#pragma once
// The exports of a second-generation plug-in: each copies the host's context
// into a DecodeParams block, calls the decoder's plain entry point on it and
// copies the block back, so a decoder sees and writes only the block's fields.
// A plug-in fills a Gen2Decoder with its entry points and writes
// VQ_PLUGIN_GEN2_EXPORTS(table) once at file scope.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace vqplugin {

struct Gen2Decoder {
    // Fills channelCount2, name and columnWidths; returns the role count.
    int32_t (*pluginInfo)(PluginInfo* info);
    void (*dialog)(DecodeParams* block);
    void (*defaults)(DecodeParams* block);
    // Decodes; returns the item count and its two result arrays.
    int32_t (*analysis)(DecodeParams* block, int64_t** positions, uint32_t** codes);
    void (*report)(DecodeParams* block, int64_t* positions, uint32_t* codes, int32_t count);
    // The text of the items in `list`; *palette = the colour index or -1.
    int32_t (*text)(DecodeParams* block, const DataConvCodeList* list, char* text, int32_t size,
                    int32_t* palette);
    int32_t (*channelName)(DecodeParams* block, int32_t role, char* text, int32_t size);
    void (*quickSet)(uint32_t* channelCount, uint32_t* level, uint64_t* sampleRate);
    // Optional: the count (1-7) of named quick-set values and the value; a
    // name by index, at most 8 bytes.
    int32_t (*quickSetExtra)(uint32_t* value);
    const char* (*quickSetName)(int32_t index);
    // The column names, comma-separated, into a buffer of `size` bytes.
    bool (*columns)(DecodeParams* block, char* text, int32_t size);
};

int32_t gen2GetPluginInfo(const Gen2Decoder& d, PluginInfo* info);
void gen2ConfigDialog(const Gen2Decoder& d, DecodeDataSetting* context);
int32_t gen2DefaultSettings(const Gen2Decoder& d, DecodeDataSetting* context);
int32_t gen2Analysis(const Gen2Decoder& d, DecodeDataSetting* context);
int32_t gen2DataConv(const Gen2Decoder& d, DecodeDataSetting* context, uint64_t codeOrList, char* text,
                     int32_t size);
int32_t gen2ChannelName(const Gen2Decoder& d, DecodeDataSetting* context, int32_t role, char* text,
                        int32_t size);
int32_t gen2GetQuickSetInfo(const Gen2Decoder& d, QuickSetInfo* info);
int32_t gen2GetReportColumnStr(const Gen2Decoder& d, DecodeDataSetting* context, char* text, int32_t size);

// A channelName entry's text: names[role] for the first `count` roles, the
// channel number of any other role; 1.
int32_t gen2RoleName(const DecodeParams* block, int32_t role, const char* const* names, int32_t count,
                     char* text, int32_t size);
// The channelName entry over a plug-in's table of role names.
template <const char* const* names, int32_t count>
int32_t gen2RoleNames(DecodeParams* block, int32_t role, char* text, int32_t size) {
    return gen2RoleName(block, role, names, count, text, size);
}

// A columns entry's work: the names joined by commas; false, with nothing
// written, when they do not fit in `size` bytes.
bool gen2ColumnList(char* out, int32_t size, const std::vector<std::string>& names);

// A pluginInfo entry's work: no second channel count, the name and the column
// widths; `roles`.
int32_t gen2Info(PluginInfo* info, const char* name, uint32_t* columnWidths, int32_t roles);

// The defaults entry that stands as accepted settings, as after the dialog's
// OK: the plug-in's load(block), and safe on a thread without widgets.
template <void (*load)(DecodeParams*)> void gen2AcceptedDefaults(DecodeParams* block) {
    load(block);
    block->dialogAccepted = 1;
}

// The quickSet entry of fixed values.
template <uint32_t channels, uint32_t level, uint64_t rate>
void gen2QuickSet(uint32_t* channelCount, uint32_t* thresholdLevel, uint64_t* sampleRate) {
    *channelCount = channels;
    *thresholdLevel = level;
    *sampleRate = rate;
}

// Entries of a Gen2Decoder over the plug-in's decoder object (VQ_PLUGIN_DECODER)
// with the result arrays `codes` and `positions` and decode(block),
// buildReport(block) and dataConv(block, code, text, size, colour):
// gen2Decode<&g_decoder>, gen2Report<&g_decoder>, gen2FirstCodeText<&g_decoder>.
template <auto decoder> int32_t gen2Decode(DecodeParams* block, int64_t** positions, uint32_t** codes) {
    auto* d = *decoder;
    if (!d)
        return 0;
    d->codes.reset();
    d->positions.reset();
    d->decode(block);
    d->codes.finish();
    d->positions.finish();
    if (d->codes.failed() || d->positions.failed() || !d->codes.view() || !d->positions.view())
        return 0;
    *positions = d->positions.view();
    *codes = d->codes.view();
    const int64_t n = d->positions.count();
    return n < INT32_MAX ? int32_t(n) : INT32_MAX;
}

// The dialog entry: the plug-in's settings dialog over the block, run modal.
template <class Dialog> void gen2Dialog(DecodeParams* block) {
    Dialog dialog(block);
    dialog.exec();
}

template <auto decoder> void gen2Report(DecodeParams* block, int64_t*, uint32_t*, int32_t) {
    if (*decoder)
        (*decoder)->buildReport(block);
}

// The text of the list's first code.
template <auto decoder>
int32_t gen2FirstCodeText(DecodeParams* block, const DataConvCodeList* list, char* text, int32_t size,
                          int32_t* colour) {
    if (*decoder && list->count > 0)
        (*decoder)->dataConv(block, list->codes[0], text, size, colour);
    return 1;
}

} // namespace vqplugin

#define VQ_PLUGIN_GEN2_EXPORTS(table)                                                                        \
    extern "C" {                                                                                             \
    VQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfo* info) {                                               \
        return vqplugin::gen2GetPluginInfo(table, info);                                                     \
    }                                                                                                        \
    VQ_PLUGIN_EXPORT void ConfigDialog(DecodeDataSetting* context) {                                         \
        vqplugin::gen2ConfigDialog(table, context);                                                          \
    }                                                                                                        \
    VQ_PLUGIN_EXPORT int32_t DefaultSettings(DecodeDataSetting* context) {                                   \
        return vqplugin::gen2DefaultSettings(table, context);                                                \
    }                                                                                                        \
    VQ_PLUGIN_EXPORT int32_t Analysis(DecodeDataSetting* context) {                                          \
        return vqplugin::gen2Analysis(table, context);                                                       \
    }                                                                                                        \
    VQ_PLUGIN_EXPORT int32_t DataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size) { \
        return vqplugin::gen2DataConv(table, context, code, text, size);                                     \
    }                                                                                                        \
    VQ_PLUGIN_EXPORT int32_t ChannelName(DecodeDataSetting* context, int32_t role, char* text,               \
                                         int32_t size) {                                                     \
        return vqplugin::gen2ChannelName(table, context, role, text, size);                                  \
    }                                                                                                        \
    VQ_PLUGIN_EXPORT int32_t GetQuickSetInfo(QuickSetInfo* info) {                                           \
        return vqplugin::gen2GetQuickSetInfo(table, info);                                                   \
    }                                                                                                        \
    VQ_PLUGIN_EXPORT int32_t GetReportColumnStr(DecodeDataSetting* context, char* text, int32_t size) {      \
        return vqplugin::gen2GetReportColumnStr(table, context, text, size);                                 \
    }                                                                                                        \
    }
