/* The decoder plug-in interface shared by the host and every decoder plug-in.
 *
 * Host and plug-ins are built separately, so every record here is a binary
 * contract: sizes and offsets are fixed and checked below. The header is plain
 * C so either side can include it; it needs nothing but the C library. */
#ifndef VQ_PLUGIN_INTERFACE_H
#define VQ_PLUGIN_INTERFACE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define VQ_PLUGIN_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
extern "C" {
#else
#define VQ_PLUGIN_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* Marks a function a plug-in exports to the host (plug-ins build with hidden visibility). */
#define VQ_PLUGIN_EXPORT __attribute__((visibility("default")))

typedef struct DecodeDataSetting DecodeDataSetting;
typedef DecodeDataSetting* LPDecodeDataSetting;

/* Host callbacks; valid only while the host is inside a call to the plug-in. */
/* Levels of all channels at `position` (bit n of the 16-byte mask = channel n);
 * returns the position of the next change, or -1 when none follows. */
typedef int64_t (*SampleStateCallback)(int64_t position, uint8_t state[16]);
/* Optional, 0 where a host has none: the state at `position` as
 * SampleStateCallback gives it; returns the first change after `position` at
 * which a channel of `mask` differs from its level there, or the capture's
 * last change when none does (-1 when none follows). *passed is the first
 * change passed over on the way, -1 when none was. Lets a decoder of a few
 * lines skip the others' changes without a call for each. */
typedef int64_t (*SampleChangeCallback)(int64_t position, const uint8_t mask[16], uint8_t state[16],
                                        int64_t* passed);
/* 1 when there is nothing to decode; the arguments are ignored by the host. */
typedef int32_t (*StopCheckCallback)(void* decoder, DecodeDataSetting* context, int32_t pass);
/* A piece of report text; (NULL, 0) ends the report. Non-zero when taken. */
typedef int32_t (*ReportTextCallback)(const char* text, uint32_t length);

/* Display-flag bits (DecodeDataSetting.displayFlags). */
enum {
    VQ_DISPLAY_GRAY_ENCODE = 1u << 0,
    VQ_DISPLAY_CODE_LIST = 1u << 1,
    VQ_DISPLAY_NOT_EXPANDABLE = 1u << 2,
    VQ_DISPLAY_GRAY_DECODE = 1u << 3,
    VQ_DISPLAY_DSO_CHANNELS = 1u << 8,
    VQ_DISPLAY_NO_ADDRESS_PREFIX = 1u << 10,
    VQ_DISPLAY_GROUPS_FROM_B = 1u << 11,
    VQ_DISPLAY_GROUP_LETTERS = 1u << 12,
    VQ_DISPLAY_PLUGIN_DRAWS = 1u << 15,
    VQ_DISPLAY_UTF8_TEXT = 1u << 17
};

/* Display radix (DecodeDataSetting.displayRadix). */
enum { VQ_RADIX_HEX = 0, VQ_RADIX_DEC = 1, VQ_RADIX_OCT = 2, VQ_RADIX_BIN = 3, VQ_RADIX_ASCII = 4 };

/* PositionTable indexes: 0 buffer tail, then the markers. */
enum {
    VQ_POS_BUFFER_TAIL = 0,
    VQ_POS_TRIGGER = 1,
    VQ_POS_CURSOR_A = 2,
    VQ_POS_CURSOR_B = 3,
    VQ_POS_CURSOR_C = 4,
    VQ_POS_CURSOR_D = 5,
    VQ_POS_CURSOR_E = 6,
    VQ_POS_COUNT = 7
};

enum { VQ_DIALOG_ACCEPTED = 1, VQ_DIALOG_CANCELLED = 2 };

#define VQ_DECODE_DATA_SETTING_SIZE 1952u
#define VQ_PROGRESS_MAX 1000

/* The record the host keeps per decode label and lends to every call. */
struct DecodeDataSetting {
    uint32_t size; /* 1952 */
    uint8_t reserved4[20];
    SampleStateCallback sampleStateCallback;
    StopCheckCallback stopCheckCallback;
    ReportTextCallback reportTextCallback; /* only when PluginInfo flags bit 30 */
    SampleChangeCallback sampleChangeCallback; /* reserved to older hosts, which leave it 0 */
    uint8_t reserved56[24];
    int32_t channelCount;
    uint8_t reserved84[4];
    int64_t sampleCount;
    uint64_t PositionTable[VQ_POS_COUNT];
    uint32_t displayRadix;
    uint32_t displayFlags;
    int32_t roleCount;
    uint8_t reserved164[4];
    uint64_t reserved168; /* carried into the second-generation block */
    uint64_t scopeTable;  /* StackDsoTable*, 0 without an oscilloscope */
    int64_t captureStart;
    int64_t captureEnd; /* 0 = use PositionTable[0] */
    int32_t colourIndex;
    int32_t reserved204; /* the host writes 4 */
    int64_t triggerTime;
    /* Non-zero only while a host runs the plug-in in stream (live) mode through
     * InitProc, DecodeProc and ReportProc; the analyzer itself never sets it. */
    uint64_t streamWord;
    uint8_t reserved224[24];
    int32_t dialogResult;
    int32_t reserved252;
    int64_t sampleRate;
    char reportName[32];
    uint32_t* resultCodes;
    int64_t* resultPositions;
    uint8_t reserved312[12];
    uint32_t textColour;
    uint32_t backColour;
    uint32_t colourValid; /* 24 both colours valid, 0 none */
    uint8_t reserved336[64];
    int32_t reserved400;
    uint16_t settingsFlags; /* start of DecoderSettings */
    uint8_t reserved406[2];
    int32_t roleChannels[256];
    uint8_t reserved1432[256];
    int32_t settingWords[32];
    uint8_t reserved1816[32];
    int32_t progress; /* 0 to 1000, only grows during an Analysis */
    uint8_t reserved1852[4];
    volatile int32_t* abortFlag;
    uint8_t reserved1864[72];
    uint32_t* hostResultCodes;
    int64_t* hostResultPositions;
};

VQ_PLUGIN_STATIC_ASSERT(sizeof(void*) == 8, "the interface is 64-bit only");
VQ_PLUGIN_STATIC_ASSERT(sizeof(DecodeDataSetting) == 1952, "DecodeDataSetting size");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, sampleStateCallback) == 24, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, stopCheckCallback) == 32, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, reportTextCallback) == 40, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, sampleChangeCallback) == 48, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, reserved56) == 56, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, channelCount) == 80, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, sampleCount) == 88, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, PositionTable) == 96, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, displayRadix) == 152, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, displayFlags) == 156, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, roleCount) == 160, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, reserved168) == 168, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, scopeTable) == 176, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, captureStart) == 184, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, captureEnd) == 192, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, colourIndex) == 200, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, reserved204) == 204, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, triggerTime) == 208, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, streamWord) == 216, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, dialogResult) == 248, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, reserved252) == 252, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, sampleRate) == 256, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, reportName) == 264, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, resultCodes) == 296, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, resultPositions) == 304, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, textColour) == 324, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, backColour) == 328, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, colourValid) == 332, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, reserved400) == 400, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, settingsFlags) == 404, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, roleChannels) == 408, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, settingWords) == 1688, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, progress) == 1848, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, abortFlag) == 1856, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, hostResultCodes) == 1936, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(DecodeDataSetting, hostResultPositions) == 1944, "offset");

