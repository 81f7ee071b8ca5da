/*
 * Answers the host's calls from a plug-in's PluginExports table, so the exported entry points can
 * be plain forwards. The plug-in's own functions run inside guarded; a null entry gives 0 or, for
 * channel names and column widths, a default.
 */
#include "engine/plugins/PluginExports.h"

#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"

namespace vqplugin {

namespace {
// A plug-in function that throws answers as a failed call.
template <class F> int32_t guarded(F f) {
    // The callers are C entry points, so an exception has to end here rather than unwind into the
    // host.
    try {
        return f();
    } catch (...) {
        return 0;
    }
}
} // namespace

int32_t exportPluginInfo(const PluginExports& e, PluginInfo* info) {
    return guarded([&] {
        return fillPluginInfo(info, e.info.flags, e.info.roleCount, e.info.channelCount2, e.info.name,
                              e.info.columnWidths ? e.info.columnWidths() : nullptr);
    });
}

int32_t exportAnalysis(const PluginExports& e, DecodeDataSetting* context) {
    return context && e.analysis ? guarded([&] { return e.analysis(context); }) : 0;
}

int32_t exportChannelName(const PluginExports& e, DecodeDataSetting* context, int32_t role, char* text,
                          int32_t size) {
    return guarded([&] {
        // The plug-in's own function takes precedence; names and count are not read then.
        if (e.roles.channelName)
            return e.roles.channelName(context, role, text, size);
        return channelNameText(context, role, e.roles.names, e.roles.count, text, size);
    });
}

int32_t exportDefaultSettings(const PluginExports& e, DecodeDataSetting* context) {
    if (!context || !e.settings.defaults)
        return 0;
    return guarded([&] {
        // defaults returns nothing, so 1 means it ran to its end; a throw midway gives 0 but
        // leaves its earlier writes in the context.
        e.settings.defaults(context);
        return 1;
    });
}

int32_t exportDataConv(const PluginExports& e, DecodeDataSetting* context, uint64_t code, char* text,
                       int32_t size) {
    return e.settings.dataConv ? guarded([&] { return e.settings.dataConv(context, code, text, size); }) : 0;
}

int32_t exportReportColumns(const PluginExports& e, DecodeDataSetting* context, char* text, int32_t size) {
    return e.settings.columns ? guarded([&] { return e.settings.columns(context, text, size); }) : 0;
}

int32_t exportQuickSetInfo(const PluginExports& e, QuickSetInfo* info) {
    if (!info)
        return 0;
    // Only these three fields are written; the extended part keeps the caller's bytes.
    info->channelCount = e.quickSet.channels;
    info->level = e.quickSet.level;
    info->sampleRate = e.quickSet.rate;
    return 1;
}

int32_t exportDisplayName(const char* displayName, char* name) {
    if (!name)
        return 0;
    // 32 matches the name array GetDisplayName declares.
    copyTextField(name, 32, displayName);
    return 1;
}

} // namespace vqplugin
