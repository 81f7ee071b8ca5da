#include "widgets/pa/protocols/i3c/I3CFilterWidget.h"

#include "widgets/pa/protocols/i3c/I3CFilterSettingDlg.h"
#include "widgets/resources/MainIcons.h"
#include "widgets/resources/TriggerResources.h"
#include "ui_I3CFilterWidget.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <cstring>

namespace {
// Bytes below this offset belong to the blob's owner and the unused block;
// Apply leaves them alone apart from the enable byte.
constexpr int kPanelBytes = offsetof(I3CFilterBlob, showMode);
constexpr int kEnableByte = offsetof(I3CFilterBlob, header) + offsetof(PAFilterHeader, enable);

void setEnableByte(I3CFilterBlob& blob, quint8 value) {
    reinterpret_cast<quint8*>(&blob)[kEnableByte] = value;
}
} // namespace

I3CFilterWidget::I3CFilterWidget(cI3CFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent), m_model(nullptr) {
    initMainIconResources();
    initTriggerResources();
    m_ui->setupUi(this);
    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Frame"), QStringLiteral("Command")});
    m_ui->tbCondition->setModel(m_model);
    m_ui->tbCondition->verticalHeader()->hide();
    const int column = (width() - 30) / 2;
    m_ui->tbCondition->setColumnWidth(0, column);
    m_ui->tbCondition->setColumnWidth(1, column);
    connect(m_ui->raHide, &QRadioButton::clicked, this, &cCommonWidgetChange::On_WidgetChange);
    connect(m_ui->raShow, &QRadioButton::clicked, this, &cCommonWidgetChange::On_WidgetChange);
    std::memset(&m_work, 0, sizeof m_work);
    takeBlob();
}

void I3CFilterWidget::takeBlob() {
    if (m_filter)
        std::memcpy(&m_work, &m_filter->blob(), sizeof m_work);
    // A blob from a file may hold any count; the arrays hold eight.
    m_work.conditionCount = qBound(0, m_work.conditionCount, kI3CMaxFilterConditions);
    const bool show = m_work.showMode != 0;
    m_ui->raShow->setChecked(show);
    m_ui->raHide->setChecked(!show);
    refreshConditionList();
}

void I3CFilterWidget::updateButtons() {
    m_ui->bnAddCondition->setEnabled(m_work.conditionCount < kI3CMaxFilterConditions);
    m_ui->bnDelete->setEnabled(m_work.conditionCount > 0);
}

void I3CFilterWidget::refreshConditionList() {
    m_model->removeRows(0, m_model->rowCount());
    const int count = qBound(0, m_work.conditionCount, kI3CMaxFilterConditions);
    for (int i = 0; i < count; ++i) {
        auto* frame = new QStandardItem(i3cFilterFrameText(m_work.frameSelector[i]));
        auto* command = new QStandardItem(i3cFilterCccText(m_work.commandSelector[i]));
        frame->setEditable(false);
        command->setEditable(false);
        m_model->appendRow({frame, command});
    }
    updateButtons();
}

bool I3CFilterWidget::applyFilter() {
    I3CFilterBlob& blob = m_filter->blob();
    std::memcpy(reinterpret_cast<quint8*>(&blob) + kPanelBytes,
                reinterpret_cast<const quint8*>(&m_work) + kPanelBytes, sizeof blob - kPanelBytes);
    blob.showMode = m_ui->raShow->isChecked() ? 1 : 0;
    setEnableByte(blob, 1);
    return true;
}

void I3CFilterWidget::doFilterClear() {
    m_work.showMode = 0;
    m_work.conditionCount = 0;
    if (m_filter) {
        I3CFilterBlob& blob = m_filter->blob();
        blob.conditionCount = 0;
        setEnableByte(blob, 0);
    }
    m_changed = false;
    m_ui->raHide->setChecked(true);
    refreshConditionList();
}

void I3CFilterWidget::doFilterUpdate2UI() {
    takeBlob();
    m_changed = false;
}

void I3CFilterWidget::on_bnAddCondition_clicked() {
    const I3CFilterCondition initial;
    auto* dlg = new I3CFilterSettingDlg(&initial, this);
    dlg->setWindowTitle(QStringLiteral("Hide Items Settings"));
    const int result = runConditionDialog ? runConditionDialog(dlg) : dlg->exec();
    if (result == QDialog::Accepted && m_work.conditionCount < kI3CMaxFilterConditions) {
        const I3CFilterCondition c = dlg->condition();
        m_work.frameSelector[m_work.conditionCount] = c.frame;
        m_work.commandSelector[m_work.conditionCount] = c.ccc;
        ++m_work.conditionCount;
        refreshConditionList();
        On_WidgetChange();
    }
    delete dlg;
}

void I3CFilterWidget::on_bnDelete_clicked() {
    const QModelIndex current = m_ui->tbCondition->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    if (row < 0 || row >= m_work.conditionCount)
        return;
    m_model->removeRow(row);
    for (int i = row; i + 1 < m_work.conditionCount; ++i) {
        m_work.frameSelector[i] = m_work.frameSelector[i + 1];
        m_work.commandSelector[i] = m_work.commandSelector[i + 1];
    }
    --m_work.conditionCount;
    updateButtons();
    On_WidgetChange();
}
