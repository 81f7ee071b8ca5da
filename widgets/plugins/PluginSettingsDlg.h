#pragma once
// The frame of the first-generation plug-ins' settings dialogs over one
// DecodeDataSetting: two columns under a title, group headings with their
// icons, the channel rows with their "CH n" texts, the glitch filter and
// timeout controls, the decode range lists, Default/OK/Cancel, and the
// etched line above the buttons. A plug-in's dialog derives, builds its own
// groups into the columns with these pieces, and keeps its fields, texts and
// settings words. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginRecordDlg.h"

#include <QList>

#include <array>
#include <cstdint>
#include <initializer_list>

class QBoxLayout;
class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QPainter;
class QPixmap;
class QPolygon;
class QRadioButton;
class QRect;
class QString;

class QFont;

namespace vqplugin {
// A dialog font. The family text is copied to the heap: Qt's font cache keeps
// it past the dialog, and a literal's bytes go with the plug-in's unload.
QFont dialogFont(const char* family, int pointSize);
// A colour picker with the palette's items, named for tests.
CColorPicker* namedColourPicker(QWidget* parent, const char* name);
// A drop-down list with the items given, named for tests.
QComboBox* namedList(QWidget* parent, const char* name, std::initializer_list<const char*> items);
// The edit's leading number: leading blanks, a sign, then the digits up to
// the first other character (none reads 0), kept far inside int64_t.
int64_t leadingNumber(const QString& text);
// Selects `index`, or the first item when it is out of range.
void selectIndex(QComboBox* box, int index);
// The selected index, 0 when none is.
int selectedIndex(const QComboBox* box);
// "Decode Range" with its From ("Buffer Head", the markers) and To ("Buffer
// Tail", the markers) lists, named rangeFrom and rangeTo, under the two
// captions given.
QGroupBox* decodeRangeGroup(QWidget* parent, QComboBox** from, QComboBox** to,
                            const char* fromCaption = "From", const char* toCaption = "To");
// "Sound reduction" of the slot-based audio dialogs: `first` (a check box
// named `firstName`), "Save as WAV file", "Align common sampling rate" and
// "Playback: " with its "All" / "5 sec" / "3 sec" choice, a row each.
struct SoundReduction {
    QGroupBox* group;
    QCheckBox *first, *saveWav, *align, *playback;
    QRadioButton *all, *five, *three;
};
SoundReduction soundReductionGroup(QWidget* parent, const char* first, const char* firstName);
// OK ("ok", the default button) and Cancel ("cancel") at the end of `row`,
// accepting and rejecting `dialog`; returns OK.
QPushButton* addOkCancel(QDialog* dialog, QBoxLayout* row);
// A 100 x 72 chart of `line` over grey rules, as pictured beside a
// dialog's curve or view choices.
QPixmap chartPicture(const QPolygon& line);
// The grey-over-white line of the dialogs' frames from x1 to x2 at y.
void drawEtchedLine(QPainter* p, int x1, int x2, int y);
// The group icons in a 32x32 square: 0 a clock wave, 1 four palette colours
// (their indexes), 2 a range bracket.
void drawGroupIcon(QPainter* p, const QRect& square, int kind, const int colours[4]);
// The sectioned dialogs' frame on `dialog`: a line under each caption (after
// it, at its middle, with `rulesAfterCaptions`), one 10 px over `cancel`, and
// the three group icons at their placeholders.
void paintCaptionRules(QWidget* dialog, QLabel* const captions[3], const QWidget* cancel,
                       QWidget* const icons[3], const int colours[4], bool rulesAfterCaptions);
// Loads `translator` again from "<prefix><locale name>.qm" (the host may have
// switched its language since the last dialog); left empty, English, when
// there is none. Returns `translator`.
QTranslator* reloadDialogTranslator(QTranslator* translator, const QString& prefix);
// `english` under `context` in the translator's language; the English text
// where it has none.
QString translatedText(const QTranslator* translator, const char* context, const char* english);
// The fixed texts of a built dialog through the translator: its title, the
// labels, the buttons (but the one named `keepButton`), the group titles and
// the items of `lists`.
void translateDialogTexts(QWidget* root, const QTranslator* translator, const char* context,
                          const QList<QComboBox*>& lists, const char* keepButton = nullptr);
} // namespace vqplugin

