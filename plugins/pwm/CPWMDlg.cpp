/*
 * Builds the PWM settings dialog and moves one DecodeDataSetting between the record, the controls
 * and a few working values. Controls carry object names that the rows of kSettings also carry, and
 * m_values uses that table to show, default and store them. The apply...Rule methods decide which
 * controls are enabled; they react to clicks and are called directly after the checks have been
 * set in code. The speed words and the curve channels have no controls here: load() copies them
 * into members, the sub-dialogs get this dialog to work on, and accept() puts them back among the
 * stored values.
 */
#include "plugins/pwm/CPWMDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/pwm/VkPWM.h"
#include "plugins/pwm/cEncoderSetDlg.h"
#include "plugins/pwm/cSpeedSetDlg.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DeclaredBinding.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

#include <vector>

using namespace pwm;

namespace {

// Bits of the speed word that switch on the second and third speed curve; accept() adds two roles
// for each. The default word 0x000C0B1A has neither set, so a fresh speed curve takes two roles.
constexpr uint32_t kPwmSpeedCurve2 = 1u << 12;
constexpr uint32_t kPwmSpeedCurve3 = 1u << 20;
// The duty pickers from 0%~9% up, and the captions of the rows from the top.
const char* const kPwmDutyCaptions[10] = {"0%~9%",   "10%~19%", "20%~29%", "30%~39%", "40%~49%",
                                          "50%~59%", "60%~69%", "70%~79%", "80%~89%", "90%~100%"};
// The index is the duty decile, and the ids form the "colourN" names that the table's duty rows
// use. They do not simply count down: 40%~49% is 1012 and 50%~59% is 1013, so the order must stay
// in step with the table.
const int kPwmDutyIds[10] = {1017, 1016, 1015, 1014, 1012, 1013, 1011, 1010, 1009, 1019};
// What "Default" selects for 80%~89% and 90%~100%, the other way round
// from DefaultSettings; the other colours are the declared defaults.
constexpr int kPwmButtonDutyHigh[2] = {9, 0};

const QColor kPwmInk(0x20, 0x40, 0x90);

// The source trace styles, 44 x 32: a pulse with its edge drawn at the
// centre, the trail or the lead of the sampled period.
QPixmap pwmStylePicture(int style) {
    QPixmap pm(44, 32);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    for (int x : {4, 22, 40})
        p.drawLine(x, 2, x, 30);
    p.setPen(QPen(kPwmInk, 2));
    // The guide lines stand at 4, 22 and 40, and the pulse is 12 wide. Style 0 puts it at 13 to
    // 25, around the middle line; style 1 lets it rise on the middle line, style 2 on the left
    // one.
    const int rise = style == 0 ? 13 : style == 1 ? 22 : 4;
    const QPoint pts[] = {{2, 26}, {rise, 26}, {rise, 6}, {rise + 12, 6}, {rise + 12, 26}, {42, 26}};
    p.drawPolyline(pts, 6);
    return pm;
}

// The views, 100 x 72: duty as steps, frequency as a rising curve, speed as
// a curve through the zero line.
QPixmap pwmViewPicture(int view) {
    QPolygon line;
    for (int i = 0; i <= 9; ++i) {
        // Ten samples at x = 6 to 96 stay within the picture's width of 100.
        const int x = 6 + i * 10;
        int y;
        // Smaller y is higher on the picture. View 1 goes from 62 up to 62 - 486 / 10 = 14 at i =
        // 9; view 2 goes from 62 to 10 and passes y = 36 halfway.
        if (view == 0)
            y = i % 3 == 0 ? 50 : i % 3 == 1 ? 22 : 36;
        else if (view == 1)
            y = 62 - i * i * 6 / 10;
        else
            y = 36 - int(26 * (i - 4.5) / 4.5);
        // The extra point at the new x with the old y turns the slope between two samples into a
        // step. The first sample has no predecessor, so last() must not be called for it.
        if (view == 0 && i > 0)
            line << QPoint(x, line.last().y());
        line << QPoint(x, y);
    }
    return vqplugin::chartPicture(line);
}

QLabel* pwmPicture(QWidget* parent, const QPixmap& pm, int id) {
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("picture%1").arg(id));
    l->setPixmap(pm);
    return l;
}

