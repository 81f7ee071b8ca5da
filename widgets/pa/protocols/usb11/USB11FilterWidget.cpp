#include "widgets/pa/protocols/usb11/USB11FilterWidget.h"

#include "engine/pa/protocols/usb11/cUSB11Filter.h"
#include "ui_USB11FilterWidget.h"

#include <algorithm>
#include <iterator>

static_assert(kUSB11FilterTypes == 10, "one box per hide flag");

USB11FilterWidget::USB11FilterWidget(cUSB11Filter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    buildForm();
    QCheckBox* const byType[kUSB11FilterTypes] = {
        m_ui->m_CK_SOF,   m_ui->m_CK_IN,  m_ui->m_CK_OUT,  m_ui->m_CK_SETUP, m_ui->m_CK_DATA0,
        m_ui->m_CK_DATA1, m_ui->m_CK_ACK, m_ui->m_CK_NACK, m_ui->m_CK_STALL, m_ui->m_CK_PRE};
    std::copy(std::begin(byType), std::end(byType), m_boxes);
}

bool USB11FilterWidget::applyFilter() {
    USB11FilterBlob& b = m_filter->blob();
    for (int type = 0; type < kUSB11FilterTypes; ++type) {
        const bool hide = m_boxes[type]->isChecked();
        b.hide[type] = hide ? 1 : 0;
        // No box ticked keeps the enable word as it was.
        if (hide)
            reinterpret_cast<quint8*>(&b.header.enable)[0] = 1;
    }
    return true;
}

void USB11FilterWidget::showFilter() {
    for (int type = 0; type < kUSB11FilterTypes; ++type)
        m_boxes[type]->setChecked(m_filter->blob().hide[type] != 0);
}
