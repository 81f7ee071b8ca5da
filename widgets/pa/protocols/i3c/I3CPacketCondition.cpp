/*
 * Shows and edits one stored packet condition for a settings page that owns the widgets and the
 * bytes. The text is read from the record, so an edit copies the editor's record first and then
 * relabels the button.
 */
#include "widgets/pa/protocols/i3c/I3CPacketCondition.h"

#include "engine/triggers/TrigPatternText.h"
#include "engine/triggers/i3c/I3C_TrigObj.h"
#include "widgets/triggers/i3c/I3C_SingleTrigDlg.h"

#include <QCheckBox>
#include <QToolButton>
#include <cstring>

namespace {
constexpr int kPacketCommandValueByte = 2;
constexpr int kPacketCommandMaskByte = 5;
} // namespace

QString i3cPacketConditionText(const quint8 (&record)[kI3CPacketConditionSize]) {
    const quint8 mask = record[kPacketCommandMaskByte];
    const quint8 value = record[kPacketCommandValueByte];
    return QStringLiteral("CMD:") +
           (mask == 0 ? QStringLiteral("Any") : QString::fromLatin1(patternBitsText(value, mask, 8)));
}

void i3cPacketConditionToggled(QToolButton* button, bool checked) {
    button->setEnabled(checked);
    if (!checked)
        button->setText(QStringLiteral("..."));
}

void i3cEditPacketCondition(QWidget* parent, QCheckBox* box, QToolButton* button, const QString& title,
                            const std::function<int(I3C_SingleTrigDlg*)>& run,
                            quint8 (&record)[kI3CPacketConditionSize], quint8& set) {
    // The blob keeps only the record: the editor's own bytes are rebuilt
    // from it, so a stored condition reopens as it was written.
    quint8 extras[I3C_SingleTrigDlg::kExtrasSize];
    i3cCondExtrasFromRecord(record, set != 0, extras);
    I3C_SingleTrigDlg dlg(record, extras, parent);
    dlg.setWindowTitle(title);
    // Cancel leaves before anything is written: record, set byte, button text and box keep their
    // state.
    if ((run ? run(&dlg) : dlg.exec()) != QDialog::Accepted)
        return;
    std::memcpy(record, dlg.record(), kI3CPacketConditionSize);
    button->setText(i3cPacketConditionText(record));
    set = 1;
    // setChecked() emits toggled but not clicked, so a page slot bound to clicked does not run
    // here.
    box->setChecked(true);
}
