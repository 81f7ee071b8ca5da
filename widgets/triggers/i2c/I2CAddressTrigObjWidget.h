#pragma once
// What the I2C and HID over I2C condition editors share: the "Form" window,
// the address group (mode, pattern, R/W and acknowledge, optionally with an
// equal / not-equal toggle in front of the pattern), the address part of the
// condition stored, loaded and cleared, and the pattern edits watched for
// invalid entries.
#include "widgets/triggers/TrigObjEditorWidget.h"

#include <initializer_list>

class I2C_TrigObj;

class I2CAddressTrigObjWidget : public TrigObjEditorWidget {
    Q_OBJECT
public:
    QGroupBox* gbAddress;
    QComboBox* cbAddressMode;
    QToolButton* bnAddrEqu = nullptr; // null without the equal toggle
    QLineEdit* edAddr_Value;
    QComboBox* cbAddr_RW;
    QComboBox* cbAddr_ACK;

public slots:
    void on_cbAddressMode_currentIndexChanged(int index);

protected:
    // Builds the window and the address group; the subclass names itself,
    // adds its own controls and calls watchEdits.
    I2CAddressTrigObjWidget(I2C_TrigObj* owner, QWidget* parent, bool equalToggle);
    // Watches the address edit and the given pattern edits (8 bits until
    // the mode says otherwise) and reports them to the owner.
    void watchEdits(std::initializer_list<QLineEdit*> dataEdits);
    void storeAddress();
    void loadAddress();
    void clearAddress();
    // The R/W box disabled in 8-bit mode, and the address edit checked at
    // the mode's width.
    virtual void updateControls();

private:
    I2C_TrigObj* m_pAddrOwner;
};
