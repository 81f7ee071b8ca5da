/*
 * Lets the user set how timer and counter values change after each capture. The constructor builds
 * and wires the form, loads the stored record into m_rec and shows it through showSettings(). A
 * time lives as a number in its text field plus a unit index in a member, and the two are joined
 * again when OK parses them. Changes of unit or random option go through updateControls(), which
 * ends in checkTimes(), where OK is enabled or disabled. OK replaces m_rec and closes the dialog
 * once the record is saved.
 */
#include "widgets/triggers/AdvTrigSetting.h"

#include "widgets/foundation/vQMessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

// Holds plain pointers; the widgets belong to the dialog through their Qt parents, so deleting
// this struct frees none of them. The pointers have no value until the constructor assigns them,
// so nothing may use them before the form is built.
struct AdvTrigSetting::Form {
    QGroupBox* gbAdjTimer;
    QLineEdit* edMinTime;
    QLineEdit* edMaxTime;
    QLineEdit* edTimeStep;
    QPushButton* bnMinTimeUnit;
    QPushButton* bnMaxTimeUnit;
    QPushButton* bnTimeStepUnit;
    QCheckBox* ckRandomTime;
    QLabel* lbTimeRand;
    QSpinBox* spTimeRandCount;
    QGroupBox* gbAdjCounter;
    QSpinBox* spMinCounter;
    QSpinBox* spMaxCounter;
    QCheckBox* ckRandCounter;
    QLabel* lbCounterRand;
    QSpinBox* spCounterRandCount;
    QCheckBox* ckManualStop;
    QPushButton* bnOK;
    QPushButton* bnCancel;
};

namespace {

constexpr int kMaxCounter = 30000;
constexpr int kMaxRandCount = 1000000;

// Names a widget and returns it with its own type, so creating and naming fit in one expression.
// The names tie the buttons and check boxes to their on_ slots.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    return named(new QLabel(text, parent), name);
}

// A "Random Test Count" row, indented under its check box.
QHBoxLayout* randRow(QLabel* lb, QSpinBox* sp) {
    auto* row = new QHBoxLayout;
    row->addSpacing(30);
    row->addWidget(lb);
    row->addWidget(sp);
    row->addStretch();
    return row;
}

} // namespace

