/*
 * Lets the user edit a QSPI format on one of two pages, chosen by the mode at construction, and
 * stores it in the caller's word block on Save. A page is filled from the data file and then
 * overlaid with the block, after which the widgets hold the working state. On the user page an
 * edit or a selection change reads both tables back as a UserPage and redraws the flow, mapping
 * and capacity texts, with m_refreshing keeping those redraws from triggering themselves. An open
 * cell editor has to be finished before the tables are read or refilled.
 */
#include "plugins/qspi/CQSPIStructuredCfgDlg.h"

#include "widgets/plugins/PluginMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

// The in-place editors of the two lists: a text edit, or for the stage
// list's Color ID, I/O Lines, Rate and Mapping a list of their choices.
// Enter writes, Esc drops, leaving the editor writes.
class QspiCellDelegate : public QStyledItemDelegate {
public:
    QspiCellDelegate(bool stages, QObject* parent) : QStyledItemDelegate(parent), m_stages(stages) {
        // A closed editor lingers until its deferred deletion; it is not open.
        connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
            // Compares first, because a late close of an old editor must not forget a newer one
            // opened since.
            if (m_open == editor)
                m_open = nullptr;
        });
    }

    // Picks the editor kind by column: a column with choices gets a combo box, the rest a line
    // edit. The view calls this const override, which is why m_open is mutable.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        QWidget* editor;
        const QStringList choices = choicesOf(index.column());
        if (!choices.isEmpty()) {
            auto* box = new QComboBox(parent);
            box->setObjectName(QStringLiteral("cellChoice"));
            box->addItems(choices);
            // A pick from the list commits and closes at once, without waiting for the focus to
            // leave. The commit has to come first, while the editor is still attached to its cell.
            // The casts are needed because the signals are not const.
            connect(box, QOverload<int>::of(&QComboBox::activated), this, [this, box](int) {
                emit const_cast<QspiCellDelegate*>(this)->commitData(box);
                emit const_cast<QspiCellDelegate*>(this)->closeEditor(box);
            });
            editor = box;
        } else {
            auto* edit = new QLineEdit(parent);
            edit->setObjectName(QStringLiteral("cellEdit"));
            editor = edit;
        }
        m_open = editor;
        return editor;
    }
    // Matches the cell text to a choice without regard to case, so "ddr" selects DDR. Text that
    // matches nothing selects the first choice, which is then what a commit writes.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data().toString();
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            int at = 0;
            for (int i = 0; i < box->count(); ++i)
                if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
                    at = i;
                    break;
                }
            box->setCurrentIndex(at);
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(text);
            edit->selectAll();
        }
    }
    // Writing through the model makes the table emit itemChanged, and that is how a finished edit
    // reaches refreshStageFlow().
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            if (box->currentIndex() >= 0)
                model->setData(index, box->currentText());
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            model->setData(index, edit->text().trimmed());
        }
    }
    // Writes (or drops) the editor that is open.
    void finish(bool write) {
        // m_open is cleared before the signals go out, so a nested call during the commit finds no
        // open editor and returns. The view handles commitData by calling setModelData, so it must
        // be emitted before closeEditor.
        if (!m_open)
            return;
        QWidget* editor = m_open;
        m_open = nullptr;
        if (write)
            emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    QWidget* openEditor() const { return m_open; }

private:
    // An empty list means free text. That holds for the whole command list and for the stage label
    // in column 0.
    QStringList choicesOf(int column) const {
        if (!m_stages)
            return {};
        switch (column) {
        case 1: {
            QStringList ids;
            for (int i = 0; i < 16; ++i)
                ids << QString::number(i);
            return ids;
        }
        case 2:
            return {"1", "2", "4", "8"};
        case 3:
            return {"SDR", "DDR"};
        case 4:
            return {"1", "2", "3", "4"};
        default:
            return {};
        }
    }

    bool m_stages;
    // A QPointer, so it turns null by itself if the view deletes the editor without closing it
    // through the delegate.
    mutable QPointer<QWidget> m_open;
};