class PluginSettingsDlg : public PluginRecordDlg {
public:
    // The "Default" button: the default choices in the controls.
    virtual void onDefault() = 0;

protected:
    // `iconColours`: the palette indexes the colour group's icon shows.
    PluginSettingsDlg(DecodeDataSetting* context, const QString& title, const int iconColours[4],
                      QWidget* parent);
    PluginSettingsDlg(DecodeDataSetting* context, const QString& title, const std::array<int, 4>& iconColours,
                      QWidget* parent)
        : PluginSettingsDlg(context, title, iconColours.data(), parent) {}

    // A group heading: icon `icon` (0 to 2) and its caption.
    QHBoxLayout* headingRow(int icon, const char* caption);
    // The left column's first group: heading `heading` with the clock icon
    // over the "Channel" group box, whose grid is returned.
    QGridLayout* channelGroup(const char* heading);
    // Caption, "CH n" text and channel up-down in row `row` of `grid`.
    void addChannelRow(QGridLayout* grid, int row, const char* caption, const char* spinName,
                       const char* labelName, QSpinBox** spin, QLabel** label);
    // The record to load the controls from: null without one, and null
    // after onDefault() where it holds no stored settings (no valid bit).
    const DecodeDataSetting* storedSettings();
    // A check box named "check<id>".
    QCheckBox* namedCheck(QWidget* parent, const char* caption, int id);
    // A radio button named "radio<id>" outside Qt's automatic groups: each
    // button's bit is stored on its own, and keepOneChecked() makes a group.
    QRadioButton* namedRadio(QWidget* parent, const char* caption, int id);
    // A click checks that button of `group` and clears the others.
    void keepOneChecked(std::initializer_list<QRadioButton*> group);
    // The channel up-downs' range: the capture's channels.
    void setChannelRange(QSpinBox* a, QSpinBox* b);
    // A group box `title` in `column` holding two radio buttons, one over
    // the other or (horizontal) side by side.
    struct RadioChoice {
        const char* caption;
        const char* name;
        QRadioButton** button;
    };
    QGroupBox* addRadioPair(QVBoxLayout* column, const char* title, RadioChoice first, RadioChoice second,
                            bool horizontal = false);
    // "Ignore glitch", the filter width (2 to 7) and its value text.
    void makeGlitchFilter(QWidget* parent);
    // Sets the filter width and its text.
    void setFilter(int width);
    // The timeout entry and its "us" unit.
    void makeTimeout(QWidget* parent);
    // A labelled colour picker per row of `grid` from row `row` on; the next free row.
    struct ColourRow {
        const char* caption;
        const char* name;
        CColorPicker** picker;
    };
    int addColourRows(QGridLayout* grid, int row, std::initializer_list<ColourRow> rows);
    // "Decode Range" with its From and To lists (m_from, m_to).
    QGroupBox* rangeGroup(const char* fromCaption = "From", const char* toCaption = "To");
    // Default, OK and Cancel under the columns (m_ok, m_cancel).
    void addButtons();
    // The "Color" heading over a grid for the colour rows, both added to
    // `column`.
    QGridLayout* addColourGrid(QVBoxLayout* column);
    // The right column's end: "Range" with its group (its lists under the
    // captions given), then the buttons under the columns.
    void endRightColumn(const char* fromCaption = "From", const char* toCaption = "To");
    // The English text through `translator` in `context`, itself without a translation.
    static QString translatedText(const QTranslator* translator, const char* context, const char* english);
    // The title, labels, buttons, group titles and the range lists' items
    // through `translator`.
    void translateDialogTexts(const QTranslator* translator, const char* context, const char* title);

    void paintEvent(QPaintEvent* event) override;
    // The sectioned frame: rules after the headings' captions and above the
    // buttons, the masked icons over their placeholders.
    void paintSectionFrame();
    // Paints the sectioned frame in place of the etched line and group icons.
    void useSectionFrame() { m_sectionFrame = true; }

    QVBoxLayout* m_top;
    QVBoxLayout* m_left;
    QVBoxLayout* m_right;
    QCheckBox* m_glitch = nullptr;
    QSpinBox* m_filter = nullptr;
    QLabel* m_filterValue = nullptr;
    cDoubleInputEdit* m_timeout = nullptr;
    QLabel* m_timeoutUnit = nullptr;
    QComboBox* m_from = nullptr;
    QComboBox* m_to = nullptr;
    QWidget* m_icons[3] = {};
    QWidget* m_titles[3] = {};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;

private:
    int m_iconColours[4];
    bool m_sectionFrame = false;
};