/* The stacked oscilloscope's last record as the host lends it at +176 of the
 * DecodeDataSetting (scopeTable holds a StackDsoTable*, 0 when no
 * oscilloscope is attached): nine read operations over the host's object,
 * valid while the host is inside a call to the plug-in. */
typedef struct StackDsoTable {
    void* object; /* passed back to every operation */
    double (*sampleInterval)(void* object);                       /* seconds between two samples */
    const void* (*channelSamples)(void* object, int32_t channel); /* raw samples, by sampleFormat */
    int32_t (*recordLength)(void* object, int32_t which);         /* which = 1; 0 no record */
    int64_t (*timeToSampleIndex)(void* object, double seconds);
    double (*channelOffset)(void* object, int32_t channel);
    double (*channelScale)(void* object, int32_t channel);
    double (*channelZeroLevel)(void* object, int32_t channel);
    int32_t (*sampleFormat)(void* object);                  /* 1 one byte, 2 two bytes, else doubles */
    int32_t (*channelEnabled)(void* object, int32_t channel); /* non-zero when usable */
} StackDsoTable;

VQ_PLUGIN_STATIC_ASSERT(sizeof(StackDsoTable) == 80, "StackDsoTable size");
VQ_PLUGIN_STATIC_ASSERT(offsetof(StackDsoTable, sampleInterval) == 8, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(StackDsoTable, channelEnabled) == 72, "offset");

/* PluginInfo flag bits. */
enum {
    VQ_PLUGIN_FLAGS_COMMON = 0x9Cu, /* bits 2, 3, 4 and 7, set by every plug-in */
    VQ_PLUGIN_FLAG_BIT6 = 1u << 6,  /* set by a part of the plug-ins (I2C among them) */
    VQ_PLUGIN_FLAG_REPORT_COLOURS = 1u << 7,
    VQ_PLUGIN_FLAG_REPORT_CALLBACK = 1u << 30
};

