#include "widgets/plugins/DeclaredSettingsDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using vqplugin::Setting;
using vqplugin::SettingKind;
using vqplugin::SettingSlot;

DeclaredSettingsDlg::DeclaredSettingsDlg(DecodeDataSetting* context,
                                         const vqplugin::SettingsDeclaration& declaration, QWidget* parent)
    : PluginSettingsDlg(context, QString::fromUtf8(declaration.title), declaration.iconColours, parent),
      m_declaration(declaration), m_controls(size_t(declaration.count), nullptr),
      m_channelLabels(size_t(declaration.count), nullptr), m_radios(size_t(declaration.count)) {
    QGridLayout* channels = channelGroup(declaration.channelHeading);
    QGridLayout* colours = nullptr;
    int channelRow = 0;
    int colourRow = 0;
    const char* fromCaption = nullptr;
    const char* toCaption = "To";
    const char* toFirstItem = nullptr;
    for (int i = 0; i < declaration.count; ++i) {
        const Setting& s = declaration.settings[i];
        if (s.kind == SettingKind::RangeFrom)
            fromCaption = s.label;
        else if (s.kind == SettingKind::RangeTo) {
            toCaption = s.label;
            toFirstItem = s.choiceCount > 0 ? s.choices[0].text : nullptr;
        } else
            addControl(i, channels, channelRow, colours, colourRow);
    }
    m_left->addStretch();
    if (fromCaption) {
        endRightColumn(fromCaption, toCaption);
        if (toFirstItem)
            m_to->setItemText(0, QString::fromUtf8(toFirstItem));
    } else {
        m_right->addStretch();
        addButtons();
    }
    for (int i = 0; i < declaration.count; ++i) {
        const SettingKind kind = declaration.settings[i].kind;
        if (kind == SettingKind::RangeFrom)
            m_controls[size_t(i)] = m_from;
        else if (kind == SettingKind::RangeTo)
            m_controls[size_t(i)] = m_to;
    }
    if (!vqplugin::hasStoredSettings(declaration, context)) {
        onDefault();
        return;
    }
    for (int i = 0; i < declaration.count; ++i)
        showValue(i, vqplugin::readSetting(declaration.settings[i], context));
}

void DeclaredSettingsDlg::addControl(int index, QGridLayout* channels, int& channelRow, QGridLayout*& colours,
                                     int& colourRow) {
    const Setting& s = m_declaration.settings[index];
    QWidget*& control = m_controls[size_t(index)];
    const QString label = QString::fromUtf8(s.label ? s.label : "");
    const QString name = QString::fromUtf8(s.name ? s.name : "");
    switch (s.kind) {
    case SettingKind::Channel: {
        QSpinBox* spin = nullptr;
        const QByteArray labelName = QByteArray(s.name) + "Label";
        addChannelRow(channels, channelRow++, s.label, s.name, labelName.constData(), &spin,
                      &m_channelLabels[size_t(index)]);
        control = spin;
        break;
    }
    case SettingKind::Check: {
        auto* box = named(new QCheckBox(label, this), name);
        if (s.slot == SettingSlot::ChannelBox)
            channels->addWidget(box, channelRow++, 0, 1, 3);
        else
            m_left->addWidget(box);
        control = box;
        break;
    }
    case SettingKind::Choice:
        if (s.radios) {
            auto* group = new QGroupBox(label, this);
            auto* column = new QVBoxLayout(group);
            for (int k = 0; k < s.choiceCount; ++k) {
                auto* b = named(new QRadioButton(QString::fromUtf8(s.choices[k].text), group),
                                QString::fromUtf8(s.choices[k].name));
                column->addWidget(b);
                m_radios[size_t(index)].push_back(b);
            }
            m_left->addWidget(group);
        } else {
            auto* list = named(new QComboBox(this), name);
            for (int k = 0; k < s.choiceCount; ++k)
                list->addItem(QString::fromUtf8(s.choices[k].text));
            channels->addWidget(new QLabel(label, this), channelRow, 0);
            channels->addWidget(list, channelRow++, 1, 1, 2);
            control = list;
        }
        break;
    case SettingKind::Number: {
        auto* spin = named(new QSpinBox(this), name);
        spin->setRange(s.minimum, s.maximum);
        channels->addWidget(new QLabel(label, this), channelRow, 0);
        channels->addWidget(spin, channelRow, 1);
        if (s.unit)
            channels->addWidget(new QLabel(QString::fromUtf8(s.unit), this), channelRow, 2);
        ++channelRow;
        control = spin;
        break;
    }
    case SettingKind::Colour:
        if (!colours)
            colours = addColourGrid(m_right);
        control = vqplugin::namedColourPicker(this, s.name);
        colours->addWidget(new QLabel(label, this), colourRow, 0);
        colours->addWidget(control, colourRow++, 1);
        break;
    case SettingKind::RangeFrom:
    case SettingKind::RangeTo:
    case SettingKind::Fixed:
        break;
    }
}

