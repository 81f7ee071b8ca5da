/*
 * Shows the calls of a failed connection as a three-column table. The constructor turns the
 * records into rows with stackConnectRows() and fills the model, which the dialog owns as its
 * parent; runFor() shows the result modally over the active window.
 */
#include "widgets/scope/cStackConnectReportDlg.h"

#include "engine/scope/StackConnectRecord.h"
#include "ui_cStackConnectReportDlg.h"

#include <QApplication>
#include <QStandardItemModel>

cStackConnectReportDlg::cStackConnectReportDlg(const StackConnectRecord* records, int count, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::cStackConnectReportDlg>()),
      m_model(new QStandardItemModel(0, 3, this)) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("VISA Function Call"), QStringLiteral("Command"), QStringLiteral("Return")});
    ui->tableView->setModel(m_model);
    const int room = width() - 30;
    ui->tableView->setColumnWidth(0, int(0.3 * room));
    ui->tableView->setColumnWidth(1, int(0.3 * room));
    ui->tableView->setColumnWidth(2, int(0.4 * room));
    const QVector<StackConnectRow> rows = stackConnectRows(records, count);
    for (const StackConnectRow& r : rows) {
        // The count before appending is the index of the new row, which the height adjustment
        // needs once the row is in the model.
        const int row = m_model->rowCount();
        m_model->appendRow(
            {new QStandardItem(r.function), new QStandardItem(r.command), new QStandardItem(r.result)});
        if (r.fitHeight)
            ui->tableView->resizeRowToContents(row);
    }
}

// Defined here, where the Ui class is complete, as the unique_ptr member needs for deletion.
cStackConnectReportDlg::~cStackConnectReportDlg() = default;

void cStackConnectReportDlg::runFor(const StackConnectRecord* records, int count, const QString& title) {
    cStackConnectReportDlg dlg(records, count, QApplication::activeWindow());
    dlg.setWindowTitle(title);
    dlg.exec();
}
