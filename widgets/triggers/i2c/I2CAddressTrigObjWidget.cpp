/*
 * Builds the address controls of a condition editor and moves their values to and from the owning
 * condition. A subclass calls watchEdits once its own edits exist, and uses storeAddress,
 * loadAddress and clearAddress in its own save, load and clear. Loading and clearing change the
 * mode box with its signals blocked, so the subclass has to call updateControls afterwards to
 * bring the R/W box and the watched address width in line with the mode.
 */
#include "widgets/triggers/i2c/I2CAddressTrigObjWidget.h"

#include "engine/triggers/i2c/I2C_TrigObj.h"
#include "widgets/triggers/cCnterObjDlg.h"
#include "widgets/triggers/ObjectNames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
void fill(QComboBox* box, std::initializer_list<const char*> items) {
    for (const char* t : items)
        box->addItem(QString::fromLatin1(t));
}
} // namespace

I2CAddressTrigObjWidget::I2CAddressTrigObjWidget(I2C_TrigObj* owner, QWidget* parent, bool equalToggle)
    : TrigObjEditorWidget(parent), m_pAddrOwner(owner) {
    gbAddress = new QGroupBox(QStringLiteral("Address"), this);
    auto* ga = new QGridLayout(gbAddress);
    cbAddressMode = new QComboBox(gbAddress);
    fill(cbAddressMode, {"7-Bit Addressing", "8-Bit Addressing (Include R/W)", "10-Bit Addressing"});
    if (equalToggle)
        bnAddrEqu = new QToolButton(gbAddress);
    edAddr_Value = new QLineEdit(gbAddress);
    cbAddr_RW = new QComboBox(gbAddress);
    fill(cbAddr_RW, {"---", "Read", "Write"});
    cbAddr_ACK = new QComboBox(gbAddress);
    fill(cbAddr_ACK, {"---", "ACK", "NACK"});
    // The toggle takes the first column; the rest move one to the right.
    const int c = equalToggle ? 1 : 0;
    ga->addWidget(new QLabel(QStringLiteral("Mode"), gbAddress), 0, 0);
    ga->addWidget(cbAddressMode, 0, 1, 1, 2 + c);
    ga->addWidget(new QLabel(QStringLiteral("Value"), gbAddress), 1, c);
    ga->addWidget(new QLabel(QStringLiteral("R/W"), gbAddress), 1, 1 + c);
    ga->addWidget(new QLabel(QStringLiteral("ACK"), gbAddress), 1, 2 + c);
    if (bnAddrEqu)
        ga->addWidget(bnAddrEqu, 2, 0);
    ga->addWidget(edAddr_Value, 2, c);
    ga->addWidget(cbAddr_RW, 2, 1 + c);
    ga->addWidget(cbAddr_ACK, 2, 2 + c);

    gbAddress->setObjectName(QStringLiteral("gbAddress"));
    cbAddressMode->setObjectName(QStringLiteral("cbAddressMode"));
    if (bnAddrEqu)
        bnAddrEqu->setObjectName(QStringLiteral("bnAddrEqu"));
    const std::pair<QObject*, const char*> names[] = {
        {edAddr_Value, "edAddr_Value"},
        {cbAddr_RW, "cbAddr_RW"},
        {cbAddr_ACK, "cbAddr_ACK"},
    };
    setObjectNames(names);
    edAddr_Value->setText(QStringLiteral("XXh"));
}

// removeAll comes first so that a second call replaces the watched edits instead of adding them
// again. The address edit starts at 8 bits; updateControls later registers it again at the mode's
// width.
void I2CAddressTrigObjWidget::watchEdits(std::initializer_list<QLineEdit*> dataEdits) {
    m_checker.removeAll();
    m_checker.addEdit(edAddr_Value, 8);
    for (QLineEdit* e : dataEdits)
        m_checker.addEdit(e, 8);
    reportTo(m_pAddrOwner);
}

void I2CAddressTrigObjWidget::storeAddress() {
    m_pAddrOwner->storeAddress(cbAddressMode->currentIndex(), edAddr_Value->text().toLatin1().constData(),
                               cbAddr_RW->currentIndex());
    m_pAddrOwner->storeAddressAck(cbAddr_ACK->currentIndex());
}

void I2CAddressTrigObjWidget::loadAddress() {
    QByteArray text;
    // Starts from the box's present index, so the selection stays as it is if the owner leaves rw
    // unwritten.
    int rw = cbAddr_RW->currentIndex();
    const int mode = m_pAddrOwner->loadAddress(&text, &rw);
    {
        // Blocked because the change slot would swap placeholders and check the width against the
        // old address text, which is replaced only further down.
        const QSignalBlocker block(cbAddressMode);
        cbAddressMode->setCurrentIndex(mode);
    }
    cbAddr_RW->setCurrentIndex(rw);
    edAddr_Value->setText(QString::fromLatin1(text));
    cbAddr_ACK->setCurrentIndex(m_pAddrOwner->addressAckIndex());
}

void I2CAddressTrigObjWidget::clearAddress() {
    {
        const QSignalBlocker block(cbAddressMode);
        cbAddressMode->setCurrentIndex(0);
    }
    edAddr_Value->setText(QStringLiteral("XXh"));
    cbAddr_RW->setCurrentIndex(0);
    cbAddr_ACK->setCurrentIndex(0);
}

void I2CAddressTrigObjWidget::updateControls() {
    const int mode = cbAddressMode->currentIndex();
    cbAddr_RW->setEnabled(mode != I2C_TrigObj::Mode8Bit);
    // The address edit's width follows the mode.
    m_checker.removeEdit(edAddr_Value);
    // The edit is registered again because its width is passed only with addEdit; checkAll then
    // judges the text already in the box at the new width.
    m_checker.addEdit(edAddr_Value, I2C_TrigObj::addressWidth(mode));
    m_checker.checkAll();
}

void I2CAddressTrigObjWidget::on_cbAddressMode_currentIndexChanged(int index) {
    const QString t = edAddr_Value->text();
    // Only an all-X placeholder is swapped, in either letter case: XXh becomes XXXh for 10-bit and
    // XXXh becomes XXh on the way back, while a typed 5Ah stays. The text changes before
    // updateControls so that the check sees it together with the new width.
    if ((index == 0 || index == 1) && t.compare(QStringLiteral("XXXh"), Qt::CaseInsensitive) == 0)
        edAddr_Value->setText(QStringLiteral("XXh"));
    else if (index == 2 && t.compare(QStringLiteral("XXh"), Qt::CaseInsensitive) == 0)
        edAddr_Value->setText(QStringLiteral("XXXh"));
    updateControls();
}