#define VQ_PLUGIN_INFO_SIZE 176u
#define VQ_PLUGIN_INTERFACE_VERSION 0x200u

typedef struct PluginInfo {
    uint32_t size;    /* 176 */
    uint32_t version; /* 0x200 */
    uint32_t flags;
    uint32_t roleCount; /* input roles the decoder needs */
    int32_t channelCount2;
    char name[16]; /* short protocol name */
    uint8_t reserved36[4];
    uint32_t* columnWidths; /* ColumnWidthTable, ended by 0 */
    uint8_t reserved48[128];
} PluginInfo;
typedef PluginInfo* LPPluginInfo;

VQ_PLUGIN_STATIC_ASSERT(sizeof(PluginInfo) == 176, "PluginInfo size");
VQ_PLUGIN_STATIC_ASSERT(offsetof(PluginInfo, flags) == 8, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(PluginInfo, roleCount) == 12, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(PluginInfo, channelCount2) == 16, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(PluginInfo, name) == 20, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(PluginInfo, columnWidths) == 40, "offset");

#define VQ_QUICKSET_PRESET 0x96940000u

typedef struct QuickSetInfo {
    uint32_t channelCount;
    uint32_t level;
    uint64_t sampleRate; /* hertz */
    /* extended part, second generation only */
    uint32_t extCount; /* 1 to 7 */
    uint32_t extValue;
    char extNames[7][8];
} QuickSetInfo;

VQ_PLUGIN_STATIC_ASSERT(sizeof(QuickSetInfo) == 80, "QuickSetInfo size");
VQ_PLUGIN_STATIC_ASSERT(offsetof(QuickSetInfo, level) == 4, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(QuickSetInfo, sampleRate) == 8, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(QuickSetInfo, extCount) == 16, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(QuickSetInfo, extValue) == 20, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(QuickSetInfo, extNames) == 24, "offset");

/* Message types of SetMsgInfo (low 16 bits of its first argument; the high 16
 * bits carry the channel of type 5). */
typedef enum MsgInfoType {
    VQ_MSG_WORKING_DIRECTORY = 0,
    VQ_MSG_VALUE_LIST = 2,
    VQ_MSG_CHANNEL_VALUE = 5,
    VQ_MSG_VALUE = 6,
    VQ_MSG_FOUR_VALUES = 7,
    VQ_MSG_CHANNEL_LABEL_TABLE = 8,
    VQ_MSG_VIEWER = 10,
    VQ_MSG_DEVICE_FAMILY = 11,
    VQ_MSG_CAPTURE_TIME = 12
} MsgInfoType;

#define VQ_MSG_VIEWER_TEXT "Zepranost"

#define VQ_CAPTURE_TIME_INFO_SIZE 96u
#define VQ_CAPTURE_TIME_KEPT 88u

typedef struct CaptureTimeInfo {
    uint32_t size; /* 96 as sent; 88 in the plug-in's copy */
    uint8_t reserved4[4];
    uint64_t sampleRate;
    uint64_t psPerSample;
    uint64_t startMs; /* capture start, ms since the epoch, 0 unknown */
    uint64_t firstTimePs;
    uint64_t lastTimePs;
    uint64_t startUs;
    uint64_t endUs;
    uint64_t triggerTimePs;
    uint64_t triggerUs;
    uint64_t firstPosition;
    uint64_t lastPosition; /* not kept by the plug-in */
} CaptureTimeInfo;

VQ_PLUGIN_STATIC_ASSERT(sizeof(CaptureTimeInfo) == 96, "CaptureTimeInfo size");
VQ_PLUGIN_STATIC_ASSERT(offsetof(CaptureTimeInfo, sampleRate) == 8, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(CaptureTimeInfo, startMs) == 24, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(CaptureTimeInfo, startUs) == 48, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(CaptureTimeInfo, triggerTimePs) == 64, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(CaptureTimeInfo, firstPosition) == 80, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(CaptureTimeInfo, lastPosition) == 88, "offset");

/* Kinds of a ChannelLabelTable row. */
enum {
    VQ_LABEL_END = 0,
    VQ_LABEL_SINGLE = 1,
    VQ_LABEL_BUS_FIRST = 2,
    VQ_LABEL_BUS_MIDDLE = 3,
    VQ_LABEL_BUS_LAST = 9999
};

#define VQ_CHANNEL_LABEL_ROWS 256

