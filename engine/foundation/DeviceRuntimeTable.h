#pragma once
// The export table of the bound device runtime library: one typed function
// pointer per export, null while unbound or when the library lacks the name.
// Most code goes through the wrappers of DeviceRuntime.h instead.
#include "platform/devrt/VqLARun.h"

// Every export the binding resolves, in binding order (109 names).
#define VQ_DEVICE_RUNTIME_EXPORTS(X)                                                                         \
    X(paViewerMode)                                                                                          \
    X(paInit)                                                                                                \
    X(paInitExt)                                                                                             \
    X(paClose)                                                                                               \
    X(paDevQueryCnt)                                                                                         \
    X(paDevQueryCntReChk)                                                                                    \
    X(paDevQueryID)                                                                                          \
    X(paDevGetModelInfo)                                                                                     \
    X(paIsDevUsed)                                                                                           \
    X(paConnectDev)                                                                                          \
    X(paConnectDevLA)                                                                                        \
    X(paDisConnectDev)                                                                                       \
    X(paIsConnectDev)                                                                                        \
    X(paGetInfo)                                                                                             \
    X(paSetInfo)                                                                                             \
    X(paSelectProtocol)                                                                                      \
    X(paSelectProtocolEx)                                                                                    \
    X(paSelectProtocolOC)                                                                                    \
    X(paEnableDL_FW)                                                                                         \
    X(paRun)                                                                                                 \
    X(paStop)                                                                                                \
    X(paRead)                                                                                                \
    X(paSendCmd)                                                                                             \
    X(paQueryDemoModel)                                                                                      \
    X(paSetDemoModel)                                                                                        \
    X(paSetSampleRate)                                                                                       \
    X(paSetDSOSampleRate)                                                                                    \
    X(paSetTrigIn)                                                                                           \
    X(paSetAutoRef)                                                                                          \
    X(paEnableLAMode)                                                                                        \
    X(paEnablePureLAMode)                                                                                    \
    X(paEnableNoPAMode)                                                                                      \
    X(paEnableCompress)                                                                                      \
    X(paSetTimeOutValue)                                                                                     \
    X(paSetBlockSize)                                                                                        \
    X(laGetStatus)                                                                                           \
    X(laRead)                                                                                                \
    X(laReadSRAM)                                                                                            \
    X(laReadFWInfo)                                                                                          \
    X(laSetTrigPos)                                                                                          \
    X(laSetTrigPosEx)                                                                                        \
    X(laRun)                                                                                                 \
    X(laStop)                                                                                                \
    X(laStopEx)                                                                                              \
    X(laSetTrigState)                                                                                        \
    X(laEnableForceTrig)                                                                                     \
    X(laReadEEPAnalogCabInfo)                                                                                \
    X(laReadEEPMS3KCabInfo)                                                                                  \
    X(laGetChActivity)                                                                                       \
    X(paInitReadQueue)                                                                                       \
    X(paCloseReadQueue)                                                                                      \
    X(paPauseReadQueue)                                                                                      \
    X(paReadQueueData)                                                                                       \
    X(paReadQueueDataCnt)                                                                                    \
    X(paReadQueueClear)                                                                                      \
    X(paSetLAThreshold)                                                                                      \
    X(paSetLAThresholdEx)                                                                                    \
    X(paSetI2CThreshold)                                                                                     \
    X(paEnableExtPin)                                                                                        \
    X(paSelectExtPin)                                                                                        \
    X(paSetChMask)                                                                                           \
    X(paSetChMaskLo)                                                                                         \
    X(paSetChMaskHi)                                                                                         \
    X(paSetPassCnt)                                                                                          \
    X(paSetStateMode)                                                                                        \
    X(paSetStateModeEx)                                                                                      \
    X(paSetChWidth)                                                                                          \
    X(paSetDDRParam)                                                                                         \
    X(paSetGTXParam)                                                                                         \
    X(paReadThread)                                                                                          \
    X(paReadThreadStatus)                                                                                    \
    X(paReadThreadInfo)                                                                                      \
    X(paSetReadDatUnit)                                                                                      \
    X(SetLang)                                                                                               \
    X(paSetWatchDog)                                                                                         \
    X(paTuningParam)                                                                                         \
    X(paSetVoltDetect)                                                                                       \
    X(paSetFreqOut)                                                                                          \
    X(paSetTrigOutBehavior)                                                                                  \
    X(paSetGlitchFilter)                                                                                     \
    X(paSetSchmittEnable)                                                                                    \
    X(paSetTrigDelay)                                                                                        \
    X(paSetChannelDeskew)                                                                                    \
    X(paSystemInfo)                                                                                          \
    X(paSetUSBSuspend)                                                                                       \
    X(paWrite)                                                                                               \
    X(paSetSelI2CPort)                                                                                       \
    X(paSetMSOWorkMode)                                                                                      \
    X(laLogInit)                                                                                             \
    X(laLogClose)                                                                                            \
    X(laLogStart)                                                                                            \
    X(laLogStop)                                                                                             \
    X(laLogCancel)                                                                                           \
    X(laLogGetDiskInfo)                                                                                      \
    X(laLogGetInfo)                                                                                          \
    X(laLogReadFile)                                                                                         \
    X(laLogReadHeader)                                                                                       \
    X(laLogReadUserParam)                                                                                    \
    X(laLogReadData)                                                                                         \
    X(laLogSplitFile)                                                                                        \
    X(laLogSplitFileInfo)                                                                                    \
    X(laLogSplitFileRead)                                                                                    \
    X(laLogSetSplitBaseSize)                                                                                 \
    X(laLogIsCorrupted)                                                                                      \
    X(laLogRepair)                                                                                           \
    X(laLogRepairErrMsg)                                                                                     \
    X(CheckID)

// Pointer types named after their export: PFN_paInit, PFN_paConnectDev, ...
#define VQ_DEVICE_RUNTIME_PFN(name) using PFN_##name = decltype(&::name);
VQ_DEVICE_RUNTIME_EXPORTS(VQ_DEVICE_RUNTIME_PFN)
VQ_DEVICE_RUNTIME_PFN(Init)
VQ_DEVICE_RUNTIME_PFN(Close)
#undef VQ_DEVICE_RUNTIME_PFN

struct DeviceRuntimeTable {
#define VQ_DEVICE_RUNTIME_FIELD(name) PFN_##name name = nullptr;
    VQ_DEVICE_RUNTIME_EXPORTS(VQ_DEVICE_RUNTIME_FIELD)
#undef VQ_DEVICE_RUNTIME_FIELD
    // Only "VqLARunWL64" has these bound.
    PFN_Init Init = nullptr;
    PFN_Close Close = nullptr;
};

// The table of the current binding (all null while unbound).
const DeviceRuntimeTable& deviceRuntimeTable();
