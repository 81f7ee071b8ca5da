#include "plugins/microwire/CMicrowireDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/microwire/VkMicrowire.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

namespace mw = microwire;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
// The "Default" button's colours in colourWord nibble order.
const int kDialogDefaultColours[7] = {4, 6, 3, 5, 10, 12, 0};
} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(CMicrowireDlg, ":/microwire/lang/microwire_")

CMicrowireDlg::CMicrowireDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("Microwire Settings"), {4, 6, 3, 5}, parent) {
    QGridLayout* cg = channelGroup("Channel");
    static const char* const captions[4] = {"Chip Select Channel (CS)", "Clock Channel (CLK)",
                                            "Data In Channel (DI)", "Data Out Channel (DO)"};
    static const char* const spins[4] = {"csChannel", "clkChannel", "diChannel", "doChannel"};
    static const char* const labels[4] = {"csLabel", "clkLabel", "diLabel", "doLabel"};
    for (int r = 0; r < 4; ++r)
        addChannelRow(cg, r, captions[r], spins[r], labels[r], &m_channels[r], &m_labels[r]);

    auto* parts = new QGroupBox(QStringLiteral("EEPROMs"), this);
    auto* partBox = new QVBoxLayout(parts);
    m_part = named(new QComboBox(parts), QStringLiteral("eeprom"));
    for (int i = 0; i < mw::partCount(); ++i) {
        const mw::EepromPart& p = mw::eepromPartTable[i];
        m_part->addItem(QStringLiteral("%1, %2 Bits").arg(QLatin1String(p.name)).arg(p.dataBits), p.id);
    }
    partBox->addWidget(m_part);
    m_left->addWidget(parts);
    // The three edge choices as labelled pairs in one grid, each pair in a
    // holder of its own so that it stays exclusive.
    auto* edges = new QGridLayout;
    struct Pair {
        const char* label;
        const char* first;
        const char* firstName;
        QRadioButton** a;
        const char* second;
        const char* secondName;
        QRadioButton** b;
    };
    const Pair pairs[3] = {
        {"Chip Select Edge", "Active High", "csActiveHigh", &m_csHigh, "Active Low", "csActiveLow", &m_csLow},
        {"Data Edge(DI)", "Rising", "diRising", &m_diRising, "Falling", "diFalling", &m_diFalling},
        {"Data Edge(DO)", "Rising", "doRising", &m_doRising, "Falling", "doFalling", &m_doFalling}};
    for (int i = 0; i < 3; ++i) {
        auto* holder = new QWidget(this);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        *pairs[i].a = named(new QRadioButton(QLatin1String(pairs[i].first), holder), QLatin1String(pairs[i].firstName));
        *pairs[i].b =
            named(new QRadioButton(QLatin1String(pairs[i].second), holder), QLatin1String(pairs[i].secondName));
        row->addWidget(*pairs[i].a);
        row->addWidget(*pairs[i].b);
        edges->addWidget(new QLabel(QLatin1String(pairs[i].label), this), i, 0);
        edges->addWidget(holder, i, 1);
    }
    m_left->addLayout(edges);
    m_left->addStretch();

    auto* report = new QGroupBox(QStringLiteral("Report"), this);
    auto* reportGrid = new QGridLayout(report);
    m_report = named(new QComboBox(report), QStringLiteral("reportColumns"));
    m_report->addItems({QStringLiteral("8 Column"), QStringLiteral("16 Column")});
    reportGrid->addWidget(new QLabel(QStringLiteral("Show data in report"), report), 0, 0);
    reportGrid->addWidget(m_report, 0, 1);
    m_right->addWidget(report);

    addColourRows(addColourGrid(m_right), 0,
                  {{"ERASE/WRITE ENABLE", "colourEwen", &m_colours[0]},
                   {"WRITE", "colourWrite", &m_colours[1]},
                   {"READ", "colourRead", &m_colours[2]},
                   {"ERASE/WRITE DISABLE", "colourEwds", &m_colours[3]},
                   {"ERASE", "colourErase", &m_colours[4]},
                   {"ERASE ALL", "colourEral", &m_colours[5]},
                   {"WRITE ALL", "colourWral", &m_colours[6]}});
    endRightColumn();
    translateDialogTexts(translator(), "CMicrowireDlg", "Microwire Settings");
    for (int i = 0; i < m_report->count(); ++i)
        m_report->setItemText(i, translatedText(translator(), "CMicrowireDlg", i == 0 ? "8 Column" : "16 Column"));
    // OK stores a part id only from an item: none selected, none to store.
    connect(m_part, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updateOk(); });
    load();
    updateOk();
}

