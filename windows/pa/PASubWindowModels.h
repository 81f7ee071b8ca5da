#pragma once
// The PA window's models part: the report models of both tables over the
// session's record lists, the filter models that hide rows in front of them,
// their wiring to the views and the protocol's decoder, and the 500 ms table
// refresh. The models and views themselves are the window's.
#include <QObject>
#include <QtGlobal>

class PAProtocolInstance;
class PASubWindow;
class QAbstractItemModel;
class QTableView;

class PASubWindowModels : public QObject {
    Q_OBJECT
public:
    explicit PASubWindowModels(PASubWindow* window);

    // Points both tables' models at the protocol instance (model 1 borrows
    // model 0's list and mutex); the constructor runs it with none.
    void createReportModels(PAProtocolInstance* instance);
    // Model 1 reads model 0's list with one report table, a list of its own
    // with two, so that each table holds the records of its own layout.
    void bindSecondaryList();
    void setReportViews(QTableView* table0, QTableView* table1);
    void SetModel();
    void SetModelConnect();
    void startReportRefresh();
    void stopReportRefresh();
    void refreshTables();
    // The tool bar's "/ n" counts the rows the current table shows.
    void refreshPacketCount();
    // The tables take the protocol's current layouts (names, formats, widths).
    void applyInstanceColumns();
    void refreshPcapExportState();
    // The table whose records the packet export writes.
    int pcapTable() const;
    qint64 packetCount() const;

    // What a table shows: its filter model (the report model before there is one).
    QAbstractItemModel* tableModel(int table) const;
    void createFilterModels();
    void deleteFilterModels();
    // Points each filter model at its report list; a hide worker starts over.
    void ResetFilterModel();
    // Run by every table refresh: new rows for the hide workers.
    void updateHideRecordSize();
    // Run by every status-bar refresh: rows the hide workers examined are
    // re-tested by the tables, and the "Hide Items" bar shows the progress.
    void pollHideProgress();

public slots:
    void UpdateDataModelUI();

private:
    PASubWindow* w;
};
