/*
 * Shows the declared controls together with two things handled here: a chip list that follows the
 * model, and a delay kept as sign, magnitude and unit. The constructor finds the declared controls
 * by name, rearranges them, then shows the stored record or, without one, the defaults. A change
 * of model refills the chips and then resets or frees the options. On OK the base class writes its
 * fields first, and the delay is merged into one of the same words.
 */
#include "plugins/mini_led/MiniLEDDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/mini_led/VkMiniLED.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <initializer_list>

using namespace miniled;

namespace {
const char* const kMiniLedUnits[] = {"ns", "us", "ms", "s"};
constexpr uint32_t kMiniLedDelayMax = 999;
} // namespace

MiniLEDDlg::MiniLEDDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, miniled::kSettings, parent) {
    setObjectName(QStringLiteral("MiniLEDDlg"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));
    m_model = control<QComboBox>("model");
    m_chip = control<QComboBox>("chip");
    m_skip = control<QCheckBox>("skipDataBit");
    m_skipCount = control<QComboBox>("skipCount");
    int row = 0;
    QGridLayout* model = gridOf(control<QWidget>("ledArray"), &row);
    model->itemAtPosition(row, 0)->widget()->hide();
    control<QWidget>("ledArray")->hide(); // stored, never shown

    // The note beside "Skip Data bit", the delay with its unit and the ranges' notes.
    QWidget* option = m_skip->parentWidget();
    QGridLayout* og = gridOf(m_skip, &row);
    og->removeWidget(m_skip);
    og->addWidget(m_skip, row, 0);
    og->addWidget(new QLabel(QStringLiteral("(Skip Data bit after CMD) "), option), row, 1);
    // Called for the row alone: the count is taken to share the check box's grid, with the rows
    // below it free for the delay and the notes.
    gridOf(m_skipCount, &row);
    og->removeWidget(m_skipCount);
    og->addWidget(m_skipCount, row++, 1);
    m_delay = named(new QLineEdit(option), "delay");
    m_delay->setValidator(new QIntValidator(m_delay));
    m_unit = named(new QPushButton(QStringLiteral("ns"), option), "unit");
    og->addWidget(new QLabel(QStringLiteral("Delay time"), option), row, 0);
    og->addWidget(m_delay, row, 1);
    og->addWidget(m_unit, row++, 2);
    for (const char* note : {"SDR max range is -GCLK / 2 to +GCLK / 2", "DDR max range is -GCLK / 4 to +GCLK / 4",
                             "(Unit : sample point)"})
        og->addWidget(new QLabel(QString::fromLatin1(note), option), row++, 0, 1, 3);

    // QComboBox::activated comes from the user's choice alone, so loading a record does not set
    // off the model's reset.
    connect(m_model, QOverload<int>::of(&QComboBox::activated), this, [this](int) { onModelChanged(); });
    connect(m_unit, &QPushButton::clicked, this, [this] { setUnit(0); });
    connect(m_skip, &QCheckBox::toggled, m_skipCount, &QWidget::setEnabled);

    if (!vqplugin::hasStoredSettings(miniled::kSettings, context)) {
        onDefault();
        return;
    }
    // The list needs the model's entries before showRecord can select the stored chip.
    fillChips(vqplugin::selectedIndex(m_model));
    declaredControls().showRecord(); // the chip among its model's
    // For example 0x51 is unit 1 and magnitude 5: 5 us, or -5 us with kNegativeDelay set.
    const uint32_t delay = uint32_t(context->settingWords[kWordDelay]);
    const int magnitude = int((delay >> 4) & 0x3FFF);
    m_delay->setText(QString::number((delay & kNegativeDelay) ? -magnitude : magnitude));
    setUnit(int(delay & 0xF));
    m_skipCount->setEnabled(m_skip->isChecked());
    applyModelRules();
}

void MiniLEDDlg::setUnit(int index) {
    m_unitIndex = index >= 0 && index < 4 ? index : 0;
    m_unit->setText(QString::fromLatin1(kMiniLedUnits[m_unitIndex]));
}

void MiniLEDDlg::fillChips(int model) {
    m_chip->clear();
    // The stored chip is a position in its model's list, so 0 is ICND2055 or MBI5762 depending on
    // the model.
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
    const bool chipModel = vqplugin::selectedIndex(m_model) != kUserDefined;
    const char* const options[] = {"dataEdge", "wordSize", "clock", "bitOrder"};
    if (chipModel) {
        for (const char* name : options)
            control<QComboBox>(name)->setCurrentIndex(0);
        control<QCheckBox>("ddr")->setChecked(false);
        control<QComboBox>("mode")->setCurrentIndex(0);
        m_delay->setText(QStringLiteral("0"));
        setUnit(0);
        m_skip->setChecked(true);
        m_skipCount->setCurrentIndex(0);
    }
    control<QComboBox>("mode")->setEnabled(true);
    for (const char* name : options)
        control<QWidget>(name)->setEnabled(!chipModel);
    for (QWidget* w : std::initializer_list<QWidget*>{control<QCheckBox>("ddr"), m_delay, m_unit, m_skip})
        w->setEnabled(!chipModel);
    // Must stay last: checking m_skip above can enable the count through its toggled signal.
    m_skipCount->setEnabled(!chipModel && m_skip->isChecked());
}

void MiniLEDDlg::onModelChanged() {
    fillChips(vqplugin::selectedIndex(m_model));
    applyModelRules();
}

// The base class goes first, since applyModelRules reads the model from its combo box.
void MiniLEDDlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    m_delay->setText(QStringLiteral("0"));
    setUnit(0);
    fillChips(kUserDefined);
    applyModelRules();
}

void MiniLEDDlg::accept() {
    // Text that is no number, such as an empty field or a lone minus, gives 0.
    const long value = m_delay->text().trimmed().toLong();
    // The sign is split off and the size held to the maximum: -1500 is stored as 999 with the sign
    // flag.
    const uint32_t magnitude = uint32_t(std::labs(value) > long(kMiniLedDelayMax) ? kMiniLedDelayMax : std::labs(value));
    const uint32_t delay = uint32_t(m_unitIndex) | magnitude << 4 | (value < 0 ? kNegativeDelay : 0u);
    DecodeDataSetting* c = m_context;
    DeclaredSettingsDlg::accept();
    // ORed in beside the skip fields that share this word, which relies on the delay's own bits
    // being zero by now.
    if (c && result() == Accepted)
        c->settingWords[kWordDelay] = int32_t(uint32_t(c->settingWords[kWordDelay]) | delay);
}
