/*
 * Shows one I2C trigger condition as a form: an address pattern, four data bytes with their
 * acknowledges, an offset choice and an equal or not-equal toggle for each comparison.
 * storeCondition() and loadCondition() move all of it to and from the owner, and the two toggles
 * are held as flags because their buttons only display an icon. Two refresh steps keep the form
 * consistent: updateControls() for enabled states and the checked address width,
 * updateEqualIcons() for the toggles. Code that sets the mode or flags directly has to call them
 * afterwards.
 */
#include "triggers/i2c/widgets/I2C_TrigObjWidget.h"

#include "resources/TriggerResources.h"
#include "triggers/i2c/I2C_TrigObj.h"
#include "triggers/widgets/cCnterObjDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Shared by the address combo and the four data combos. The order matters, since the combo index
// itself is stored in and loaded from the condition.
const char* const kAckItems[3] = {"---", "ACK", "NACK"};

void fill(QComboBox* box, std::initializer_list<const char*> items) {
    for (const char* t : items)
        box->addItem(QString::fromLatin1(t));
}

// A condition of another class fails the cast and gets no editor.
cTrigObjEditor* makeEditor(cTrigObj* owner) {
    auto* o = qobject_cast<I2C_TrigObj*>(owner);
    return o ? new I2C_TrigObjWidget(o) : nullptr;
}
} // namespace

void I2C_TrigObjWidget::install() {
    I2C_TrigObj::setEditorFactory(&makeEditor);
}

