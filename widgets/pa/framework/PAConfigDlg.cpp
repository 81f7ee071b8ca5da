/*
 * Edits repeat and stop settings held in a caller's memory block. The constructor builds the form,
 * then load() reads the block into the controls. From there edits live in the controls alone until
 * on_bnOK_clicked() reads the block afresh, puts the control values over it and writes it back;
 * Cancel and Default leave it untouched. A switch enables its dependent controls through
 * clicked(), and the memory label is computed from the progress bar, which follows the slider.
 */
#include "widgets/pa/framework/PAConfigDlg.h"

#include "engine/pa/framework/PAConfigFields.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// A function-local static is made at its first use, so the hook can be set at any time, even
// during static initialisation. One hook serves every dialog of the process.
PAConfigDlg::TestHook& hook() {
    static PAConfigDlg::TestHook h;
    return h;
}

constexpr int kFormWidth = 502;
constexpr int kFormHeight = 543;
// What the hidden device-memory row gave back to the dialog.
constexpr int kDeviceRowHeight = 110;

// Returns the widget with its own type, so that creating, naming and assigning it fit in one
// expression. connectSlotsByName() matches slots by these names.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

QFrame* separator(QWidget* parent, const char* name) {
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// Bound to clicked(), which a user's click sends but setChecked() does not. Code that sets one of
// these boxes must therefore emit clicked() as well, as load() and on_bnDefault_clicked() do.
void enables(QCheckBox* box, std::initializer_list<QWidget*> controls) {
    for (QWidget* c : controls)
        QObject::connect(box, &QCheckBox::clicked, c, &QWidget::setEnabled);
}
} // namespace

// Passing an empty hook brings back the normal modal exec().
void PAConfigDlg::setTestHook(TestHook h) {
    hook() = std::move(h);
}

// The block is kept by pointer and written on OK, so it must stay valid while the dialog is in
// use. A negative budget counts as 0. buildForm() has to come before load(), which fills the
// controls.
PAConfigDlg::PAConfigDlg(void* blob, int blobSize, int memoryBudgetKiB, QWidget* parent)
    : QDialog(parent), m_blob(blob), m_blobSize(blobSize), m_memoryBudgetKiB(qMax(0, memoryBudgetKiB)) {
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    load();
}

