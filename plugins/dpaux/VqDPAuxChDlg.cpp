/*
 * Builds on the dialog generated from dpaux::kSettings and adds what a declaration cannot express:
 * pairing the DP and eDP lists, enabling the link coding and editing the reply timeout. The
 * constructor finds the generated controls by object name, rearranges them and connects each to an
 * on...() reaction. It then fills the timeout from the stored words or the defaults and runs the
 * reactions once so that the enabled states match. The reactions change controls alone; the
 * settings words are written in accept(), where the base class goes first and the timeout bits are
 * or-ed in after it.
 */
#include "plugins/dpaux/VqDPAuxChDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/dpaux/VkDPAuxCh.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using namespace dpaux;

namespace {

// Indexed by the two-bit unit field of the option word (bits 17-18). kDefaultOption sets bit 17,
// which gives 1, "us".
const char* const kUnits[4] = {"ns", "us", "ms", "s"};
// Index of eDP 1.5 in the eDP list; it must match the order that dpOfEdp() assumes.
constexpr int kEdp15 = 5;

QTranslator* translator() {
    static QTranslator t;
    return vqplugin::reloadDialogTranslator(&t, QStringLiteral(":/dpaux/lang/dpaux_"));
}

// The dialog's fixed texts in the host's language, where a translation has them.
void translateTexts(QWidget* root) {
    // Colour pickers are combo boxes too, so the search returns them; they are dropped here and
    // their entries are not handed over for translation.
    QList<QComboBox*> lists;
    for (QComboBox* c : root->findChildren<QComboBox*>())
        if (!dynamic_cast<CColorPicker*>(c))
            lists << c;
    vqplugin::translateDialogTexts(root, translator(), "VqDPAuxChDlg", lists, "timeoutUnit");
}

} // namespace

VqDPAuxChDlg::VqDPAuxChDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, dpaux::kSettings, parent) {
    setObjectName(QStringLiteral("VqDPAuxChDlg"));
    m_showDpcd = findChild<QCheckBox*>(QStringLiteral("showDpcd"));
    m_dpRadio = findChild<QRadioButton*>(QStringLiteral("dpVersion"));
    m_edpRadio = findChild<QRadioButton*>(QStringLiteral("edpVersion"));
    m_dp = findChild<QComboBox*>(QStringLiteral("dpCombo"));
    m_edp = findChild<QComboBox*>(QStringLiteral("edpCombo"));
    m_coding = findChild<QComboBox*>(QStringLiteral("coding"));
    int row = 0;
    // The generated label has no member of its own, so it is taken from column 0 of the coding
    // row. This has to happen before rowsInBox() moves the controls, while row still describes
    // their place.
    QGridLayout* og = gridOf(m_coding, &row);
    m_codingLabel = named(qobject_cast<QLabel*>(og->itemAtPosition(row, 0)->widget()), "codingLabel");

    // Each version's list beside its radio button, the coding under them, in their box.
    rowsInBox(m_dpRadio->parentWidget(), {{m_dpRadio, m_dp}, {m_edpRadio, m_edp}, {m_codingLabel, m_coding}});
    // Stored and shown, but read by no decoder: created hidden.
    QWidget* option = m_showDpcd->parentWidget();
    // This call is made for its row number: the timeout widgets go into og, in the row below the
    // startup list.
    gridOf(findChild<QComboBox*>(QStringLiteral("startup")), &row);
    m_timeoutLabel = named(new QLabel(QStringLiteral("Reply Timeout"), option), "timeoutLabel");
    m_replyTimeout = named(new QLineEdit(option), "replyTimeout");
    m_unitButton = named(new QPushButton(QStringLiteral("us"), option), "timeoutUnit");
    m_unitButton->setAutoDefault(false);
    og->addWidget(m_timeoutLabel, row + 1, 0);
    og->addWidget(m_replyTimeout, row + 1, 1);
    og->addWidget(m_unitButton, row + 1, 2);
    m_timeoutLabel->hide();
    m_replyTimeout->hide();
    m_unitButton->hide();

    connect(m_showDpcd, &QCheckBox::clicked, this, [this] { onShowDpcd(); });
    connect(m_dpRadio, &QRadioButton::clicked, this, [this] { onDpVersion(); });
    connect(m_edpRadio, &QRadioButton::clicked, this, [this] { onEdpVersion(); });
    connect(m_dp, QOverload<int>::of(&QComboBox::activated), this, [this] { onDpCombo(); });
    connect(m_edp, QOverload<int>::of(&QComboBox::activated), this, [this] { onEdpCombo(); });
    connect(m_unitButton, &QPushButton::clicked, this, [this] { onUnit(); });
    connect(m_replyTimeout, &QLineEdit::textChanged, this, [this] { onTimeoutText(); });

    if (context)
        context->roleCount = 1;
    // With nothing stored, onDefault() fills every control and also runs onShowDpcd(), so the
    // other branch alone has to call the reactions itself.
    if (!vqplugin::hasStoredSettings(dpaux::kSettings, context)) {
        onDefault();
    } else {
        const uint32_t option = uint32_t(context->settingWords[kWordOption]);
        // The timeout fields count only with a marker of 3 or more. kDefaultOption gives 0x13 here
        // and passes; below that, 400 us is shown instead of the stored bits.
        const bool marked = (option >> kOptionMarkerShift) > 2;
        m_replyTimeout->setText(marked ? timeoutText(uint32_t(context->settingWords[kWordTiming]))
                                       : QStringLiteral("400"));
        setUnit(marked ? int((option >> 17) & 3) : 1);
        onDpVersion();
        onEdpVersion();
        // Comes last because the two calls before it enable a version list even when DPCD display
        // is off; this one then disables the whole group.
        onShowDpcd();
    }
    translateTexts(this);
}

