/*
 * Shared pieces for dialogs and message boxes. promptSaveChanges() builds its box and passes it
 * through execMessageBox(), which relabels the standard buttons, sets the font and runs the box,
 * so both give back the same kind of button code.
 */
#include "widgets/foundation/WidgetHelpers.h"

#include "widgets/foundation/vQMessageBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

int execMessageBox(QMessageBox& box) {
    // The texts are marked here for the translation tools and looked up at each run, so they
    // follow the language installed at that time.
    static const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } texts[] = {{QMessageBox::Cancel, QT_TRANSLATE_NOOP("QMessageBox", "Cancel")},
                 {QMessageBox::No, QT_TRANSLATE_NOOP("QMessageBox", "No")},
                 {QMessageBox::Yes, QT_TRANSLATE_NOOP("QMessageBox", "Yes")},
                 {QMessageBox::Save, QT_TRANSLATE_NOOP("QMessageBox", "Save")},
                 {QMessageBox::Discard, QT_TRANSLATE_NOOP("QMessageBox", "Discard")},
                 {QMessageBox::SaveAll, QT_TRANSLATE_NOOP("QMessageBox", "SaveAll")},
                 {QMessageBox::NoToAll, QT_TRANSLATE_NOOP("QMessageBox", "NoToAll")}};
    for (const auto& t : texts) {
        // button() gives null for a button the box does not have, so one table serves boxes with
        // different sets; a standard button outside the table keeps Qt's text.
        if (QAbstractButton* b = box.button(t.button))
            b->setText(QCoreApplication::translate("QMessageBox", t.text));
    }
    box.setFont(QFont(QStringLiteral("Arial"), 10));
    return vQMessageBox::run(box);
}

int promptSaveChanges() {
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Protocol Analyzer"));
    box.setIcon(QMessageBox::Warning);
    box.setText(QCoreApplication::translate(
        "QMessageBox", "The record has been modified.\n\nDo you want to save your changes?"));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    return execMessageBox(box);
}

// The walk starts at w itself, so a main window passed in is returned at once; a null w gives
// null.
QWidget* findMainWindow(QWidget* w) {
    // The main window carries the name both as object and as accessible name.
    const QString name = QStringLiteral("SXAMainWindow");
    for (; w; w = w->parentWidget()) {
        if (w->objectName() == name || w->accessibleName() == name)
            return w;
    }
    return nullptr;
}

QPushButton* dialogButton(QWidget* parent, const char* name, const QString& text, const char* iconPath) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(80);
    b->setAutoDefault(false);
    if (iconPath)
        b->setIcon(QIcon(QString::fromLatin1(iconPath)));
    return b;
}
