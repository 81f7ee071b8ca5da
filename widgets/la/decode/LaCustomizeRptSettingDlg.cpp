#include "widgets/la/decode/LaCustomizeRptSettingDlg.h"
#include "ui_LaCustomizeRptSettingDlg.h"

#include "engine/la/decode/LaCustomizeRptHandler.h"

#include <QHeaderView>
#include <QStandardItemModel>

LaCustomizeRptSettingDlg::LaCustomizeRptSettingDlg(CustRptView* view, QWidget* parent)
    : QDialog(parent), ui(new Ui::LaCustomizeRptSettingDlg), waveform(view) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    previewModel = new QStandardItemModel(this);
    buildTree();
    ui->tbPreview->setModel(previewModel);
    ui->tbPreview->horizontalHeader()->setFont(font());
    ui->twSetup->setHeaderLabel(tr("Select the columns for your customized report"));
    connect(ui->twSetup, &QTreeWidget::itemChanged, this, &LaCustomizeRptSettingDlg::on_TreeItemChanged);
    on_UpdateRootCheckStatus();
}

LaCustomizeRptSettingDlg::~LaCustomizeRptSettingDlg() {
    delete ui;
}

void LaCustomizeRptSettingDlg::buildTree() {
    if (!waveform)
        return;
    for (const CustRptSource& s : customReportSources(*waveform)) {
        if (s.isDecode)
            addDecodeItem(
                s.labelName,
                QString::fromLatin1(s.protocolBytes.constData(),
                                    int(qstrnlen(s.protocolBytes.constData(), uint(s.protocolBytes.size())))),
                s.columnNames);
        else
            addLabelItem(s.labelName);
    }
}

void LaCustomizeRptSettingDlg::addLabelItem(const QString& name) {
    auto* item = new QTreeWidgetItem(ui->twSetup, QStringList{name});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, RoleItemKind, 1);
}

void LaCustomizeRptSettingDlg::addDecodeItem(const QString& label, const QString& protocol,
                                             const QStringList& names) {
    const QSignalBlocker block(ui->twSetup);
    auto* item =
        new QTreeWidgetItem(ui->twSetup, QStringList{label + QLatin1Char('(') + protocol + QLatin1Char(')')});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::PartiallyChecked);
    item->setData(0, RoleLabelName, label);
    item->setData(0, RoleProtocol, protocol);
    item->setData(0, RoleItemKind, 0);
    for (const QString& n : names) {
        auto* child = new QTreeWidgetItem(item, QStringList{n});
        child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
        child->setCheckState(0, Qt::Unchecked);
    }
}

void LaCustomizeRptSettingDlg::setSelectedColumns(const QList<CustRptColumn>& columns) {
    QTreeWidget* tree = ui->twSetup;
    const QSignalBlocker block(tree);
    for (const CustRptColumn& c : columns) {
        if (c.kind == CustRptColumn::kLabelValue) {
            QTreeWidgetItem* only = nullptr;
            int found = 0;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                if (tree->topLevelItem(i)->text(0) == c.label()) {
                    only = tree->topLevelItem(i);
                    ++found;
                }
            if (found == 1)
                only->setCheckState(0, Qt::Checked);
            continue;
        }
        const QString text = c.label() + QLatin1Char('(') + c.protocol() + QLatin1Char(')');
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            if (item->text(0) != text)
                continue;
            for (int k = 0; k < item->childCount(); ++k)
                if (item->child(k)->text(0) == c.column())
                    item->child(k)->setCheckState(0, Qt::Checked);
            break;
        }
    }
    on_UpdateRootCheckStatus();
}

QList<CustRptColumn> LaCustomizeRptSettingDlg::selectedColumns() const {
    QList<CustRptColumn> out;
    qint32 counter = 0;
    QTreeWidget* tree = ui->twSetup;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        if (item->data(0, RoleItemKind).toInt() == 0) {
            for (int k = 0; k < item->childCount(); ++k) {
                if (item->child(k)->checkState(0) != Qt::Checked)
                    continue;
                CustRptColumn c;
                c.setLabel(item->data(0, RoleLabelName).toString());
                c.setProtocolLatin1(item->data(0, RoleProtocol).toString());
                c.kind = CustRptColumn::kDecode;
                c.order = counter++;
                c.setColumnLatin1(item->child(k)->text(0));
                out << c;
            }
        } else if (item->checkState(0) == Qt::Checked) {
            CustRptColumn c;
            c.setLabel(item->text(0));
            c.kind = CustRptColumn::kLabelValue;
            c.order = counter++;
            c.setColumnUtf8(item->text(0));
            out << c;
        }
    }
    return out;
}

void LaCustomizeRptSettingDlg::on_bnOK_clicked() {
    accept();
}

void LaCustomizeRptSettingDlg::on_bnCancel_clicked() {
    reject();
}

void LaCustomizeRptSettingDlg::on_TreeItemChanged(QTreeWidgetItem* pItem, int) {
    if (!pItem)
        return;
    {
        const QSignalBlocker block(ui->twSetup);
        for (int k = 0; k < pItem->childCount(); ++k)
            pItem->child(k)->setCheckState(0, pItem->checkState(0));
    }
    on_UpdateRootCheckStatus();
}

void LaCustomizeRptSettingDlg::on_UpdateRootCheckStatus() {
    QTreeWidget* tree = ui->twSetup;
    const bool was = tree->blockSignals(true);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        if (item->childCount() == 0)
            continue;
        int checked = 0;
        for (int k = 0; k < item->childCount(); ++k)
            checked += item->child(k)->checkState(0) == Qt::Checked;
        item->setCheckState(0, checked == 0                    ? Qt::Unchecked
                               : checked == item->childCount() ? Qt::Checked
                                                               : Qt::PartiallyChecked);
    }
    on_UpdateSelection();
    tree->blockSignals(was);
}

void LaCustomizeRptSettingDlg::on_UpdateSelection() {
    QStringList headers{QStringLiteral("Sample")};
    QTreeWidget* tree = ui->twSetup;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        if (item->data(0, RoleItemKind).toInt() == 1) {
            if (item->checkState(0) == Qt::Checked)
                headers << item->text(0);
            continue;
        }
        for (int k = 0; k < item->childCount(); ++k)
            if (item->child(k)->checkState(0) == Qt::Checked)
                headers << item->data(0, RoleLabelName).toString() + QLatin1Char('\n') +
                               item->child(k)->text(0);
    }
    previewModel->clear();
    previewModel->setColumnCount(headers.size());
    previewModel->setHorizontalHeaderLabels(headers);
    ui->tbPreview->resizeColumnsToContents();
    ui->lbColumnUsed->setText(tr("Column Selected") + QLatin1Char(':') + QString::number(headers.size() - 1));
}

bool LaCustomizeRptSettingDlg::editColumns(LaCustomizeRptHandler& handler, CustRptView* view,
                                           QWidget* parent) {
    LaCustomizeRptSettingDlg dlg(view, parent);
    dlg.setSelectedColumns(handler.columns());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    handler.acceptColumns(dlg.selectedColumns(), view);
    return true;
}
