/*
 * Adapts a decoder's table of callbacks to the calls a host makes. Most adapters copy the host's
 * context into a local parameter block, run a callback on it and copy the block back. Callbacks
 * are optional; a missing one is skipped. The last three functions are building blocks for the
 * callbacks themselves and have no try block, so a throw in them is left to the adapter around the
 * callback.
 */
#include "engine/plugins/Gen2Exports.h"

#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// No exception crosses the C boundary: every adapter catches all and answers
// as for a failed call.
namespace vqplugin {

namespace {
constexpr uint32_t kGen2Flags = 0xDCu;
constexpr int kColumnBuffer = 4096;

// A settings call over the context's parameter block, written back after.
int32_t runOnBlock(void (*call)(DecodeParams*), DecodeDataSetting* context) {
    if (!context)
        return 0;
    try {
        DecodeParams b;
        fromContext(context, &b);
        if (call)
            call(&b);
        // Reached only when the call returned: after a throw the changes made in b are dropped. A
        // null call still copies the block both ways and answers 1.
        toContext(&b, context);
        return 1;
    } catch (...) {
        return 0;
    }
}

// A text export: `fill` writes the text from the context's parameter block
// (and writes the block back); the text then goes to the host's form.
template <typename Fill>
int32_t textExport(DecodeDataSetting* context, char* text, int32_t size, const Fill& fill) {
    // The fill functions store text[0] without a check of their own and rely on this one.
    if (!context || !text || size <= 0)
        return 0;
    try {
        DecodeParams b;
        fromContext(context, &b);
        const int32_t result = fill(b);
        // Runs whatever fill returned, so fill must leave terminated text even when its result is
        // 0.
        convertTextForHost(context, text, size);
        return result;
    } catch (...) {
        return 0;
    }
}
} // namespace

int32_t gen2GetPluginInfo(const Gen2Decoder& d, PluginInfo* info) {
    if (!info)
        return 0;
    try {
        // The host's columnWidths pointer is carried over the memset, which would wipe it. The
        // callback may still replace it, as gen2Info does.
        uint32_t* widths = info->columnWidths;
        memset(info, 0, sizeof *info);
        info->columnWidths = widths;
        info->size = VQ_PLUGIN_INFO_SIZE;
        info->version = VQ_PLUGIN_INTERFACE_VERSION;
        info->flags = kGen2Flags;
        const int32_t roles = d.pluginInfo ? d.pluginInfo(info) : 0;
        info->roleCount = uint32_t(roles);
        return roles;
    } catch (...) {
        return 0;
    }
}

void gen2ConfigDialog(const Gen2Decoder& d, DecodeDataSetting* context) {
    runOnBlock(d.dialog, context);
}

int32_t gen2DefaultSettings(const Gen2Decoder& d, DecodeDataSetting* context) {
    return runOnBlock(d.defaults, context);
}

int32_t gen2Analysis(const Gen2Decoder& d, DecodeDataSetting* context) {
    if (!context)
        return 0;
    try {
        DecodeParams b;
        fromContext(context, &b);
        setCurrentContext(context);
        // Bit 0 cancels before any work. This return leaves the result pointers and settings in
        // the context as they were.
        if (context->stopCheckCallback && (context->stopCheckCallback(nullptr, context, 0) & 1))
            return 0;
        // Cleared before the analysis, so a value left from an earlier run does not carry into
        // this one.
        if (context->abortFlag)
            __atomic_store_n(context->abortFlag, 0, __ATOMIC_RELAXED);
        int64_t* positions = nullptr;
        uint32_t* codes = nullptr;
        const int32_t count = d.analysis ? d.analysis(&b, &positions, &codes) : 0;
        // Only the pointers are handed over, so the decoder's arrays have to stay alive after this
        // function returns.
        context->resultPositions = positions;
        context->resultCodes = codes;
        if (context->reportName[0] && d.report) {
            setCurrentContext(context);
            d.report(&b, positions, codes, count);
        }
        // Written back after the report, so changes made to the block by either callback reach the
        // context.
        toContext(&b, context);
        setProgressWord(context, VQ_PROGRESS_MAX);
        return count;
    } catch (...) {
        return 0;
    }
}

int32_t gen2DataConv(const Gen2Decoder& d, DecodeDataSetting* context, uint64_t codeOrList, char* text,
                     int32_t size) {
    return textExport(context, text, size, [&](DecodeParams& b) {
        setCurrentContext(context);
        DataConvCodeList one = {};
        const DataConvCodeList* list = &one;
        if (context->displayFlags & VQ_DISPLAY_CODE_LIST) {
            // With the code-list flag the 64-bit argument is an address; otherwise its low 32 bits
            // are the one code, wrapped as a list of count 1. A null list skips the callback and
            // gives 0 with empty text.
            list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(codeOrList));
        } else {
            one.count = 1;
            one.codes[0] = uint32_t(codeOrList);
        }
        // -1 stands for no colour chosen: if the callback leaves it alone, colourValid is cleared
        // and the colours of an earlier item do not stay in force.
        int32_t palette = -1;
        text[0] = 0;
        const int32_t result = d.text && list ? d.text(&b, list, text, size, &palette) : 0;
        toContext(&b, context);
        if (palette == -1)
            context->colourValid = 0;
        else
            setItemColours(context, palette);
        return result;
    });
}

