#pragma once
// The binding of the device runtime library and the wrappers through which the
// rest of the program reaches the instrument. The library is loaded by name at
// run time ("VqLARunWL64", else "VqLARunW64"), never linked. Every wrapper is
// safe while unbound or when the library lacks its export: it then does
// nothing and answers false or 0. GUI thread only.
#include <QByteArray>
#include <QString>
#include <cstdint>

struct DEVICE_INFO;

// Connection slots the program hands out; a slot number of this value means
// "no device".
constexpr int kDeviceSlotCount = 32;

// Protocol codes the binding itself knows.
constexpr quint32 kProtocolCodeLA = 0x110041A;   // plain logic analyzer
constexpr quint32 kProtocolCodeLTPI = 0x110060E; // added to lists that lack it

// ---- binding ----

// Loads the library from the runtime folder (see below), resolves its exports
// and gives every real instrument its first initialisation. False only when
// neither library loads; the user has then been told. Binding again while
// bound changes nothing.
bool bindDeviceRuntime();
void unbindDeviceRuntime();
bool isDeviceRuntimeBound();
// True when "VqLARunWL64" is the bound library (its Init and Close are used).
bool isDeviceRuntimeWL();
// Path of the loaded library file; empty while unbound.
QString deviceRuntimeFileName();

// Where the library is looked for: by default the program's folder, then the
// system's library path. A folder set here is the only place searched (tests
// bind from a folder of their own); an empty text restores the default.
void setDeviceRuntimeFolder(const QString& folder);

// What the binding asks of the program: its demo mode (no real instrument is
// counted or touched) and the main window's native handle for paInitExt.
// Unset: not demo, no handle.
void setDeviceRuntimeHost(bool (*demoMode)(), void* (*mainWindowHandle)());

// ---- model family and counts ----

// Model family of the current instrument (0 at start); the start-up
// initialisation sets it, as do the windows that take a device.
unsigned currentModelFamily();
void setCurrentModelFamily(unsigned family);

// The model-family table: for a model code of 100 or more (compared unsigned)
// sets *family and answers true; below 100 *family is left alone. *protocol
// receives the family's default protocol code (0x110041A below 100).
bool lookupModelFamily(quint32 modelCode, unsigned* family, quint32* protocol);

// Family-3 instruments number some protocol codes differently.
quint32 remapProtocolCodeFamily3(quint32 code);

// Counts demo models and real instruments and stores both counts; answers
// their sum.
int queryDeviceCount();
// Real instruments (0 while unbound or in demo mode); stores the count.
int queryRealDeviceCount();
int realDeviceCount();
int demoDeviceCount();

// Fills *out for enumeration index `index`: real instruments first, then the
// demo models. False for any other index or when the device does not answer.
bool queryDeviceInfo(int index, DEVICE_INFO* out, unsigned family);
// Zero-fills *out and fills it from the first of indexes 0..count-1 that
// answers: 0, or -1 when none does.
int findFirstDeviceInfo(int count, DEVICE_INFO* out);

// paGetInfo, with the LTPI entry added to the protocol lists (ids 1/2, 16/17,
// 20/21: the lower id writes the entry count into the first int32 of out, the
// higher fills the 24-byte entry whose index is in the first int32 of out).
bool getDeviceInfo(int device, int id, void* out);
bool getDeviceInfoList(int device, int id, void* out);
// True when the runtime knows the code (or cannot tell).
bool checkProtocolId(quint32 code);

// ---- connections ----

// Takes the first free slot and connects enumeration index `index` there (a
// negative index connects a demo device of model `demoModel`). On success the
// slot is returned through *slot; on failure the slot is free again and *slot
// is unchanged.
bool connectDeviceToFreeSlot(int* slot, int index, int demoModel, unsigned family);
bool disconnectDeviceSlot(int slot, int flag);
bool isDeviceSlotTaken(int slot);

// Selects a protocol with the watchdog off, remapping the code on family-3
// instruments and uploading the 8b/10b table after the MPHY selections.
bool selectDeviceProtocol(int slot, quint32 code);
bool selectDeviceProtocolOC(int slot, quint32 code, quint32 mode, int flag, int value);
// Sends the 8b/10b table when `code` is one of the MPHY selections.
void uploadMphyTable(int slot, quint32 code);
// The table as compiled into the program (4120 bytes); empty when missing.
QByteArray mphyTableResource();

// ---- plain wrappers ----

void callPaEnableDL_FW(bool on);
bool callPaStop(int slot);
bool callPaSendCmd(int slot, int kind, const void* data, int size);
bool callPaSetSampleRate(int slot, unsigned hertz);
bool callPaSetTrigIn(int slot, int on);
bool callPaSetTimeOutValue(int slot, int value);
bool callPaSetBlockSize(int slot, int n);
bool callPaEnableLAMode(int slot, int on);
bool callPaEnablePureLAMode(int slot, int on);
bool callPaSetLAThreshold(int slot, int millivolts);
bool callPaSetLAThresholdEx(int slot, int millivolts, int group);
bool callPaSetI2CThreshold(int slot, int millivolts);
bool callPaEnableExtPin(int slot, int on);
// Selection 1 -> 1, 2 -> 2, 3 and 4 -> 3, anything else -> 0.
bool callPaSelectExtPin(int slot, int selection);
bool callPaSetChMask(int slot, unsigned mask);
bool callPaSetPassCnt(int slot, int n);
bool callPaSetStateMode(int slot, int a, int b);
bool callPaSetChWidth(int slot, int width);
bool callPaSetSelI2CPort(int slot, int on);
bool callPaSetGlitchFilter(int slot, const void* data, int length, int flag);
bool callLaGetChActivity(int slot, unsigned char* out, int n);
int callPaIsConnectDev(int slot);
bool callPaIsDevUsed(int index);
int callPaInitReadQueue(int slot, int a, int b);
int callPaCloseReadQueue(int slot);
// Next chunk of the read queue; *data null and *length 0 when there is none
// (also while unbound).
int callPaReadQueueData(int slot, const uint32_t** data, int* length);
bool callPaReadThread(int slot, void* buffer, uint64_t size, bool flag, int n);
int callPaReadThreadStatus(int slot, uint64_t* out);
bool callPaReadThreadInfo(int slot, uint64_t* out1, uint64_t* out2, uint64_t* out3);
void callSetLang(int language);
bool callPaSetWatchDog(int slot, int on);
bool callLaStop(int slot);
