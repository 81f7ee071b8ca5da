/*
 * Shows one HID over I2C trigger condition as a form and moves it between the controls and the
 * owner object. install() registers a factory that builds this form for a condition;
 * storeCondition() then writes the controls to the owner, loadCondition() fills them from it, and
 * clearCondition() resets only the form. The address mode decides how wide a value the address
 * edit may hold, so each path that changes the mode ends in updateControls(), which registers the
 * edit with the shared checker again.
 */
#include "triggers/hid_i2c/widgets/HIDoverI2C_TrigObjWidget.h"

#include "triggers/hid_i2c/HIDoverI2C_TrigObj.h"
#include "triggers/widgets/cCnterObjDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
void fill(QComboBox* box, std::initializer_list<const char*> items) {
    for (const char* t : items)
        box->addItem(QString::fromLatin1(t));
}

// The cast yields null for a condition of another class, and the caller then gets null instead of
// an editor.
cTrigObjEditor* makeEditor(cTrigObj* owner) {
    auto* o = qobject_cast<HIDoverI2C_TrigObj*>(owner);
    return o ? new HIDoverI2C_TrigObjWidget(o) : nullptr;
}
} // namespace

void HIDoverI2C_TrigObjWidget::install() {
    HIDoverI2C_TrigObj::setEditorFactory(&makeEditor);
}

