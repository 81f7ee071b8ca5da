#pragma once
// One HID over I2C trigger condition: the I2C address part (7-bit with R/W,
// a full first byte, or 10-bit, and the acknowledge after it) and, in place
// of free data bytes, one of the fixed HID patterns: the HID descriptor's
// length field or a report-descriptor item prefix. It writes the I2C
// family's 18-byte record and the bytes only its editor reads back.
#include "engine/triggers/i2c/I2C_TrigObj.h"

#include <QString>

// The descriptor list of the editor: 60 rows, row 2 a separator.
struct HIDTrigDescriptorRow {
    quint32 value; // data bytes 1-4, low byte first
    quint32 mask;
    bool fixedOffset;
    quint8 offset;
};
constexpr int kHIDTrigDescriptorRows = 60;
constexpr int kHIDTrigSeparatorRow = 2;
// Row r of the list (a row outside it reads as row 0).
HIDTrigDescriptorRow hidTrigDescriptorRow(int r);
QString hidTrigDescriptorText(int r);
// The row a stored or chosen index stands for: past the list row 0, the
// separator the row after it.
int hidTrigDescriptorIndex(int r);

class HIDoverI2C_TrigObj : public I2C_TrigObj, public cTrigEditorSlot<HIDoverI2C_TrigObj> {
    Q_OBJECT
public:
    HIDoverI2C_TrigObj(int ownerState, int index);
    using cTrigEditorSlot<HIDoverI2C_TrigObj>::setEditorFactory;

    // The data part from a descriptor row.
    void storeDescriptor(int row);

    quint8 i8Descriptor = 0;

protected:
    // The record and the host bytes of this condition (out-of-range bytes
    // read as the nearest valid value).
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};
