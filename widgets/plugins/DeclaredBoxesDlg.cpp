/*
 * Builds a settings dialog from two tables, a declaration of settings and a layout of boxes and
 * places, and moves values between its controls and the plugin's record. Ordinary controls are
 * handed to m_values, which shows, reads and stores them; typed entries, inverted flags and
 * out-of-range radio values are handled here, around it. showRecord and onDefault fill the
 * controls, a change signal leads to refreshControls, which decides what is enabled and whether OK
 * is, and accept reads the controls back and stores them. Control, row and radio vectors are
 * indexed by setting, grids and pictures by box, so both tables must keep their order while the
 * dialog lives.
 */
#include "widgets/plugins/DeclaredBoxesDlg.h"
#include "widgets/plugins/DeclaredGroups.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsBoxLayout.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DialogSections.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Returns the widget it was given so that creation and naming fit in one expression; a null name
// leaves the object name unset.
template <class T> T* boxNamed(T* w, const char* name) {
    if (name)
        w->setObjectName(QString::fromUtf8(name));
    return w;
}

// A number that comes with choices becomes an editable list: the choices are suggestions and the
// text is the value. m_values is not given such a control, so showValue, shownValues and
// refreshControls each ask this first.
bool isTypedNumber(const vqplugin::Setting& s) {
    return s.kind == vqplugin::SettingKind::Number && s.choiceCount > 0;
}

} // namespace

