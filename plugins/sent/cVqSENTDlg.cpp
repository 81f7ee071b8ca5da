/*
 * Builds the SENT settings dialog on a frame that makes its controls from the declared settings,
 * then fits captions and range entries to this decoder. The controls are not kept as members: each
 * accessor looks its combo box up by object name at the call. The version list drives the pause
 * and CRC lists, once at construction and again at each change of its index.
 */
#include "plugins/sent/cVqSENTDlg.h"

#include "plugins/sent/SentSettings.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QComboBox>
#include <QLabel>

VQ_PLUGIN_DIALOG_TRANSLATOR(cVqSENTDlg, ":/sent/lang/sent_")

namespace {
constexpr Gen2Groups kSentGroups = {{"Startup", nullptr, nullptr}, {7, 0, 0}, true};
} // namespace

cVqSENTDlg::cVqSENTDlg(vqplugin::DecodeParams* params, QWidget* parent)
    : DeclaredGen2Dlg(params, sent::kSettings, kSentGroups, translator(), parent) {
    setObjectName(QStringLiteral("cVqSENTDlg"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));
    // The frame's shared captions in this dialog's words.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == text("Configuration Channel"))
            l->setText(text("SENT Channel"));
    rangeFrom()->setItemText(0, text("Buffer Head"));
    rangeTo()->setItemText(0, text("Buffer Tail"));
    rangeFrom()->setItemText(1, QStringLiteral("Cursor Trigger(T)"));
    rangeTo()->setItemText(1, QStringLiteral("Cursor Trigger(T)"));
    connect(version(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { ownControlsShown(); });
    // The signal reports later changes only, so the version already loaded needs this direct call;
    // one made in the base constructor would not reach this class's override.
    ownControlsShown();
}

// The version change: "2008" has no pause pulse and one CRC.
void cVqSENTDlg::ownControlsShown() {
    const bool v2010 = version()->currentIndex() == sent::kVersion2010;
    pause()->setEnabled(v2010);
    crc()->setEnabled(v2010);
    // The pause list also goes back to entry 0, while the CRC list keeps its selection.
    if (!v2010)
        pause()->setCurrentIndex(0);
}

// The controls the tests and the hook reach, by their object names.
#define SENT_CONTROL(name)                                                                                   \
    QComboBox* cVqSENTDlg::name() const {                                                                    \
        return findChild<QComboBox*>(QStringLiteral(#name));                                                 \
    }
// Each method name is also the object name searched for, so it must match the control's name;
// findChild returns null when no combo box has it.
SENT_CONTROL(clockTick)
SENT_CONTROL(tolerance)
SENT_CONTROL(nibbles)
SENT_CONTROL(polarity)
SENT_CONTROL(version)
SENT_CONTROL(pause)
SENT_CONTROL(message)
SENT_CONTROL(crc)
#undef SENT_CONTROL