I2C_TrigObjWidget::I2C_TrigObjWidget(I2C_TrigObj* owner, QWidget* parent) : QWidget(parent), m_pOwner(owner) {
    // The toggle icons are read from compiled-in resources, which must be registered before
    // updateEqualIcons() first loads them.
    initTriggerResources();
    setObjectName(QStringLiteral("I2C_TrigObjWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(257, 331);
    auto* top = new QVBoxLayout(this);

    gbAddress = new QGroupBox(QStringLiteral("Address"), this);
    auto* ga = new QGridLayout(gbAddress);
    cbAddressMode = new QComboBox(gbAddress);
    fill(cbAddressMode, {"7-Bit Addressing", "8-Bit Addressing (Include R/W)", "10-Bit Addressing"});
    bnAddrEqu = new QToolButton(gbAddress);
    edAddr_Value = new QLineEdit(gbAddress);
    cbAddr_RW = new QComboBox(gbAddress);
    fill(cbAddr_RW, {"---", "Read", "Write"});
    cbAddr_ACK = new QComboBox(gbAddress);
    fill(cbAddr_ACK, {kAckItems[0], kAckItems[1], kAckItems[2]});
    ga->addWidget(new QLabel(QStringLiteral("Mode"), gbAddress), 0, 0);
    ga->addWidget(cbAddressMode, 0, 1, 1, 3);
    ga->addWidget(new QLabel(QStringLiteral("Value"), gbAddress), 1, 1);
    ga->addWidget(new QLabel(QStringLiteral("R/W"), gbAddress), 1, 2);
    ga->addWidget(new QLabel(QStringLiteral("ACK"), gbAddress), 1, 3);
    ga->addWidget(bnAddrEqu, 2, 0);
    ga->addWidget(edAddr_Value, 2, 1);
    ga->addWidget(cbAddr_RW, 2, 2);
    ga->addWidget(cbAddr_ACK, 2, 3);

    gbData = new QGroupBox(QStringLiteral("Data"), this);
    auto* gd = new QGridLayout(gbData);
    raAnyPos = new QRadioButton(QStringLiteral("Any Offset"), gbData);
    raFixOfs = new QRadioButton(QStringLiteral("Fixed Offset"), gbData);
    spOffset = new QSpinBox(gbData);
    spOffset->setRange(0, 255);
    lbOffset = new QLabel(QStringLiteral("Byte(s)"), gbData);
    bnDataEqu = new QToolButton(gbData);
    gd->addWidget(raAnyPos, 0, 0, 1, 2);
    gd->addWidget(raFixOfs, 1, 0, 1, 2);
    gd->addWidget(spOffset, 1, 2);
    gd->addWidget(lbOffset, 1, 3);
    gd->addWidget(new QLabel(QStringLiteral("Value"), gbData), 2, 1);
    gd->addWidget(bnDataEqu, 3, 0);
    // Each data byte takes one grid row, 3 to 6. Object names count from 1 while the arrays count
    // from 0, so edData_Value[0] is named "edData_Value1".
    for (int j = 0; j < 4; ++j) {
        edData_Value[j] = new QLineEdit(gbData);
        cbData_ACK[j] = new QComboBox(gbData);
        fill(cbData_ACK[j], {kAckItems[0], kAckItems[1], kAckItems[2]});
        gd->addWidget(edData_Value[j], 3 + j, 1, 1, 2);
        gd->addWidget(cbData_ACK[j], 3 + j, 3);
        edData_Value[j]->setObjectName(QStringLiteral("edData_Value%1").arg(j + 1));
        cbData_ACK[j]->setObjectName(QStringLiteral("cbData_ACK%1").arg(j + 1));
    }
    top->addWidget(gbAddress);
    top->addWidget(gbData);
    top->addStretch();
    // One of the two offset buttons must be checked before updateControls() reads them.
    raAnyPos->setChecked(true);

    gbAddress->setObjectName(QStringLiteral("gbAddress"));
    cbAddressMode->setObjectName(QStringLiteral("cbAddressMode"));
    bnAddrEqu->setObjectName(QStringLiteral("bnAddrEqu"));
    edAddr_Value->setObjectName(QStringLiteral("edAddr_Value"));
    cbAddr_RW->setObjectName(QStringLiteral("cbAddr_RW"));
    cbAddr_ACK->setObjectName(QStringLiteral("cbAddr_ACK"));
    gbData->setObjectName(QStringLiteral("gbData"));
    raAnyPos->setObjectName(QStringLiteral("raAnyPos"));
    raFixOfs->setObjectName(QStringLiteral("raFixOfs"));
    spOffset->setObjectName(QStringLiteral("spOffset"));
    lbOffset->setObjectName(QStringLiteral("lbOffset"));
    bnDataEqu->setObjectName(QStringLiteral("bnDataEqu"));
    edAddr_Value->setText(QStringLiteral("XXh"));
    for (QLineEdit* e : edData_Value)
        e->setText(QStringLiteral("XXh"));

    // All five edits start with a width of 8. Only the address edit's width changes later, so
    // updateControls() registers that one again and leaves the data edits alone.
    m_checker.removeAll();
    m_checker.addEdit(edAddr_Value, 8);
    for (QLineEdit* e : edData_Value)
        m_checker.addEdit(e, 8);
    // Without an owner the form can still be shown, but check errors are not passed on and storing
    // or loading does nothing. The connection is made before the first updateControls(), so errors
    // from that check already reach the owner.
    if (m_pOwner)
        connect(&m_checker, &cEditValueChecker::sig_EditValueErr, m_pOwner, &cTrigObj::on_EditValueErr);
    // This needs the object names set above. Nothing was connected while the controls were being
    // filled, so the two refresh calls after it set up the initial state explicitly.
    QMetaObject::connectSlotsByName(this);
    updateControls();
    updateEqualIcons();
}

// The checker drops the edits while they still exist; as child widgets they are deleted later, in
// the QWidget destructor.
I2C_TrigObjWidget::~I2C_TrigObjWidget() {
    m_checker.removeAll();
}

void I2C_TrigObjWidget::showIn(QObject* host) {
    showTrigObjEditorIn(this, host);
}

// Writes the whole form to the owner and marks the condition as set. The address text is converted
// to a temporary Latin-1 array that lives only until the call ends.
void I2C_TrigObjWidget::storeCondition() {
    if (!m_pOwner)
        return;
    I2C_TrigObj& o = *m_pOwner;
    const int rw = cbAddr_RW->currentIndex();
    o.storeAddress(cbAddressMode->currentIndex(), edAddr_Value->text().toLatin1().constData(), rw);
    o.storeAddressAck(cbAddr_ACK->currentIndex());
    o.fAddrEqual = fAddrEqual;
    o.fDataEqual = fDataEqual;
    for (int j = 0; j < 4; ++j)
        o.storeData(j, edData_Value[j]->text().toLatin1().constData(), cbData_ACK[j]->currentIndex());
    o.fFixedOffset = raFixOfs->isChecked();
    // An offset counts only in fixed mode: with 12 in the spin box, "Any Offset" stores 0 and
    // "Fixed Offset" stores 12. The range of 0 to 255 makes the cast to one byte lossless.
    o.i8Offset = quint8(o.fFixedOffset ? spOffset->value() : 0);
    o.setSet(true);
}

void I2C_TrigObjWidget::loadCondition() {
    if (!m_pOwner)
        return;
    const I2C_TrigObj& o = *m_pOwner;
    QByteArray text;
    // If loadAddress() does not write rw, the combo keeps its current row.
    int rw = cbAddr_RW->currentIndex();
    const int mode = o.loadAddress(&text, &rw);
    {
        // Blocked so that the mode slot does not rewrite or check the old address text before the
        // loaded text replaces it.
        const QSignalBlocker block(cbAddressMode);
        cbAddressMode->setCurrentIndex(mode);
    }
    cbAddr_RW->setCurrentIndex(rw);
    edAddr_Value->setText(QString::fromLatin1(text));
    cbAddr_ACK->setCurrentIndex(o.addressAckIndex());
    fAddrEqual = o.fAddrEqual;
    fDataEqual = o.fDataEqual;
    for (int j = 0; j < 4; ++j) {
        edData_Value[j]->setText(QString::fromLatin1(o.dataText(j)));
        cbData_ACK[j]->setCurrentIndex(o.dataAckIndex(j));
    }
    // Qt does not let the active button of an exclusive group be unchecked directly. For a fixed
    // offset the first call may therefore have no effect, and checking raFixOfs makes the switch.
    raAnyPos->setChecked(!o.fFixedOffset);
    raFixOfs->setChecked(o.fFixedOffset);
    spOffset->setValue(o.i8Offset);
    // Neither the blocked mode change nor setChecked() on the radio buttons has run a slot, so
    // both refreshes are needed here.
    updateControls();
    updateEqualIcons();
}

// Resets the form only; the owner keeps its stored condition until storeCondition() is called.
void I2C_TrigObjWidget::clearCondition() {
    {
        const QSignalBlocker block(cbAddressMode);
        cbAddressMode->setCurrentIndex(0);
    }
    edAddr_Value->setText(QStringLiteral("XXh"));
    cbAddr_RW->setCurrentIndex(0);
    cbAddr_ACK->setCurrentIndex(0);
    for (int j = 0; j < 4; ++j) {
        edData_Value[j]->setText(QStringLiteral("XXh"));
        cbData_ACK[j]->setCurrentIndex(0);
    }
    // Equal is the neutral choice and matches the initial values of both flags.
    fAddrEqual = fDataEqual = true;
    updateControls();
    updateEqualIcons();
}

// Derives the enabled states and the address width from the current mode and offset choice, so it
// can be called again at no risk of drifting out of step.
void I2C_TrigObjWidget::updateControls() {
    const int mode = cbAddressMode->currentIndex();
    cbAddr_RW->setEnabled(mode != I2C_TrigObj::Mode8Bit);
    lbOffset->setEnabled(!raAnyPos->isChecked());
    spOffset->setEnabled(!raAnyPos->isChecked());
    // The address edit's width follows the mode.
    m_checker.removeEdit(edAddr_Value);
    m_checker.addEdit(edAddr_Value, I2C_TrigObj::addressWidth(mode));
    m_checker.checkAll();
}

// The flags are the real state and the icons merely mirror them, so this must follow each change
// of either flag.
void I2C_TrigObjWidget::updateEqualIcons() {
    bnAddrEqu->setIcon(QIcon(fAddrEqual ? QStringLiteral(":/image/res/VAV_EQU.png")
                                        : QStringLiteral(":/image/res/VAV_NEQ.png")));
    bnDataEqu->setIcon(QIcon(fDataEqual ? QStringLiteral(":/image/res/VAV_EQU.png")
                                        : QStringLiteral(":/image/res/VAV_NEQ.png")));
}

// Resizes the address wildcard to suit the mode, ignoring case: "XXXh" becomes "XXh" for the 7-bit
// and 8-bit rows, and "XXh" becomes "XXXh" for 10-bit. A value such as "3Ch" is kept and left to
// the check in updateControls().
void I2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged(int index) {
    const QString t = edAddr_Value->text();
    if ((index == 0 || index == 1) && t.compare(QStringLiteral("XXXh"), Qt::CaseInsensitive) == 0)
        edAddr_Value->setText(QStringLiteral("XXh"));
    else if (index == 2 && t.compare(QStringLiteral("XXh"), Qt::CaseInsensitive) == 0)
        edAddr_Value->setText(QStringLiteral("XXXh"));
    updateControls();
}

void I2C_TrigObjWidget::on_raAnyPos_clicked() {
    updateControls();
}

void I2C_TrigObjWidget::on_raFixOfs_clicked() {
    updateControls();
}

// Flips only the form's copy of the flag; the owner sees it at the next storeCondition().
void I2C_TrigObjWidget::on_bnAddrEqu_clicked() {
    fAddrEqual = !fAddrEqual;
    updateEqualIcons();
}

void I2C_TrigObjWidget::on_bnDataEqu_clicked() {
    fDataEqual = !fDataEqual;
    updateEqualIcons();
}
