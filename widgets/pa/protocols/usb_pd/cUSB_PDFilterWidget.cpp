#include "widgets/pa/protocols/usb_pd/cUSB_PDFilterWidget.h"

#include "engine/pa/protocols/usb_pd/cUSB_PDFilter.h"
#include "ui_cUSB_PDFilterWidget.h"

#include <QListWidget>
#include <algorithm>
#include <iterator>

namespace {
const char* const kSopNames[] = {"SOP",         "SOP'",       "SOP''",       "SOP'_Debug",
                                 "SOP''_Debug", "Hard Reset", "Cable Reset", nullptr};

struct MessageRow {
    const char* name;
    int code;
};
const MessageRow kMessageTable[] = {
    {"Reserved", -1},
    {"GoodCRC", 17},
    {"GotoMin", 18},
    {"Accept", 19},
    {"Reject", 20},
    {"Ping", 21},
    {"PS_RDY", 22},
    {"Get_Source_Cap", 23},
    {"Get_Sink_Cap", 24},
    {"DR_Swap", 25},
    {"PR_Swap", 26},
    {"VCONN_Swap", 27},
    {"Wait", 28},
    {"Soft_Reset", 29},
    {"Not_Supported", 32},
    {"Get_Source_Cap_Extended", 33},
    {"Get_Status", 34},
    {"FR_Swap", 35},
    {"Source_Capabilities", 49},
    {"Request", 50},
    {"BIST", 51},
    {"Sink_Capabilities", 52},
    {"Battery_Status", 53},
    {"Alert", 54},
    {"Vendor_Defined", 63},
    {"Source_Capabilities_Extended", 81},
    {"Status", 82},
    {"Get_Battery_Cap", 83},
    {"Get_Battery_Status", 84},
    {"Battery_Capabilities", 85},
    {"Get_Manufacturer_Info", 86},
    {"Manufacturer_Info", 87},
    {"Security_Request", 88},
    {"Security_Response", 89},
    {"Firmware_Update_Request", 90},
    {"Firmware_Update_Response", 91},
    {nullptr, 0},
};
static_assert(sizeof kMessageTable / sizeof kMessageTable[0] == cUSB_PDFilterWidget::kMessageRows + 1,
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
    return row >= 0 && row < kMessageRows ? kMessageTable[row].code : -1;
}

cUSB_PDFilterWidget::cUSB_PDFilterWidget(cUSB_PDFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    m_ui->setupUi(this);
    QStringList sop, messages;
    for (int i = 0; kSopNames[i]; ++i)
        sop << QString::fromLatin1(kSopNames[i]);
    for (int i = 0; kMessageTable[i].name; ++i)
        messages << QString::fromLatin1(kMessageTable[i].name);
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
            b.messageCodes[row] = kMessageTable[row].code;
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
