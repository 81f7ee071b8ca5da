#pragma once
// The firmware trigger record that a protocol-analyzer window receives through
// a queued signal when its capture is stopped. Opaque here: 1024 bytes.
#include <QMetaType>
#include <cstring>

struct KVA_FW_TRIG_INFO {
    unsigned char bytes[1024];
    KVA_FW_TRIG_INFO() { std::memset(bytes, 0, sizeof bytes); }
};
static_assert(sizeof(KVA_FW_TRIG_INFO) == 1024, "KVA_FW_TRIG_INFO is 1024 bytes");

Q_DECLARE_METATYPE(KVA_FW_TRIG_INFO)

// Registers the type under its name and under "KVA_FW_TRIG_INFO&".
void registerKvaFwTrigInfo();
