#include "plugins/htsensor/HTSensorDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/htsensor/VkHTSensor.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DialogSections.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using namespace htsensor;

namespace {
struct HtWindowRow {
    const char* caption;
    int minEdit, minSpin, maxEdit, maxSpin;
};
// In the order of the settings words.
const HtWindowRow kHtWindowRows[kPhases] = {
    {"Start Low:", 2109, 2110, 2128, 2124},     {"Start High:", 2111, 2112, 2129, 2125},
    {"Echo Low:", 2113, 2114, 2130, 2126},      {"Echo High:", 2115, 2116, 2131, 2127},
    {"Logic 0&1 Low:", 2117, 2078, 2120, 2079}, {"Logic 0 High:", 2097, 2080, 2098, 2081},
    {"Logic 1 High:", 2100, 2084, 2122, 2087},  {"End Low:", 2101, 2085, 2102, 2086},
};
// The rows as the dialog shows them, two a line.
const int kHtShownRows[kPhases] = {kStartLow, kStartHigh, kEchoLow, kEchoHigh,
                                   kZeroHigh, kOneHigh,   kBitLow,  kEndLow};
const int kHtColourIds[6] = {2103, 2133, 2106, 13000, 13004, 13016};
const char* const kHtColourCaptions[6] = {"Humidity", "Temperature", "Check Digits", "Start", "Echo", "End"};
// Default's colours, in the order above.
const int kHtDefaultColours[6] = {5, 1, 11, 0, 9, 13};
constexpr int kHtLargestTime = 65535;

// The number of a window box; -1 for an empty box or one past 16 bits.
int htWindowNumber(const QLineEdit* edit) {
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    return ok && v >= 0 && v <= kHtLargestTime ? v : -1;
}

// The stored value's item, or none where the list has no such item.
void htSelect(QComboBox* box, int index) {
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}
} // namespace

VQ_PLUGIN_DIALOG_TEXTS(HTSensorDlg, ":/htsensor/lang/htsensor_")