// Works in passes that depend on each other: boxes first, because settings are put into their
// grids, then the controls, then the range lists, which need both ends to exist, and the buttons
// last. No record value is shown here; that is left to showRecord.
DeclaredBoxesDlg::DeclaredBoxesDlg(DecodeDataSetting* context,
                                   const vqplugin::SettingsDeclaration& declaration,
                                   const vqplugin::SettingBoxLayout& layout, QWidget* parent,
                                   const QTranslator* translator, const char* textContext)
    : PluginRecordDlg(context, QString(), parent), m_values(declaration, context), m_declaration(declaration),
      m_layout(layout), m_translator(translator), m_textContext(textContext ? textContext : ""),
      m_controls(size_t(declaration.count), nullptr), m_grids(size_t(layout.boxCount), nullptr),
      m_pictures(size_t(layout.boxCount), nullptr), m_rows(size_t(declaration.count), -1),
      m_channelTexts(size_t(declaration.count), nullptr), m_radioGroups(size_t(declaration.count), nullptr) {
    setWindowTitle(text(declaration.title));
    auto* top = new QVBoxLayout(this);
    // When stacked, both columns are the top layout itself, so code that picks a column needs no
    // special case.
    QVBoxLayout* columns[2] = {top, top};
    if (!layout.stacked) {
        auto* columnsRow = new QHBoxLayout;
        top->addLayout(columnsRow);
        columns[0] = new QVBoxLayout;
        columns[1] = new QVBoxLayout;
        columnsRow->addLayout(columns[0]);
        columnsRow->addLayout(columns[1]);
    }
    m_columns[0] = columns[0];
    m_columns[1] = columns[1];
    m_values.setBlankUnknownChoices(layout.blankUnknownChoices);
    // A box's rows start right of a picture inside it, else at its left edge.
    std::vector<int> firstCells(size_t(layout.boxCount), 0);
    // nextRow is the next free grid row of each box. firstRow is where its settings begin, below a
    // heading if it has one, and explicit place rows count from there.
    std::vector<int> nextRow(size_t(layout.boxCount), 0);
    std::vector<int> firstRow(size_t(layout.boxCount), 0);
    int sections = 0;
    for (int b = 0; b < layout.boxCount; ++b) {
        const vqplugin::SettingBox& box = layout.boxes[b];
        // Column 2 means the full width: the box goes into the top layout, below the row that
        // holds both columns. When stacked, the three choices are the same layout.
        QVBoxLayout* column = box.column == 2 ? top : columns[box.column ? 1 : 0];
        if (box.captionId) {
            QLabel* caption = nullptr;
            QWidget* icon = nullptr;
            QGridLayout* sectionGrid =
                addSection(column, sections++, icon, caption, text(box.title), box.captionId);
            m_sectionIcons.push_back(icon);
            m_sectionCaptions.push_back(caption);
            if (box.innerBox) {
                auto* group = new QGroupBox(text(box.innerBox), this);
                m_grids[size_t(b)] = new QGridLayout(group);
                sectionGrid->addWidget(group, 0, 0);
            } else {
                m_grids[size_t(b)] = sectionGrid;
            }
            // The heading takes row 0 and moves nextRow to 1, so a setting placed at row 0 of this
            // box lands in grid row 1.
            if (box.heading)
                m_grids[size_t(b)]->addWidget(new QLabel(text(box.heading), this), nextRow[size_t(b)]++, 0, 1,
                                              4);
            firstRow[size_t(b)] = nextRow[size_t(b)];
            continue;
        }
        auto* group = new QGroupBox(text(box.title), this);
        QGridLayout* grid = m_grids[size_t(b)] = new QGridLayout(group);
        firstCells[size_t(b)] = box.picture && !layout.stacked ? 1 : 0;
        if (box.picture) {
            // When stacked, the picture is a child of the dialog and sits above its group.
            // paintEvent draws at the picture's geometry, which is then already in dialog
            // coordinates.
            QWidget* picture =
                boxNamed(new QWidget(layout.stacked ? static_cast<QWidget*>(this) : group), box.picture);
            picture->setFixedSize(32, 32);
            m_pictures[size_t(b)] = picture;
            if (layout.stacked)
                top->addWidget(picture);
            else
                grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
        }
        if (box.heading)
            grid->addWidget(new QLabel(text(box.heading), group), nextRow[size_t(b)]++, firstCells[size_t(b)],
                            1, 4);
        firstRow[size_t(b)] = nextRow[size_t(b)];
        // A box can only be nested in one with a lower index, since the outer grid must already
        // exist. Any other inBox value puts the group into its column instead.
        if (box.inBox >= 0 && box.inBox < b)
            m_grids[size_t(box.inBox)]->addWidget(group, box.row, box.cell, 1, box.span);
        else
            column->addWidget(group);
    }

    QComboBox* rangeEnds[2] = {};
    // A check box flagged kBoxCaptionOfNext is held here rather than laid out, until the next
    // Channel setting takes it as its caption.
    QCheckBox* pendingCaption = nullptr;
    const int channelCount = context && context->channelCount > 0 ? context->channelCount : 0;
    const uint32_t displayFlags = context ? context->displayFlags : 0;
    for (int i = 0; i < declaration.count; ++i) {
        const vqplugin::Setting& s = declaration.settings[i];
        const vqplugin::SettingBoxPlace& place = layout.places[i];
        const bool inBox = place.box >= 0 && place.box < layout.boxCount;
        QGridLayout* grid = inBox ? m_grids[size_t(place.box)] : nullptr;
        QWidget* parentWidget = grid ? grid->parentWidget() : this;
        int& next = nextRow[size_t(inBox ? place.box : 0)];
        const bool placed = place.row >= 0;
        // An explicit row is relative to the box's first setting row, so with a heading in row 0 a
        // place row of 2 becomes grid row 3. A negative place row takes the next free one.
        const int row = placed && inBox ? firstRow[size_t(place.box)] + place.row : next;
        const int cell = (inBox ? firstCells[size_t(place.box)] : 0) + (place.cell >= 0 ? place.cell : 0);
        const bool above = (place.flags & vqplugin::kBoxCaptionAbove) != 0;
        const QString label = text(s.label);
        QWidget* caption = nullptr;
        QWidget* shown = nullptr;
        QLabel* channelTextLabel = nullptr;
        switch (s.kind) {
        case vqplugin::SettingKind::Channel: {
            caption = pendingCaption ? static_cast<QWidget*>(pendingCaption)
                                     : boxNamed(new QLabel(label, parentWidget), place.captionName);
            pendingCaption = nullptr;
            // A list shows the channel names itself, at most 256 of them. The spin box shows a
            // number, so it gets a label beside it, which refreshControls rewrites whenever the
            // value changes.
            if (s.channelControl != vqplugin::ChannelControl::UpDown) {
                auto* list = boxNamed(new QComboBox(parentWidget), s.name);
                addChannelItems(list, displayFlags, channelCount < 256 ? channelCount : 256,
                                s.channelControl == vqplugin::ChannelControl::TrimmedList);
                if (grid) {
                    grid->addWidget(caption, row, cell);
                    grid->addWidget(list, row, cell + 1);
                }
                shown = list;
            } else {
                channelTextLabel = boxNamed(new QLabel(parentWidget), place.channelTextName);
                auto* spin = boxNamed(new QSpinBox(parentWidget), s.name);
                if (grid) {
                    grid->addWidget(caption, row, cell);
                    grid->addWidget(channelTextLabel, row, cell + 1);
                    grid->addWidget(spin, row, cell + 2);
                }
                m_channelTexts[size_t(i)] = channelTextLabel;
                connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                        [this] { refreshControls(); });
                shown = spin;
            }
            m_values.setControl(i, shown, channelTextLabel);
            break;
        }
        case vqplugin::SettingKind::Check: {
            auto* check = boxNamed(new QCheckBox(label, parentWidget), s.name);
            m_values.setControl(i, check);
            shown = check;
            connect(check, &QCheckBox::toggled, this, [this] { refreshControls(); });
            if (place.flags & vqplugin::kBoxCaptionOfNext)
                pendingCaption = check;
            else if (grid)
                grid->addWidget(check, row, cell, 1, placed ? 1 : 3);
            else
                columns[place.column ? 1 : 0]->addWidget(check);
            break;
        }
        case vqplugin::SettingKind::Choice:
            if (s.radios) {
                // A row of radio buttons, the first control of the group in the tab order.
                std::vector<QRadioButton*> buttons;
                QButtonGroup* group = nullptr;
                QHBoxLayout* buttonsRow = vqplugin::radioChoiceRow(
                    s, parentWidget, this, [this](const char* english) { return text(english); }, buttons,
                    &group);
                if (grid)
                    grid->addLayout(buttonsRow, row, cell, 1, 4);
                else
                    columns[place.column ? 1 : 0]->addLayout(buttonsRow);
                // The group is kept besides the buttons because showValue needs it to clear the
                // whole row when a stored value matches no button.
                m_radioGroups[size_t(i)] = group;
                shown = buttons.empty() ? nullptr : buttons.front();
                m_values.setRadios(i, std::move(buttons));
                break;
            }
            // fall through
        case vqplugin::SettingKind::RangeFrom:
        case vqplugin::SettingKind::RangeTo:
        case vqplugin::SettingKind::Colour:
        case vqplugin::SettingKind::Number: {
            if (s.label)
                caption = boxNamed(new QLabel(label, parentWidget), place.captionName);
            QWidget* value = nullptr;
            // The order of these branches matters: a place with its own parser gets a plain line
            // edit even for a colour or a choice, unless the setting is a typed number, which
            // keeps its list. Neither of these text entries is registered with m_values.
            if (place.parse && !isTypedNumber(s)) {
                auto* edit = boxNamed(new QLineEdit(parentWidget), s.name);
                connect(edit, &QLineEdit::textChanged, this, [this] { refreshControls(); });
                value = edit;
            } else if (s.kind == vqplugin::SettingKind::Colour) {
                value = vqplugin::namedColourPicker(parentWidget, s.name);
                m_values.setControl(i, value);
            } else if (isTypedNumber(s)) {
                // Shown and read here: the declared controls read a list's index.
                auto* list = boxNamed(new QComboBox(parentWidget), s.name);
                list->setEditable(true);
                // The items go in before the signal is connected, because the first item added to
                // an editable list changes its text and would call refreshControls in the middle
                // of construction.
                for (int k = 0; k < s.choiceCount; ++k)
                    list->addItem(QString::fromUtf8(s.choices[k].text));
                connect(list, &QComboBox::editTextChanged, this, [this] { refreshControls(); });
                value = list;
            } else if (s.kind == vqplugin::SettingKind::Number) {
                auto* spin = boxNamed(new QSpinBox(parentWidget), s.name);
                spin->setRange(s.minimum, s.maximum);
                if (s.unit)
                    spin->setSuffix(QLatin1Char(' ') + text(s.unit));
                value = spin;
                m_values.setControl(i, value);
            } else {
                auto* list = boxNamed(new QComboBox(parentWidget), s.name);
                // The kind is part of the loop condition so that range ends stay empty here; their
                // items come after every control has been made.
                for (int k = 0; k < s.choiceCount && s.kind == vqplugin::SettingKind::Choice; ++k)
                    list->addItem(text(s.choices[k].text));
                if (s.kind != vqplugin::SettingKind::Choice)
                    rangeEnds[s.kind == vqplugin::SettingKind::RangeTo ? 1 : 0] = list;
                value = list;
                m_values.setControl(i, value);
            }
            if (grid && caption && above) {
                grid->addWidget(caption, row, cell);
                grid->addWidget(value, row + 1, cell);
            } else if (grid && caption) {
                grid->addWidget(caption, row, cell);
                grid->addWidget(value, row, cell + 1);
            } else if (grid) {
                grid->addWidget(value, row, cell, 1, 2);
            } else {
                auto* line = new QHBoxLayout;
                if (caption)
                    line->addWidget(caption);
                line->addWidget(value);
                columns[place.column ? 1 : 0]->addLayout(line);
            }
            shown = value;
            break;
        }
        case vqplugin::SettingKind::Fixed:
        case vqplugin::SettingKind::Copy:
            break;
        }
        m_controls[size_t(i)] = shown;
        m_rows[size_t(i)] = row;
        // Advances the box's next free row. An unplaced control at row 3 moves it to 4, or to 5
        // with kBoxRowFree. A placed one only pushes it forward: at row 2 with the caption above,
        // rows 2 and 3 are taken and next becomes 4, unless it was already past 3.
        if (!inBox || !shown || (place.flags & vqplugin::kBoxCaptionOfNext))
            ; // no row of its own
        else if (!placed)
            next = row + 1 + ((place.flags & vqplugin::kBoxRowFree) ? 1 : 0);
        else if (next <= row + (above ? 1 : 0))
            next = row + (above ? 2 : 1);
        // A setting without a slot keeps its control, hidden together with its caption and channel
        // text, so it still takes part in reading, enabling and validation.
        if (s.slot == vqplugin::SettingSlot::None && shown) {
            shown->hide();
            if (caption)
                caption->hide();
            if (channelTextLabel)
                channelTextLabel->hide();
        }
    }
    // A list without a selection keeps OK disabled.
    for (QWidget* w : m_controls)
        if (auto* list = qobject_cast<QComboBox*>(w);
            list && layout.blankUnknownChoices && !list->isEditable())
            connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    [this] { refreshControls(); });
    if (!layout.stacked) {
        columns[0]->addStretch();
        columns[1]->addStretch();
    }
    for (int i = 0; i < declaration.count; ++i) {
        // A range end with its own items.
        const vqplugin::Setting& s = declaration.settings[i];
        auto* list = qobject_cast<QComboBox*>(control(i));
        if (list && s.choiceCount > 1 &&
            (s.kind == vqplugin::SettingKind::RangeFrom || s.kind == vqplugin::SettingKind::RangeTo)) {
            // Clearing the slot keeps fillRangeEnds from adding the common items to a list that
            // has its own. The common fill below runs only when both slots are still set.
            rangeEnds[s.kind == vqplugin::SettingKind::RangeTo ? 1 : 0] = nullptr;
            for (int k = 0; k < s.choiceCount; ++k)
                list->addItem(text(s.choices[k].text));
        }
    }
    if (rangeEnds[0] && rangeEnds[1])
        fillRangeEnds(rangeEnds[0], rangeEnds[1], [this](const char* english) { return text(english); });
    // Without a "Default" button the row is built here, with OK as the default button and accept
    // and reject connected by hand. Otherwise addButtons makes the three buttons and gets
    // onDefault as a callback.
    if (layout.noDefaultButton) {
        const QString suffix = QString::fromUtf8(layout.buttonSuffix ? layout.buttonSuffix : "");
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        m_ok = named(new QPushButton(text("OK"), this), QStringLiteral("ok") + suffix);
        m_cancel = named(new QPushButton(text("Cancel"), this), QStringLiteral("cancel") + suffix);
        m_ok->setDefault(true);
        buttons->addWidget(m_ok);
        buttons->addWidget(m_cancel);
        if (layout.buttonSpacing > 0)
            top->addSpacing(layout.buttonSpacing);
        top->addLayout(buttons);
        connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
        connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    } else {
        addButtons(
            top, m_default, m_ok, m_cancel, [this](const char* english) { return text(english); },
            [this] { onDefault(); }, layout.buttonSuffix ? layout.buttonSuffix : "", layout.buttonSpacing);
    }
}

