#pragma once
// A result list of the PA window (search hits, trigger records, records of a
// statistics item, bookmarks) as a bottom dock. The list holds no records:
// every cell, bookmark mark, jump and bookmark change is asked of the owning
// window through its signals, which carry the list's kind and table index.
#include "engine/reports/cPASaveCSVDat.h"

#include <QAbstractTableModel>
#include <QDockWidget>
#include <QPixmap>
#include <QTableView>

class cRecordList;
class cRecordListToolbar;
class vQDataStream;
class QVBoxLayout;

// Kinds of result lists, shared by the whole window.
enum PAResultKind {
    kResultSearch = 0,
    kResultTrigger = 1,
    kResultStatistics = 2,
    kResultBookmark = 3,
    kResultPie = 4,
    kResultHistogram = 5,
    kResultMeasurement = 6,
};

class cRecTableView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
};

class cRecDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit cRecDataModel(cRecordList* list);
    ~cRecDataModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void announceInsert(int first, int last) {
        beginInsertRows(QModelIndex(), first, last);
        endInsertRows();
    }
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    cRecordList* m_list;
    QPixmap* m_bookmarkIcon;
    QPixmap* m_blankIcon;
};

class cRecordList : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 21;

    cRecordList(const QString& title, int tableIndex, int kind, QWidget* owner, QTableView* reference);
    ~cRecordList() override;

    int kind() const { return m_kind; }
    int tableIndex() const { return m_tableIndex; }
    cRecordListToolbar* toolbar() const { return m_toolbar; }
    cRecTableView* tableView() const { return m_view; }
    cRecDataModel* model() const { return m_model; }

    void setRowCount(int n);
    void clearRows(bool full);
    void setColumn(int i, int source, const QString& name, int width);
    void setListColumnCount(int n);
    int entryCount() const { return m_entryCount; }
    int listColumnCount() const { return m_columnCount; }
    QString columnName(int i) const;
    int columnSource(int i) const { return i >= 0 && i < kMaxColumns ? m_sources[i] : 0; }
    void setShown(bool b);
    void restoreShown();
    bool shown() const { return m_shown; }
    int savedRow() const { return m_savedRow; }
    void refreshVisibleRows();
    void setAddBMKEnabled(bool b);
    void setDelBMKEnabled(bool b);
    void setDelAllBMKEnabled(bool b);
    void setAddAllBMKEnabled(bool b);
    // View state in the capture file: tag, current row, visibility.
    bool saveLoad(vQDataStream& stream, bool save);
    // The table's current row; -1 when there is none.
    int currentRow() const;

signals:
    void sigQueryDisplayData(QVariant& dat, QModelIndex index, int iType, int iID);
    void sigGotoRecord(QModelIndex index, int iType, int iID);
    void sigIsBookmark(bool& state, QModelIndex index, int iType, int iID);
    void sigBMKOper(int iOper, int iType, int iLine, int iID);
    void sigSaveRptList(int iType, cPASaveCSVDat dat);

public slots:
    void onClickBtnTop();
    void onClickBtnBottom();
    void onClickBtnPrevious();
    void onClickBtnNext();
    void onTextEdited(const QString& txt);
    void TableViewClicked(const QModelIndex& index);
    void TableViewDoubleClicked(const QModelIndex& index);
    void TableViewcurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void onClickBtnAddBMK();
    void onClickBtnDelBMK();
    void onClickBtnAddAllBMK();
    void onClickBtnDelAllBMK();
    void onClickBtnSaveRptList();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildTablePart(QTableView* reference);
    void updateButtons();
    void goToRow(int row);

    int m_kind;
    int m_tableIndex;
    int m_entryCount = 0;
    int m_columnCount = kMaxColumns;
    QString m_names[kMaxColumns];
    int m_sources[kMaxColumns] = {};
    int m_widths[kMaxColumns] = {};
    bool m_shown = false;
    int m_savedRow = 0;
    QWidget* m_contents = nullptr;
    QVBoxLayout* m_layout = nullptr;
    cRecordListToolbar* m_toolbar = nullptr;
    cRecTableView* m_view = nullptr;
    cRecDataModel* m_model = nullptr;
};

// The dialog run of the save button; tests replace it (accepted record or
// nothing). Default: the report-save dialog.
using PASaveDialogRunner = bool (*)(cPASaveCSVDat& dat, QWidget* parent);
void setRecordListSaveDialogRunner(PASaveDialogRunner runner);
// Runs the dialog through the runner; true with the accepted record in dat.
bool runReportSaveDialog(cPASaveCSVDat& dat, QWidget* parent);