void PAConfigDlg::buildForm() {
    setObjectName(QStringLiteral("PAConfigDlg"));
    resize(kFormWidth, kFormHeight);
    setFont(QFont(QStringLiteral("Arial"), 10));
    auto* top = new QVBoxLayout(this);

    auto* repeatRow = new QHBoxLayout;
    m_cbRepeat = named(new QCheckBox(this), "m_cbRepeat");
    m_sbRepeat_TimesEd = named(new QSpinBox(this), "m_sbRepeat_TimesEd");
    m_sbRepeat_TimesTxt = named(new QLabel(this), "m_sbRepeat_TimesTxt");
    m_sbRepeat_TimesTxt->setLineWidth(3);
    repeatRow->addWidget(m_cbRepeat);
    repeatRow->addWidget(m_sbRepeat_TimesEd);
    repeatRow->addWidget(m_sbRepeat_TimesTxt);
    repeatRow->addStretch();
    top->addLayout(repeatRow);

    m_gbStop = named(new QGroupBox(this), "m_gbStop");
    auto* stop = new QVBoxLayout(m_gbStop);
    m_cbPCRAM = named(new QCheckBox(m_gbStop), "m_cbPCRAM");
    stop->addWidget(m_cbPCRAM);
    auto* memRow = new QHBoxLayout;
    m_PCRAM_txt = named(new QLabel(m_gbStop), "m_PCRAM_txt");
    m_PCRAM_AvaiableMem = named(new QLabel(m_gbStop), "m_PCRAM_AvaiableMem");
    memRow->addWidget(m_PCRAM_txt);
    memRow->addWidget(m_PCRAM_AvaiableMem);
    memRow->addStretch();
    stop->addLayout(memRow);
    auto* pcRow = new QHBoxLayout;
    m_PCRAM_Slider = named(new QSlider(Qt::Horizontal, m_gbStop), "m_PCRAM_Slider");
    m_PCRAM_progressBar = named(new QProgressBar(m_gbStop), "m_PCRAM_progressBar");
    pcRow->addWidget(m_PCRAM_Slider);
    pcRow->addWidget(m_PCRAM_progressBar);
    stop->addLayout(pcRow);
    line = separator(m_gbStop, "line");
    stop->addWidget(line);
    m_cbLineNum = named(new QCheckBox(m_gbStop), "m_cbLineNum");
    // The three radio buttons exclude each other because they share the group box as parent.
    m_cbLineNum_Max = named(new QRadioButton(m_gbStop), "m_cbLineNum_Max");
    m_cbLineNum_Min = named(new QRadioButton(m_gbStop), "m_cbLineNum_Min");
    m_cbLineNum_Cust = named(new QRadioButton(m_gbStop), "m_cbLineNum_Cust");
    m_cbLineNum_CustEd = named(new QSpinBox(m_gbStop), "m_cbLineNum_CustEd");
    stop->addWidget(m_cbLineNum);
    stop->addWidget(m_cbLineNum_Max);
    stop->addWidget(m_cbLineNum_Min);
    auto* custRow = new QHBoxLayout;
    custRow->addWidget(m_cbLineNum_Cust);
    custRow->addWidget(m_cbLineNum_CustEd);
    custRow->addStretch();
    stop->addLayout(custRow);
    line_3 = separator(m_gbStop, "line_3");
    stop->addWidget(line_3);
    m_cbDeviceRAM = named(new QCheckBox(m_gbStop), "m_cbDeviceRAM");
    stop->addWidget(m_cbDeviceRAM);
    auto* devRow = new QHBoxLayout;
    m_DeviceRAM_Slider = named(new QSlider(Qt::Horizontal, m_gbStop), "m_DeviceRAM_Slider");
    m_DeviceRAM_progressBar = named(new QProgressBar(m_gbStop), "m_DeviceRAM_progressBar");
    devRow->addWidget(m_DeviceRAM_Slider);
    devRow->addWidget(m_DeviceRAM_progressBar);
    stop->addLayout(devRow);
    top->addWidget(m_gbStop);

    line_2 = separator(this, "line_2");
    top->addWidget(line_2);
    layoutWidget = named(new QWidget(this), "layoutWidget");
    auto* buttons = new QHBoxLayout(layoutWidget);
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setContentsMargins(0, 0, 0, 0);
    bnDefault = named(new QPushButton(layoutWidget), "bnDefault");
    bnDefault->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_DEFAULT.png")));
    bnOK = named(new QPushButton(layoutWidget), "bnOK");
    bnOK->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")));
    bnCancel = named(new QPushButton(layoutWidget), "bnCancel");
    bnCancel->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")));
    buttons->addWidget(bnDefault);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    top->addWidget(layoutWidget);

    // The form's fixed connections: a switch enables the controls it governs.
    enables(m_cbRepeat, {m_sbRepeat_TimesEd, m_sbRepeat_TimesTxt});
    enables(m_cbDeviceRAM, {m_DeviceRAM_Slider, m_DeviceRAM_progressBar});
    enables(m_cbPCRAM, {m_PCRAM_AvaiableMem, m_PCRAM_Slider, m_PCRAM_progressBar, m_PCRAM_txt});
    enables(m_cbLineNum, {m_cbLineNum_Cust, m_cbLineNum_CustEd, m_cbLineNum_Max, m_cbLineNum_Min});
    // Uses toggled() because choosing another radio button unchecks this one without a click on
    // it, and the edit field must be disabled then too.
    connect(m_cbLineNum_Cust, &QRadioButton::toggled, m_cbLineNum_CustEd, &QWidget::setEnabled);
    connect(m_PCRAM_Slider, &QSlider::valueChanged, m_PCRAM_progressBar, &QProgressBar::setValue);
    connect(m_DeviceRAM_Slider, &QSlider::valueChanged, m_DeviceRAM_progressBar, &QProgressBar::setValue);

    retranslateUi();
    // Must follow the creation and naming of the widgets, since it looks them up by name:
    // on_bnOK_clicked() is tied to bnOK this way. A second connection by hand would run the slot
    // twice.
    QMetaObject::connectSlotsByName(this);
}

