#pragma once
// A first-generation plug-in's settings dialog built from its settings
// declaration, in one of the two frames the plug-ins' dialogs have. Both show
// the stored settings or the defaults, and only OK writes the record, through
// the declaration's one store routine; the controls are made in the
// declaration's order, which is also the tab order.
// - DeclaredSettingsDlg: two columns, the channel heading over the "Channel"
//   box with the rows the declaration puts there and the left column's own
//   controls, the colour grid and the decode range on the right.
// - DeclaredSectionDlg: three sections one under the other (parameters,
//   colours, range), each a caption with its icon and a rule, laid out by
//   the plug-in's SectionLayout, its texts through the plug-in's translator.
#include "widgets/plugins/ChannelEntry.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QString>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace vqplugin {
struct Setting;
struct SettingsDeclaration;
} // namespace vqplugin

// A Decimal box's number: 0 when empty, NaN when the text is no number.
double declaredDecimal(const QString& text);
// The text of `value` (in the record's units) in a Decimal box: with the
// setting's digits after the point, or (`shortest`, the defaults) without
// the zeros at the end.
QString declaredDecimalText(const vqplugin::Setting& s, int32_t value, bool shortest);

// The controls of a declaration's settings and what they show.
class DeclaredControls {
public:
    DeclaredControls(const vqplugin::SettingsDeclaration& declaration, DecodeDataSetting* context);

    // The control of setting `index` (a check box, a list, an up-down), or
    // its radio buttons; the "CH n" text beside a channel up-down.
    void setControl(int index, QWidget* control, QLabel* channelText = nullptr);
    void setRadios(int index, std::vector<QRadioButton*> buttons);
    // A channel's edit and up-down, kept in step on the record's channels.
    void setEntry(int index, QLineEdit* edit, QSpinBox* upDown);
    QWidget* control(int index) const { return m_controls[size_t(index)]; }
    const vqplugin::SettingsDeclaration& declaration() const { return m_declaration; }
    // A stored choice outside a list selects none (and stores 0), not the first.
    void setBlankUnknownChoices(bool blank) { m_blankUnknown = blank; }

    int32_t shownValue(int index) const;
    void showValue(int index, int32_t value);
    void showDefaults();
    // The stored settings, or the defaults for a record without them.
    void showRecord();
    std::vector<int32_t> shownValues() const;
    // Whether every typed-in number is one in its range.
    bool entriesValid() const;
    void store() { store(shownValues()); }
    void store(const std::vector<int32_t>& values);
    // Whether every shown value can be stored (a Decimal box's text).
    bool valid() const;

private:
    const vqplugin::SettingsDeclaration& m_declaration;
    DecodeDataSetting* m_context;
    std::vector<QWidget*> m_controls;
    std::vector<QLabel*> m_channelTexts;
    std::vector<std::vector<QRadioButton*>> m_radios;
    bool m_blankUnknown = false;
    std::vector<std::unique_ptr<ChannelEntry>> m_entries;
    ChannelEntry* entry(int index) const;
    bool m_showingDefaults = false;
};

