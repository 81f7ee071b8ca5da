#include "engine/remote/RemoteLogModel.h"

#include "engine/foundation/ColourVariant.h"

RemoteLogModel::RemoteLogModel(const QStringList& titles, QObject* parent)
    : QAbstractTableModel(parent), m_titles(titles) {}

int RemoteLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.size();
}

int RemoteLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_titles.size();
}

QVariant RemoteLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_titles.size())
        return QVariant();
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row.cells.value(index.column());
    case Qt::ForegroundRole:
        return row.coloured ? colourVariant(row.rgb) : QVariant();
    case RgbForegroundRole:
        return row.coloured ? QVariant(row.rgb) : QVariant();
    default:
        return QVariant();
    }
}

QVariant RemoteLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool RemoteLogModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count < 0 || row + count > m_rows.size())
        return false;
    if (count == 0)
        return true;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}

void RemoteLogModel::appendRow(const QStringList& cells, bool coloured, quint32 rgb) {
    Row r;
    r.cells = cells.mid(0, m_titles.size());
    r.coloured = coloured;
    r.rgb = rgb & 0xFFFFFFu;
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
    m_rows.append(r);
    endInsertRows();
}

void RemoteLogModel::keepLastRows(int rows) {
    if (m_rows.size() > rows)
        removeRows(0, m_rows.size() - qMax(rows, 0));
}

void RemoteLogModel::clear() {
    removeRows(0, m_rows.size());
}
