#pragma once
// The edit of a declared number typed in (SettingKind::Entry): a line edit,
// or an editable list where the setting offers choices.
#include <QString>

#include <cstdint>

class QObject;
class QWidget;

namespace vqplugin {

struct Setting;

QWidget* makeEntry(const Setting& s, QWidget* parent);
// The number `text` gives `s`; false for none, or one outside its range.
bool entryValue(const Setting& s, const QString& text, int32_t* value);
QString entryText(const QWidget* entry);
void showEntry(const Setting& s, QWidget* entry, int32_t value);
// The edit's text-changed signal to `onChange`.
template <class F> void onEntryChanged(QWidget* entry, QObject* receiver, F onChange);

} // namespace vqplugin

#include <QComboBox>
#include <QLineEdit>

template <class F> void vqplugin::onEntryChanged(QWidget* entry, QObject* receiver, F onChange) {
    if (auto* edit = qobject_cast<QLineEdit*>(entry))
        QObject::connect(edit, &QLineEdit::textChanged, receiver, onChange);
    else if (auto* list = qobject_cast<QComboBox*>(entry))
        QObject::connect(list, &QComboBox::editTextChanged, receiver, onChange);
}