void PAConfigDlg::retranslateUi() {
    setWindowTitle(tr("Configuration"));
    m_cbRepeat->setText(tr("Repetitive Times"));
    m_sbRepeat_TimesTxt->setText(tr("(0 is Infinite)"));
    m_gbStop->setTitle(tr("Stop Conditions"));
    m_cbPCRAM->setText(tr("Maximum PC RAM limit"));
    m_PCRAM_txt->setText(tr("Available Memory:"));
    m_cbLineNum->setText(tr("Number of Data Lines"));
    m_cbLineNum_Max->setText(tr("Maximum 17,000,000 "));
    m_cbLineNum_Min->setText(tr("Minimum 10,000"));
    m_cbLineNum_Cust->setText(tr("Customize"));
    m_cbDeviceRAM->setText(tr("Maximum Device memory limit"));
    bnDefault->setText(tr("Default"));
    bnOK->setText(tr("OK"));
    bnCancel->setText(tr("Cancel"));
}

void PAConfigDlg::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        retranslateUi();
        // retranslateUi() does not set the available-memory text, so it is rebuilt here in the new
        // language.
        on_SliderChange();
    }
    QDialog::changeEvent(e);
}

void PAConfigDlg::load() {
    PAConfigFields f;
    // A blob too small for the fields is neither read nor written.
    const bool usable = f.read(m_blob, m_blobSize);
    // With an unusable block the dialog still opens, but can only be cancelled.
    bnOK->setEnabled(usable);

    // 1.
    emit m_cbRepeat->clicked(f.repeatEnabled);
    // setChecked() sends no clicked(), hence the emit before it. Without that emit, the controls
    // of a switched-off option would stay enabled, as they were created.
    m_cbRepeat->setChecked(f.repeatEnabled);
    // The range has to come before the value: a new spin box ends at 99, so a stored 500 would be
    // cut to 99.
    m_sbRepeat_TimesEd->setRange(0, 100000);
    m_sbRepeat_TimesEd->setValue(f.repeatCount);
    // 2.
    emit m_cbPCRAM->clicked(f.pcMemLimitEnabled);
    m_cbPCRAM->setChecked(f.pcMemLimitEnabled);
    m_PCRAM_progressBar->setRange(0, 100);
    m_PCRAM_progressBar->setValue(f.pcMemPercent);
    m_PCRAM_Slider->setRange(1, 100);
    m_PCRAM_Slider->setValue(f.pcMemPercent);
    // A stored value outside the slider's range shows where the slider stops.
    m_PCRAM_progressBar->setValue(m_PCRAM_Slider->value());
    // The progress bar was connected to the slider earlier, in buildForm(), and slots run in the
    // order they were connected. The bar thus holds the new value when on_SliderChange() reads it;
    // connected the other way round, the label would lag one step behind.
    connect(m_PCRAM_Slider, &QSlider::valueChanged, this, &PAConfigDlg::on_SliderChange);
    on_SliderChange();
    // 3. The device-memory option is not offered; its fields are not loaded.
    for (QWidget* w : {static_cast<QWidget*>(m_cbDeviceRAM), static_cast<QWidget*>(m_DeviceRAM_Slider),
                       static_cast<QWidget*>(m_DeviceRAM_progressBar), static_cast<QWidget*>(line_3)})
        w->hide();
    // 543 - 110 leaves a height of 433.
    resize(kFormWidth, kFormHeight - kDeviceRowHeight);
    // 4.
    emit m_cbLineNum->clicked(f.lineLimitEnabled);
    m_cbLineNum->setChecked(f.lineLimitEnabled);
    if (f.lineLimitMode == PAConfigFields::kLineModeMaximum)
        m_cbLineNum_Max->setChecked(true);
    else if (f.lineLimitMode == PAConfigFields::kLineModeMinimum)
        m_cbLineNum_Min->setChecked(true);
    else if (f.lineLimitMode == PAConfigFields::kLineModeCustom)
        m_cbLineNum_Cust->setChecked(true);
    // The clicked(true) above enables the edit field whatever the mode, and checking Customize
    // enables it even with the limit off. This last signal settles it: enabled only when the limit
    // is on and the mode is custom.
    emit m_cbLineNum_Cust->toggled(f.lineLimitEnabled && f.lineLimitMode == PAConfigFields::kLineModeCustom);
    m_cbLineNum_CustEd->setRange(10000, 50000000);
    // A stored count outside the range is clamped, so 500 shows as 10000.
    m_cbLineNum_CustEd->setValue(f.customLineCount);
}

