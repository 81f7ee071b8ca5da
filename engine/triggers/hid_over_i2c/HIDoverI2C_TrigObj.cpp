/*
 * Turns a chosen row of the HID descriptor list into the data pattern of an I2C-style condition
 * and moves that condition to and from the trigger block. The row supplies value, mask and offset,
 * and the inherited I2C code packs them into the record. Mode, row and offset are also kept in
 * host bytes, from which loading restores the editor's choice.
 */
#include "engine/triggers/hid_over_i2c/HIDoverI2C_TrigObj.h"

#include "engine/protocols/hid_over_i2c/HIDReportItems.h"

namespace {
// Host bytes of the editor, per condition.
constexpr int kModeOffset = 113;
constexpr int kDescriptorOffset = 121;
constexpr int kOffsetOffset = 129;
// Rows before the report-descriptor items.
constexpr int kFirstItemRow = 3;
} // namespace

int hidTrigDescriptorIndex(int r) {
    if (r < 0 || r >= kHIDTrigDescriptorRows)
        return 0;
    return r == kHIDTrigSeparatorRow ? kFirstItemRow : r;
}

HIDTrigDescriptorRow hidTrigDescriptorRow(int r) {
    // Both bytes of the 16-bit value are compared at fixed offset 0; item rows compare one byte at
    // any offset, and row 0 compares nothing.
    if (r == 1)
        return {0x1E, 0xFFFF, true, 0};
    if (r >= kFirstItemRow && r < kHIDTrigDescriptorRows)
        return {hidItemRowPrefix(r - kFirstItemRow), 0xFF, false, 0};
    return {0, 0, false, 0};
}

QString hidTrigDescriptorText(int r) {
    if (r == 1)
        return QStringLiteral("wHIDDescLength:HID Desc(001Eh)");
    if (r == kHIDTrigSeparatorRow)
        return QStringLiteral("--- Report Descriptor ---");
    if (r >= kFirstItemRow && r < kHIDTrigDescriptorRows) {
        const int row = r - kFirstItemRow;
        return QStringLiteral("%1 (%2h)")
            .arg(QString::fromLatin1(hidItemRowName(row)),
                 QString::number(hidItemRowPrefix(row), 16).toUpper().rightJustified(2, QLatin1Char('0')));
    }
    return QStringLiteral("XXh");
}

HIDoverI2C_TrigObj::HIDoverI2C_TrigObj(int ownerState, int index)
    : I2C_TrigObj(ownerState, index, NoEditor{}) {
    // The NoEditor base constructor skips the I2C editor, so this class has to install its own.
    installEditor(cTrigEditorSlot<HIDoverI2C_TrigObj>::editorFactory());
}

void HIDoverI2C_TrigObj::storeDescriptor(int row) {
    // Normalising first keeps the pattern and the saved row in step: row 2 becomes 3, and row 60
    // becomes 0.
    row = hidTrigDescriptorIndex(row);
    const HIDTrigDescriptorRow d = hidTrigDescriptorRow(row);
    for (int k = 0; k < 4; ++k) {
        // Low byte first: row 1 yields data bytes 1E, 00 with masks FF, FF.
        i8DataValue[k] = quint8(d.value >> (8 * k));
        i8DataMask[k] = quint8(d.mask >> (8 * k));
    }
    fFixedOffset = d.fixedOffset;
    i8Offset = d.fixedOffset ? d.offset : 0;
    i8Descriptor = quint8(row);
}

void HIDoverI2C_TrigObj::storeRecord(quint8* r, quint8* b) {
    const int i = index();
    // Bits 2-4 (inverted comparisons) are not this editor's.
    r[0] = quint8((r[0] & 0x1C) | (i8Kind & 3) | (fFixedOffset ? 0x80 : 0));
    // With no acknowledge care bits the count follows from the masks alone: 2 for row 1, 1 for an
    // item row, 0 for row 0.
    storeAddressAndData(r, 0);
    r[17] = 0;
    b[kModeOffset + i] = i8AddrMode;
    b[kDescriptorOffset + i] = i8Descriptor;
    b[kOffsetOffset + i] = i8Offset;
}

void HIDoverI2C_TrigObj::loadRecord(quint8* r, const quint8* b) {
    const int i = index();
    // The offset must be set before loadAddressAndData, which subtracts it from the record's end
    // position to find the data count.
    i8Offset = b[kOffsetOffset + i];
    loadAddressAndData(r);
    // A mode or row out of range reads as the nearest one.
    i8AddrMode = quint8(qMin<int>(b[kModeOffset + i], Mode10Bit));
    i8Descriptor = quint8(hidTrigDescriptorIndex(b[kDescriptorOffset + i]));
}
