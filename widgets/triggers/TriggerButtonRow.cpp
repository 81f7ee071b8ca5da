/*
 * Creates three parented buttons, hands them back through the pointer arguments and leaves their
 * clicked signals unconnected, so wiring them is up to the caller.
 */
#include "widgets/triggers/TriggerButtonRow.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

QHBoxLayout* makeTriggerButtonRow(QWidget* dialog, QPushButton** defaultButton, QPushButton** okButton,
                                  QPushButton** cancelButton, bool smallIcons) {
    // The layout is created without a parent, so the caller must add it to one.
    auto* row = new QHBoxLayout;
    *defaultButton = new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_DEFAULT.png")),
                                     QWidget::tr("Default"), dialog);
    *okButton =
        new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")), QWidget::tr("OK"), dialog);
    *cancelButton = new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")),
                                    QWidget::tr("Cancel"), dialog);
    if (smallIcons) {
        (*okButton)->setIconSize(QSize(12, 12));
        (*cancelButton)->setIconSize(QSize(12, 12));
    }
    row->addWidget(*defaultButton);
    // The stretch absorbs the spare width, which pins Default to one edge and the other two to the
    // opposite one.
    row->addStretch();
    row->addWidget(*okButton);
    row->addWidget(*cancelButton);
    return row;
}
