#include "plugins/sdq/SDQDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/sdq/VkSDQ.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

using namespace sdq;

namespace {

// CMD, DATA, Reset, Presence, CRC, CRC ERROR.
const int kSdqDefaultPickers[6] = {2, 5, 0, 1, 11, 14};
const char* const kSdqColourCaptions[6] = {"CMD_0", "CMD_1", "Reset", "Presence", "CRC", "CRC ERROR"};
const int kSdqLabelIds[6] = {2120, 2121, 2122, 2123, 2125, 2126};

// A stored index the list does not hold selects nothing (stored as 0).
void sdqSelectOrNone(QComboBox* box, int index) {
    box->setCurrentIndex(index < box->count() ? index : -1);
}

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(SDQDlg, ":/sdq/lang/sdq_")

SDQDlg::SDQDlg(DecodeDataSetting* context, QWidget* parent) : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("SDQDlg"));
    setWindowTitle(text("SDQ Settings"));
    context->roleCount = 1;
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return text(english); };
    auto section = [&](int i, const char* caption, int id) {
        return addSection(top, i, m_icons[i], m_captions[i], text(caption), id);
    };
    // The Chinese texts explain the model and the range in two more lines;
    // English has none.
    auto note = [&](QGridLayout* grid, int row, const char* english, int i) {
        const QString t = text(english);
        if (t == QString::fromUtf8(english))
            return;
        auto* label = named(new QLabel(t, this), QStringLiteral("note%1").arg(i));
        label->setWordWrap(true);
        grid->addWidget(label, row, 0, 1, 2);
    };

    QGridLayout* params = section(0, "Parameter", 4017);
    auto* group = new QGroupBox(text("Channel"), this);
    auto* groupGrid = new QGridLayout(group);
    groupGrid->addWidget(named(new QLabel(text("SDQ"), group), QStringLiteral("label7003")), 0, 0);
    m_channel = named(new QComboBox(group), QStringLiteral("channel"));
    addChannelItems(m_channel, context->displayFlags, context->channelCount);
    groupGrid->addWidget(m_channel, 0, 1);
    params->addWidget(group, 0, 0, 1, 2);
    params->addWidget(named(new QLabel(text("Model"), this), QStringLiteral("label7014")), 1, 0);
    m_model = named(new QComboBox(this), QStringLiteral("model"));
    for (const char* m : {"BQ2024", "BQ2025", "BQ2026"})
        m_model->addItem(QString::fromUtf8(m));
    params->addWidget(m_model, 1, 1);
    params->addWidget(named(new QLabel(text("Display"), this), QStringLiteral("label7013")), 2, 0);
    m_display = named(new QComboBox(this), QStringLiteral("display"));
    m_display->addItem(text("Byte"));
    m_display->addItem(text("Bit"));
    params->addWidget(m_display, 2, 1);
    note(params, 3, "BQ2025 uses two command colours; BQ2024 and BQ2026 use all six.", 0);

    QGridLayout* colours = section(1, "Color", 4018);
    for (int i = 0; i < 6; ++i) {
        m_colourLabels[i] = named(new QLabel(text(kSdqColourCaptions[i]), this),
                                  QStringLiteral("label%1").arg(kSdqLabelIds[i]));
        colours->addWidget(m_colourLabels[i], i, 0);
        m_colours[i] = named(new CColorPicker(this), QStringLiteral("colour%1").arg(i));
        vqplugin::fillItems(m_colours[i]);
        colours->addWidget(m_colours[i], i, 1);
    }

    QGridLayout* range = section(2, "Range", 4019);
    m_start = named(new QComboBox(this), QStringLiteral("start"));
    m_end = named(new QComboBox(this), QStringLiteral("end"));
    fillRangeEnds(m_start, m_end, tr);
    range->addWidget(new QLabel(text("Start"), this), 0, 0);
    range->addWidget(new QLabel(text("End"), this), 0, 1);
    range->addWidget(m_start, 1, 0);
    range->addWidget(m_end, 1, 1);
    note(range, 2, "Decoding runs from Start to End.", 1);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { onDefault(); });

    if (context->settingsFlags & 1u) {
        const uint32_t mode = uint32_t(context->settingWords[kWordMode]);
        const int32_t stored = context->roleChannels[0];
        sdqSelectOrNone(m_channel, stored >= 0 ? int(stored) : m_channel->count());
        sdqSelectOrNone(m_start, int((mode >> 16) & 0xFu));
        sdqSelectOrNone(m_end, int((mode >> 20) & 0xFu));
        sdqSelectOrNone(m_display, int((mode & kBitDisplay) ? 1 : 0));
        sdqSelectOrNone(m_model, sdq::model(mode));
        onModelChange();
    } else {
        onDefault();
    }
    // Only the user's choice of a model changes the colour rows.
    connect(m_model, QOverload<int>::of(&QComboBox::activated), this, [this](int) { onModelChange(); });
}