// Reads one row of the record through the table, so the word and bit position stay declared in one
// place.
int32_t pwmStored(const DecodeDataSetting* c, int row) {
    return vqplugin::readSetting(kSettings.settings[row], c);
}

// The defaults of a record that was never configured: what DefaultSettings
// writes but the role count and the dialog result.
void pwmWriteFreshDefaults(DecodeDataSetting* c) {
    // writeDefaults() also covers these two fields, so they are saved before the call and put back
    // after it.
    const int32_t roles = c->roleCount, result = c->dialogResult;
    writeDefaults(c);
    c->roleCount = roles;
    c->dialogResult = result;
}

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(CPWMDlg, ":/pwm/lang/pwm_")

CPWMDlg::CPWMDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(fittingRecord(context), QStringLiteral("PWM Settings"), {4, 12, 5, 13}, parent),
      m_values(kSettings, m_context) {
    setObjectName(QStringLiteral("CPWMDlg"));
    useSectionFrame();
    setFont(vqplugin::dialogFont("Tahoma", 8));
    // The id becomes the object name "comboN", which must equal the name in the table row for
    // bindNamedControls() to find the box. The item order is the stored index.
    auto list = [this](QWidget* parent, int id, std::initializer_list<const char*> items) {
        auto* box = named(new QComboBox(parent), QStringLiteral("combo%1").arg(id));
        for (const char* item : items)
            box->addItem(QString::fromUtf8(item));
        return box;
    };

    // Setting: the channel, then the others.
    QGridLayout* cg = channelGroup("Setting");
    addChannelRow(cg, 0, "PWM Channel", "spin4002", "label4001", &m_channel, &m_channelText);
    // Takes the caption from the grid, which relies on addChannelRow() placing a QLabel in row 0,
    // column 0. applySpeedRule() uses the pointer without a check.
    m_channelCaption = qobject_cast<QLabel*>(cg->itemAtPosition(0, 0)->widget());
    setChannelRange(m_channel, m_channel);

    auto* others = new QGroupBox(QStringLiteral("Others"), this);
    auto* og = new QGridLayout(others);
    // Only the last widget of a line advances the row, so a caption and its control share the same
    // one.
    int row = 0;
    og->addWidget(new QLabel(QStringLiteral("RPM Conversion(cycles/1 revolution )"), others), row, 0, 1, 3);
    m_rpm = named(new QComboBox(others), QStringLiteral("combo4070"));
    // The stored value is the index, one less than the number shown: "1" is 0 and "16" is 15,
    // which just fits the four bits of the row.
    for (int i = 1; i <= 16; ++i)
        m_rpm->addItem(QString::number(i));
    og->addWidget(m_rpm, row++, 3);
    m_extremes = namedCheck(others, "Show 0%/100% Duty Cycle", 4071);
    og->addWidget(m_extremes, row++, 0, 1, 4);
    og->addWidget(new QLabel(QStringLiteral("Unit of period frame"), others), row, 0, 1, 3);
    m_unit = list(others, 4072, {"s", "ms", "us"});
    og->addWidget(m_unit, row++, 3);
    og->addWidget(new QLabel(QStringLiteral("Start Pulse:"), others), row, 0, 1, 3);
    m_startPulse = list(others, 4073, {"Low", "High"});
    og->addWidget(m_startPulse, row++, 3);
    og->addWidget(new QLabel(QStringLiteral("Duty Calculation:"), others), row, 0, 1, 3);
    m_dutyCalc = list(others, 4075, {"Low", "High"});
    og->addWidget(m_dutyCalc, row++, 3);

    m_draw = namedCheck(others, "Draw PWM curve", 4004);
    og->addWidget(m_draw, row++, 0, 1, 4);
    m_source = namedCheck(others, "Source", 4007);
    og->addWidget(m_source, row, 0);
    static const char* const styleTips[3] = {"Center", "Trail", "Lead"};
    static const int styleIds[3] = {4019, 4020, 4021}, stylePictureIds[3] = {4028, 4026, 4027};
    auto* styles = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_style[i] = namedRadio(others, "", styleIds[i]);
        m_stylePictures[i] = pwmPicture(others, pwmStylePicture(i), stylePictureIds[i]);
        styles->addWidget(m_style[i]);
        styles->addWidget(m_stylePictures[i]);
    }
    og->addLayout(styles, row++, 1, 1, 3);
    og->addWidget(new QLabel(QStringLiteral("Color"), others), row, 1);
    m_sourceColour = vqplugin::namedColourPicker(others, "colour4023");
    og->addWidget(m_sourceColour, row++, 2, 1, 2);

    m_dutyView = namedRadio(others, "Time(X) - Duty(Y)", 4018);
    m_freqView = namedRadio(others, "Time(X) - Freq.(Y)", 4029);
    m_rpmView = namedRadio(others, "Time(X) - RPM(Y)", 4030);
    const std::pair<QRadioButton*, int> views[3] = {
        {m_dutyView, 4034}, {m_freqView, 4041}, {m_rpmView, 4035}};
    auto* viewRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* column = new QVBoxLayout;
        column->addWidget(pwmPicture(others, pwmViewPicture(i), views[i].second));
        column->addWidget(views[i].first);
        viewRow->addLayout(column);
    }
    og->addLayout(viewRow, row++, 0, 1, 4);
    m_zeroHz = namedCheck(others, "Draw 0 Hz", 4037);
    og->addWidget(m_zeroHz, row++, 0, 1, 4);
    m_speed = namedCheck(others, "Speed Curve", 4038);
    m_speedButton = named(new QPushButton(QStringLiteral("..."), others), QStringLiteral("button4039"));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter could then open
    // the sub-dialog.
    m_speedButton->setAutoDefault(false);
    og->addWidget(m_speed, row, 0, 1, 3);
    og->addWidget(m_speedButton, row++, 3);
    m_encoder = namedCheck(others, "Encoder", 4042);
    m_encoderButton = named(new QPushButton(QStringLiteral("..."), others), QStringLiteral("button4043"));
    m_encoderButton->setAutoDefault(false);
    og->addWidget(m_encoder, row, 0, 1, 3);
    og->addWidget(m_encoderButton, row++, 3);
    og->addWidget(new QLabel(QStringLiteral("Color"), others), row, 0);
    m_curveColour = vqplugin::namedColourPicker(others, "colour4025");
    og->addWidget(m_curveColour, row++, 1, 1, 3);
    auto* hidden = namedCheck(others, "Draw 0% and 100%", 4036);
    hidden->hide();
    m_left->addWidget(others);
    m_left->addStretch();

    // Color: the duty pickers from 90%~100% down.
    QGridLayout* colours = addColourGrid(m_right);
    auto* duty = new QGroupBox(QStringLiteral("Duty Cycle"), this);
    auto* dg = new QGridLayout(duty);
    // The index stays the decile while the grid row is 9 - i, so 90%~100% comes out on top and
    // 0%~9% at the bottom.
    for (int i = 9; i >= 0; --i) {
        m_duty[i] = vqplugin::namedColourPicker(
            duty, QStringLiteral("colour%1").arg(kPwmDutyIds[i]).toLatin1().constData());
        dg->addWidget(new QLabel(QString::fromLatin1(kPwmDutyCaptions[i]), duty), 9 - i, 0);
        dg->addWidget(m_duty[i], 9 - i, 1);
    }
    colours->addWidget(duty, 0, 0);
    endRightColumn();
    // The range lists come from the base class and get the names that the table's "From" and "To"
    // rows use.
    m_from->setObjectName(QStringLiteral("combo1007"));
    m_to->setObjectName(QStringLiteral("combo1008"));

    // Styles and views are radio buttons under one parent, which Qt's automatic exclusion would
    // treat as a single group. Each set therefore has its own handling: this call for the styles,
    // setViewsChecked() for the views.
    keepOneChecked({m_style[0], m_style[1], m_style[2]});
    // clicked() is emitted for user actions and not by setChecked(), so the rules can change
    // checks without triggering each other. Code that sets checks itself has to call the rules.
    connect(m_draw, &QCheckBox::clicked, this, [this] { applyDrawRule(); });
    connect(m_source, &QCheckBox::clicked, this, [this] { applySourceRule(); });
    connect(m_dutyView, &QRadioButton::clicked, this, [this] {
        setViewsChecked(m_dutyView);
        applyDutyRule();
    });
    connect(m_freqView, &QRadioButton::clicked, this, [this] {
        setViewsChecked(m_freqView);
        applyFreqRule();
    });
    connect(m_rpmView, &QRadioButton::clicked, this, [this] {
        setViewsChecked(m_rpmView);
        applyRpmRule();
    });
    connect(m_speed, &QCheckBox::clicked, this, [this] { applySpeedRule(); });
    connect(m_encoder, &QCheckBox::clicked, this, [this] { applyEncoderRule(); });
    connect(m_speedButton, &QPushButton::clicked, this, [this] { openSpeedCurve(); });
    connect(m_encoderButton, &QPushButton::clicked, this, [this] { openEncoder(); });

    translateDialogTexts(translator(), "CPWMDlg", "PWM Settings");
    // The English item text is the lookup key, so this works only while the items are still
    // untranslated. The unit and number lists keep their texts.
    for (QComboBox* box : {m_startPulse, m_dutyCalc})
        for (int i = 0; i < box->count(); ++i)
            box->setItemText(i, text(box->itemText(i).toLatin1().constData()));
    for (int i = 0; i < 3; ++i)
        m_stylePictures[i]->setToolTip(text(styleTips[i]));
    // Runs after all controls exist and have their names. The three view rows are listed apart
    // because load() and accept() handle these radio buttons themselves.
    vqplugin::bindNamedControls(m_values, this, m_from, m_to,
                                {kRowDutyView, kRowDutyView + 1, kRowDutyView + 2});
    // Without a record the controls keep their initial state, and exec() passes that on to
    // execIfFits().
    if (m_context)
        load();
}

