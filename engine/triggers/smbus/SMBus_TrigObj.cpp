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

SMBus_TrigObj::SMBus_TrigObj(int ownerState, int index) : SMBusFamilyTrigObj(ownerState, index, kHostBytes) {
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

void SMBus_TrigObj::storeRecord(quint8* r, quint8* b) {
    SMBusFamilyTrigObj::storeRecord(r, b);
    const int i = index();
    b[kFreeCommandOffset + i] = fFreeCommand ? 1 : 0;
    qToLittleEndian<quint16>(usCmdIndex, b + kCmdIndexOffset + 2 * i);
}

void SMBus_TrigObj::loadRecord(quint8* r, const quint8* b) {
    SMBusFamilyTrigObj::loadRecord(r, b);
    const int i = index();
    fFreeCommand = b[kFreeCommandOffset + i] != 0;
    // Blocks come from files: an index past the command codes reads as the last.
    usCmdIndex = qMin(qFromLittleEndian<quint16>(b + kCmdIndexOffset + 2 * i), kMaxCmdIndex);
}