void SDQDlg::onModelChange() {
    const int chosen = m_model->currentIndex();
    const uint32_t mode = uint32_t(m_context->settingWords[kWordMode]);
    const uint32_t stored = uint32_t(m_context->settingWords[kWordColour]);
    const bool same = chosen == sdq::model(mode);
    for (int i = 0; i < 6; ++i)
        vqplugin::selectIndex(m_colours[i], same ? int((stored >> (4 * i)) & 0xFu) : kSdqDefaultPickers[i]);
    if (chosen == kBQ2024 || chosen == kBQ2026 || chosen == kBQ2025) {
        const bool transactions = chosen != kBQ2025;
        m_colourLabels[0]->setText(text(transactions ? "CMD" : "CMD_0"));
        m_colourLabels[1]->setText(text(transactions ? "DATA" : "CMD_1"));
        for (int i = 2; i < 6; ++i) {
            m_colourLabels[i]->setVisible(transactions);
            m_colours[i]->setVisible(transactions);
        }
    }
}

void SDQDlg::onDefault() {
    vqplugin::selectIndex(m_channel, 0);
    vqplugin::selectIndex(m_start, 0);
    vqplugin::selectIndex(m_end, 0);
    vqplugin::selectIndex(m_model, kBQ2024);
    vqplugin::selectIndex(m_display, 0);
    for (int i = 0; i < 6; ++i)
        vqplugin::selectIndex(m_colours[i], kSdqDefaultPickers[i]);
}

void SDQDlg::loadDefaults() {
    writeDefaults(m_context);
}

void SDQDlg::accept() {
    DecodeDataSetting* c = m_context;
    c->settingsFlags = uint16_t(c->settingsFlags & 0xFF00u);
    c->settingWords[kWordMode] = 0;
    c->settingWords[kWordUnused] = 0;
    c->settingWords[kWordColour] = 0;
    c->roleCount = 1;
    c->roleChannels[0] = vqplugin::selectedIndex(m_channel);
    const uint32_t mode = (uint32_t(vqplugin::selectedIndex(m_start)) & 0xFu) << 16 |
                          (uint32_t(vqplugin::selectedIndex(m_end)) & 0xFu) << 20 |
                          (vqplugin::selectedIndex(m_display) ? kBitDisplay : 0u) |
                          (uint32_t(vqplugin::selectedIndex(m_model)) & 0xFu) << 12;
    c->settingWords[kWordMode] = int32_t(mode);
    // Hidden rows keep and store their choices.
    uint32_t word = 0;
    for (int i = 0; i < 6; ++i)
        word |= (uint32_t(vqplugin::selectedIndex(m_colours[i])) & 0xFu) << (4 * i);
    c->settingWords[kWordColour] = int32_t(word);
    c->settingsFlags |= 1u;
    c->dialogResult = VQ_DIALOG_ACCEPTED;
    QDialog::accept();
}

void SDQDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    for (QLabel* caption : m_captions) {
        const QRect r = caption->geometry();
        vqplugin::drawEtchedLine(&p, r.right() + 5, width() - 5, r.center().y());
    }
    vqplugin::drawEtchedLine(&p, 5, width() - 5, m_ok->geometry().top() - 10);
    for (int i = 0; i < 3; ++i)
        vqplugin::drawGroupIcon(&p, m_icons[i]->geometry(), i, kSdqDefaultPickers);
}
