/*
 * Builds the settings dialog from the declared rows and boxes and adds what they cannot express: a
 * label with the channels of the data lines, Data1 to Data7 derived from Data0, and the packing of
 * the optional roles. The accessors find controls by SettingIndex, so their casts depend on the
 * row order in kLptSettingRows.
 */
#include "plugins/lpt/cVqDlgLPT.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsBoxLayout.h"
#include "plugins/lpt/LPTDecoder.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

using namespace lpt;

namespace {

// row must be 0 to 6, as nothing checks it. The + 1 steps over an optional role's check box to its
// channel.
int lptRowSetting(int row) {
    static const int kRows[7] = {kSetData0,     kSetWrite + 0, kSetWrite + 1, kSetWrite + 2,
                                 kSetWrite + 3, kSetInit + 1,  kSetIntr + 1};
    return kRows[row];
}

QString lptChannelLabel(uint32_t displayFlags, int channel) {
    char text[32];
    vqplugin::channelLabel(displayFlags, channel, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace

cVqDlgLPT::cVqDlgLPT(DecodeDataSetting* context, QWidget* parent)
    : DeclaredBoxesDlg(context, kSettings, kSettingsLayout, parent) {
    setObjectName(QStringLiteral("cVqDlgLPT"));
    QGridLayout* grid = boxGrid(0);
    m_dataLines = named(new QLabel(grid->parentWidget()), QStringLiteral("label4019"));
    m_dataLines->setAlignment(Qt::AlignCenter);
    m_dataLines->setAutoFillBackground(true);
    QPalette pal = m_dataLines->palette();
    pal.setColor(QPalette::Window, QColor(0x99, 0xCC, 0xFF));
    m_dataLines->setPalette(pal);
    // Goes into the grid row under Data0, which kBoxRowFree in kLptPlaces is there to leave open.
    grid->addWidget(m_dataLines, rowOf(kSetData0) + 1, 1, 1, 3);
    // Comes last, so that the label exists when the record's values reach the controls.
    showRecord();
}

QSpinBox* cVqDlgLPT::spin(int row) const {
    return static_cast<QSpinBox*>(control(lptRowSetting(row)));
}

QLabel* cVqDlgLPT::channelText(int row) const {
    return DeclaredBoxesDlg::channelText(lptRowSetting(row));
}

QCheckBox* cVqDlgLPT::optionalRole(int i) const {
    return static_cast<QCheckBox*>(control(i ? kSetIntr : kSetInit));
}

QCheckBox* cVqDlgLPT::addressTable() const {
    return static_cast<QCheckBox*>(control(kSetAddressTable));
}

CColorPicker* cVqDlgLPT::colour(int kind) const {
    return static_cast<CColorPicker*>(control(kSetColours + kind));
}

QComboBox* cVqDlgLPT::from() const {
    return static_cast<QComboBox*>(control(kSetFrom));
}

QComboBox* cVqDlgLPT::to() const {
    return static_cast<QComboBox*>(control(kSetTo));
}

void cVqDlgLPT::adjustStored(std::vector<int32_t>& values) const {
    for (int k = 1; k < 8; ++k)
        values[size_t(kSetData0 + k)] = values[size_t(kSetData0)] + k;
}

// Must match LPTSettingsView::pack(), since the record is read back by that layout. With /nIntr
// alone ticked, its channel goes to slot 12 and roleCount becomes 13; the channel of an unticked
// role is not stored.
void cVqDlgLPT::storeHook(const std::vector<int32_t>& values) {
    // The enabled optional roles in order behind the fixed ones.
    int slot = kFixedRoles;
    for (int box : {kSetInit, kSetIntr})
        if (values[size_t(box)])
            m_context->roleChannels[slot++] = values[size_t(box + 1)];
    m_context->roleCount = slot;
}

void cVqDlgLPT::controlsChanged() {
    // Until the constructor has made the label there is nothing to update.
    if (!m_dataLines)
        return;
    const uint32_t flags = m_context ? m_context->displayFlags : 0;
    const int data0 = spin(0)->value();
    m_dataLines->setText(QStringLiteral("Data[7:0] => [%1:%2]")
                             .arg(lptChannelLabel(flags, data0 + 7), lptChannelLabel(flags, data0)));
}