int32_t DeclaredSettingsDlg::shownValue(int index) const {
    const Setting& s = m_declaration.settings[index];
    QWidget* control = m_controls[size_t(index)];
    switch (s.kind) {
    case SettingKind::Channel:
    case SettingKind::Number:
        return static_cast<QSpinBox*>(control)->value();
    case SettingKind::Check:
        return static_cast<QCheckBox*>(control)->isChecked() ? 1 : 0;
    case SettingKind::Choice:
        if (s.radios) {
            const auto& buttons = m_radios[size_t(index)];
            for (size_t k = 0; k < buttons.size(); ++k)
                if (buttons[k]->isChecked())
                    return int32_t(k);
            return 0;
        }
        return vqplugin::selectedIndex(static_cast<QComboBox*>(control));
    case SettingKind::Colour:
    case SettingKind::RangeFrom:
    case SettingKind::RangeTo:
        return vqplugin::selectedIndex(static_cast<QComboBox*>(control)) & 0xF;
    case SettingKind::Fixed:
        break;
    }
    return s.defaultValue;
}

void DeclaredSettingsDlg::showValue(int index, int32_t value) {
    const Setting& s = m_declaration.settings[index];
    QWidget* control = m_controls[size_t(index)];
    switch (s.kind) {
    case SettingKind::Channel: {
        auto* spin = static_cast<QSpinBox*>(control);
        setChannelRange(spin, spin);
        spin->setValue(value);
        updateChannelLabel(spin, m_channelLabels[size_t(index)]);
        break;
    }
    case SettingKind::Number:
        static_cast<QSpinBox*>(control)->setValue(value);
        break;
    case SettingKind::Check:
        static_cast<QCheckBox*>(control)->setChecked(value != 0);
        break;
    case SettingKind::Choice:
        if (s.radios) {
            const auto& buttons = m_radios[size_t(index)];
            const size_t chosen = value >= 0 && size_t(value) < buttons.size() ? size_t(value) : 0;
            for (size_t k = 0; k < buttons.size(); ++k)
                buttons[k]->setChecked(k == chosen);
        } else {
            vqplugin::selectIndex(static_cast<QComboBox*>(control), value);
        }
        break;
    case SettingKind::Colour:
    case SettingKind::RangeFrom:
    case SettingKind::RangeTo:
        vqplugin::selectIndex(static_cast<QComboBox*>(control), value);
        break;
    case SettingKind::Fixed:
        break;
    }
}

void DeclaredSettingsDlg::onDefault() {
    for (int i = 0; i < m_declaration.count; ++i)
        showValue(i, m_declaration.settings[i].defaultValue);
}

void DeclaredSettingsDlg::accept() {
    if (m_context) {
        std::vector<int32_t> values(size_t(m_declaration.count));
        for (int i = 0; i < m_declaration.count; ++i)
            values[size_t(i)] = shownValue(i);
        vqplugin::storeSettings(m_declaration, values.data(), true, m_context);
    }
    QDialog::accept();
}
