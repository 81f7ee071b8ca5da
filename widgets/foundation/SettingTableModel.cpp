/*
 * Supplies the size of the flat table and the access to its settings file, while derived models
 * supply the editors and move values between them and the file.
 */
#include "widgets/foundation/SettingTableModel.h"

#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SettingsStore.h"

#include <QHeaderView>
#include <QTableView>

cSettingTableModel::cSettingTableModel(int rows, int columns, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_columns(columns), m_filePath(envSettingsFilePath()) {}

int cSettingTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int cSettingTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

// An empty path fails before the file is touched, and *path is then left unset.
bool cSettingTableModel::prepare(QString* path) const {
    return !m_filePath.isEmpty() && prepareSettingsFile(path, m_filePath, false) == 0;
}

// The model goes in first because the header has no sections to size without it, and it needs at
// least two columns. The editors must exist before loadValues fills them.
QHeaderView* showSettingTable(QTableView* table, cSettingTableModel* model, const QFont& headerFont) {
    table->setModel(model);
    model->createEditors(table);
    model->loadValues();
    QHeaderView* header = table->horizontalHeader();
    header->setFont(headerFont);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    return header;
}
