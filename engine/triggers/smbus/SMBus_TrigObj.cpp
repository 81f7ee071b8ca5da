#include "engine/triggers/smbus/SMBus_TrigObj.h"

#include <QtEndian>

namespace {
// GUI thread.
cTrigObjEditorFactory g_editorFactory = nullptr;
SMBus_TrigObj::ProtocolHook g_protocolHook = nullptr;

constexpr int kOffsetOffset = 120;
constexpr int kFreeCommandOffset = 128;
constexpr int kCmdIndexOffset = 136;
constexpr int kDataNackUiOffset = 152;
constexpr int kDataAckCareUiOffset = 160;
constexpr int kEnabledOffset = 231;
// A picked command is a command code.
constexpr quint16 kMaxCmdIndex = 255;
} // namespace

void SMBus_TrigObj::setEditorFactory(cTrigObjEditorFactory factory) {
    g_editorFactory = factory;
}

SMBus_TrigObj::SMBus_TrigObj(int ownerState, int index) : SMBusFamilyTrigObj(ownerState, index) {
    if (g_editorFactory) {
        setEditor(g_editorFactory(this));
        if (cTrigObjEditor* e = editor())
            e->hideEditor();
    }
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
    const int i = index();
    if (!block || i < 0 || i >= kSMBusCondCount)
        return false;
    quint8* b = block->bytes();
    if (encode) {
        encodeRecord(true, block);
        b[kOffsetOffset + i] = ucOffset;
        b[kFreeCommandOffset + i] = fFreeCommand ? 1 : 0;
        qToLittleEndian<quint16>(usCmdIndex, b + kCmdIndexOffset + 2 * i);
        b[kDataNackUiOffset + i] = ucDataNackUi;
        b[kDataAckCareUiOffset + i] = ucDataAckCareUi;
        b[kEnabledOffset] = quint8(isSet() ? b[kEnabledOffset] | (1u << i) : b[kEnabledOffset] & ~(1u << i));
        return true;
    }
    ucOffset = b[kOffsetOffset + i];
    encodeRecord(false, block);
    fFreeCommand = b[kFreeCommandOffset + i] != 0;
    // Blocks come from files: an index past the command codes reads as the last.
    usCmdIndex = qMin(qFromLittleEndian<quint16>(b + kCmdIndexOffset + 2 * i), kMaxCmdIndex);
    ucDataNackUi = b[kDataNackUiOffset + i] & 0x0F;
    ucDataAckCareUi = b[kDataAckCareUiOffset + i] & 0x0F;
    setSet((b[kEnabledOffset] >> i) & 1);
    return true;
}