void CMicrowireDlg::loadDefaults(DecodeDataSetting* context) {
    mw::writeDefaults(context); // the accepted result with them
}

void CMicrowireDlg::updateOk() {
    if (m_ok)
        m_ok->setEnabled(m_part->currentIndex() >= 0);
}

void CMicrowireDlg::setPair(QRadioButton* on, QRadioButton* off, bool first) {
    (first ? on : off)->setChecked(true);
    (first ? off : on)->setChecked(false);
}

void CMicrowireDlg::load() {
    for (int r = 0; r < 4; ++r)
        m_channels[r]->setRange(0, m_context && m_context->channelCount > 0 ? m_context->channelCount - 1 : 0);
    if (!m_context || !(m_context->settingsFlags & mw::kSettingsStored)) {
        onDefault();
        return;
    }
    const DecodeDataSetting* c = m_context;
    for (int r = 0; r < 4; ++r) {
        m_channels[r]->setValue(c->roleChannels[r]);
        updateChannelLabel(m_channels[r], m_labels[r]);
    }
    const uint32_t mode = uint32_t(c->settingWords[mw::kModeWord]);
    const uint32_t colours = uint32_t(c->settingWords[mw::kColourWord]);
    selectIndex(m_from, int(mode & 0xF));
    selectIndex(m_to, int((mode >> 4) & 0xF));
    for (int i = 0; i < 7; ++i)
        selectIndex(m_colours[i], int((colours >> (4 * i)) & 0xF));
    selectIndex(m_report, int((mode >> 8) & 0xF));
    const uint16_t flags = c->settingsFlags;
    switch (flags & 0xF) {
    case 0: {
        const int part = int((mode >> 12) & 0xF);
        m_part->setCurrentIndex(part > 9 ? 0 : part);
        setPair(m_csHigh, m_csLow, !(flags & 0x10));
        setPair(m_diRising, m_diFalling, !(flags & 0x100));
        setPair(m_doRising, m_doFalling, (flags & 0x200) != 0);
        return;
    }
    case 1:
        // A family past the table selects nothing, as a stored id outside it does.
        m_part->setCurrentIndex(m_part->findData(int(2 * ((mode >> 18) & 0xF) + ((mode >> 15) & 1))));
        break;
    case 2:
        m_part->setCurrentIndex(m_part->findData(mw::partId(mode)));
        break;
    default:
        m_part->setCurrentIndex(m_part->findData(mw::partId(mode)));
        for (QRadioButton* b : {m_csHigh, m_csLow, m_diRising, m_diFalling, m_doRising, m_doFalling}) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
        return;
    }
    setPair(m_csHigh, m_csLow, (mode & mw::kCsActiveHigh) != 0);
    setPair(m_diRising, m_diFalling, (mode & mw::kDiRising) != 0);
    setPair(m_doRising, m_doFalling, (mode & mw::kDoRising) != 0);
}

void CMicrowireDlg::onDefault() {
    for (int r = 0; r < 4; ++r) {
        m_channels[r]->setValue(r);
        updateChannelLabel(m_channels[r], m_labels[r]);
    }
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_part->setCurrentIndex(0);
    m_report->setCurrentIndex(0);
    setPair(m_csHigh, m_csLow, true);
    setPair(m_diRising, m_diFalling, true);
    setPair(m_doRising, m_doFalling, false);
    for (int i = 0; i < 7; ++i)
        selectIndex(m_colours[i], kDialogDefaultColours[i]);
}

void CMicrowireDlg::accept() {
    if (m_part->currentIndex() < 0)
        return; // OK is disabled then; a part id outside the table is never stored
    if (m_context) {
        DecodeDataSetting* c = m_context;
        for (int r = 0; r < 4; ++r)
            c->roleChannels[r] = m_channels[r]->value();
        uint32_t colours = 0;
        for (int i = 0; i < 7; ++i)
            colours |= uint32_t(selectedIndex(m_colours[i]) & 0xF) << (4 * i);
        uint32_t mode = uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4 |
                        uint32_t(selectedIndex(m_report)) << 8;
        if (m_csHigh->isChecked())
            mode |= mw::kCsActiveHigh;
        if (m_diRising->isChecked())
            mode |= mw::kDiRising;
        if (m_doRising->isChecked())
            mode |= mw::kDoRising;
        mode |= (uint32_t(m_part->currentData().toInt()) & 0xFF) << mw::kPartShift;
        c->settingWords[mw::kModeWord] = int32_t(mode);
        c->settingWords[mw::kColourWord] = int32_t(colours);
        c->settingWords[mw::kModeWord2] = 0;
        c->settingsFlags = mw::kLayoutCurrent | mw::kSettingsStored;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
