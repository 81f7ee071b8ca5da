#pragma once
// The titled group boxes a declared dialog's column holds its controls in.
#include <QGridLayout>
#include <QVBoxLayout>

#include <functional>
#include <vector>

class QButtonGroup;
class QLabel;
class QRadioButton;
class QWidget;

namespace vqplugin {

struct Setting;

// The grid of the group box titled `title` at the end of `column`, made
// there when the column ends with another.
QGridLayout* leftGroup(QVBoxLayout* column, const char* title, QWidget* parent);
// A row of that grid: `control` after its caption, or across both columns
// without one.
void addGroupRow(QGridLayout* group, QLabel* caption, QWidget* control);
// The row after a grid's last (0 for an empty one).
int nextRow(const QGridLayout* grid);
// Row `row` of a grid: its caption, `control`, and the text `unit` (made
// with `parent`) after it where there is one.
void addUnitRow(QGridLayout* grid, int row, QLabel* caption, QWidget* control, const char* unit,
                QWidget* parent);
// The next cell of a grid of `columns` cells a row.
void addGroupCell(QGridLayout* group, QWidget* control, int columns);
// The choices of radio setting `s` as buttons (made with `parent`, named and
// captioned through `text` as the choices say) of one exclusive group owned
// by `owner`, side by side in the row returned, into `buttons` in the
// choices' order, which is the tab order.
QHBoxLayout* radioChoiceRow(const Setting& s, QWidget* parent, QObject* owner,
                            const std::function<QString(const char*)>& text,
                            std::vector<QRadioButton*>& buttons, QButtonGroup** group = nullptr);

} // namespace vqplugin