// Null gives an empty string, so optional titles and labels can be passed without a check.
QString DeclaredBoxesDlg::text(const char* english) const {
    return english ? vqplugin::translatedText(m_translator, m_textContext, english) : QString();
}

// Reads a text entry and returns whether it holds a usable value. A place's own parser decides
// alone, and the setting's minimum and maximum are not applied to its result.
bool DeclaredBoxesDlg::typedValue(int index, int32_t* value) const {
    const vqplugin::Setting& s = m_declaration.settings[index];
    if (const auto parse = m_layout.places[index].parse) {
        QString typed;
        if (auto* edit = qobject_cast<QLineEdit*>(control(index)))
            typed = edit->text();
        else if (auto* list = qobject_cast<QComboBox*>(control(index)))
            typed = list->currentText();
        *value = 0;
        return parse(typed.toUtf8().constData(), value);
    }
    auto* list = qobject_cast<QComboBox*>(control(index));
    bool ok = false;
    const qlonglong v = list ? list->currentText().trimmed().toLongLong(&ok) : 0;
    // The range is tested on the 64-bit number before it is narrowed, so a huge entry cannot wrap
    // into range. With limits 1 to 100, " 25 " gives 25, while "250" or an empty text gives 0 and
    // false.
    ok = ok && v >= s.minimum && v <= s.maximum;
    *value = ok ? int32_t(v) : 0;
    return ok;
}

