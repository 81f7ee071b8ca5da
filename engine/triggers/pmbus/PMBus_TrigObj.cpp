#include "engine/triggers/pmbus/PMBus_TrigObj.h"

namespace {
// GUI thread.
cTrigObjEditorFactory g_editorFactory = nullptr;

constexpr int kOffsetOffset = 118;
constexpr int kExtendedOffset = 126;
constexpr int kDataNackUiOffset = 134;
constexpr int kDataAckCareUiOffset = 142;
constexpr int kEnabledOffset = 231;
} // namespace

void PMBus_TrigObj::setEditorFactory(cTrigObjEditorFactory factory) {
    g_editorFactory = factory;
}

PMBus_TrigObj::PMBus_TrigObj(int ownerState, int index) : SMBusFamilyTrigObj(ownerState, index) {
    if (g_editorFactory) {
        setEditor(g_editorFactory(this));
        if (cTrigObjEditor* e = editor())
            e->hideEditor();
    }
}

void PMBus_TrigObj::storeExtended(bool extended, quint8 value, quint8 mask) {
    fExtended = extended;
    const bool compared = extended && mask != 0;
    ucHeaderCount = compared ? 3 : 2;
    ucExtCmd = compared ? value : 0;
    ucExtCmdMask = compared ? mask : 0;
}

bool PMBus_TrigObj::encode(bool encode, TRIG* block) {
    const int i = index();
    if (!block || i < 0 || i >= kSMBusCondCount)
        return false;
    quint8* b = block->bytes();
    if (encode) {
        encodeRecord(true, block);
        b[kOffsetOffset + i] = ucOffset;
        b[kExtendedOffset + i] = fExtended ? 1 : 0;
        b[kDataNackUiOffset + i] = ucDataNackUi;
        b[kDataAckCareUiOffset + i] = ucDataAckCareUi;
        b[kEnabledOffset] = quint8(isSet() ? b[kEnabledOffset] | (1u << i) : b[kEnabledOffset] & ~(1u << i));
        return true;
    }
    ucOffset = b[kOffsetOffset + i];
    encodeRecord(false, block);
    fExtended = b[kExtendedOffset + i] != 0;
    ucDataNackUi = b[kDataNackUiOffset + i] & 0x0F;
    ucDataAckCareUi = b[kDataAckCareUiOffset + i] & 0x0F;
    setSet((b[kEnabledOffset] >> i) & 1);
    return true;
}
