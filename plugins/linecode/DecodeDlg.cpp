#include "plugins/linecode/DecodeDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/linecode/VkDecode.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <vector>

using namespace linecode;

namespace {

// Half-bit levels of the picture's bits 0 1 1 0 1 0 0 1 in each line code.
std::vector<int> halfBits(int code) {
    static const int bits[] = {0, 1, 1, 0, 1, 0, 0, 1};
    std::vector<int> out;
    int level = 0, previous = 1;
    for (int b : bits) {
        switch (code) {
        case kNrziOne:
        case kNrziZero:
            if (b == (code == kNrziOne ? 1 : 0))
                level ^= 1;
            out.insert(out.end(), {level, level});
            break;
        case kManchesterThomas:
            out.insert(out.end(), {b, 1 - b});
            break;
        case kManchesterIeee:
            out.insert(out.end(), {1 - b, b});
            break;
        case kDiffManchester:
            if (b == 0)
                level ^= 1;
            out.insert(out.end(), {level, 1 - level});
            level ^= 1;
            break;
        case kBiphaseMark:
        case kMiller: // both turn in the middle for a 1; Miller at the start only between two 0s
            if (code == kBiphaseMark || (b == 0 && previous == 0))
                level ^= 1;
            out.push_back(level);
            if (b)
                level ^= 1;
            out.push_back(level);
            break;
        default: // Modified Miller: a pause in the second half for a 1, at the start for a 0 not after a 1
            if (b)
                out.insert(out.end(), {1, 0});
            else
                out.insert(out.end(), {previous ? 1 : 0, 1});
            break;
        }
        previous = b;
    }
    return out;
}

} // namespace

QPixmap DecodeDlg::picture(int lineCode) {
    static const int kPictureOf[kLineCodes] = {0, 1, 2, 3, 4, 5, 6, 7, 3};
    const int code = kPictureOf[lineCode >= 0 && lineCode < kLineCodes ? lineCode : 0];
    const int high = 8, low = 36;
    return levelPicture(halfBits(code), 12, 2, [=](int level) { return level ? high : low; });
}

QPixmap DecodeDlg::codePicture(int code) const {
    return picture(code);
}

DecodeDlg::DecodeDlg(DecodeDataSetting* context, QWidget* parent)
    : LineCodeDlgBase(context, kSettings, kSettingsLayout, kSetCode, parent) {
    load();
}

void DecodeDlg::storeHook(const std::vector<int32_t>& values) {
    if (values[size_t(kSetShowBus)])
        m_context->displayFlags &= ~kPluginDraws;
    else
        m_context->displayFlags = kPluginDraws;
}

void DecodeDlg::paintEvent(QPaintEvent* event) {
    DeclaredBoxesDlg::paintEvent(event);
    // Two separator lines above the buttons, as the dialog's frame has them.
    QPainter p(this);
    vqplugin::drawEtchedLine(&p, 5, width() - 5, cancelButton()->geometry().top() - 10);
}
