/*
 * Maps a window of rows onto a source model: offset and limit decide how many rows are reported,
 * and sourceRow() turns a window row into a source row for cells and vertical headers. A change of
 * source, offset or limit is bracketed by layoutAboutToBeChanged and layoutChanged, which makes an
 * attached view ask for the row count and cells again.
 */
#include "widgets/foundation/VqLimitItemModel.h"

VqLimitItemModel::VqLimitItemModel(QAbstractItemModel* source, QObject* parent)
    : QAbstractTableModel(parent) {
    setSourceModel(source);
}

void VqLimitItemModel::setSourceModel(QAbstractItemModel* source) {
    // Without this a replaced source would go on sending its layout signals to the views of this
    // model.
    if (m_pSource)
        disconnect(m_pSource, nullptr, this, nullptr);
    emit layoutAboutToBeChanged();
    m_pSource = source;
    emit layoutChanged();
    if (!source)
        return;
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &QAbstractItemModel::layoutAboutToBeChanged);
    connect(source, &QAbstractItemModel::layoutChanged, this, &QAbstractItemModel::layoutChanged);
    // The view must hear that the rows are gone, not read a dangling model.
    connect(source, &QObject::destroyed, this, [this] {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    });
}

void VqLimitItemModel::setOffset(int offset) {
    emit layoutAboutToBeChanged();
    m_iOffset = offset;
    emit layoutChanged();
}

void VqLimitItemModel::setLimit(int limit) {
    emit layoutAboutToBeChanged();
    m_iLimit = limit;
    emit layoutChanged();
}

int VqLimitItemModel::rowCount(const QModelIndex& parent) const {
    if (!m_pSource || parent.isValid())
        return 0;
    // With 1000 source rows, offset 990 and limit 20 this is min(20, 10) = 10; an offset past the
    // end counts as 0 rows, not as a negative number.
    return qMin(m_iLimit, qMax(0, m_pSource->rowCount() - m_iOffset));
}

int VqLimitItemModel::columnCount(const QModelIndex& parent) const {
    if (!m_pSource || parent.isValid())
        return 0;
    return m_pSource->columnCount();
}

int VqLimitItemModel::sourceRow(int row) const {
    // Added in 64 bits, so a large offset cannot overflow int before the clamp.
    const qint64 r = qint64(m_iOffset) + row;
    const int rows = m_pSource->rowCount();
    return int(r >= rows ? rows - 1 : r);
}

QVariant VqLimitItemModel::data(const QModelIndex& index, int role) const {
    return sourceData(index.row(), index.column(), role);
}

QVariant VqLimitItemModel::sourceData(int row, int column, int role) const {
    if (!m_pSource)
        return QVariant();
    return m_pSource->data(m_pSource->index(sourceRow(row), column), role);
}

QVariant VqLimitItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!m_pSource)
        return 0;
    if (orientation == Qt::Vertical)
        return m_pSource->headerData(sourceRow(section), orientation, role);
    return m_pSource->headerData(section, orientation, role);
}