// Counterpart of shownValues for one setting. The order is fixed: a radio value without a button
// first, then parsed text, then inversion, then typed numbers, and what remains goes to m_values.
void DeclaredBoxesDlg::showValue(int index, int32_t value) {
    const vqplugin::SettingBoxPlace& place = m_layout.places[index];
    // With three buttons the values 0 to 2 pass on to the code below, while -1 or 3 ends here.
    // Exclusivity has to be lifted for the moment, because an exclusive group does not let its
    // checked button be unchecked.
    if (QButtonGroup* group = m_radioGroups[size_t(index)];
        group && (value < 0 || value >= int32_t(group->buttons().size()))) {
        // A stored value without its button checks none.
        group->setExclusive(false);
        for (QAbstractButton* b : group->buttons())
            b->setChecked(false);
        group->setExclusive(true);
        return;
    }
    if (place.parse) {
        char shown[64] = {};
        if (place.format)
            place.format(value, shown, int(sizeof shown));
        else
            snprintf(shown, sizeof shown, "%d", int(value));
        const QString text = QString::fromUtf8(shown);
        auto* list = qobject_cast<QComboBox*>(control(index));
        // With kBoxSelectTypedItem a text equal to a list item selects that item, so the current
        // index follows too. Without the flag or a match, just the edit text is set.
        const int item = list && (place.flags & vqplugin::kBoxSelectTypedItem) ? list->findText(text) : -1;
        if (auto* edit = qobject_cast<QLineEdit*>(control(index)))
            edit->setText(text);
        else if (item >= 0)
            list->setCurrentIndex(item);
        else if (list)
            list->setEditText(text);
        return;
    }
    // The control shows the opposite of the record, and shownValues turns it back: a stored 1 is
    // shown as 0 and read as 1 again. A nonzero value other than 1 comes back as 1.
    if (place.flags & vqplugin::kBoxInverted)
        value = value ? 0 : 1;
    if (isTypedNumber(m_declaration.settings[index])) {
        if (auto* list = qobject_cast<QComboBox*>(control(index)))
            list->setEditText(QString::number(value));
        return;
    }
    m_values.showValue(index, value);
}