int CPWMDlg::exec() {
    return execIfFits(m_context != nullptr, QStringLiteral("PWM"));
}

void CPWMDlg::loadDefaults(DecodeDataSetting* context) {
    if (context)
        writeDefaults(context);
}

// Fills the controls and working values from the record. The order matters: defaults go into an
// unconfigured record first, then the values are shown, and the rules run once the checks are in
// place. Needs a non-null m_context, which the constructor checks.
void CPWMDlg::load() {
    DecodeDataSetting* c = m_context;
    if (c->settingsFlags == 0)
        pwmWriteFreshDefaults(c);
    vqplugin::showStoredValues(m_values, c);
    updateChannelLabel(m_channel, m_channelText);
    QRadioButton* const views[3] = {m_dutyView, m_freqView, m_rpmView};
    for (int i = 0; i < 3; ++i)
        views[i]->setChecked(pwmStored(c, kRowDutyView + i));
    applyEncoderRule();
    if (!m_freqView->isChecked() && !m_rpmView->isChecked())
        m_curveColour->setEnabled(false);
    // Also runs the source, duty and speed rules, so the enabled states follow from the checks
    // just loaded.
    applyDrawRule();
    // Relies on the six channel rows being consecutive. Row 0 is the PWM channel and the first
    // curve channel at once.
    for (int i = 0; i < 6; ++i)
        m_curveChannels[i] = pwmStored(c, kRowChannel + i);
    m_speedWord = uint32_t(pwmStored(c, kRowSpeedWord));
    m_lines = uint32_t(pwmStored(c, kRowSpeedWord + 1));
    // Set on opening, so the record counts as configured even when the dialog is cancelled.
    c->settingsFlags = 1;
}