class DeclaredSettingsDlg : public PluginSettingsDlg {
public:
    DeclaredSettingsDlg(DecodeDataSetting* context, const vqplugin::SettingsDeclaration& declaration,
                        QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

protected:
    // OK's values, one a setting, before they are stored: where one control's
    // value decides where another's goes (as DeclaredSectionDlg's).
    virtual void adjustStored(std::vector<int32_t>& values) const { (void)values; }
    // The controls, for a dialog that makes the declaration's `SettingSlot::Own` ones.
    DeclaredControls& declaredControls() { return m_values; }
    // The text box of Decimal setting `index` in `parent`, shown and stored
    // with the others; OK is disabled while a box holds what cannot be stored.
    QLineEdit* addDecimalEdit(int index, QWidget* parent);
    // The grid `control` sits in and its row there (-1 outside a grid), and
    // a free row `row` made in a grid by moving the rows from it on down one.
    static QGridLayout* gridOf(QWidget* control, int* row);
    static void insertGridRow(QGridLayout* grid, int row);
    // The radio buttons' box laid out again as rows of a grid, each row its
    // widgets side by side (a radio button and the control it chooses); the
    // widgets move from wherever they were. Returns the grid.
    static QGridLayout* rowsInBox(QWidget* box, std::initializer_list<std::initializer_list<QWidget*>> rows);

private:
    void addControl(int index, QGridLayout* channels, int& channelRow, QGridLayout*& colours, int& colourRow);
    // The next row of the left column's grid, made on first use.
    int leftGridRow();
    void addEntry(int index, QGridLayout* channels, int& channelRow);
    // The controls in group boxes, side-by-side radios and the right
    // column's; false for a setting the frame lays out otherwise.
    bool addBoxedControl(int index, QGridLayout* channels, int& channelRow);
    void updateOk();

    DeclaredControls m_values;
    // The left column's lists below the "Channel" box.
    QGridLayout* m_leftGrid = nullptr;
    // The last group box made for Setting::group in the boxed layout, and its title.
    QGridLayout* m_groupGrid = nullptr;
    const char* m_groupTitle = nullptr;
    QVBoxLayout* m_groupColumn = nullptr;
    // The colour grid of a declaration with its colours on the left.
    QGridLayout* m_leftColours = nullptr;
};

// A list of caption ids that knows its length, so that a list shorter than
// the declaration's rows names the rest none rather than reading past it.
struct LabelIdList {
    const int* ids = nullptr;
    int count = 0;
    constexpr LabelIdList() = default;
    constexpr LabelIdList(std::nullptr_t) {}
    template <size_t N>
    constexpr LabelIdList(const int (&list)[N]) : ids(list), count(int(N)) {}
    int at(int index) const { return ids && index >= 0 && index < count ? ids[index] : 0; }
};

// Where a sectioned dialog puts what, and the texts it adds to the settings'.
struct SectionLayout {
    const char* captions[3]; // parameters, colours, range
    int captionIds[3];       // their object names, "caption<id>"
    int iconColours[4];
    // A heading over the parameter rows; none when null.
    const char* channelCaption;
    // "label<id>" of each setting's caption, by the setting's index; 0, or
    // an index past the list: unnamed.
    LabelIdList labelIds;
    int colourColumns; // colour rows side by side
    // The range ends' captions over their lists, side by side (else each left of its list).
    bool rangeOverLists;
    // A line under the parameters and under the range, shown only where the
    // translator has it (English has none).
    const char* notes[2];
    const char* okText;
    // The rules run from the captions' ends (else under the captions).
    bool rulesAfterCaptions;
    // A stored choice outside its list selects none (and stores 0).
    bool blankUnknownChoices;
    // The title of a group box round the channel rows; none when null.
    const char* channelBox;
    // 1 + the index of a check box that stands as the caption of the list
    // after it; 0 for none.
    int checkCaption;
    // What follows "default", "ok" and "cancel" in the buttons' object names.
    const char* buttonNameSuffix = "";
};

class DeclaredSectionDlg : public PluginRecordDlg {
public:
    // `translator` and `context`: the plug-in's texts; `dialogName` the
    // dialog's object name.
    DeclaredSectionDlg(DecodeDataSetting* context, const vqplugin::SettingsDeclaration& declaration,
                       const SectionLayout& layout, const QTranslator* translator, const char* dialogName,
                       QWidget* parent = nullptr);

    // The "Default" button: the default choices in the controls.
    void onDefault();
    // The default settings into the record, without the dialog's controls.
    virtual void loadDefaults();
    void accept() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    QString sectionText(const char* english) const;
    // OK's values, one a setting, before they are stored: where one control's
    // value depends on another's (a channel stored only while used).
    virtual void adjustStored(std::vector<int32_t>& values) const { (void)values; }

private:
    const vqplugin::SettingsDeclaration& m_declaration;
    const SectionLayout& m_layout;
    const QTranslator* m_translator;
    const char* m_textContext;
    DeclaredControls m_values;
    QLabel* m_captions[3] = {};
    QWidget* m_icons[3] = {};
    QPushButton* m_default = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
