#include "plugins/mini_led/MiniLEDDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/mini_led/VkMiniLED.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

using namespace miniled;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
const char* const kUnits[] = {"ns", "us", "ms", "s"};

QComboBox* namedList(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    QComboBox* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const char* item : items)
        box->addItem(QString::fromLatin1(item));
    return box;
}
} // namespace

MiniLEDDlg::MiniLEDDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("Mini/Micro LED  Settings"), {2, 5, 0, 7}, parent) {
    setObjectName(QStringLiteral("MiniLEDDlg"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));

    QGridLayout* cg = channelGroup("Parameter");
    QWidget* channel = cg->parentWidget();
    static const char* const kRoles[] = {"DCLK", "LE", "Data"};
    static const char* const kChannelNames[] = {"clockChannel", "latchChannel", "dataChannel"};
    const int channels = context && context->channelCount > 0 ? context->channelCount : 1;
    for (int r = 0; r < 3; ++r) {
        m_channels[r] = new QComboBox(channel);
        m_channels[r]->setObjectName(QString::fromLatin1(kChannelNames[r]));
        addChannelItems(m_channels[r], context ? context->displayFlags : 0, channels);
        cg->addWidget(new QLabel(QString::fromLatin1(kRoles[r]), channel), r, 0);
        cg->addWidget(m_channels[r], r, 1);
    }

    QGroupBox* modelGroup = new QGroupBox(QStringLiteral("Model"), this);
    QGridLayout* mg = new QGridLayout(modelGroup);
    m_model = namedList(modelGroup, "model", {"User Defined", "ICND", "MBI"});
    m_chip = namedList(modelGroup, "chip", {});
    m_ledArray = namedList(modelGroup, "ledArray", {});
    for (int i = 1; i <= 31; ++i)
        m_ledArray->addItem(QString::number(i));
    QLabel* ledLabel = new QLabel(QStringLiteral("LED Array"), modelGroup);
    ledLabel->hide();
    m_ledArray->hide(); // stored, never shown
    mg->addWidget(m_model, 0, 0);
    mg->addWidget(m_chip, 0, 1);
    mg->addWidget(ledLabel, 1, 0);
    mg->addWidget(m_ledArray, 1, 1);
    m_left->addWidget(modelGroup);

    QGroupBox* option = new QGroupBox(QStringLiteral("Option"), this);
    QGridLayout* og = new QGridLayout(option);
    int row = 0;
    auto labelled = [&](const char* caption, QWidget* w) {
        og->addWidget(new QLabel(QString::fromLatin1(caption), option), row, 0);
        og->addWidget(w, row++, 1);
    };
    m_mode = namedList(option, "mode", {"Data", "Command"});
    labelled("Mode", m_mode);
    m_wordSize = namedList(option, "wordSize", {"8", "9", "10", "11", "12", "13", "14", "15", "16"});
    labelled("Word size", m_wordSize);
    m_bitOrder = namedList(option, "bitOrder", {"LSB First", "MSB First"});
    labelled("Bit order", m_bitOrder);
    m_clock = namedList(option, "clock", {"1", "2", "4", "8"});
    labelled("GCLK x", m_clock);
    m_ddr = new QCheckBox(QStringLiteral("DDR"), option);
    m_ddr->setObjectName(QStringLiteral("ddr"));
    og->addWidget(m_ddr, row++, 1);
    m_dataEdge = namedList(option, "dataEdge", {"Rising", "Falling"});
    labelled("Data edge", m_dataEdge);
    m_skip = new QCheckBox(QStringLiteral("Skip Data bit"), option);
    m_skip->setObjectName(QStringLiteral("skipDataBit"));
    og->addWidget(m_skip, row, 0);
    og->addWidget(new QLabel(QStringLiteral("(Skip Data bit after CMD) "), option), row++, 1);
    m_skipCount = namedList(option, "skipCount", {});
    for (int i = 0; i <= 15; ++i)
        m_skipCount->addItem(QString::number(i));
    og->addWidget(m_skipCount, row++, 1);
    m_delay = new QLineEdit(option);
    m_delay->setObjectName(QStringLiteral("delay"));
    m_delay->setValidator(new QIntValidator(m_delay));
    m_unit = new QPushButton(QStringLiteral("ns"), option);
    m_unit->setObjectName(QStringLiteral("unit"));
    og->addWidget(new QLabel(QStringLiteral("Delay time"), option), row, 0);
    og->addWidget(m_delay, row, 1);
    og->addWidget(m_unit, row++, 2);
    for (const char* note : {"SDR max range is -GCLK / 2 to +GCLK / 2", "DDR max range is -GCLK / 4 to +GCLK / 4",
                             "(Unit : sample point)"})
        og->addWidget(new QLabel(QString::fromLatin1(note), option), row++, 0, 1, 3);
    m_left->addWidget(option);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"CMD", "colourCmd", &m_cmdColour},
                   {"Data line 1", "colourData1", &m_dataColour1},
                   {"Data line 2", "colourData2", &m_dataColour2}});
    endRightColumn("From", "To");

    connect(m_model, QOverload<int>::of(&QComboBox::activated), this, [this](int) { onModelChanged(); });
    connect(m_unit, &QPushButton::clicked, this, [this] { setUnit(0); });
    connect(m_skip, &QCheckBox::toggled, m_skipCount, &QWidget::setEnabled);
    load();
}

void MiniLEDDlg::setUnit(int index) {
    m_unitIndex = index >= 0 && index < 4 ? index : 0;
    m_unit->setText(QString::fromLatin1(kUnits[m_unitIndex]));
}

