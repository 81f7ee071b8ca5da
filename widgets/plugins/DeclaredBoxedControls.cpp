// The two-column dialog's controls in group boxes of their own, side-by-side
// radio buttons, the right column's controls and the Decimal text boxes.
#include "engine/plugins/SettingsDeclaration.h"
#include "widgets/plugins/DeclaredSettingsDlg.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DeclaredGroups.h"
#include "widgets/plugins/cDoubleInputEdit.h"

#include <QComboBox>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

// Reads a Decimal box's text with a point as the decimal sign, whatever the user's locale. Blank
// text is 0; text that is no number, or not a finite one, becomes NaN, which tells a wrong entry
// from a real 0.
double declaredDecimal(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
}

QString declaredDecimalText(const vqplugin::Setting& s, int32_t value, bool shortest) {
    // Values are stored as integers times the scale: 1250 with scale 1000 is 1.25, shown as
    // "1.250" with three decimals and as "1.25" in the shortest form. A scale of 0 or less counts
    // as 1.
    const double shown = double(value) / double(s.scale > 0 ? s.scale : 1);
    return shortest ? QLocale::c().toString(shown, 'g', 15) : QString::number(shown, 'f', s.decimals);
}

// Only Decimal rows bound to a line edit are tested; a row that has no edit does not make the
// dialog invalid.
bool DeclaredControls::valid() const {
    for (int i = 0; i < m_declaration.count; ++i)
        if (auto* edit = qobject_cast<QLineEdit*>(m_controls[size_t(i)]);
            edit && m_declaration.settings[i].kind == vqplugin::SettingKind::Decimal)
            if (!vqplugin::decimalValid(m_declaration.settings[i], declaredDecimal(edit->text())))
                return false;
    return true;
}

QLineEdit* DeclaredSettingsDlg::addDecimalEdit(int index, QWidget* parent) {
    const vqplugin::Setting& s = m_values.declaration().settings[index];
    auto* edit = named(new cDoubleInputEdit(parent), QString::fromUtf8(s.name ? s.name : ""));
    // The edit is bound here, which is why addBoxedControl() leaves Decimal rows out when it binds
    // at its end.
    m_values.setControl(index, edit);
    connect(edit, &QLineEdit::textChanged, this, [this] { updateOk(); });
    return edit;
}

void DeclaredSettingsDlg::updateOk() {
    if (m_ok)
        m_ok->setEnabled(m_values.valid());
}

