#include "plugins/bt656/VqITU656Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/bt656/VkITU656.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

VQ_PLUGIN_DIALOG_TRANSLATOR(VqITU656Dlg, ":/bt656/lang/bt656_")

VqITU656Dlg::VqITU656Dlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("ITU-R BT.656 (CCIR656) Settings"), {6, 5, 4, 1}, parent) {
    QGridLayout* cg = channelGroup("Channel");
    addChannelRow(cg, 0, "Clk", "clkChannel", "clkText", &m_spin[0], &m_channelText[0]);
    for (int i = 0; i < 10; ++i) {
        const QByteArray caption = "Data " + QByteArray::number(i);
        const QByteArray spin = "data" + QByteArray::number(i) + "Channel";
        const QByteArray text = "data" + QByteArray::number(i) + "Text";
        addChannelRow(cg, i + 1, caption.constData(), spin.constData(), text.constData(), &m_spin[i + 1],
                      &m_channelText[i + 1]);
    }
    QWidget* channels = cg->parentWidget();
    m_width = new QComboBox(channels);
    m_width->setObjectName(QStringLiteral("dataBits"));
    m_width->addItems({QStringLiteral("8"), QStringLiteral("10")});
    cg->addWidget(new QLabel(QStringLiteral("Data Bits"), channels), 11, 0);
    cg->addWidget(m_width, 11, 1);
    cg->addWidget(new QLabel(QStringLiteral("Bits"), channels), 11, 2);
    m_streamsLabel = new QLabel(QStringLiteral("Channel number"), channels);
    m_streams = new QComboBox(channels);
    m_streams->setObjectName(QStringLiteral("streamCount"));
    m_streams->addItems({QStringLiteral("1"), QStringLiteral("4")});
    cg->addWidget(m_streamsLabel, 12, 0);
    cg->addWidget(m_streams, 12, 1);
    // The interleaved mode is not offered to users.
    m_streamsLabel->hide();
    m_streams->hide();
    m_saveRaw = new QCheckBox(QStringLiteral("Save RAW Data"), this);
    m_saveRaw->setObjectName(QStringLiteral("saveRaw"));
    m_left->addWidget(m_saveRaw);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"SAV", "colourSav", &m_colour[bt656::kColourSav]},
                   {"EAV", "colourEav", &m_colour[bt656::kColourEav]},
                   {"Blanking", "colourBlanking", &m_colour[bt656::kColourBlanking]},
                   {"CR", "colourCr", &m_colour[bt656::kColourCr]},
                   {"CB", "colourCb", &m_colour[bt656::kColourCb]},
                   {"Y", "colourY", &m_colour[bt656::kColourY]}});
    endRightColumn();
    translateDialogTexts(translator(), "VqITU656Dlg", "ITU-R BT.656 (CCIR656) Settings");
    connect(m_width, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updateWidth(); });
    load();
}

void VqITU656Dlg::updateWidth() {
    const bool ten = selectedIndex(m_width) == 1;
    for (int r = 9; r <= 10; ++r) {
        m_spin[r]->setEnabled(ten);
        m_channelText[r]->setEnabled(ten);
    }
}

void VqITU656Dlg::load() {
    for (int r = 0; r < bt656::kRoleCount; r += 2)
        setChannelRange(m_spin[r], m_spin[r + 1 < bt656::kRoleCount ? r + 1 : r]);
    const DecodeDataSetting* c = storedSettings();
    if (c) {
        for (int r = 0; r < bt656::kRoleCount; ++r)
            m_spin[r]->setValue(c->roleChannels[r]);
        const uint32_t range = uint32_t(c->settingWords[bt656::kWordRange]);
        selectIndex(m_from, int(range & 0xF));
        selectIndex(m_to, int((range >> 4) & 0xF));
        m_width->setCurrentIndex((range & bt656::kRangeTenBits) ? 1 : 0);
        m_streams->setCurrentIndex((range & bt656::kRangeInterleaved) ? 1 : 0);
        const uint32_t colours = uint32_t(c->settingWords[bt656::kWordColour]);
        for (int k = 0; k < 6; ++k)
            selectIndex(m_colour[k], int((colours >> (4 * k)) & 0xF));
        m_saveRaw->setChecked(uint32_t(c->settingWords[bt656::kWordOptions]) & bt656::kOptionSaveRaw);
    }
    for (int r = 0; r < bt656::kRoleCount; ++r)
        updateChannelLabel(m_spin[r], m_channelText[r]);
    updateWidth();
}

void VqITU656Dlg::onDefault() {
    for (int r = 0; r < bt656::kRoleCount; ++r)
        m_spin[r]->setValue(r);
    // The button's colours run the other way from DefaultSettings'.
    static const int colours[6] = {6, 5, 4, 3, 2, 1};
    for (int k = 0; k < 6; ++k)
        selectIndex(m_colour[k], colours[k]);
    m_width->setCurrentIndex(0);
    m_streams->setCurrentIndex(0);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_saveRaw->setChecked(false);
    for (int r = 0; r < bt656::kRoleCount; ++r)
        updateChannelLabel(m_spin[r], m_channelText[r]);
    updateWidth();
}

void VqITU656Dlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        const bool ten = selectedIndex(m_width) == 1;
        c->roleCount = ten ? 11 : 9;
        for (int r = 0; r < bt656::kRoleCount; ++r)
            c->roleChannels[r] = m_spin[r]->value();
        c->settingsFlags = 1;
        c->settingWords[bt656::kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4 |
                    uint32_t(ten ? 1 : 0) << 8 | uint32_t(selectedIndex(m_streams)) << 12);
        uint32_t colours = 0;
        for (int k = 0; k < 6; ++k)
            colours |= uint32_t(selectedIndex(m_colour[k])) << (4 * k);
        c->settingWords[bt656::kWordColour] = int32_t(colours);
        c->settingWords[bt656::kWordOptions] = m_saveRaw->isChecked() ? int32_t(bt656::kOptionSaveRaw) : 0;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