// Starts from what m_values reads and then replaces the entries it does not know. The result of
// typedValue is ignored here; it is refreshControls that keeps OK disabled while an enabled entry
// cannot be read.
std::vector<int32_t> DeclaredBoxesDlg::shownValues() const {
    std::vector<int32_t> values = m_values.shownValues();
    for (int i = 0; i < m_declaration.count; ++i)
        if (isTypedNumber(m_declaration.settings[i]) || m_layout.places[i].parse)
            typedValue(i, &values[size_t(i)]);
        else if (m_layout.places[i].flags & vqplugin::kBoxInverted)
            values[size_t(i)] = values[size_t(i)] ? 0 : 1;
    return values;
}

void DeclaredBoxesDlg::showRecord() {
    // Taken once, before the storedAtOpen writes below, so that those writes cannot make the
    // record count as stored further down.
    const bool stored = vqplugin::hasStoredSettings(m_declaration, m_context);
    // A layout that stores its defaults at once shows what the record holds
    // before "Default" replaces it (the controls Default keeps show that).
    if (m_context && !stored)
        for (int i = 0; i < m_declaration.count; ++i)
            if (m_layout.places[i].storedAtOpen)
                vqplugin::storeSetting(m_declaration.settings[i], m_declaration.settings[i].defaultValue,
                                       m_context);
    if (m_context && (stored || m_layout.defaultStores || m_layout.showUnstored))
        for (int i = 0; i < m_declaration.count; ++i)
            showValue(i, vqplugin::readSetting(m_declaration.settings[i], m_context));
    // An unstored record ends with the defaults on show, and onDefault refreshes the controls
    // itself. The values shown just above matter in this case for settings with kBoxKeepOnDefault,
    // which keep them.
    if (!stored && !m_layout.showUnstored) {
        onDefault();
        return;
    }
    refreshControls();
}

