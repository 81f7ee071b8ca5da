#pragma once
// A first-generation plug-in's settings dialog built from its declaration in
// titled group boxes with their icons, in two columns or one under another
// (the plug-in's SettingBoxLayout), Default/OK/Cancel under them and the
// rules. Channel rows are a caption, the "CH n" text and the up-down, or a
// list of the capture's channels; the controls are made in the
// declaration's order, which is the tab order. Only OK stores through the
// declaration (and "Default" where the layout says so); Cancel leaves every
// byte.
#include "widgets/plugins/DeclaredSettingsDlg.h"

namespace vqplugin {
struct SettingBoxLayout;
}

class DeclaredBoxesDlg : public PluginRecordDlg {
public:
    // `translator` and `textContext`: the plug-in's texts, where it has them.
    DeclaredBoxesDlg(DecodeDataSetting* context, const vqplugin::SettingsDeclaration& declaration,
                     const vqplugin::SettingBoxLayout& layout, QWidget* parent = nullptr,
                     const QTranslator* translator = nullptr, const char* textContext = nullptr);

    // The "Default" button.
    virtual void onDefault();
    void accept() override;

    QWidget* control(int index) const { return m_controls[size_t(index)]; }
    QLabel* channelText(int index) const { return m_channelTexts[size_t(index)]; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* defaultButton() const { return m_default; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The grid of box `box` and the row of setting `index` in it.
    QGridLayout* boxGrid(int box) const { return m_grids[size_t(box)]; }
    int rowOf(int index) const { return m_rows[size_t(index)]; }
    // OK's values, one a setting, before they are stored.
    virtual void adjustStored(std::vector<int32_t>& values) const { (void)values; }
    // After the declared store: what the declaration cannot place.
    virtual void storeHook(const std::vector<int32_t>& values) { (void)values; }
    // The controls' enables, channel texts and OK again (after a change).
    void refreshControls();
    // After each refreshControls: what the dialog adds (a computed text, its
    // own entries' share of OK).
    virtual void controlsChanged() {}
    // The record's values shown, stored settings or not; "Default" for a
    // record without them.
    void showRecord();
    QString text(const char* english) const;

private:
    std::vector<int32_t> shownValues() const;
    void showValue(int index, int32_t value);
    // A typed number's value; false while it is none in range.
    bool typedValue(int index, int32_t* value) const;
    bool enabledByPlace(int index) const;

    DeclaredControls m_values;
    const vqplugin::SettingsDeclaration& m_declaration;
    const vqplugin::SettingBoxLayout& m_layout;
    const QTranslator* m_translator;
    const char* m_textContext;
    std::vector<QWidget*> m_controls;
    std::vector<QGridLayout*> m_grids;
    std::vector<QWidget*> m_pictures;
    std::vector<QWidget*> m_sectionIcons;
    std::vector<QWidget*> m_sectionCaptions;
    std::vector<int> m_rows;
    std::vector<QLabel*> m_channelTexts;
    bool m_runFits = true;
    QPushButton* m_default = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
