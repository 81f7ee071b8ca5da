/*
 * Carries four criteria, destination, source, type and data, between the panel's inputs and the
 * 10BASE-T1S filter blob. Each has an on flag, a value and an exclude flag; applyFilter rebuilds
 * the on flags from the inputs that hold text, and showFilter fills in the criteria that are on.
 * The data words also need their count in the blob, which the two text conversion methods write
 * and read.
 */
#include "widgets/pa/protocols/t1s/XBaseT1SFilterWidget.h"

#include "engine/pa/framework/PAHexTokens.h"
#include "engine/pa/protocols/t1s/XBaseT1SFilterText.h"
#include "engine/pa/protocols/t1s/cXBaseT1SFilter.h"
#include "ui_XBaseT1SFilterWidget.h"

namespace {
// Only the enable word's low byte is the panel's.
void setEnableByte(XBaseT1SFilterBlob& f, quint8 on) {
    // The upper bits are kept: 0x0300 with on = 1 becomes 0x0301.
    f.header.enable = (f.header.enable & ~0xFF) | on;
}
} // namespace

XBaseT1SFilterWidget::XBaseT1SFilterWidget(cXBaseT1SFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    buildForm();
}

// Besides filling the buffer this sets the blob's word count, so the two stay in step when the
// blob's own data array is passed. The buffer needs room for kPAHexTokensMax words.
void XBaseT1SFilterWidget::QStr2QUI32Buf(QString Qstr, quint32* pQui32) {
    const int n = paParseHexTokens(Qstr, pQui32, kPAHexTokensMax);
    if (m_filter)
        m_filter->blob().t1sFltDataCount = n;
}

// The length comes from the blob, not from the caller, so pQui32 must hold at least that many
// words. A stored count out of range is clamped, and without a filter no words are read.
QString XBaseT1SFilterWidget::QUI32Buf2QStr(quint32* pQui32) {
    const int n = m_filter ? qBound(0, m_filter->blob().t1sFltDataCount, kPAHexTokensMax) : 0;
    return t1sFilterDataText(pQui32, n);
}

bool XBaseT1SFilterWidget::applyFilter() {
    XBaseT1SFilterBlob& f = m_filter->blob();
    // Only the on flags are reset. An emptied input leaves its old value and exclude flag in the
    // blob, and the enable byte is raised below but not lowered.
    f.t1sFltSrcOn = f.t1sFltDstOn = f.t1sFltTypeOn = f.t1sFltDataOn = 0;
    // Any character, blanks too, makes a criterion.
    const QString dst = m_ui->m_edDesAddrValue->text();
    if (!dst.isEmpty()) {
        f.t1sFltDstAddr = t1sFilterHexValue(dst);
        f.t1sFltDstOn = 1;
        f.t1sFltDstExclude = m_ui->m_CK_NotDesAddr->isChecked() ? 1 : 0;
        setEnableByte(f, 1);
    }
    const QString src = m_ui->m_edSouAddrValue->text();
    if (!src.isEmpty()) {
        f.t1sFltSrcAddr = t1sFilterHexValue(src);
        f.t1sFltSrcOn = 1;
        f.t1sFltSrcExclude = m_ui->m_CK_NotSouAddr->isChecked() ? 1 : 0;
        setEnableByte(f, 1);
    }
    const QString type = m_ui->m_edEtherValue->text();
    if (!type.isEmpty()) {
        f.t1sFltType = quint32(t1sFilterHexValue(type));
        f.t1sFltTypeOn = 1;
        f.t1sFltTypeExclude = m_ui->m_CK_NotEther->isChecked() ? 1 : 0;
        setEnableByte(f, 1);
    }
    const QString data = m_ui->m_edDataValue->text();
    if (!data.isEmpty()) {
        // Stores the word count as well as the words.
        QStr2QUI32Buf(data, f.t1sFltData);
        f.t1sFltDataOn = 1;
        f.t1sFltDataExclude = m_ui->m_CK_NotData->isChecked() ? 1 : 0;
        setEnableByte(f, 1);
    }
    return true;
}

void XBaseT1SFilterWidget::showFilter() {
    // Not const, because QUI32Buf2QStr takes a pointer to mutable words.
    XBaseT1SFilterBlob& f = m_filter->blob();
    if (f.t1sFltDstOn) {
        m_ui->m_CK_NotDesAddr->setChecked(f.t1sFltDstExclude != 0);
        m_ui->m_edDesAddrValue->setText(t1sFilterHexText(f.t1sFltDstAddr));
    }
    if (f.t1sFltSrcOn) {
        m_ui->m_CK_NotSouAddr->setChecked(f.t1sFltSrcExclude != 0);
        m_ui->m_edSouAddrValue->setText(t1sFilterHexText(f.t1sFltSrcAddr));
    }
    if (f.t1sFltTypeOn) {
        m_ui->m_CK_NotEther->setChecked(f.t1sFltTypeExclude != 0);
        m_ui->m_edEtherValue->setText(t1sFilterHexText(f.t1sFltType));
    }
    if (f.t1sFltDataOn) {
        m_ui->m_CK_NotData->setChecked(f.t1sFltDataExclude != 0);
        m_ui->m_edDataValue->setText(QUI32Buf2QStr(f.t1sFltData));
    }
}

void XBaseT1SFilterWidget::doFilterClear() {
    clearWidgets(this);
    if (m_filter)
        setEnableByte(m_filter->blob(), 1);
    // Lowered last, so that emptying the inputs does not leave the panel marked as changed.
    m_changed = false;
}
