/*
 * Loads a copy of a memory setting into the dialog's controls and builds a new record from them
 * when OK is clicked. The constructor fills the controls first and connects its slots afterwards,
 * so loading does not trigger them; the three refresh methods then bring texts and enabled states
 * in line once. Later changes pass through small slots into the same refresh methods. m_setting
 * keeps the loaded values until OK replaces it, so a cancelled dialog leaves the caller's record
 * as it was.
 */
#include "widgets/la/capture/LaConfigDlg.h"

#include "widgets/resources/CaptureResources.h"
#include "ui_LaConfigDlg.h"

namespace {

// Position in `list` of the first entry of at least `count`; the last one
// when none is.
qint32 indexForCount(const QList<qint32>& list, quint32 count) {
    // Negative entries are skipped before the cast, which would turn them into huge unsigned
    // counts that satisfy any request. With {8, 16, 32}, a count of 10 gives index 1 and 64 gives
    // index 2; an empty list gives -1, which selectedChannelCount copes with.
    for (int i = 0; i < list.size(); ++i)
        if (list[i] >= 0 && quint32(list[i]) >= count)
            return i;
    return list.size() - 1;
}

QString trimmedNumber(double v) {
    QString s = QString::number(v, 'f', 2);
    // The text has two decimals at this point, so the loop stops at the dot at the latest and
    // cannot eat zeros of the whole part: "100.00" becomes "100." and then "100", while "12.50"
    // becomes "12.5".
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    return s;
}

} // namespace

LaConfigDlg::LaConfigDlg(const LaMemorySetting& setting, QWidget* parent)
    : QDialog(parent), ui(new Ui::LaConfigDlg), m_setting(setting) {
    initCaptureResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_transitional = (m_setting.flags & 2) != 0;

    ui->spStopCaptureTime->setRange(0, 100000);
    ui->spStopCaptureTime->setSingleStep(100);
    // The limit is applied while the value is still unsigned; a stored time beyond the int range
    // would otherwise turn negative in the cast.
    ui->spStopCaptureTime->setValue(int(qMin<quint32>(m_setting.stopTime, 100000)));
    if (m_setting.stopWithTime)
        ui->raStopWithTime->setChecked(true);
    else
        ui->raStopWhenFull->setChecked(true);

    // Percent of the budget, rounded; the slider pulls anything above 100 down.
    const int x =
        m_setting.memoryBudget == 0
            ? 100
            : int(qBound(0.0, double(m_setting.memory) * 100.0 / double(m_setting.memoryBudget) + 0.5,
                         1000.0));
    ui->pbMemory->setRange(0, 100);
    // QProgressBar ignores a value outside its range instead of clamping it, hence the explicit
    // bound. For x, 1020 of a budget of 4096 is 24.9 percent, plus 0.5 gives 25.4 and truncates to
    // 25.
    ui->pbMemory->setValue(qBound(0, x, 100));
    ui->slMemory->setRange(1, 100);
    ui->slMemory->setValue(x);

    const QString format = QStringLiteral("< %1%");
    // The percentage is kept as item data, so OK reads the number without parsing the text. A
    // stored position that is not in this list, such as 25, finds no match and leaves the first
    // entry, 1, selected.
    for (int p : {1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 99})
        ui->cbTrigPos->addItem(format.arg(p), p);
    const int current = ui->cbTrigPos->findText(format.arg(m_setting.triggerPosition));
    if (current >= 0)
        ui->cbTrigPos->setCurrentIndex(current);

    if (m_transitional)
        m_setting.indexB = indexForCount(m_setting.channelsB, m_setting.channelCount);
    else
        m_setting.indexA = indexForCount(m_setting.channelsA, m_setting.channelCount);

    // The entries depend on the device's feature bits, so an entry's index says nothing about its
    // protocol. The item data holds the mapping code, and both the preselection and OK go by that.
    if (m_setting.mappingOffered) {
        const quint32 f = m_setting.deviceFeatures;
        ui->cbMapping->addItem(tr("None"), -1);
        if (f & (1u << 1))
            ui->cbMapping->addItem(tr("CAN (Ch15)"), 1);
        if (f & (1u << 6))
            ui->cbMapping->addItem(tr("DP Aux (Ch15)"), 3);
        ui->cbMapping->addItem(tr("I2C (Ch14, 15)"), 0);
        if (f & (1u << 0))
            ui->cbMapping->addItem(tr("RS485/422 (Ch14, 15)"), 2);
        if (f & (1u << 6))
            ui->cbMapping->addItem(tr("10BASE-T1S (Ch15)"), 4);
        const int m = ui->cbMapping->findData(m_setting.mapping);
        if (m >= 0)
            ui->cbMapping->setCurrentIndex(m);
    } else {
        ui->lbExtPort->hide();
        ui->cbMapping->hide();
    }

    ui->raPCRAM->setChecked(true);
    connect(ui->slMemory, &QSlider::valueChanged, this, &LaConfigDlg::on_MemorySliderChange);
    connect(ui->raStopWhenFull, &QRadioButton::clicked, this, &LaConfigDlg::on_raStopCondChanged);
    connect(ui->raStopWithTime, &QRadioButton::clicked, this, &LaConfigDlg::on_raStopCondChanged);
    connect(ui->cbTrigPos, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LaConfigDlg::on_cbTrigPosChanged);
    connect(ui->spStopCaptureTime, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &LaConfigDlg::on_spStopTimeChanged);
    connect(ui->raPCRAM, &QRadioButton::clicked, this, &LaConfigDlg::on_raStoreModeChanged);

    refreshStopTexts();
    refreshMemoryBar();
    refreshStopControls();
}

