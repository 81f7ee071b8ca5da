/*
 * Drives a two-page form whose state lives in the widgets themselves: combo items carry table
 * indexes, clock rates and range codes as item data, and the getters decode them on demand. The
 * chosen row of kModels decides the clock list, the idle options, the file extension and the depth
 * limit. A model change refills the clock list, whose change signal then refreshes the conversion
 * text and enables or disables the options that depend on the clock. Nothing is copied out before
 * choices() or a single getter is called, so the wizard and the cursor data must still exist at
 * that time.
 */
#include "widgets/capturefiles/KTVExpWizard.h"
#include "widgets/foundation/Named.h"

#include "engine/core/SysEnv.h"
#include "engine/foundation/Formatting.h"
#include "engine/waveform/CursorInfo.h"
#include "widgets/foundation/vQMessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

// Empty by default, in which case on_bnBrowse_clicked opens the real file dialog.
std::function<QString(const QString&, const QString&)> KTVExpWizard::s_browseHook;

namespace {

// Each row's index must equal its position, because model() uses the stored index directly as an
// array subscript. The positions also carry meaning elsewhere: row 5 selects the RHV format and
// rows 6 to 9 the RHW format. Flags combine the header's bits, so 6 is kCommandResources plus
// kHoldCommand. The row with clock 0 must stay last, since fillModelList stops there.
const GeneratorModelInfo kModels[] = {
    {0, "EZKT837", 100000000ull, 64000, 16, 0, 0},
    {1, "EZKT839", 100000000ull, 512000, 16, 0, 0},
    {2, "EZKT839+", 200000000ull, 512000, 16, 0, 0},
    {3, "KT917 (64k)", 100000000ull, 64000, 50, 0, 0},
    {4, "KT917 (512k)", 100000000ull, 512000, 50, 0, 0},
    {5, "RH539/529 (256M,  RHV Format)", 2400000000ull, 256000000, 128, 1, 0x00030529},
    {6, "RH539/529 (256M,  RHW Format)", 2400000000ull, 256000000, 128, 1, 0x00030529},
    {7, "XN742E(512k,  RHW Format)", 100000000ull, 512000, 8, 6, 0x00020742},
    {8, "XN784B(1024k, RHW Format)", 200000000ull, 1024000, 16, 6, 0x00020784},
    {9, "XN785B(256M,  RHW Format)", 200000000ull, 256000000, 16, 6, 0x00020785},
    {-1, "", 0, 0, 0, 0, 0},
};
// Leaves out the terminating row: 11 rows give 10 models, with valid indexes 0 to 9.
constexpr int kModelCount = int(sizeof kModels / sizeof kModels[0]) - 1;
// Both the model preselected by the constructor and the fallback for an index outside the table.
constexpr int kDefaultModel = 2;

// Must stay in descending order: the first entry that fits a model becomes its fastest choice, and
// row 0 of the combo box is relied on for that.
const quint64 kFrequencies[] = {800000000, 400000000, 200000000, 100000000, 50000000, 20000000,
                                10000000,  5000000,   2000000,   1000000,   500000,   200000,
                                100000,    50000,     20000,     10000};

// Frequencies above this take neither idle nor timestamped compression.
constexpr quint64 kCompressionLimit = 300000000;
// Item data of the device limit entry. It shares the code space with 0 for the buffer ends and the
// cursor letters, so it has to differ from all of those.
constexpr int kEndDeviceLimit = -1;
const char kRecentList[] = "ExportKTV";
// One cursor entry per letter, in this order. The letter itself becomes the item data and later
// the subscript in cursorTime.
const char kRangeCursors[] = "TABCDE";

// One decimal is needed just for 2.4 GHz; the other rates in the tables are shown without
// decimals.
QString clockText(quint64 hz) {
    return formatFrequency(double(hz), hz == 2400000000ull ? 1 : 0);
}

} // namespace

const GeneratorModelInfo* KTVExpWizard::modelTable() {
    return kModels;
}