HTSensorDlg::HTSensorDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("HTSensorDlg"));
    setWindowTitle(text("HTSensor Settings"));
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return text(english); };
    auto list = [this](int id) { return named(new QComboBox(this), QStringLiteral("list%1").arg(id)); };

    auto* upper = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    upper->addLayout(left);
    upper->addLayout(right, 1);
    top->addLayout(upper);

    QGridLayout* channel = addSection(left, 0, m_icons[0], m_captions[0], text("Channel"), 4017);
    auto* channelBox = new QGroupBox(text("Channel"), this);
    auto* cg = new QHBoxLayout(channelBox);
    cg->addWidget(named(new QLabel(text("Data"), channelBox), QStringLiteral("label7002")));
    m_channel = list(2123);
    addChannelItems(m_channel, context ? context->displayFlags : 0, context ? context->channelCount : 0);
    cg->addWidget(m_channel);
    channel->addWidget(channelBox, 0, 0);

    QGridLayout* colours = addSection(right, 1, m_icons[1], m_captions[1], text("Color"), 4018);
    for (int i = 0; i < 6; ++i) {
        m_colours[i] =
            vqplugin::namedColourPicker(this, qPrintable(QStringLiteral("colour%1").arg(kHtColourIds[i])));
        colours->addWidget(new QLabel(text(kHtColourCaptions[i]), this), i % 3, (i / 3) * 2);
        colours->addWidget(m_colours[i], i % 3, (i / 3) * 2 + 1);
    }

    auto* chip = new QGroupBox(text("Chip setting"), this);
    auto* chipGrid = new QGridLayout(chip);
    chipGrid->setHorizontalSpacing(24);
    auto* modelRowLayout = new QHBoxLayout;
    modelRowLayout->addWidget(new QLabel(text("Model:"), chip));
    m_model = list(2108);
    for (int i = 0; i <= kCustomModel; ++i)
        m_model->addItem(text(modelName(i)));
    modelRowLayout->addWidget(m_model);
    modelRowLayout->addStretch(1);
    modelRowLayout->addWidget(new QLabel(text("Tolerance:"), chip));
    m_tolerance = list(2090);
    for (int i = 0; i <= 20; ++i)
        m_tolerance->addItem(QString::number(i));
    modelRowLayout->addWidget(m_tolerance);
    modelRowLayout->addWidget(named(new QLabel(QStringLiteral("%"), chip), QStringLiteral("label2135")));
    chipGrid->addLayout(modelRowLayout, 0, 0, 1, 2);

    for (int side = 0; side < 2; ++side) {
        auto* grid = new QGridLayout;
        grid->addWidget(new QLabel(text("Min"), chip), 0, 1, 1, 2, Qt::AlignHCenter);
        grid->addWidget(new QLabel(text("Max"), chip), 0, 4, 1, 2, Qt::AlignHCenter);
        for (int line = 0; line < 4; ++line) {
            const int row = kHtShownRows[line * 2 + side];
            const HtWindowRow& ids = kHtWindowRows[row];
            grid->addWidget(new QLabel(text(ids.caption), chip), line + 1, 0);
            const int editIds[2] = {ids.minEdit, ids.maxEdit}, spinIds[2] = {ids.minSpin, ids.maxSpin};
            for (int m = 0; m < 2; ++m) {
                QLineEdit* edit = named(new QLineEdit(chip), QStringLiteral("edit%1").arg(editIds[m]));
                edit->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
                edit->setMaxLength(5);
                edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 12);
                QSpinBox* spin = named(new QSpinBox(chip), QStringLiteral("spin%1").arg(spinIds[m]));
                spin->setRange(0, kHtLargestTime);
                spin->setGroupSeparatorShown(false);
                spin->setFixedWidth(20);
                m_edits[row][m] = edit;
                m_spins[row][m] = spin;
                grid->addWidget(edit, line + 1, 1 + 3 * m);
                grid->addWidget(spin, line + 1, 2 + 3 * m);
                connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), edit,
                        [edit](int value) { edit->setText(QString::number(value)); });
                connect(edit, &QLineEdit::textChanged, this, [this, edit, spin] {
                    const int v = htWindowNumber(edit);
                    if (v >= 0 && !m_locked) {
                        QSignalBlocker block(spin);
                        spin->setValue(v);
                    }
                    updateOk();
                });
            }
            grid->addWidget(new QLabel(QStringLiteral("~"), chip), line + 1, 3);
            grid->addWidget(new QLabel(QStringLiteral("us"), chip), line + 1, 6);
        }
        chipGrid->addLayout(grid, 1, side);
    }

    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(text("Display:"), chip));
    m_unit = list(2107);
    for (const char* item : {"Celsius(\u00B0C)", "Fahrenheit(\u00B0F)", "Kelvin(K)"})
        m_unit->addItem(text(item));
    options->addWidget(m_unit);
    options->addStretch(1);
    options->addWidget(new QLabel(text("Calculate Type:"), chip));
    m_calculation = list(2118);
    for (const char* item : {"(High  Low) / 10", "High . Low"})
        m_calculation->addItem(text(item));
    options->addWidget(m_calculation);
    chipGrid->addLayout(options, 2, 0, 1, 2);
    top->addWidget(chip);

    QGridLayout* range = addSection(top, 2, m_icons[2], m_captions[2], text("Range"), 4019);
    range->addWidget(new QLabel(text("Decode Range"), this), 0, 0, 1, 2);
    range->addWidget(new QLabel(text("From"), this), 1, 0);
    range->addWidget(new QLabel(text("To"), this), 1, 1);
    m_from = list(4006);
    m_to = list(4007);
    fillRangeEnds(m_from, m_to, tr);
    range->addWidget(m_from, 2, 0);
    range->addWidget(m_to, 2, 1);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { onDefault(); });
    m_default->setObjectName(QStringLiteral("button18020"));
    load();
    connect(m_model, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onModelChanged(); });
    QComboBox* const lists[] = {m_channel, m_model, m_tolerance, m_unit, m_calculation, m_from, m_to};
    for (QComboBox* box : lists)
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updateOk(); });
    for (QComboBox* box : m_colours)
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updateOk(); });
    updateOk();
}

void HTSensorDlg::fillWindows(int model) {
    const HTSensorModel& row = modelRow(model);
    for (int i = 0; i < kPhases; ++i) {
        m_edits[i][0]->setText(QString::asprintf("%.0lf", row.windows[i].min));
        m_edits[i][1]->setText(QString::asprintf("%.0lf", row.windows[i].max));
    }
}

void HTSensorDlg::setLocked(bool locked) {
    m_locked = locked;
    for (int i = 0; i < kPhases; ++i)
        for (int m = 0; m < 2; ++m) {
            m_edits[i][m]->setReadOnly(locked);
            QSpinBox* spin = m_spins[i][m];
            QSignalBlocker block(spin);
            const int v = htWindowNumber(m_edits[i][m]);
            if (locked)
                spin->setRange(v < 0 ? 0 : v, v < 0 ? 0 : v);
            else
                spin->setRange(0, kHtLargestTime);
            if (v >= 0)
                spin->setValue(v);
        }
}

