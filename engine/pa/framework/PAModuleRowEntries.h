#pragma once
// The entry points of a module's row that tests and benchmarks call by name:
// CreateInstance, ProcessData and BuildDeviceConfig under the module's
// prefix, the row itself
// and its registration into the built-in table (keeping widget slots already
// filled).
#include "engine/pa/framework/PAProtocolSharedOps.h"

#define PA_MODULE_ROW_ENTRIES(prefix, Name)                                                                  \
    int prefix##CreateInstance(PAProtocolInstance* instance, int code);                                      \
    int prefix##ProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);       \
    int prefix##BuildDeviceConfig(PAProtocolInstance* instance, void** out);                                 \
    PAProtocolOps prefix##OpsRow();                                                                          \
    void register##Name##Ops()