void CPWMDlg::setViewsChecked(QRadioButton* view) {
    for (QRadioButton* r : {m_dutyView, m_freqView, m_rpmView})
        r->setChecked(r == view);
}

// Entry to the chain of rules: it ends in the source and duty rules, and the latter ends in the
// speed rule. With drawing on and nothing chosen, the duty view is selected. With drawing off, the
// views are disabled but keep their checks, so the earlier view returns when drawing is switched
// on again; the source check is cleared.
void CPWMDlg::applyDrawRule() {
    if (m_draw->isChecked()) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_freqView, m_curveColour, m_source, m_dutyView, m_rpmView})
            w->setEnabled(true);
        if (!m_source->isChecked() && !m_dutyView->isChecked() && !m_freqView->isChecked() &&
            !m_rpmView->isChecked())
            m_dutyView->setChecked(true);
    } else {
        m_dutyView->setEnabled(false);
        m_source->setChecked(false);
        m_source->setEnabled(false);
        m_freqView->setEnabled(false);
        m_rpmView->setEnabled(false);
    }
    applySourceRule();
    applyDutyRule();
}

void CPWMDlg::applySourceRule() {
    const bool on = m_draw->isChecked() && m_source->isChecked();
    for (QRadioButton* r : m_style)
        r->setEnabled(on);
    m_sourceColour->setEnabled(on);
}

