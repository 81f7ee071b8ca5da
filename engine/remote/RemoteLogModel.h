#pragma once
// One of the server's two logs (commands, input) as a table for the monitor
// dialog. Rows hold text and, for marked rows, a text colour as 0xRRGGBB,
// given as a colour in the foreground role.
#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <QList>

class RemoteLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The row's colour as the plain 0xRRGGBB value; invalid for an unmarked row.
    static constexpr int RgbForegroundRole = Qt::UserRole + 1;

    explicit RemoteLogModel(const QStringList& titles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // Cells beyond the column count are dropped, missing ones are empty.
    void appendRow(const QStringList& cells, bool coloured = false, quint32 rgb = 0);
    // Removes the oldest rows until at most rows remain.
    void keepLastRows(int rows);
    void clear();

private:
    struct Row {
        QStringList cells;
        bool coloured = false;
        quint32 rgb = 0;
    };
    QStringList m_titles;
    // A list: dropping the oldest row of a full log stays cheap.
    QList<Row> m_rows;
};
