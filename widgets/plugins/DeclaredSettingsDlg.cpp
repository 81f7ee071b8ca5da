/*
 * Builds two kinds of settings dialog from a declaration and moves values between their controls
 * and the record. DeclaredControls is the shared core: it maps a setting's index to its control,
 * radio buttons or channel entry, and turns stored values into shown ones and back. Each dialog's
 * constructor makes the controls, registers them with it and calls showRecord last. Default
 * changes the controls alone; OK takes shownValues, passes them through adjustStored and then
 * stores them, so Cancel has nothing to undo.
 */
#include "widgets/plugins/DeclaredSettingsDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DeclaredEntry.h"
#include "widgets/plugins/DeclaredGroups.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/VqChCEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The vectors are sized to the declaration once, so a setting's index is valid in each of them
// whether or not it has a control. The declaration and the context are not owned.
DeclaredControls::DeclaredControls(const vqplugin::SettingsDeclaration& declaration,
                                   DecodeDataSetting* context)
    : m_declaration(declaration), m_context(context), m_controls(size_t(declaration.count), nullptr),
      m_channelTexts(size_t(declaration.count), nullptr), m_radios(size_t(declaration.count)) {}

void DeclaredControls::setControl(int index, QWidget* control, QLabel* channelText) {
    m_controls[size_t(index)] = control;
    m_channelTexts[size_t(index)] = channelText;
}

// The position in `buttons` is the choice's index, both when showing and when reading, so the
// order must be the declaration's.
void DeclaredControls::setRadios(int index, std::vector<QRadioButton*> buttons) {
    m_radios[size_t(index)] = std::move(buttons);
}

// Used instead of setControl() for a channel that is typed in beside an up-down. The ChannelEntry
// joins the two widgets and is owned here; without a context it is bound to 0 channels.
void DeclaredControls::setEntry(int index, QLineEdit* edit, QSpinBox* upDown) {
    // Sized at the first entry only, so most bookkeeping is skipped for a dialog without one;
    // entry() checks the size for that reason.
    if (m_entries.size() < m_controls.size())
        m_entries.resize(m_controls.size());
    auto e = std::make_unique<ChannelEntry>();
    e->bind(edit, upDown, m_context ? m_context->channelCount : 0, m_context ? m_context->displayFlags : 0);
    m_entries[size_t(index)] = std::move(e);
    m_controls[size_t(index)] = edit;
}

ChannelEntry* DeclaredControls::entry(int index) const {
    return size_t(index) < m_entries.size() ? m_entries[size_t(index)].get() : nullptr;
}

// Finds the value OK would store for one setting. The order of the tests counts: entries, fixed
// values and radios are settled before the control's widget type is asked, and a setting that
// matches nothing gives its default.
int32_t DeclaredControls::shownValue(int index) const {
    const vqplugin::Setting& s = m_declaration.settings[index];
    QWidget* control = m_controls[size_t(index)];
    // Must come first: the control kept for an entry is its line edit, which says nothing about
    // the up-down bound to it.
    if (ChannelEntry* e = entry(index))
        return e->get();
    if (s.kind == vqplugin::SettingKind::Fixed || s.kind == vqplugin::SettingKind::Copy)
        return s.defaultValue;
    if (s.kind == vqplugin::SettingKind::Entry) {
        int32_t value = s.defaultValue;
        // Text that is no number in range gives the default. DeclaredSettingsDlg::accept() refuses
        // such text beforehand, so the default is not stored silently there.
        return control && vqplugin::entryValue(s, vqplugin::entryText(control), &value) ? value : s.defaultValue;
    }
    if (!m_radios[size_t(index)].empty()) {
        const auto& buttons = m_radios[size_t(index)];
        for (size_t k = 0; k < buttons.size(); ++k)
            if (buttons[k]->isChecked())
                return vqplugin::choiceValueOf(s, int(k));
        return 0; // none checked (a stored form that chose none)
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && s.kind == vqplugin::SettingKind::Decimal)
        return vqplugin::decimalStored(s, declaredDecimal(edit->text()));
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return spin->value();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked() ? 1 : 0;
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        const int chosen = vqplugin::selectedIndex(list);
        // A choice is stored as the value its declaration gives it, which need not be its position
        // in the list.
        if (s.kind == vqplugin::SettingKind::Choice)
            return vqplugin::choiceValueOf(s, chosen);
        // Colours and range ends keep the low four bits only: index 15 stays 15, 16 would become
        // 0.
        return s.kind == vqplugin::SettingKind::Colour || s.kind == vqplugin::SettingKind::RangeFrom ||
                       s.kind == vqplugin::SettingKind::RangeTo
                   ? chosen & 0xF
                   : chosen;
    }
    // Reached without a control, or with one of a type not read above.
    return s.defaultValue;
}

