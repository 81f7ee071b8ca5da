#pragma once
// A table of any number of rows: the inner view shows one window of rows
// through VqLimitItemModel and the widget's own scroll bar moves the window
// over the source, so scrolling costs the same at any position.
#include <QAbstractItemModel>
#include <QPointer>
#include <QWidget>

class QAbstractItemDelegate;
class QAction;
class QHeaderView;
class QScrollBar;
class QTableView;
class VqLimitItemModel;

class VqTableView : public QWidget {
    Q_OBJECT
public:
    explicit VqTableView(QWidget* parent = nullptr);

    // The source is lent, not owned; it may be null.
    void setModel(QAbstractItemModel* m);
    QAbstractItemModel* model() const { return m_pModel; }
    int rowCount() const;

    QHeaderView* horizontalHeader() const;
    QHeaderView* verticalHeader() const;
    QScrollBar* verticalScrollBar() const { return sbVScroll; }
    QTableView* innerView() const { return tvTableView; }
    VqLimitItemModel* limitModel() const { return m_pLimit; }

    // Set by the program: no sig_ColumnWidthChanged.
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;
    void setItemDelegate(QAbstractItemDelegate* delegate);

    // The current cell as an index of the source.
    QModelIndex currentIndex() const;
    // A cell of the source, its row counted within the window.
    QVariant cellData(int row, int column, int role = Qt::DisplayRole) const;
    void ensureRowVisible(const QModelIndex& index);
    int visibleRowCount() const;

signals:
    void doubleClicked(QModelIndex index);
    void sig_ColumnWidthChanged();

public slots:
    void scrollToBottom();
    void selectRow(int iRow);
    void scrollTo(QModelIndex index, int hint);
    void scrollTo(QModelIndex index) { scrollTo(index, 0); }
    void
    on_ModelLayoutChanged(const QList<QPersistentModelIndex>& parents = {},
                          QAbstractItemModel::LayoutChangeHint hint = QAbstractItemModel::NoLayoutChangeHint);
    void on_sbVScroll_valueChanged(int value);
    void on_ReCalculateMaxRow();
    void on_CopyActionTriggered();
    void on_DoubleClicked(QModelIndex index);
    void on_ColumnWidthChanged(int iCol, int iNewSize, int iOldSize);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int rowHeight() const;
    void applyRowHeights();
    void updateScrollRange();
    void scrollToRow(int r, int c);
    void ensureRowShown(int r, int c);
    bool handleKey(QKeyEvent* e);

    QTableView* tvTableView = nullptr;
    QScrollBar* sbVScroll = nullptr;
    // Guarded: a source deleted while shown reads as none.
    QPointer<QAbstractItemModel> m_pModel;
    VqLimitItemModel* m_pLimit = nullptr;
    QAction* m_pCopyAction = nullptr;
    int m_iDigitWidth = 0;
    int m_iCurRow = -1;
    int m_iCurCol = -1;
    bool m_fSettingWidth = false;
};
