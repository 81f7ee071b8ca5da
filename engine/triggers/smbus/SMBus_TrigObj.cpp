#include "engine/triggers/smbus/SMBus_TrigObj.h"

#include <QtEndian>

namespace {
SMBus_TrigObj::ProtocolHook g_protocolHook = nullptr;

// Offset, data NACK and data acknowledge choices of the editor.
constexpr SMBusFamilyTrigObj::HostBytes kHostBytes = {120, 152, 160};
constexpr int kFreeCommandOffset = 128;
constexpr int kCmdIndexOffset = 136;
// A picked command is a command code.
constexpr quint16 kMaxCmdIndex = 255;
} // namespace

SMBus_TrigObj::SMBus_TrigObj(int ownerState, int index) : SMBusFamilyTrigObj(ownerState, index) {
    installEditor(editorFactory());
}

void SMBus_TrigObj::setProtocolHook(ProtocolHook hook) {
    g_protocolHook = hook;
}

void SMBus_TrigObj::setMainProtocol(int index) {
    ucMainProtocol = quint8(index);
    if (g_protocolHook && editor())
        g_protocolHook(editor(), true);
}

void SMBus_TrigObj::setSubProtocol(int index) {
    ucSubProtocol = quint8(index);
    if (g_protocolHook && editor())
        g_protocolHook(editor(), false);
}

bool SMBus_TrigObj::encode(bool encode, TRIG* block) {
    if (!encodeCondition(encode, block, kHostBytes))
        return false;
    const int i = index();
    quint8* b = block->bytes();
    if (encode) {
        b[kFreeCommandOffset + i] = fFreeCommand ? 1 : 0;
        qToLittleEndian<quint16>(usCmdIndex, b + kCmdIndexOffset + 2 * i);
        return true;
    }
    fFreeCommand = b[kFreeCommandOffset + i] != 0;
    // Blocks come from files: an index past the command codes reads as the last.
    usCmdIndex = qMin(qFromLittleEndian<quint16>(b + kCmdIndexOffset + 2 * i), kMaxCmdIndex);
    return true;
}
