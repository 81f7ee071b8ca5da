#pragma once
// A generated report of any number of rows: cells "x<row>", "y<row>",
// "z<row>", row times (role 258) row * step picoseconds, rows counted when
// they are read.
#include <QAbstractTableModel>

class ReportSource : public QAbstractTableModel {
public:
    explicit ReportSource(int rows, quint64 step = 1000) : m_rows(rows), m_step(step) {}

    int rowCount(const QModelIndex& = QModelIndex()) const override { return m_rows; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::UserRole + 2)
            return m_times.isEmpty() ? QVariant(quint64(index.row()) * m_step)
                                     : QVariant(m_times.value(index.row()));
        if (role != Qt::DisplayRole)
            return QVariant();
        return QString(QChar('x' + index.column())) + QString::number(index.row());
    }
    // Times of the rows in place of the generated ones.
    void setTimes(const QVector<quint64>& times) {
        emit layoutAboutToBeChanged();
        m_times = times;
        m_rows = times.size();
        emit layoutChanged();
    }
    void setRows(int rows) {
        emit layoutAboutToBeChanged();
        m_rows = rows;
        emit layoutChanged();
    }

private:
    int m_rows;
    quint64 m_step;
    QVector<quint64> m_times;
};