void DeclaredBoxesDlg::onDefault() {
    // The snapshot is taken before the first default is shown, because showing a value can set off
    // signals and change what other controls hold.
    const std::vector<int32_t> kept = shownValues();
    for (int i = 0; i < m_declaration.count; ++i) {
        const vqplugin::Setting& s = m_declaration.settings[i];
        const uint16_t flags = m_layout.places[i].flags;
        showValue(i, (flags & vqplugin::kBoxKeepOnDefault) ? kept[size_t(i)] : s.defaultValue);
        // Defaults stored here and below reach the record at once, without waiting for OK. When
        // the layout stores its defaults as a whole, the single write is skipped, as
        // writeDeclaredDefaults takes over.
        if ((flags & vqplugin::kBoxDefaultStores) && !m_layout.defaultStores)
            vqplugin::storeSetting(s, s.defaultValue, m_context);
    }
    if (m_layout.defaultStores && m_context)
        vqplugin::writeDeclaredDefaults(m_declaration, m_context);
    refreshControls();
}

// enabledBy is a setting's index plus one, and its sign is the state wanted: 3 enables this
// setting while the check box of setting 2 is checked, -3 while it is unchecked. Zero, an index
// past the end or a control that is not a check box means enabled.
bool DeclaredBoxesDlg::enabledByPlace(int index) const {
    const int by = m_layout.places[index].enabledBy;
    const int check = (by > 0 ? by : -by) - 1;
    if (by == 0 || check >= m_declaration.count)
        return true;
    auto* box = qobject_cast<QCheckBox*>(control(check));
    return !box || box->isChecked() == (by > 0);
}