HIDoverI2C_TrigObjWidget::HIDoverI2C_TrigObjWidget(HIDoverI2C_TrigObj* owner, QWidget* parent)
    : QWidget(parent), m_pOwner(owner) {
    setObjectName(QStringLiteral("HIDoverI2C_TrigObjWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(233, 184);
    auto* top = new QVBoxLayout(this);

    gbAddress = new QGroupBox(QStringLiteral("Address"), this);
    auto* ga = new QGridLayout(gbAddress);
    cbAddressMode = new QComboBox(gbAddress);
    fill(cbAddressMode, {"7-Bit Addressing", "8-Bit Addressing (Include R/W)", "10-Bit Addressing"});
    edAddr_Value = new QLineEdit(gbAddress);
    cbAddr_RW = new QComboBox(gbAddress);
    fill(cbAddr_RW, {"---", "Read", "Write"});
    cbAddr_ACK = new QComboBox(gbAddress);
    fill(cbAddr_ACK, {"---", "ACK", "NACK"});
    ga->addWidget(new QLabel(QStringLiteral("Mode"), gbAddress), 0, 0);
    ga->addWidget(cbAddressMode, 0, 1, 1, 2);
    ga->addWidget(new QLabel(QStringLiteral("Value"), gbAddress), 1, 0);
    ga->addWidget(new QLabel(QStringLiteral("R/W"), gbAddress), 1, 1);
    ga->addWidget(new QLabel(QStringLiteral("ACK"), gbAddress), 1, 2);
    ga->addWidget(edAddr_Value, 2, 0);
    ga->addWidget(cbAddr_RW, 2, 1);
    ga->addWidget(cbAddr_ACK, 2, 2);

    gbData = new QGroupBox(QStringLiteral("Data"), this);
    auto* gd = new QVBoxLayout(gbData);
    cbDescriptor = new QComboBox(gbData);
    // Rows are added in table order, so the combo index is the row number that storeDescriptor()
    // and hidTrigDescriptorIndex() work with.
    for (int r = 0; r < kHIDTrigDescriptorRows; ++r)
        cbDescriptor->addItem(hidTrigDescriptorText(r));
    gd->addWidget(cbDescriptor);
    top->addWidget(gbAddress);
    top->addWidget(gbData);
    top->addStretch();

    gbAddress->setObjectName(QStringLiteral("gbAddress"));
    cbAddressMode->setObjectName(QStringLiteral("cbAddressMode"));
    edAddr_Value->setObjectName(QStringLiteral("edAddr_Value"));
    cbAddr_RW->setObjectName(QStringLiteral("cbAddr_RW"));
    cbAddr_ACK->setObjectName(QStringLiteral("cbAddr_ACK"));
    gbData->setObjectName(QStringLiteral("gbData"));
    cbDescriptor->setObjectName(QStringLiteral("cbDescriptor"));
    edAddr_Value->setText(QStringLiteral("XXh"));

    // The width of 8 suits the 7-bit row that the mode combo starts on; updateControls() replaces
    // it once the mode changes.
    m_checker.removeAll();
    m_checker.addEdit(edAddr_Value, 8);
    if (m_pOwner)
        connect(&m_checker, &cEditValueChecker::sig_EditValueErr, m_pOwner, &cTrigObj::on_EditValueErr);
    // Slots are matched by object name, so the names must be set before this call. Connecting last
    // also keeps the slots quiet while the combos are filled, since the first addItem() already
    // changes the index.
    QMetaObject::connectSlotsByName(this);
}

HIDoverI2C_TrigObjWidget::~HIDoverI2C_TrigObjWidget() {
    m_checker.removeAll();
}

void HIDoverI2C_TrigObjWidget::showIn(QObject* host) {
    showTrigObjEditorIn(this, host);
}

// Without an owner there is nowhere to write and the call does nothing. Otherwise combo indexes
// are passed on as they stand, so the item order in the constructor is part of the contract with
// the owner.
void HIDoverI2C_TrigObjWidget::storeCondition() {
    if (!m_pOwner)
        return;
    HIDoverI2C_TrigObj& o = *m_pOwner;
    o.storeAddress(cbAddressMode->currentIndex(), edAddr_Value->text().toLatin1().constData(),
                   cbAddr_RW->currentIndex());
    o.storeAddressAck(cbAddr_ACK->currentIndex());
    o.storeDescriptor(cbDescriptor->currentIndex());
    o.setSet(true);
}

void HIDoverI2C_TrigObjWidget::loadCondition() {
    if (!m_pOwner)
        return;
    const HIDoverI2C_TrigObj& o = *m_pOwner;
    QByteArray text;
    // Starting from the shown index keeps the R/W choice if loadAddress() leaves rw unwritten.
    int rw = cbAddr_RW->currentIndex();
    const int mode = o.loadAddress(&text, &rw);
    {
        // The mode slot must not run here: it would test and perhaps replace the previous
        // condition's text. The updateControls() call at the end does the slot's remaining work
        // once the new text is in place.
        const QSignalBlocker block(cbAddressMode);
        cbAddressMode->setCurrentIndex(mode);
    }
    cbAddr_RW->setCurrentIndex(rw);
    edAddr_Value->setText(QString::fromLatin1(text));
    cbAddr_ACK->setCurrentIndex(o.addressAckIndex());
    // A stored row other than 0 shows R/W "Read" through the slot.
    cbDescriptor->setCurrentIndex(hidTrigDescriptorIndex(o.i8Descriptor));
    updateControls();
}

void HIDoverI2C_TrigObjWidget::clearCondition() {
    {
        const QSignalBlocker block(cbAddressMode);
        cbAddressMode->setCurrentIndex(0);
    }
    edAddr_Value->setText(QStringLiteral("XXh"));
    cbAddr_RW->setCurrentIndex(0);
    cbAddr_ACK->setCurrentIndex(0);
    {
        // With signals blocked the descriptor slot does not run, so R/W keeps the "---" set above.
        const QSignalBlocker block(cbDescriptor);
        cbDescriptor->setCurrentIndex(0);
    }
    updateControls();
}

// Brings the R/W combo and the checker in line with the current mode. In 8-bit mode the R/W bit is
// part of the address value, so the separate combo is disabled.
void HIDoverI2C_TrigObjWidget::updateControls() {
    const int mode = cbAddressMode->currentIndex();
    cbAddr_RW->setEnabled(mode != HIDoverI2C_TrigObj::Mode8Bit);
    // The address edit's width follows the mode.
    m_checker.removeEdit(edAddr_Value);
    m_checker.addEdit(edAddr_Value, HIDoverI2C_TrigObj::addressWidth(mode));
    m_checker.checkAll();
}

// Only an untouched wildcard is resized: going to 10-bit turns "xxh" into "XXXh", while a typed
// "5Ah" stays as it is. The text is changed before updateControls(), because that checks it
// against the new width.
void HIDoverI2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged(int index) {
    const QString t = edAddr_Value->text();
    if ((index == 0 || index == 1) && t.compare(QStringLiteral("XXXh"), Qt::CaseInsensitive) == 0)
        edAddr_Value->setText(QStringLiteral("XXh"));
    else if (index == 2 && t.compare(QStringLiteral("XXh"), Qt::CaseInsensitive) == 0)
        edAddr_Value->setText(QStringLiteral("XXXh"));
    updateControls();
}

void HIDoverI2C_TrigObjWidget::on_cbDescriptor_currentIndexChanged(int index) {
    // Setting the replacement row enters this slot again with the new index. That nested call
    // handles R/W, so this one returns.
    if (index == kHIDTrigSeparatorRow) {
        // The separator is no pattern: the first item row stands for it.
        cbDescriptor->setCurrentIndex(hidTrigDescriptorIndex(index));
        return;
    }
    // Rows after the first select "Read", index 1 of the R/W combo; row 0 leaves the user's choice
    // alone.
    if (index > 0)
        cbAddr_RW->setCurrentIndex(1);
}
