#pragma once
// The item delegate of the single-level trigger's label table: a condition
// menu for a channel row, a value edit for a bus or protocol row, and the
// painting of the table's cells.
#include "engine/la/capture/LaLabelModel.h"

#include <QStyledItemDelegate>

class QAction;
class QTableView;
class WaveformArea;

// The table's rows from the view's labels in order: channel and bus labels
// with their own channels, protocol labels with their decoder's channels;
// other kinds are left out.
QVector<LaLabelRow> labelRowsOfView(WaveformArea* view);

class LaLabelModelItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    LaLabelModelItemDelegate(LaLabelModel* model, QTableView* view, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void sig_ItemDataChanged(QVariant qData);

public slots:
    void on_MenuClicked(QAction* pAction);
    void on_EditFinished();

private:
    LaLabelModel* m_pModel;
    QTableView* m_pView;
    QObject* m_pParent;
};
