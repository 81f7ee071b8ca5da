/*
 * Extends the declared settings dialog with a group of timing edits for each J1850 coding. The
 * constructor fills both groups with defaults, then puts the stored words over the chosen coding's
 * group, since both codings share the same timing words. The edits show microseconds while the
 * record holds nanoseconds; timingText and parseTiming convert between them. A click on a coding
 * goes through applyCoding, which switches what can be edited, and accept stores the chosen group
 * once the base dialog has accepted.
 */
#include "plugins/j1850/J1850Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/j1850/VkJ1850.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

using namespace j1850;

namespace {
// Caption i names timing slot i, so the order has to match the order in which the decoder reads
// the slots.
const char* const kPwmCaptions[9] = {"Active Phase \"1\"", "Active Phase \"0\"", "Bit Time",
                                     "SOF/EOD Time",       "EOF Time",           "IFS Time",
                                     "Active SOF",         "Active BRK",         "BRK To IFS Time"};
// A slot's meaning depends on the coding: the fifth is the break time here but the EOF time for
// PWM.
const char* const kVpwCaptions[6] = {"Short Pulse", "Long Pulse", "SOF/EOD Time",
                                     "EOF Time",    "BRK Time",   "IFS Time"};
} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(J1850Dlg, ":/j1850/lang/j1850_")

J1850Dlg::J1850Dlg(DecodeDataSetting* context, QWidget* parent) : DeclaredSettingsDlg(context, j1850::kSettings, parent) {
    setObjectName(QStringLiteral("J1850Dlg"));
    setFont(vqplugin::dialogFont("Tahoma", 8));
    int row = 0;
    QGridLayout* colours = gridOf(findChild<QWidget*>(QStringLiteral("colourNb")), &row);
    // applyCoding finds this label by name, so the name must be set before its first call.
    colours->itemAtPosition(row, 0)->widget()->setObjectName(QStringLiteral("nbLabel"));
    m_pwm = findChild<QRadioButton*>(QStringLiteral("pwm"));
    m_vpw = findChild<QRadioButton*>(QStringLiteral("vpw"));

    // Each coding's timing edits, after the coding's choice.
    auto timingGroup = [this](const char* title, const char* prefix, const char* const* captions, int count,
                              QLineEdit** edits, QLabel** labels) {
        auto* g = new QGroupBox(QLatin1String(title), this);
        auto* grid = new QGridLayout(g);
        for (int i = 0; i < count; ++i) {
            labels[i] = new QLabel(QString::fromUtf8(captions[i]), g);
            edits[i] = new QLineEdit(g);
            edits[i]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i + 1));
            grid->addWidget(labels[i], i, 0);
            grid->addWidget(edits[i], i, 1);
            grid->addWidget(new QLabel(QStringLiteral("us"), g), i, 2);
        }
        // PWM goes right below the coding choice and VPW one place further, which works only if
        // the PWM group is inserted first.
        const int after = m_right->indexOf(m_pwm->parentWidget());
        m_right->insertWidget(after + (edits == m_pwmEdits ? 1 : 2), g);
        return g;
    };
    m_pwmGroup = timingGroup("PWM Timing", "pwmT", kPwmCaptions, 9, m_pwmEdits, m_pwmLabels);
    m_vpwGroup = timingGroup("VPW Timing", "vpwT", kVpwCaptions, 6, m_vpwEdits, m_vpwLabels);
    m_pwmGroup->setObjectName(QStringLiteral("pwmTiming"));
    m_vpwGroup->setObjectName(QStringLiteral("vpwTiming"));
    translateDialogTexts(translator(), "J1850Dlg", "J1850 Settings");

    connect(m_pwm, &QRadioButton::clicked, this, [this] { showPwm(); });
    connect(m_vpw, &QRadioButton::clicked, this, [this] { showVpw(); });
    // Both groups start from defaults, so the coding that is not stored still shows usable values.
    setTimings(m_pwmEdits, kPwmDefaults, 9);
    setTimings(m_vpwEdits, kVpwDefaults, 6);
    const bool pwm = m_pwm->isChecked();
    applyCoding(pwm);
    if (vqplugin::hasStoredSettings(j1850::kSettings, context)) {
        if (pwm)
            setTimings(m_pwmEdits, &context->settingWords[kWordTiming], 9);
        else
            setTimings(m_vpwEdits, &context->settingWords[kWordTiming], 6);
    }
}

