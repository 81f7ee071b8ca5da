#include "plugins/accmeter/CGsensorDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/accmeter/AccChipTable.h"
#include "plugins/accmeter/CGSensorDecoder.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DialogSections.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using namespace accmeter;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
const char* const kGsRoleNames[4] = {"CS", "CLK", "SDI", "SDO"};
// The colour nibbles of R/W, M/S, Address and Data, and their pickers' ids.
const int kGsColourIds[4] = {203, 204, 201, 202};
const char* const kGsColourCaptions[4] = {"R/W", "M/S", "Address", "Data"};
const char* const kGsMarkers[6] = {"Cursor Trigger (T)", "Cursor A", "Cursor B",
                                   "Cursor C",           "Cursor D", "Cursor E"};

// A number of an N edit: -1 for one that does not fit the report's byte.
int gsWindowNumber(const QLineEdit* edit) {
    const QString t = edit->text().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return ok && v >= 0 && v <= 255 ? int(v) : -1;
}
} // namespace

VQ_PLUGIN_DIALOG_TEXTS(CGsensorDlg, ":/accmeter/lang/accmeter_")

void CGsensorDlg::configDialog(DecodeDataSetting* context) {
    vqplugin::runConfigDialog<CGsensorDlg>(context);
    curveRefresh() = true;
}

QString CGsensorDlg::channelName(uint32_t displayFlags, int channel) {
    char label[32];
    vqplugin::channelLabel(displayFlags, channel, label, sizeof label);
    return QString::fromUtf8(label).trimmed();
}