// Returns true when the row is dealt with and false when the caller has to lay it out. The special
// cases come first: colours on the left, decimals outside the columns, rows for the caller and
// ungrouped radio buttons. What remains goes into the grid shared by neighbouring rows, so the
// result depends on the order of the calls.
bool DeclaredSettingsDlg::addBoxedControl(int index, QGridLayout* channels, int& channelRow) {
    const vqplugin::Setting& s = m_values.declaration().settings[index];
    if (!m_values.declaration().boxedColumns)
        return false;
    if (s.kind == vqplugin::SettingKind::Colour && m_values.declaration().coloursLeft) {
        // The colour grid is made with the first colour, so a dialog without any gets no empty
        // grid.
        if (!m_leftColours)
            m_leftColours = addColourGrid(m_left);
        CColorPicker* picker = vqplugin::namedColourPicker(this, s.name);
        const int row = vqplugin::nextRow(m_leftColours);
        m_leftColours->addWidget(new QLabel(QString::fromUtf8(s.label ? s.label : ""), this), row, 0);
        m_leftColours->addWidget(picker, row, 1);
        m_values.setControl(index, picker);
        return true;
    }
    // Numbers in the columns take a grid of their own, as the grouped controls do.
    const bool number = s.kind == vqplugin::SettingKind::Number || s.kind == vqplugin::SettingKind::Decimal ||
                        s.kind == vqplugin::SettingKind::Channel;
    // A number needs no group for this: an ungrouped Number in the left column is boxed, an
    // ungrouped Check there is not.
    const bool boxed = (s.group || number) &&
                       (s.slot == vqplugin::SettingSlot::Left || s.slot == vqplugin::SettingSlot::Right);
    const bool right = s.slot == vqplugin::SettingSlot::Right;
    if (s.kind == vqplugin::SettingKind::Decimal && !boxed) {
        if (s.slot != vqplugin::SettingSlot::ChannelBox)
            return true; // the dialog places it (addDecimalEdit)
        channels->addWidget(new QLabel(QString::fromUtf8(s.label ? s.label : ""), this), channelRow, 0);
        // The row counter belongs to the caller and moves on by one, so the next channel row lands
        // below this one.
        channels->addWidget(addDecimalEdit(index, this), channelRow++, 1, 1, 2);
        return true;
    }
    if (!boxed && !(s.radios && s.radiosAcross) && !right) {
        // The caller puts this row into the column itself. Going on with the old grid would place
        // later rows above it.
        if (s.slot == vqplugin::SettingSlot::Left)
            m_groupGrid = nullptr; // what follows starts a box of its own
        return false;
    }
    QVBoxLayout* column = right ? m_right : m_left;
    const QString label = QString::fromUtf8(s.label ? s.label : "");
    const QString name = QString::fromUtf8(s.name ? s.name : "");
    // Radio buttons in a box of their own (titled by their caption), in the
    // column or, with a group, in the group's box.
    const auto radioBox = [&](QWidget* parent) {
        auto* box = new QGroupBox(QString::fromUtf8(s.label ? s.label : ""), parent);
        QBoxLayout* line = s.radiosAcross ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                                          : static_cast<QBoxLayout*>(new QVBoxLayout(box));
        std::vector<QRadioButton*> buttons;
        for (int k = 0; k < s.choiceCount; ++k) {
            // Buttons are collected in the order of the choices, so a button's position is its
            // choice number.
            buttons.push_back(named(new QRadioButton(QString::fromUtf8(s.choices[k].text), box),
                                    QString::fromUtf8(s.choices[k].name)));
            line->addWidget(buttons.back());
        }
        m_values.setRadios(index, std::move(buttons));
        return box;
    };
    if (s.radios && !s.group) {
        column->addWidget(radioBox(this));
        // The radio box stands in the column by itself, so the next row needs a new grid below it
        // to keep the declared order.
        m_groupGrid = nullptr;
        return true;
    }
    // One box for the settings one after the other with its title.
    const bool sameBox =
        m_groupGrid && m_groupColumn == column &&
        (s.group && m_groupTitle ? qstrcmp(m_groupTitle, s.group) == 0 : s.group == m_groupTitle);
    // Rows share a grid only while column and title stay the same. Titles are compared as text if
    // both are set, and two null titles match. Titles A, A, B, A give three boxes, the last A
    // getting one of its own.
    if (!sameBox) {
        // A null or empty title gives a bare grid without a frame.
        if (s.group && *s.group) {
            auto* group = new QGroupBox(QString::fromUtf8(s.group), this);
            m_groupGrid = new QGridLayout(group);
            column->addWidget(group);
        } else {
            m_groupGrid = new QGridLayout;
            column->addLayout(m_groupGrid);
        }
        m_groupTitle = s.group;
        m_groupColumn = column;
    }
    QGridLayout* grid = m_groupGrid;
    // A bare grid has a parent widget only through the layout it was added to, so the dialog
    // stands in when there is none.
    QWidget* parent = grid->parentWidget() ? grid->parentWidget() : this;
    const int row = vqplugin::nextRow(grid);
    if (s.radios) {
        grid->addWidget(radioBox(parent), row, 0, 1, 3);
        return true;
    }
    QWidget* control = nullptr;
    switch (s.kind) {
    case vqplugin::SettingKind::Check:
        control = named(new QCheckBox(label, parent), name);
        grid->addWidget(control, row, 0, 1, 3);
        break;
    case vqplugin::SettingKind::Choice: {
        auto* list = named(new QComboBox(parent), name);
        for (int k = 0; k < s.choiceCount; ++k)
            list->addItem(QString::fromUtf8(s.choices[k].text));
        control = list;
        break;
    }
    case vqplugin::SettingKind::Number: {
        auto* spin = named(new QSpinBox(parent), name);
        // The range is set before any value is shown, because a spin box clamps values to the
        // range it has at that moment.
        spin->setRange(s.minimum, s.maximum);
        control = spin;
        break;
    }
    case vqplugin::SettingKind::Decimal:
        control = addDecimalEdit(index, parent);
        break;
    case vqplugin::SettingKind::Channel: {
        QSpinBox* spin = nullptr;
        QLabel* text = nullptr;
        // Without a text name of its own, the label is named after the setting: "clock" gives
        // "clockLabel". The local array keeps the characters alive during the call below.
        const QByteArray textName =
            s.textName ? QByteArray(s.textName) : QByteArray(s.name) + "Label";
        addChannelRow(grid, row, s.label ? s.label : "", s.name, textName.constData(), &spin, &text);
        // A channel row binds its spin box together with its text label, so it returns before the
        // common binding, which knows one widget only.
        m_values.setControl(index, spin, text);
        return true;
    }
    default:
        return false;
    }
    // A check box carries its own caption and is already in the grid.
    if (s.kind != vqplugin::SettingKind::Check) {
        // A control without a caption fills its row.
        if (s.label) {
            vqplugin::addUnitRow(grid, row, new QLabel(label, parent), control, s.unit, parent);
        } else {
            grid->addWidget(control, row, 0, 1, 3);
        }
    }
    // Decimal edits were bound in addDecimalEdit().
    if (s.kind != vqplugin::SettingKind::Decimal)
        m_values.setControl(index, control);
    return true;
}

