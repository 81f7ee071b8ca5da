/*
 * Codes a fixed eight-bit pattern into a sample waveform for the encoder's settings dialog and
 * adds two values to the record. pictureLevels gives four levels a bit, and picture maps them to
 * heights for levelPicture. The coding rules here are separate from VkEncode::encode, so a change
 * to a code has to be made in both.
 */
#include "plugins/lineencode/EncodeDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/linecode/LineCodeCommon.h"
#include "plugins/lineencode/VkEncode.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QLabel>
#include <QPixmap>
#include <QTranslator>

#include <cstdlib>

using namespace lineencode;

VQ_PLUGIN_DIALOG_TRANSLATOR(EncodeDlg, ":/lineencode/lang/lineencode_")

std::vector<int> EncodeDlg::pictureLevels(int code) {
    static const int kBits[] = {0, 1, 1, 0, 1, 0, 0, 1};
    std::vector<int> out;
    const auto bit = [&](int a, int b, int c, int d) { out.insert(out.end(), {a, b, c, d}); };
    // All of these run on from bit to bit: s picks the polarity of the next mark, i the MLT-3 step
    // and a the level of the next CMI one.
    int level = 0, previous = 0, s = 0, i = 0, a = 0;
    static const int kMlt[4] = {0, 1, 0, 2};
    for (int b : kBits) {
        switch (code) {
        case kNrziOne:
        case kNrziZero:
            if (b == (code == kNrziOne ? 1 : 0))
                level ^= 1;
            bit(level, level, level, level);
            break;
        case kManchesterThomas:
            bit(b, b, 1 - b, 1 - b);
            break;
        case kManchesterIeee:
            bit(1 - b, 1 - b, b, b);
            break;
        case kDiffManchester:
            level ^= b;
            bit(level, level, 1 - level, 1 - level);
            break;
        case kAmi:
        case kAmiB8zs:
        case kAmiHdb3:
        case kPseudoternary:
            // The three AMI kinds share one picture because the pattern has at most two zeros in a
            // row, too few for the four of HDB3 or the eight of B8ZS.
            if (b == (code == kPseudoternary ? 0 : 1)) {
                bit(s + 1, s + 1, s + 1, s + 1);
                s = 1 - s;
            } else {
                bit(0, 0, 0, 0);
            }
            break;
        case kMlt3:
            if (b)
                i = (i + 1) & 3;
            bit(kMlt[i], kMlt[i], kMlt[i], kMlt[i]);
            break;
        case kCmi:
            if (b) {
                bit(a, a, a, a);
                a ^= 1;
            } else {
                bit(0, 0, 1, 1);
            }
            break;
        case kBiphaseMark:
            // The flip opens every bit; a 1 flips again after its middle, so level is what the
            // line ended on. From 0, the bits 0 1 give 1111 then 0011.
            level ^= 1;
            if (b)
                bit(level, level, 1 - level, 1 - level), level ^= 1;
            else
                bit(level, level, level, level);
            break;
        case kMiller:
            if (b) {
                bit(level, level, 1 - level, 1 - level);
                level ^= 1;
            } else {
                // previous starts as 0, so the pattern's opening 0 already flips the line to 1.
                if (previous == 0)
                    level ^= 1;
                bit(level, level, level, level);
            }
            break;
        default: // Modified Miller: a quarter-bit pause from the middle of a 1, at the start of a 0 after a 0
            if (b)
                bit(1, 1, 0, 1);
            else if (previous == 0)
                bit(0, 1, 1, 1);
            else
                bit(1, 1, 1, 1);
            break;
        }
        previous = b;
    }
    return out;
}

QPixmap EncodeDlg::picture(int code) {
    // A code outside the list is drawn as code 0, which keeps pictureLevels from reaching its
    // default case.
    const std::vector<int> levels = pictureLevels(code >= 0 && code < kOutputCodes ? code : 0);
    const bool three = threeLevels(code);
    const int high = 8, low = 40, middle = (high + low) / 2;
    return levelPicture(levels, 6, 4, [=](int level) {
        return three ? (level == 1 ? high : level == 2 ? low : middle) : (level ? high : low);
    });
}

QPixmap EncodeDlg::codePicture(int code) const {
    return picture(code);
}

uint32_t EncodeDlg::labelNumber(const QString& label) {
    // At most 19 characters, the first three dropped: " CH 5" gives 5, the
    // oscilloscope and group forms give 0.
    const QByteArray text = label.left(19).toUtf8();
    // Reading from the fourth byte needs more than three bytes; shorter labels count as having no
    // number.
    if (text.size() <= 3)
        return 0;
    // atoi gives 0 where no digits follow, and the mask keeps the number within its eight bits:
    // 260 would become 4.
    return uint32_t(atoi(text.constData() + 3)) & 0xFFu;
}

EncodeDlg::EncodeDlg(DecodeDataSetting* context, QWidget* parent)
    : LineCodeDlgBase(context, kSettings, kSettingsLayout, kSetCode, parent, translator(), "EncodeDlg") {
    // The base is complete by now, so virtual calls made from load reach this class's overrides.
    load();
}

void EncodeDlg::storeHook(const std::vector<int32_t>&) {
    m_context->displayFlags = linecode::kPluginDraws;
    // The OR keeps the mode bits already stored, which also means the label's bits must be zero
    // beforehand.
    m_context->settingWords[linecode::kModeWord] |=
        int32_t(labelNumber(channelText(kSetChannel)->text()) << kLabelShift);
}