// Recomputes everything from the current controls on each change, so it can be called at any time
// and in any order. Settings without a control, such as Fixed and Copy, are skipped.
void DeclaredBoxesDlg::refreshControls() {
    const int channels = m_context ? m_context->channelCount : 0;
    const uint32_t displayFlags = m_context ? m_context->displayFlags : 0;
    m_runFits = true;
    bool valid = true;
    for (int i = 0; i < m_declaration.count; ++i) {
        const vqplugin::Setting& s = m_declaration.settings[i];
        QWidget* w = control(i);
        if (!w)
            continue;
        bool enabled = enabledByPlace(i);
        // The check box that serves as this control's caption also switches it, in addition to
        // enabledBy; both must agree.
        if (i > 0 && (m_layout.places[i - 1].flags & vqplugin::kBoxCaptionOfNext))
            if (auto* check = qobject_cast<QCheckBox*>(control(i - 1)))
                enabled = enabled && check->isChecked();
        w->setEnabled(enabled);
        int32_t typed = 0;
        // A disabled entry is not checked, so unreadable text in it does not hold back OK.
        if ((isTypedNumber(s) || m_layout.places[i].parse) && enabled && !typedValue(i, &typed))
            valid = false;
        if (m_layout.blankUnknownChoices && !isTypedNumber(s))
            if (auto* list = qobject_cast<QComboBox*>(w); list && list->currentIndex() < 0)
                valid = false;
        auto* spin = qobject_cast<QSpinBox*>(w);
        if (s.kind != vqplugin::SettingKind::Channel || !spin)
            continue;
        // For a Channel, maximum is the number of further channels the run needs after the first.
        // With 32 channels and a maximum of 3 the last start is 28, covering 28 to 31. With 3
        // channels the range shrinks to 0 and the run does not fit, which disables OK.
        if (s.maximum > 0) {
            // Room for the run's other lines above it.
            const int last = channels > s.maximum ? channels - 1 - s.maximum : 0;
            if (spin->maximum() != last) {
                // A smaller range can clamp the value and emit valueChanged, which would enter
                // this method again. The label below reads the value after clamping, so nothing is
                // lost by blocking it.
                const QSignalBlocker block(spin);
                spin->setRange(0, last);
            }
            m_runFits = m_runFits && channels > s.maximum;
        }
        if (QLabel* label = m_channelTexts[size_t(i)]) {
            char name[32];
            if (m_layout.places[i].flags & vqplugin::kBoxSimpleChannelText)
                vqplugin::channelLabelSimple(displayFlags, spin->value() & 0xFFFF, name, sizeof name);
            else
                vqplugin::channelLabel(displayFlags, spin->value(), name, sizeof name);
            const QString shown = QString::fromUtf8(name);
            label->setText((m_layout.places[i].flags & vqplugin::kBoxTrimmedChannelText) ? shown.trimmed()
                                                                                         : shown);
        }
    }
    // Signals connected in the constructor can bring control here before the buttons are made, for
    // example when range lists receive their first items.
    if (m_ok)
        m_ok->setEnabled(m_runFits && valid);
    // Called last, when the enabled states, the channel texts and OK are already up to date.
    controlsChanged();
}