namespace {

const char* const kQspiEditorTitle = "VqQSPI64";
// Same order as kQspiImageTops and as the texts arrays in buildImagePage() and imagePage(); a
// field added or moved in one must follow in the others.
const char* const kQspiImageLabels[7] = {
    "CMD 1 (hex)", "CMD 2 (hex, optional)", "VSYNC (32-bit hex)", "HSYNC (32-bit hex)", "Width",
    "Height",      "Address byte count"};
// The wider step from 185 to 250 leaves room for the automatic line check box, placed at 215 to
// 238.
const int kQspiImageTops[7] = {95, 125, 155, 185, 250, 280, 310};
const char* const kQspiCommandColumns[6] = {"Report Label", "Command Value (Hex, optional)",
                                            "Command Bits", "Address Bits",
                                            "Dummy Bits",   "Data Bits"};
const int kQspiCommandWidths[6] = {100, 250, 150, 150, 150, 150};
// The first five columns are the user's and are read back by userPage(); the sixth is computed by
// refreshStageFlow() and cannot be edited.
const char* const kQspiStageColumns[6] = {"Stage Label", "Color ID", "I/O Lines",
                                          "Rate",        "Mapping",  "Selected CMD Result (auto)"};
const int kQspiStageWidths[6] = {130, 70, 85, 75, 85, 325};

// Takes the right and bottom edges, not a width and height: left 650 and right 715 give a widget
// 65 wide. Returns the widget so that creation and placement fit in one expression.
template <class T> T* qspiPlace(T* w, const char* name, int left, int top, int right, int bottom) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(left, top, right - left, bottom - top);
    return w;
}

// Both arrays must hold six entries. Single selection of whole rows is what lets qspiSelectedRow()
// take the row of the first selected item.
QTableWidget* qspiList(QWidget* parent, const char* name, const char* const* columns, const int* widths) {
    auto* t = new QTableWidget(0, 6, parent);
    t->setObjectName(QLatin1String(name));
    QStringList heads;
    for (int c = 0; c < 6; ++c)
        heads << QLatin1String(columns[c]);
    t->setHorizontalHeaderLabels(heads);
    for (int c = 0; c < 6; ++c)
        t->setColumnWidth(c, widths[c]);
    t->verticalHeader()->hide();
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setShowGrid(true);
    t->setEditTriggers(QAbstractItemView::DoubleClicked);
    return t;
}

// The table owns the new item and deletes the one it replaces, so item pointers must not be kept
// across a refill. Without the editable flag a double click opens no editor.
void qspiSetCell(QTableWidget* t, int row, int column, const std::string& text, bool editable = true) {
    auto* item = new QTableWidgetItem(QString::fromUtf8(text.c_str()));
    if (!editable)
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    t->setItem(row, column, item);
}

// A cell that never got an item reads as empty text.
std::string qspiCell(const QTableWidget* t, int row, int column) {
    const QTableWidgetItem* item = t->item(row, column);
    return item ? item->text().toStdString() : std::string();
}

// Gives -1 when nothing is selected; the callers that need a row fall back to row 0.
int qspiSelectedRow(const QTableWidget* t) {
    const QList<QTableWidgetItem*> items = t->selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

} // namespace