// Sets the options for whichever view is checked, not just for the duty view. The tests run in
// sequence and later ones override earlier ones: if a record has both the duty and the frequency
// bit set, the options are enabled first and then cleared by dutyView().
void CPWMDlg::applyDutyRule() {
    auto dutyView = [this] {
        m_zeroHz->setChecked(false);
        m_zeroHz->setEnabled(false);
        m_speed->setChecked(false);
        m_speed->setEnabled(false);
        m_speedButton->setEnabled(false);
        m_encoder->setChecked(false);
        m_encoder->setEnabled(false);
        m_encoderButton->setEnabled(false);
    };
    const bool anyView = m_dutyView->isChecked() || m_freqView->isChecked() || m_rpmView->isChecked();
    if (m_draw->isChecked() && anyView) {
        m_curveColour->setEnabled(true);
        if (m_freqView->isChecked()) {
            m_zeroHz->setEnabled(true);
            m_speed->setEnabled(true);
        }
        if (m_rpmView->isChecked()) {
            m_zeroHz->setEnabled(false);
            m_speed->setEnabled(false);
            m_speed->setChecked(false);
            m_encoder->setChecked(false);
            m_encoder->setEnabled(false);
            m_encoderButton->setEnabled(false);
        }
        if (m_dutyView->isChecked())
            dutyView();
    } else {
        m_curveColour->setEnabled(false);
        dutyView();
    }
    // The speed check may just have been cleared, and this releases the channel row that it had
    // locked.
    applySpeedRule();
    m_rpm->setEnabled(true);
}

void CPWMDlg::applyFreqRule() {
    if (m_freqView->isChecked()) {
        m_zeroHz->setEnabled(true);
        m_speed->setEnabled(true);
        m_encoder->setEnabled(true);
        applyEncoderRule();
        applySpeedRule();
    }
    m_rpm->setEnabled(true);
}

// The click handler calls setViewsChecked() first, so the frequency view is already unchecked here
// and the early return is not taken.
void CPWMDlg::applyRpmRule() {
    if (m_freqView->isChecked())
        return;
    for (QCheckBox* box : {m_zeroHz, m_speed, m_encoder}) {
        box->setChecked(false);
        box->setEnabled(false);
    }
    m_speedButton->setEnabled(false);
    m_encoderButton->setEnabled(false);
    applySpeedRule();
}

