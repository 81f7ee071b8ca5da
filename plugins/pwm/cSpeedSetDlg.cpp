/*
 * Edits a packed speed word and six channel numbers held as working copies by the owning dialog.
 * The constructor unpacks them into three curve groups and two further boxes, clicks on the curve
 * boxes run the enabling rules, and accept packs everything again and hands it back, so closing
 * without OK leaves the owner's copies as they were. Constructor and accept must agree on the
 * layout: one byte per curve from the lowest up, with bits 0 to 3 the colour, bit 4 the curve's
 * switch and bit 5 the direction sense, then the two flags above those bytes.
 */
#include "plugins/pwm/cSpeedSetDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/pwm/CPWMDlg.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
// Bit 4 of curve 1's byte; the same switch is bit 12 for curve 2 and bit 20 for curve 3.
constexpr uint32_t kSpeedCurve1On = 1u << 4;
constexpr uint32_t kSpeedComposed = 1u << 24;
constexpr uint32_t kSpeedZeroLine = 1u << 25;
// The composed curve's palette entry.
constexpr int kSpeedComposedColour = 13;
// Indexed by 2 * curve + 0 for the pulse or 1 for the direction, the same index the owner's
// working channels use. The numbers end up in the object names, such as spin4013.
const int kSpeedSpinIds[6] = {4013, 4014, 4015, 4016, 4017, 4018};
const int kSpeedTextIds[6] = {4045, 4046, 4047, 4048, 4049, 4050};
const int kSpeedColourIds[3] = {4042, 4043, 4044};
const int kSpeedSenseIds[3] = {4062, 4064, 4066};
} // namespace