CGsensorDlg::CGsensorDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("CGsensorDlg"));
    setWindowTitle(text("AccMeter Settings"));
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return text(english); };
    auto list = [this](QWidget* parent, int id, std::initializer_list<const char*> items) {
        auto* box = named(new QComboBox(parent), QStringLiteral("list%1").arg(id));
        for (const char* item : items)
            box->addItem(text(item));
        return box;
    };
    auto check = [this](QWidget* parent, const char* caption, int id) {
        return named(new QCheckBox(text(caption), parent), QStringLiteral("check%1").arg(id));
    };

    QGridLayout* params = addSection(top, 0, m_icons[0], m_captions[0], text("Parameter Settings"), 401);
    auto* channels = new QGroupBox(text("Channel Settings"), this);
    auto* cg = new QGridLayout(channels);
    const int channelCount = context && context->channelCount > 0 ? context->channelCount : 1;
    for (int i = 0; i < 4; ++i) {
        cg->addWidget(new QLabel(QLatin1String(kGsRoleNames[i]), channels), i, 0);
        m_names[i] = named(new QLabel(channels), QStringLiteral("label%1").arg(4002 + i));
        cg->addWidget(m_names[i], i, 1);
        m_spins[i] = named(new QSpinBox(channels), QStringLiteral("spin%1").arg(301 + i));
        m_spins[i]->setRange(0, channelCount - 1);
        cg->addWidget(m_spins[i], i, 2);
        connect(m_spins[i], QOverload<int>::of(&QSpinBox::valueChanged), this, [this, i](int value) {
            if (value >= 0)
                m_names[i]->setText(channelName(m_context ? m_context->displayFlags : 0, value));
        });
    }
    params->addWidget(channels, 0, 0, 1, 2);

    auto* edges = new QGroupBox(text("Edge Select"), this);
    auto* eg = new QGridLayout(edges);
    m_csLevel = list(edges, 4006, {"Active Low", "Active High"});
    m_sdiEdge = list(edges, 4007, {"Rising", "Falling"});
    m_sdoEdge = list(edges, 4008, {"Rising", "Falling"});
    QComboBox* const edgeLists[3] = {m_csLevel, m_sdiEdge, m_sdoEdge};
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(QLatin1String(kGsRoleNames[i == 0 ? 0 : i + 1]), edges);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        eg->addWidget(caption, i, 0);
        eg->addWidget(edgeLists[i], i, 1);
    }
    eg->setRowStretch(3, 1);
    params->addWidget(edges, 0, 2, 1, 2);

    auto* chip = new QHBoxLayout;
    chip->addWidget(new QLabel(text("Model"), this));
    m_model = named(new QComboBox(this), QStringLiteral("list4009"));
    for (int i = 0; i < kChipCount; ++i)
        m_model->addItem(QLatin1String(kChipModels[i].name));
    chip->addWidget(m_model);
    chip->addWidget(new QLabel(text("Initial Full-Scale "), this));
    m_fullScale = named(new QComboBox(this), QStringLiteral("list4010"));
    chip->addWidget(m_fullScale);
    chip->addWidget(new QLabel(QStringLiteral("G"), this));
    chip->addStretch(1);
    params->addLayout(chip, 1, 0, 1, 4);
    connect(m_model, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { fillRangeList(); });

    auto* display = new QGroupBox(text("Display Settings"), this);
    auto* dg = new QGridLayout(display);
    m_plot = check(display, "Plot: Time (X) - Data (Y)", 4014);
    dg->addWidget(m_plot, 0, 0);
    const char* const axisNames[3] = {"X", "Y", "Z"};
    auto* axes = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_axes[i] = named(new QCheckBox(QLatin1String(axisNames[i]), display),
                          QStringLiteral("check%1").arg(4011 + i));
        axes->addWidget(m_axes[i]);
    }
    axes->addStretch(1);
    dg->addLayout(axes, 0, 1);
    m_advanced = check(display, "Advanced Decode", 4015);
    dg->addWidget(m_advanced, 1, 0);
    m_average = check(display, "Calculate Average:", 4016);
    dg->addWidget(m_average, 2, 0);
    auto* window = new QHBoxLayout;
    const auto windowEdit = [this, display](int id) {
        auto* edit = named(new QLineEdit(display), QStringLiteral("edit%1").arg(id));
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setMaximumWidth(48);
        connect(edit, &QLineEdit::textChanged, this, [this] { updateOk(); });
        return edit;
    };
    auto* open = named(new QLabel(text("(N -"), display), QStringLiteral("label4019"));
    m_nMinus = windowEdit(4017);
    auto* middle = named(new QLabel(text(") to (N +"), display), QStringLiteral("label4020"));
    m_nPlus = windowEdit(4018);
    auto* close = named(new QLabel(QStringLiteral(")"), display), QStringLiteral("label4021"));
    QWidget* const parts[5] = {open, m_nMinus, middle, m_nPlus, close};
    for (int i = 0; i < 5; ++i) {
        m_averageParts[i] = parts[i];
        window->addWidget(parts[i]);
    }
    window->addStretch(1);
    dg->addLayout(window, 2, 1);
    params->addWidget(display, 2, 0, 1, 4);
    connect(m_plot, &QCheckBox::clicked, this, [this] { updateEnabled(); });
    connect(m_advanced, &QCheckBox::clicked, this, [this] { updateEnabled(); });

    QGridLayout* colours = addSection(top, 1, m_icons[1], m_captions[1], text("Color"), 403);
    for (int i = 0; i < 4; ++i) {
        auto* caption = new QLabel(text(kGsColourCaptions[i]), this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_colours[i] =
            vqplugin::namedColourPicker(this, qPrintable(QStringLiteral("colour%1").arg(kGsColourIds[i])));
        colours->addWidget(caption, i / 2, (i % 2) * 2);
        colours->addWidget(m_colours[i], i / 2, (i % 2) * 2 + 1);
    }

    QGridLayout* range = addSection(top, 2, m_icons[2], m_captions[2], text("Range"), 405);
    range->addWidget(new QLabel(text("Decode Range"), this), 0, 0, 1, 2);
    range->addWidget(new QLabel(text("From"), this), 1, 0);
    range->addWidget(new QLabel(text("To"), this), 1, 1);
    m_from = named(new QComboBox(this), QStringLiteral("list101"));
    m_to = named(new QComboBox(this), QStringLiteral("list102"));
    m_from->addItem(text("Buffer Head"));
    m_to->addItem(text("Buffer Tail"));
    for (const char* marker : kGsMarkers) {
        m_from->addItem(text(marker));
        m_to->addItem(text(marker));
    }
    range->addWidget(m_from, 2, 0);
    range->addWidget(m_to, 2, 1);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { onDefault(); });
    for (QComboBox* box : {m_csLevel, m_sdiEdge, m_sdoEdge, m_model, m_fullScale, m_from, m_to})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updateOk(); });
    load();
}