// Puts a stored value into the setting's control and is the counterpart of shownValue(). A setting
// without a control is passed over.
void DeclaredControls::showValue(int index, int32_t value) {
    const vqplugin::Setting& s = m_declaration.settings[index];
    // From here on a choice is a position: if the third choice stores 4, then 4 becomes 2, and
    // shownValue() turns 2 back into 4.
    if (s.kind == vqplugin::SettingKind::Choice)
        value = vqplugin::choiceIndexOf(s, value);
    QWidget* control = m_controls[size_t(index)];
    // Returns even without a control, so that an Entry's line edit or list is not taken for
    // another kind below.
    if (s.kind == vqplugin::SettingKind::Entry) {
        if (control)
            vqplugin::showEntry(s, control, value);
        return;
    }
    if (ChannelEntry* e = entry(index)) {
        e->set(value);
    } else if (!m_radios[size_t(index)].empty()) {
        const auto& buttons = m_radios[size_t(index)];
        // A position outside the buttons selects the first: with three buttons, 5 and -1 both
        // become 0.
        const size_t chosen = value >= 0 && size_t(value) < buttons.size() ? size_t(value) : 0;
        for (size_t k = 0; k < buttons.size(); ++k)
            buttons[k]->setChecked(k == chosen);
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        // The range must be set before the value, because a QSpinBox clamps what it is given. With
        // 8 channels it is 0 to 7; with no context or no channels only 0 is left.
        if (s.kind == vqplugin::SettingKind::Channel) {
            const int last = m_context && m_context->channelCount > 0 ? m_context->channelCount - 1 : 0;
            spin->setRange(0, last);
        }
        spin->setValue(value);
        // Written here as well as on a change, since setValue() signals nothing when the value
        // stays the same. It uses the spin box's value, which may have been clamped, so the text
        // and the number agree.
        if (QLabel* text = m_channelTexts[size_t(index)]) {
            char label[32];
            vqplugin::channelLabel(m_context ? m_context->displayFlags : 0, spin->value(), label,
                                   sizeof label);
            text->setText(QString::fromUtf8(label));
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(control); edit && s.kind == vqplugin::SettingKind::Decimal) {
        // The text may differ between a default and a stored value, so the formatter is told which
        // of the two is being shown.
        edit->setText(declaredDecimalText(s, value, m_showingDefaults));
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(value != 0);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        // With blank unknowns, a list of four items shows value 3 as its last item and value 6 as
        // no selection. Colours go through selectIndex() in either case.
        if (m_blankUnknown && s.kind != vqplugin::SettingKind::Colour)
            list->setCurrentIndex(value < list->count() ? value : -1);
        else
            vqplugin::selectIndex(list, value);
    }
}

// Shows the defaults without touching the record. Settings marked keptByDefault are left as their
// controls stand.
void DeclaredControls::showDefaults() {
    // Raised for the loop only, as showValue() reads it for decimals.
    m_showingDefaults = true;
    for (int i = 0; i < m_declaration.count; ++i)
        if (!m_declaration.settings[i].keptByDefault)
            showValue(i, m_declaration.settings[i].defaultValue);
    m_showingDefaults = false;
}

// Shows what the record holds, or the defaults where it holds no stored settings. In that second
// case keptByDefault settings are not shown at all and their controls stay as they were made.
void DeclaredControls::showRecord() {
    if (!vqplugin::hasStoredSettings(m_declaration, m_context)) {
        showDefaults();
        return;
    }
    for (int i = 0; i < m_declaration.count; ++i)
        showValue(i, vqplugin::readSetting(m_declaration.settings[i], m_context));
}

std::vector<int32_t> DeclaredControls::shownValues() const {
    std::vector<int32_t> values(size_t(m_declaration.count));
    for (int i = 0; i < m_declaration.count; ++i)
        values[size_t(i)] = shownValue(i);
    return values;
}

// Looks at Entry settings that have a control; one without a control cannot hold a wrong text and
// does not block OK.
bool DeclaredControls::entriesValid() const {
    for (int i = 0; i < m_declaration.count; ++i) {
        const vqplugin::Setting& s = m_declaration.settings[i];
        QWidget* entry = m_controls[size_t(i)];
        int32_t value = 0;
        if (s.kind == vqplugin::SettingKind::Entry && entry &&
            !vqplugin::entryValue(s, vqplugin::entryText(entry), &value))
            return false;
    }
    return true;
}

// `values` needs one element for each setting, in the declaration's order. Without a context
// nothing is written.
void DeclaredControls::store(const std::vector<int32_t>& values) {
    if (m_context)
        vqplugin::storeSettings(m_declaration, values.data(), true, m_context);
}

// Fills a left and a right column. The controls come first in the declaration's order, then the
// range and the buttons, and the record is shown once everything is bound.
DeclaredSettingsDlg::DeclaredSettingsDlg(DecodeDataSetting* context,
                                         const vqplugin::SettingsDeclaration& declaration, QWidget* parent)
    : PluginSettingsDlg(context, QString::fromUtf8(declaration.title), declaration.iconColours, parent),
      m_values(declaration, context) {
    QGridLayout* channels = channelGroup(declaration.channelHeading);
    if (auto* box = qobject_cast<QGroupBox*>(channels->parentWidget()); box && declaration.channelBox)
        box->setTitle(QString::fromUtf8(declaration.channelBox));
    // Stays null until the first offered colour makes the grid, so a declaration without colours
    // gets no colour section.
    QGridLayout* colours = nullptr;
    int channelRow = 0;
    int colourRow = 0;
    const vqplugin::Setting* from = nullptr;
    const vqplugin::Setting* to = nullptr;
    for (int i = 0; i < declaration.count; ++i) {
        const vqplugin::Setting& s = declaration.settings[i];
        // The two range ends share one group, so they are only noted here and built after the
        // loop, when both captions are known.
        if (s.kind == vqplugin::SettingKind::RangeFrom)
            from = &s;
        else if (s.kind == vqplugin::SettingKind::RangeTo)
            to = &s;
        else
            addControl(i, channels, channelRow, colours, colourRow);
    }
    // A left range has to be added before the stretch below, which pushes what stands above it to
    // the top of the column.
    if (from && to && declaration.rangeLeft) {
        m_left->addLayout(headingRow(2, declaration.rangeHeading ? declaration.rangeHeading : "Range"));
        m_left->addWidget(rangeGroup(from->label, to->label));
    }
    m_left->addStretch();
    // Four endings of the right column: the range already stands on the left, it has a heading of
    // its own, it takes the usual ending, or there is no complete range and only the buttons
    // follow.
    if (from && to && declaration.rangeLeft) {
        m_right->addStretch();
        addButtons();
        // The first item of the end list takes the declaration's wording where it gives one.
        if (to->choiceCount > 0)
            m_to->setItemText(0, QString::fromUtf8(to->choices[0].text));
    } else if (from && to && declaration.rangeHeading) {
        m_right->addLayout(headingRow(2, declaration.rangeHeading));
        m_right->addWidget(rangeGroup(from->label, to->label));
        m_right->addStretch();
        addButtons();
        if (to->choiceCount > 0)
            m_to->setItemText(0, QString::fromUtf8(to->choices[0].text));
    } else if (from && to) {
        endRightColumn(from->label, to->label);
        if (to->choiceCount > 0)
            m_to->setItemText(0, QString::fromUtf8(to->choices[0].text));
    } else {
        m_right->addStretch();
        addButtons();
    }
    // Bound only now, because m_from and m_to are made along with the range group above.
    for (int i = 0; i < declaration.count; ++i) {
        if (&declaration.settings[i] == from)
            m_values.setControl(i, m_from);
        else if (&declaration.settings[i] == to)
            m_values.setControl(i, m_to);
    }
    // Comes after all bindings: a control bound later would keep its initial state, and OK would
    // store that.
    m_values.showRecord();
}

// Makes the control of one setting, places it by its kind and slot, and registers it. `channelRow`
// and `colourRow` are the next free rows of their grids and are advanced here; `colours` is
// created on first need and handed back to the caller.
void DeclaredSettingsDlg::addControl(int index, QGridLayout* channels, int& channelRow, QGridLayout*& colours,
                                     int& colourRow) {
    if (addBoxedControl(index, channels, channelRow))
        return;
    const vqplugin::Setting& s = m_values.declaration().settings[index];
    const QString label = QString::fromUtf8(s.label ? s.label : "");
    const QString name = QString::fromUtf8(s.name ? s.name : "");
    // Nothing is made or bound here, so the setting reads as its default unless a control is bound
    // elsewhere or adjustStored() supplies a value.
    if (s.slot == vqplugin::SettingSlot::Own)
        return;
    switch (s.kind) {
    case vqplugin::SettingKind::Channel: {
        if (s.channelControl == vqplugin::ChannelControl::Entry) {
            QWidget* box = channels->parentWidget();
            auto* edit = named(new VqChCEdit(box), name);
            auto* upDown = named(new QSpinBox(box), QString::fromUtf8(s.textName ? s.textName : ""));
            channels->addWidget(new QLabel(label, box), channelRow, 0);
            channels->addWidget(edit, channelRow, 1);
            channels->addWidget(upDown, channelRow++, 2);
            m_values.setEntry(index, edit, upDown);
            break;
        }
        if (s.channelControl != vqplugin::ChannelControl::UpDown) {
            auto* list = named(new QComboBox(this), name);
            const DecodeDataSetting* c = m_context;
            const bool trimmed = s.channelControl == vqplugin::ChannelControl::TrimmedList;
            // Without a known channel count the trimmed list gets no channels and the plain one
            // gets 1. With 8 channels both start from 8.
            const int count = c && c->channelCount > 0 ? c->channelCount : trimmed ? 0 : 1;
            addChannelItems(list, c ? c->displayFlags : 0, count, trimmed);
            channels->addWidget(new QLabel(label, this), channelRow, 0);
            // Spans two columns, the width an entry takes with its edit and up-down.
            channels->addWidget(list, channelRow++, 1, 1, 2);
            m_values.setControl(index, list);
            break;
        }
        QSpinBox* spin = nullptr;
        QLabel* text = nullptr;
        // Held in a local so that the characters passed below stay valid through the call. A
        // setting named "X" without a text name gets "XLabel".
        const QByteArray textName = s.textName ? QByteArray(s.textName) : QByteArray(s.name) + "Label";
        addChannelRow(channels, channelRow++, s.label, s.name, textName.constData(), &spin, &text);
        m_values.setControl(index, spin, text);
        break;
    }
    case vqplugin::SettingKind::Check: {
        auto* box = named(new QCheckBox(label, this), name);
        // channelRow already points past the last row, so the row this box belongs beside is
        // channelRow - 1: after three rows it is 2. With no row made yet, the box gets a row of
        // its own.
        if (s.slot == vqplugin::SettingSlot::ChannelBox && s.besideRow && channelRow > 0)
            channels->addWidget(box, channelRow - 1, 3);
        else if (s.slot == vqplugin::SettingSlot::ChannelBox)
            channels->addWidget(box, channelRow++, 0, 1, 3);
        else if (s.slot == vqplugin::SettingSlot::RowCaption)
            channels->addWidget(box, channelRow > 0 ? channelRow - 1 : 0, 0); // made last, so it lies on top
        else if (s.slot == vqplugin::SettingSlot::Right)
            m_right->addWidget(box);
        else if (s.group && s.groupColumns > 0)
            vqplugin::addGroupCell(vqplugin::leftGroup(m_left, s.group, this), box, s.groupColumns);
        else if (s.group)
            vqplugin::addGroupRow(vqplugin::leftGroup(m_left, s.group, this), nullptr, box);
        else
            m_left->addWidget(box);
        m_values.setControl(index, box);
        break;
    }
    case vqplugin::SettingKind::Choice:
        // Three forms of a choice follow: radios in a captioned row, radios in a group box titled
        // with the label, and a list.
        if (s.radios && (s.group || s.slot == vqplugin::SettingSlot::LeftRow)) {
            // A captioned row of the group box, the buttons in a holder of
            // their own so that they stay exclusive.
            auto* holder = new QWidget(this);
            QBoxLayout* row = s.radiosAcross ? static_cast<QBoxLayout*>(new QHBoxLayout(holder))
                                             : new QVBoxLayout(holder);
            row->setContentsMargins(0, 0, 0, 0);
            std::vector<QRadioButton*> buttons;
            for (int k = 0; k < s.choiceCount; ++k) {
                buttons.push_back(named(new QRadioButton(QString::fromUtf8(s.choices[k].text), holder),
                                        QString::fromUtf8(s.choices[k].name)));
                row->addWidget(buttons.back());
            }
            // Without a label in a group, the holder spans both columns; in the left grid it is
            // captioned in any case.
            if (s.group) {
                vqplugin::addGroupRow(vqplugin::leftGroup(m_left, s.group, this),
                                      s.label ? new QLabel(label, this) : nullptr, holder);
            } else {
                leftGridRow(); // the grid made
                vqplugin::addGroupRow(m_leftGrid, new QLabel(label, this), holder);
            }
            m_values.setRadios(index, std::move(buttons));
        } else if (s.radios) {
            // The group box is the parent of its buttons, which is what makes them exclude each
            // other and no others.
            auto* group = new QGroupBox(label, this);
            QBoxLayout* column = s.radiosAcross ? static_cast<QBoxLayout*>(new QHBoxLayout(group))
                                                : new QVBoxLayout(group);
            std::vector<QRadioButton*> buttons;
            for (int k = 0; k < s.choiceCount; ++k) {
                buttons.push_back(named(new QRadioButton(QString::fromUtf8(s.choices[k].text), group),
                                        QString::fromUtf8(s.choices[k].name)));
                column->addWidget(buttons.back());
            }
            m_left->addWidget(group);
            m_values.setRadios(index, std::move(buttons));
        } else {
            auto* list = named(new QComboBox(this), name);
            for (int k = 0; k < s.choiceCount; ++k)
                list->addItem(QString::fromUtf8(s.choices[k].text));
            // The slot decides the place: above the channel box, in a titled group of either
            // column, alone or captioned on the left, and in the channel box for anything else.
            if (s.slot == vqplugin::SettingSlot::AboveBox) {
                auto* row = new QHBoxLayout;
                row->addWidget(new QLabel(label, this));
                row->addWidget(list, 1);
                // Inserted at the channel box's own position, which moves the box down by one. A
                // second such setting therefore lands below the first and still above the box.
                m_left->insertLayout(m_left->indexOf(channels->parentWidget()), row);
            } else if ((s.slot == vqplugin::SettingSlot::Left || s.slot == vqplugin::SettingSlot::Right) &&
                       s.group) {
                QVBoxLayout* column = s.slot == vqplugin::SettingSlot::Right ? m_right : m_left;
                vqplugin::addGroupRow(vqplugin::leftGroup(column, s.group, this),
                                      s.label ? new QLabel(label, this) : nullptr, list);
            } else if (s.slot == vqplugin::SettingSlot::Left && !s.label) {
                m_left->addWidget(list); // a list without a caption stands alone
            } else if (s.slot == vqplugin::SettingSlot::Left) {
                const int row = leftGridRow();
                m_leftGrid->addWidget(new QLabel(label, this), row, 0);
                m_leftGrid->addWidget(list, row, 1);
            } else {
                auto* caption = new QLabel(label, this);
                channels->addWidget(caption, channelRow, 0);
                // A unit needs the third column, so the list gives up its second one.
                if (s.unit) {
                    channels->addWidget(list, channelRow, 1);
                    channels->addWidget(new QLabel(QString::fromUtf8(s.unit), this), channelRow, 2);
                } else {
                    channels->addWidget(list, channelRow, 1, 1, 2);
                }
                ++channelRow;
                // Kept in the record as it is, not offered.
                if (s.slot == vqplugin::SettingSlot::None) {
                    caption->hide();
                    list->hide();
                }
            }
            m_values.setControl(index, list);
        }
        break;
    case vqplugin::SettingKind::Number: {
        auto* spin = named(new QSpinBox(this), name);
        // Set before any value is shown, since the spin box clamps: with a range of 0 to 10, a
        // stored 12 shows as 10 and OK stores 10.
        spin->setRange(s.minimum, s.maximum);
        // A step of 0 leaves the spin box's own step of 1.
        if (s.step > 0)
            spin->setSingleStep(s.step);
        if (s.prefix)
            spin->setPrefix(QString::fromUtf8(s.prefix));
        if (s.suffix)
            spin->setSuffix(QString::fromUtf8(s.suffix));
        if (s.textName) {
            // The value as a text before the up-down, the unit after it, in
            // one row of their own.
            auto* holder = new QWidget(this);
            auto* row = new QHBoxLayout(holder);
            row->setContentsMargins(0, 0, 0, 0);
            auto* value = named(new QLabel(holder), QString::fromUtf8(s.textName));
            row->addWidget(value);
            row->addWidget(spin);
            if (s.unit)
                row->addWidget(new QLabel(QString::fromUtf8(s.unit), holder));
            // Needed at the start because valueChanged is silent when the first value shown equals
            // the one the spin box already has.
            value->setText(QString::number(spin->value()));
            // The label is the receiver, so the connection ends with it.
            connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), value,
                    [value](int v) { value->setText(QString::number(v)); });
            auto* caption = new QLabel(label, this);
            if (s.slot == vqplugin::SettingSlot::Left) {
                if (!s.group)
                    leftGridRow(); // the grid made
                // addGroupRow() works out the row itself and needs a grid to ask, hence the call
                // above when there is no group.
                vqplugin::addGroupRow(s.group ? vqplugin::leftGroup(m_left, s.group, this) : m_leftGrid, caption,
                                      holder);
            } else {
                channels->addWidget(caption, channelRow, 0);
                channels->addWidget(holder, channelRow++, 1, 1, 2);
            }
            m_values.setControl(index, spin);
            break;
        }
        if (s.slot == vqplugin::SettingSlot::Left && s.group) {
            vqplugin::addGroupRow(vqplugin::leftGroup(m_left, s.group, this), new QLabel(label, this), spin);
            m_values.setControl(index, spin);
            break;
        }
        if (s.slot == vqplugin::SettingSlot::Left) {
            const int row = leftGridRow();
            vqplugin::addUnitRow(m_leftGrid, row, new QLabel(label, this), spin, s.unit, this);
            m_values.setControl(index, spin);
            break;
        }
        // Any other slot ends in the channel box.
        vqplugin::addUnitRow(channels, channelRow++, new QLabel(label, this), spin, s.unit, this);
        m_values.setControl(index, spin);
        break;
    }
    case vqplugin::SettingKind::Colour: {
        // As with a hidden choice, the picker is bound so that the stored colour goes through OK
        // unchanged in its low four bits.
        if (s.slot == vqplugin::SettingSlot::None) {
            // Kept in the record but not offered.
            CColorPicker* picker = vqplugin::namedColourPicker(this, s.name);
            picker->hide();
            m_values.setControl(index, picker);
            break;
        }
        // The first colour sets up the place for all of them: a titled box where the declaration
        // names one, a plain grid in the right column otherwise. Later colours find `colours` set
        // and only add rows.
        if (!colours && m_values.declaration().colourBox) {
            m_right->addLayout(headingRow(1, "Color"));
            auto* box = new QGroupBox(QString::fromUtf8(m_values.declaration().colourBox), this);
            colours = new QGridLayout(box);
            m_right->addWidget(box);
        }
        if (!colours) {
            colours = addColourGrid(m_right);
            // The caption takes the first row, so the first picker moves to the second.
            if (const char* caption = m_values.declaration().colourCaption)
                colours->addWidget(new QLabel(QString::fromUtf8(caption), this), colourRow++, 0, 1, 2);
        }
        CColorPicker* picker = vqplugin::namedColourPicker(this, s.name);
        colours->addWidget(new QLabel(label, this), colourRow, 0);
        colours->addWidget(picker, colourRow++, 1);
        m_values.setControl(index, picker);
        break;
    }
    case vqplugin::SettingKind::Entry:
        addEntry(index, channels, channelRow);
        break;
    // No widget here: the constructor builds and binds the range ends, and fixed and copied values
    // are taken from the declaration when read.
    case vqplugin::SettingKind::RangeFrom:
    case vqplugin::SettingKind::RangeTo:
    case vqplugin::SettingKind::Fixed:
    case vqplugin::SettingKind::Copy:
    case vqplugin::SettingKind::Decimal:
        break;
    }
}

