/*
 * Adds the data group to the shared address group and copies the whole form to and from a
 * condition. The equal flags live in the widget, not in the buttons: the toggle slots flip them,
 * updateEqualIcons shows them, and saveTo writes them out. loadFrom and clearFields end with
 * updateControls and updateEqualIcons because setting the widgets and flags from code does not
 * bring the dependent controls and icons up to date.
 */
#include "widgets/triggers/i2c/I2C_TrigObjWidget.h"
#include "widgets/triggers/TrigObjEditorWidget.h"

#include "engine/triggers/i2c/I2C_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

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
// A box's index is what storeData receives and dataAckIndex returns, so the order 0 "---", 1 ACK,
// 2 NACK must match the condition's.
const char* const kAckItems[3] = {"---", "ACK", "NACK"};

void fillBox(QComboBox* box, std::initializer_list<const char*> items) {
    for (const char* t : items)
        box->addItem(QString::fromLatin1(t));
}

} // namespace

I2C_TrigObjWidget::I2C_TrigObjWidget(I2C_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, owner, parent, true) {
    setObjectName(QStringLiteral("I2C_TrigObjWidget"));
    resize(257, 331);
    auto* top = new QVBoxLayout(this);

    gbData = new QGroupBox(QStringLiteral("Data"), this);
    auto* gd = new QGridLayout(gbData);
    makeOffsetChoice(gbData, 255, tr("Byte(s)"), {&raAnyPos, &raFixOfs, &spOffset, &lbOffset});
    bnDataEqu = new QToolButton(gbData);
    gd->addWidget(raAnyPos, 0, 0, 1, 2);
    gd->addWidget(raFixOfs, 1, 0, 1, 2);
    gd->addWidget(spOffset, 1, 2);
    gd->addWidget(lbOffset, 1, 3);
    gd->addWidget(new QLabel(QStringLiteral("Value"), gbData), 2, 1);
    gd->addWidget(bnDataEqu, 3, 0);
    for (int j = 0; j < 4; ++j) {
        edData_Value[j] = new QLineEdit(gbData);
        cbData_ACK[j] = new QComboBox(gbData);
        fillBox(cbData_ACK[j], {kAckItems[0], kAckItems[1], kAckItems[2]});
        gd->addWidget(edData_Value[j], 3 + j, 1, 1, 2);
        gd->addWidget(cbData_ACK[j], 3 + j, 3);
        // Object names count from 1 while the arrays count from 0: edData_Value[0] is named
        // edData_Value1 and sits in grid row 3, edData_Value[3] in row 6.
        edData_Value[j]->setObjectName(QStringLiteral("edData_Value%1").arg(j + 1));
        cbData_ACK[j]->setObjectName(QStringLiteral("cbData_ACK%1").arg(j + 1));
    }
    top->addWidget(gbAddress);
    top->addWidget(gbData);
    top->addStretch();
    raAnyPos->setChecked(true);

    const std::pair<QObject*, const char*> names[] = {
        {gbData, "gbData"},     {raAnyPos, "raAnyPos"}, {raFixOfs, "raFixOfs"},
        {spOffset, "spOffset"}, {lbOffset, "lbOffset"}, {bnDataEqu, "bnDataEqu"},
    };
    setObjectNames(names);
    for (QLineEdit* e : edData_Value)
        e->setText(QStringLiteral("XXh"));

    watchEdits({edData_Value[0], edData_Value[1], edData_Value[2], edData_Value[3]});
    // Slots are found by object name, so this has to follow the naming of the controls, those of
    // the address group included.
    QMetaObject::connectSlotsByName(this);
    updateControls();
    updateEqualIcons();
}

void I2C_TrigObjWidget::saveTo(I2C_TrigObj& o) {
    // The address goes to the owner given at construction, not to o, so both must be the same
    // condition.
    storeAddress();
    o.fAddrEqual = fAddrEqual;
    o.fDataEqual = fDataEqual;
    for (int j = 0; j < 4; ++j)
        o.storeData(j, edData_Value[j]->text().toLatin1().constData(), cbData_ACK[j]->currentIndex());
    o.fFixedOffset = raFixOfs->isChecked();
    // Any position stores 0 whatever the spin box shows; a fixed offset of 12 stores 12. The 255
    // given to makeOffsetChoice is also the largest value a quint8 holds.
    o.i8Offset = quint8(o.fFixedOffset ? spOffset->value() : 0);
}

void I2C_TrigObjWidget::loadFrom(const I2C_TrigObj& o) {
    loadAddress();
    fAddrEqual = o.fAddrEqual;
    fDataEqual = o.fDataEqual;
    for (int j = 0; j < 4; ++j) {
        edData_Value[j]->setText(QString::fromLatin1(o.dataText(j)));
        cbData_ACK[j]->setCurrentIndex(o.dataAckIndex(j));
    }
    raAnyPos->setChecked(!o.fFixedOffset);
    raFixOfs->setChecked(o.fFixedOffset);
    spOffset->setValue(o.i8Offset);
    updateControls();
    updateEqualIcons();
}

void I2C_TrigObjWidget::clearFields() {
    clearAddress();
    for (int j = 0; j < 4; ++j) {
        edData_Value[j]->setText(QStringLiteral("XXh"));
        cbData_ACK[j]->setCurrentIndex(0);
    }
    fAddrEqual = fDataEqual = true;
    updateControls();
    updateEqualIcons();
}

// Also runs when the address mode changes, since the base class's slot calls this virtual. The
// base version then handles the R/W box and the address width.
void I2C_TrigObjWidget::updateControls() {
    lbOffset->setEnabled(!raAnyPos->isChecked());
    spOffset->setEnabled(!raAnyPos->isChecked());
    I2CAddressTrigObjWidget::updateControls();
}

void I2C_TrigObjWidget::updateEqualIcons() {
    // bnAddrEqu exists here because the constructor passes true for the equal toggle; the base
    // otherwise leaves it null.
    bnAddrEqu->setIcon(QIcon(fAddrEqual ? QStringLiteral(":/image/res/VAV_EQU.png")
                                        : QStringLiteral(":/image/res/VAV_NEQ.png")));
    bnDataEqu->setIcon(QIcon(fDataEqual ? QStringLiteral(":/image/res/VAV_EQU.png")
                                        : QStringLiteral(":/image/res/VAV_NEQ.png")));
}

void I2C_TrigObjWidget::on_bnAddrEqu_clicked() {
    fAddrEqual = !fAddrEqual;
    updateEqualIcons();
}

void I2C_TrigObjWidget::on_bnDataEqu_clicked() {
    fDataEqual = !fDataEqual;
    updateEqualIcons();
}
