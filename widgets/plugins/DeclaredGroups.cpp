/*
 * Lays out controls in titled group boxes and grids. leftGroup finds or makes the box at a
 * column's end, and addGroupRow and addGroupCell take the next free place from what its grid
 * already holds, so settings that follow each other in a declaration gather in one box without the
 * caller counting rows.
 */
#include "widgets/plugins/DeclaredGroups.h"

#include "engine/plugins/SettingsDeclaration.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <QGroupBox>
#include <QLabel>

namespace vqplugin {

QGridLayout* leftGroup(QVBoxLayout* column, const char* title, QWidget* parent) {
    const QString text = QString::fromUtf8(title);
    const int count = column->count();
    if (count > 0) {
        auto* last = qobject_cast<QGroupBox*>(column->itemAt(count - 1)->widget());
        // The property marks boxes made here, whose layout is a QGridLayout; another box of the
        // same title may have a different one, which the cast would mistake. Only the last item is
        // looked at, so a title that returns after something else gets a second box.
        if (last && last->title() == text && last->property("declaredGroup").toBool())
            return static_cast<QGridLayout*>(last->layout());
    }
    auto* group = new QGroupBox(text, parent);
    group->setProperty("declaredGroup", true);
    auto* grid = new QGridLayout(group);
    column->addWidget(group);
    return grid;
}

int nextRow(const QGridLayout* grid) {
    // An empty grid still counts one row.
    return grid->count() ? grid->rowCount() : 0;
}

void addGroupRow(QGridLayout* group, QLabel* caption, QWidget* control) {
    const int row = nextRow(group);
    if (caption) {
        group->addWidget(caption, row, 0);
        group->addWidget(control, row, 1);
    } else {
        group->addWidget(control, row, 0, 1, 2);
    }
}

void addUnitRow(QGridLayout* grid, int row, QLabel* caption, QWidget* control, const char* unit,
                QWidget* parent) {
    grid->addWidget(caption, row, 0);
    grid->addWidget(control, row, 1);
    if (unit)
        grid->addWidget(new QLabel(QString::fromUtf8(unit), parent), row, 2);
}

void addGroupCell(QGridLayout* group, QWidget* control, int columns) {
    // The item count serves as the cell number, so each cell must hold one item. With 3 columns
    // the fifth control (n = 4) lands in row 1, column 1.
    const int n = group->count();
    group->addWidget(control, n / columns, n % columns);
}

QHBoxLayout* radioChoiceRow(const Setting& s, QWidget* parent, QObject* owner,
                            const std::function<QString(const char*)>& text,
                            std::vector<QRadioButton*>& buttons, QButtonGroup** group) {
    auto* row = new QHBoxLayout;
    // Radio buttons under one parent exclude each other by default; a group for each setting keeps
    // several settings apart.
    auto* exclusive = new QButtonGroup(owner);
    for (int k = 0; k < s.choiceCount; ++k) {
        auto* b = new QRadioButton(text(s.choices[k].text), parent);
        b->setObjectName(QString::fromUtf8(s.choices[k].name));
        exclusive->addButton(b);
        row->addWidget(b);
        buttons.push_back(b);
    }
    if (group)
        *group = exclusive;
    return row;
}

} // namespace vqplugin
