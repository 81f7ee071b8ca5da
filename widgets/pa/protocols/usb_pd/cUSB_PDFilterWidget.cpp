#include "widgets/pa/protocols/usb_pd/cUSB_PDFilterWidget.h"

#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDFilter.h"
#include "engine/protocols/usb_pd/UsbPdNames.h"
#include "ui_cUSB_PDFilterWidget.h"

#include <QListWidget>
#include <algorithm>
#include <iterator>

namespace {
// The message types offered, by cell code; -1 is the reserved row.
const int kMessageCodes[] = {-1, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 32, 33, 34, 35,
                             49, 50, 51, 52, 53, 54, 63, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91};
static_assert(sizeof kMessageCodes / sizeof kMessageCodes[0] == cUSB_PDFilterWidget::kMessageRows,
              "one row per message type");
static_assert(cUSB_PDFilterWidget::kMessageRows <= kUSBPDFilterMessageSlots &&
                  cUSB_PDFilterWidget::kSopRows <= kUSBPDFilterSopSlots,
              "a slot per row");

void fillList(QListWidget* list, const QStringList& names) {
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    list->setStyleSheet(QStringLiteral("background-color: rgb(201, 229, 229);"));
}

void toggleSelected(QListWidget* list) {
    for (QListWidgetItem* item : list->selectedItems())
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void uncheckAll(QListWidget* list) {
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
}

bool isChecked(const QListWidget* list, int row) {
    return list->item(row)->checkState() == Qt::Checked;
}
} // namespace

int cUSB_PDFilterWidget::messageCodeOfRow(int row) {
    return row >= 0 && row < kMessageRows ? kMessageCodes[row] : -1;
}

cUSB_PDFilterWidget::cUSB_PDFilterWidget(cUSB_PDFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    m_ui->setupUi(this);
    QStringList sop, messages;
    for (int i = 0; i < kSopRows; ++i)
        sop << QString::fromLatin1(usb_pd::orderedSetName(uint32_t(i)));
    for (const int code : kMessageCodes) {
        const uint32_t m = uint32_t(code - kUSBPDControlBase);
        messages << QString::fromLatin1(
            code < 0
                ? "Reserved"
                : usb_pd::messageTypeName(usb_pd::MessageClass(m / 32), m % 32, usb_pd::NameReader::Filter));
    }
    fillList(m_ui->m_ListWgtSOP, sop);
    fillList(m_ui->m_ListWgtMsgType, messages);
    connect(m_ui->m_ListWgtSOP, &QListWidget::itemPressed, this, &cUSB_PDFilterWidget::Press_SOP);
    connect(m_ui->m_ListWgtSOP, &QListWidget::itemChanged, this, &cCommonWidgetChange::On_WidgetChange);
    connect(m_ui->m_ListWgtMsgType, &QListWidget::itemPressed, this, &cUSB_PDFilterWidget::Press_MsgType);
    connect(m_ui->m_ListWgtMsgType, &QListWidget::itemChanged, this, &cCommonWidgetChange::On_WidgetChange);
    watchWidgets(this);
}

void cUSB_PDFilterWidget::Press_SOP(QListWidgetItem*) {
    toggleSelected(m_ui->m_ListWgtSOP);
}

void cUSB_PDFilterWidget::Press_MsgType(QListWidgetItem*) {
    toggleSelected(m_ui->m_ListWgtMsgType);
}

void cUSB_PDFilterWidget::on_m_bnSOPClearAll_clicked() {
    ClearSOPSelect();
}

void cUSB_PDFilterWidget::on_m_bnMsgTypeClearAll_clicked() {
    ClearMsgTypeSelect();
}

void cUSB_PDFilterWidget::ClearSOPSelect() {
    uncheckAll(m_ui->m_ListWgtSOP);
}

void cUSB_PDFilterWidget::ClearMsgTypeSelect() {
    uncheckAll(m_ui->m_ListWgtMsgType);
}

void cUSB_PDFilterWidget::ActiveChkSOP() {
    USBPDFilterBlob& b = m_filter->blob();
    for (int row = 0; row < kSopRows; ++row) {
        if (isChecked(m_ui->m_ListWgtSOP, row)) {
            b.sopKinds[row] = row;
            b.sopRule = 1;
        }
    }
    if (b.sopRule)
        b.header.enable = 1;
}

void cUSB_PDFilterWidget::ActiveChkMsgType() {
    USBPDFilterBlob& b = m_filter->blob();
    for (int row = 0; row < kMessageRows; ++row) {
        if (isChecked(m_ui->m_ListWgtMsgType, row)) {
            b.messageCodes[row] = kMessageCodes[row];
            b.messageRule = 1;
        }
    }
    if (b.messageRule)
        b.header.enable = 1;
}

bool cUSB_PDFilterWidget::applyFilter() {
    USBPDFilterBlob& b = m_filter->blob();
    b.sopRule = 0;
    b.messageRule = 0;
    std::fill(std::begin(b.sopKinds), std::end(b.sopKinds), -1);
    std::fill(std::begin(b.messageCodes), std::end(b.messageCodes), -1);
    // Enable is never cleared here: with nothing checked both rules are off
    // and every row is kept.
    ActiveChkSOP();
    ActiveChkMsgType();
    return true;
}

void cUSB_PDFilterWidget::showFilter() {
    const USBPDFilterBlob& b = m_filter->blob();
    // Rows are only checked here, never unchecked.
    if (b.sopRule)
        for (int row = 0; row < kSopRows; ++row)
            if (b.sopKinds[row] != -1)
                m_ui->m_ListWgtSOP->item(row)->setCheckState(Qt::Checked);
    for (int row = 0; row < kMessageRows; ++row)
        if (b.messageCodes[row] != -1)
            m_ui->m_ListWgtMsgType->item(row)->setCheckState(Qt::Checked);
}

void cUSB_PDFilterWidget::doFilterClear() {
    ClearSOPSelect();
    ClearMsgTypeSelect();
    cPAFilterPanel::doFilterClear();
}