AdvTrigSetting::AdvTrigSetting(QWidget* parent) : QDialog(parent), ui(new Form) {
    setObjectName(QStringLiteral("AdvTrigSetting"));
    setWindowTitle(tr("Dialog"));
    resize(511, 437);
    QFont f(QStringLiteral("Arial"));
    setFont(f);

    auto* top = new QVBoxLayout(this);

    ui->gbAdjTimer = named(new QGroupBox(tr("Adjust Timer value after each capture"), this), "gbAdjTimer");
    // A checkable group box disables its children while unchecked, so switching the adjustment off
    // greys the section.
    ui->gbAdjTimer->setCheckable(true);
    ui->gbAdjTimer->setChecked(false);
    auto* tv = new QVBoxLayout(ui->gbAdjTimer);
    auto* tg = new QGridLayout;
    // The field and button are references to pointers, so a row fills the Form members passed in.
    auto addTimeRow = [&](int row, const char* lbName, const QString& text, QLineEdit*& ed,
                          const char* edName, QPushButton*& bn, const char* bnName) {
        tg->addWidget(label(ui->gbAdjTimer, lbName, text), row, 0);
        ed = named(new QLineEdit(ui->gbAdjTimer), edName);
        tg->addWidget(ed, row, 1);
        bn = named(new QPushButton(QStringLiteral("ms"), ui->gbAdjTimer), bnName);
        tg->addWidget(bn, row, 2);
    };
    addTimeRow(1, "label_2", tr("Min. Timer Value"), ui->edMinTime, "edMinTime", ui->bnMinTimeUnit,
               "bnMinTimeUnit");
    addTimeRow(2, "label", tr("Max. Timer Value"), ui->edMaxTime, "edMaxTime", ui->bnMaxTimeUnit,
               "bnMaxTimeUnit");
    addTimeRow(3, "label_3", tr("Value Inc. Step"), ui->edTimeStep, "edTimeStep", ui->bnTimeStepUnit,
               "bnTimeStepUnit");
    tv->addLayout(tg);
    ui->ckRandomTime =
        named(new QCheckBox(tr("Select random value with the specified time value range"), ui->gbAdjTimer),
              "ckRandomTime");
    tv->addWidget(ui->ckRandomTime);
    ui->lbTimeRand = label(ui->gbAdjTimer, "lbTimeRand", tr("Random Test Count"));
    ui->spTimeRandCount = named(new QSpinBox(ui->gbAdjTimer), "spTimeRandCount");
    tv->addLayout(randRow(ui->lbTimeRand, ui->spTimeRandCount));
    top->addWidget(ui->gbAdjTimer);

    ui->gbAdjCounter =
        named(new QGroupBox(tr("Adjust Counter value after each capture"), this), "gbAdjCounter");
    ui->gbAdjCounter->setCheckable(true);
    ui->gbAdjCounter->setChecked(false);
    auto* cv = new QVBoxLayout(ui->gbAdjCounter);
    auto* cg = new QGridLayout;
    cg->addWidget(label(ui->gbAdjCounter, "label_5", tr("Min. Counter Value")), 0, 0);
    ui->spMinCounter = named(new QSpinBox(ui->gbAdjCounter), "spMinCounter");
    cg->addWidget(ui->spMinCounter, 0, 1);
    cg->addWidget(label(ui->gbAdjCounter, "label_6", tr("Max. Counter Value")), 1, 0);
    ui->spMaxCounter = named(new QSpinBox(ui->gbAdjCounter), "spMaxCounter");
    cg->addWidget(ui->spMaxCounter, 1, 1);
    cv->addLayout(cg);
    ui->ckRandCounter = named(
        new QCheckBox(tr("Select random value within the specified counter value range"), ui->gbAdjCounter),
        "ckRandCounter");
    cv->addWidget(ui->ckRandCounter);
    ui->lbCounterRand = label(ui->gbAdjCounter, "lbCounterRand", tr("Random Test Count"));
    ui->spCounterRandCount = named(new QSpinBox(ui->gbAdjCounter), "spCounterRandCount");
    cv->addLayout(randRow(ui->lbCounterRand, ui->spCounterRandCount));
    top->addWidget(ui->gbAdjCounter);

    ui->ckManualStop = named(new QCheckBox(tr("Manual Stop Only"), this), "ckManualStop");
    top->addWidget(ui->ckManualStop);
    top->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ui->bnOK =
        named(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this), "bnOK");
    ui->bnCancel =
        named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Cancel"), this),
              "bnCancel");
    buttons->addWidget(ui->bnOK);
    buttons->addWidget(ui->bnCancel);
    top->addLayout(buttons);

    QMetaObject::connectSlotsByName(this);
    // textChanged() also fires for setText(), unlike textEdited(), so values put in by code are
    // checked too. The group box is connected as well because switching it off lifts the check.
    for (QLineEdit* ed : {ui->edMinTime, ui->edMaxTime, ui->edTimeStep})
        connect(ed, &QLineEdit::textChanged, this, &AdvTrigSetting::checkTimes);
    connect(ui->gbAdjTimer, &QGroupBox::toggled, this, &AdvTrigSetting::checkTimes);

    m_rec = loadSettings();
    showSettings();
}

AdvTrigSetting::~AdvTrigSetting() {
    delete ui;
}

// Copies m_rec into the controls. updateControls() comes last because the button texts depend on
// the unit indices set here.
void AdvTrigSetting::showSettings() {
    ui->gbAdjTimer->setChecked(m_rec.flags & ADVTRIG_ADJUST_TIMER);
    ui->gbAdjCounter->setChecked(m_rec.flags & ADVTRIG_ADJUST_COUNTER);
    ui->ckRandomTime->setChecked(m_rec.flags & ADVTRIG_RANDOM_TIME);
    ui->ckRandCounter->setChecked(m_rec.flags & ADVTRIG_RANDOM_COUNTER);
    ui->ckManualStop->setChecked(m_rec.flags & ADVTRIG_MANUAL_STOP);

    // Ranges come before values: a QSpinBox starts with 0 to 99 and clamps what it is given, so a
    // stored 5000 would otherwise show as 99.
    ui->spMinCounter->setRange(1, kMaxCounter);
    ui->spMaxCounter->setRange(1, kMaxCounter);
    ui->spTimeRandCount->setRange(0, kMaxRandCount);
    ui->spCounterRandCount->setRange(0, kMaxRandCount);
    ui->spMinCounter->setValue(m_rec.counterMin);
    ui->spMaxCounter->setValue(m_rec.counterMax);
    ui->spTimeRandCount->setValue(m_rec.timeRandCount);
    ui->spCounterRandCount->setValue(m_rec.counterRandCount);

    // Splits a time into the number for the field and the unit index for the member behind the
    // button.
    auto show = [](qint64 ns, QLineEdit* ed, int* unit) {
        qint64 v = 0;
        splitAdvTrigTime(ns, &v, unit);
        ed->setText(QString::number(v));
    };
    show(m_rec.timeLow, ui->edMinTime, &m_iMinUnit);
    show(m_rec.timeHigh, ui->edMaxTime, &m_iMaxUnit);
    show(m_rec.timeStep, ui->edTimeStep, &m_iStepUnit);
    updateControls();
}

