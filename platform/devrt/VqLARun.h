/* Exports of the device runtime library libVqLARunW64.so (simulated instrument).
 *
 * The program never links this library: it loads it by name and resolves every
 * export into a table of function pointers. This header gives those pointers
 * their types and the records the exports fill. C-compatible and light.
 *
 * Conventions: a slot is a connection slot 0..31; an index is an enumeration
 * index (real devices 0..n-1; a negative index names a demo device). Every
 * export accepts a bad slot, an unconnected slot or a null pointer and then
 * answers false, 0 or a negative value without side effects.
 *
 * The simulation reads these environment variables:
 *   VQ_SIM_REAL_DEVICES=N  N simulated real instruments (serials VQSIM0001...)
 *   VQ_SIM_SCENE=file.vcd  the channels replay this VCD instead of the
 *                          built-in scene (I2C, UART, SPI and a counter)
 *   VQ_SIM_FAST=1          LA captures run at host speed (else 0.3 s to 3 s)
 *   VQ_SIM_WORDS=file      the PA read queue hands out these little-endian
 *                          32-bit words instead of the protocol's generator */
#ifndef VQLARUN_H
#define VQLARUN_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#if defined(VQLARUN_BUILD)
#define VQLA_API __attribute__((visibility("default")))
#else
#define VQLA_API
#endif

#define VQLA_SLOT_COUNT 32

/* Model information of one instrument (72 bytes, little-endian). */
typedef struct DEVICE_INFO {
    char modelText[16];   /* info id 3, NUL-terminated */
    char serialText[32];  /* info id 4, NUL-terminated; empty for a demo model */
    int32_t runtimeIndex; /* enumeration index; a demo model: the negated model code */
    int32_t modelCode;    /* info id 18 */
    int32_t reserved;
    int32_t busSpeed;   /* info id 5: 0 unknown, 1 USB 1.1, 2 USB 2.0, 3 USB 3.0 */
    int32_t deviceKind; /* info id 13 */
    int32_t stackable;  /* info id 26: non-zero when the device can be stacked */
} DEVICE_INFO;

/* One entry of a protocol list (paGetInfo ids 2, 17, 21), 24 bytes. The caller
 * zeroes it and puts the entry index in `index`. */
typedef struct DEVICE_PROTOCOL_ENTRY {
    int32_t index;
    char name[16]; /* NUL-terminated */
    int32_t code;
} DEVICE_PROTOCOL_ENTRY;

#ifdef __cplusplus
static_assert(sizeof(DEVICE_INFO) == 72, "DEVICE_INFO is 72 bytes");
static_assert(offsetof(DEVICE_INFO, serialText) == 16, "serial at 16");
static_assert(offsetof(DEVICE_INFO, runtimeIndex) == 48, "runtime index at 48");
static_assert(offsetof(DEVICE_INFO, modelCode) == 52, "model code at 52");
static_assert(offsetof(DEVICE_INFO, busSpeed) == 60, "bus speed at 60");
static_assert(offsetof(DEVICE_INFO, deviceKind) == 64, "device kind at 64");
static_assert(offsetof(DEVICE_INFO, stackable) == 68, "stackable at 68");
static_assert(sizeof(DEVICE_PROTOCOL_ENTRY) == 24, "protocol entry is 24 bytes");
static_assert(offsetof(DEVICE_PROTOCOL_ENTRY, name) == 4, "name at 4");
static_assert(offsetof(DEVICE_PROTOCOL_ENTRY, code) == 20, "code at 20");
static_assert(sizeof(bool) == 1, "bool results are one byte");
#endif

/* Information ids of paDevGetModelInfo (by index) and paGetInfo (by slot). For
 * the text ids `out` points at the text field itself (16 bytes for id 3, 32
 * for id 4); for the others at one int32. */
