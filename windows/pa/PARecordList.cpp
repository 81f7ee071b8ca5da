#include "windows/pa/PARecordList.h"

#include "engine/foundation/vQDataStream.h"
#include "windows/pa/PARecordListToolbar.h"
#include "widgets/reports/PAReportSaveDlg.h"

#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const char* const kObjectNames[] = {"SearchLstWidget",     "TriggerLstWidget", "StatistLstWidget",
                                    "BookmarkLstWidget",   "PieWidget",        "HistogramWidget",
                                    "MeasurementLstWidget"};

bool runSaveDialog(cPASaveCSVDat& dat, QWidget* parent) {
    cPASaveCSV dlg(dat, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dat = dlg.settings();
    return true;
}

PASaveDialogRunner g_saveRunner = &runSaveDialog;

QPixmap* iconOf(const char* path) {
    auto* p = new QPixmap(16, 16);
    p->fill(Qt::transparent);
    QPainter painter(p);
    painter.drawPixmap(QRect(0, 0, 16, 16), QPixmap(QLatin1String(path)));
    return p;
}
} // namespace

bool runReportSaveDialog(cPASaveCSVDat& dat, QWidget* parent) {
    return g_saveRunner(dat, parent);
}

void setRecordListSaveDialogRunner(PASaveDialogRunner runner) {
    g_saveRunner = runner ? runner : &runSaveDialog;
}

// ---- model -------------------------------------------------------------------

cRecDataModel::cRecDataModel(cRecordList* list)
    : m_list(list), m_bookmarkIcon(iconOf(":/icon/res/RptIcon_bookmark.png")),
      m_blankIcon(iconOf(":/icon/res/RptIcon_NoIcon.png")) {}

cRecDataModel::~cRecDataModel() {
    delete m_bookmarkIcon;
    delete m_blankIcon;
}

int cRecDataModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_list->entryCount();
}

int cRecDataModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_list->listColumnCount();
}

QVariant cRecDataModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        QVariant v;
        emit m_list->sigQueryDisplayData(v, index, m_list->kind(), m_list->tableIndex());
        return v;
    }
    case Qt::DecorationRole: {
        if (index.column() != 0)
            return QPixmap();
        bool marked = false;
        emit m_list->sigIsBookmark(marked, index, m_list->kind(), m_list->tableIndex());
        return marked ? *m_bookmarkIcon : *m_blankIcon;
    }
    case Qt::BackgroundRole:
        if (index.column() == 0)
            return QColor(171, 204, 196);
        return index.row() % 2 ? QColor(220, 242, 242) : QColor(208, 238, 238);
    default:
        return QVariant();
    }
}

QVariant cRecDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Horizontal)
            return section == 0 ? QStringLiteral("Line No.") : m_list->columnName(section);
        return QString::number(section + 1);
    }
    if (role == Qt::FontRole)
        return QFont(QStringLiteral("Arial"), 9);
    return QVariant();
}

// ---- dock --------------------------------------------------------------------

cRecordList::cRecordList(const QString& title, int tableIndex, int kind, QWidget* owner,
                         QTableView* reference)
    : QDockWidget(title, owner), m_kind(kind), m_tableIndex(tableIndex) {
    m_contents = new QWidget(this);
    m_layout = new QVBoxLayout(m_contents);
    m_layout->setContentsMargins(8, 8, 8, 8);
    m_layout->setSpacing(0);
    setWidget(m_contents);
    if (kind != kResultPie && kind != kResultHistogram)
        buildTablePart(reference);
    if (kind >= 0 && kind <= kResultMeasurement)
        setObjectName(QLatin1String(kObjectNames[kind]));
    setAllowedAreas(Qt::BottomDockWidgetArea);
    setMinimumHeight(200);
    m_savedRow = 0;
    m_shown = false;
}