// A hook replaces the modal loop, receives the finished dialog and supplies the result code.
int PAConfigDlg::exec() {
    return hook() ? hook()(*this) : QDialog::exec();
}

void PAConfigDlg::on_SliderChange() {
    int p = m_PCRAM_progressBar->value();
    if (p <= 0)
        p = 1;
    // Whole megabytes are taken first, which keeps the product within int for any budget: 8388608
    // KiB at 50 gives 8192 * 50 / 100 = 4096 MB.
    m_PCRAM_AvaiableMem->setText(tr("%1 MB").arg(m_memoryBudgetKiB / 1024 * p / 100));
}

void PAConfigDlg::on_bnOK_clicked() {
    PAConfigFields f;
    // Starting from the stored values keeps whatever the code below does not assign.
    if (!f.read(m_blob, m_blobSize))
        return;
    f.repeatEnabled = m_cbRepeat->checkState() != Qt::Unchecked;
    f.repeatCount = m_sbRepeat_TimesEd->value();
    f.pcMemLimitEnabled = m_cbPCRAM->checkState() != Qt::Unchecked;
    f.pcMemPercent = m_PCRAM_Slider->value();
    f.deviceMemLimitEnabled = m_cbDeviceRAM->checkState() != Qt::Unchecked;
    f.deviceMemPercent = m_DeviceRAM_Slider->value();
    f.lineLimitEnabled = m_cbLineNum->checkState() != Qt::Unchecked;
    if (m_cbLineNum_Max->isChecked()) {
        f.lineLimitMode = PAConfigFields::kLineModeMaximum;
    } else if (m_cbLineNum_Min->isChecked()) {
        f.lineLimitMode = PAConfigFields::kLineModeMinimum;
    } else {
        // Also reached when no button is checked, as load() checks none for a mode it does not
        // know. Only this branch replaces customLineCount; with Maximum or Minimum the count read
        // above is written back.
        f.lineLimitMode = PAConfigFields::kLineModeCustom;
        f.customLineCount = m_cbLineNum_CustEd->value();
    }
    f.write(m_blob, m_blobSize);
    accept();
}

void PAConfigDlg::on_bnCancel_clicked() {
    reject();
}

void PAConfigDlg::on_bnDefault_clicked() {
    // Emits and sets each box as load() does, so the dependent controls are disabled along with
    // it.
    for (QCheckBox* box : {m_cbPCRAM, m_cbDeviceRAM, m_cbRepeat, m_cbLineNum}) {
        emit box->clicked(false);
        box->setChecked(false);
    }
    m_sbRepeat_TimesEd->setValue(0);
    m_PCRAM_progressBar->setValue(50);
    m_PCRAM_Slider->setValue(50);
    // Needed for a slider already at 50, which sends no valueChanged().
    on_SliderChange();
    m_DeviceRAM_progressBar->setValue(50);
    m_DeviceRAM_Slider->setValue(50);
    // Checking this unchecks the other two, so OK stores the 1,000,000 below even while the limit
    // is off.
    m_cbLineNum_Cust->setChecked(true);
    m_cbLineNum_CustEd->setValue(1000000);
}
