#include "plugins/qei/cSetQEIDlg.h"
#include "engine/plugins/PluginInterface.h"
#include "widgets/plugins/CColorPicker.h"
#include "plugins/qei/cVqQEIAnalysis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace qei;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

cSetQEIDlg::cSetQEIDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("QEI Settings"), {0, 1, 2, 3}, parent) {
    QGridLayout* cg = channelGroup("Setting");
    QWidget* channel = cg->parentWidget();
    addChannelRow(cg, 0, "QEA", "qeaChannel", "qeaLabel", &m_qea, &m_qeaLabel);
    addChannelRow(cg, 1, "QEB", "qebChannel", "qebLabel", &m_qeb, &m_qebLabel);
    addChannelRow(cg, 2, "INDX", "indxChannel", "indxLabel", &m_indx, &m_indxLabel);
    m_useIndex = new QCheckBox(channel);
    m_useIndex->setObjectName(QStringLiteral("useIndex"));
    cg->addWidget(m_useIndex, 2, 3);

    auto* pulses = new QGridLayout;
    pulses->addWidget(new QLabel(QStringLiteral("Pulse/Rotation"), this), 0, 0);
    m_pulses = new QLineEdit(this);
    m_pulses->setObjectName(QStringLiteral("pulses"));
    m_pulses->setMaxLength(63);
    pulses->addWidget(m_pulses, 0, 1);
    m_rising = new QCheckBox(QStringLiteral("Start 0 degree at Rising Edge"), this);
    m_rising->setObjectName(QStringLiteral("risingEdge"));
    pulses->addWidget(m_rising, 1, 0, 1, 2);
    m_drawCurve = new QCheckBox(QStringLiteral("Draw Curve"), this);
    m_drawCurve->setObjectName(QStringLiteral("drawCurve"));
    pulses->addWidget(m_drawCurve, 2, 0, 1, 2);
    m_left->addLayout(pulses);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"Angle", "colourAngle", &m_angle}, {"Speed", "colourSpeed", &m_speed}});
    endRightColumn();

    connect(m_useIndex, &QCheckBox::toggled, this, [this] { updateIndexControls(); });
    connect(m_pulses, &QLineEdit::textChanged, this, [this] { refreshOk(); });
    load();
}

bool cSetQEIDlg::parsePulses(const QString& text, int32_t* pulses) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value <= 0)
        return false;
    *pulses = value;
    return true;
}

void cSetQEIDlg::updateIndexControls() {
    const bool on = m_useIndex->isChecked();
    m_indxLabel->setEnabled(on);
    m_indx->setEnabled(on);
    m_rising->setEnabled(on);
    if (!on)
        m_rising->setChecked(false);
}

void cSetQEIDlg::refreshOk() {
    // A pulse count that is no number, or 0, would make every speed and angle a
    // division by 0: OK waits for a valid one.
    int32_t pulses = 0;
    m_ok->setEnabled(parsePulses(m_pulses->text(), &pulses));
}

void cSetQEIDlg::load() {
    if (!m_context)
        return;
    const DecodeDataSetting* c = m_context;
    setChannelRange(m_qea, m_qeb);
    m_indx->setRange(m_qea->minimum(), m_qea->maximum());
    m_qea->setValue(c->roleChannels[0]);
    m_qeb->setValue(c->roleChannels[1]);
    m_indx->setValue(c->roleChannels[2]);
    const uint32_t colours = uint32_t(c->settingWords[kColourWord]);
    selectIndex(m_angle, int(colours & 0xF));
    selectIndex(m_speed, int((colours >> 4) & 0xF));
    const uint32_t flags = c->settingsFlags;
    m_useIndex->setChecked((flags & kIndexMode) != 0);
    m_rising->setChecked((flags & kRisingZero) != 0);
    updateIndexControls();
    m_drawCurve->setChecked((flags & kDrawCurve) != 0);
    m_pulses->setText(QString::number(c->settingWords[kPulseWord]));
    const uint32_t range = uint32_t(c->settingWords[kRangeWord]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    if (!(flags & kValid))
        onDefault();
    updateChannelLabel(m_qea, m_qeaLabel);
    updateChannelLabel(m_qeb, m_qebLabel);
    updateChannelLabel(m_indx, m_indxLabel);
    refreshOk();
}

void cSetQEIDlg::onDefault() {
    m_qea->setValue(0);
    m_qeb->setValue(1);
    m_indx->setValue(2);
    updateChannelLabel(m_qea, m_qeaLabel);
    updateChannelLabel(m_qeb, m_qebLabel);
    updateChannelLabel(m_indx, m_indxLabel);
    m_angle->setCurrentIndex(0);
    m_speed->setCurrentIndex(1);
    m_useIndex->setChecked(true);
    m_rising->setChecked(false);
    updateIndexControls();
    m_drawCurve->setChecked(false);
    m_pulses->setText(QStringLiteral("400"));
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
}

void cSetQEIDlg::accept() {
    int32_t pulses = 0;
    if (!parsePulses(m_pulses->text(), &pulses))
        return; // OK is disabled then; Return must not slip past it
    if (m_context) {
        DecodeDataSetting* c = m_context;
        const bool index = m_useIndex->isChecked();
        uint16_t flags = kValid;
        if (index)
            flags |= kIndexMode;
        if (index && m_rising->isChecked())
            flags |= kRisingZero;
        if (m_drawCurve->isChecked()) {
            flags |= kDrawCurve;
            c->displayFlags |= kCurveDisplayFlag;
        } else {
            c->displayFlags &= ~kCurveDisplayFlag;
        }
        c->settingsFlags = flags;
        c->roleCount = index ? 3 : 2;
        c->roleChannels[0] = m_qea->value();
        c->roleChannels[1] = m_qeb->value();
        c->roleChannels[2] = m_indx->value();
        uint32_t colours = uint32_t(c->settingWords[kColourWord]) & ~0xFFu;
        colours |= uint32_t(selectedIndex(m_angle)) | (uint32_t(selectedIndex(m_speed)) << 4);
        c->settingWords[kColourWord] = int32_t(colours);
        c->settingWords[kRangeWord] =
            int32_t(uint32_t(selectedIndex(m_from)) + 16u * uint32_t(selectedIndex(m_to)));
        c->settingWords[kPulseWord] = pulses;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
