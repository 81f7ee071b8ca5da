#pragma once
// A first-generation plug-in's settings dialog built from its settings
// declaration: the channel heading over the "Channel" box with the rows the
// declaration puts there, the left column's own controls, the colour grid,
// the decode range and Default/OK/Cancel, in the declaration's order (which
// is also the tab order). It shows the stored settings or the defaults, and
// only OK writes the record, through the declaration's one store routine.
#include "widgets/plugins/PluginSettingsDlg.h"

#include <vector>

namespace vqplugin {
struct Setting;
struct SettingsDeclaration;
} // namespace vqplugin

class DeclaredSettingsDlg : public PluginSettingsDlg {
public:
    DeclaredSettingsDlg(DecodeDataSetting* context, const vqplugin::SettingsDeclaration& declaration,
                        QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    // What setting `index` of the declaration shows.
    int32_t shownValue(int index) const;
    void showValue(int index, int32_t value);

private:
    void addControl(int index, QGridLayout* channels, int& channelRow, QGridLayout*& colours, int& colourRow);

    const vqplugin::SettingsDeclaration& m_declaration;
    // One a setting (null for those without a control); radio buttons apart.
    std::vector<QWidget*> m_controls;
    std::vector<QLabel*> m_channelLabels;
    std::vector<std::vector<QRadioButton*>> m_radios;
};
