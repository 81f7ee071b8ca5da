#pragma once
// The column dialog of the customised report: one tree item per usable label
// (decode labels with their report columns as children), a preview of the
// chosen columns' header, and the selection as column records.
#include "engine/la/decode/CustRptColumn.h"

#include <QDialog>
#include <QList>

class CustRptView;
class LaCustomizeRptHandler;
class QStandardItemModel;
class QTreeWidgetItem;
namespace Ui {
class LaCustomizeRptSettingDlg;
}

class LaCustomizeRptSettingDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        RoleLabelName = Qt::UserRole + 1,
        RoleProtocol = Qt::UserRole + 2,
        RoleItemKind = Qt::UserRole + 3
    };

    LaCustomizeRptSettingDlg(CustRptView* waveform, QWidget* parent = nullptr);
    ~LaCustomizeRptSettingDlg() override;

    void setSelectedColumns(const QList<CustRptColumn>& columns);
    QList<CustRptColumn> selectedColumns() const;

    // The handler's column editing: runs the dialog over the current
    // selection; true when the user accepted (the handler then rebuilds).
    static bool editColumns(LaCustomizeRptHandler& handler, CustRptView* waveform, QWidget* parent);

private slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_UpdateRootCheckStatus();
    void on_UpdateSelection();
    void on_TreeItemChanged(QTreeWidgetItem* pItem, int iCol);

private:
    void buildTree();
    void addLabelItem(const QString& name);
    void addDecodeItem(const QString& label, const QString& protocol, const QStringList& names);

    Ui::LaCustomizeRptSettingDlg* ui;
    CustRptView* waveform;
    QStandardItemModel* previewModel;
};