void CPWMDlg::applySpeedRule() {
    // applyDrawRule() disables the frequency view when drawing is off. Testing isEnabled() as well
    // keeps the source check from being enabled again below in that case.
    const bool freqOn = m_freqView->isChecked() && m_freqView->isEnabled();
    const bool speed = m_speed->isChecked();
    m_speedButton->setEnabled(speed);
    if (speed) {
        // A speed curve excludes the source trace: the check is cleared before applySourceRule(),
        // which then disables the styles and the source colour.
        m_source->setChecked(false);
        applySourceRule();
        if (freqOn)
            m_source->setEnabled(false);
        m_curveColour->setEnabled(false);
    } else {
        applySourceRule();
        if (freqOn)
            m_source->setEnabled(true);
    }
    // The speed curves have channels of their own.
    for (QWidget* w : std::initializer_list<QWidget*>{m_channelCaption, m_channelText, m_channel})
        w->setEnabled(!speed);
    m_ok->setEnabled(true);
}

void CPWMDlg::applyEncoderRule() {
    m_encoderButton->setEnabled(m_encoder->isChecked());
}

void CPWMDlg::openSpeedCurve() {
    cSpeedSetDlg dialog(this);
    m_speedResult = dialog.exec();
    // Looks at the role count stored in the record, not at the "Speed Curve" check.
    if (m_speedResult == QDialog::Accepted && m_context && m_context->roleCount >= 2)
        m_ok->setEnabled(true);
}

void CPWMDlg::openEncoder() {
    cEncoderSetDlg dialog(this);
    dialog.exec();
}

// Resets what is shown, while the record gets just the cleared marker and the default channel. If
// the dialog is then cancelled, the marker stays 0 and the next load() writes the defaults into
// the record.
void CPWMDlg::onDefault() {
    m_speedResult = 0;
    const vqplugin::Setting& channel = kSettings.settings[kRowChannel];
    if (m_context) {
        m_context->settingsFlags = 0;
        vqplugin::storeSetting(channel, channel.defaultValue, m_context);
    }
    m_values.showDefaults();
    updateChannelLabel(m_channel, m_channelText);
    // Must follow showDefaults(), which has just shown the declared colours for these two rows:
    // 80%~89% becomes 9 and 90%~100% becomes 0.
    for (int i = 0; i < 2; ++i)
        m_values.showValue(kRowDutyLow + 8 + i, kPwmButtonDutyHigh[i]);
    setViewsChecked(m_dutyView);
    m_speedWord = uint32_t(kSettings.settings[kRowSpeedWord].defaultValue);
    m_lines = uint32_t(kSettings.settings[kRowSpeedWord + 1].defaultValue);
    // The default has drawing off, so this also clears the speed, encoder and 0 Hz checks.
    applyDrawRule();
}

void CPWMDlg::accept() {
    if (m_context) {
        // One value per table row, indexed by row number; the lines below replace those that the
        // controls do not supply.
        std::vector<int32_t> values = m_values.shownValues();
        const QRadioButton* views[3] = {m_dutyView, m_freqView, m_rpmView};
        for (int i = 0; i < 3; ++i)
            values[size_t(kRowDutyView + i)] = views[i]->isChecked() ? 1 : 0;
        // The speed curves bring their own channels, and a role pair each.
        const bool speed = m_speed->isChecked();
        // All six come from the working channels first; without speed curves the spin box then
        // replaces row 0. The other five are stored unchanged, so the curves' channels survive
        // while the check is off.
        for (int i = 0; i < 6; ++i)
            values[size_t(kRowChannel + i)] = m_curveChannels[i];
        if (!speed)
            values[kRowChannel] = m_channel->value();
        // The first curve always counts: 2 roles with it alone, 4 with one more, 6 with all three.
        // Without speed curves the single PWM channel is 1, whatever the word's bits say.
        values[kRowRoleCount] =
            speed ? 2 + ((m_speedWord & kPwmSpeedCurve2) ? 2 : 0) + ((m_speedWord & kPwmSpeedCurve3) ? 2 : 0)
                  : 1;
        values[kRowSpeedWord] = int32_t(m_speedWord);
        values[kRowSpeedWord + 1] = int32_t(m_lines);
        m_values.store(values);
    }
    QDialog::accept();
}