void HTSensorDlg::load() {
    DecodeDataSetting* c = m_context;
    if (!c)
        return;
    QSignalBlocker blockModel(m_model);
    uint32_t options = uint32_t(c->settingWords[kWordOptions]);
    const bool valid = options & kSettingsValid;
    if (!valid)
        c->settingWords[kWordColours] = int32_t(kDefaultColours);
    htSelect(m_channel, c->roleChannels[0]);
    const uint32_t colours = uint32_t(c->settingWords[kWordColours]);
    htSelect(m_from, int((colours >> 24) & 0xF));
    htSelect(m_to, int(colours >> 28));
    for (int i = 0; i < 6; ++i)
        htSelect(m_colours[i], int((colours >> (4 * i)) & 0xF));
    htSelect(m_unit, unitOf(options));
    const int model = modelOf(options);
    htSelect(m_model, model);
    htSelect(m_calculation, calculationOf(options));
    htSelect(m_tolerance, toleranceOf(options));
    if (model < kModelRows) {
        fillWindows(model);
        setLocked(true);
    } else if (model == kCustomModel) {
        if (valid) {
            for (int i = 0; i < kPhases; ++i) {
                const uint32_t word = uint32_t(c->settingWords[kWordCustom + i]);
                m_edits[i][0]->setText(QString::number(word & 0xFFFF));
                m_edits[i][1]->setText(QString::number(word >> 16));
            }
        } else {
            fillWindows(0);
        }
        setLocked(false);
    } else {
        setLocked(false);
    }
}

void HTSensorDlg::onModelChanged() {
    const int model = m_model->currentIndex();
    if (model >= 0 && model < kModelRows) {
        fillWindows(model);
        m_calculation->setCurrentIndex(modelRow(model).calculationType);
        setLocked(true);
    } else if (model == kCustomModel) {
        // The numbers and the calculation type shown stay as the start of
        // the custom timing.
        setLocked(false);
    }
}

void HTSensorDlg::onDefault() {
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_channel->setCurrentIndex(m_channel->count() ? 0 : -1);
    for (int i = 0; i < 6; ++i)
        m_colours[i]->setCurrentIndex(kHtDefaultColours[i]);
    m_unit->setCurrentIndex(0);
    {
        QSignalBlocker block(m_model);
        m_model->setCurrentIndex(0);
    }
    m_calculation->setCurrentIndex(0);
    fillWindows(0);
    setLocked(true);
    updateOk();
}

void HTSensorDlg::updateOk() {
    bool valid = true;
    for (int i = 0; i < kPhases; ++i) {
        const int lo = htWindowNumber(m_edits[i][0]), hi = htWindowNumber(m_edits[i][1]);
        valid = valid && lo >= 0 && hi >= 0 && lo <= hi;
    }
    const QComboBox* const lists[] = {m_channel, m_model, m_tolerance, m_unit, m_calculation, m_from, m_to};
    for (const QComboBox* box : lists)
        valid = valid && box->currentIndex() >= 0;
    for (const QComboBox* box : m_colours)
        valid = valid && box->currentIndex() >= 0;
    m_ok->setEnabled(valid);
}

void HTSensorDlg::accept() {
    updateOk();
    if (!m_ok->isEnabled())
        return; // an entry does not fit its field
    if (DecodeDataSetting* c = m_context) {
        c->settingsFlags = 0x2001;
        c->roleCount = 1;
        const int channel = m_channel->currentIndex();
        c->roleChannels[0] = channel;
        uint32_t colours = 0;
        for (int i = 0; i < 6; ++i)
            colours |= uint32_t(m_colours[i]->currentIndex()) << (4 * i);
        colours |= uint32_t(m_from->currentIndex()) << 24 | uint32_t(m_to->currentIndex()) << 28;
        c->settingWords[kWordColours] = int32_t(colours);
        c->settingWords[kWordOptions] =
            int32_t(uint32_t(m_unit->currentIndex()) | uint32_t(m_calculation->currentIndex()) << 2 |
                    uint32_t(m_model->currentIndex()) << 4 | (uint32_t(channel) & 0xFF) << 8 |
                    uint32_t(m_tolerance->currentIndex()) << 16 | kSettingsValid);
        for (int i = 0; i < kPhases; ++i)
            c->settingWords[kWordCustom + i] = int32_t(uint32_t(htWindowNumber(m_edits[i][0])) |
                                                       uint32_t(htWindowNumber(m_edits[i][1])) << 16);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void HTSensorDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Icons only: this frame has no rules.
    QWidget* const noTitles[3] = {nullptr, nullptr, nullptr};
    vqplugin::paintDialogSections(this, noTitles, nullptr, m_icons, vqplugin::dialogSectionIcons());
}