// The count is optional; pass null when it is not needed. The array has no end marker, so a caller
// that walks it needs the count.
const quint64* KTVExpWizard::workingFrequencies(int* count) {
    if (count)
        *count = int(sizeof kFrequencies / sizeof kFrequencies[0]);
    return kFrequencies;
}

// The cursor pointer is kept, not the positions, so the range getters see the values at the time
// they are called. It may be null, and then cursor times read as 0.
KTVExpWizard::KTVExpWizard(qint64 laSampleRate, CURSOR_INFO* cursors, QWidget* parent)
    : QDialog(parent), m_laRate(laSampleRate), m_cursors(cursors) {
    // Has to run first, since the steps below touch the widgets. It also connects cbWorkFreq, so
    // filling the clock list further down already updates the options and the conversion text.
    buildForm();
    stackedWidget->setCurrentIndex(0);
    lbSampleRate->setText(formatFrequency(double(m_laRate), 1));
    fillModelList();
    raUseIdleCmp->setChecked(true);
    spIdleConv->setValue(10);
    // The default model lacks kTimestampedModel; on_KTModelSelChanged shows this button again for
    // models that have it.
    raTimestamp->hide();
    raRealSample->setChecked(true);
    ckRepeat->setChecked(true);
    // Done before the model signal is connected, so the slot does not run here; the clock list and
    // model info are filled explicitly instead. A row number works as a model index because the
    // list is filled in table order.
    cbModel->setCurrentIndex(kDefaultModel);
    fillRangeLists();
    fillWorkFrequencyList(kDefaultModel);
    lbChRemap->hide();
    lineChRemap->hide();
    cbChRemapping->hide();
    connect(cbModel, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KTVExpWizard::on_KTModelSelChanged);
    // Uses clicked, which setChecked does not emit. When updateFrequencyOptions resets the method
    // itself, it has hidden the text, so no refresh is needed at that point.
    connect(raRealSample, &QRadioButton::clicked, this, &KTVExpWizard::on_ConvertMethodChanged);
    connect(raSlowerSig, &QRadioButton::clicked, this, &KTVExpWizard::on_ConvertMethodChanged);
    showModelInfo(kDefaultModel);
    updateConvertInfo();
    updatePageButtons();

    QStringList recent;
    // The same list name is used when Finish stores the path, so the last exports are offered
    // again.
    loadRecentFileList(QString::fromLatin1(kRecentList), &recent);
    cbFileDir->addItems(recent);
    if (!recent.isEmpty())
        cbFileDir->setCurrentIndex(0);
}

