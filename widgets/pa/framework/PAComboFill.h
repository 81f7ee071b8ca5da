#pragma once
// Combo boxes of the settings pages filled from their item lists.
#include <QComboBox>
#include <QStringList>

// The items of a list ended by "NULL", which is not one of them.
inline QStringList paItemsUntilNull(const QStringList& items) {
    const int end = items.indexOf(QStringLiteral("NULL"));
    return end < 0 ? items : QStringList(items.mid(0, end));
}

// Fills box and selects a stored index; one outside the list (a blob from a
// file) shows the first item, so OK never stores -1.
inline void paFillCombo(QComboBox* box, const QStringList& items, int index) {
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(index >= 0 && index < items.size() ? index : 0);
}

// The selected index, 0 for none.
inline int paComboIndex(const QComboBox* box) {
    return qMax(0, box->currentIndex());
}
