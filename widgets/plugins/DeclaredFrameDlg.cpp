/*
 * Shows a declaration in controls that a derived dialog has already made, and stores them back
 * through DeclaredControls. The derived dialog builds its frame, then calls bindDeclared, which
 * pairs settings with child widgets by object name and shows the record. Radio buttons that stand
 * for single bits are kept apart in m_bitButtons, so showing and OK each handle them in a second
 * pass.
 */
#include "widgets/plugins/DeclaredFrameDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "widgets/plugins/DialogSections.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

DeclaredFrameDlg::DeclaredFrameDlg(DecodeDataSetting* context,
                                   const vqplugin::SettingsDeclaration& declaration, QWidget* parent)
    : PluginRecordDlg(context, QString(), parent), m_values(declaration, context) {}

void DeclaredFrameDlg::bindDeclared() {
    const vqplugin::SettingsDeclaration& d = m_values.declaration();
    for (int i = 0; i < d.count; ++i) {
        const vqplugin::Setting& s = d.settings[i];
        if (s.kind == vqplugin::SettingKind::Choice && s.radios) {
            // Button k must belong to choice k, since DeclaredControls tells the choice by the
            // position.
            std::vector<QRadioButton*> buttons;
            for (int k = 0; k < s.choiceCount; ++k)
                buttons.push_back(findChild<QRadioButton*>(QString::fromUtf8(s.choices[k].name)));
            m_values.setRadios(i, std::move(buttons));
            continue;
        }
        if (!s.name)
            continue;
        QWidget* control = findChild<QWidget*>(QString::fromUtf8(s.name));
        if (auto* button = qobject_cast<QRadioButton*>(control);
            button && s.kind == vqplugin::SettingKind::Check) {
            // DeclaredControls reads a Check from a QCheckBox only, so the setting gets no control
            // there and accept() fills in its value.
            m_bitButtons.emplace_back(i, button);
            continue;
        }
        QLabel* text = nullptr;
        auto* spin = qobject_cast<QSpinBox*>(control);
        if (s.kind == vqplugin::SettingKind::Channel && spin) {
            text = findChild<QLabel*>(QString::fromUtf8(s.name) + QLatin1String("Text"));
            if (text)
                connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                        [this, spin, text] { updateChannelLabel(spin, text); });
        }
        m_values.setControl(i, control, text);
    }
    // Last, because it shows through the bindings made above.
    showValues(true);
}

bool DeclaredFrameDlg::showsRecord() const {
    return vqplugin::hasStoredSettings(m_values.declaration(), m_context);
}

void DeclaredFrameDlg::showValues(bool record) {
    const vqplugin::SettingsDeclaration& d = m_values.declaration();
    // Either the whole record is shown or all the defaults; the two are not mixed.
    const bool stored = record && showsRecord();
    std::vector<int32_t> values(size_t(d.count));
    for (int i = 0; i < d.count; ++i) {
        values[size_t(i)] =
            stored ? vqplugin::readSetting(d.settings[i], m_context) : d.settings[i].defaultValue;
        m_values.showValue(i, values[size_t(i)]);
    }
    for (const auto& [index, button] : m_bitButtons)
        button->setChecked(values[size_t(index)] != 0);
    shown(values, stored);
}

void DeclaredFrameDlg::onDefault() {
    showValues(false);
}

void DeclaredFrameDlg::loadDefaults() {
    vqplugin::writeDeclaredDefaults(m_values.declaration(), m_context);
}

void DeclaredFrameDlg::accept() {
    std::vector<int32_t> values = m_values.shownValues();
    // shownValues() gave these settings their defaults, so the buttons' states replace them.
    // adjustStored() runs after that and can still change them.
    for (const auto& [index, button] : m_bitButtons)
        values[size_t(index)] = button->isChecked() ? 1 : 0;
    adjustStored(values);
    m_values.store(values);
    QDialog::accept();
}

QVBoxLayout* DeclaredFrameDlg::startFrame(const char* objectName, const QString& title) {
    setObjectName(QLatin1String(objectName));
    setWindowTitle(title);
    // Becomes the dialog's own layout, of which a widget has one, so this is called once.
    return new QVBoxLayout(this);
}

void DeclaredFrameDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // An array of QLabel pointers does not convert to one of QWidget pointers, hence the copy.
    QWidget* const titles[3] = {m_captions[0], m_captions[1], m_captions[2]};
    vqplugin::paintDialogSections(this, titles, m_cancel, m_icons, vqplugin::dialogSectionIcons());
}

void DeclaredFrameDlg::addChoiceItems(QComboBox* list, const vqplugin::Setting& setting,
                                      const std::function<QString(const char*)>& text) {
    // Item k is choice k. The list needs its items before bindDeclared() selects one.
    for (int k = 0; k < setting.choiceCount; ++k)
        list->addItem(text(setting.choices[k].text));
}