cRecordList::~cRecordList() {
    if (m_view)
        m_view->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void cRecordList::buildTablePart(QTableView* reference) {
    m_toolbar = new cRecordListToolbar(m_contents);
    m_view = new cRecTableView(m_contents);
    m_layout->addWidget(m_toolbar);
    m_layout->addWidget(m_view);
    m_model = new cRecDataModel(this);
    m_entryCount = 0;
    m_model->reset();
    m_toolbar->setTotal(0);
    m_toolbar->setCurrent(0);
    updateButtons();
    m_columnCount = kMaxColumns;

    m_view->setModel(m_model);
    m_view->setSortingEnabled(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(20);
    if (reference) {
        m_view->setFont(reference->font());
        QHeaderView* h = m_view->horizontalHeader();
        QHeaderView* r = reference->horizontalHeader();
        h->setFont(r->font());
        h->setHighlightSections(r->highlightSections());
        h->setCascadingSectionResizes(r->cascadingSectionResizes());
        h->setStretchLastSection(r->stretchLastSection());
    }
    connect(m_view, &QTableView::clicked, this, &cRecordList::TableViewClicked);
    connect(m_view, &QTableView::doubleClicked, this, &cRecordList::TableViewDoubleClicked);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &cRecordList::TableViewcurrentChanged);
    m_toolbar->setTitlePicture(m_kind);
    for (int i = 0; i < kMaxColumns; ++i)
        m_sources[i] = m_widths[i] = 0;
    m_names[0] = QStringLiteral("List No.");

    connect(m_toolbar, &cRecordListToolbar::sigClickTop, this, &cRecordList::onClickBtnTop);
    connect(m_toolbar, &cRecordListToolbar::sigClickBottom, this, &cRecordList::onClickBtnBottom);
    connect(m_toolbar, &cRecordListToolbar::sigClickPrevious, this, &cRecordList::onClickBtnPrevious);
    connect(m_toolbar, &cRecordListToolbar::sigClickNext, this, &cRecordList::onClickBtnNext);
    connect(m_toolbar, &cRecordListToolbar::sigTextEdited, this, &cRecordList::onTextEdited);
    connect(m_toolbar, &cRecordListToolbar::sigClickAddBMK, this, &cRecordList::onClickBtnAddBMK);
    connect(m_toolbar, &cRecordListToolbar::sigClickDelBMK, this, &cRecordList::onClickBtnDelBMK);
    connect(m_toolbar, &cRecordListToolbar::sigClickAddAllBMK, this, &cRecordList::onClickBtnAddAllBMK);
    connect(m_toolbar, &cRecordListToolbar::sigClickDelAllBMK, this, &cRecordList::onClickBtnDelAllBMK);
    connect(m_toolbar, &cRecordListToolbar::sigClickSaveRptList, this, &cRecordList::onClickBtnSaveRptList);
    if (m_kind == kResultBookmark)
        m_toolbar->hideAddButtons();
}

void cRecordList::resizeEvent(QResizeEvent* e) {
    QDockWidget::resizeEvent(e);
    if (m_contents)
        m_contents->resize(e->size());
}

int cRecordList::currentRow() const {
    if (!m_view)
        return -1;
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void cRecordList::setRowCount(int n) {
    if (!m_model)
        return;
    if (n == -1) {
        m_entryCount = 0;
        m_model->reset();
    } else {
        const int old = m_entryCount;
        m_entryCount = n;
        if (n > old)
            m_model->announceInsert(old, n - 1);
        else if (n < old || n == 0)
            m_model->reset();
        if (n > 0 && !m_view->currentIndex().isValid())
            m_view->setCurrentIndex(m_model->index(0, 0));
    }
    m_toolbar->setTotal(m_entryCount);
    refreshVisibleRows();
    updateButtons();
    m_toolbar->setCurrent(currentRow() + 1);
}

void cRecordList::clearRows(bool full) {
    if (!m_model)
        return;
    m_entryCount = 0;
    m_model->reset();
    if (full) {
        m_toolbar->setTotal(0);
        m_toolbar->setCurrent(0);
        updateButtons();
    }
}

void cRecordList::setColumn(int i, int source, const QString& name, int width) {
    if (i < 0 || i >= kMaxColumns)
        return;
    m_sources[i] = source;
    m_widths[i] = width;
    if (name != m_names[i]) {
        m_names[i] = name;
        if (m_view)
            m_view->setColumnWidth(i, width);
    }
}

void cRecordList::setListColumnCount(int n) {
    m_columnCount = qBound(0, n, int(kMaxColumns));
    if (m_model)
        m_model->reset();
}

QString cRecordList::columnName(int i) const {
    return i >= 0 && i < kMaxColumns ? m_names[i] : QString();
}

void cRecordList::setShown(bool b) {
    setVisible(b);
    m_shown = b;
    if (b)
        raise();
    else
        hide();
}

void cRecordList::restoreShown() {
    setVisible(m_shown);
}

void cRecordList::refreshVisibleRows() {
    if (!m_view || !m_model)
        return;
    const int v = m_view->verticalScrollBar()->value();
    const int p = m_view->verticalScrollBar()->pageStep();
    emit m_model->dataChanged(m_model->index(v, 0), m_model->index(v + p, 0));
}

void cRecordList::updateButtons() {
    if (!m_toolbar)
        return;
    if (m_entryCount == 0) {
        m_toolbar->setAllEnabled(false);
        return;
    }
    const int row = currentRow();
    m_toolbar->setTopEnabled(row != 0);
    m_toolbar->setPreviousEnabled(row != 0);
    m_toolbar->setBottomEnabled(row + 1 != m_entryCount);
    m_toolbar->setNextEnabled(row + 1 != m_entryCount);
    m_toolbar->setAddBMKEnabled(true);
    m_toolbar->setDelBMKEnabled(true);
    m_toolbar->setDelAllBMKEnabled(true);
    m_toolbar->setAddAllBMKEnabled(true);
    m_toolbar->setSaveRptListEnabled(true);
}

void cRecordList::goToRow(int row) {
    m_view->setCurrentIndex(m_model->index(row, 0));
    updateButtons();
    m_toolbar->setCurrent(currentRow() + 1);
}

void cRecordList::onClickBtnTop() {
    goToRow(0);
}

void cRecordList::onClickBtnBottom() {
    goToRow(m_entryCount - 1);
}

void cRecordList::onClickBtnPrevious() {
    const int r = currentRow();
    goToRow(r < 0 ? 0 : qMax(0, r - 1));
}

void cRecordList::onClickBtnNext() {
    const int r = currentRow();
    goToRow(r < 0 ? 0 : qMin(m_entryCount - 1, r + 1));
}

void cRecordList::onTextEdited(const QString& txt) {
    if (txt.isEmpty() || m_entryCount == 0)
        return;
    const int n = txt.toInt();
    const int row = n - 1 < m_entryCount ? n - 1 : m_entryCount - 1;
    m_view->setCurrentIndex(m_model->index(row, 0));
    updateButtons();
}

void cRecordList::TableViewClicked(const QModelIndex&) {
    updateButtons();
    m_toolbar->setCurrent(currentRow() + 1);
}

void cRecordList::TableViewDoubleClicked(const QModelIndex& index) {
    emit sigGotoRecord(index, m_kind, m_tableIndex);
}

void cRecordList::TableViewcurrentChanged(const QModelIndex&, const QModelIndex&) {
    m_toolbar->setCurrent(currentRow() + 1);
}

void cRecordList::onClickBtnAddBMK() {
    const int r = currentRow();
    if (r < 0)
        return;
    if (m_kind != kResultBookmark)
        emit sigBMKOper(0, m_kind, r, m_tableIndex);
    refreshVisibleRows();
}

void cRecordList::onClickBtnDelBMK() {
    const int r = currentRow();
    if (r < 0)
        return;
    emit sigBMKOper(1, m_kind, r, m_tableIndex);
    refreshVisibleRows();
}

void cRecordList::onClickBtnAddAllBMK() {
    emit sigBMKOper(2, m_kind, m_entryCount, m_tableIndex);
    refreshVisibleRows();
}

void cRecordList::onClickBtnDelAllBMK() {
    emit sigBMKOper(3, m_kind, 0, m_tableIndex);
    refreshVisibleRows();
}

void cRecordList::onClickBtnSaveRptList() {
    cPASaveCSVDat dat;
    if (currentRow() < 0)
        return;
    dat.iTotalLines = m_entryCount;
    dat.iColumnCount = m_model->columnCount();
    if (m_entryCount == 0)
        return;
    dat.strFileName = QStringLiteral(".CSV");
    cPASaveCSVDat edited = dat;
    if (g_saveRunner(edited, this) && !edited.strFileName.isEmpty())
        emit sigSaveRptList(m_kind, edited);
}

void cRecordList::setAddBMKEnabled(bool b) {
    if (m_toolbar)
        m_toolbar->setAddBMKEnabled(b && m_entryCount != 0);
}
void cRecordList::setDelBMKEnabled(bool b) {
    if (m_toolbar)
        m_toolbar->setDelBMKEnabled(b && m_entryCount != 0);
}
void cRecordList::setDelAllBMKEnabled(bool b) {
    if (m_toolbar)
        m_toolbar->setDelAllBMKEnabled(b && m_entryCount != 0);
}
void cRecordList::setAddAllBMKEnabled(bool b) {
    if (m_toolbar)
        m_toolbar->setAddAllBMKEnabled(b && m_entryCount != 0);
}

bool cRecordList::saveLoad(vQDataStream& stream, bool save) {
    if (save) {
        stream.writeInt32(0x66331200);
        stream.writeInt32(currentRow());
        stream.writeInt8(isVisible() ? 1 : 0);
    } else {
        qint32 tag = 0, row = 0;
        bool shown = false;
        stream.readInt32(tag);
        stream.readInt32(row);
        stream.readBool(shown);
        m_savedRow = row;
        m_shown = shown;
    }
    return true;
}
