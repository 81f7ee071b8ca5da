/*
 * Edits a parameter block through its declaration, with the controls split in two: the base frame
 * holds the channel, colours and range, and m_controls holds those made here, null for the rest.
 * Loading reads the block into the own controls. Storing collects one value for each setting, from
 * either set or from the block itself, lets adjustStored change them and writes them together.
 * Declaration and groups are held by reference and must outlive the dialog.
 */
#include "widgets/plugins/DeclaredGen2Dlg.h"

#include "engine/plugins/DeclaredParams.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cstring>

DeclaredGen2Dlg::DeclaredGen2Dlg(vqplugin::DecodeParams* params,
                                 const vqplugin::SettingsDeclaration& declaration, const Gen2Groups& groups,
                                 const QTranslator* translator, QWidget* parent)
    : Gen2SettingsDlg(params, translator, parent), m_declaration(declaration), m_groups(groups),
      m_controls(size_t(declaration.count), nullptr) {
    setWindowTitle(text(declaration.title));
    // The order matters: shownValue() finds a colour's picker by counting the Colour settings
    // before it.
    QStringList colourNames;
    for (int i = 0; i < declaration.count; ++i)
        if (declaration.settings[i].kind == vqplugin::SettingKind::Colour)
            colourNames << text(declaration.settings[i].label);
    // The plug-in's groups are made before the frame, so they come first in
    // the tab order, as the frame's own controls follow them.
    QList<QWidget*> own;
    for (int g = 0; g < 3 && groups.titles[g]; ++g) {
        // A group ends where the next titled one starts, the last at the declaration's end. With
        // two titles, first = {2, 5} and nine settings, they hold 2 to 4 and 5 to 8.
        const int end = g + 1 < 3 && groups.titles[g + 1] ? groups.first[g + 1] : declaration.count;
        auto* box = new QGroupBox(text(groups.titles[g]), this);
        auto* grid = new QGridLayout(box);
        int row = 0;
        for (int i = groups.first[g]; i < end; ++i)
            m_controls[size_t(i)] = makeControl(declaration.settings[i], grid, row, box);
        own << box;
    }
    buildFrame(colourNames, own);
}

QWidget* DeclaredGen2Dlg::makeControl(const vqplugin::Setting& s, QGridLayout* grid, int& row,
                                      QWidget* owner) {
    // Without a control, shownValue() reads a choice, number or check from the block, so OK writes
    // the stored value back.
    if (s.slot == vqplugin::SettingSlot::None)
        return nullptr;
    const QString name = QString::fromUtf8(s.name ? s.name : "");
    // Captions stay as declared, as the frame's list rows have them; the
    // choices go through the translator.
    const QString caption = QString::fromUtf8(s.label ? s.label : "");
    switch (s.kind) {
    case vqplugin::SettingKind::Choice:
    case vqplugin::SettingKind::Number: {
        // A number with choices goes on to the list below; only a free one gets a line edit.
        if (s.kind == vqplugin::SettingKind::Number && s.choiceCount == 0) {
            auto* edit = new QLineEdit(owner);
            edit->setObjectName(name);
            grid->addWidget(new QLabel(caption, owner), row, 0);
            grid->addWidget(edit, row++, 1);
            return edit;
        }
        auto* list = new QComboBox(owner);
        list->setObjectName(name);
        for (int k = 0; k < s.choiceCount; ++k)
            list->addItem(text(s.choices[k].text));
        grid->addWidget(new QLabel(caption, owner), row, 0);
        grid->addWidget(list, row++, 1);
        return list;
    }
    case vqplugin::SettingKind::Check: {
        auto* box = new QCheckBox(caption, owner);
        box->setObjectName(name);
        grid->addWidget(box, row++, 0, 1, 2);
        return box;
    }
    default:
        return nullptr; // the frame's, or no control
    }
}

