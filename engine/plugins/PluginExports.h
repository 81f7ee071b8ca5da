#pragma once
// The C entry points of a decoder plug-in, written once for every plug-in. A
// plug-in describes itself in a PluginExports table (its own values and
// functions) and writes, at file scope, the groups of exports it offers:
//
//   VQ_PLUGIN_INFO_EXPORTS(table)    GetPluginInfo, Analysis
//   VQ_PLUGIN_EXPORTS(table)         the two above and ChannelName,
//                                    DefaultSettings, DataConv, GetReportColumnStr
//   VQ_PLUGIN_QUICKSET_EXPORT(table) GetQuickSetInfo
//   VQ_PLUGIN_MESSAGE_EXPORT()       SetMsgInfo
//   VQ_PLUGIN_NO_DRAWING_EXPORTS()   DeleteNotify and DrawIt without effect
//   VQ_PLUGIN_COMMON_EXPORTS(text)   GetDisplayName, SetMsgInfo and the two above
//   VQ_PLUGIN_DIALOG_EXPORT(Dialog)  ConfigDialog (widgets/plugins/PluginDialogExport.h)
//   VQ_PLUGIN_NO_DIALOG_EXPORT()     ConfigDialog of a plug-in whose dialog is still to come
//   VQ_PLUGIN_STREAM_EXPORTS(Type)   InitProc, DecodeProc, ReportProc (paBuildReport.h)
//   VQ_PLUGIN_GEN2_EXPORTS(table)    the second-generation adapters (Gen2Exports.h)
//
// A group a plug-in does not write is an export it does not have: the host
// binds every one by name and treats a missing one as "not offered". No
// exception leaves an export.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <cstdint>
#include <new>

namespace vqplugin {

struct PluginExports {
    struct Info { // GetPluginInfo
        uint32_t flags;
        uint32_t roleCount;
        int32_t channelCount2;
        const char* name;
        uint32_t* (*columnWidths)(); // null: no table
    } info;
    int32_t (*analysis)(DecodeDataSetting* context);
    // ChannelName: "<channel of the role> <role name>" from `names`, unless the
    // plug-in names its channels itself.
    struct Roles {
        const char* const* names;
        int count;
        int32_t (*channelName)(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
    } roles;
    struct Settings {
        void (*defaults)(DecodeDataSetting* context);
        int32_t (*dataConv)(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
        int32_t (*columns)(DecodeDataSetting* context, char* text, int32_t size);
    } settings;
    struct QuickSet { // GetQuickSetInfo
        uint32_t channels;
        uint32_t level;
        uint64_t rate;
    } quickSet;
};

// Table entries over a plug-in's functions that only read the context.
template <int32_t (*f)(const DecodeDataSetting*, int, char*, int32_t)>
int32_t constChannelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    return f(context, role, text, size);
}
template <int32_t (*f)(const DecodeDataSetting*, char*, int32_t)>
int32_t constColumns(DecodeDataSetting* context, char* text, int32_t size) {
    return f(context, text, size);
}

int32_t exportPluginInfo(const PluginExports& e, PluginInfo* info);
int32_t exportAnalysis(const PluginExports& e, DecodeDataSetting* context);
int32_t exportChannelName(const PluginExports& e, DecodeDataSetting* context, int32_t role, char* text,
                          int32_t size);
int32_t exportDefaultSettings(const PluginExports& e, DecodeDataSetting* context);
int32_t exportDataConv(const PluginExports& e, DecodeDataSetting* context, uint64_t code, char* text,
                       int32_t size);
int32_t exportReportColumns(const PluginExports& e, DecodeDataSetting* context, char* text, int32_t size);
int32_t exportQuickSetInfo(const PluginExports& e, QuickSetInfo* info);
int32_t exportDisplayName(const char* displayName, char* name);

} // namespace vqplugin

#define VQ_PLUGIN_INFO_EXPORTS(table)                                                                        \
    extern "C" VQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfo* info) {                                    \
        return vqplugin::exportPluginInfo(table, info);                                                      \
    }                                                                                                        \
    extern "C" VQ_PLUGIN_EXPORT int32_t Analysis(DecodeDataSetting* context) {                               \
        return vqplugin::exportAnalysis(table, context);                                                     \
    }