// Builds the widgets and connects those whose slots may run during the constructor's filling. The
// model box is left unconnected for the constructor to connect after its defaults are set.
void KTVExpWizard::buildForm() {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("RH/KT File Export Setting Wizard"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/res/CVT_RH.png")));
    resize(486, 477);

    auto* top = new QVBoxLayout(this);
    stackedWidget = named(new QStackedWidget(this), "stackedWidget");
    stackedWidget->setFont(QFont(QStringLiteral("Arial"), 10));
    top->addWidget(stackedWidget);

    // First page: model, file, range, repeat.
    auto* page = named(new QWidget(stackedWidget), "page");
    auto* p1 = new QVBoxLayout(page);
    p1->addWidget(new QLabel(tr("Select RH/KT Model"), page));
    cbModel = named(new QComboBox(page), "cbModel");
    p1->addWidget(cbModel);
    lbModelInfo = named(new QLabel(page), "lbModelInfo");
    p1->addWidget(lbModelInfo);
    p1->addWidget(new QLabel(tr("Enter a file name or browse"), page));
    auto* dir = new QHBoxLayout;
    cbFileDir = named(new QComboBox(page), "cbFileDir");
    cbFileDir->setEditable(true);
    cbFileDir->setFont(QFont(QStringLiteral("Arial"), 9));
    cbFileDir->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bnBrowse = named(new QPushButton(page), "bnBrowse");
    bnBrowse->setIcon(QIcon(QStringLiteral(":/icon/res/FileBrowse32.png")));
    dir->addWidget(cbFileDir);
    dir->addWidget(bnBrowse);
    p1->addLayout(dir);
    p1->addWidget(new QLabel(tr("Save range"), page));
    auto* range = new QGridLayout;
    cbRangeStart = named(new QComboBox(page), "cbRangeStart");
    cbRangeEnd = named(new QComboBox(page), "cbRangeEnd");
    range->addWidget(new QLabel(tr("From"), page), 0, 0);
    range->addWidget(cbRangeStart, 0, 1);
    range->addWidget(new QLabel(tr("To"), page), 1, 0);
    range->addWidget(cbRangeEnd, 1, 1);
    p1->addLayout(range);
    lbChRemap = named(new QLabel(tr("Channel Remapping"), page), "lbChRemap");
    lineChRemap = named(new QLineEdit(page), "lineChRemap");
    cbChRemapping = named(new QComboBox(page), "cbChRemapping");
    p1->addWidget(lbChRemap);
    p1->addWidget(lineChRemap);
    p1->addWidget(cbChRemapping);
    ckRepeat = named(new QCheckBox(tr("Repeat output"), page), "ckRepeat");
    p1->addWidget(ckRepeat);
    p1->addStretch();
    stackedWidget->addWidget(page);

    // Second page: frequency and convert methods.
    auto* page2 = named(new QWidget(stackedWidget), "page_2");
    auto* p2 = new QVBoxLayout(page2);
    lbModelSelected = named(new QLabel(page2), "lbModelSelected");
    p2->addWidget(lbModelSelected);
    p2->addWidget(new QLabel(tr("RH/KT Working Frequency"), page2));
    auto* freq = new QGridLayout;
    lbSampleRate = named(new QLabel(page2), "lbSampleRate");
    cbWorkFreq = named(new QComboBox(page2), "cbWorkFreq");
    freq->addWidget(new QLabel(tr("Current LA Sampling Rate"), page2), 0, 0);
    freq->addWidget(lbSampleRate, 0, 1);
    freq->addWidget(new QLabel(tr("RH/KT Working Frequency"), page2), 1, 0);
    freq->addWidget(cbWorkFreq, 1, 1);
    p2->addLayout(freq);
    p2->addWidget(new QLabel(tr("Idle Convert Method"), page2));
    raNoIdleCmp = named(new QRadioButton(tr("Conventional format"), page2), "raNoIdleCmp");
    p2->addWidget(raNoIdleCmp);
    auto* idle = new QHBoxLayout;
    raUseIdleCmp = named(new QRadioButton(tr("Convert to LOOP when idle time >="), page2), "raUseIdleCmp");
    spIdleConv = named(new QSpinBox(page2), "spIdleConv");
    // In microseconds, so the longest threshold is one second; 0 is allowed.
    spIdleConv->setRange(0, 1000000);
    lbIdleCvt = named(new QLabel(QStringLiteral("us"), page2), "lbIdleCvt");
    idle->addWidget(raUseIdleCmp);
    idle->addWidget(spIdleConv);
    idle->addWidget(lbIdleCvt);
    idle->addStretch();
    p2->addLayout(idle);
    raTimestamp = named(new QRadioButton(tr("Timestamped format"), page2), "raTimestamp");
    p2->addWidget(raTimestamp);
    lbCmdResource =
        named(new QLabel(tr("Command resource limitation: 8000 resources"), page2), "lbCmdResource");
    p2->addWidget(lbCmdResource);
    p2->addWidget(new QLabel(tr("Waveform Convert Method"), page2));
    raRealSample =
        named(new QRadioButton(tr("Real time sampling by Working Frequency"), page2), "raRealSample");
    raSlowerSig = named(new QRadioButton(tr("Convert waveform to slower speed"), page2), "raSlowerSig");
    lbConvertInfo = named(new QLabel(page2), "lbConvertInfo");
    p2->addWidget(raRealSample);
    p2->addWidget(raSlowerSig);
    p2->addWidget(lbConvertInfo);
    p2->addStretch();
    stackedWidget->addWidget(page2);

    // The five radio buttons share one parent page, where Qt would make them all mutually
    // exclusive. Two groups keep the idle format and the waveform method independent of each
    // other.
    m_formatGroup = new QButtonGroup(this);
    m_formatGroup->addButton(raNoIdleCmp);
    m_formatGroup->addButton(raUseIdleCmp);
    m_formatGroup->addButton(raTimestamp);
    m_methodGroup = new QButtonGroup(this);
    m_methodGroup->addButton(raRealSample);
    m_methodGroup->addButton(raSlowerSig);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bnPrevious = named(new QPushButton(this), "bnPrevious");
    bnNext = named(new QPushButton(this), "bnNext");
    bnCancel = named(new QPushButton(tr("Cancel"), this), "bnCancel");
    bnCancel->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")));
    buttons->addWidget(bnPrevious);
    buttons->addWidget(bnNext);
    buttons->addWidget(bnCancel);
    top->addLayout(buttons);
    bnNext->setDefault(true);

    // The slots are connected by hand although their names fit Qt's automatic pattern. Adding
    // connectSlotsByName would make each of those clicks run its slot twice.
    connect(bnNext, &QPushButton::clicked, this, &KTVExpWizard::on_bnNext_clicked);
    connect(bnPrevious, &QPushButton::clicked, this, &KTVExpWizard::on_bnPrevious_clicked);
    connect(bnCancel, &QPushButton::clicked, this, &KTVExpWizard::on_bnCancel_clicked);
    connect(bnBrowse, &QPushButton::clicked, this, &KTVExpWizard::on_bnBrowse_clicked);
    connect(cbWorkFreq, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KTVExpWizard::on_cbWorkFreq_currentIndexChanged);
}

void KTVExpWizard::fillModelList() {
    // Stores the table index as item data, which modelIndex() and showModelInfo look up later.
    for (const GeneratorModelInfo* m = kModels; m->maxClock != 0; ++m)
        cbModel->addItem(QString::fromLatin1(m->name), m->index);
}

// The item data is a code: 0 for the buffer start or end, a cursor letter such as 'A' (65), or
// kEndDeviceLimit. rangeStartTime, rangeEndTime and deviceLimitCount decode it, so a new kind of
// entry must be handled there as well.
void KTVExpWizard::fillRangeLists() {
    cbRangeStart->addItem(tr("Buffer Start"), 0);
    cbRangeEnd->addItem(tr("Buffer End"), 0);
    for (const char* c = kRangeCursors; *c; ++c) {
        const QString text = tr("Cursor ") + QLatin1Char(*c);
        cbRangeStart->addItem(text, int(*c));
        cbRangeEnd->addItem(text, int(*c));
    }
    cbRangeEnd->addItem(tr("Device Limitation"), kEndDeviceLimit);
    // Preselects the device limit, so by default the export is bounded by the model's depth and
    // not by a time.
    cbRangeEnd->setCurrentIndex(cbRangeEnd->count() - 1);
}

// Offers the clocks the model can reach and preselects the one that equals the LA rate. With an LA
// rate of 100 MHz and a 200 MHz model, the list starts at 200 MHz and 100 MHz is selected.
void KTVExpWizard::fillWorkFrequencyList(int index) {
    const GeneratorModelInfo& m = kModels[index >= 0 && index < kModelCount ? index : kDefaultModel];
    // Emits a change signal with an empty list, which is why the slots behind it check the count
    // first. The first item added below becomes current and emits again.
    cbWorkFreq->clear();
    for (quint64 f : kFrequencies) {
        if (f <= m.maxClock)
            cbWorkFreq->addItem(clockText(f), QVariant::fromValue<qulonglong>(f));
    }
    // A rate within the model's reach but absent from the list, such as 2.4 GHz for a 2.4 GHz
    // model, leaves the first entry selected, here 800 MHz.
    if (m_laRate > 0 && m.maxClock >= quint64(m_laRate)) {
        const int at = cbWorkFreq->findData(QVariant::fromValue<qulonglong>(quint64(m_laRate)));
        if (at >= 0)
            cbWorkFreq->setCurrentIndex(at);
    } else if (m_laRate > 0) {
        // The capture is faster than the model can play, so its fastest clock is taken: 2.4 GHz
        // captured for a 100 MHz model selects 100 MHz.
        cbWorkFreq->setCurrentIndex(0);
    }
}

void KTVExpWizard::showModelInfo(int index) {
    const GeneratorModelInfo& m = kModels[index >= 0 && index < kModelCount ? index : kDefaultModel];
    // The depth is divided by a decimal 1000, so 512000 vectors read as 512k and 256000000 as
    // 256000k.
    lbModelInfo->setText(QStringLiteral("Max. Operating Clock: %1\nMemory Depth: %2k")
                             .arg(clockText(m.maxClock))
                             .arg(m.maxCount / 1000));
    // Found through the item data, so the second page shows the same name as the model box.
    lbModelSelected->setText(cbModel->itemText(cbModel->findData(m.index)));
    lbChRemap->hide();
    lineChRemap->hide();
    cbChRemapping->hide();
    raUseIdleCmp->setText(m.flags & kHoldCommand ? tr("Convert to Hold Command when idle time >=")
                                                 : tr("Convert to Loop when idle time >="));
    lbCmdResource->setVisible(m.flags & kCommandResources);
}

void KTVExpWizard::on_KTModelSelChanged(int iCurIdx) {
    // The signal passes a combo row; the item data turns it into the table index.
    const int index = cbModel->itemData(iCurIdx).toInt();
    // Runs the clock slots while the format buttons still reflect the previous model. This is why
    // the options are evaluated once more at the end.
    fillWorkFrequencyList(index);
    showModelInfo(index);
    const bool timestamped = model().flags & kTimestampedModel;
    // Keeps the checked button among the visible ones. Leaving a timestamped model with that
    // format checked falls back to idle conversion, and entering one checks the timestamped
    // format. Between two models without timestamps, the user's choice stays.
    if (raTimestamp->isChecked())
        (timestamped ? raTimestamp : raUseIdleCmp)->setChecked(true);
    else if (timestamped)
        raTimestamp->setChecked(true);
    raUseIdleCmp->setVisible(!timestamped);
    spIdleConv->setVisible(!timestamped);
    lbIdleCvt->setVisible(!timestamped);
    raTimestamp->setVisible(timestamped);
    // Needed after the buttons were switched: the timestamped format just checked is not allowed
    // above the compression limit. For a model clocked at 800 MHz this call moves the check to the
    // conventional format.
    updateFrequencyOptions();
}

// Applies the rules that follow from the clock alone: which idle formats are allowed, and whether
// the two waveform methods differ at all.
void KTVExpWizard::updateFrequencyOptions() {
    if (cbWorkFreq->count() == 0)
        return;
    const quint64 f = workingFrequency();
    if (f > kCompressionLimit) {
        // Moves the check to the one format left before the other two are disabled, so a disabled
        // button is not left checked. Going back to a lower clock enables them again but does not
        // restore the earlier choice.
        raNoIdleCmp->setChecked(true);
        raTimestamp->setEnabled(false);
        raUseIdleCmp->setEnabled(false);
    } else {
        raTimestamp->setEnabled(true);
        raUseIdleCmp->setEnabled(true);
    }
    // The methods matter just when the LA sampled faster than the generator plays, for example 400
    // MHz against 200 MHz. At equal or lower LA rates no samples have to be dropped, so the choice
    // is locked to real time sampling.
    const bool slower = m_laRate > 0 && quint64(m_laRate) > f;
    lbConvertInfo->setVisible(slower);
    raRealSample->setEnabled(slower);
    raSlowerSig->setEnabled(slower);
    if (!slower)
        raRealSample->setChecked(true);
}

void KTVExpWizard::updateConvertInfo() {
    const quint64 f = workingFrequency();
    // The clock divides below, so it must not be 0; this happens while the list is being refilled.
    if (cbWorkFreq->count() == 0 || f == 0)
        return;
    if (raSlowerSig->isChecked()) {
        // Whole-number division: an LA rate of 800 MHz played at 200 MHz gives 1/4. A negative
        // rate is raised to 0 first, because as an unsigned value it would become huge.
        lbConvertInfo->setText(tr("Convert ratio:    1/") +
                               QString::number(quint64(qMax<qint64>(m_laRate, 0)) / f) +
                               tr(" speed to origin signals"));
        lbConvertInfo->setStyleSheet(QString());
    } else {
        // One clock period in picoseconds: 200 MHz gives 5000, that is 5 ns. Shorter pulses can
        // fall between two samples.
        lbConvertInfo->setText(tr("Signals smaller than ") +
                               formatTime(double(1000000000000ull / f), 3, false) +
                               tr(" might be lost during the convertion!"));
        lbConvertInfo->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    }
}

// The text is computed from the method checked at this moment. If the second call then resets the
// method, it also hides the text.
void KTVExpWizard::on_cbWorkFreq_currentIndexChanged(int) {
    updateConvertInfo();
    updateFrequencyOptions();
}

void KTVExpWizard::on_ConvertMethodChanged() {
    updateConvertInfo();
}

void KTVExpWizard::updatePageButtons() {
    const int page = stackedWidget->currentIndex();
    // The last page turns the same button into Finish. The text is recomputed after every move, so
    // it follows the page count.
    bnNext->setText(page == stackedWidget->count() - 1 ? tr("Finish") : tr("Next") + QStringLiteral(" >"));
    bnPrevious->setText(QStringLiteral("< ") + tr("Previous"));
    bnPrevious->setEnabled(page > 0);
}

void KTVExpWizard::on_bnNext_clicked() {
    const int page = stackedWidget->currentIndex();
    if (page < stackedWidget->count() - 1) {
        // Moving on checks nothing; the file name from the first page is tested when Finish is
        // pressed.
        stackedWidget->setCurrentIndex(page + 1);
    } else if (!cbFileDir->currentText().isEmpty()) {
        // Remembered before the dialog closes, so the path is listed even if the export itself
        // should fail later.
        saveRecentFileList(QString::fromLatin1(kRecentList), cbFileDir->currentText());
        accept();
    } else {
        // The wizard stays open on the second page, and the user goes back with Previous to enter
        // a name.
        vQMessageBox::warningWithOkButton(this, tr("Error"), tr("File directory is empty!"));
    }
    updatePageButtons();
}

void KTVExpWizard::on_bnPrevious_clicked() {
    const int page = stackedWidget->currentIndex();
    if (page > 0)
        stackedWidget->setCurrentIndex(page - 1);
    updatePageButtons();
}

void KTVExpWizard::on_bnCancel_clicked() {
    reject();
}

// The extension follows the table rows: 5 gives .RHV, 6 to 9 .RHW and 0 to 4 .KTV. The same row
// numbers are tested in isDigitalVectorModel and isDigitalWaveformModel, so the three must change
// together.
void KTVExpWizard::on_bnBrowse_clicked() {
    const int index = modelIndex();
    QString filter, proposed, ext;
    if (index == 5) {
        filter = tr("RH Vector Files(.RHV)");
        proposed = QStringLiteral("*.RHV");
        ext = QStringLiteral(".RHV");
    } else if (index >= 6 && index <= 9) {
        filter = tr("RH Waveform Files(.RHW)");
        proposed = QStringLiteral("*.RHW");
        ext = QStringLiteral(".RHW");
    } else {
        filter = tr("KT Vector Files(.KTV)");
        proposed = QStringLiteral("*.KTV");
        ext = QStringLiteral(".KTV");
    }
    QString name = s_browseHook ? s_browseHook(proposed, filter)
                                : QFileDialog::getSaveFileName(this, tr("Save file"), proposed, filter);
    // An empty name means the dialog was cancelled; the text already entered stays.
    if (name.isEmpty())
        return;
    // The comparison is case-sensitive, so "a" becomes "a.KTV" while "a.KTV" is left alone.
    if (!name.endsWith(ext))
        name += ext;
    cbFileDir->setEditText(name);
}

// ---- getters ----

int KTVExpWizard::modelIndex() const {
    // Missing item data reads as 0, the first model. The range check keeps model() inside the
    // table and off its end row.
    const int index = cbModel->currentData().toInt();
    return index >= 0 && index < kModelCount ? index : kDefaultModel;
}

const GeneratorModelInfo& KTVExpWizard::model() const {
    return kModels[modelIndex()];
}

quint64 KTVExpWizard::cursorTime(int code) const {
    // Letters map to slots by distance from 'A': 'C' reads slot 2 and 'T' slot 19. Other codes, or
    // no cursor data, give 0.
    if (!m_cursors || code < 'A' || code > 'Z')
        return 0;
    return quint64(m_cursors->i64Pos[code - 'A']);
}

QString KTVExpWizard::fileName() const {
    // Not empty once the wizard was accepted, because Finish refuses an empty text.
    return cbFileDir->currentText();
}

quint32 KTVExpWizard::deviceLimitCount() const {
    // 0 means no limit by count. With the device limit chosen, the default model gives 512000,
    // while rangeEndTime leaves the time open.
    return cbRangeEnd->currentData().toInt() == kEndDeviceLimit ? model().maxCount : 0;
}

quint64 KTVExpWizard::workingFrequency() const {
    return cbWorkFreq->currentData().toULongLong();
}

quint32 KTVExpWizard::modelChannelCount() const {
    return model().channels;
}

quint64 KTVExpWizard::rangeStartTime() const {
    const int code = cbRangeStart->currentData().toInt();
    return code == 0 ? 0 : cursorTime(code);
}

quint64 KTVExpWizard::rangeEndTime() const {
    const int code = cbRangeEnd->currentData().toInt();
    // The largest 64-bit value stands for an open end. Buffer end and device limit both return it,
    // and deviceLimitCount tells them apart.
    return code == 0 || code == kEndDeviceLimit ? ~quint64(0) : cursorTime(code);
}

bool KTVExpWizard::isSlowerSignalMode() const {
    // Can be true just while the LA rate is above the working frequency, since
    // updateFrequencyOptions resets the method otherwise.
    return raSlowerSig->isChecked();
}

qint32 KTVExpWizard::idleConvertThreshold() const {
    // -1 means the conventional format without idle conversion. The timestamped format still
    // returns the spin box value, so a caller has to look at isTimestampedFormat as well.
    return raNoIdleCmp->isChecked() ? -1 : spIdleConv->value();
}

bool KTVExpWizard::isTimestampedFormat() const {
    return raTimestamp->isChecked();
}

bool KTVExpWizard::isRepeatOutput() const {
    return ckRepeat->isChecked();
}

bool KTVExpWizard::isDigitalVectorModel() const {
    return modelIndex() == 5;
}

bool KTVExpWizard::isDigitalWaveformModel() const {
    const int i = modelIndex();
    return i >= 6 && i <= 9;
}

quint32 KTVExpWizard::modelResourceParam() const {
    // The modelCode column; 0 for rows 0 to 4.
    return model().modelCode;
}

// Takes a snapshot through the single getters, so both ways of reading give the same values and
// the result no longer depends on the widgets.
GeneratorExportChoices KTVExpWizard::choices() const {
    GeneratorExportChoices c;
    c.fileName = fileName();
    c.deviceLimitCount = deviceLimitCount();
    c.workingFrequency = workingFrequency();
    c.modelChannelCount = modelChannelCount();
    c.rangeStartTime = rangeStartTime();
    c.rangeEndTime = rangeEndTime();
    c.slowerSignalMode = isSlowerSignalMode();
    c.idleConvertThreshold = idleConvertThreshold();
    c.timestampedFormat = isTimestampedFormat();
    c.repeatOutput = isRepeatOutput();
    c.digitalVectorModel = isDigitalVectorModel();
    c.digitalWaveformModel = isDigitalWaveformModel();
    c.modelResourceParam = modelResourceParam();
    return c;
}
