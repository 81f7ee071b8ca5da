/*
 * Builds the settings dialog from a declared settings table and corrects the two channel values
 * before they are stored. The base class holds the edits and the value list. adjustStored
 * overwrites the list's first two entries with what channelOf reads from the edits, so the typed
 * text decides.
 */
#include "plugins/codec_ssi/CODEC_SSIDlg.h"

#include "engine/plugins/ChannelText.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/codec_ssi/VkCODEC_SSI.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QLineEdit>
#include <QTranslator>

namespace {
constexpr uint32_t kSsiGroupLetters = 1u << 12;
constexpr uint32_t kSsiGroupsFromB = 1u << 11;
} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(CODEC_SSIDlg, ":/codec_ssi/lang/codec_ssi_")

CODEC_SSIDlg::CODEC_SSIDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, codec_ssi::kSettings, parent) {
    setObjectName(QStringLiteral("CODEC_SSIDlg"));
    useSectionFrame();
    translateDialogTexts(translator(), "CODEC_SSIDlg", "CODEC_SSI Settings");
}

// Needs the child edits role0 and role1; a nonzero role reads the second. With letters from B, a
// parsed 32 becomes 0.
int CODEC_SSIDlg::channelOf(int role) const {
    const uint32_t flags = m_context ? m_context->displayFlags : 0;
    const bool letters = flags & kSsiGroupLetters;
    const auto* edit = findChild<QLineEdit*>(role ? QStringLiteral("role1") : QStringLiteral("role0"));
    int n = parseChannelText(edit->text().toUtf8().constData(), letters);
    // Letters that start at B name channel 0 by "B0".
    if (letters && (flags & kSsiGroupsFromB))
        n -= 32;
    // Limits the result to existing channels: with a count of 16, 20 becomes 15; with no count the
    // limit is 255.
    const int channels = m_context ? m_context->channelCount : 0;
    return qBound(0, n, channels < 1 ? 255 : channels - 1);
}

void CODEC_SSIDlg::adjustStored(std::vector<int32_t>& values) const {
    // The channels as the edits' texts name them (the role rows come first).
    for (int r = 0; r < 2; ++r)
        values[size_t(r)] = channelOf(r);
}
