#include "widgets/plugins/DeclaredBoxesDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsBoxLayout.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DialogSections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString boxText(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

template <class T> T* boxNamed(T* w, const char* name) {
    if (name)
        w->setObjectName(QString::fromUtf8(name));
    return w;
}

} // namespace

DeclaredBoxesDlg::DeclaredBoxesDlg(DecodeDataSetting* context,
                                   const vqplugin::SettingsDeclaration& declaration,
                                   const vqplugin::SettingBoxLayout& layout, QWidget* parent)
    : PluginRecordDlg(context, boxText(declaration.title), parent), m_values(declaration, context),
      m_declaration(declaration), m_layout(layout), m_grids(size_t(layout.boxCount), nullptr),
      m_pictures(size_t(layout.boxCount), nullptr), m_rows(size_t(declaration.count), -1),
      m_channelTexts(size_t(declaration.count), nullptr) {
    auto* top = new QVBoxLayout(this);
    auto* columnsRow = new QHBoxLayout;
    top->addLayout(columnsRow);
    QVBoxLayout* columns[2] = {new QVBoxLayout, new QVBoxLayout};
    columnsRow->addLayout(columns[0]);
    columnsRow->addLayout(columns[1]);
    std::vector<int> nextRow(size_t(layout.boxCount), 0);
    for (int b = 0; b < layout.boxCount; ++b) {
        const vqplugin::SettingBox& box = layout.boxes[b];
        auto* group = new QGroupBox(boxText(box.title), this);
        m_grids[size_t(b)] = new QGridLayout(group);
        m_pictures[size_t(b)] = boxNamed(new QWidget(group), box.picture);
        m_pictures[size_t(b)]->setFixedSize(32, 32);
        m_grids[size_t(b)]->addWidget(m_pictures[size_t(b)], 0, 0, 2, 1, Qt::AlignTop);
        if (box.heading)
            m_grids[size_t(b)]->addWidget(new QLabel(boxText(box.heading), group), nextRow[size_t(b)]++, 1, 1,
                                          2);
        columns[box.column ? 1 : 0]->addWidget(group);
    }

    QComboBox* rangeEnds[2] = {};
    QCheckBox* pendingCaption = nullptr;
    for (int i = 0; i < declaration.count; ++i) {
        const vqplugin::Setting& s = declaration.settings[i];
        const vqplugin::SettingBoxPlace& place = layout.places[i];
        const bool inBox = place.box >= 0 && place.box < layout.boxCount;
        QGridLayout* grid = inBox ? m_grids[size_t(place.box)] : nullptr;
        QWidget* parentWidget = grid ? grid->parentWidget() : this;
        int& row = nextRow[size_t(inBox ? place.box : 0)];
        const QString label = boxText(s.label);
        QWidget* caption = nullptr;
        QWidget* shown = nullptr;
        switch (s.kind) {
        case vqplugin::SettingKind::Channel: {
            caption = pendingCaption ? static_cast<QWidget*>(pendingCaption)
                                     : boxNamed(new QLabel(label, parentWidget), place.captionName);
            if (pendingCaption) {
                QWidget* check = pendingCaption;
                connect(pendingCaption, &QCheckBox::toggled, this, [this, i, check] {
                    control(i)->setEnabled(static_cast<QCheckBox*>(check)->isChecked());
                });
            }
            pendingCaption = nullptr;
            auto* text = boxNamed(new QLabel(parentWidget), place.channelTextName);
            auto* spin = boxNamed(new QSpinBox(parentWidget), s.name);
            if (grid) {
                grid->addWidget(caption, row, 1);
                grid->addWidget(text, row, 2);
                grid->addWidget(spin, row++, 3);
            }
            m_channelTexts[size_t(i)] = text;
            m_values.setControl(i, spin, text);
            connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { updateChannels(); });
            shown = spin;
            if (s.slot == vqplugin::SettingSlot::None)
                text->hide();
            break;
        }
        case vqplugin::SettingKind::Check: {
            auto* check = boxNamed(new QCheckBox(label, parentWidget), s.name);
            m_values.setControl(i, check);
            shown = check;
            if (place.flags & vqplugin::kBoxCaptionOfNext)
                pendingCaption = check;
            else if (grid)
                grid->addWidget(check, row++, 1, 1, 3);
            else
                columns[place.column ? 1 : 0]->addWidget(check);
            break;
        }
        case vqplugin::SettingKind::Choice:
        case vqplugin::SettingKind::RangeFrom:
        case vqplugin::SettingKind::RangeTo:
        case vqplugin::SettingKind::Colour:
        case vqplugin::SettingKind::Number: {
            caption = boxNamed(new QLabel(label, parentWidget), place.captionName);
            QWidget* value = nullptr;
            if (s.kind == vqplugin::SettingKind::Colour) {
                value = vqplugin::namedColourPicker(parentWidget, s.name);
            } else if (s.kind == vqplugin::SettingKind::Number) {
                auto* spin = boxNamed(new QSpinBox(parentWidget), s.name);
                spin->setRange(s.minimum, s.maximum);
                if (s.unit)
                    spin->setSuffix(QLatin1Char(' ') + boxText(s.unit));
                value = spin;
            } else {
                auto* list = boxNamed(new QComboBox(parentWidget), s.name);
                for (int k = 0; k < s.choiceCount && s.kind == vqplugin::SettingKind::Choice; ++k)
                    list->addItem(boxText(s.choices[k].text));
                if (s.kind != vqplugin::SettingKind::Choice)
                    rangeEnds[s.kind == vqplugin::SettingKind::RangeTo ? 1 : 0] = list;
                value = list;
            }
            if (grid) {
                grid->addWidget(caption, row, 1);
                grid->addWidget(value, row++, 2);
            } else {
                auto* line = new QHBoxLayout;
                line->addWidget(caption);
                line->addWidget(value);
                columns[place.column ? 1 : 0]->addLayout(line);
            }
            m_values.setControl(i, value);
            shown = value;
            break;
        }
        case vqplugin::SettingKind::Fixed:
        case vqplugin::SettingKind::Copy:
            break;
        }
        m_rows[size_t(i)] = row - 1;
        if (place.flags & vqplugin::kBoxRowFree)
            ++row;
        if (s.slot == vqplugin::SettingSlot::None && shown) {
            shown->hide();
            if (caption)
                caption->hide();
        }
    }
    columns[0]->addStretch();
    columns[1]->addStretch();
    if (rangeEnds[0] && rangeEnds[1])
        fillRangeEnds(rangeEnds[0], rangeEnds[1],
                      [](const char* english) { return QString::fromUtf8(english); });
    addButtons(
        top, m_default, m_ok, m_cancel, [](const char* english) { return QString::fromUtf8(english); },
        [this] { onDefault(); }, layout.buttonSuffix ? layout.buttonSuffix : "", layout.buttonSpacing);
}

