/*
 * Builds the settings dialog for the bus text table, ties its widgets to the declared rows and
 * shows what the table file holds for the chosen group. Opening the dialog, changing the group
 * text and pressing Load all end in the same refresh, which reloads the file, publishes the table
 * for other readers and takes the three section status words from it. Load first copies the picked
 * file over the table file. When a group was typed instead of chosen, adjustStored changes the
 * values to be stored so that the record counts as invalid.
 */
#include "plugins/bus_text/CvtTxtTabDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/bus_text/BusTable.h"
#include "plugins/bus_text/VkCvtTxtTab.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DialogSections.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginMessageBox.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <string>

using namespace bustext;

namespace {} // namespace

VQ_PLUGIN_DIALOG_TEXTS(CvtTxtTabDlg, ":/bus_text/lang/bus_text_")

CvtTxtTabDlg::CvtTxtTabDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredFrameDlg(context, bustext::kSettings, parent) {
    // Names and labels are taken from the rows by the kRow indexes, so those must follow the order
    // of the rows in kSettings.
    const vqplugin::Setting* rows = kSettings.settings;
    auto* top = startFrame("CvtTxtTabDlg", text("CvtTxtTab Settings"));
    const auto tr = [this](const char* english) { return text(english); };
    // The Chinese texts explain the colours and the range in a line more;
    // English has none.
    auto note = [&](QGridLayout* grid, int row, int columns, const char* english, int i) {
        const QString t = text(english);
        // A text that comes back unchanged has no translation, so no label is added and row 0 of
        // the grid stays empty.
        if (t == QString::fromUtf8(english))
            return;
        grid->addWidget(named(new QLabel(t, this), QStringLiteral("note%1").arg(i)), row, 0, 1, columns);
    };

    QGridLayout* params = addSection(top, 0, text("Parameters"), 4017);
    auto* load = named(new QPushButton(text("Load"), this), QStringLiteral("load2120"));
    load->setAutoDefault(false);
    m_status[3] = named(new QLabel(this), QStringLiteral("status2131"));
    params->addWidget(load, 0, 0);
    params->addWidget(m_status[3], 0, 1, 1, 2);
    params->addWidget(new QLabel(text(rows[kRowGroup].label), this), 1, 0);
    m_group = named(new QComboBox(this), QString::fromUtf8(rows[kRowGroup].name));
    m_group->setEditable(true);
    // A typed text must not become a new item: the item indexes 0 to 15 are the table's group
    // numbers.
    m_group->setInsertPolicy(QComboBox::NoInsert);
    addChoiceItems(m_group, rows[kRowGroup], [](const char* t) { return QString::fromUtf8(t); });
    params->addWidget(m_group, 1, 1);
    const char* const boxes[3] = {"Channel", "Gap Time", "Decode"};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QGroupBox(text(boxes[i]), this);
        auto* row = new QHBoxLayout(box);
        m_status[i] =
            named(new QLabel(QStringLiteral("None"), box), QStringLiteral("status%1").arg(2128 + i));
        m_status[i]->setMinimumWidth(150);
        row->addWidget(m_status[i]);
        params->addWidget(box, 2, i);
    }

    QGridLayout* colours = addSection(top, 1, text("Color"), 4018);
    note(colours, 0, 16, "Set the colours of the data", 0);
    for (int k = 0; k < 16; ++k) {
        // Each line of eight slots takes two grid rows, numbers above pickers, below the note in
        // row 0. Slot 11 gets its number in row 3, column 3 and its picker in row 4.
        const int row = 1 + (k / 8) * 2;
        auto* label = new QLabel(QString::number(k), this);
        label->setAlignment(Qt::AlignCenter);
        colours->addWidget(label, row, k % 8);
        m_colours[k] = named(new CColorPicker(this), QString::fromUtf8(rows[kRowSlots + k].name));
        vqplugin::fillItems(m_colours[k]);
        colours->addWidget(m_colours[k], row + 1, k % 8);
    }

    QGridLayout* range = addSection(top, 2, text("Range"), 4019);
    note(range, 0, 4, "Select the range to analyse", 1);
    m_start = named(new QComboBox(this), QString::fromUtf8(rows[kRowStart].name));
    m_end = named(new QComboBox(this), QString::fromUtf8(rows[kRowEnd].name));
    fillRangeEnds(m_start, m_end, tr);
    range->addWidget(new QLabel(text(rows[kRowStart].label), this), 1, 0);
    range->addWidget(m_start, 1, 1);
    range->addWidget(new QLabel(text(rows[kRowEnd].label), this), 1, 2);
    range->addWidget(m_end, 1, 3);
    // The empty fifth column takes the spare width, so the two range lists stay together at the
    // left.
    range->setColumnStretch(4, 1);

    addButtons(top, tr);

    // Written on opening, whatever follows; the next decode sets the group's
    // own count again.
    if (m_context)
        m_context->roleCount = 1;
    // The status reads the group list, so it comes after the binding. The signals are connected
    // last, so no text change made while the dialog is being set up reloads the file.
    bindDeclared();
    showTableStatus();
    // The status follows the group at once, also a typed one.
    connect(m_group, &QComboBox::editTextChanged, this, [this] { showTableStatus(); });
    connect(load, &QPushButton::clicked, this, [this] { onLoad(); });
}