// Derives the button texts and the enabled random counts from the unit members and check boxes, so
// it can be repeated after a change without side effects on the values.
void AdvTrigSetting::updateControls() {
    ui->bnMinTimeUnit->setText(advTrigUnitName(m_iMinUnit));
    ui->bnMaxTimeUnit->setText(advTrigUnitName(m_iMaxUnit));
    ui->bnTimeStepUnit->setText(advTrigUnitName(m_iStepUnit));
    const bool time = ui->ckRandomTime->isChecked();
    ui->lbTimeRand->setEnabled(time);
    ui->spTimeRandCount->setEnabled(time);
    const bool counter = ui->ckRandCounter->isChecked();
    ui->lbCounterRand->setEnabled(counter);
    ui->spCounterRandCount->setEnabled(counter);
    checkTimes();
}

// With the timer group off no text counts as bad, so unreadable leftovers there lose their red and
// do not block OK.
void AdvTrigSetting::checkTimes() {
    bool allRead = true;
    // The loop goes on after a bad field so that the colour of each one is brought up to date. The
    // parsed value is dropped; only whether the text can be read matters.
    for (QLineEdit* ed : {ui->edMinTime, ui->edMaxTime, ui->edTimeStep}) {
        qint64 ns = 0;
        const bool bad = ui->gbAdjTimer->isChecked() && !parseAdvTrigTime(ed->text(), kAdvTrigUnitNs, &ns);
        ed->setStyleSheet(bad ? QStringLiteral("QLineEdit { color: red; }") : QString());
        allRead = allRead && !bad;
    }
    ui->bnOK->setEnabled(allRead);
}

// The typed number is not converted: 5 stays 5 and takes on the next unit, so the time it stands
// for changes.
void AdvTrigSetting::on_bnMinTimeUnit_clicked() {
    m_iMinUnit = nextAdvTrigUnit(m_iMinUnit);
    updateControls();
}

void AdvTrigSetting::on_bnMaxTimeUnit_clicked() {
    m_iMaxUnit = nextAdvTrigUnit(m_iMaxUnit);
    updateControls();
}

void AdvTrigSetting::on_bnTimeStepUnit_clicked() {
    m_iStepUnit = nextAdvTrigUnit(m_iStepUnit);
    updateControls();
}

void AdvTrigSetting::on_bnOK_clicked() {
    AdvTrigRecord rec;
    // A box sets its flag whether or not its group is switched on, so a random choice is kept
    // while the group is off.
    rec.flags = (ui->gbAdjTimer->isChecked() ? ADVTRIG_ADJUST_TIMER : 0) |
                (ui->gbAdjCounter->isChecked() ? ADVTRIG_ADJUST_COUNTER : 0) |
                (ui->ckRandomTime->isChecked() ? ADVTRIG_RANDOM_TIME : 0) |
                (ui->ckRandCounter->isChecked() ? ADVTRIG_RANDOM_COUNTER : 0) |
                (ui->ckManualStop->isChecked() ? ADVTRIG_MANUAL_STOP : 0);
    rec.counterMin = ui->spMinCounter->value();
    rec.counterMax = ui->spMaxCounter->value();
    rec.timeRandCount = ui->spTimeRandCount->value();
    rec.counterRandCount = ui->spCounterRandCount->value();
    // Number and unit are joined here, the reverse of the split in showSettings(), using the unit
    // the button shows.
    parseAdvTrigTime(ui->edMinTime->text(), m_iMinUnit, &rec.timeLow);
    parseAdvTrigTime(ui->edMaxTime->text(), m_iMaxUnit, &rec.timeHigh);
    parseAdvTrigTime(ui->edTimeStep->text(), m_iStepUnit, &rec.timeStep);
    // Runs on the complete record before it is adopted, so m_rec and the saved settings get the
    // same result.
    orderAndClampAdvTrig(&rec);
    // saveSettings() writes m_rec, so the new record has to be in place first. If saving fails the
    // dialog stays open with the entries as typed, and OK can be pressed again.
    m_rec = rec;
    if (!saveSettings()) {
        // An empty settings path would leave the quotes blank, so a bare file name is shown
        // instead.
        vQMessageBox::warning(
            this, windowTitle(),
            tr("The settings could not be saved to \"%1\".")
                .arg(advTrigSettingsPath().isEmpty() ? tr("UserEnv_PA.vqr") : advTrigSettingsPath()));
        return;
    }
    accept();
}