// Gives the next free row of the left column's captioned grid and makes the grid on the first
// call. The grid stays where it was first added, so a later setting joins it there, above any
// group box added in between.
int DeclaredSettingsDlg::leftGridRow() {
    if (!m_leftGrid) {
        m_leftGrid = new QGridLayout;
        m_left->addLayout(m_leftGrid);
    }
    return vqplugin::nextRow(m_leftGrid);
}

// Places a typed number in a left group, in the left grid or in the channel box, and ties its text
// to the OK button.
void DeclaredSettingsDlg::addEntry(int index, QGridLayout* channels, int& channelRow) {
    const vqplugin::Setting& s = m_values.declaration().settings[index];
    QWidget* edit = vqplugin::makeEntry(s, this);
    auto* label = new QLabel(QString::fromUtf8(s.label ? s.label : ""), this);
    QGridLayout* grid = channels;
    int row = channelRow;
    if (s.slot == vqplugin::SettingSlot::Left && s.group) {
        grid = vqplugin::leftGroup(m_left, s.group, this);
        row = vqplugin::nextRow(grid);
    } else if (s.slot == vqplugin::SettingSlot::Left) {
        // The call comes before m_leftGrid is read, because it may be what creates it.
        row = leftGridRow();
        grid = m_leftGrid;
    } else {
        // Only a row in the channel box counts for the caller; the other two grids work out their
        // next row themselves.
        ++channelRow;
    }
    vqplugin::addUnitRow(grid, row, label, edit, s.unit, this);
    // OK waits for a number in range: none would reach the decoder.
    vqplugin::onEntryChanged(edit, this, [this] {
        // The buttons are made after the controls, so there may be no OK button yet when a text
        // changes.
        if (m_ok)
            m_ok->setEnabled(m_values.entriesValid());
    });
    m_values.setControl(index, edit);
}