int32_t DeclaredGen2Dlg::shownValue(int index) const {
    const vqplugin::Setting& s = m_declaration.settings[index];
    // No selection (-1) counts as the first item.
    const auto listIndex = [](const QComboBox* list) { return int32_t(std::max(0, list->currentIndex())); };
    switch (s.kind) {
    case vqplugin::SettingKind::Channel:
        return channelSpin()->value();
    case vqplugin::SettingKind::Colour: {
        // For Channel, Colour, Check, Colour, the setting at index 3 has one colour before it and
        // so reads picker 1.
        int nth = 0;
        for (int i = 0; i < index; ++i)
            nth += m_declaration.settings[i].kind == vqplugin::SettingKind::Colour;
        return listIndex(colourPicker(nth));
    }
    case vqplugin::SettingKind::RangeFrom:
        return listIndex(rangeFrom()) & 0xF;
    case vqplugin::SettingKind::RangeTo:
        return listIndex(rangeTo()) & 0xF;
    case vqplugin::SettingKind::Fixed:
    case vqplugin::SettingKind::Copy:
        return s.defaultValue;
    default:
        break;
    }
    QWidget* control = m_controls[size_t(index)];
    auto* list = qobject_cast<QComboBox*>(control);
    // The item's text is the value here, not its position.
    if (list && s.kind == vqplugin::SettingKind::Number) // the chosen number
        return std::clamp(list->currentText().toInt(), s.minimum, s.maximum);
    if (list)
        return listIndex(list);
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked() ? 1 : 0;
    // The 0 is clamped too: with a minimum of 1, an empty edit gives 1.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) // any text taken; no number is 0
        return std::clamp(edit->text().trimmed().toInt(), s.minimum, s.maximum);
    return vqplugin::readSetting(s, params()); // no control: kept as stored
}

void DeclaredGen2Dlg::showValue(int index, int32_t value) {
    const vqplugin::Setting& s = m_declaration.settings[index];
    QWidget* control = m_controls[size_t(index)];
    auto* list = qobject_cast<QComboBox*>(control);
    if (list && s.kind == vqplugin::SettingKind::Number) {
        // Items must be written as plain decimals to be found. With 8, 16 and 32, a value of 16
        // selects the second, while 20 falls back to the first, which OK then stores.
        const int at = list->findText(QString::number(value));
        list->setCurrentIndex(at >= 0 ? at : list->count() > 0 ? 0 : -1);
    } else if (list) {
        // Unlike a number, a choice is held in the block as its position in the list.
        const bool known = value >= 0 && value < list->count();
        list->setCurrentIndex(known ? value : m_groups.unknownShowsDefault ? s.defaultValue : 0);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(value != 0);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(QString::number(value));
    }
}

// Reads the block, not the controls, so an edit not yet stored is not seen. The first setting of
// that name wins.
int32_t DeclaredGen2Dlg::storedValue(const char* name) const {
    for (int i = 0; i < m_declaration.count; ++i) {
        const vqplugin::Setting& s = m_declaration.settings[i];
        if (s.name && strcmp(s.name, name) == 0)
            return vqplugin::readSetting(s, params());
    }
    return 0;
}

// Changes the block only; the own controls follow when loadOwnControls() next reads it.
void DeclaredGen2Dlg::writeDefaults() {
    vqplugin::loadDeclaredDefaults(m_declaration, params());
}

void DeclaredGen2Dlg::loadOwnControls() {
    for (int i = 0; i < m_declaration.count; ++i)
        if (m_controls[size_t(i)])
            showValue(i, vqplugin::readSetting(m_declaration.settings[i], params()));
    // Called once the own controls are all set, so linked enables can look at several of them.
    ownControlsShown();
}

void DeclaredGen2Dlg::storeOwnControls() {
    // Covers the frame's settings as well, one value at each setting's index.
    std::vector<int32_t> values(size_t(m_declaration.count));
    for (int i = 0; i < m_declaration.count; ++i)
        values[size_t(i)] = shownValue(i);
    adjustStored(values);
    vqplugin::storeSettings(m_declaration, values.data(), true, params());
}
