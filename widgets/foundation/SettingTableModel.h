#pragma once
// A settings table: one row per setting, with an editor widget in the row's
// value cells. The settings dialogs over such a table open, store and reset
// it the same way.
#include <QAbstractTableModel>
#include <QString>

class QAbstractItemView;
class QFont;
class QHeaderView;
class QTableView;

class cSettingTableModel : public QAbstractTableModel {
public:
    // rows settings, each with the name column and columns - 1 value cells;
    // read from and written to the environment settings file.
    cSettingTableModel(int rows, int columns, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QString settingsFilePath() const { return m_filePath; }

    virtual void createEditors(QAbstractItemView* view) = 0;
    // Editors from the settings file; false when it cannot be prepared.
    virtual bool loadValues() = 0;
    virtual void restoreDefaults() = 0;
    // Editors into the settings file; false when it cannot be prepared.
    virtual bool saveValues() = 0;

protected:
    // The settings file ready to read or write, its path in *path; false
    // when it cannot be prepared.
    bool prepare(QString* path) const;

private:
    int m_rows;
    int m_columns;
    QString m_filePath;
};

// Shows model in table with its editors and stored values; the header in
// headerFont, the name column fitted and the first value column stretched.
// The header is returned for the dialog's own columns.
QHeaderView* showSettingTable(QTableView* table, cSettingTableModel* model, const QFont& headerFont);