void MiniLEDDlg::fillChips(int model) {
    m_chip->clear();
    if (model == kIcnd)
        m_chip->addItems({QStringLiteral("ICND2055"), QStringLiteral("ICND2065"), QStringLiteral("ICND2059"),
                          QStringLiteral("ICND2069")});
    else if (model == kMbi)
        m_chip->addItem(QStringLiteral("MBI5762"));
    m_chip->setEnabled(model != kUserDefined);
    if (m_chip->count() > 0)
        m_chip->setCurrentIndex(0);
}

void MiniLEDDlg::applyModelRules() {
    const bool chipModel = selectedIndex(m_model) != kUserDefined;
    if (chipModel) {
        m_clock->setCurrentIndex(0);
        m_dataEdge->setCurrentIndex(0);
        m_wordSize->setCurrentIndex(0);
        m_bitOrder->setCurrentIndex(0);
        m_ddr->setChecked(false);
        m_mode->setCurrentIndex(0);
        m_delay->setText(QStringLiteral("0"));
        setUnit(0);
        m_skip->setChecked(true);
        m_skipCount->setCurrentIndex(0);
    }
    m_mode->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{m_dataEdge, m_wordSize, m_clock, m_bitOrder, m_ddr, m_delay,
                                                      m_unit, m_skip})
        w->setEnabled(!chipModel);
    m_skipCount->setEnabled(!chipModel && m_skip->isChecked());
}

void MiniLEDDlg::onModelChanged() {
    fillChips(selectedIndex(m_model));
    applyModelRules();
}

void MiniLEDDlg::load() {
    const DecodeDataSetting* c = m_context;
    if (!c) {
        onDefault();
        return;
    }
    for (int r = 0; r < 3; ++r)
        selectIndex(m_channels[r], c->roleChannels[r]);
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    const uint32_t colour = uint32_t(c->settingWords[kWordColour]);
    const uint32_t delay = uint32_t(c->settingWords[kWordDelay]);
    const int model = int(colour & 0xFF);
    selectIndex(m_model, model);
    fillChips(selectedIndex(m_model));
    selectIndex(m_clock, int((range >> 8) & 0xFF));
    selectIndex(m_dataEdge, int((range >> 17) & 1));
    selectIndex(m_wordSize, int((range >> 20) & 0x1F));
    selectIndex(m_bitOrder, int((range >> 19) & 1));
    m_ddr->setChecked((range & kDdr) != 0);
    selectIndex(m_mode, int((range >> 18) & 1));
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    selectIndex(m_dataColour1, int((colour >> 28) & 0xF));
    selectIndex(m_dataColour2, int((colour >> 24) & 0xF));
    selectIndex(m_cmdColour, int((colour >> 20) & 0xF));
    selectIndex(m_chip, int((colour >> 8) & 0xF));
    selectIndex(m_ledArray, int((colour >> 12) & 0xFF));
    const int magnitude = int((delay >> 4) & 0x3FFF);
    m_delay->setText(QString::number((delay & kNegativeDelay) ? -magnitude : magnitude));
    setUnit(int(delay & 0xF));
    selectIndex(m_skipCount, int((delay >> 20) & 0xFF));
    m_skip->setChecked((delay & kSkipDataBit) != 0);
    m_skipCount->setEnabled(m_skip->isChecked());
    if ((range >> 28) != 1) {
        onDefault();
        return;
    }
    applyModelRules();
}

void MiniLEDDlg::onDefault() {
    for (int r = 0; r < 3; ++r)
        selectIndex(m_channels[r], r);
    m_clock->setCurrentIndex(0);
    m_dataEdge->setCurrentIndex(0);
    m_wordSize->setCurrentIndex(0);
    m_bitOrder->setCurrentIndex(0);
    m_ddr->setChecked(false);
    m_mode->setCurrentIndex(0);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    selectIndex(m_dataColour1, 2);
    selectIndex(m_dataColour2, 5);
    selectIndex(m_cmdColour, 0);
    m_model->setCurrentIndex(kUserDefined);
    m_delay->setText(QStringLiteral("0"));
    setUnit(0);
    m_skip->setChecked(true);
    m_skipCount->setCurrentIndex(0);
    fillChips(kUserDefined);
    applyModelRules();
}

void MiniLEDDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        c->settingsFlags = 0x2000;
        c->roleCount = 3;
        for (int r = 0; r < 3; ++r)
            c->roleChannels[r] = selectedIndex(m_channels[r]);
        c->settingWords[kWordRange] = int32_t(
            kRangeStored | uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4 |
            uint32_t(selectedIndex(m_clock)) << 8 | (m_ddr->isChecked() ? kDdr : 0u) |
            uint32_t(selectedIndex(m_dataEdge)) << 17 | uint32_t(selectedIndex(m_mode)) << 18 |
            uint32_t(selectedIndex(m_bitOrder)) << 19 | uint32_t(selectedIndex(m_wordSize)) << 20);
        c->settingWords[kWordColour] =
            int32_t(uint32_t(selectedIndex(m_dataColour1)) << 28 | uint32_t(selectedIndex(m_dataColour2)) << 24 |
                    uint32_t(selectedIndex(m_cmdColour)) << 20 | uint32_t(selectedIndex(m_model)) |
                    uint32_t(selectedIndex(m_chip) & 0xF) << 8 | uint32_t(selectedIndex(m_ledArray)) << 12);
        const long value = m_delay->text().trimmed().toLong();
        const uint32_t magnitude = uint32_t(std::labs(value) > 999 ? 999 : std::labs(value));
        c->settingWords[kWordDelay] =
            int32_t(uint32_t(m_unitIndex) | uint32_t(selectedIndex(m_skipCount)) << 20 |
                    (m_skip->isChecked() ? kSkipDataBit : 0u) | magnitude << 4 | (value < 0 ? kNegativeDelay : 0u));
        c->settingsFlags |= 1;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
