#include "plugins/wiegand/WiegandDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/wiegand/VkWiegand.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QTranslator>
#include <QVBoxLayout>

using namespace wiegand;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

VQ_PLUGIN_DIALOG_TRANSLATOR(WiegandDlg, ":/wiegand/lang/wiegand_")

WiegandDlg::WiegandDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("Wiegand Settings"), {0, 1, 5, 8}, parent) {
    setObjectName(QStringLiteral("WiegandDlg"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));
    QGridLayout* cg = channelGroup("Channel");
    QWidget* box = cg->parentWidget();
    const int channels = context && context->channelCount > 0 ? context->channelCount : 0;
    const uint32_t flags = context ? context->displayFlags : 0;
    QComboBox** lists[2] = {&m_data0, &m_data1};
    const char* const captions[2] = {"Data 0", "Data 1"};
    const char* const names[2] = {"data0Channel", "data1Channel"};
    for (int i = 0; i < 2; ++i) {
        *lists[i] = named(new QComboBox(box), QLatin1String(names[i]));
        addChannelItems(*lists[i], flags, channels);
        cg->addWidget(new QLabel(QLatin1String(captions[i]), box), i, 0);
        cg->addWidget(*lists[i], i, 1);
    }
    m_left->addStretch();
    addColourRows(addColourGrid(m_right), 0,
                  {{"Data", "colourData", &m_dataColour}, {"Parity", "colourParity", &m_parityColour}});
    endRightColumn();
    translateDialogTexts(translator(), "WiegandDlg", "Wiegand Settings");
    load();
}

void WiegandDlg::loadDefaults(DecodeDataSetting* context) {
    writeDefaults(context);
}

void WiegandDlg::load() {
    const DecodeDataSetting* c = storedSettings();
    if (!c) {
        onDefault();
        return;
    }
    selectIndex(m_data0, c->roleChannels[0]);
    selectIndex(m_data1, c->roleChannels[1]);
    const uint32_t colours = uint32_t(c->settingWords[kWordColours]);
    selectIndex(m_dataColour, int(colours & 0xF));
    selectIndex(m_parityColour, int((colours >> 4) & 0xF));
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
}

void WiegandDlg::onDefault() {
    selectIndex(m_data0, 0);
    selectIndex(m_data1, 1);
    selectIndex(m_dataColour, 0);
    selectIndex(m_parityColour, 1);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
}

void WiegandDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        c->settingsFlags = 1;
        c->settingWords[kWordSpare] = 0;
        c->roleCount = 2;
        // The same channel may serve both lines: nothing is refused.
        c->roleChannels[0] = selectedIndex(m_data0);
        c->roleChannels[1] = selectedIndex(m_data1);
        c->settingWords[kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4);
        c->settingWords[kWordColours] =
            int32_t(uint32_t(selectedIndex(m_dataColour)) | uint32_t(selectedIndex(m_parityColour)) << 4);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void WiegandDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    paintSectionFrame();
}