bool LaConfigDlg::runFor(LaMemorySetting* setting, QWidget* parent) {
    // The dialog works on its own copy, and *setting is assigned after acceptance alone; on false
    // the caller can go on using its old values.
    LaConfigDlg dlg(*setting, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *setting = dlg.setting();
    return true;
}

LaConfigDlg::~LaConfigDlg() {
    delete ui;
}

bool LaConfigDlg::transitional() const {
    return m_transitional;
}

qint64 LaConfigDlg::memorySize() const {
    int p = ui->slMemory->value();
    if (p <= 0)
        p = 1;
    // With a budget of 1024, 1 percent is 10.24 and is raised to 16, while 2 percent is 20.48 and
    // is cut to 20. A slider position therefore need not give back the exact size that was loaded.
    const double x = double(p) / 100.0 * double(m_setting.memoryBudget);
    return x < 16.4 ? 16 : qint64(x);
}

qint32 LaConfigDlg::selectedChannelCount() const {
    const QList<qint32>& list = transitional() ? m_setting.channelsB : m_setting.channelsA;
    if (list.isEmpty())
        return 0;
    const int index = transitional() ? m_setting.indexB : m_setting.indexA;
    // The stored index may be -1 or lie past the end of the list, so it is clamped before use; the
    // empty list has to be handled first, as it has no valid index at all.
    return list[qBound(0, index, list.size() - 1)];
}

void LaConfigDlg::refreshStopTexts() {
    ui->raStopWhenFull->setText(tr("Stop when device memory full"));
    ui->raStopWithTime->setText(tr("Stop"));
    ui->lbStopTimeText->setText(tr("after Triggered"));
    ui->spStopCaptureTime->setMinimum(0);
    // A spin box shows its special text in place of the minimum value, so the minimum must stay 0
    // for "immediately" to stand for a time of 0.
    ui->spStopCaptureTime->setSpecialValueText(tr("immediately"));
}

void LaConfigDlg::refreshMemoryBar() {
    ui->pbMemory->setValue(ui->slMemory->value());
    // QProgressBar replaces %v with its current value, which is why the value is set from the
    // slider first. The size is computed from the same slider position, so both numbers in the
    // text agree.
    ui->pbMemory->setFormat(trimmedNumber(double(memorySize())) + QStringLiteral(" MB (%v%)"));
}

void LaConfigDlg::refreshStopControls() {
    const bool on = ui->raStopWithTime->isChecked();
    ui->spStopCaptureTime->setEnabled(on);
    ui->lbStopTimeText->setEnabled(on);
    adjustSize();
}

void LaConfigDlg::on_MemorySliderChange(int) {
    refreshMemoryBar();
}

void LaConfigDlg::on_raStopCondChanged() {
    refreshStopControls();
}

void LaConfigDlg::on_cbTrigPosChanged(int) {
    refreshStopControls();
}

void LaConfigDlg::on_spStopTimeChanged(int) {
    refreshStopControls();
}

void LaConfigDlg::on_raStoreModeChanged() {
    ui->slMemory->setEnabled(true);
    m_transitional = true;
    refreshMemoryBar();
    refreshStopTexts();
    refreshStopControls();
}

void LaConfigDlg::on_cbMapping_currentIndexChanged(int) {}

void LaConfigDlg::on_okButton_clicked() {
    // Starting from m_setting carries over the fields without a control, such as the budget and
    // the channel lists. The record is stored before accept(), because runFor reads it as soon as
    // exec() returns.
    LaMemorySetting s = m_setting;
    s.storageMode = 0;
    s.channelCount = quint32(selectedChannelCount());
    s.memory = memorySize();
    const int pos = ui->cbTrigPos->currentData().toInt();
    s.triggerPosition = pos <= 0 ? 1 : pos;
    s.flags = transitional() ? 2 : 0;
    s.mapping = ui->cbMapping->count() == 0 ? 0 : ui->cbMapping->currentData().toInt();
    s.stopWithTime = ui->raStopWithTime->isChecked();
    s.stopTime = quint32(ui->spStopCaptureTime->value());
    m_setting = s;
    accept();
}

void LaConfigDlg::on_cancelButton_clicked() {
    reject();
}