// The owner must not be null: it is read at once, and it is also the Qt parent. Its context may be
// null, which gives display flags of 0 and a single selectable channel.
cSpeedSetDlg::cSpeedSetDlg(CPWMDlg* owner) : QDialog(owner), m_owner(owner) {
    setObjectName(QStringLiteral("cSpeedSetDlg"));
    setWindowTitle(QStringLiteral("Speed Curve"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(vqplugin::dialogFont("Tahoma", 8));
    const DecodeDataSetting* c = owner->context();
    const uint32_t flags = c ? c->displayFlags : 0;
    // The highest channel number; with no context or no channels it is 0, which pins the spin
    // boxes to channel 0.
    const int last = c && c->channelCount > 0 ? c->channelCount - 1 : 0;
    const uint32_t word = owner->workingSpeedWord();

    auto* top = new QVBoxLayout(this);
    for (int k = 0; k < 3; ++k) {
        const QString title = QStringLiteral("Curve%1").arg(k + 1);
        auto* group = new QGroupBox(k == 0 ? title : QString(), this);
        auto* grid = new QGridLayout(group);
        int row = 0;
        // Curve 1 has no check box, so its entry in m_curveBoxes stays null and loops over the
        // boxes start at 1.
        if (k > 0) {
            m_curveBoxes[k] = new QCheckBox(title, group);
            m_curveBoxes[k]->setObjectName(QStringLiteral("check%1").arg(k == 1 ? 4008 : 4009));
            grid->addWidget(m_curveBoxes[k], row++, 0, 1, 3);
        }
        for (int j = 0; j < 2; ++j) {
            const int i = 2 * k + j;
            auto* caption = new QLabel(j == 0 ? QStringLiteral("Pulse") : QStringLiteral("Direction"), group);
            m_texts[i] = new QLabel(group);
            m_texts[i]->setObjectName(QStringLiteral("label%1").arg(kSpeedTextIds[i]));
            m_spins[i] = new QSpinBox(group);
            m_spins[i]->setObjectName(QStringLiteral("spin%1").arg(kSpeedSpinIds[i]));
            // The range refuses a position below 0 or past the last channel.
            m_spins[i]->setRange(0, last);
            // Set after the range, so a stored channel past the end is clamped: with 16 channels a
            // stored 20 shows 15, and OK then writes 15.
            m_spins[i]->setValue(owner->workingChannel(i));
            grid->addWidget(caption, row, 0);
            grid->addWidget(m_texts[i], row, 1);
            grid->addWidget(m_spins[i], row++, 2);
            QSpinBox* s = m_spins[i];
            QLabel* l = m_texts[i];
            // Captures by value, because the slot runs long after this loop pass has ended. The
            // flags are those the context had when the dialog was built.
            auto show = [flags, s, l] {
                char text[32];
                vqplugin::channelLabel(flags, s->value(), text, sizeof text);
                l->setText(QString::fromUtf8(text));
            };
            // The value was set before the connection exists, so the first text has to be written
            // by hand.
            show();
            connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, show);
            // The curve's own check box is left out of this list; otherwise switching a curve off
            // would also disable the box that switches it on again.
            m_curveControls[k] << caption << m_texts[i] << m_spins[i];
        }
        auto* colourCaption = new QLabel(QStringLiteral("Color"), group);
        m_colours[k] = vqplugin::namedColourPicker(
            group, QStringLiteral("colour%1").arg(kSpeedColourIds[k]).toLatin1().constData());
        selectIndex(m_colours[k], int((word >> (8 * k)) & 0xF));
        grid->addWidget(colourCaption, row, 0);
        grid->addWidget(m_colours[k], row++, 1, 1, 2);
        auto* senseCaption = new QLabel(QStringLiteral("Direction Message"), group);
        m_senses[k] = new QComboBox(group);
        m_senses[k]->setObjectName(QStringLiteral("combo%1").arg(kSpeedSenseIds[k]));
        m_senses[k]->addItems({QStringLiteral("H(1):Positive"), QStringLiteral("L(0):Positive")});
        // Item 0 is the high-positive sense and item 1 the low-positive one, so the combo index is
        // the stored bit itself.
        m_senses[k]->setCurrentIndex(int((word >> (8 * k + 5)) & 1u));
        grid->addWidget(senseCaption, row, 0);
        grid->addWidget(m_senses[k], row++, 1, 1, 2);
        m_curveControls[k] << colourCaption << m_colours[k] << senseCaption << m_senses[k];
        top->addWidget(group);
    }
    m_curveBoxes[1]->setChecked(word & (1u << 12));
    m_curveBoxes[2]->setChecked(word & (1u << 20));

    auto* composedRow = new QHBoxLayout;
    m_composed = new QCheckBox(QStringLiteral("Draw Composed Curve "), this);
    m_composed->setObjectName(QStringLiteral("check4041"));
    m_composed->setChecked(word & kSpeedComposed);
    m_swatch = new QLabel(this);
    m_swatch->setObjectName(QStringLiteral("label4060"));
    m_swatch->setAlignment(Qt::AlignCenter);
    m_swatch->setFixedSize(40, 16);
    // Without this the label would not fill itself with the Window colour that paintSwatch sets.
    m_swatch->setAutoFillBackground(true);
    composedRow->addWidget(m_composed);
    composedRow->addWidget(m_swatch);
    composedRow->addStretch(1);
    top->addLayout(composedRow);
    m_zeroLine = new QCheckBox(QStringLiteral("Red line to draw 0 speed axis"), this);
    m_zeroLine->setObjectName(QStringLiteral("check4067"));
    m_zeroLine->setChecked(word & kSpeedZeroLine);
    top->addWidget(m_zeroLine);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = vqplugin::addOkCancel(this, buttons);
    top->addLayout(buttons);
    // Uses clicked, which Qt emits for user actions but not for setChecked, so the rules do not
    // trigger each other.
    for (int k = 1; k < 3; ++k)
        connect(m_curveBoxes[k], &QCheckBox::clicked, this, [this, k] {
            applyCurveRule(k);
            applyComposedRule();
        });
    connect(m_composed, &QCheckBox::clicked, this, [this] { paintSwatch(); });

    vqplugin::translateDialogTexts(this, CPWMDlg::translator(), "cSpeedSetDlg",
                                   {m_senses[0], m_senses[1], m_senses[2]});
    // The setChecked calls above emitted no clicked signal, so the enabled states and the swatch
    // are brought in line here once.
    for (int k = 1; k < 3; ++k)
        applyCurveRule(k);
    m_composed->setEnabled(m_curveBoxes[1]->isChecked() || m_curveBoxes[2]->isChecked());
    paintSwatch();
}

// Valid for curves 1 and 2, the ones that have a check box.
void cSpeedSetDlg::applyCurveRule(int curve) {
    const bool on = m_curveBoxes[curve]->isChecked();
    for (QWidget* w : m_curveControls[curve])
        w->setEnabled(on);
}

// The composed curve needs at least one of curves 2 and 3. When the last of them is switched off
// its tick is cleared too, so accept does not store the flag; switching a curve on again does not
// bring the tick back.
void cSpeedSetDlg::applyComposedRule() {
    if (m_curveBoxes[1]->isChecked() || m_curveBoxes[2]->isChecked()) {
        m_composed->setEnabled(true);
        m_ok->setEnabled(true);
    } else {
        m_composed->setChecked(false);
        m_composed->setEnabled(false);
    }
    paintSwatch();
}

void cSpeedSetDlg::paintSwatch() {
    QPalette p = m_swatch->palette();
    if (m_composed->isChecked()) {
        const uint32_t c = vqplugin::backgroundColour(kSpeedComposedColour);
        // The colour holds red in its lowest byte, then green, then blue: 0x0000FF paints pure
        // red.
        p.setColor(QPalette::Window, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    } else {
        p.setColor(QPalette::Window, palette().color(QPalette::Button));
    }
    m_swatch->setPalette(p);
    m_swatch->update();
}

// Builds the word from zero, so bits without a control here are not carried over. Curve 1 with
// colour 3 and low-positive gives 0x33; adding curve 2 with colour 5 and high-positive gives
// 0x1533.
void cSpeedSetDlg::accept() {
    uint32_t word = kSpeedCurve1On;
    for (int k = 0; k < 3; ++k) {
        word |= uint32_t(selectedIndex(m_colours[k])) << (8 * k);
        word |= uint32_t(selectedIndex(m_senses[k]) & 1) << (8 * k + 5);
        if (k > 0 && m_curveBoxes[k]->isChecked())
            word |= 1u << (8 * k + 4);
    }
    if (m_composed->isChecked())
        word |= kSpeedComposed;
    if (m_zeroLine->isChecked())
        word |= kSpeedZeroLine;
    m_owner->setWorkingSpeedWord(word);
    for (int i = 0; i < 6; ++i)
        m_owner->setWorkingChannel(i, m_spins[i]->value());
    // Two channels per drawn curve: 2 with curve 1 alone, 4 with one more, 6 with all three.
    // Unlike the word and the channels, this goes straight into the context.
    if (DecodeDataSetting* c = m_owner->context())
        c->roleCount = 6 - (m_curveBoxes[1]->isChecked() ? 0 : 2) - (m_curveBoxes[2]->isChecked() ? 0 : 2);
    QDialog::accept();
}
