/*
 * Moves the filter's address list and hide flags between the form and the filter's blob.
 * applyFilter() reads the form into the blob and showFilter() does the reverse, each using one of
 * the two conversion methods for the address text. The flags hold specific values rather than
 * plain 0 and 1, so both directions must agree on them.
 */
#include "widgets/pa/protocols/bissc/BissCFilterWidget.h"

#include "engine/pa/framework/PAHexTokens.h"
#include "engine/pa/protocols/bissc/cBissCFilter.h"
#include "ui_BissCFilterWidget.h"

BissCFilterWidget::BissCFilterWidget(cBissCFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    buildForm();
}

void BissCFilterWidget::UIUpdate2Param(QString Qstr, quint32* pQui32Buf, quint32* pQui32Size, int i32Type) {
    Q_UNUSED(i32Type);
    const int n = paParseHexTokens(Qstr, pQui32Buf, kBissCFilterAddresses);
    if (pQui32Size)
        *pQui32Size = quint32(n);
}

QString BissCFilterWidget::ParamUpdate2UI(quint32* pQui32Buf, quint32* pQui32Size) {
    // A null size counts as no values and a null buffer ends the loop at once, so both give empty
    // text. The values 0x0A and 0x1F give "0A 1F ", with a trailing blank.
    QString text;
    // A count from a file beyond the list shows the eight it holds.
    const quint32 n = pQui32Size ? qMin(*pQui32Size, quint32(kBissCFilterAddresses)) : 0;
    for (quint32 i = 0; pQui32Buf && i < n; ++i)
        text += QStringLiteral("%1 ").arg(pQui32Buf[i], 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

bool BissCFilterWidget::applyFilter() {
    BissCFilterBlob& f = m_filter->blob();
    // Cleared first, so an emptied address field switches the address condition off; addrNot and
    // the old list entries stay but are not shown again while addrOn is 0.
    f.addrOn = 0;
    f.addrCount = 0;
    const QString addresses = m_ui->m_edAddrValue->text();
    if (!addresses.isEmpty()) {
        quint32 count = 0;
        UIUpdate2Param(addresses, reinterpret_cast<quint32*>(f.addrList), &count, 0);
        f.addrCount = qint32(count);
        f.addrOn = 1;
        f.addrNot = m_ui->m_CK_NotAddr->isChecked() ? 1 : 0;
        f.header.enable = 1;
    }
    // Each box's value is the record status or kind it hides.
    const HideBox<qint32> hides[] = {{m_ui->m_CK_RegRead, &f.hideRead, 2},
                                     {m_ui->m_CK_RegWrite, &f.hideWrite, 1},
                                     {m_ui->m_CK_NonImplement, &f.hideNonImplement, 3},
                                     {m_ui->m_CK_Cmd_Addressed, &f.hideAddressedCmd, 1},
                                     {m_ui->m_CK_Cmd_Broadcast, &f.hideBroadcastCmd, 1}};
    applyHideBoxes(hides, f.header.enable);
    return true;
}

void BissCFilterWidget::showFilter() {
    BissCFilterBlob& f = m_filter->blob();
    if (f.addrOn) {
        m_ui->m_CK_NotAddr->setChecked(f.addrNot != 0);
        // A negative count becomes 0 before the unsigned cast; -1 would otherwise turn into
        // 4294967295 and be cut to eight entries instead of none.
        quint32 count = quint32(qMax(0, f.addrCount));
        m_ui->m_edAddrValue->setText(ParamUpdate2UI(reinterpret_cast<quint32*>(f.addrList), &count));
    }
    // Compared with the value applyFilter() gives the box, so another stored number shows as
    // unchecked.
    m_ui->m_CK_RegRead->setChecked(f.hideRead == 2);
    m_ui->m_CK_RegWrite->setChecked(f.hideWrite == 1);
    m_ui->m_CK_NonImplement->setChecked(f.hideNonImplement == 3);
    m_ui->m_CK_Cmd_Addressed->setChecked(f.hideAddressedCmd != 0);
    m_ui->m_CK_Cmd_Broadcast->setChecked(f.hideBroadcastCmd != 0);
}
