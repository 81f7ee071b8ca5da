/*
 * Edits the stage-0 condition of a one-level trigger on two tab pages, a channel row and a label
 * table, with a pass count below. A page switch reads the page being left into a temporary setting
 * and passes it to setTriggerSetting(), which copies it to m_setting and reloads both pages. OK
 * builds m_setting anew from the page in front, and triggerSetting() hands it out. The label table
 * has no model until setWaveformArea() is called, so m_labelModel is tested before use.
 */
#include "widgets/la/capture/LaTrigSingle.h"

#include "engine/la/capture/LaLabelModel.h"
#include "widgets/foundation/WidgetHelpers.h"
#include "widgets/la/capture/LaChannelTrigger.h"
#include "widgets/la/capture/LaLabelModelItemDelegate.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The block's count is a quint32 but the spin box takes an int, so it is capped at 1048575 before
// the cast.
constexpr int kMaxPassCount = 0xFFFFF;

BasicTriggerEditor* makeSingle(TRIG* block, int channelCount, QObject* parent) {
    QWidget* w = qobject_cast<QWidget*>(parent);
    return new LaTrigSingle(block, channelCount, false, w ? w->window() : nullptr);
}

} // namespace

void LaTrigSingle::install() {
    registerBasicTriggerEditor(2, &makeSingle);
}

LaTrigSingle::LaTrigSingle(TRIG* block, int channelCount, bool flag, QWidget* parent)
    : VirtualMultiTrig_UI(block, parent) {
    Q_UNUSED(flag); // the row and the table behave the same either way
    // The form comes first because row 0 needs m_channelPage as its parent. Only this one of the
    // kRows entries is created; the others stay null, which is why the loops over m_rows test each
    // pointer.
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_rows[0] = new LaChannelTrigger(channelCount, m_channelPage);
    m_rows[0]->move(0, 0);
    if (block)
        m_rows[0]->loadCondition(0, reinterpret_cast<const quint16*>(block->program));
    // Connected by hand, because the row is created after buildForm() has run
    // connectSlotsByName().
    connect(m_rows[0], &LaChannelTrigger::sig_SelEdgeTrig, this, &LaTrigSingle::on_SelEdgeTrig);

    m_passCount->setRange(0, kMaxPassCount);
    m_passCount->setValue(block ? int(qMin<quint32>(block->passCount, kMaxPassCount)) : 0);
    m_passCount->setEnabled(true);
    m_passLabel->setEnabled(true);
    // This leaves the Label page chosen in buildForm(); the page-change slot returns at once, as
    // no label model exists yet.
    m_tabs->setCurrentIndex(0);
}

LaTrigSingle::~LaTrigSingle() {
    delete m_labelModel;
    delete m_labelDelegate;
    // The row is a child of the channel page; deleting it here also takes it out of the page,
    // which then does not delete it again.
    for (LaChannelTrigger*& row : m_rows) {
        delete row;
        row = nullptr;
    }
}

