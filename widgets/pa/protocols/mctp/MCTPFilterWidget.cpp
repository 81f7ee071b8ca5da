#include "widgets/pa/protocols/mctp/MCTPFilterWidget.h"

#include "widgets/pa/protocols/mctp/MCTPFilterSettingDlg.h"
#include "widgets/resources/MainIcons.h"
#include "widgets/resources/TriggerResources.h"
#include "ui_MCTPFilterWidget.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <cstddef>
#include <cstring>

namespace {
// Size, enable and the unused block belong to the filter: Apply keeps them.
constexpr int kPanelBytes = offsetof(MCTPFilterBlob, showMode);

void setEnableByte(MCTPFilterBlob& blob, quint8 value) {
    reinterpret_cast<quint8*>(&blob)[offsetof(MCTPFilterBlob, header) + offsetof(PAFilterHeader, enable)] =
        value;
}

QStandardItem* cell(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}
} // namespace

MCTPFilterWidget::MCTPFilterWidget(cMCTPFilter* filter, int which, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent), m_which(which), m_model(nullptr) {
    initMainIconResources();
    initTriggerResources();
    m_ui->setupUi(this);
    m_model = new QStandardItemModel(0, 2, this);
    if (m_which == 1)
        m_model->setHorizontalHeaderLabels({tr("MsgType"), QString()});
    else
        m_model->setHorizontalHeaderLabels({tr("Type"), tr("Command")});
    m_ui->tbCondition->setModel(m_model);
    m_ui->tbCondition->verticalHeader()->hide();
    const int w = width() - 30;
    if (m_which == 1) {
        m_ui->tbCondition->setColumnWidth(0, w);
        m_ui->tbCondition->setColumnHidden(1, true);
    } else {
        m_ui->tbCondition->setColumnWidth(0, int(0.6 * w));
        m_ui->tbCondition->setColumnWidth(1, int(0.4 * w));
    }
    connect(m_ui->raHide, &QRadioButton::clicked, this, &cCommonWidgetChange::On_WidgetChange);
    connect(m_ui->raShow, &QRadioButton::clicked, this, &cCommonWidgetChange::On_WidgetChange);
    std::memset(&m_work, 0, sizeof m_work);
    takeBlob();
}

void MCTPFilterWidget::takeBlob() {
    if (m_filter)
        std::memcpy(&m_work, &m_filter->blob(), sizeof m_work);
    // The arrays hold eight, whatever a blob says.
    m_work.conditionCount = qBound(0, m_work.conditionCount, kMCTPMaxFilterConditions);
    const bool show = m_work.showMode != 0;
    m_ui->raShow->setChecked(show);
    m_ui->raHide->setChecked(!show);
    refreshConditionList();
}

bool MCTPFilterWidget::isEmptyCondition(int i) const {
    return m_which == 1 ? m_work.listIndex[i] == 0 : m_work.listIndex[i] == 0 && m_work.commandIndex[i] == 0;
}

void MCTPFilterWidget::updateButtons() {
    m_ui->bnAddCondition->setEnabled(m_work.conditionCount < kMCTPMaxFilterConditions);
    m_ui->bnDelete->setEnabled(m_work.conditionCount > 0);
}

void MCTPFilterWidget::refreshConditionList() {
    m_model->setRowCount(0);
    const int count = qBound(0, m_work.conditionCount, kMCTPMaxFilterConditions);
    for (int i = 0; i < count; ++i) {
        if (isEmptyCondition(i))
            continue;
        if (m_which == 1)
            m_model->appendRow({cell(filterMsgTypeName(m_work.listIndex[i])), cell(QString())});
        else
            m_model->appendRow(
                {cell(filterFrameName(m_work.listIndex[i])), cell(filterCccName(m_work.commandIndex[i]))});
    }
    updateButtons();
}

bool MCTPFilterWidget::applyFilter() {
    MCTPFilterBlob& blob = m_filter->blob();
    std::memcpy(reinterpret_cast<quint8*>(&blob) + kPanelBytes,
                reinterpret_cast<const quint8*>(&m_work) + kPanelBytes, sizeof blob - kPanelBytes);
    std::memcpy(&m_work, &blob, kPanelBytes);
    blob.showMode = m_ui->raShow->isChecked() ? 1 : 0;
    setEnableByte(blob, 1);
    return true;
}

void MCTPFilterWidget::doFilterClear() {
    m_work.showMode = 0;
    m_work.conditionCount = 0;
    if (m_filter) {
        MCTPFilterBlob& blob = m_filter->blob();
        blob.conditionCount = 0;
        setEnableByte(blob, 0);
    }
    m_changed = false;
    m_ui->raHide->setChecked(true);
    refreshConditionList();
}

void MCTPFilterWidget::doFilterUpdate2UI() {
    takeBlob();
    m_changed = false;
}

void MCTPFilterWidget::on_bnAddCondition_clicked() {
    auto* dlg = new MCTPFilterSettingDlg(0, 0, m_which, this);
    dlg->setWindowTitle(m_ui->raShow->isChecked() ? tr("Show Items Settings") : tr("Hide Items Settings"));
    const int result = runConditionDialog ? runConditionDialog(dlg) : dlg->exec();
    if (result == QDialog::Accepted && m_work.conditionCount < kMCTPMaxFilterConditions) {
        const int list = dlg->listIndex();
        const int command = m_which == 1 ? 0 : dlg->commandIndex();
        if (list != 0 || command != 0) {
            m_work.listIndex[m_work.conditionCount] = list;
            m_work.commandIndex[m_work.conditionCount] = command;
            ++m_work.conditionCount;
            refreshConditionList();
            On_WidgetChange();
        }
    }
    delete dlg;
}

void MCTPFilterWidget::on_bnDelete_clicked() {
    const QModelIndex current = m_ui->tbCondition->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    if (row < 0)
        return;
    // The listed rows skip empty conditions: find the stored one of the row.
    int stored = -1;
    for (int i = 0, listed = 0; i < m_work.conditionCount; ++i) {
        if (isEmptyCondition(i))
            continue;
        if (listed++ == row) {
            stored = i;
            break;
        }
    }
    if (stored < 0)
        return;
    m_model->removeRow(row);
    for (int i = stored; i + 1 < m_work.conditionCount; ++i) {
        m_work.listIndex[i] = m_work.listIndex[i + 1];
        m_work.commandIndex[i] = m_work.commandIndex[i + 1];
    }
    --m_work.conditionCount;
    updateButtons();
    On_WidgetChange();
}