// Nothing is stored: the defaults reach the record only through OK.
void DeclaredSettingsDlg::onDefault() {
    m_values.showDefaults();
}

void DeclaredSettingsDlg::accept() {
    if (!m_values.entriesValid() || !m_values.valid())
        return; // OK is disabled then; Return must not slip past it
    std::vector<int32_t> values = m_values.shownValues();
    // The last chance to change the values, after the controls are read and before the record is
    // written.
    adjustStored(values);
    m_values.store(values);
    QDialog::accept();
}

// Builds three sections one under another: the parameters in the first grid, the colours in the
// second, the range in the third, with the buttons below. Declaration and layout are kept by
// reference, and paintEvent() reads the layout again, so both must outlive the dialog.
DeclaredSectionDlg::DeclaredSectionDlg(DecodeDataSetting* context,
                                       const vqplugin::SettingsDeclaration& declaration,
                                       const SectionLayout& layout, const QTranslator* translator,
                                       const char* dialogName, QWidget* parent)
    : PluginRecordDlg(context, QString(), parent), m_declaration(declaration), m_layout(layout),
      m_translator(translator), m_textContext(dialogName), m_values(declaration, context) {
    setObjectName(QLatin1String(dialogName));
    setWindowTitle(sectionText(declaration.title));
    // Must be set before showRecord() at the end, which already shows by this rule.
    m_values.setBlankUnknownChoices(layout.blankUnknownChoices);
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return sectionText(english); };
    QGridLayout* grids[3];
    for (int i = 0; i < 3; ++i) {
        grids[i] = addSection(top, i, m_icons[i], m_captions[i], sectionText(layout.captions[i]),
                              layout.captionIds[i]);
    }
    // A note appears only where the translation differs from the English text, so an untranslated
    // dialog shows none.
    const auto note = [&](QGridLayout* grid, int row, int i) {
        const char* english = layout.notes[i];
        const QString t = english ? sectionText(english) : QString();
        if (!english || t == QString::fromUtf8(english))
            return;
        auto* label = named(new QLabel(t, this), QStringLiteral("note%1").arg(i));
        label->setWordWrap(true);
        grid->addWidget(label, row, 0, 1, 2);
    };
    // Makes a setting's caption and, where the layout gives a nonzero id for it, an object name
    // such as "label12" for id 12.
    const auto caption = [&](int index, const char* english) {
        auto* label = new QLabel(sectionText(english), this);
        if (const int id = layout.labelIds.at(index))
            label->setObjectName(QStringLiteral("label%1").arg(id));
        return label;
    };
    const int channelCount = context && context->channelCount > 0 ? context->channelCount : 0;
    const uint32_t displayFlags = context ? context->displayFlags : 0;

    QGridLayout* params = grids[0];
    // The next free row of the parameter grid; each control that finishes a row advances it.
    int row = 0;
    if (layout.channelCaption)
        params->addWidget(new QLabel(sectionText(layout.channelCaption), this), row++, 0, 1, 2);
    // Made when the first channel needs it, so that all channels of a layout with a channel box
    // share one.
    QGridLayout* box = nullptr;
    int boxRow = 0;
    int colour = 0;
    // Start and end of the range, collected in the loop and filled and placed after it, whichever
    // is declared first.
    QComboBox* rangeLists[2] = {};
    const char* rangeCaptions[2] = {};
    for (int i = 0; i < declaration.count; ++i) {
        const vqplugin::Setting& s = declaration.settings[i];
        const QString name = QString::fromUtf8(s.name ? s.name : "");
        switch (s.kind) {
        // Radios are finished here. A choice shown as a list goes on into the channel case, which
        // fills it from its choices instead of the capture's channels.
        case vqplugin::SettingKind::Choice:
            if (s.radios) {
                std::vector<QRadioButton*> radios;
                QHBoxLayout* buttons = vqplugin::radioChoiceRow(
                    s, this, this, [this](const char* english) { return sectionText(english); }, radios);
                params->addWidget(caption(i, s.label), row, 0);
                params->addLayout(buttons, row++, 1);
                m_values.setRadios(i, std::move(radios));
                break;
            }
            // fall through
        case vqplugin::SettingKind::Channel: {
            auto* list = named(new QComboBox(this), name);
            if (s.kind == vqplugin::SettingKind::Channel)
                addChannelItems(list, displayFlags, channelCount);
            for (int k = 0; k < s.choiceCount; ++k)
                list->addItem(sectionText(s.choices[k].text));
            // A check box before the list may stand as its caption.
            QLabel* label = layout.checkCaption == i ? nullptr : caption(i, s.label);
            if (s.kind == vqplugin::SettingKind::Channel && layout.channelBox) {
                if (!box) {
                    auto* group = new QGroupBox(sectionText(layout.channelBox), this);
                    box = new QGridLayout(group);
                    params->addWidget(group, row++, 0, 1, 2);
                }
                box->addWidget(label, boxRow, 0);
                box->addWidget(list, boxRow++, 1);
            } else {
                if (label)
                    params->addWidget(label, row, 0);
                params->addWidget(list, row++, 1);
            }
            // Hidden but bound, so that the record's value is shown to the list and read back on
            // OK.
            if (s.slot == vqplugin::SettingSlot::None) {
                if (label)
                    label->hide();
                list->hide();
            }
            m_values.setControl(i, list);
            break;
        }
        case vqplugin::SettingKind::Check: {
            auto* check = named(new QCheckBox(sectionText(s.label), this), name);
            // The box takes the caption column and leaves `row` alone, so the next setting's list
            // joins it. With checkCaption = 5, the check box is setting 4 and the list beside it
            // setting 5.
            if (layout.checkCaption == i + 1)
                params->addWidget(check, row, 0);
            else
                params->addWidget(check, row++, 0, 1, 2);
            m_values.setControl(i, check);
            break;
        }
        case vqplugin::SettingKind::Number: {
            auto* spin = named(new QSpinBox(this), name);
            spin->setRange(s.minimum, s.maximum);
            params->addWidget(caption(i, s.label), row, 0);
            params->addWidget(spin, row++, 1);
            m_values.setControl(i, spin);
            break;
        }
        case vqplugin::SettingKind::Colour: {
            const int columns = layout.colourColumns > 0 ? layout.colourColumns : 1;
            auto* picker = named(new CColorPicker(this), name);
            // The picker needs its items before showRecord() can select one of them.
            vqplugin::fillItems(picker);
            // Each colour takes two grid columns, caption and picker. With two colours a row, the
            // fourth (colour = 3) goes to row 1, columns 2 and 3.
            grids[1]->addWidget(caption(i, s.label), colour / columns, (colour % columns) * 2);
            grids[1]->addWidget(picker, colour / columns, (colour % columns) * 2 + 1);
            ++colour;
            m_values.setControl(i, picker);
            break;
        }
        case vqplugin::SettingKind::RangeFrom:
        case vqplugin::SettingKind::RangeTo: {
            const int end = s.kind == vqplugin::SettingKind::RangeTo ? 1 : 0;
            rangeLists[end] = named(new QComboBox(this), name);
            rangeCaptions[end] = s.label;
            m_values.setControl(i, rangeLists[end]);
            break;
        }
        case vqplugin::SettingKind::Fixed:
        case vqplugin::SettingKind::Copy:
        case vqplugin::SettingKind::Entry: // the two-column dialog's alone
        case vqplugin::SettingKind::Decimal:
            break;
        }
    }
    note(params, row, 0);
    // The lists are filled as a pair, so a declaration with only one end gets nothing in this
    // section.
    if (rangeLists[0] && rangeLists[1]) {
        fillRangeEnds(rangeLists[0], rangeLists[1], tr);
        for (int end = 0; end < 2; ++end) {
            auto* label = new QLabel(sectionText(rangeCaptions[end]), this);
            // Either the captions stand in row 0 over the lists in row 1, or each end has its own
            // row with the caption before the list.
            if (layout.rangeOverLists) {
                grids[2]->addWidget(label, 0, end);
                grids[2]->addWidget(rangeLists[end], 1, end);
            } else {
                grids[2]->addWidget(label, end, 0);
                grids[2]->addWidget(rangeLists[end], end, 1);
            }
        }
        // Both arrangements use rows 0 and 1, so row 2 is free.
        note(grids[2], 2, 1);
    }
    addButtons(
        top, m_default, m_okButton, m_cancelButton, tr, [this] { onDefault(); },
        layout.buttonNameSuffix ? layout.buttonNameSuffix : "");
    // Replaces the caption addButtons() gave, so it has to follow that call.
    if (layout.okText)
        m_okButton->setText(sectionText(layout.okText));
    m_values.showRecord();
}