void LaTrigSingle::buildForm() {
    resize(500, 454);
    setMinimumSize(500, 0);
    setMaximumSize(500, 520);
    setFont(QFont(QStringLiteral("Arial"), 9));
    setStyleSheet(QString());
    setWindowTitle(tr("Dialog"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tbSelectType"));
    m_tabs->setGeometry(11, 11, 481, 331);
    m_channelPage = new QWidget;
    m_channelPage->setObjectName(QStringLiteral("tbChannel"));
    // The channel row is not put into this layout; fitChannelRows() sets its geometry instead.
    auto* hl = new QVBoxLayout(m_channelPage);
    hl->setObjectName(QStringLiteral("hlChannel"));
    auto* labelPage = new QWidget;
    labelPage->setObjectName(QStringLiteral("tbLabel"));
    auto* vl = new QVBoxLayout(labelPage);
    vl->setObjectName(QStringLiteral("verticalLayout_4"));
    vl->setContentsMargins(5, 5, 5, 5);
    m_table = new QTableView(labelPage);
    m_table->setObjectName(QStringLiteral("tbLabelSetting"));
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    vl->addWidget(m_table);
    m_tabs->addTab(m_channelPage, tr("Channel"));
    m_tabs->addTab(labelPage, tr("Label"));
    m_tabs->setCurrentIndex(1);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setGeometry(10, 390, 481, 16);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* passRow = new QWidget(this);
    passRow->setObjectName(QStringLiteral("layoutWidget"));
    passRow->setGeometry(10, 350, 481, 31);
    auto* h3 = new QHBoxLayout(passRow);
    h3->setObjectName(QStringLiteral("horizontalLayout_3"));
    h3->setContentsMargins(0, 0, 0, 0);
    h3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* h2 = new QHBoxLayout;
    h2->setObjectName(QStringLiteral("horizontalLayout_2"));
    h2->setSpacing(2);
    m_passLabel = new QLabel(tr("Pass Count"), passRow);
    m_passLabel->setObjectName(QStringLiteral("lbPassCount"));
    m_passLabel->setFixedWidth(100);
    m_passCount = new QSpinBox(passRow);
    m_passCount->setObjectName(QStringLiteral("spPassCount"));
    m_passCount->setMaximumWidth(75);
    m_passCount->setRange(0, kMaxPassCount);
    h2->addWidget(m_passLabel);
    h2->addWidget(m_passCount);
    h3->addLayout(h2);

    auto* buttonRow = new QWidget(this);
    buttonRow->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    buttonRow->setGeometry(10, 410, 481, 31);
    auto* h4 = new QHBoxLayout(buttonRow);
    h4->setObjectName(QStringLiteral("horizontalLayout_4"));
    h4->setContentsMargins(0, 0, 0, 0);
    h4->addWidget(dialogButton(buttonRow, "bnDefault", tr("Default"), nullptr));
    h4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    h4->addWidget(dialogButton(buttonRow, "bnOK", tr("OK"), ":/icon/res/VAV_BTN_OK.png"));
    h4->addWidget(dialogButton(buttonRow, "bnCancel", tr("Cancel"), ":/icon/res/VAV_BTN_CANCEL.png"));

    // Must stay behind the creation of the last child: it connects slots such as on_bnOK_clicked()
    // by object name, so renaming bnOK or tbSelectType above unhooks its slot without a compile
    // error.
    QMetaObject::connectSlotsByName(this);
}

// Can be called again for another view: the table lets go of the old delegate and model before
// they are deleted, then gets new ones. The model receives the address of m_setting, so the base
// pointer it holds is into this dialog.
void LaTrigSingle::setWaveformArea(WaveformArea* view) {
    VirtualMultiTrig_UI::setWaveformArea(view);
    m_table->setItemDelegate(nullptr);
    m_table->setModel(nullptr);
    delete m_labelDelegate;
    delete m_labelModel;
    m_labelModel = new LaLabelModel(labelRowsOfView(view), &m_setting, 0);
    m_labelDelegate = new LaLabelModelItemDelegate(m_labelModel, m_table, this);
    m_table->setModel(m_labelModel);
    m_table->setItemDelegate(m_labelDelegate);
    const QFontMetrics fm(font());
    const int columns = m_labelModel->columnCount();
    const int wide = 15 * fm.horizontalAdvance(QLatin1Char('M'));
    if (columns > 0)
        m_table->setColumnWidth(0, wide);
    if (columns > 1)
        m_table->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("Channel")) + 15);
    if (columns > 2)
        m_table->setColumnWidth(2, wide);
}

void LaTrigSingle::setTriggerSetting(const LA_TRIG_SETTING* setting) {
    if (!setting)
        return;
    m_setting = *setting;
    for (LaChannelTrigger* row : m_rows)
        if (row) {
            row->loadCondition(0, m_setting.words);
            row->update();
        }
    if (m_labelModel)
        m_labelModel->setBlock(&m_setting);
}

LA_TRIG_SETTING* LaTrigSingle::triggerSetting(LA_TRIG_SETTING* out) {
    // With the Label page in front, the table's values go into m_setting before the copy, even if
    // out is null.
    if (m_tabs->currentIndex() != 0 && m_labelModel)
        m_labelModel->storeValues(&m_setting);
    if (out)
        *out = m_setting;
    return out;
}

