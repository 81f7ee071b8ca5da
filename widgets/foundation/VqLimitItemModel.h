#pragma once
// A window of at most `limit` rows of a source model, starting at `offset`:
// the view over a report of millions of rows lays out only these. Only the
// source's layout signals pass through.
#include <QAbstractTableModel>
#include <QPointer>

class VqLimitItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit VqLimitItemModel(QAbstractItemModel* source = nullptr, QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source);
    QAbstractItemModel* sourceModel() const { return m_pSource; }
    void setOffset(int offset);
    int offset() const { return m_iOffset; }
    void setLimit(int limit);
    int limit() const { return m_iLimit; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // As data(), the row counted within the window and given as a number.
    QVariant sourceData(int row, int column, int role = Qt::DisplayRole) const;

private:
    // Window row to source row; past the end it is the last source row.
    int sourceRow(int row) const;

    // Guarded: a source deleted before it was replaced reads as none.
    QPointer<QAbstractItemModel> m_pSource;
    int m_iOffset = 0;
    int m_iLimit = 128;
};
