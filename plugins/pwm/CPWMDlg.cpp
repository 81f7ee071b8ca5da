#include "plugins/pwm/CPWMDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/pwm/VkPWM.h"
#include "plugins/pwm/cEncoderSetDlg.h"
#include "plugins/pwm/cSpeedSetDlg.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginMessageBox.h"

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

using namespace pwm;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

constexpr uint32_t kPwmDefaultSpeedWord = 0x000C0B1Au;
constexpr uint32_t kPwmDefaultLines = 255;
constexpr uint32_t kPwmModeSource = 1u << 16;
constexpr uint32_t kPwmOptionZeroHz = 1u << 8;
constexpr uint32_t kPwmSpeedCurve2 = 1u << 12;
constexpr uint32_t kPwmSpeedCurve3 = 1u << 20;
// The duty pickers from 0%~9% up, and the captions of the rows from the top.
const char* const kPwmDutyCaptions[10] = {"0%~9%",   "10%~19%", "20%~29%", "30%~39%", "40%~49%",
                                          "50%~59%", "60%~69%", "70%~79%", "80%~89%", "90%~100%"};
const int kPwmDutyIds[10] = {1017, 1016, 1015, 1014, 1012, 1013, 1011, 1010, 1009, 1019};
// What "Default" selects, 0%~9% first; then the source and curve colours.
const int kPwmButtonDutyColours[10] = {4, 12, 5, 13, 3, 2, 10, 1, 9, 0};
constexpr int kPwmButtonSourceColour = 11, kPwmButtonCurveColour = 14;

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
    const int rise = style == 0 ? 13 : style == 1 ? 22 : 4;
    const QPoint pts[] = {{2, 26}, {rise, 26}, {rise, 6}, {rise + 12, 6}, {rise + 12, 26}, {42, 26}};
    p.drawPolyline(pts, 6);
    return pm;
}

// The views, 100 x 72: duty as steps, frequency as a rising curve, speed as
// a curve through the zero line.
QPixmap pwmViewPicture(int view) {
    QPixmap pm(100, 72);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    for (int y = 8; y < 72; y += 14)
        p.drawLine(4, y, 96, y);
    p.setPen(QPen(kPwmInk, 2));
    QPolygon line;
    for (int i = 0; i <= 9; ++i) {
        const int x = 6 + i * 10;
        int y;
        if (view == 0)
            y = i % 3 == 0 ? 50 : i % 3 == 1 ? 22 : 36;
        else if (view == 1)
            y = 62 - i * i * 6 / 10;
        else
            y = 36 - int(26 * (i - 4.5) / 4.5);
        if (view == 0 && i > 0)
            line << QPoint(x, line.last().y());
        line << QPoint(x, y);
    }
    p.drawPolyline(line);
    return pm;
}

QLabel* pwmPicture(QWidget* parent, const QPixmap& pm, int id) {
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("picture%1").arg(id));
    l->setPixmap(pm);
    return l;
}

uint32_t pwmWord(const DecodeDataSetting* c, int word) {
    return uint32_t(c->settingWords[word]);
}

// The defaults of a record that was never configured: what DefaultSettings
// writes but the role count and the dialog result.
void pwmWriteFreshDefaults(DecodeDataSetting* c) {
    const int32_t roles = c->roleCount, result = c->dialogResult;
    writeDefaults(c);
    c->roleCount = roles;
    c->dialogResult = result;
}

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(CPWMDlg, ":/pwm/lang/pwm_")

