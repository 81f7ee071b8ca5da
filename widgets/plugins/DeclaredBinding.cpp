/*
 * Connects a dialog's own controls to the rows of its settings declaration and fills them from a
 * record, a parameter block or the defaults. bindNamedControls() has to run first, because the
 * other functions reach the widgets through the bindings it makes.
 */
#include "widgets/plugins/DeclaredBinding.h"

#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "widgets/plugins/DeclaredSettingsDlg.h"

#include <QComboBox>
#include <QRadioButton>

#include <algorithm>
#include <cstring>

namespace vqplugin {

void bindNamedControls(DeclaredControls& values, QWidget* dialog, QComboBox* from, QComboBox* to,
                       std::initializer_list<int> hooked) {
    const SettingsDeclaration& d = values.declaration();
    for (int i = 0; i < d.count; ++i) {
        const Setting& s = d.settings[i];
        if (std::find(hooked.begin(), hooked.end(), i) != hooked.end())
            continue;
        // The range ends are tested before the name, so they go to the lists passed in even if the
        // setting is named.
        if (s.kind == SettingKind::RangeFrom) {
            values.setControl(i, from);
        } else if (s.kind == SettingKind::RangeTo) {
            values.setControl(i, to);
        } else if (s.radios) {
            std::vector<QRadioButton*> buttons;
            // A button that is not found goes in as null, so that position k still means choice k.
            for (int k = 0; k < s.choiceCount; ++k)
                buttons.push_back(dialog->findChild<QRadioButton*>(QLatin1String(s.choices[k].name)));
            values.setRadios(i, std::move(buttons));
        } else if (s.name) {
            values.setControl(i, dialog->findChild<QWidget*>(QLatin1String(s.name)));
        }
    }
}

void showStoredValues(DeclaredControls& values, const DecodeDataSetting* context) {
    const SettingsDeclaration& d = values.declaration();
    for (int i = 0; i < d.count; ++i)
        values.showValue(i, readSetting(d.settings[i], context));
}

void showStoredValues(DeclaredControls& values, const DecodeParams* block, DecodeDataSetting* record) {
    // The caller's record is overwritten: it is zeroed first, so fields that toContext() leaves
    // alone read as 0.
    memset(record, 0, sizeof *record);
    toContext(block, record);
    showStoredValues(values, record);
}

void showDefaultsBut(DeclaredControls& values, std::initializer_list<const QWidget*> kept) {
    const SettingsDeclaration& d = values.declaration();
    for (int i = 0; i < d.count; ++i)
        if (std::find(kept.begin(), kept.end(), values.control(i)) == kept.end())
            values.showValue(i, d.settings[i].defaultValue);
}

} // namespace vqplugin
