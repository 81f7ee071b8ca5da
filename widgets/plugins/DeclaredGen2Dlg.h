#pragma once
// A second-generation plug-in's settings dialog built from its settings
// declaration: the shared frame's channel, colours and range are the
// declaration's Channel, Colour and range settings; its other settings fill
// the plug-in's group boxes between the colours and the range, in the
// declaration's order (which is also their tab order). The block is shown
// and, on OK only, stored through the declaration.
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <vector>

namespace vqplugin {
struct Setting;
struct SettingsDeclaration;
} // namespace vqplugin

// The plug-in's group boxes: their titles (through the translator) and the
// index of the first setting each holds; a group runs to the next one's.
struct Gen2Groups {
    const char* titles[3];
    int first[3];
    // A stored choice outside its list shows the default (else the first).
    bool unknownShowsDefault;
};

class DeclaredGen2Dlg : public Gen2SettingsDlg {
public:
    DeclaredGen2Dlg(vqplugin::DecodeParams* params, const vqplugin::SettingsDeclaration& declaration,
                    const Gen2Groups& groups, const QTranslator* translator, QWidget* parent = nullptr);

    // The control of setting `index` in the plug-in's groups (a list, a
    // check box, a number entry); null for the frame's and the hidden ones.
    QWidget* control(int index) const { return m_controls[size_t(index)]; }

protected:
    void writeDefaults() override;
    void loadOwnControls() override;
    void storeOwnControls() override;
    // After the controls show the block or the defaults: linked enables.
    virtual void ownControlsShown() {}
    // OK's values, one a setting, before they are stored.
    virtual void adjustStored(std::vector<int32_t>& values) const { (void)values; }

    // The block's value of the setting named `name` (0 for none).
    int32_t storedValue(const char* name) const;
    int32_t shownValue(int index) const;
    void showValue(int index, int32_t value);

private:
    QWidget* makeControl(const vqplugin::Setting& s, QGridLayout* grid, int& row, QWidget* owner);

    const vqplugin::SettingsDeclaration& m_declaration;
    const Gen2Groups& m_groups;
    std::vector<QWidget*> m_controls;
};