int32_t gen2ChannelName(const Gen2Decoder& d, DecodeDataSetting* context, int32_t role, char* text,
                        int32_t size) {
    return textExport(context, text, size, [&](DecodeParams& b) {
        text[0] = 0;
        const int32_t result = d.channelName ? d.channelName(&b, role, text, size) : 0;
        toContext(&b, context);
        return result;
    });
}

int32_t gen2GetQuickSetInfo(const Gen2Decoder& d, QuickSetInfo* info) {
    if (!info)
        return 0;
    try {
        // Saved before quickSet runs, because that callback may overwrite channelCount, whose
        // upper 16 bits carry the host's preset request.
        const uint32_t first = info->channelCount;
        if (d.quickSet)
            d.quickSet(&info->channelCount, &info->level, &info->sampleRate);
        if ((first >> 16) == (VQ_QUICKSET_PRESET >> 16) && d.quickSetExtra) {
            uint32_t value = 0;
            int32_t n = d.quickSetExtra(&value);
            // A callback that answers 9 is cut to 7, so names 0 to 6 are filled. With 0 or less
            // the ext fields stay as the host passed them.
            if (n > 7)
                n = 7;
            if (n >= 1) {
                info->extCount = uint32_t(n);
                info->extValue = value;
                memset(info->extNames, 0, sizeof info->extNames);
                for (int32_t i = 0; i < n; ++i) {
                    const char* name = d.quickSetName ? d.quickSetName(i) : nullptr;
                    if (name)
                        strncpy(info->extNames[i], name, sizeof info->extNames[i]);
                }
            }
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

int32_t gen2GetReportColumnStr(const Gen2Decoder& d, DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    try {
        DecodeParams b;
        fromContext(context, &b);
        std::vector<char> names(kColumnBuffer, 0);
        if (!d.columns || !d.columns(&b, names.data(), kColumnBuffer))
            return 0;
        // Ends the string inside the buffer even if the callback filled all 4096 bytes.
        names.back() = 0;
        // Names "A,B," become "Clock,A,B", and an empty list becomes "Clock", since one trailing
        // comma is dropped below.
        std::string all = "Clock,";
        all += names.data();
        if (!all.empty() && all.back() == ',')
            all.pop_back();
        // Text that does not fit the caller's buffer is no column list at all.
        if (all.size() >= size_t(size)) {
            text[0] = 0;
            return 0;
        }
        memcpy(text, all.c_str(), all.size() + 1);
        convertTextForHost(context, text, size);
        return 1;
    } catch (...) {
        return 0;
    }
}

// With three names, role 1 gives names[1] and role 5 prints the number in roles[5]. A role outside
// 0 to 255 leaves the text untouched, yet the answer is still 1.
int32_t gen2RoleName(const DecodeParams* block, int32_t role, const char* const* names, int32_t count,
                     char* text, int32_t size) {
    if (role >= 0 && role < count)
        copyTextField(text, size_t(size), names[role]);
    else if (role >= 0 && role < 256)
        snprintf(text, size_t(size), "%d", block->roles[role]);
    return 1;
}

bool gen2ColumnList(char* out, int32_t size, const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& c : names)
        all += (all.empty() ? "" : ",") + c;
    // The terminator needs a byte too: ten characters are refused at size 10 and fit at 11. A
    // refused list leaves out unwritten.
    if (!out || size <= 0 || all.size() >= size_t(size))
        return false;
    copyTextField(out, size_t(size), all.c_str());
    return true;
}

int32_t gen2Info(PluginInfo* info, const char* name, uint32_t* columnWidths, int32_t roles) {
    info->channelCount2 = -1;
    copyTextField(info->name, sizeof info->name, name);
    info->columnWidths = columnWidths;
    return roles;
}

} // namespace vqplugin