enum {
    VQLA_INFO_PROTOCOL_COUNT = 1, /* lists: count; the entry id is count id + 1 */
    VQLA_INFO_PROTOCOL_ENTRY = 2,
    VQLA_INFO_MODEL_TEXT = 3,
    VQLA_INFO_SERIAL_TEXT = 4,
    VQLA_INFO_BUS_SPEED = 5,
    VQLA_INFO_PORT_COUNT = 6,
    VQLA_INFO_CHANNELS_PER_PORT = 7,
    VQLA_INFO_MEMORY_MIB = 8,
    VQLA_INFO_MAX_RATE_100MHZ = 9,
    VQLA_INFO_CHANNEL_LIMIT = 10, /* input: rate class in MHz in *out */
    VQLA_INFO_DEVICE_KIND = 13,
    VQLA_INFO_PROTOCOL2_COUNT = 16,
    VQLA_INFO_PROTOCOL2_ENTRY = 17,
    VQLA_INFO_MODEL_CODE = 18,
    VQLA_INFO_TRIGGER_COUNT = 20,
    VQLA_INFO_TRIGGER_ENTRY = 21,
    VQLA_INFO_DOUBLE_WIDTH = 25,
    VQLA_INFO_STACKABLE = 26
};

/* Data-rate detection set-up block, 256 bytes sent with paSendCmd(slot, 1,
 * ...): the 64-bit little-endian word at offset 4 has its top three bits
 * 100, the u16 at offset 20 is 1, bytes 52..115 are 0xFF and the edge mask
 * of stage 0 (u16 at 192) names the measured line; the free-running program
 * (every mask 0, the PWM set-up) is no detection block. The next
 * paInitReadQueue on the slot then hands out detection words of the scene
 * sampled at 200 MHz: bits 31..30 = 10, bits 27..16 the sample periods since
 * the previous word, bits 15..0 the channel levels (masked with
 * paSetChMask). A long gap repeats the last levels. */
#define VQLA_DETECT_BLOCK_SIZE 256
#ifdef __cplusplus
inline bool vqlaIsDetectBlock(const uint8_t* b, size_t n) {
    if (n != VQLA_DETECT_BLOCK_SIZE || (b[11] >> 5) != 4 || b[20] != 1 || b[21] != 0 ||
        (b[192] | b[193]) == 0)
        return false;
    for (int i = 52; i < 116; ++i)
        if (b[i] != 0xFF)
            return false;
    return true;
}
#endif

/* paReadThreadStatus results. */
enum {
    VQLA_READ_IDLE = 0,
    VQLA_READ_PRE_TRIGGER = 1,
    VQLA_READ_WAIT_TRIGGER = 2,
    VQLA_READ_POST_TRIGGER = 3,
    VQLA_READ_DONE = 4,
    VQLA_READ_STOPPED = 5 /* ended early by a stop, or failed (bad scene) */
};