// Looks up a text under the dialog's context. For " Bit" the lookup is made with "Bit" and one
// blank is put before the result. `english` must not be null, as its characters are read at once.
QString DeclaredSectionDlg::sectionText(const char* english) const {
    // Leading blanks (" Bit") stay outside the translated text.
    int lead = 0;
    while (english[lead] == ' ')
        ++lead;
    return QString(lead, QLatin1Char(' ')) +
           vqplugin::translatedText(m_translator, m_textContext, english + lead);
}

void DeclaredSectionDlg::onDefault() {
    m_values.showDefaults();
}

// Writes the record directly and leaves the controls alone, unlike onDefault(), which does the
// opposite.
void DeclaredSectionDlg::loadDefaults() {
    vqplugin::writeDeclaredDefaults(m_declaration, m_context);
}

// Stores without asking entriesValid(): this dialog gives Entry settings no control, so there is
// no typed text to refuse.
void DeclaredSectionDlg::accept() {
    std::vector<int32_t> values = m_values.shownValues();
    adjustStored(values);
    m_values.store(values);
    QDialog::accept();
}

void DeclaredSectionDlg::paintEvent(QPaintEvent* event) {
    // The base painting goes first, so that the rules and icons lie on top of it.
    QDialog::paintEvent(event);
    vqplugin::paintCaptionRules(this, m_captions, m_cancelButton, m_icons, m_layout.iconColours,
                                m_layout.rulesAfterCaptions);
}