void LaTrigSingle::setDialogState(quint8* area) {
    VirtualMultiTrig_UI::setDialogState(area);
    const int page = laStatePageIndex(area, m_tabs->count());
    if (page < 0)
        return;
    // Without the flag the page change would run on_tbSelectType_currentChanged(), which would
    // replace m_setting with what the page being left holds.
    m_restoring = true;
    m_tabs->setCurrentIndex(page);
    m_restoring = false;
}

void LaTrigSingle::on_bnOK_clicked() {
    // Starts from an empty setting so that only the page in front contributes. Without a label
    // model the channel row is the source, whichever page shows.
    initEmptyTriggerSetting(&m_setting);
    if (m_tabs->currentIndex() != 0 && m_labelModel) {
        m_labelModel->storeValues(&m_setting);
    } else {
        for (LaChannelTrigger* row : m_rows)
            if (row)
                row->storeCondition(0, m_setting.words);
    }
    finishSingleLevelSetting(&m_setting);
    if (m_dialogState)
        m_dialogState[0] = quint8(m_tabs->currentIndex());
    passCount = quint32(m_passCount->value());
    // The pass count goes straight into the block, while the condition stays in m_setting for
    // triggerSetting().
    if (m_trig)
        m_trig->passCount = passCount;
    m_channels.clear();
    accept();
}

void LaTrigSingle::on_bnCancel_clicked() {
    reject();
}

// Resets both pages, whichever is in front. The block keeps its pass count until OK.
void LaTrigSingle::on_bnDefault_clicked() {
    for (LaChannelTrigger* row : m_rows)
        if (row) {
            row->setAllDontCare();
            row->update();
        }
    if (m_labelModel)
        m_labelModel->resetDefaults();
    m_passCount->setValue(0);
}

void LaTrigSingle::on_tbSelectType_currentChanged(int index) {
    if (!m_labelModel || m_restoring)
        return;
    // Stage 0 travels from the page left to the page entered.
    LA_TRIG_SETTING temp;
    initEmptyTriggerSetting(&temp);
    // The index is that of the page entered, so 1 means the Channel page was left and its row is
    // the source. For 0 the table is the source, and the row is fitted again as it becomes
    // visible.
    if (index != 0) {
        for (LaChannelTrigger* row : m_rows)
            if (row)
                row->storeCondition(0, temp.words);
    } else {
        m_labelModel->storeValues(&temp);
        fitChannelRows();
    }
    setTriggerSetting(&temp);
}

void LaTrigSingle::on_tbLabelSetting_clicked(const QModelIndex& index) {
    if (index.isValid())
        m_table->edit(index);
}

void LaTrigSingle::on_SelEdgeTrig() {
    // Keeps edge conditions to one row: the sender keeps its edges and the others lose theirs. On
    // a direct call sender() is null, and then each existing row is cleared.
    QObject* from = sender();
    for (LaChannelTrigger* row : m_rows)
        if (row && row != from) {
            row->clearEdgeConditions();
            row->update();
        }
}

void LaTrigSingle::keyPressEvent(QKeyEvent* event) {
    // Enter would otherwise reach the dialog's default handling, which clicks the default button,
    // so confirming a typed pass count could close the dialog.
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        event->ignore();
        return;
    }
    VirtualMultiTrig_UI::keyPressEvent(event);
}

void LaTrigSingle::resizeEvent(QResizeEvent* event) {
    VirtualMultiTrig_UI::resizeEvent(event);
    fitChannelRows();
}

void LaTrigSingle::showEvent(QShowEvent* event) {
    VirtualMultiTrig_UI::showEvent(event);
    fitChannelRows();
}

// The row sits outside the page's layout and does not follow its size by itself, so resizing,
// showing and returning to the Channel page each call this.
void LaTrigSingle::fitChannelRows() {
    for (LaChannelTrigger* row : m_rows)
        if (row)
            row->setGeometry(QRect(QPoint(0, 0), m_channelPage->size()));
}
