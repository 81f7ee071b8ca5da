/*
 * Builds the I2S settings dialog, adds a computed channel offset to the hidden frame group, and
 * ties the waveform choice to a display flag of the record. The signals are connected before the
 * record is loaded, so the word's limit and the offset follow the loaded lengths. accept() lets
 * the base class store the settings first and touches the flag when that succeeded.
 */
#include "plugins/i2s/CI2sDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/i2s/VkI2S.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTranslator>

using namespace i2s;

namespace {
constexpr uint32_t kI2sHidesWav = 0x2000u; // display flag: the host saves no audio
constexpr int kI2sTdmMode = 3;             // the framing that would offer the hidden group
} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(CI2sDlg, ":/i2s/lang/i2s_")

CI2sDlg::CI2sDlg(DecodeDataSetting* context, QWidget* parent) : DeclaredSettingsDlg(context, i2s::kSettings, parent) {
    setObjectName(QStringLiteral("CI2sDlg"));
    auto* bits = control<QSpinBox>("dataBits");
    bits->setPrefix(QStringLiteral(" "));
    bits->setSuffix(QStringLiteral(" Bits"));
    control<QCheckBox>("waveform")->parentWidget()->setObjectName(QStringLiteral("soundGroup"));

    // The frame group's offset: what the channel leaves past the word.
    auto* length = control<QSpinBox>("channelLength");
    auto* word = control<QSpinBox>("wordLength");
    // The group is reached through the parent of one of its controls, so the frame settings have
    // to stay together in one QGroupBox.
    m_tdm = qobject_cast<QGroupBox*>(length->parentWidget());
    m_tdm->setObjectName(QStringLiteral("tdmGroup"));
    int row = 0;
    QGridLayout* grid = gridOf(word, &row);
    insertGridRow(grid, row + 1);
    grid->addWidget(new QLabel(QStringLiteral("Channel Offset"), m_tdm), row + 1, 0);
    m_offset = named(new QSpinBox(m_tdm), "channelOffset");
    // Both lengths are declared as 8 to 32, so the largest difference is 32 - 8 = 24.
    m_offset->setRange(0, 24);
    m_offset->setEnabled(false);
    grid->addWidget(m_offset, row + 1, 1);
    m_tdm->hide();

    QGridLayout* colours = gridOf(control<QWidget>("colourRight"), &row);
    insertGridRow(colours, row);
    colours->addWidget(new QLabel(QStringLiteral("User can assign color for specific pattern."), this), row, 0, 1,
                       2);

    // The word never outgrows its channel, and the offset is what is left.
    connect(length, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, word](int l) {
        // Lowering the maximum also pulls down a larger word: a channel going from 32 to 16 turns
        // a 24-bit word into 16 and the offset into 0. The direct updateOffset() covers the case
        // where the word keeps its value and emits nothing.
        word->setMaximum(l);
        updateOffset();
    });
    connect(word, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { updateOffset(); });
    connect(control<QComboBox>("mode"), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { onMode(); });
    vqplugin::translateDialogTexts(this, translator(), "CI2sDlg",
                                   {control<QComboBox>("mode"), control<QComboBox>("report"),
                                    control<QComboBox>("latch"), m_from, m_to});
    // A control that already holds the loaded value emits no signal, hence the two explicit calls
    // that follow.
    declaredControls().showRecord();
    updateOffset();
    onMode();
    if (context && (context->displayFlags & kI2sHidesWav))
        for (const char* name : {"saveWav", "waveform"}) {
            auto* b = control<QCheckBox>(name);
            b->setChecked(false);
            b->hide();
        }
}

void CI2sDlg::updateOffset() {
    m_offset->setValue(control<QSpinBox>("channelLength")->value() - control<QSpinBox>("wordLength")->value());
}

void CI2sDlg::onMode() {
    m_tdm->setEnabled(vqplugin::selectedIndex(control<QComboBox>("mode")) == kI2sTdmMode);
}

void CI2sDlg::accept() {
    DecodeDataSetting* c = m_context;
    // A host that saves no audio draws no waveform and writes no file.
    if (c && (c->displayFlags & kI2sHidesWav))
        for (const char* name : {"saveWav", "waveform"})
            control<QCheckBox>(name)->setChecked(false);
    // Read before the base class runs; the flag itself waits for result(), so a refused OK leaves
    // it as it was.
    const bool wave = control<QCheckBox>("waveform")->isChecked();
    DeclaredSettingsDlg::accept();
    if (c && result() == Accepted) {
        if (wave)
            c->displayFlags |= VQ_DISPLAY_PLUGIN_DRAWS;
        else
            c->displayFlags &= ~uint32_t(VQ_DISPLAY_PLUGIN_DRAWS);
    }
}

void CI2sDlg::paintEvent(QPaintEvent* event) {
    // Calls QDialog directly, passing over the intermediate base, and then paints the frame on
    // top.
    QDialog::paintEvent(event);
    paintSectionFrame();
}
