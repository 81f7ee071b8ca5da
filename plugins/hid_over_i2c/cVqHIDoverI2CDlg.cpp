/*
 * Builds the settings window in code and moves its values between the controls and the caller's
 * DecodeParams copy. The constructor lays out and names the controls, translates the fixed texts,
 * binds the controls to the settings table and then loads the values. Ordinary edits stay in the
 * controls, where only the labels beside the channel and filter boxes follow them, until accept()
 * converts and stores them. "Default" writes into the copy at once, so reject() puts back the
 * snapshot taken on opening.
 */
#include "plugins/hid_over_i2c/cVqHIDoverI2CDlg.h"

#include "engine/plugins/PluginUtil.h"
#include "plugins/hid_over_i2c/HidCustomFormats.h"
#include "plugins/hid_over_i2c/HidSettings.h"
#include "widgets/plugins/BlitBitmap.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DeclaredBinding.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

using namespace hidi2c;

namespace {

// Limits of the number as shown. accept() takes one off before storing, so 2 to 16 on screen
// becomes 1 to 15 in the settings.
constexpr int kFilterMin = 2;
constexpr int kFilterMax = 16;

constexpr const char* kContext = "cVqHIDoverI2CDlg";

// The dialog's texts in the host's language (Traditional or Simplified
// Chinese), looked up again for each dialog: the host may have switched.
QTranslator* reloadTranslator() {
    // One translator serves every dialog and outlives them, so the pointer kept in m_translator
    // needs no deleting. Each reload changes what that shared object holds.
    static QTranslator t;
    return vqplugin::reloadDialogTranslator(&t, QStringLiteral(":/hid_over_i2c/lang/hid_over_i2c_"));
}

// "sample points (…)" with the duration of `samples` at `rate`; the bare text
// when the rate is not known.
QString filterDuration(const QTranslator* t, int samples, int64_t rate) {
    // The format strings below also pass through this lookup, so a translation must keep exactly
    // one floating-point conversion and write a literal percent sign as %%.
    auto tr = [t](const char* english) { return vqplugin::translatedText(t, kContext, english); };
    if (rate <= 0)
        return tr("sample points");
    // Worked in picoseconds as a double. For example, 4 samples at 200 MHz last 4 * 1e12 / 2e8 =
    // 20000 ps, which the table below turns into "20.0ns".
    const double ps = double(samples) * 1e12 / double(rate);
    struct Unit {
        double scale;
        const char* format;
    };
    // Largest unit first, because the loop takes the first scale the duration reaches. In rising
    // order every duration of 1 ns or more would be shown in nanoseconds.
    static const Unit units[] = {{1e12, "sample points (%3.1fs)"},
                                 {1e9, "sample points (%3.1fms)"},
                                 {1e6, "sample points (%3.1fus)"},
                                 {1e3, "sample points (%3.1fns)"}};
    for (const Unit& u : units)
        if (ps >= u.scale)
            return QString::asprintf(tr(u.format).toUtf8().constData(), ps / u.scale);
    // Reached only below 1000 ps, where the number needs no scaling.
    return QString::asprintf(tr("sample points (%3.1fps)").toUtf8().constData(), ps);
}

} // namespace