// Any mode other than kUserDefineMode becomes the image mode. words and profilePath are kept as
// pointers into the caller's memory and may be null; otherwise they must outlive the dialog, and
// profilePath must have room for sizeof m_path bytes, since accept() clears that many.
CQSPIStructuredCfgDlg::CQSPIStructuredCfgDlg(const QString& dataPath, int mode, bool enabled, uint32_t* words,
                                             char* profilePath, QWidget* parent)
    : QDialog(parent), m_dataPath(dataPath), m_mode(mode == kUserDefineMode ? kUserDefineMode : kImageMode),
      m_enabled(enabled), m_words(words), m_callerPath(profilePath) {
    // Works on a copy of the path so that Cancel leaves the caller's text alone. Zero filling and
    // copying at most size - 1 bytes keeps the copy terminated even when the source is not.
    std::memset(m_path, 0, sizeof m_path);
    if (m_callerPath)
        std::memcpy(m_path, m_callerPath, strnlen(m_callerPath, sizeof m_path - 1));
    setObjectName(QStringLiteral("CQSPIStructuredCfgDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const bool user = m_mode == kUserDefineMode;
    setWindowTitle(user ? QStringLiteral("User Define Format Configuration")
                        : QStringLiteral("Image Restoration Configuration"));
    // The page's rectangles as laid out for the full window; a smaller
    // screen scrolls them.
    const QSize size = user ? QSize(1250, 760) : QSize(820, 570);
    // Created without a parent because setWidget() below hands it to the scroll area. Its fixed
    // size keeps the absolute coordinates valid however small the window gets.
    auto* page = new QWidget;
    page->setFixedSize(size);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(scroll);
    resize(size);
    if (!user) {
        // Checked but hidden, and still read: accept() takes m_enabled from it, so saving the
        // image page stores it as enabled.
        m_enabledBox = qspiPlace(new QCheckBox(page), "check5001", 18, 12, 300, 35);
        m_enabledBox->setChecked(true);
        m_enabledBox->hide();
        qspiPlace(new QLabel(QStringLiteral("Stored with the QSPI label and capture file"), page),
                  "description", 18, 38, 790, 58);
        buildImagePage(page);
    } else {
        auto* d = qspiPlace(
            new QLabel(
                QStringLiteral("Define the shared Stage rules once. Each CMD row supplies "
                               "Command/Address/Dummy/Data Bit Length; 0 bit skips that Stage. I/O Lines "
                               "automatically determines the CLK edges per byte. Save returns to QSPI "
                               "Settings; click OK there to store it."),
                page),
            "description", 18, 12, 1218, 48);
        d->setWordWrap(true);
        buildUserDefinePage(page);
    }
    // The two pages share these buttons and differ only in position: Save spans 650 to 715 across
    // on the image page and 1080 to 1145 on the user page.
    m_save = qspiPlace(new QPushButton(QStringLiteral("Save"), page), "save", user ? 1080 : 650,
                       user ? 685 : 495, (user ? 1080 : 650) + 65, (user ? 685 : 495) + 26);
    m_cancel = qspiPlace(new QPushButton(QStringLiteral("Cancel"), page), "cancel", user ? 1155 : 725,
                         user ? 685 : 495, (user ? 1155 : 725) + 65, (user ? 685 : 495) + 26);
    m_save->setDefault(true);
    // The lambda drops the checked argument of clicked() and reaches the accept() below, which may
    // refuse to close.
    connect(m_save, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

CQSPIStructuredCfgDlg::~CQSPIStructuredCfgDlg() = default;

void CQSPIStructuredCfgDlg::message(const QString& text) {
    vqplugin::messageBox(this, QLatin1String(kQspiEditorTitle), text);
}

// --- image page ---

void CQSPIStructuredCfgDlg::buildImagePage(QWidget* page) {
    // The file's values come first and the block is applied over them, so settings not yet written
    // to the file are the ones shown. Without a block the file alone decides.
    qspi::ImagePage values = qspi::imagePageFromFile(m_dataPath.toUtf8().constData());
    if (m_words)
        qspi::applyBlockToImagePage(m_words, &values);
    // Radio buttons with the same parent exclude each other, so these two need no button group,
    // and exactly one is checked once the page is filled.
    m_cmdMode = qspiPlace(new QRadioButton(QStringLiteral("CMD mode"), page), "radio5002", 25, 65, 170, 88);
    m_syncMode = qspiPlace(new QRadioButton(QStringLiteral("VSYNC / HSYNC mode"), page), "radio5003", 185, 65,
                           390, 88);
    const std::string* texts[7] = {&values.cmd1,  &values.cmd2,   &values.vsync,       &values.hsync,
                                   &values.width, &values.height, &values.addressBytes};
    for (int i = 0; i < 7; ++i) {
        const int y = kQspiImageTops[i];
        qspiPlace(new QLabel(QLatin1String(kQspiImageLabels[i]), page), "imageLabel", 35, y + 3, 210, y + 23);
        m_imageEdits[i] =
            qspiPlace(new QLineEdit(QString::fromUtf8(texts[i]->c_str()), page), "edit", 215, y, 780, y + 24);
        // Replaces the common name given by qspiPlace() with a distinct one, edit5100 for CMD 1 up
        // to edit5106 for the address byte count.
        m_imageEdits[i]->setObjectName(QStringLiteral("edit%1").arg(5100 + i));
    }
    m_autoLine =
        qspiPlace(new QCheckBox(QStringLiteral("Fill each HSYNC line and advance automatically"), page),
                  "check5004", 215, 215, 650, 238);
    m_autoLine->setChecked(values.hsyncAuto);
    qspiPlace(new QLabel(QStringLiteral("RGB format"), page), "rgbFormatLabel", 35, 343, 210, 363);
    m_rgbFormat = qspiPlace(new QComboBox(page), "list5200", 215, 340, 450, 364);
    m_rgbFormat->addItems({"RGB888", "RGB565", "RGB666"});
    // A stored index outside the three entries, say 7, would leave the box without a selection, so
    // it becomes 0, RGB888. The order below is guarded in the same way but falls back to entry 1,
    // RBG.
    m_rgbFormat->setCurrentIndex(values.rgbFormat >= 0 && values.rgbFormat < 3 ? values.rgbFormat : 0);
    qspiPlace(new QLabel(QStringLiteral("RGB order"), page), "rgbOrderLabel", 35, 373, 210, 393);
    m_rgbOrder = qspiPlace(new QComboBox(page), "list5201", 215, 370, 450, 394);
    m_rgbOrder->addItems({"RGB", "RBG", "GRB", "GBR", "BRG", "BGR"});
    m_rgbOrder->setCurrentIndex(values.rgbOrder >= 0 && values.rgbOrder < 6 ? values.rgbOrder : 1);
    (values.cmdMode ? m_cmdMode : m_syncMode)->setChecked(true);
    // Needed once by hand: setChecked() does not emit clicked(), which is the signal the
    // connections below listen to.
    applyImageMode();
    connect(m_cmdMode, &QRadioButton::clicked, this, [this] { applyImageMode(); });
    connect(m_syncMode, &QRadioButton::clicked, this, [this] { applyImageMode(); });
}

// Enables the fields of the chosen mode only. Disabled fields keep their text and imagePage()
// still reads them, so switching back and forth loses nothing.
void CQSPIStructuredCfgDlg::applyImageMode() {
    if (m_mode != kImageMode)
        return;
    const bool cmd = m_cmdMode->isChecked();
    m_imageEdits[0]->setEnabled(cmd);
    m_imageEdits[1]->setEnabled(cmd);
    m_imageEdits[2]->setEnabled(!cmd);
    m_imageEdits[3]->setEnabled(!cmd);
    m_autoLine->setEnabled(!cmd);
}

// Collects the widgets as raw text and indices; the checking is left to the store call in
// accept(). In the other mode these widgets were not built, so a default page is returned.
qspi::ImagePage CQSPIStructuredCfgDlg::imagePage() const {
    qspi::ImagePage p;
    if (m_mode != kImageMode)
        return p;
    std::string* texts[7] = {&p.cmd1, &p.cmd2, &p.vsync, &p.hsync, &p.width, &p.height, &p.addressBytes};
    for (int i = 0; i < 7; ++i)
        *texts[i] = m_imageEdits[i]->text().toStdString();
    p.cmdMode = m_cmdMode->isChecked();
    p.hsyncAuto = m_autoLine->isChecked();
    p.rgbFormat = m_rgbFormat->currentIndex();
    p.rgbOrder = m_rgbOrder->currentIndex();
    return p;
}

// --- user-defined-format page ---

void CQSPIStructuredCfgDlg::buildUserDefinePage(QWidget* page) {
    qspiPlace(new QGroupBox(QStringLiteral("General"), page), "general", 12, 52, 1218, 132);
    qspiPlace(new QLabel(QStringLiteral("Profile ID (0-15)"), page), "profileIdLabel", 90, 70, 247, 90);
    // Lets through digits or nothing but sets no range, so 99 can be typed as an ID. It is shared
    // by the ID and count fields.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    m_profileId = qspiPlace(new QLineEdit(page), "edit5111", 252, 67, 322, 91);
    m_profileId->setValidator(digits);
    // Only 17 pixels wide, so it serves as a pair of arrows beside the text field, which holds the
    // value that is read.
    m_idSpin = qspiPlace(new QSpinBox(page), "spin5315", 325, 67, 342, 91);
    m_idSpin->setRange(0, 15);
    qspiPlace(new QLabel(QStringLiteral("Number of CMDs"), page), "countLabel", 475, 70, 590, 90);
    m_count = qspiPlace(new QLineEdit(QStringLiteral("1"), page), "edit5311", 595, 67, 645, 91);
    m_count->setValidator(digits);
    m_countSpin = qspiPlace(new QSpinBox(page), "spin5312", 648, 67, 665, 91);
    m_countSpin->setRange(1, 16);
    auto* load =
        qspiPlace(new QPushButton(QStringLiteral("Load JSON..."), page), "button5314", 90, 98, 195, 124);
    auto* save =
        qspiPlace(new QPushButton(QStringLiteral("Save JSON..."), page), "button5313", 205, 98, 310, 124);
    m_pathLine = qspiPlace(new QLabel(page), "pathLine", 325, 101, 1200, 123);
    m_commands = qspiPlace(qspiList(page, "list5307", kQspiCommandColumns, kQspiCommandWidths), "list5307",
                           18, 138, 1218, 282);
    m_flow = qspiPlace(new QLabel(QStringLiteral("Stage Flow"), page), "stageFlow", 18, 290, 1218, 376);
    m_flow->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_flow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_stages = qspiPlace(qspiList(page, "list5300", kQspiStageColumns, kQspiStageWidths), "list5300", 18, 382,
                         785, 612);
    m_preview =
        qspiPlace(new QLabel(QStringLiteral("Bit Mapping Preview"), page), "preview", 800, 382, 1218, 612);
    m_preview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont mono;
    // Heap copies: the font cache outlives the plug-in's literals.
    mono.setFamilies({QString::fromLatin1("Consolas"), QString::fromLatin1("Liberation Mono")});
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(9);
    m_preview->setFont(mono);
    auto* preset = qspiPlace(new QPushButton(QStringLiteral("Preset: 1-wire CMD to 4-wire Data"), page),
                             "button5310", 18, 620, 390, 646);
    m_capacity =
        qspiPlace(new QLabel(QStringLiteral("Saved capacity"), page), "capacity", 410, 624, 1218, 646);
    m_capacity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A view does not take ownership of its delegate, so the dialog is made the parent of both.
    // The flag tells the stage list, which has choice columns, from the command list.
    m_commandDelegate = new QspiCellDelegate(false, this);
    m_stageDelegate = new QspiCellDelegate(true, this);
    m_commands->setItemDelegate(m_commandDelegate);
    m_stages->setItemDelegate(m_stageDelegate);

    // Filled before the connections are made, so the initial values do not run the slots;
    // showUserPage() does the one refresh needed.
    qspi::UserPage values = qspi::userPageFromFile(m_dataPath.toUtf8().constData());
    if (m_words)
        qspi::applyBlockToUserPage(m_words, &values);
    showUserPage(values);
    showPath();

    connect(m_commands, &QTableWidget::itemSelectionChanged, this, [this] { refreshStageFlow(); });
    connect(m_stages, &QTableWidget::itemSelectionChanged, this, [this] { refreshStageFlow(); });
    connect(m_commands, &QTableWidget::itemChanged, this, [this] { refreshStageFlow(); });
    connect(m_stages, &QTableWidget::itemChanged, this, [this] { refreshStageFlow(); });
    // Waits for the end of editing, because each count rebuilds the table: typing 12 must not pass
    // through 1 and cut the rows down on the way. Empty text gives 0, which goes to
    // setCommandCount() like any other number.
    connect(m_count, &QLineEdit::editingFinished, this,
            [this] { setCommandCount(std::atoi(m_count->text().trimmed().toUtf8().constData())); });
    connect(m_countSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int n) { setCommandCount(n); });
    // One way only: typing an ID does not move the arrows, which catch up at the next
    // showUserPage().
    connect(m_idSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int n) { m_profileId->setText(QString::number(n)); });
    connect(preset, &QPushButton::clicked, this, [this] { applyPreset(); });
    connect(load, &QPushButton::clicked, this, [this] { loadJson(); });
    connect(save, &QPushButton::clicked, this, [this] { saveJson(); });
}

// Reads the tables as they stand, without checks. Text in a cell editor that is still open is not
// in the table yet, so the callers that act on the page call finishCellEdit(true) first.
qspi::UserPage CQSPIStructuredCfgDlg::userPage() const {
    qspi::UserPage p;
    if (m_mode != kUserDefineMode)
        return p;
    p.idText = m_profileId->text().toStdString();
    for (int r = 0; r < m_commands->rowCount(); ++r) {
        qspi::CommandRow row;
        for (int c = 0; c < 6; ++c)
            row.cells[c] = qspiCell(m_commands, r, c);
        p.rows.push_back(row);
    }
    // Stops at five columns, since the sixth is output and not part of the profile.
    for (int s = 0; s < qspi::kProfileStages; ++s)
        for (int c = 0; c < 5; ++c)
            p.stages[s].cells[c] = qspiCell(m_stages, s, c);
    return p;
}

// Replaces everything shown and selects the first row of both lists, so a caller that wants
// another selection must set it afterwards. The earlier m_refreshing is restored at the end, so a
// call made under a guard does not lift it.
void CQSPIStructuredCfgDlg::showUserPage(const qspi::UserPage& page) {
    const bool was = m_refreshing;
    m_refreshing = true;
    m_profileId->setText(QString::fromUtf8(page.idText.c_str()));
    {
        // Unblocked, the arrows would write back into the ID text. An ID of 99 is clamped to 15 by
        // the spin box, and the text would then change to 15 without the user's doing.
        const QSignalBlocker block(m_idSpin);
        m_idSpin->setValue(std::atoi(page.idText.c_str()));
    }
    // The rows must exist before their cells are set, because the table does not take items
    // outside its range.
    m_commands->setRowCount(int(page.rows.size()));
    for (int r = 0; r < int(page.rows.size()); ++r)
        for (int c = 0; c < 6; ++c)
            qspiSetCell(m_commands, r, c, page.rows[size_t(r)].cells[c]);
    m_stages->setRowCount(qspi::kProfileStages);
    for (int s = 0; s < qspi::kProfileStages; ++s) {
        for (int c = 0; c < 5; ++c)
            qspiSetCell(m_stages, s, c, page.stages[s].cells[c]);
        qspiSetCell(m_stages, s, 5, std::string(), false);
    }
    m_count->setText(QString::number(page.rows.size()));
    {
        // Without the blocker the new value would call setCommandCount(), which calls this method
        // again.
        const QSignalBlocker block(m_countSpin);
        m_countSpin->setValue(int(page.rows.size()));
    }
    if (m_commands->rowCount() > 0)
        m_commands->selectRow(0);
    m_stages->selectRow(0);
    m_refreshing = was;
    refreshStageFlow();
}

// Recomputes all derived texts from the tables. The guard is essential: setting the result items
// emits itemChanged, which is connected to this very method.
void CQSPIStructuredCfgDlg::refreshStageFlow() {
    if (m_mode != kUserDefineMode || !m_commands || !m_stages || m_refreshing)
        return;
    m_refreshing = true;
    const qspi::UserPage page = userPage();
    int row = qspiSelectedRow(m_commands);
    std::string results[qspi::kProfileStages];
    // One call gives both the flow text and, through results, the text for each stage's sixth
    // column. With no command selected the first row is used.
    const std::string flow = qspi::stageFlowText(page, row < 0 ? 0 : row, results);
    m_flow->setText(QString::fromUtf8(flow.c_str()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    for (int s = 0; s < qspi::kProfileStages; ++s)
        if (QTableWidgetItem* item = m_stages->item(s, 5))
            item->setText(QString::fromUtf8(results[s].c_str()));
    int p = qspiSelectedRow(m_stages);
    if (p < 0)
        p = 0;
    // Passes the selected stage's label, mapping and I/O lines, from columns 0, 4 and 2. An empty
    // cell becomes 0 through atoi.
    const std::string preview =
        qspi::bitMappingPreview(page.stages[p].cells[0], std::atoi(page.stages[p].cells[4].c_str()),
                                std::atoi(page.stages[p].cells[2].c_str()));
    m_preview->setText(
        QString::fromUtf8(preview.c_str()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    refreshCapacity();
    m_refreshing = false;
}

void CQSPIStructuredCfgDlg::refreshCapacity() {
    if (m_mode != kUserDefineMode || !m_commands || !m_stages)
        return;
    const int n = m_commands->rowCount();
    m_capacity->setText(QString::fromStdString(qspi::capacityLine(n)));
    // While the user is typing in the count field it is left alone; otherwise any refresh would
    // overwrite a half-typed number.
    if (!m_count->hasFocus())
        m_count->setText(QString::number(n));
}

// Commits or drops whichever editor is open and does nothing when none is. A commit runs through
// itemChanged, so the derived texts are up to date on return.
void CQSPIStructuredCfgDlg::finishCellEdit(bool write) {
    if (m_commandDelegate)
        m_commandDelegate->finish(write);
    if (m_stageDelegate)
        m_stageDelegate->finish(write);
}

QWidget* CQSPIStructuredCfgDlg::openCellEditor() const {
    QWidget* w = m_commandDelegate ? m_commandDelegate->openEditor() : nullptr;
    return w ? w : m_stageDelegate ? m_stageDelegate->openEditor() : nullptr;
}

// Rebuilds the page with the new number of rows: commit the open edit, read, resize, show,
// reselect. Reading before the commit would lose the text being typed.
void CQSPIStructuredCfgDlg::setCommandCount(int n) {
    if (m_mode != kUserDefineMode)
        return;
    finishCellEdit(true);
    qspi::UserPage page = userPage();
    qspi::setCommandCount(&page, n);
    // Taken before showUserPage(), which moves the selection to the first stage.
    const int stage = qspiSelectedRow(m_stages);
    showUserPage(page);
    // Selecting each row would trigger a refresh of its own, so both are made under the guard and
    // followed by a single one. The last command is selected: with three rows, row 2.
    m_refreshing = true;
    m_commands->selectRow(m_commands->rowCount() - 1);
    m_stages->selectRow(stage < 0 ? 0 : stage);
    m_refreshing = false;
    refreshStageFlow();
}

void CQSPIStructuredCfgDlg::applyPreset() {
    if (m_mode != kUserDefineMode)
        return;
    finishCellEdit(true);
    qspi::UserPage page = userPage();
    const int row = qspiSelectedRow(m_commands);
    // Works on the page copy and not on the tables; the change becomes visible through
    // showUserPage().
    qspi::applyPreset(&page, row < 0 ? 0 : row);
    showUserPage(page);
    m_refreshing = true;
    m_commands->selectRow(row < 0 ? 0 : row);
    // Brings the fourth stage into view. The item is fetched after showUserPage(), which has just
    // replaced the cells.
    m_stages->selectRow(3);
    m_stages->scrollToItem(m_stages->item(3, 0));
    m_refreshing = false;
    refreshStageFlow();
}

// Only checks the length and stores nothing; the callers copy the path into m_path once the file
// has been read or written. The limit counts UTF-8 bytes, so an accented letter can take two, and
// >= keeps one byte for the terminator.
bool CQSPIStructuredCfgDlg::setEditorPath(const QString& path) {
    const QByteArray bytes = path.toUtf8();
    if (bytes.size() >= int(sizeof m_path)) {
        message(QStringLiteral("The JSON path is too long to store in this capture."));
        return false;
    }
    return true;
}

void CQSPIStructuredCfgDlg::showPath() {
    if (!m_pathLine)
        return;
    const QString path = QString::fromUtf8(m_path);
    const QString text = path.isEmpty() ? QStringLiteral("No JSON profile selected") : path;
    // The tool tip carries the whole path, since the label shortens a long one in its middle to
    // keep both the start and the file name readable.
    m_pathLine->setToolTip(path);
    m_pathLine->setText(m_pathLine->fontMetrics().elidedText(text, Qt::ElideMiddle, m_pathLine->width()));
}

// Loads the active profile of a set file into the page. The page and m_path change only after the
// read has succeeded, so a cancelled or failed load leaves both as they were. The caller's block
// is not touched until Save.
void CQSPIStructuredCfgDlg::loadJson() {
    finishCellEdit(true);
    const QString path = vqplugin::fileDialog(this, false, QStringLiteral("Load JSON"),
                                              QStringLiteral("JSON files (*.json)"), QStringLiteral("json"));
    if (path.isEmpty() || !setEditorPath(path))
        return;
    const QByteArray bytes = path.toUtf8();
    qspi::QSPIProfileSet set;
    char error[160] = {};
    if (!qspi::readProfileSetFile(bytes.constData(), &set, error, sizeof error)) {
        message(QString::fromUtf8(error));
        return;
    }
    // An active ID outside 0 to kMaxProfiles - 1 selects profile 0, which keeps the index inside
    // the array.
    const int id =
        set.activeProfileId >= 0 && set.activeProfileId < qspi::kMaxProfiles ? set.activeProfileId : 0;
    showUserPage(qspi::userPageFromProfile(set.profiles[id]));
    std::memset(m_path, 0, sizeof m_path);
    // Fits with its terminator, because setEditorPath() has refused anything of sizeof m_path
    // bytes or more.
    std::memcpy(m_path, bytes.constData(), size_t(bytes.size()));
    showPath();
}

void CQSPIStructuredCfgDlg::saveJson() {
    finishCellEdit(true);
    const qspi::UserPage page = userPage();
    qspi::QSPIUserProfile profile;
    // Built before the file dialog opens, so text that is too long is reported before the user has
    // to choose a file.
    if (!qspi::buildProfileFromPage(page.idText, page.rows, page.stages, &profile)) {
        message(QStringLiteral("The current profile contains text that is too long."));
        return;
    }
    const QString path = vqplugin::fileDialog(this, true, QStringLiteral("Save JSON"),
                                              QStringLiteral("JSON files (*.json)"), QStringLiteral("json"));
    if (path.isEmpty() || !setEditorPath(path))
        return;
    const QByteArray bytes = path.toUtf8();
    qspi::QSPIProfileSet set;
    qspi::setProfileSetDefaults(&set);
    char error[160] = {};
    // A set file that exists but does not read is left as it is rather than
    // replaced by one holding only this profile.
    if (!qspi::readProfileSetFile(bytes.constData(), &set, error, sizeof error)) {
        if (QFile::exists(path)) {
            message(QString::fromUtf8(error));
            return;
        }
        // Starts again from the defaults, in case the failed read has already filled part of the
        // set.
        qspi::setProfileSetDefaults(&set);
    }
    // Replaces one entry and leaves the others as read from the file. With ID 3, profile 3 is
    // overwritten, marked present and made active, and the rest are written back unchanged.
    set.activeProfileId = profile.profileId;
    set.present[profile.profileId] = 1;
    set.profiles[profile.profileId] = profile;
    // For a new file the failed read may have left a text here, which must not show up as the
    // reason of a write error.
    std::memset(error, 0, sizeof error);
    if (!qspi::writeProfileSetFile(bytes.constData(), &set, error, sizeof error)) {
        message(QString::fromUtf8(error));
        return;
    }
    // The path is remembered only once the file has been written, so m_path does not name a file
    // that failed to save.
    std::memset(m_path, 0, sizeof m_path);
    std::memcpy(m_path, bytes.constData(), size_t(bytes.size()));
    showPath();
}

// Returns false when nothing was stored. With no block there is no text either, so that case fails
// without a message.
bool CQSPIStructuredCfgDlg::storeUserDefineFormat() {
    finishCellEdit(true);
    const char* text = nullptr;
    if (!m_words || !qspi::storeUserFormat(userPage(), m_words, &text)) {
        if (text)
            message(QString::fromUtf8(text));
        return false;
    }
    return true;
}

// Stores first and closes last: when a store fails, the early return keeps the dialog open with
// the user's entries intact.
void CQSPIStructuredCfgDlg::accept() {
    if (m_mode == kImageMode) {
        m_enabled = m_enabledBox->isChecked();
        const char* text = nullptr;
        if (!m_words || !qspi::storeImageSettings(imagePage(), m_enabled, m_words, &text)) {
            if (text)
                message(QString::fromUtf8(text));
            return;
        }
    } else {
        if (!storeUserDefineFormat())
            return;
        // Reached only after the block has been stored, so the caller never gets a new path with
        // old settings. Clearing the whole buffer removes the tail of a longer earlier path.
        if (m_callerPath) {
            std::memset(m_callerPath, 0, sizeof m_path);
            std::memcpy(m_callerPath, m_path, strnlen(m_path, sizeof m_path - 1));
        }
    }
    QDialog::accept();
}