// Finds the grid that directly holds a control, and its row there. Without a parent widget or a
// matching grid the result is null and the row stays -1.
QGridLayout* DeclaredSettingsDlg::gridOf(QWidget* control, int* row) {
    *row = -1;
    QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return nullptr;
    // The control's grid: its parent's own, or one nested in the parent's layout.
    QList<QLayout*> layouts;
    if (parent->layout())
        layouts << parent->layout();
    // The list grows during the walk, so the loop uses an index and asks for the size each time.
    // Outer layouts are searched before the ones nested in them.
    for (int i = 0; i < layouts.size(); ++i) {
        QLayout* layout = layouts[i];
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            // indexOf() sees only the grid's own items, not those of nested layouts, which is why
            // these are queued below.
            const int at = grid->indexOf(control);
            if (at >= 0) {
                int column = 0, rows = 0, columns = 0;
                grid->getItemPosition(at, row, &column, &rows, &columns);
                return grid;
            }
        }
        for (int k = 0; k < layout->count(); ++k)
            if (QLayout* inner = layout->itemAt(k)->layout())
                layouts << inner;
    }
    return nullptr;
}

void DeclaredSettingsDlg::insertGridRow(QGridLayout* grid, int row) {
    // Rows move from the bottom up, so each lands in a row already emptied. Inserting at 2 in a
    // grid of four rows moves row 3 to 4, then row 2 to 3, and leaves row 2 free.
    for (int r = grid->rowCount() - 1; r >= row; --r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            QLayoutItem* item = grid->itemAtPosition(r, c);
            if (!item)
                continue;
            int at = grid->indexOf(item->widget()), top = 0, left = 0, rows = 1, columns = 1;
            // Only widgets are moved; nested layouts and spacers stay where they are.
            if (!item->widget() || at < 0)
                continue;
            grid->getItemPosition(at, &top, &left, &rows, &columns);
            // This also leaves a widget in place that starts above the new row and reaches into
            // it. One spanning two columns is met in both cells but moved once.
            if (top != r || left != c)
                continue; // a spanning item, moved from its own cell
            QWidget* w = item->widget();
            grid->removeWidget(w);
            grid->addWidget(w, r + 1, c, rows, columns);
        }
}

// Rebuilds a box with the given widgets, one inner list for each row, filled from column 0. The
// new grid is returned for further rows.
QGridLayout* DeclaredSettingsDlg::rowsInBox(QWidget* box, std::initializer_list<std::initializer_list<QWidget*>> rows) {
    for (const auto& row : rows)
        for (QWidget* w : row) {
            int at = -1;
            // The widgets leave their old grids first, while gridOf() can still find them through
            // their present parents.
            if (QGridLayout* grid = gridOf(w, &at))
                grid->removeWidget(w);
        }
    // A widget takes a new layout only when it has none, so the old one has to go first. Deleting
    // a layout does not delete the widgets it arranged.
    delete box->layout();
    auto* grid = new QGridLayout(box);
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (QWidget* w : row)
            grid->addWidget(w, r, c++);
        ++r;
    }
    return grid;
}