void CGsensorDlg::fillRangeList() {
    m_fullScale->clear();
    if (const AccChipModel* m = chipModel(m_model->currentIndex()))
        for (int i = 0; i < m->fullScaleCount; ++i)
            if (m->fullScaleList[i] != 0)
                m_fullScale->addItem(QString::number(m->fullScaleList[i]));
    m_fullScale->setCurrentIndex(m_fullScale->count() ? 0 : -1);
}

void CGsensorDlg::selectRangeIndex(int rangeIndex) {
    const AccChipModel* m = chipModel(m_model->currentIndex());
    int entry = 0;
    for (int i = 0; m && i < rangeIndex && i < m->fullScaleCount; ++i)
        entry += m->fullScaleList[i] != 0;
    selectIndex(m_fullScale, entry);
}

int CGsensorDlg::selectedRangeIndex() const {
    const AccChipModel* m = chipModel(m_model->currentIndex());
    const int entry = selectedIndex(m_fullScale);
    for (int i = 0, seen = 0; m && i < m->fullScaleCount; ++i)
        if (m->fullScaleList[i] != 0 && seen++ == entry)
            return i;
    return 0;
}

void CGsensorDlg::updateChannelNames() {
    for (int i = 0; i < 4; ++i)
        m_names[i]->setText(channelName(m_context ? m_context->displayFlags : 0, m_spins[i]->value()));
}

void CGsensorDlg::updateEnabled() {
    for (QCheckBox* box : m_axes)
        box->setEnabled(m_plot->isChecked());
    m_average->setEnabled(m_advanced->isChecked());
    for (QWidget* w : m_averageParts)
        w->setEnabled(m_advanced->isChecked());
}

void CGsensorDlg::updateOk() {
    bool valid = gsWindowNumber(m_nMinus) >= 0 && gsWindowNumber(m_nPlus) >= 0;
    for (const QComboBox* box : {m_csLevel, m_sdiEdge, m_sdoEdge, m_model, m_fullScale, m_from, m_to})
        valid = valid && box->currentIndex() >= 0;
    for (const CColorPicker* box : m_colours)
        valid = valid && box->currentIndex() >= 0;
    m_ok->setEnabled(valid);
}

void CGsensorDlg::load() {
    const DecodeDataSetting* c = m_context;
    m_model->setCurrentIndex(0);
    if (!c || !(c->settingsFlags & kFlagSettingsValid)) {
        onDefault();
        return;
    }
    const uint32_t colours = uint32_t(c->settingWords[kWordColours]);
    for (int i = 0; i < 4; ++i)
        selectIndex(m_colours[i], int((colours >> (4 * i)) & 0xF));
    for (int i = 0; i < 4; ++i)
        m_spins[i]->setValue(c->roleChannels[i]);
    const uint32_t mode = uint32_t(c->settingWords[kWordMode]);
    m_csLevel->setCurrentIndex(mode & kModeCsHigh ? 1 : 0);
    m_sdiEdge->setCurrentIndex(mode & kModeSdiFalling ? 1 : 0);
    m_sdoEdge->setCurrentIndex(mode & kModeSdoFalling ? 1 : 0);
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    m_advanced->setChecked(mode & kModeAdvanced);
    m_axes[0]->setChecked(mode & kModeCurveX);
    m_axes[1]->setChecked(mode & kModeCurveY);
    m_axes[2]->setChecked(mode & kModeCurveZ);
    m_plot->setChecked(mode & kModePlot);
    m_average->setChecked(c->settingsFlags & kFlagAverage);
    m_nMinus->setText(QString::number((range >> 8) & 0xFF));
    m_nPlus->setText(QString::number((range >> 16) & 0xFF));
    selectIndex(m_model, chipOf(mode));
    fillRangeList();
    selectRangeIndex(rangeOf(mode));
    updateChannelNames();
    updateEnabled();
    updateOk();
}

