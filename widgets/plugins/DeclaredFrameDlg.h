#pragma once
// A settings dialog over a declaration whose frame the plug-in lays out
// itself, where its controls stand in a way neither built frame has
// (group boxes as sections, an up-down with its unit, a list of models). The
// dialog only makes and places the controls, named as the declaration names
// them; once they stand, bindDeclared() finds them by those names and shows
// the record, and Default, OK and DefaultSettings go through the declaration
// as in the built frames: only OK writes the record.
#include "widgets/plugins/DeclaredSettingsDlg.h"
#include "widgets/plugins/PluginRecordDlg.h"

#include <utility>
#include <vector>

class DeclaredFrameDlg : public PluginRecordDlg {
public:
    // The "Default" button: the default choices in the controls.
    void onDefault();
    // The default settings into the record, without the dialog's controls.
    void loadDefaults();
    void accept() override;

    QPushButton* okButton() const { return m_ok; }
    QLabel* caption(int i) const { return m_captions[i]; }
    QWidget* icon(int i) const { return m_icons[i]; }

protected:
    DeclaredFrameDlg(DecodeDataSetting* context, const vqplugin::SettingsDeclaration& declaration,
                     QWidget* parent);

    // Binds each setting to the child of its object name (radio buttons by
    // their choices' names; a channel up-down's "CH n" label is the QLabel
    // "<name>Text", kept up to date), then shows the record. A check setting
    // may name a radio button: the button's own bit, shown and stored as the
    // button is checked (where a record keeps a bit for each choice).
    void bindDeclared();
    // Whether the dialog opens on the record (else on the defaults): where
    // the declaration's valid bits hold their value, unless the plug-in
    // tells it otherwise (a version field of which any but 0 is stored).
    virtual bool showsRecord() const;
    // After the controls show the record (`record`) or the defaults, with the
    // values shown, one a setting (also those without a control): what
    // follows from them (linked enables, a list filled for a choice, a value
    // in an entry).
    virtual void shown(const std::vector<int32_t>& values, bool record) {
        (void)values;
        (void)record;
    }
    // OK's values, one a setting, before they are stored: values the
    // declared controls do not hold.
    virtual void adjustStored(std::vector<int32_t>& values) const { (void)values; }

    // The dialog's object name and title; returns the column its sections
    // and buttons stand in.
    QVBoxLayout* startFrame(const char* objectName, const QString& title);
    using PluginRecordDlg::addButtons;
    using PluginRecordDlg::addSection;
    // Section `index` under `top`, its icon and caption kept in m_icons and
    // m_captions.
    QGridLayout* addSection(QVBoxLayout* top, int index, const QString& caption, int captionId) {
        return addSection(top, index, m_icons[index], m_captions[index], caption, captionId);
    }
    // Default, OK and Cancel (m_default, m_ok, m_cancel) under `top`, their
    // captions through `text`; Default shows the defaults.
    void addButtons(QVBoxLayout* top, const std::function<QString(const char*)>& text) {
        addButtons(top, m_default, m_ok, m_cancel, text, [this] { onDefault(); });
    }
    // The sections' frame: a rule after each caption and one above Cancel,
    // the section icons over their placeholders.
    void paintEvent(QPaintEvent* event) override;

    DeclaredControls& declaredControls() { return m_values; }
    // The choices' texts of `setting` as the items of `list`, through `text`
    // (the dialog's translation).
    static void addChoiceItems(QComboBox* list, const vqplugin::Setting& setting,
                               const std::function<QString(const char*)>& text);

    QLabel* m_captions[3] = {};
    QWidget* m_icons[3] = {};
    QPushButton* m_default = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;

private:
    void showValues(bool record);

    DeclaredControls m_values;
    // The check settings shown by radio buttons, by setting.
    std::vector<std::pair<int, QRadioButton*>> m_bitButtons;
};
