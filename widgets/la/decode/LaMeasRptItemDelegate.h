#pragma once
// The editor of the measurement report's cells: a combo box of the cell's
// choices whose popup opens at once; one pick ends the edit. Building one
// also gives the report its LA and scope icons.
#include <QStyledItemDelegate>

class LaMeasReport;
class QComboBox;

class LaMeasRptItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    LaMeasRptItemDelegate(LaMeasReport* model, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Tests: whether setEditorData opens the popup (it does by default).
    static bool s_openPopup;

public slots:
    void on_ComboBoxIndexChanged(int iIndex);

private:
    LaMeasReport* m_model;
};

// The report's icons by the model's code (1 LA, 2 scope).
QVariant measReportIcon(int which);
