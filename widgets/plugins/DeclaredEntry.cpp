/*
 * Turns a declared number into a text widget and back: makeEntry builds the widget, showEntry
 * writes a stored value into it, and entryText with entryValue reads it back as a checked 32-bit
 * value. Showing and parsing agree on the whole-word form, so a value survives the round trip.
 */
#include "widgets/plugins/DeclaredEntry.h"

#include "engine/plugins/SettingsDeclaration.h"

namespace vqplugin {

QWidget* makeEntry(const Setting& s, QWidget* parent) {
    QWidget* entry = nullptr;
    if (s.choiceCount > 0) {
        auto* list = new QComboBox(parent);
        list->setEditable(true);
        // NoInsert keeps Return from adding typed text to the offered choices.
        list->setInsertPolicy(QComboBox::NoInsert);
        for (int k = 0; k < s.choiceCount; ++k)
            list->addItem(QString::fromUtf8(s.choices[k].text));
        entry = list;
    } else {
        entry = new QLineEdit(parent);
    }
    entry->setObjectName(QString::fromUtf8(s.name ? s.name : ""));
    return entry;
}

bool entryValue(const Setting& s, const QString& text, int32_t* value) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    // Compared in 64 bits before narrowing: as a whole word, 4294967295 passes and is stored as -1
    // while 4294967296 fails. On failure `*value` stays untouched.
    const qlonglong low = s.entryWholeWord ? 0 : s.minimum;
    const qlonglong high = s.entryWholeWord ? qlonglong(0xFFFFFFFFu) : s.maximum;
    if (!ok || v < low || v > high)
        return false;
    *value = int32_t(uint32_t(v));
    return true;
}

QString entryText(const QWidget* entry) {
    if (auto* edit = qobject_cast<const QLineEdit*>(entry))
        return edit->text();
    if (auto* list = qobject_cast<const QComboBox*>(entry))
        return list->currentText();
    return QString();
}

void showEntry(const Setting& s, QWidget* entry, int32_t value) {
    const QString text = s.entryWholeWord ? QString::number(uint32_t(value)) : QString::number(value);
    if (auto* edit = qobject_cast<QLineEdit*>(entry))
        edit->setText(text);
    else if (auto* list = qobject_cast<QComboBox*>(entry))
        list->setEditText(text);
}

} // namespace vqplugin
