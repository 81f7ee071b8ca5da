/*
 * Watches a set of line edits and checks each text as a bit pattern of the edit's width. A change
 * of text, or checkAll, colours the field and reports the verdict through sig_EditValueErr. The
 * static colour functions also serve fields that are not in the list.
 */
#include "widgets/triggers/cEditValueChecker.h"

#include "engine/triggers/TrigPatternText.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>

void cEditValueChecker::setTextColour(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    // All three groups are set, so the colour does not change with focus or when the field is
    // disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Text, colour);
    w->setPalette(pal);
}

void cEditValueChecker::markError(QWidget* w, bool err) {
    setTextColour(w, err ? errorColour() : normalColour());
}

cEditValueChecker::cEditValueChecker(QObject* parent) : QObject(parent) {}

cEditValueChecker::~cEditValueChecker() {
    removeAll();
}

const QColor& cEditValueChecker::errorColour() {
    static const QColor c(255, 0, 0);
    return c;
}
const QColor& cEditValueChecker::normalColour() {
    static const QColor c(0, 0, 0);
    return c;
}
const QColor& cEditValueChecker::disabledColour() {
    static const QColor c(128, 128, 128);
    return c;
}

int cEditValueChecker::find(const QObject* edit) const {
    for (int i = 0; i < m_edits.size(); ++i)
        if (m_edits[i].edit == edit)
            return i;
    return -1;
}

void cEditValueChecker::addEdit(QLineEdit* edit, int bitWidth) {
    // A second entry would check every change twice; the width given first stays.
    if (!edit || find(edit) >= 0)
        return;
    // The width is clamped before it is narrowed: 300 becomes 255, not 44.
    m_edits.append({edit, quint8(qBound(0, bitWidth, 255))});
    connect(edit, &QLineEdit::textChanged, this, &cEditValueChecker::onTextChanged);
    // An editor may outlive its edits' widgets: forget an edit that goes.
    connect(edit, &QObject::destroyed, this, [this](QObject* o) {
        // The line edit part of the object is already destroyed here, so only its address may be
        // compared.
        const int i = find(o);
        if (i >= 0)
            m_edits.remove(i);
    });
    if (edit->isEnabled())
        check(m_edits.back());
}

void cEditValueChecker::check(const Entry& e) {
    const bool err = !patternTextValid(e.edit->text(), e.bitWidth);
    setTextColour(e.edit, err ? errorColour() : normalColour());
    // Sent for good texts too, so that a listener can withdraw an earlier error.
    emit sig_EditValueErr(e.edit, err);
}

void cEditValueChecker::onTextChanged(QString) {
    // sender() is only valid while a signal is being delivered, so this slot cannot be called
    // directly.
    const int i = find(sender());
    if (i >= 0 && m_edits[i].edit->isEnabled())
        check(m_edits[i]);
}

void cEditValueChecker::checkAll() {
    // The loop runs over a copy, because a slot of sig_EditValueErr may add or remove edits.
    const QVector<Entry> edits = m_edits;
    for (const Entry& e : edits) {
        if (e.edit->isEnabled()) {
            check(e);
        } else {
            setTextColour(e.edit, disabledColour());
            // A disabled field counts as no error, whatever its text.
            emit sig_EditValueErr(e.edit, false);
        }
    }
}

void cEditValueChecker::removeEdit(QObject* edit) {
    const int i = find(edit);
    if (i < 0)
        return;
    // Drops both the textChanged and the destroyed connection; the field keeps its last colour and
    // no signal is sent.
    disconnect(m_edits[i].edit, nullptr, this, nullptr);
    m_edits.remove(i);
}

void cEditValueChecker::removeAll() {
    for (const Entry& e : m_edits)
        disconnect(e.edit, nullptr, this, nullptr);
    m_edits.clear();
}
