#include "plugins/bus_text/CvtTxtTabDlg.h"

#include "engine/plugins/PluginInterface.h"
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

namespace {

// The controls of colour slots 0 to 15.
const int kCvtTxtTabPickerIds[16] = {2109, 2110, 2111, 2112, 2113, 2114, 2104, 2102,
                                     2115, 2116, 2117, 2118, 2119, 2121, 2122, 2123};
// Palette index of each slot after "Default".
const int kCvtTxtTabDefaultSlots[16] = {7, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15};

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(CvtTxtTabDlg, ":/bus_text/lang/bus_text_")

CvtTxtTabDlg::CvtTxtTabDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("CvtTxtTabDlg"));
    setWindowTitle(text("CvtTxtTab Settings"));
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return text(english); };
    auto section = [&](int i, const char* caption, int id) {
        return addSection(top, i, m_icons[i], m_captions[i], text(caption), id);
    };
    // The Chinese texts explain the colours and the range in a line more;
    // English has none.
    auto note = [&](QGridLayout* grid, int row, int columns, const char* english, int i) {
        const QString t = text(english);
        if (t == QString::fromUtf8(english))
            return;
        grid->addWidget(named(new QLabel(t, this), QStringLiteral("note%1").arg(i)), row, 0, 1, columns);
    };

    QGridLayout* params = section(0, "Parameters", 4017);
    auto* load = named(new QPushButton(text("Load"), this), QStringLiteral("load2120"));
    load->setAutoDefault(false);
    m_status[3] = named(new QLabel(this), QStringLiteral("status2131"));
    params->addWidget(load, 0, 0);
    params->addWidget(m_status[3], 0, 1, 1, 2);
    params->addWidget(new QLabel(text("Group"), this), 1, 0);
    m_group = named(new QComboBox(this), QStringLiteral("group2086"));
    m_group->setEditable(true);
    m_group->setInsertPolicy(QComboBox::NoInsert);
    for (int g = 1; g <= kGroups; ++g)
        m_group->addItem(QString::number(g));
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

    QGridLayout* colours = section(1, "Color", 4018);
    note(colours, 0, 16, "Set the colours of the data", 0);
    for (int k = 0; k < 16; ++k) {
        const int row = 1 + (k / 8) * 2;
        auto* label = new QLabel(QString::number(k), this);
        label->setAlignment(Qt::AlignCenter);
        colours->addWidget(label, row, k % 8);
        m_colours[k] = named(new CColorPicker(this), QStringLiteral("colour%1").arg(kCvtTxtTabPickerIds[k]));
        vqplugin::fillItems(m_colours[k]);
        colours->addWidget(m_colours[k], row + 1, k % 8);
    }

    QGridLayout* range = section(2, "Range", 4019);
    note(range, 0, 4, "Select the range to analyse", 1);
    m_start = named(new QComboBox(this), QStringLiteral("start4006"));
    m_end = named(new QComboBox(this), QStringLiteral("end4007"));
    fillRangeEnds(m_start, m_end, tr);
    range->addWidget(new QLabel(text("Start"), this), 1, 0);
    range->addWidget(m_start, 1, 1);
    range->addWidget(new QLabel(text("End"), this), 1, 2);
    range->addWidget(m_end, 1, 3);
    range->setColumnStretch(4, 1);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { onDefault(); });

    if (m_context) {
        // Written on opening, whatever follows; the next decode sets the
        // group's own count again.
        m_context->roleCount = 1;
        const uint32_t word = uint32_t(m_context->settingWords[kWordGroup]);
        if (!validGroupWord(word)) {
            onDefault();
        } else {
            vqplugin::selectIndex(m_start, int((word >> 16) & 0xF));
            vqplugin::selectIndex(m_end, int((word >> 20) & 0xF));
            vqplugin::selectIndex(m_group, int(word & 0xF));
            const uint32_t low = uint32_t(m_context->settingWords[kWordSlotsLow]);
            const uint32_t high = uint32_t(m_context->settingWords[kWordSlotsHigh]);
            for (int k = 0; k < 16; ++k)
                vqplugin::selectIndex(m_colours[k], int(((k < 8 ? low : high) >> (4 * (k & 7))) & 0xF));
        }
    }
    showTableStatus();
    // The status follows the group at once, also a typed one.
    connect(m_group, &QComboBox::editTextChanged, this, [this] { showTableStatus(); });
    connect(load, &QPushButton::clicked, this, [this] { onLoad(); });
}

void CvtTxtTabDlg::loadDefaults(DecodeDataSetting* context) {
    writeDefaults(context);
}

void CvtTxtTabDlg::onDefault() {
    vqplugin::selectIndex(m_start, 0);
    vqplugin::selectIndex(m_end, 0);
    for (int k = 0; k < 16; ++k)
        vqplugin::selectIndex(m_colours[k], kCvtTxtTabDefaultSlots[k]);
    vqplugin::selectIndex(m_group, 0);
}

int CvtTxtTabDlg::groupSelection() const {
    // A text typed into the list's edit field selects no item of it.
    const int index = m_group->currentIndex();
    return index >= 0 && m_group->currentText() == m_group->itemText(index) ? index : -1;
}

void CvtTxtTabDlg::setStatusNone() {
    for (int i = 0; i < 3; ++i)
        m_status[i]->setText(QStringLiteral("None"));
}

void CvtTxtTabDlg::showTableStatus() {
    const int g = groupSelection();
    const bool loaded = loadBusTable() > 0;
    setStatusNone();
    if (!loaded || g < 0)
        return;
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
        const int error = copyTableFile(source.toUtf8().constData(), busTablePath().c_str());
        m_status[3]->setText(error == 0 ? QStringLiteral("Succeed")
                                        : QStringLiteral("Failed: %1").arg(error));
    }
    showTableStatus();
}

void CvtTxtTabDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        // A typed group (-1) sets every bit: no valid block, which the next
        // decode repairs and the next opening replaces by the defaults.
        c->settingWords[kWordGroup] = int32_t(uint32_t(vqplugin::selectedIndex(m_start)) << 16 |
                                              uint32_t(vqplugin::selectedIndex(m_end)) << 20 |
                                              kDefaultGroupWord | uint32_t(groupSelection()));
        uint32_t low = 0, high = 0;
        for (int k = 0; k < 8; ++k) {
            low |= (uint32_t(vqplugin::selectedIndex(m_colours[k])) & 0xF) << (4 * k);
            high |= (uint32_t(vqplugin::selectedIndex(m_colours[k + 8])) & 0xF) << (4 * k);
        }
        c->settingWords[kWordSlotsLow] = int32_t(low);
        c->settingWords[kWordSlotsHigh] = int32_t(high);
        c->settingsFlags |= 1;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void CvtTxtTabDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QWidget* titles[3] = {m_captions[0], m_captions[1], m_captions[2]};
    vqplugin::paintDialogSections(this, titles, m_cancel, m_icons, vqplugin::dialogSectionIcons());
}