/* ---- The device API (109 names in binding order, then Init and Close) ---- */
VQLA_API void paViewerMode(bool demo);
VQLA_API bool paInit(void);
VQLA_API bool paInitExt(void* mainWindow);
VQLA_API void paClose(void);
VQLA_API int paDevQueryCnt(void);
VQLA_API int paDevQueryCntReChk(void);
VQLA_API int paDevQueryID(int index, void* out);
VQLA_API bool paDevGetModelInfo(int index, int id, void* out, unsigned int family);
VQLA_API bool paIsDevUsed(int index);
VQLA_API bool paConnectDev(int slot, int index, unsigned int family);
VQLA_API bool paConnectDevLA(int slot, int index, unsigned int family);
VQLA_API bool paDisConnectDev(int slot, int flag);
/* 1 connected; negative: not connected or lost (the code a test reported). */
VQLA_API int paIsConnectDev(int slot);
VQLA_API bool paGetInfo(int slot, int id, void* out);
VQLA_API bool paSetInfo(int slot, int id, void* data);
VQLA_API bool paSelectProtocol(int slot, unsigned int code);
VQLA_API bool paSelectProtocolEx(int slot, unsigned int code, int option);
/* mode: the sample rate in hertz for an LA mode code. */
VQLA_API bool paSelectProtocolOC(int slot, unsigned int code, unsigned int mode, int flag, int value);
VQLA_API void paEnableDL_FW(bool on);
VQLA_API bool paRun(int slot);
VQLA_API bool paStop(int slot);
VQLA_API int paRead(int slot, void* buffer, int size);
VQLA_API bool paSendCmd(int slot, int kind, const void* data, int size);
/* Model code of demo model i (0 past the end); writes its 16-byte model text. */
VQLA_API int paQueryDemoModel(int i, void* out, unsigned int family);
VQLA_API bool paSetDemoModel(int slot, int model, unsigned int family);
VQLA_API bool paSetSampleRate(int slot, unsigned int hertz);
VQLA_API bool paSetDSOSampleRate(int slot, unsigned int hertz);
VQLA_API bool paSetTrigIn(int slot, int on);
VQLA_API bool paSetAutoRef(int slot, int on);
VQLA_API bool paEnableLAMode(int slot, int on);
VQLA_API bool paEnablePureLAMode(int slot, int on);
VQLA_API bool paEnableNoPAMode(int slot, int on);
VQLA_API bool paEnableCompress(int slot, int on);
VQLA_API bool paSetTimeOutValue(int slot, int value);
VQLA_API bool paSetBlockSize(int slot, int value);
VQLA_API int laGetStatus(int slot);
VQLA_API int laRead(int slot, void* buffer, int size);
VQLA_API int laReadSRAM(int slot, void* buffer, int size);
VQLA_API int laReadFWInfo(int slot, void* out);
VQLA_API bool laSetTrigPos(int slot, int percent);
VQLA_API bool laSetTrigPosEx(int slot, int percent, int option);
VQLA_API bool laRun(int slot);
VQLA_API bool laStop(int slot);
VQLA_API bool laStopEx(int slot, int option);
VQLA_API bool laSetTrigState(int slot, int state);
VQLA_API bool laEnableForceTrig(int slot, int on);
VQLA_API bool laReadEEPAnalogCabInfo(int slot, void* out);
VQLA_API bool laReadEEPMS3KCabInfo(int slot, void* out);
/* Two bits per channel (bit 2k+1: activity at one, bit 2k: at zero). */
VQLA_API bool laGetChActivity(int slot, unsigned char* out, int channels);
VQLA_API int paInitReadQueue(int slot, int blockSize, int queueSize);
VQLA_API int paCloseReadQueue(int slot);
VQLA_API int paPauseReadQueue(int slot, int pause);
/* Next chunk of 32-bit device words: *data and *length (bytes); *data null and
 * *length 0 when nothing is queued. The chunk stays valid until the next call
 * on the slot. Returns the length, or -1 when the slot has no open queue. */
VQLA_API int paReadQueueData(int slot, const uint32_t** data, int* length);
VQLA_API int paReadQueueDataCnt(int slot);
VQLA_API int paReadQueueClear(int slot);
VQLA_API bool paSetLAThreshold(int slot, int millivolts);
VQLA_API bool paSetLAThresholdEx(int slot, int millivolts, int group);
VQLA_API bool paSetI2CThreshold(int slot, int millivolts);
VQLA_API bool paEnableExtPin(int slot, int on);
VQLA_API bool paSelectExtPin(int slot, int selection);
VQLA_API bool paSetChMask(int slot, unsigned int mask);
VQLA_API bool paSetChMaskLo(int slot, unsigned int mask);
VQLA_API bool paSetChMaskHi(int slot, unsigned int mask);
VQLA_API bool paSetPassCnt(int slot, int count);
VQLA_API bool paSetStateMode(int slot, int a, int b);
VQLA_API bool paSetStateModeEx(int slot, int a, int b, int c);
VQLA_API bool paSetChWidth(int slot, int width);
VQLA_API bool paSetDDRParam(int slot, const void* data, int size);
VQLA_API bool paSetGTXParam(int slot, const void* data, int size);
/* Starts the read thread that fills `buffer` (size bytes) with device records.
 * freeRun: no trigger wait; triggerPercent: trigger position 0..100. Sizes and
 * offsets are 64-bit: the capture controller keeps them as such. */
VQLA_API bool paReadThread(int slot, void* buffer, uint64_t size, bool freeRun, int triggerPercent);
/* Status (VQLA_READ_*) and, when bytes is not null, the bytes transferred. A
 * null `bytes` during a capture is a stop request (the capture then ends with
 * status 5, as a stop through the device would). */