void CvtTxtTabDlg::loadDefaults(DecodeDataSetting* context) {
    writeDefaults(context);
}

int CvtTxtTabDlg::groupSelection() const {
    // A text typed into the list's edit field selects no item of it.
    const int index = m_group->currentIndex();
    // The index can still name the last chosen item while other text is typed, so the text is
    // compared too. With "3" chosen the index is 2; typing "33" over it gives -1.
    return index >= 0 && m_group->currentText() == m_group->itemText(index) ? index : -1;
}

// Leaves m_status[3] alone, so the result of the last Load stays visible through the refresh that
// follows it and through later group changes.
void CvtTxtTabDlg::setStatusNone() {
    for (int i = 0; i < 3; ++i)
        m_status[i]->setText(QStringLiteral("None"));
}

void CvtTxtTabDlg::showTableStatus() {
    const int g = groupSelection();
    // Runs even when no group is chosen, and replaces the shared table that dataConv() reads, not
    // a private one.
    const bool loaded = loadBusTable() > 0;
    setStatusNone();
    if (!loaded || g < 0)
        return;
    // One pointer serves all three sections, so they describe the same table even if another
    // thread publishes a new one meanwhile.
    const std::shared_ptr<const BusTable> table = currentBusTable();
    for (int i = 0; i < 3; ++i)
        m_status[i]->setText(
            QString::fromLatin1(sectionStatusText(kSectionCh + i, table->status(g, kSectionCh + i))));
}

void CvtTxtTabDlg::onLoad() {
    const QString source = vqplugin::fileDialog(
        this, false, QString(), QStringLiteral("CSV File(*.csv);;Text File(*.txt)"), QString());
    if (!source.isEmpty()) {
        setStatusNone();
        // The result is 0 or an errno, which the label shows as a plain number. After a failure
        // the old table file is still in place, and the refresh below describes that one.
        const int error = copyTableFile(source.toUtf8().constData(), busTablePath().c_str());
        m_status[3]->setText(error == 0 ? QStringLiteral("Succeed")
                                        : QStringLiteral("Failed: %1").arg(error));
    }
    // Also runs when the file choice was cancelled, which picks up edits made to the table file
    // elsewhere.
    showTableStatus();
}

void CvtTxtTabDlg::adjustStored(std::vector<int32_t>& values) const {
    // A typed group sets every bit of the group word: no valid block, which
    // the next decode repairs and the next opening replaces by the defaults.
    if (groupSelection() < 0)
        for (int row : {kRowGroup, kRowStart, kRowEnd, kRowMark})
            values[size_t(row)] = -1;
}
