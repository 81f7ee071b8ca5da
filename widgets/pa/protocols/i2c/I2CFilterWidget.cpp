/*
 * Edits the I2C filter through three text entries, their "not" boxes and four hide boxes. The base
 * panel learns from checkedEntries and entryValid which entries to check and what they accept.
 * applyFilter parses the entries only after that check has passed, and showFilter turns the stored
 * numbers back into text. An empty entry is valid and means that its condition is off.
 */
#include "widgets/pa/protocols/i2c/I2CFilterWidget.h"

#include "engine/pa/protocols/i2c/I2CHexText.h"
#include "engine/pa/protocols/i2c/cI2CFilter.h"
#include "ui_I2CFilterWidget.h"

#include <cstring>

I2CFilterWidget::I2CFilterWidget(cI2CFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, nullptr, parent) {
    buildForm();
    watchCheckedEntries();
}

QList<QLineEdit*> I2CFilterWidget::checkedEntries() const {
    return {m_ui->m_edAddrValue, m_ui->m_edAddrValueEx, m_ui->m_edDataValue};
}

// The address entries differ only in their upper limit, 0xFF or 0x3FF. Whatever is not one of
// those two is read as data, so an entry added to checkedEntries needs its own case here.
bool I2CFilterWidget::entryValid(const QLineEdit* edit) const {
    const QString text = edit->text();
    if (text.trimmed().isEmpty())
        return true;
    int a = 0;
    if (edit == m_ui->m_edAddrValue)
        return i2chex::parseAddress(text, 0xFF, &a);
    if (edit == m_ui->m_edAddrValueEx)
        return i2chex::parseAddress(text, 0x3FF, &a);
    quint32 v[i2chex::kMaxDataValues];
    return i2chex::parseDataBytes(text, v) >= 0;
}

int I2CFilterWidget::QStr2QUI32Buf(QString Qstr, quint32* pQui32) {
    return i2chex::parseDataBytes(Qstr, pQui32);
}

// The number of values comes from the filter's blob and not from the caller, so pQui32 must hold
// at least that many. A stored count is limited to the array size, and without a filter the count
// is 0.
QString I2CFilterWidget::QUI32Buf2QStr(const quint32* pQui32) {
    const int n = m_filter ? qBound(0, m_filter->blob().dataCount, i2chex::kMaxDataValues) : 0;
    return i2chex::dataBytesText(pQui32, n);
}

bool I2CFilterWidget::applyFilter() {
    // Refused text leaves the filter as it was, all of it.
    if (!markCheckedEntries())
        return false;
    // The edits go into a copy that replaces the blob in one assignment at the end.
    I2CFilterBlob f = m_filter->blob();
    // With the three switches off first, an emptied entry drops its condition while its last
    // address or values stay stored.
    f.address7On = f.address10On = f.dataOn = 0;
    if (!m_ui->m_edAddrValue->text().trimmed().isEmpty()) {
        i2chex::parseAddress(m_ui->m_edAddrValue->text(), 0xFF, &f.address7);
        f.address7On = 1;
        f.address7Not = m_ui->m_CK_Not7BitAddr->isChecked() ? 1 : 0;
        f.header.enable = 1;
    }
    if (!m_ui->m_edAddrValueEx->text().trimmed().isEmpty()) {
        i2chex::parseAddress(m_ui->m_edAddrValueEx->text(), 0x3FF, &f.address10);
        f.address10On = 1;
        f.address10Not = m_ui->m_CK_Not10BitAddr->isChecked() ? 1 : 0;
        f.header.enable = 1;
    }
    if (!m_ui->m_edDataValue->text().trimmed().isEmpty()) {
        quint32 v[i2chex::kMaxDataValues] = {};
        // The text has already passed entryValid, which refuses a negative result, so n is a
        // usable count here.
        const int n = QStr2QUI32Buf(m_ui->m_edDataValue->text(), v);
        std::memset(f.dataValues, 0, sizeof f.dataValues);
        for (int i = 0; i < n; ++i)
            f.dataValues[i] = qint32(v[i]);
        f.dataCount = n;
        f.dataOn = 1;
        f.dataNot = m_ui->m_CK_NotData->isChecked() ? 1 : 0;
        f.header.enable = 1;
    }
    // The markers 3 for writes and 2 for reads are the ones showFilter compares with.
    f.hideWrite = m_ui->m_CK_Write->isChecked() ? 3 : 0;
    f.hideRead = m_ui->m_CK_Read->isChecked() ? 2 : 0;
    f.hideAddressAcked = m_ui->m_CK_ACKADDR->isChecked() ? 1 : 0;
    f.hideAddressNacked = m_ui->m_CK_NACKADDR->isChecked() ? 1 : 0;
    for (QCheckBox* c : {m_ui->m_CK_Write, m_ui->m_CK_Read, m_ui->m_CK_ACKADDR, m_ui->m_CK_NACKADDR})
        if (c->isChecked())
            f.header.enable = 1;
    m_filter->blob() = f;
    return true;
}

void I2CFilterWidget::doFilterClear() {
    qint32 enable = 0;
    // The form gets a local flag to reset, so this also works without a filter; the blob's own
    // flag is zeroed by the memset below.
    clearFilterForm(&enable);
    if (m_filter) {
        I2CFilterBlob& f = m_filter->blob();
        // The size in the header has to survive the wipe, so it is saved and put back.
        const qint32 size = f.header.size;
        std::memset(&f, 0, sizeof f);
        f.header.size = size;
    }
    markCheckedEntries();
}

void I2CFilterWidget::showFilter() {
    const I2CFilterBlob& f = m_filter->blob();
    if (f.address7On) {
        m_ui->m_CK_Not7BitAddr->setChecked(f.address7Not != 0);
        // Addresses appear as bare hexadecimal digits: 0x50 shows as "50".
        m_ui->m_edAddrValue->setText(QString::number(quint32(f.address7), 16));
    }
    if (f.address10On) {
        m_ui->m_CK_Not10BitAddr->setChecked(f.address10Not != 0);
        m_ui->m_edAddrValueEx->setText(QString::number(quint32(f.address10), 16));
    }
    if (f.dataOn) {
        m_ui->m_CK_NotData->setChecked(f.dataNot != 0);
        quint32 v[i2chex::kMaxDataValues];
        for (int i = 0; i < i2chex::kMaxDataValues; ++i)
            v[i] = quint32(f.dataValues[i]);
        m_ui->m_edDataValue->setText(QUI32Buf2QStr(v));
    }
    m_ui->m_CK_Write->setChecked(f.hideWrite == 3);
    m_ui->m_CK_Read->setChecked(f.hideRead == 2);
    m_ui->m_CK_ACKADDR->setChecked(f.hideAddressAcked != 0);
    m_ui->m_CK_NACKADDR->setChecked(f.hideAddressNacked != 0);
}