CPWMDlg::CPWMDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("PWM Settings"), {4, 12, 5, 13}, parent),
      m_recordOk(context && context->size == VQ_DECODE_DATA_SETTING_SIZE) {
    setObjectName(QStringLiteral("CPWMDlg"));
    setFont(vqplugin::dialogFont("Tahoma", 8));
    if (!m_recordOk)
        m_context = nullptr; // nothing of a record of another layout is read or written
    auto check = [this](QWidget* parent, const char* caption, int id) {
        return named(new QCheckBox(QString::fromUtf8(caption), parent), QStringLiteral("check%1").arg(id));
    };
    auto radio = [this](QWidget* parent, const char* caption, int id) {
        auto* r =
            named(new QRadioButton(QString::fromUtf8(caption), parent), QStringLiteral("radio%1").arg(id));
        r->setAutoExclusive(false); // each is a bit of its own; the groups are kept here
        return r;
    };
    auto list = [this](QWidget* parent, int id, std::initializer_list<const char*> items) {
        auto* box = named(new QComboBox(parent), QStringLiteral("combo%1").arg(id));
        for (const char* item : items)
            box->addItem(QString::fromUtf8(item));
        return box;
    };

    // Setting: the channel, then the others.
    QGridLayout* cg = channelGroup("Setting");
    addChannelRow(cg, 0, "PWM Channel", "spin4002", "label4001", &m_channel, &m_channelText);
    m_channelCaption = qobject_cast<QLabel*>(cg->itemAtPosition(0, 0)->widget());
    setChannelRange(m_channel, m_channel);

    auto* others = new QGroupBox(QStringLiteral("Others"), this);
    auto* og = new QGridLayout(others);
    int row = 0;
    og->addWidget(new QLabel(QStringLiteral("RPM Conversion(cycles/1 revolution )"), others), row, 0, 1, 3);
    m_rpm = named(new QComboBox(others), QStringLiteral("combo4070"));
    for (int i = 1; i <= 16; ++i)
        m_rpm->addItem(QString::number(i));
    og->addWidget(m_rpm, row++, 3);
    m_extremes = check(others, "Show 0%/100% Duty Cycle", 4071);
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

    m_draw = check(others, "Draw PWM curve", 4004);
    og->addWidget(m_draw, row++, 0, 1, 4);
    m_source = check(others, "Source", 4007);
    og->addWidget(m_source, row, 0);
    static const char* const styleTips[3] = {"Center", "Trail", "Lead"};
    static const int styleIds[3] = {4019, 4020, 4021}, stylePictureIds[3] = {4028, 4026, 4027};
    auto* styles = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_style[i] = radio(others, "", styleIds[i]);
        m_stylePictures[i] = pwmPicture(others, pwmStylePicture(i), stylePictureIds[i]);
        styles->addWidget(m_style[i]);
        styles->addWidget(m_stylePictures[i]);
    }
    og->addLayout(styles, row++, 1, 1, 3);
    og->addWidget(new QLabel(QStringLiteral("Color"), others), row, 1);
    m_sourceColour = vqplugin::namedColourPicker(others, "colour4023");
    og->addWidget(m_sourceColour, row++, 2, 1, 2);

    m_dutyView = radio(others, "Time(X) - Duty(Y)", 4018);
    m_freqView = radio(others, "Time(X) - Freq.(Y)", 4029);
    m_rpmView = radio(others, "Time(X) - RPM(Y)", 4030);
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
    m_zeroHz = check(others, "Draw 0 Hz", 4037);
    og->addWidget(m_zeroHz, row++, 0, 1, 4);
    m_speed = check(others, "Speed Curve", 4038);
    m_speedButton = named(new QPushButton(QStringLiteral("..."), others), QStringLiteral("button4039"));
    m_speedButton->setAutoDefault(false);
    og->addWidget(m_speed, row, 0, 1, 3);
    og->addWidget(m_speedButton, row++, 3);
    m_encoder = check(others, "Encoder", 4042);
    m_encoderButton = named(new QPushButton(QStringLiteral("..."), others), QStringLiteral("button4043"));
    m_encoderButton->setAutoDefault(false);
    og->addWidget(m_encoder, row, 0, 1, 3);
    og->addWidget(m_encoderButton, row++, 3);
    og->addWidget(new QLabel(QStringLiteral("Color"), others), row, 0);
    m_curveColour = vqplugin::namedColourPicker(others, "colour4025");
    og->addWidget(m_curveColour, row++, 1, 1, 3);
    auto* hidden = check(others, "Draw 0% and 100%", 4036);
    hidden->hide();
    m_left->addWidget(others);
    m_left->addStretch();

    // Color: the duty pickers from 90%~100% down.
    QGridLayout* colours = addColourGrid(m_right);
    auto* duty = new QGroupBox(QStringLiteral("Duty Cycle"), this);
    auto* dg = new QGridLayout(duty);
    for (int i = 9; i >= 0; --i) {
        m_duty[i] = vqplugin::namedColourPicker(
            duty, QStringLiteral("colour%1").arg(kPwmDutyIds[i]).toLatin1().constData());
        dg->addWidget(new QLabel(QString::fromLatin1(kPwmDutyCaptions[i]), duty), 9 - i, 0);
        dg->addWidget(m_duty[i], 9 - i, 1);
    }
    colours->addWidget(duty, 0, 0);
    endRightColumn();
    m_from->setObjectName(QStringLiteral("combo1007"));
    m_to->setObjectName(QStringLiteral("combo1008"));

    for (int i = 0; i < 3; ++i) {
        QRadioButton* r = m_style[i];
        connect(r, &QRadioButton::clicked, this, [this, r] {
            for (QRadioButton* s : m_style)
                s->setChecked(s == r);
        });
    }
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
    for (QComboBox* box : {m_startPulse, m_dutyCalc})
        for (int i = 0; i < box->count(); ++i)
            box->setItemText(i, text(box->itemText(i).toLatin1().constData()));
    for (int i = 0; i < 3; ++i)
        m_stylePictures[i]->setToolTip(text(styleTips[i]));
    if (m_context)
        load();
}