// The whole part is in bits 10-19 and the thousandths in bits 0-9. kDefaultTiming 0x664000 gives
// 0x190 = 400 and 0, shown as "400".
QString VqDPAuxChDlg::timeoutText(uint32_t timing) {
    const uint32_t whole = (timing >> 10) & 0x3FF;
    const uint32_t thousandths = timing & 0x3FF;
    const double value = double(whole) + double(thousandths) / 1000.0;
    // Picks the fewest decimals that lose nothing: thousandths 500 print as .5, 250 as .25 and 125
    // as .125.
    const char* format = "%.0f";
    if (thousandths % 10)
        format = "%.3f";
    else if (thousandths % 100)
        format = "%.2f";
    else if (thousandths)
        format = "%.1f";
    return QString::asprintf(format, value);
}

bool VqDPAuxChDlg::timeoutThousandths(const QString& text, uint32_t* out) {
    bool ok = false;
    // The C locale keeps the decimal point a dot whatever the host's language.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return false;
    // Rounds to the nearest thousandth and then clamps: "12.3456" becomes 12346, "0" becomes 1 and
    // "1000" becomes 999999.
    const double t = value * 1000 + 0.5;
    *out = t < 1 ? 1u : t > 999999 ? 999999u : uint32_t(t);
    return true;
}

int VqDPAuxChDlg::dpOfEdp(int edpIndex) {
    // eDP 1.2, 1.3, 1.4, 1.4a, 1.4b, 1.5 with DP 1.2, 1.2, 1.2a, 1.3, 1.3, 2.0.
    static const int kDp[6] = {2, 2, 3, 4, 4, 7};
    // An index outside the table, such as the -1 of a list without selection, gives DP 1.2.
    return edpIndex >= 0 && edpIndex < 6 ? kDp[edpIndex] : kDp[0];
}

void VqDPAuxChDlg::setUnit(int unit) {
    // The mask makes the button cycle: after "s" (3), onUnit() passes 4 and gets "ns" (0).
    m_unit = unit & 3;
    m_unitButton->setText(QLatin1String(kUnits[m_unit]));
}

