#pragma once
// The settings dialog of a bus that an oscilloscope may feed instead of the
// analyzer's lines (CAN, FlexRay): the pair's channel rows, the note that
// blinks while the oscilloscope is the source, the wiring picture with its
// number, the automatic rate over its list, and the waveform scale.
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QPalette>
#include <QTimer>

class QStringList;

namespace vqplugin {
// The start of a bus dialog's wiring picture on `p` (a 160 x 64 white
// pixmap's painter): antialiased 10-pixel text in black, and the
// transceiver's box at `x` with its two-line label.
void startWiringPicture(QPainter* p, int x, const QString& label);
} // namespace vqplugin

class BusSourceDlg : public PluginSettingsDlg {
public:
    // Bitmap number of the wiring picture shown.
    int pictureNumber() const { return m_picture; }
    bool noteHighlighted() const { return m_blink; }

protected:
    // The note's `blinkRole` colour flips every `blinkInterval` ms while the
    // timer ("blinkTimer") runs; `picture`: the number before the first one
    // is shown.
    BusSourceDlg(DecodeDataSetting* context, const QString& title, const std::array<int, 4>& iconColours,
                 int picture, QPalette::ColorRole blinkRole, int blinkInterval, QWidget* parent);

    // The two lines of the pair in rows `first` and `first` + 1 of `grid`: a
    // caption (named `captionName` 1 and 2), the "CH n" text ("channelText1",
    // "channelText2") and the up-down ("channel1", "channel2").
    void addPairRows(QGridLayout* grid, int first, const char* captionName, QLabel* captions[2],
                     QLabel* texts[2], QSpinBox* spins[2]);
    // The note ("dsoNote", across three columns of `row`) and the wiring
    // picture ("wiringPicture") right of the rows down to it.
    void addDsoNote(QGridLayout* grid, int row);
    // "Auto detect Data Rate" ("autoRate") over the editable rate list
    // ("rate") with its unit and its range hint.
    QGridLayout* autoRateGrid(const QStringList& rates, const char* unit, const char* range, QLabel** hint);
    // "Show scale in the waveform" ("showScale").
    QCheckBox* makeScaleBox();
    // One tick of the note's blinking.
    void blink();
    // The timer stopped and the note in the dialog's colours.
    void stopBlinking();

    QLabel* m_note = nullptr;
    QLabel* m_wiring = nullptr;
    QCheckBox* m_auto = nullptr;
    QComboBox* m_rate = nullptr;
    QCheckBox* m_scale = nullptr;
    QTimer m_timer;
    int m_picture;
    bool m_blink = false;

private:
    QPalette::ColorRole m_blinkRole;
};