VQLA_API int paReadThreadStatus(int slot, uint64_t* bytes);
VQLA_API bool paReadThreadInfo(int slot, uint64_t* start, uint64_t* end, uint64_t* trigger);
VQLA_API bool paSetReadDatUnit(int slot, int unit);
VQLA_API void SetLang(int language);
VQLA_API bool paSetWatchDog(int slot, int on);
VQLA_API bool paTuningParam(int slot, int id, int value);
VQLA_API bool paSetVoltDetect(int slot, int on);
VQLA_API bool paSetFreqOut(int slot, int hertz);
VQLA_API bool paSetTrigOutBehavior(int slot, int behavior);
VQLA_API bool paSetGlitchFilter(int slot, const void* data, int size, int width);
VQLA_API bool paSetSchmittEnable(int slot, int on);
VQLA_API bool paSetTrigDelay(int slot, int delay);
VQLA_API bool paSetChannelDeskew(int slot, int channel, int delay);
VQLA_API int paSystemInfo(int id, void* out);
VQLA_API bool paSetUSBSuspend(int slot, int on);
VQLA_API bool paWrite(int slot, const void* data, int length);
VQLA_API bool paSetSelI2CPort(int slot, int on);
VQLA_API bool paSetMSOWorkMode(int slot, int mode);
VQLA_API bool laLogInit(int slot);
VQLA_API void laLogClose(int slot);
VQLA_API bool laLogStart(int slot);
VQLA_API bool laLogStop(int slot);
VQLA_API bool laLogCancel(int slot);
VQLA_API bool laLogGetDiskInfo(int slot, void* out);
VQLA_API bool laLogGetInfo(int slot, void* out);
VQLA_API int laLogReadFile(int slot, const char* path, void* out, int size);
VQLA_API int laLogReadHeader(int slot, void* out, int size);
VQLA_API int laLogReadUserParam(int slot, void* out, int size);
VQLA_API int laLogReadData(int slot, void* out, int size);
VQLA_API bool laLogSplitFile(int slot, const char* path);
VQLA_API int laLogSplitFileInfo(int slot, void* out);
VQLA_API int laLogSplitFileRead(int slot, int index, void* out, int size);
VQLA_API bool laLogSetSplitBaseSize(int slot, int size);
VQLA_API bool laLogIsCorrupted(const char* path);
VQLA_API bool laLogRepair(const char* path);
VQLA_API int laLogRepairErrMsg(void* out, int size);
/* True when the instrument knows the protocol or mode code. */
VQLA_API bool CheckID(unsigned int code);
VQLA_API int Init(int option);
VQLA_API void Close(void);

/* ---- Of the simulated library only ---- */

/* Device-change notices (arrival 0x8000, removal 0x8004, device type 5),
 * raised on the thread that caused them. Null removes the callback. */
typedef void (*VqDeviceChangeCallback)(unsigned int event, unsigned int deviceType, void* context);
VQLA_API void simSetDeviceChangeCallback(VqDeviceChangeCallback callback, void* context);

/* Test aids. The call log holds one line per set-up call received on the slot,
 * "name arg,arg,...\n" (data arguments as their byte count). Each returns the
 * full length (without the NUL) and copies what fits, NUL-terminated. */
VQLA_API int simTestCallLog(int slot, char* out, int size);
VQLA_API void simTestClearCallLog(int slot);
/* Bytes of the last paSendCmd of that kind (kind -1: the last paWrite). */
VQLA_API int simTestLastCommand(int slot, int kind, void* out, int size);
/* Reports the slot's device as lost with `code` (negative, what paIsConnectDev
 * answers from then on), or back again with 0; raises the device change. */
VQLA_API void simTestSetSlotLost(int slot, int code);
/* Ends every capture and queue and disconnects every slot; clears the logs
 * and the instrument list set below. */
VQLA_API void simTestReset(void);
/* Model code of simulated real instrument `index` (0 or below: the default
 * model again). */
VQLA_API void simTestSetRealModel(int index, int modelCode);
/* The demo models offered, in this order, in place of the built-in list (an
 * empty list restores it). Codes no model has are offered as "Unknown". */
VQLA_API void simTestSetDemoModels(const int* codes, int count);
/* Reports real instrument `index` as used by another program (paIsDevUsed),
 * or free again with 0. */
VQLA_API void simTestSetDeviceUsed(int index, int used);

#ifdef __cplusplus
}
#endif

#endif /* VQLARUN_H */
