#include "plugins/lpt/cVqDlgLPT.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/lpt/LPTDecoder.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DialogSections.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace lpt;

namespace {

// The rows of the channel group: caption, the role its spin sets, and the
// ids of the spin and of the static that shows its channel.
struct LptRow {
    const char* caption;
    int role;
    int spinId;
    int labelId;
};
const LptRow kLptRows[7] = {
    {"Data0(LSB)", kData0, 4004, 4003},      {"/nWrite", kWrite, 4010, 4005},
    {"/nWait", kWait, 4011, 4006},           {"/nDStrb", kDataStrobe, 4012, 4007},
    {"/nAStrb", kAddressStrobe, 4014, 4009}, {"/nInit", kInit, 4013, 4008},
    {"/nIntr", kIntr, 4022, 4020},
};
constexpr int kLptFirstOptionalRow = 5;
const char* const kLptColourCaptions[4] = {"Read Address", "Write Address", "Read Data", "Write Data"};

QString lptChannelLabel(uint32_t displayFlags, int channel) {
    char text[32];
    vqplugin::channelLabel(displayFlags, channel, text, sizeof text);
    return QString::fromUtf8(text);
}

QWidget* lptIconPlace(QWidget* parent, int id) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("picture%1").arg(id));
    w->setFixedSize(32, 32);
    return w;
}

} // namespace

cVqDlgLPT::cVqDlgLPT(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QStringLiteral("LPT(EPP) Setting"), parent),
      m_view(new LPTSettingsView(context)) {
    setObjectName(QStringLiteral("cVqDlgLPT"));
    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto* channel = new QGroupBox(QStringLiteral("Channel"), this);
    auto* grid = new QGridLayout(channel);
    m_icons[0] = lptIconPlace(channel, 3000);
    grid->addWidget(m_icons[0], 0, 0, 2, 1, Qt::AlignTop);
    int row = 0;
    for (int i = 0; i < 7; ++i) {
        const LptRow& r = kLptRows[i];
        QCheckBox* check = nullptr;
        QWidget* caption;
        if (i >= kLptFirstOptionalRow) {
            check = named(new QCheckBox(QLatin1String(r.caption), channel),
                          QStringLiteral("check%1").arg(i == kLptFirstOptionalRow ? 4021 : 4023));
            m_optional[i - kLptFirstOptionalRow] = check;
            caption = check;
        } else {
            caption = new QLabel(QLatin1String(r.caption), channel);
        }
        m_labels[i] = named(new QLabel(channel), QStringLiteral("label%1").arg(r.labelId));
        m_spins[i] = named(new QSpinBox(channel), QStringLiteral("spin%1").arg(r.spinId));
        grid->addWidget(caption, row, 1);
        grid->addWidget(m_labels[i], row, 2);
        grid->addWidget(m_spins[i], row, 3);
        if (check) {
            // Kept and stored, never shown.
            for (QWidget* w :
                 {caption, static_cast<QWidget*>(m_labels[i]), static_cast<QWidget*>(m_spins[i])})
                w->hide();
            QSpinBox* spin = m_spins[i];
            connect(check, &QCheckBox::toggled, spin, &QWidget::setEnabled);
        }
        connect(m_spins[i], QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this] { showChannelTexts(); });
        ++row;
        if (i == 0) {
            m_dataLines = named(new QLabel(channel), QStringLiteral("label4019"));
            m_dataLines->setAlignment(Qt::AlignCenter);
            m_dataLines->setAutoFillBackground(true);
            QPalette pal = m_dataLines->palette();
            pal.setColor(QPalette::Window, QColor(0x99, 0xCC, 0xFF));
            m_dataLines->setPalette(pal);
            grid->addWidget(m_dataLines, row++, 1, 1, 3);
        }
    }
    left->addWidget(channel);
    m_addressTable =
        named(new QCheckBox(QStringLiteral("Address Table Report"), this), QStringLiteral("check4024"));
    left->addWidget(m_addressTable);
    left->addStretch();

    auto* colour = new QGroupBox(QStringLiteral("Color"), this);
    auto* cgrid = new QGridLayout(colour);
    m_icons[1] = lptIconPlace(colour, 3001);
    cgrid->addWidget(m_icons[1], 0, 0, 2, 1, Qt::AlignTop);
    for (int k = 0; k < 4; ++k) {
        cgrid->addWidget(new QLabel(QLatin1String(kLptColourCaptions[k]), colour), k, 1);
        m_colours[k] = named(new CColorPicker(colour), QStringLiteral("colour%1").arg(4015 + k));
        vqplugin::fillItems(m_colours[k]);
        cgrid->addWidget(m_colours[k], k, 2);
    }
    right->addWidget(colour);

    auto* range = new QGroupBox(QStringLiteral("Range"), this);
    auto* rgrid = new QGridLayout(range);
    m_icons[2] = lptIconPlace(range, 3002);
    rgrid->addWidget(m_icons[2], 0, 0, 3, 1, Qt::AlignTop);
    rgrid->addWidget(new QLabel(QStringLiteral("Decoded Range"), range), 0, 1, 1, 2);
    m_from = named(new QComboBox(range), QStringLiteral("combo4000"));
    m_to = named(new QComboBox(range), QStringLiteral("combo4001"));
    fillRangeEnds(m_from, m_to, [](const char* english) { return QString::fromLatin1(english); });
    rgrid->addWidget(named(new QLabel(QStringLiteral("From"), range), QStringLiteral("label3006")), 1, 1);
    rgrid->addWidget(m_from, 1, 2);
    rgrid->addWidget(named(new QLabel(QStringLiteral("To"), range), QStringLiteral("label3007")), 2, 1);
    rgrid->addWidget(m_to, 2, 2);
    right->addWidget(range);
    right->addStretch();

    addButtons(
        top, m_default, m_ok, m_cancel, [](const char* english) { return QString::fromLatin1(english); },
        [this] { onDefault(); }, "", 24);

    // The spins' ranges: Data0 leaves room for the seven lines above it.
    // With fewer than eight channels the data lines cannot be placed, and
    // OK stays disabled.
    const int channels = m_context ? m_context->channelCount : 0;
    m_spins[0]->setRange(0, channels >= 8 ? channels - 8 : 0);
    for (int i = 1; i < 7; ++i)
        m_spins[i]->setRange(0, channels > 0 ? channels - 1 : 0);
    m_ok->setEnabled(channels >= 8);

    for (QSpinBox* s : m_spins)
        s->blockSignals(true);
    for (int i = 0; i < 7; ++i)
        m_spins[i]->setValue(m_view->roleChannel(kLptRows[i].role));
    for (int i = 0; i < 2; ++i) {
        m_optional[i]->setChecked(m_view->roleEnabled(kInit + i));
        m_spins[kLptFirstOptionalRow + i]->setEnabled(m_optional[i]->isChecked());
    }
    m_addressTable->setChecked(m_view->addressTableReport());
    for (int k = 0; k < 4; ++k)
        vqplugin::selectIndex(m_colours[k], m_view->colour(k));
    vqplugin::selectIndex(m_from, m_view->rangeStartSelector());
    vqplugin::selectIndex(m_to, m_view->rangeEndSelector());
    for (QSpinBox* s : m_spins)
        s->blockSignals(false);
    if (m_context && !(m_context->settingsFlags & 1))
        onDefault();
    showChannelTexts();
}