void VqDPAuxChDlg::onShowDpcd() {
    const bool on = m_showDpcd->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_dpRadio), static_cast<QWidget*>(m_edpRadio),
                       static_cast<QWidget*>(m_dp), static_cast<QWidget*>(m_edp),
                       static_cast<QWidget*>(m_codingLabel), static_cast<QWidget*>(m_coding)})
        w->setEnabled(on);
    if (!on)
        return;
    // The loop above enabled everything, so these calls narrow it again. In eDP mode
    // onEdpVersion() pairs the DP list before onDpCombo() looks at it; otherwise a stale DP index
    // of 6 or less would reset the coding chosen for eDP 1.5.
    onDpVersion();
    onEdpVersion();
    onDpCombo();
    if (m_edpRadio->isChecked())
        onEdpCombo();
}

void VqDPAuxChDlg::onDpVersion() {
    const bool dp = m_dpRadio->isChecked();
    m_dp->setEnabled(dp);
    m_edp->setEnabled(!dp);
}

void VqDPAuxChDlg::onEdpVersion() {
    const bool edp = m_edpRadio->isChecked();
    m_edp->setEnabled(edp);
    m_dp->setEnabled(!edp);
    if (edp)
        onEdpCombo();
}

void VqDPAuxChDlg::onDpCombo() {
    // Only DP 2.0 and 2.1 have a choice of link coding.
    const bool coding = m_dp->currentIndex() > 6;
    m_codingLabel->setEnabled(coding);
    m_coding->setEnabled(coding);
    // A disabled coding list goes back to its first entry so that no leftover choice is kept for a
    // version without one.
    if (!coding)
        m_coding->setCurrentIndex(0);
}

void VqDPAuxChDlg::onEdpCombo() {
    const int edp = m_edp->currentIndex();
    const bool coding = edp >= kEdp15;
    m_codingLabel->setEnabled(coding);
    m_coding->setEnabled(coding);
    if (!coding)
        m_coding->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated, so onDpCombo() does not run from here; the coding
    // was already decided above by the eDP index.
    m_dp->setCurrentIndex(dpOfEdp(edp));
}

void VqDPAuxChDlg::onUnit() {
    setUnit(m_unit + 1);
}

void VqDPAuxChDlg::onTimeoutText() {
    uint32_t t = 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(m_replyTimeout->text().trimmed(), &ok);
    const bool valid = timeoutThousandths(m_replyTimeout->text(), &t);
    QPalette p = m_replyTimeout->palette();
    p.setColor(QPalette::Base, Qt::white);
    // Red marks a value outside 0 to 1000, but OK depends on valid alone. "1000" is therefore red
    // and still accepted, to be stored as 999.999.
    p.setColor(QPalette::Text, ok && value > 0 && value < 1000 ? Qt::black : Qt::red);
    m_replyTimeout->setPalette(p);
    // A text that is no number cannot be stored.
    if (m_ok)
        m_ok->setEnabled(valid);
}

void VqDPAuxChDlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    m_replyTimeout->setText(QStringLiteral("400"));
    setUnit(1);
    onShowDpcd();
}

void VqDPAuxChDlg::accept() {
    uint32_t t = 0;
    // A text that is no number leaves the dialog open with nothing written.
    if (!timeoutThousandths(m_replyTimeout->text(), &t))
        return;
    DecodeDataSetting* c = m_context;
    DeclaredSettingsDlg::accept();
    // The base class may also decline to close; the timeout is added only after it has accepted
    // and there is a record to write to.
    if (!c || result() != Accepted)
        return;
    // Or-ing can only set bits, so the unit and timeout fields must be zero in the words the base
    // class leaves. A timeout of 400 arrives as t = 400000 and adds 400 << 10 = 0x64000.
    c->settingWords[kWordOption] = int32_t(uint32_t(c->settingWords[kWordOption]) | uint32_t(m_unit) << 17);
    c->settingWords[kWordTiming] = int32_t(uint32_t(c->settingWords[kWordTiming]) | (t / 1000) << 10 | t % 1000);
}