void DeclaredBoxesDlg::accept() {
    if (m_ok && !m_ok->isEnabled())
        return; // a run of channels has no place, or a number is none
    // The values are read once and adjusted before anything is stored, so m_values, the loop below
    // and storeHook all work from the same numbers.
    std::vector<int32_t> values = shownValues();
    adjustStored(values);
    m_values.store(values);
    if (m_context) {
        for (int i = 0; i < m_declaration.count; ++i) {
            const vqplugin::Setting& s = m_declaration.settings[i];
            const vqplugin::SettingBoxPlace& place = m_layout.places[i];
            // This loop handles settings marked kWrittenByHook that also depend on a check box.
            // While disabled, such a setting is not written here unless kBoxStoredWhileDisabled is
            // set, and a typed entry must also be readable.
            if (!(s.writtenBy & vqplugin::kWrittenByHook) || !place.enabledBy)
                continue;
            int32_t typed = 0;
            const bool typedEntry = isTypedNumber(s) || place.parse;
            if ((enabledByPlace(i) || (place.flags & vqplugin::kBoxStoredWhileDisabled)) &&
                (!typedEntry || typedValue(i, &typed)))
                vqplugin::storeSetting(s, values[size_t(i)], m_context);
        }
        // Runs after the stores above, so it finds their results in the record.
        storeHook(values);
    }
    QDialog::accept();
}

void DeclaredBoxesDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_layout.stacked) {
        QPainter p(this);
        // Each colour starts as its own position and is replaced by the index of the matching
        // picker, in declaration order and for four pickers at most. Pickers at 5 and at no
        // selection give 5, 1, 2, 3.
        int colours[4] = {0, 1, 2, 3};
        int found = 0;
        for (int i = 0; i < m_declaration.count && found < 4; ++i)
            if (m_declaration.settings[i].kind == vqplugin::SettingKind::Colour)
                if (auto* picker = qobject_cast<QComboBox*>(control(i))) {
                    colours[found] = picker->currentIndex() < 0 ? found : picker->currentIndex();
                    ++found;
                }
        for (size_t b = 0; b < m_pictures.size(); ++b) {
            if (!m_pictures[b])
                continue;
            const QRect r = m_pictures[b]->geometry();
            // The icon follows the box index, not the number of pictures drawn so far, so a box
            // without a picture still uses up its turn. The rule runs from 6 pixels right of the
            // icon to 10 pixels before the dialog's edge.
            vqplugin::drawGroupIcon(&p, r, int(b % 3), colours);
            vqplugin::drawEtchedLine(&p, r.right() + 6, width() - 10, r.center().y());
        }
        return;
    }
    QWidget* const noTitles[3] = {};
    // Sections exist only when a box has a captionId. Without sectionRules the titles and the
    // Cancel button are passed as null, leaving just the icons. Sections after the third are not
    // passed on.
    if (!m_sectionIcons.empty()) {
        // The sections' icons, and their rules where the layout has them.
        QWidget* icons[3] = {};
        QWidget* titles[3] = {};
        for (size_t k = 0; k < m_sectionIcons.size() && k < 3; ++k) {
            icons[k] = m_sectionIcons[k];
            titles[k] = m_layout.sectionRules ? m_sectionCaptions[k] : nullptr;
        }
        vqplugin::paintDialogSections(this, titles, m_layout.sectionRules ? m_cancel : nullptr, icons,
                                      vqplugin::dialogSectionIcons());
        return;
    }
    QWidget* pictures[3] = {};
    // Indexed by box, so boxes without a picture leave a null entry and a picture in a fourth or
    // later box is not passed on.
    for (size_t b = 0; b < m_pictures.size() && b < 3; ++b)
        pictures[b] = m_pictures[b];
    vqplugin::paintDialogSections(this, noTitles, m_cancel, pictures, vqplugin::dialogSectionIcons());
}