cVqDlgLPT::~cVqDlgLPT() = default;

void cVqDlgLPT::showChannelTexts() {
    const uint32_t flags = m_context ? m_context->displayFlags : 0;
    for (int i = 0; i < 7; ++i)
        m_labels[i]->setText(lptChannelLabel(flags, m_spins[i]->value()));
    const int data0 = m_spins[0]->value();
    m_dataLines->setText(QStringLiteral("Data[7:0] => [%1:%2]")
                             .arg(lptChannelLabel(flags, data0 + 7), lptChannelLabel(flags, data0)));
}

void cVqDlgLPT::showDefaults() {
    m_spins[0]->setValue(0);
    for (int i = 1; i <= 4; ++i)
        m_spins[i]->setValue(kLptRows[i].role);
    m_addressTable->setChecked(false);
    for (int k = 0; k < 4; ++k)
        vqplugin::selectIndex(m_colours[k], k);
    vqplugin::selectIndex(m_from, 0);
    vqplugin::selectIndex(m_to, 0);
    showChannelTexts();
}

void cVqDlgLPT::onDefault() {
    if (m_context) {
        m_view->setDefaults();
        m_context->settingsFlags = 1;
        m_context->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    showDefaults(); // the /nInit and /nIntr boxes keep their state
}

void cVqDlgLPT::accept() {
    if (!m_ok->isEnabled())
        return; // the data lines have no place
    if (m_context) {
        for (int i = 0; i < 2; ++i)
            m_view->setRoleEnabled(kInit + i, m_optional[i]->isChecked());
        for (int k = 0; k < 8; ++k)
            m_view->setRoleChannel(kData0 + k, m_spins[0]->value() + k);
        for (int i = 1; i <= 4; ++i)
            m_view->setRoleChannel(kLptRows[i].role, m_spins[i]->value());
        for (int i = 0; i < 2; ++i)
            if (m_optional[i]->isChecked())
                m_view->setRoleChannel(kInit + i, m_spins[kLptFirstOptionalRow + i]->value());
        m_view->setAddressTableReport(m_addressTable->isChecked());
        for (int k = 0; k < 4; ++k)
            m_view->setColour(k, vqplugin::selectedIndex(m_colours[k]));
        m_view->setRangeSelectors(vqplugin::selectedIndex(m_from), vqplugin::selectedIndex(m_to));
        m_context->settingsFlags |= 1;
        m_context->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void cVqDlgLPT::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QWidget* const noTitles[3] = {};
    vqplugin::paintDialogSections(this, noTitles, m_cancel, m_icons, vqplugin::dialogSectionIcons());
}
