/*
 * Edits one HID over I2C condition: an address, handled by the base class, and a descriptor picked
 * from a fixed list. Picking a descriptor row above 0 also switches the R/W box to Read.
 */
#include "widgets/triggers/hid_over_i2c/HIDoverI2C_TrigObjWidget.h"
#include "widgets/triggers/TrigObjEditorWidget.h"

#include "engine/triggers/hid_over_i2c/HIDoverI2C_TrigObj.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

HIDoverI2C_TrigObjWidget::HIDoverI2C_TrigObjWidget(HIDoverI2C_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, owner, parent, false) {
    setObjectName(QStringLiteral("HIDoverI2C_TrigObjWidget"));
    resize(233, 184);
    auto* top = new QVBoxLayout(this);

    gbData = new QGroupBox(QStringLiteral("Data"), this);
    auto* gd = new QVBoxLayout(gbData);
    cbDescriptor = new QComboBox(gbData);
    for (int r = 0; r < kHIDTrigDescriptorRows; ++r)
        cbDescriptor->addItem(hidTrigDescriptorText(r));
    gd->addWidget(cbDescriptor);
    top->addWidget(gbAddress);
    top->addWidget(gbData);
    top->addStretch();

    // connectSlotsByName finds cbDescriptor by this name, so it must be set first; the rows were
    // added before the connection and did not run the slot.
    gbData->setObjectName(QStringLiteral("gbData"));
    cbDescriptor->setObjectName(QStringLiteral("cbDescriptor"));

    watchEdits({});
    QMetaObject::connectSlotsByName(this);
}

void HIDoverI2C_TrigObjWidget::saveTo(HIDoverI2C_TrigObj& o) {
    storeAddress();
    o.storeDescriptor(cbDescriptor->currentIndex());
}

// The address goes in first, so the descriptor's slot can set R/W afterwards.
void HIDoverI2C_TrigObjWidget::loadFrom(const HIDoverI2C_TrigObj& o) {
    loadAddress();
    // A stored row other than 0 shows R/W "Read" through the slot.
    cbDescriptor->setCurrentIndex(hidTrigDescriptorIndex(o.i8Descriptor));
    updateControls();
}

// The descriptor's signals are blocked so that its slot stays out of the reset.
void HIDoverI2C_TrigObjWidget::clearFields() {
    clearAddress();
    {
        const QSignalBlocker block(cbDescriptor);
        cbDescriptor->setCurrentIndex(0);
    }
    updateControls();
}

void HIDoverI2C_TrigObjWidget::on_cbDescriptor_currentIndexChanged(int index) {
    if (index == kHIDTrigSeparatorRow) {
        // The separator is no pattern: the first item row stands for it.
        cbDescriptor->setCurrentIndex(hidTrigDescriptorIndex(index));
        // The nested call for the replacement row has already dealt with R/W.
        return;
    }
    if (index > 0)
        cbAddr_RW->setCurrentIndex(1);
}