QString J1850Dlg::timingText(int32_t ns) {
    return QString::asprintf("%0.3f", double(ns) / 1000.0);
}

bool J1850Dlg::parseTiming(const QString& text, int32_t* ns) {
    const QByteArray bytes = text.toLatin1();
    // strtod would read hexadecimal, taking "0x10" as 16, so an x is refused beforehand.
    if (bytes.isEmpty() || bytes.contains('x') || bytes.contains('X'))
        return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = strtod(bytes.constData(), &end);
    if (end == bytes.constData() || *end != 0 || errno == ERANGE)
        return false;
    const float value = float(parsed);
    // strtod also accepts "inf" and "nan", which the finite test turns away.
    if (!std::isfinite(value) || value > 10000.0f)
        return false;
    // The upper limit of 10000 us gives 10,000,000 ns, well inside 32 bits, so just the lower end
    // still needs a test.
    const float scaled = value * 1000.0f;
    // A negative value passes as long as its nanoseconds fit the word.
    if (!(scaled > float(INT32_MIN)))
        return false;
    *ns = int32_t(scaled);
    return true;
}

void J1850Dlg::setTimings(QLineEdit* const* edits, const int32_t* values, int count) {
    for (int i = 0; i < count; ++i)
        edits[i]->setText(timingText(values[i]));
}

void J1850Dlg::applyCoding(bool pwm) {
    // setChecked emits no clicked signal, so showPwm and showVpw can call this without being
    // entered again.
    m_pwm->setChecked(pwm);
    m_vpw->setChecked(!pwm);
    m_pwmGroup->setEnabled(pwm);
    m_vpwGroup->setEnabled(!pwm);
    // The manufacturer decides how the NB is read, and the decoder produces NB items for VPW
    // alone.
    findChild<QComboBox*>(QStringLiteral("manufacturer"))->setEnabled(!pwm);
    findChild<QLabel*>(QStringLiteral("nbLabel"))->setEnabled(!pwm);
    findChild<QWidget*>(QStringLiteral("colourNb"))->setEnabled(!pwm);
}

void J1850Dlg::showPwm() {
    applyCoding(true);
}

void J1850Dlg::showVpw() {
    applyCoding(false);
}

void J1850Dlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    showVpw();
    setTimings(m_pwmEdits, kPwmDefaults, 9);
    setTimings(m_vpwEdits, kVpwDefaults, 6);
}

void J1850Dlg::loadDefaults(DecodeDataSetting* context) {
    writeDefaults(context);
}

void J1850Dlg::readTimings(QLineEdit* const* edits, QLabel* const* labels, const int32_t* defaults, int count,
                           int32_t* ns) {
    // An invalid edit does not stop the loop: each one gets its own message and its default, and
    // the dialog still goes on to accept.
    for (int i = 0; i < count; ++i)
        if (!parseTiming(edits[i]->text(), &ns[i])) {
            vqplugin::messageBox(
                this, windowTitle(),
                QStringLiteral("The ' %1 ' input timing parameter is invalid, return to default value.")
                    .arg(labels[i]->text()));
            ns[i] = defaults[i];
        }
}

void J1850Dlg::accept() {
    // The chosen coding's slots, the others 0.
    int32_t ns[9] = {};
    const bool pwm = m_pwm->isChecked();
    if (m_context) {
        if (pwm)
            readTimings(m_pwmEdits, m_pwmLabels, kPwmDefaults, 9, ns);
        else
            readTimings(m_vpwEdits, m_vpwLabels, kVpwDefaults, 6, ns);
    }
    // The pointer is kept in a local so that the write below does not depend on the member after
    // the base call. The words are written after that call, and only if it accepted; all nine are
    // written, so VPW leaves the last three at 0.
    DecodeDataSetting* c = m_context;
    DeclaredSettingsDlg::accept();
    if (c && result() == Accepted)
        for (int i = 0; i < 9; ++i)
            c->settingWords[kWordTiming + i] = ns[i];
}