void DeclaredBoxesDlg::showRecord() {
    const bool stored = vqplugin::hasStoredSettings(m_declaration, m_context);
    // A layout that stores its defaults at once shows what the record holds
    // before "Default" replaces it (the controls Default keeps show that).
    if (stored || m_layout.defaultStores) {
        for (int i = 0; i < m_declaration.count; ++i)
            if (m_context)
                m_values.showValue(i, vqplugin::readSetting(m_declaration.settings[i], m_context));
    }
    if (!stored) {
        onDefault();
        return;
    }
    updateChannels();
}

void DeclaredBoxesDlg::onDefault() {
    std::vector<int32_t> kept = m_values.shownValues();
    m_values.showDefaults();
    for (int i = 0; i < m_declaration.count; ++i)
        if (m_layout.places[i].flags & vqplugin::kBoxKeepOnDefault)
            m_values.showValue(i, kept[size_t(i)]);
    if (m_layout.defaultStores && m_context)
        vqplugin::writeDeclaredDefaults(m_declaration, m_context);
    updateChannels();
}

void DeclaredBoxesDlg::updateChannels() {
    const int channels = m_context ? m_context->channelCount : 0;
    const uint32_t displayFlags = m_context ? m_context->displayFlags : 0;
    m_runFits = true;
    for (int i = 0; i < m_declaration.count; ++i) {
        const vqplugin::Setting& s = m_declaration.settings[i];
        auto* spin = qobject_cast<QSpinBox*>(control(i));
        if (s.kind != vqplugin::SettingKind::Channel || !spin)
            continue;
        if (s.maximum > 0) {
            // Room for the run's other lines above it.
            const int last = channels > s.maximum ? channels - 1 - s.maximum : 0;
            if (spin->maximum() != last) {
                const QSignalBlocker block(spin);
                spin->setRange(0, last);
            }
            m_runFits = m_runFits && channels > s.maximum;
        }
        if (i > 0 && (m_layout.places[i - 1].flags & vqplugin::kBoxCaptionOfNext))
            if (auto* check = qobject_cast<QCheckBox*>(control(i - 1)))
                spin->setEnabled(check->isChecked());
        if (QLabel* text = m_channelTexts[size_t(i)]) {
            char label[32];
            vqplugin::channelLabel(displayFlags, spin->value(), label, sizeof label);
            text->setText(QString::fromUtf8(label));
        }
    }
    if (m_ok)
        m_ok->setEnabled(m_runFits);
    channelsChanged();
}

void DeclaredBoxesDlg::accept() {
    if (!m_runFits)
        return; // a run of channels has no place
    std::vector<int32_t> values = m_values.shownValues();
    adjustStored(values);
    m_values.store(values);
    if (m_context)
        storeHook(values);
    QDialog::accept();
}

void DeclaredBoxesDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QWidget* const noTitles[3] = {};
    QWidget* pictures[3] = {};
    for (size_t b = 0; b < m_pictures.size() && b < 3; ++b)
        pictures[b] = m_pictures[b];
    vqplugin::paintDialogSections(this, noTitles, m_cancel, pictures, vqplugin::dialogSectionIcons());
}
