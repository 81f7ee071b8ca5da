#pragma once
// After a failed connection of a VISA scope driver: the VISA calls made for
// each instrument tried and what each returned.
#include <QDialog>

#include <memory>

struct StackConnectRecord;
class QStandardItemModel;

namespace Ui {
class cStackConnectReportDlg;
}

class cStackConnectReportDlg : public QDialog {
    Q_OBJECT
public:
    // The records are read here and not kept.
    cStackConnectReportDlg(const StackConnectRecord* records, int count, QWidget* parent = nullptr);
    ~cStackConnectReportDlg() override;

    QStandardItemModel* model() const { return m_model; }

    // Runs the report modally with a title, as the drivers show it.
    static void runFor(const StackConnectRecord* records, int count, const QString& title);

private:
    std::unique_ptr<Ui::cStackConnectReportDlg> ui;
    QStandardItemModel* m_model;
};