#define VQ_PLUGIN_EXPORTS(table)                                                                             \
    VQ_PLUGIN_INFO_EXPORTS(table)                                                                            \
    extern "C" VQ_PLUGIN_EXPORT int32_t ChannelName(DecodeDataSetting* context, int32_t role, char* text,    \
                                                    int32_t size) {                                          \
        return vqplugin::exportChannelName(table, context, role, text, size);                                \
    }                                                                                                        \
    extern "C" VQ_PLUGIN_EXPORT int32_t DefaultSettings(DecodeDataSetting* context) {                        \
        return vqplugin::exportDefaultSettings(table, context);                                              \
    }                                                                                                        \
    extern "C" VQ_PLUGIN_EXPORT int32_t DataConv(DecodeDataSetting* context, uint64_t code, char* text,      \
                                                 int32_t size) {                                             \
        return vqplugin::exportDataConv(table, context, code, text, size);                                   \
    }                                                                                                        \
    extern "C" VQ_PLUGIN_EXPORT int32_t GetReportColumnStr(DecodeDataSetting* context, char* text,           \
                                                           int32_t size) {                                   \
        return vqplugin::exportReportColumns(table, context, text, size);                                    \
    }

#define VQ_PLUGIN_QUICKSET_EXPORT(table)                                                                     \
    extern "C" VQ_PLUGIN_EXPORT int32_t GetQuickSetInfo(QuickSetInfo* info) {                                \
        return vqplugin::exportQuickSetInfo(table, info);                                                    \
    }

// Until a plug-in's settings dialog exists, the host's set-up button tells it
// the dialog was cancelled: the stored settings stay as they are.
#define VQ_PLUGIN_NO_DIALOG_EXPORT()                                                                         \
    extern "C" VQ_PLUGIN_EXPORT void ConfigDialog(DecodeDataSetting* context) {                              \
        if (context && context->size == VQ_DECODE_DATA_SETTING_SIZE)                                         \
            context->dialogResult = VQ_DIALOG_CANCELLED;                                                     \
    }

#define VQ_PLUGIN_MESSAGE_EXPORT()                                                                           \
    extern "C" VQ_PLUGIN_EXPORT void SetMsgInfo(uint32_t type, const void* payload) {                        \
        vqplugin::setMsgInfo(type, payload);                                                                 \
    }

#define VQ_PLUGIN_NO_DRAWING_EXPORTS()                                                                       \
    extern "C" VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {                                   \
        return 1;                                                                                            \
    }                                                                                                        \
    extern "C" VQ_PLUGIN_EXPORT int32_t DrawIt(DecodeDataSetting*, void*, const PluginRect*, int64_t,        \
                                               int64_t) {                                                    \
        return 1;                                                                                            \
    }

#define VQ_PLUGIN_COMMON_EXPORTS(displayName)                                                                \
    extern "C" VQ_PLUGIN_EXPORT int32_t GetDisplayName(char name[32]) {                                      \
        return vqplugin::exportDisplayName(displayName, name);                                               \
    }                                                                                                        \
    VQ_PLUGIN_MESSAGE_EXPORT()                                                                               \
    VQ_PLUGIN_NO_DRAWING_EXPORTS()

// The decoder object of a plug-in: created when the library loads, deleted
// (closing its report section, deleting its spill files) when it unloads. It
// stays null when there was no memory for it, and every export answers as
// failed then: an exception out of a library's constructor would end the host.
#define VQ_PLUGIN_DECODER(Type, name)                                                                        \
    static Type* name = nullptr;                                                                             \
    __attribute__((constructor)) static void name##Create() {                                                \
        try {                                                                                                \
            name = new (std::nothrow) Type;                                                                  \
        } catch (...) {                                                                                      \
            name = nullptr;                                                                                  \
        }                                                                                                    \
    }                                                                                                        \
    __attribute__((destructor)) static void name##Destroy() {                                                \
        delete name;                                                                                         \
        name = nullptr;                                                                                      \
    }