int CPWMDlg::exec() {
    if (!m_recordOk) {
        vqplugin::messageBox(this, QStringLiteral("PWM"), QStringLiteral("Plugin Version Incompatible!"));
        QDialog::done(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void CPWMDlg::loadDefaults(DecodeDataSetting* context) {
    if (context)
        writeDefaults(context);
}

void CPWMDlg::load() {
    DecodeDataSetting* c = m_context;
    if (c->settingsFlags == 0)
        pwmWriteFreshDefaults(c);
    m_channel->setValue(c->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelText);
    const uint32_t mode = pwmWord(c, kWordMode);
    const uint32_t dutyColours = pwmWord(c, kWordDutyColours);
    const uint32_t options = pwmWord(c, kWordOptions);
    selectIndex(m_from, int(mode & 0xF));
    selectIndex(m_to, int((mode >> 4) & 0xF));
    for (int i = 0; i < 8; ++i)
        selectIndex(m_duty[i], int((dutyColours >> (4 * i)) & 0xF));
    selectIndex(m_duty[8], int(options & 0xF));
    selectIndex(m_duty[9], int((options >> 4) & 0xF));
    selectIndex(m_sourceColour, int(mode >> 28));
    selectIndex(m_curveColour, int((mode >> 24) & 0xF));
    m_draw->setChecked(mode & kModeDraw);
    m_source->setChecked(mode & kPwmModeSource);
    m_dutyView->setChecked(mode & kModeDutyView);
    m_freqView->setChecked(mode & kModeFreqView);
    m_rpmView->setChecked(mode & kModeRpmView);
    m_extremes->setChecked(mode & kModeExtremes);
    m_zeroHz->setChecked(options & kPwmOptionZeroHz);
    m_speed->setChecked(options & kOptionSpeed);
    m_encoder->setChecked(options & kOptionEncoder);
    applyEncoderRule();
    if (!m_freqView->isChecked() && !m_rpmView->isChecked())
        m_curveColour->setEnabled(false);
    applyDrawRule();
    const int style = int((mode >> 17) & 3u);
    for (int i = 0; i < 3; ++i)
        m_style[i]->setChecked(i == style);
    selectIndex(m_rpm, int((mode >> 8) & 0xF));
    selectIndex(m_unit, int((mode >> 13) & 3u));
    const uint32_t edge = pwmWord(c, kWordEdge);
    m_startPulse->setCurrentIndex(int(edge >> 31));
    m_dutyCalc->setCurrentIndex(int((edge >> 30) & 1u));
    for (int i = 0; i < 6; ++i)
        m_curveChannels[i] = c->roleChannels[i];
    m_speedWord = pwmWord(c, kWordSpeed);
    m_lines = pwmWord(c, kWordLines);
    c->settingsFlags = 1;
}

void CPWMDlg::setViewsChecked(QRadioButton* view) {
    for (QRadioButton* r : {m_dutyView, m_freqView, m_rpmView})
        r->setChecked(r == view);
}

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
    const bool freqOn = m_freqView->isChecked() && m_freqView->isEnabled();
    const bool speed = m_speed->isChecked();
    m_speedButton->setEnabled(speed);
    if (speed) {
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
    if (m_speedResult == QDialog::Accepted && m_context && m_context->roleCount >= 2)
        m_ok->setEnabled(true);
}

void CPWMDlg::openEncoder() {
    cEncoderSetDlg dialog(this);
    dialog.exec();
}

void CPWMDlg::onDefault() {
    m_speedResult = 0;
    if (m_context) {
        m_context->settingsFlags = 0;
        m_context->roleChannels[0] = 0;
    }
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelText);
    for (int i = 0; i < 10; ++i)
        selectIndex(m_duty[i], kPwmButtonDutyColours[i]);
    selectIndex(m_sourceColour, kPwmButtonSourceColour);
    selectIndex(m_curveColour, kPwmButtonCurveColour);
    setViewsChecked(m_dutyView);
    for (QCheckBox* box : {m_draw, m_extremes, m_zeroHz, m_speed, m_encoder})
        box->setChecked(false);
    for (QComboBox* box : {m_from, m_to, m_rpm, m_unit})
        box->setCurrentIndex(0);
    m_speedWord = kPwmDefaultSpeedWord;
    m_lines = kPwmDefaultLines;
    m_startPulse->setCurrentIndex(1);
    m_dutyCalc->setCurrentIndex(1);
    applyDrawRule();
}

void CPWMDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        c->roleCount = 1;
        if (m_speed->isChecked()) {
            c->roleChannels[0] = m_curveChannels[0];
            c->roleCount =
                2 + ((m_speedWord & kPwmSpeedCurve2) ? 2 : 0) + ((m_speedWord & kPwmSpeedCurve3) ? 2 : 0);
        } else {
            c->roleChannels[0] = m_channel->value();
        }
        for (int i = 1; i < 6; ++i)
            c->roleChannels[i] = m_curveChannels[i];
        int style = 0;
        for (int i = 0; i < 3; ++i)
            if (m_style[i]->isChecked())
                style = i;
        const uint32_t mode =
            uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4 |
            uint32_t(selectedIndex(m_rpm)) << 8 | (m_extremes->isChecked() ? kModeExtremes : 0u) |
            uint32_t(selectedIndex(m_unit)) << 13 | (m_draw->isChecked() ? kModeDraw : 0u) |
            (m_source->isChecked() ? kPwmModeSource : 0u) | uint32_t(style) << 17 |
            (m_dutyView->isChecked() ? kModeDutyView : 0u) | (m_freqView->isChecked() ? kModeFreqView : 0u) |
            (m_rpmView->isChecked() ? kModeRpmView : 0u) | uint32_t(selectedIndex(m_curveColour)) << 24 |
            uint32_t(selectedIndex(m_sourceColour)) << 28;
        uint32_t dutyColours = 0;
        for (int i = 0; i < 8; ++i)
            dutyColours |= uint32_t(selectedIndex(m_duty[i])) << (4 * i);
        const uint32_t options =
            uint32_t(selectedIndex(m_duty[8])) | uint32_t(selectedIndex(m_duty[9])) << 4 |
            (m_zeroHz->isChecked() ? kPwmOptionZeroHz : 0u) | (m_speed->isChecked() ? kOptionSpeed : 0u) |
            (m_encoder->isChecked() ? kOptionEncoder : 0u);
        c->settingWords[kWordMode] = int32_t(mode);
        c->settingWords[kWordDutyColours] = int32_t(dutyColours);
        c->settingWords[kWordOptions] = int32_t(options);
        c->settingWords[kWordSpeed] = int32_t(m_speedWord);
        c->settingWords[kWordLines] = int32_t(m_lines);
        c->settingWords[kWordEdge] =
            int32_t(uint32_t(selectedIndex(m_startPulse)) << 31 | uint32_t(selectedIndex(m_dutyCalc)) << 30);
        if (m_draw->isChecked())
            c->displayFlags |= VQ_DISPLAY_PLUGIN_DRAWS;
        else
            c->displayFlags &= ~uint32_t(VQ_DISPLAY_PLUGIN_DRAWS);
        c->settingsFlags = 1;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void CPWMDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    paintSectionFrame();
}