void CGsensorDlg::onDefault() {
    for (int i = 0; i < 4; ++i) {
        selectIndex(m_colours[i], i + 1);
        m_spins[i]->setValue(i);
    }
    for (QCheckBox* box : m_axes)
        box->setChecked(true);
    m_plot->setChecked(false);
    m_advanced->setChecked(true);
    m_model->setCurrentIndex(0);
    fillRangeList();
    m_csLevel->setCurrentIndex(0);
    m_sdiEdge->setCurrentIndex(0);
    m_sdoEdge->setCurrentIndex(0);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_average->setChecked(false);
    m_nMinus->setText(QStringLiteral("1"));
    m_nPlus->setText(QStringLiteral("1"));
    updateChannelNames();
    updateEnabled();
    updateOk();
}

void CGsensorDlg::accept() {
    const int nMinus = gsWindowNumber(m_nMinus), nPlus = gsWindowNumber(m_nPlus);
    if (nMinus < 0 || nPlus < 0 || !m_ok->isEnabled())
        return; // OK is disabled while an entry does not fit
    if (DecodeDataSetting* c = m_context) {
        uint32_t colours = 0;
        for (int i = 0; i < 4; ++i)
            colours |= uint32_t(selectedIndex(m_colours[i])) << (4 * i);
        c->settingWords[kWordColours] = int32_t(colours);
        for (int i = 0; i < 4; ++i)
            c->roleChannels[i] = m_spins[i]->value();
        c->settingWords[kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4 |
                    uint32_t(nMinus) << 8 | uint32_t(nPlus) << 16);
        uint32_t mode = 0;
        if (m_csLevel->currentIndex() > 0)
            mode |= kModeCsHigh;
        if (m_sdiEdge->currentIndex() > 0)
            mode |= kModeSdiFalling;
        if (m_sdoEdge->currentIndex() > 0)
            mode |= kModeSdoFalling;
        const uint32_t axisBits[3] = {kModeCurveX, kModeCurveY, kModeCurveZ};
        bool anyAxis = false;
        for (int i = 0; i < 3; ++i)
            if (m_axes[i]->isChecked()) {
                mode |= axisBits[i];
                anyAxis = true;
            }
        if (m_plot->isChecked())
            mode |= kModePlot;
        if (m_advanced->isChecked())
            mode |= kModeAdvanced;
        mode |= uint32_t(selectedRangeIndex() & 0xF) << 8 | uint32_t(selectedIndex(m_model) & 0xFF) << 12;
        c->settingWords[kWordMode] = int32_t(mode);
        if (m_plot->isChecked() && anyAxis)
            c->displayFlags |= kDisplayCurve;
        else
            c->displayFlags &= ~kDisplayCurve;
        uint16_t flags = uint16_t(c->settingsFlags | kFlagSettingsValid);
        flags = m_average->isChecked() ? uint16_t(flags | kFlagAverage) : uint16_t(flags & ~kFlagAverage);
        c->settingsFlags = flags;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void CGsensorDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QWidget* const titles[3] = {m_captions[0], m_captions[1], m_captions[2]};
    vqplugin::paintDialogSections(this, titles, m_cancel, m_icons, vqplugin::dialogSectionIcons());
}