// m_opened copies the parameters before the body can write defaults into them; taken any later, it
// would no longer be the state that Cancel has to restore.
cVqHIDoverI2CDlg::cVqHIDoverI2CDlg(vqplugin::DecodeParams* params, QWidget* parent)
    : QDialog(parent), m_params(params), m_opened(*params), m_values(kSettings, &m_shown) {
    setWindowTitle(QStringLiteral("HID Over I2C Ver. 1.00 Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(vqplugin::dialogFont("Tahoma", 8));
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    top->addLayout(columns);
    // Adds a caption row with an empty 32 by 32 widget as the place for its icon. The widget goes
    // into m_icons, which paintEvent() hands to the frame painter, so the three calls must use
    // indexes 0, 1 and 2.
    auto heading = [&](QVBoxLayout* column, const char* caption, int icon) {
        auto* row = new QHBoxLayout;
        m_icons[icon] = new QWidget(this);
        m_icons[icon]->setObjectName(QStringLiteral("icon%1").arg(icon));
        m_icons[icon]->setFixedSize(32, 32);
        row->addWidget(m_icons[icon]);
        row->addWidget(new QLabel(QLatin1String(caption), this));
        row->addStretch();
        column->addLayout(row);
    };

    heading(left, "Parameters", 0);
    auto* channel = new QGroupBox(QStringLiteral("Channel"), this);
    auto* cg = new QGridLayout(channel);
    const char* const captions[3] = {"Clock Channel (SCL)", "Data Channel (SDA)", "ATTN/Interrupt"};
    const char* const names[3] = {"scl", "sda", "attn"};
    for (int i = 0; i < 3; ++i) {
        cg->addWidget(new QLabel(QLatin1String(captions[i]), channel), i, 0);
        m_channelLabels[i] = new QLabel(channel);
        m_channelLabels[i]->setObjectName(QLatin1String(names[i]) + QStringLiteral("Label"));
        m_channels[i] = new QSpinBox(channel);
        m_channels[i]->setObjectName(QLatin1String(names[i]));
        cg->addWidget(m_channelLabels[i], i, 1);
        cg->addWidget(m_channels[i], i, 2);
        // i is captured by value, since the loop variable is gone by the time the signal arrives.
        connect(m_channels[i], QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this, i] { showChannel(i); });
    }
    m_custom = new QCheckBox(QStringLiteral("Custom Format"), channel);
    m_custom->setObjectName(QStringLiteral("customFormat"));
    auto* settings = new QPushButton(QStringLiteral("Settings"), channel);
    settings->setObjectName(QStringLiteral("settings"));
    // Push buttons in a QDialog are auto-default, so without this Enter pressed in a field could
    // open the format file.
    settings->setAutoDefault(false);
    connect(settings, &QPushButton::clicked, this, &cVqHIDoverI2CDlg::onSettings);
    cg->addWidget(m_custom, 3, 0, 1, 2);
    cg->addWidget(settings, 3, 2);
    left->addWidget(channel);

    auto* address = new QGroupBox(QStringLiteral("Address mode"), this);
    auto* ag = new QVBoxLayout(address);
    const char* const modes[3] = {"7-bit addressing", "8-bit addressing (Include R/W in Address)",
                                  "10-bit addressing"};
    // The button order is part of the stored format: accept() shifts kMode7Bit by the index of the
    // chosen button. The object names become addr7, addr8 and addr10.
    for (int i = 0; i < 3; ++i) {
        m_modes[i] = new QRadioButton(QLatin1String(modes[i]), address);
        m_modes[i]->setObjectName(QStringLiteral("addr%1").arg(i == 0 ? 7 : i == 1 ? 8 : 10));
        ag->addWidget(m_modes[i]);
    }
    left->addWidget(address);

    m_glitch = new QCheckBox(QStringLiteral("Ignore glitch"), this);
    m_glitch->setObjectName(QStringLiteral("ignoreGlitch"));
    left->addWidget(m_glitch);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Filter pulses with <"), this));
    m_filterValue = new QLabel(this);
    m_filterValue->setObjectName(QStringLiteral("filterValue"));
    m_filter = new QSpinBox(this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setRange(kFilterMin, kFilterMax);
    m_filterTime = new QLabel(this);
    m_filterTime->setObjectName(QStringLiteral("filterTime"));
    filter->addWidget(m_filterValue);
    filter->addWidget(m_filter);
    filter->addWidget(m_filterTime);
    filter->addStretch();
    left->addLayout(filter);
    connect(m_filter, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { showFilter(); });
    left->addStretch();

    // The captions stand beside the pickers as they always have; picker i sets
    // colour role i whatever its caption says.
    heading(right, "Color", 1);
    auto* colours = new QGridLayout;
    const char* const colourCaptions[6] = {"Start", "Re-Start", "Address", "Data Write", "Data Read", "Stop"};
    for (int i = 0; i < 6; ++i) {
        // Makes the object names colour0 to colour5. The digit comes from adding i to '0', which
        // works only up to 9.
        const char name[] = {'c', 'o', 'l', 'o', 'u', 'r', char('0' + i), 0};
        m_colours[i] = vqplugin::namedColourPicker(this, name);
        colours->addWidget(new QLabel(QLatin1String(colourCaptions[i]), this), i, 0);
        colours->addWidget(m_colours[i], i, 1);
    }
    right->addLayout(colours);
    heading(right, "Range", 2);
    right->addWidget(vqplugin::decodeRangeGroup(this, &m_from, &m_to));
    right->addStretch();

    // English here: the fixed texts are translated below.
    m_cancel = vqplugin::addFootButtons(
        this, top, [](const char* english) { return QString(QLatin1String(english)); },
        [this] { onDefault(); });

    // Before any value is shown: only the fixed texts are looked up.
    m_translator = reloadTranslator();
    vqplugin::translateDialogTexts(this, m_translator, kContext, {m_from, m_to});

    // Binding waits until the controls exist and carry their object names, and it must come before
    // loadControls(), which shows the values through m_values.
    vqplugin::bindNamedControls(m_values, this, m_from, m_to, {});
    // With bit 0 clear the block holds no stored settings, so the defaults are written first and
    // the controls have something valid to load.
    if (!(m_params->settingsFlags & 1))
        writeDefaultSettings(m_params);
    loadControls();
}

// The labels are refreshed by hand because a spin box sends no valueChanged when the loaded value
// equals the one it already has, which would leave its label empty or out of date.
void cVqHIDoverI2CDlg::loadControls() {
    vqplugin::showStoredValues(m_values, m_params, &m_shown);
    for (int i = 0; i < 3; ++i)
        showChannel(i);
    showFilter();
}

// The label depends on the host's display flags as well as on the channel number, so it is made by
// the shared helper, which is told the size of the buffer.
void cVqHIDoverI2CDlg::showChannel(int input) {
    char text[32];
    vqplugin::channelLabel(m_params->displayFlags, m_channels[input]->value(), text, int(sizeof text));
    m_channelLabels[input]->setText(QString::fromUtf8(text));
}

// Also uses the sample rate of the current parameters; with a rate of zero or less
// filterDuration() leaves out the time.
void cVqHIDoverI2CDlg::showFilter() {
    m_filterValue->setText(QString::number(m_filter->value()));
    m_filterTime->setText(filterDuration(m_translator, m_filter->value(), m_params->sampleRate));
}

// The reload is needed because the defaults go into the parameters, not into the controls. Unsaved
// edits in the controls are replaced.
void cVqHIDoverI2CDlg::onDefault() {
    writeDefaultSettings(m_params);
    loadControls();
}

void cVqHIDoverI2CDlg::onSettings() {
    // Nothing is reported when there is no working folder or no editor.
    if (!writeDefaultCustomFormats())
        return;
    // Calling an empty std::function throws, so a cleared handler is skipped.
    if (openUrl)
        openUrl(QUrl::fromLocalFile(QString::fromStdString(formatFilePath())));
}

// Works on a local list of the shown values, so the two conversions below don't disturb the
// controls.
void cVqHIDoverI2CDlg::accept() {
    std::vector<int32_t> values = m_values.shownValues();
    // The row holds the index of the chosen radio button. Index 0 gives kMode7Bit itself, and
    // index 2, 10-bit addressing, gives kMode7Bit << 2.
    values[kRowAddressMode] = int32_t(kMode7Bit) << values[kRowAddressMode]; // one bit of three
    // The settings hold one less than the number shown: a filter of 2 is stored as 1.
    values[kRowFilter] -= 1;
    vqplugin::storeSettings(kSettings, values.data(), true, m_params);
    m_params->dialogAccepted = 1;
    QDialog::accept();
}

// QDialog also comes here for Escape and for the window's close button, so these undo the changes
// just as Cancel does.
void cVqHIDoverI2CDlg::reject() {
    // "Default" and the never-stored defaults wrote into the copy, and the
    // adapter writes the whole copy back: Cancel leaves it as it came.
    *m_params = m_opened;
    // Must follow the restore, which overwrites the whole structure including this flag.
    m_params->dialogAccepted = 0;
    QDialog::reject();
}

// The frame and icons are painted after the base class so that they lie on top of its background.
void cVqHIDoverI2CDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    vqplugin::paintDialogFrame(this, m_cancel, m_icons, vqplugin::gen2GroupIcons());
}