typedef struct ChannelLabelRow {
    int32_t channel;
    uint8_t reserved4[8];
    char name[32];
    uint8_t reserved44[44];
    int32_t kind;
    uint32_t flags; /* bit 1: left out of operand lists */
    uint8_t reserved96[16];
} ChannelLabelRow;

typedef struct ChannelLabelTable {
    ChannelLabelRow rows[VQ_CHANNEL_LABEL_ROWS];
} ChannelLabelTable;

VQ_PLUGIN_STATIC_ASSERT(sizeof(ChannelLabelRow) == 112, "ChannelLabelRow size");
VQ_PLUGIN_STATIC_ASSERT(offsetof(ChannelLabelRow, name) == 12, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(ChannelLabelRow, kind) == 88, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(ChannelLabelRow, flags) == 92, "offset");
VQ_PLUGIN_STATIC_ASSERT(sizeof(ChannelLabelTable) == 256 * 112, "ChannelLabelTable size");

/* ColumnWidthTable: u32 widths, one per report column after "Clock", ended by 0. */
typedef uint32_t ColumnWidthTable;

/* The code list DataConv receives with VQ_DISPLAY_CODE_LIST. */
typedef struct DataConvCodeList {
    int32_t count; /* at most 31 */
    uint32_t codes[31];
} DataConvCodeList;

/* Drawing rectangle of DrawIt and DrawItQ (a Windows RECT). */
typedef struct PluginRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} PluginRect;
VQ_PLUGIN_STATIC_ASSERT(sizeof(PluginRect) == 16, "PluginRect size");

/* Stream mode: the host's table for InitProc, DecodeProc and ReportProc. Stream
 * 0 carries the i64 positions (element size 8), stream 1 the u32 codes (4). */
typedef struct HostStreamTable {
    void* user;
    int32_t (*declare)(void* user, int32_t stream, int32_t elementSize);
    int32_t (*streamCall)(void* user, int32_t stream);
    int32_t (*reset)(void* user, int32_t stream);
    void* unused4;
    int64_t (*count)(void* user, int32_t stream);
    void* unused6;
    int32_t (*append)(void* user, int32_t stream, const void* element);
    const void* (*last)(void* user, int32_t stream);
} HostStreamTable;
VQ_PLUGIN_STATIC_ASSERT(sizeof(HostStreamTable) == 9 * 8, "HostStreamTable size");

/* Named report sections are POSIX shared memory objects named "/" followed by
 * the report name; the host unlinks one once it has read it. */
#define VQ_REPORT_SECTION_PREFIX "/"

/* Exported functions, as the host binds them by name. A context is the
 * DecodeDataSetting of the label. Window and device-context handles are opaque
 * pointers (a QWidget* and a QPainter* on this platform). */
typedef int32_t (*PFN_GetPluginInfo)(PluginInfo* info);
typedef void (*PFN_SetMsgInfo)(uint32_t type, const void* payload);
typedef int32_t (*PFN_DefaultSettings)(DecodeDataSetting* context);
typedef void (*PFN_ConfigDialog)(DecodeDataSetting* context);
typedef int32_t (*PFN_Analysis)(DecodeDataSetting* context);
/* codeOrList: one u32 code zero-extended, or with VQ_DISPLAY_CODE_LIST the
 * address of a DataConvCodeList. */
typedef int32_t (*PFN_DataConv)(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
typedef int32_t (*PFN_ChannelName)(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
typedef int32_t (*PFN_GetReportColumnStr)(DecodeDataSetting* context, char* text, int32_t size);
typedef int32_t (*PFN_DrawIt)(DecodeDataSetting* context, void* deviceContext, const PluginRect* rect,
                              int64_t from, int64_t to);
typedef int32_t (*PFN_DeleteNotify)(DecodeDataSetting* context);
typedef int32_t (*PFN_GetDisplayName)(char name[32]);
typedef int32_t (*PFN_GetQuickSetInfo)(QuickSetInfo* info);
typedef int32_t (*PFN_DrawItQ)(DecodeDataSetting* context, void* recorder, const PluginRect* rect,
                               int64_t firstSample, int64_t lastSample, int32_t itemCount);
typedef int32_t (*PFN_SearchPattern)(DecodeDataSetting* context);
typedef void (*PFN_ClearDataArray)(void);
typedef int32_t (*PFN_InitProc)(DecodeDataSetting* context, const HostStreamTable* table);
typedef int32_t (*PFN_DecodeProc)(DecodeDataSetting* context, const HostStreamTable* table);
typedef int32_t (*PFN_ReportProc)(DecodeDataSetting* context, const HostStreamTable* table);

#ifdef __cplusplus
}
#endif

#endif /* VQ_PLUGIN_INTERFACE_H */
