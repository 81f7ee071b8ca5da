/*
 * Edits I2S trigger settings on a private copy of the caller's block. The constructor builds the
 * form, connects slots by object name, then fills the controls from the copy, or with defaults
 * when its valid byte is zero. A changed method, comparison, unit or preset goes to
 * updateControls, which shows and enables controls and ends in checkEntries, which decides whether
 * OK may be pressed. OK gathers the controls into an I2SFormValues, rebuilds the copy from it and
 * writes the I2S part to the caller's block; Cancel leaves that block alone. Commands are built
 * from the copy.
 */
#include "widgets/triggers/i2s/I2S_Trigger.h"

#include "engine/foundation/TriggerTypes.h"
#include "engine/triggers/TrigPatternText.h"
#include "engine/triggers/i2s/I2S_TrigBlock.h"
#include "widgets/resources/MainIcons.h"
#include "widgets/triggers/ObjectNames.h"
#include "widgets/triggers/TriggerButtonRow.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QtEndian>

#include <cstring>

// Pointers to the controls that the other methods read and write. The controls belong to their Qt
// parents, so deleting a Form frees just this table. buildForm has to fill the pointers before any
// load, default or update runs, as none of those methods tests them for null.
struct I2S_Trigger::Form {
    QSpinBox *spSCK, *spWS, *spSD, *spPassCount;
    QComboBox *cbDataBit, *cbMethod, *cbCompare;
    QLineEdit *edFSVoltage, *edPatternA, *edPatternB, *edDuration;
    QLineEdit* timing[6]; // I2STiming order
    QLabel *lbFSVoltage, *lbFSVoltUnit, *lbValueTitle, *lbPtnEqual, *lbPatternA, *lbPtnAUnit, *lbPatternB,
        *lbPtnBUnit, *lbDuration, *lbPassCount;
    QGroupBox *gbDataTrigger, *gbTimeViolation;
    QRadioButton *raChBoth, *raChLeft, *raChRight, *raPUValue, *raPUVoltage, *raPUdB, *raMaster, *raSlave,
        *raCustom;
    TriggerButtons buttons;
};

namespace {

// Both presets are in I2STiming order, like Form::timing, so a reordered enum would put these
// texts into the wrong boxes without a compile error. They agree in the first four entries and
// differ in the last two: 0 and 100 for Master, 60 and 0 for Slave.
const char* const kMasterNs[6] = {"360", "440", "160", "160", "0", "100"};
const char* const kSlaveNs[6] = {"360", "440", "160", "160", "60", "0"};

// A parent that is not a widget casts to null; the dialog then has no Qt parent to delete it, and
// its lifetime rests with whoever asked for it.
SimpleTriggerEditor* makeDialog(TRIG* block, int channelCount, QObject* parent) {
    return new I2S_Trigger(block, 0, channelCount, qobject_cast<QWidget*>(parent));
}

QFrame* sunkenPanel(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// A list index read from a stored block; one off the list is its first item.
int boundedIndex(quint8 stored, int count) {
    // The comparison is strict because count itself is already past the list: with a count of 7, a
    // stored 6 stays 6, while 7 or 200 becomes 0. An index off the end would leave a combo box
    // with nothing selected.
    return stored < count ? stored : 0;
}

} // namespace

// Hands over a function pointer, so no dialog is made until the registered function is called.
void I2S_Trigger::install() {
    registerSimpleTriggerEditor(kI2STriggerType, &makeDialog);
}

// The caller's block is remembered in m_caller and copied into m_block; editing touches the copy
// alone. A null block is allowed: the copy then starts from initTriggerBlock, and OK has nowhere
// to write to. The first int is ignored.
I2S_Trigger::I2S_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : VirtualSimpleTrig_UI(parent), m_ui(new Form), m_caller(block) {
    buildForm(channelCount);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (block)
        m_block = *block;
    else
        initTriggerBlock(&m_block);
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    // Slots are matched by the children's object names, so this has to follow buildForm. It
    // precedes loadFromBlock, so combo boxes changed there already run updateControls on a
    // half-filled form; the update at the end of the load settles the final state.
    QMetaObject::connectSlotsByName(this);
    // The block is loaded even when its valid byte is zero and defaults follow. setDefaults
    // changes the controls but not m_block, so a command built before OK still comes from the
    // bytes copied above.
    loadFromBlock();
    if (m_block.bytes()[kI2SValidAt] == 0)
        setDefaults();
}

I2S_Trigger::~I2S_Trigger() {
    // Frees the pointer table; the child controls are deleted later by QWidget's destructor.
    delete m_ui;
}

// Creates the controls and their names but sets no stored values. Nothing here may call
// updateControls or checkEntries, because both follow Form pointers that are filled step by step
// down to the button row.
void I2S_Trigger::buildForm(int channelCount) {
    initMainIconResources();
    Form& f = *m_ui;
    setObjectName(QStringLiteral("I2S_Trigger"));
    setWindowTitle(QStringLiteral("I2S Trigger Settings"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(425, 544);
    auto* outer = new QVBoxLayout(this);

    auto* gbChannel = new QGroupBox(tr("Channel"), this);
    auto* chRow = new QHBoxLayout(gbChannel);
    // Channels count from 0, so 16 channels give the range 0 to 15. A count of 0 or less still
    // gives the valid range 0 to 0.
    const int lastChannel = qMax(0, channelCount - 1);
    // Addresses of the Form fields, so that the loop can store each new spin box in its own field.
    QSpinBox** spins[3] = {&f.spSCK, &f.spWS, &f.spSD};
    const char* chNames[3] = {"SCK", "WS", "SD"};
    QLabel* chLabels[3];
    for (int i = 0; i < 3; ++i) {
        chLabels[i] = new QLabel(QString::fromLatin1(chNames[i]), gbChannel);
        *spins[i] = new QSpinBox(gbChannel);
        (*spins[i])->setRange(0, lastChannel);
        chRow->addWidget(chLabels[i]);
        chRow->addWidget(*spins[i]);
    }
    outer->addWidget(gbChannel);

    auto* bitsRow = new QHBoxLayout;
    auto* label4 = new QLabel(tr("Data Bits"), this);
    f.cbDataBit = new QComboBox(this);
    f.cbDataBit->setEditable(false);
    f.cbDataBit->setMaxCount(32);
    f.cbDataBit->setMinimumContentsLength(12);
    // Gives 8, 16, 24 and 32. loadFromBlock finds an item by this text and formValues turns the
    // text back into a number, so the items must stay plain decimal numbers.
    for (int n = 8; n <= 32; n += 8)
        f.cbDataBit->addItem(QString::number(n));
    auto* label5 = new QLabel(tr("Bits"), this);
    bitsRow->addWidget(label4);
    bitsRow->addWidget(f.cbDataBit);
    bitsRow->addWidget(label5);
    bitsRow->addStretch();
    outer->addLayout(bitsRow);

    auto* fsRow = new QHBoxLayout;
    f.lbFSVoltage = new QLabel(tr("Full Scale Voltage"), this);
    f.edFSVoltage = new QLineEdit(this);
    f.lbFSVoltUnit = new QLabel(QStringLiteral("mV"), this);
    fsRow->addWidget(f.lbFSVoltage);
    fsRow->addWidget(f.edFSVoltage);
    fsRow->addWidget(f.lbFSVoltUnit);
    outer->addLayout(fsRow);

    auto* methodRow = new QHBoxLayout;
    auto* label7 = new QLabel(tr("Method"), this);
    f.cbMethod = new QComboBox(this);
    // The item index is the method number: it is compared with kI2SDataMatch, kI2SRising and the
    // others and stored as it stands. Items must therefore keep the order of those constants,
    // whatever their translated text.
    f.cbMethod->addItems({tr("Data Match"), tr("Rising Edge"), tr("Falling Edge"), tr("Glitch"), tr("Mute"),
                          tr("Clip"), tr("Timing Violation")});
    methodRow->addWidget(label7);
    methodRow->addWidget(f.cbMethod);
    methodRow->addStretch();
    outer->addLayout(methodRow);

    f.gbDataTrigger = new QGroupBox(tr("Data Trigger"), this);
    auto* dataBox = new QVBoxLayout(f.gbDataTrigger);
    // Radio buttons exclude one another among children of the same parent. The channel and unit
    // choices each get their own panel for that reason; put together in one parent, choosing a
    // unit would clear the channel.
    auto* chPanel = sunkenPanel(f.gbDataTrigger);
    auto* chPanelRow = new QHBoxLayout(chPanel);
    auto* label8 = new QLabel(tr("Channel"), chPanel);
    f.raChBoth = new QRadioButton(tr("Both"), chPanel);
    f.raChLeft = new QRadioButton(tr("Left"), chPanel);
    f.raChRight = new QRadioButton(tr("Right"), chPanel);
    for (QWidget* w : {static_cast<QWidget*>(label8), static_cast<QWidget*>(f.raChBoth),
                       static_cast<QWidget*>(f.raChLeft), static_cast<QWidget*>(f.raChRight)})
        chPanelRow->addWidget(w);
    dataBox->addWidget(chPanel);
    auto* unitPanel = sunkenPanel(f.gbDataTrigger);
    auto* unitRow = new QHBoxLayout(unitPanel);
    auto* label9 = new QLabel(tr("Pattern Unit"), unitPanel);
    f.raPUValue = new QRadioButton(tr("Value"), unitPanel);
    f.raPUVoltage = new QRadioButton(tr("Voltage"), unitPanel);
    f.raPUdB = new QRadioButton(QStringLiteral("dB"), unitPanel);
    for (QWidget* w : {static_cast<QWidget*>(label9), static_cast<QWidget*>(f.raPUValue),
                       static_cast<QWidget*>(f.raPUVoltage), static_cast<QWidget*>(f.raPUdB)})
        unitRow->addWidget(w);
    dataBox->addWidget(unitPanel);

    auto* pattern = new QGridLayout;
    f.lbValueTitle = new QLabel(tr("Delta Threshold"), f.gbDataTrigger);
    f.cbCompare = new QComboBox(f.gbDataTrigger);
    // As with the methods, the index is the stored comparison number, so the order has to match
    // the kI2SInRange family of constants.
    f.cbCompare->addItems({QStringLiteral("="), QStringLiteral("!="), QStringLiteral(">="),
                           QStringLiteral("<="), tr("In Range"), tr("Not In Range")});
    f.lbPtnEqual = new QLabel(QStringLiteral("="), f.gbDataTrigger);
    auto* compareRow = new QHBoxLayout;
    compareRow->addWidget(f.cbCompare);
    compareRow->addWidget(f.lbPtnEqual);
    compareRow->addStretch();
    f.lbPatternA = new QLabel(f.gbDataTrigger);
    f.edPatternA = new QLineEdit(f.gbDataTrigger);
    f.lbPtnAUnit = new QLabel(QStringLiteral("mV"), f.gbDataTrigger);
    f.lbPatternB = new QLabel(tr("Pattern B"), f.gbDataTrigger);
    f.edPatternB = new QLineEdit(f.gbDataTrigger);
    f.lbPtnBUnit = new QLabel(QStringLiteral("mV"), f.gbDataTrigger);
    auto* valueRow = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(f.lbPatternA), static_cast<QWidget*>(f.edPatternA),
                       static_cast<QWidget*>(f.lbPtnAUnit), static_cast<QWidget*>(f.lbPatternB),
                       static_cast<QWidget*>(f.edPatternB), static_cast<QWidget*>(f.lbPtnBUnit)})
        valueRow->addWidget(w);
    pattern->addWidget(f.lbValueTitle, 0, 0);
    pattern->addLayout(compareRow, 0, 1);
    pattern->addLayout(valueRow, 1, 1);
    dataBox->addLayout(pattern);
    auto* durationRow = new QHBoxLayout;
    f.lbDuration = new QLabel(tr("Duration (# of frames)"), f.gbDataTrigger);
    f.edDuration = new QLineEdit(f.gbDataTrigger);
    durationRow->addWidget(f.lbDuration);
    durationRow->addWidget(f.edDuration);
    dataBox->addLayout(durationRow);
    outer->addWidget(f.gbDataTrigger);

    f.gbTimeViolation = new QGroupBox(tr("Timing Violation Check"), this);
    auto* timeBox = new QVBoxLayout(f.gbTimeViolation);
    auto* presetRow = new QHBoxLayout;
    auto* label14 = new QLabel(tr("Default Settings"), f.gbTimeViolation);
    f.raMaster = new QRadioButton(tr("Master"), f.gbTimeViolation);
    f.raSlave = new QRadioButton(tr("Slave"), f.gbTimeViolation);
    f.raCustom = new QRadioButton(tr("Custom"), f.gbTimeViolation);
    for (QWidget* w : {static_cast<QWidget*>(label14), static_cast<QWidget*>(f.raMaster),
                       static_cast<QWidget*>(f.raSlave), static_cast<QWidget*>(f.raCustom)})
        presetRow->addWidget(w);
    timeBox->addLayout(presetRow);
    auto* grid = new QGridLayout;
    // Grid cells: row, pair, label, entry in I2STiming order.
    struct Cell {
        int row, pair;
        const char* label;
        int entry;
        const char* name;
    };
    const Cell cells[] = {
        {0, 0, QT_TR_NOOP("SCK Period Min."), kI2SPeriodMin, "edPeriodMin"},
        {0, 1, QT_TR_NOOP("SCK Period Max."), kI2SPeriodMax, "edPeriodMax"},
        {1, 0, QT_TR_NOOP("SCK High Duty Min."), kI2SHighDutyMin, "edDutyMin"},
        {1, 1, QT_TR_NOOP("SCK Low Duty Min."), kI2SLowDutyMin, "edDutyMax"},
        {2, 0, QT_TR_NOOP("Setup Time"), kI2SSetup, "edSetupTime"},
        {2, 1, QT_TR_NOOP("Hold Time"), kI2SHold, "edHoldTime"},
    };
    // Position on the grid and position in Form::timing are independent: row and pair place the
    // box, entry says which timing value it holds. A pair takes three columns (label, box, unit),
    // so pair 1 starts at column 3 and its box is in column 4.
    for (const Cell& c : cells) {
        auto* edit = new QLineEdit(f.gbTimeViolation);
        edit->setObjectName(QString::fromLatin1(c.name));
        f.timing[c.entry] = edit;
        grid->addWidget(new QLabel(tr(c.label), f.gbTimeViolation), c.row, c.pair * 3);
        grid->addWidget(edit, c.row, c.pair * 3 + 1);
        grid->addWidget(new QLabel(QStringLiteral("ns"), f.gbTimeViolation), c.row, c.pair * 3 + 2);
        // Connected before bnOK exists, which works because no text is set until the form is
        // complete. checkEntries reaches for bnOK, so a setText added within this loop would go
        // through an unset pointer.
        connect(edit, &QLineEdit::textChanged, this, [this] { checkEntries(); });
    }
    timeBox->addLayout(grid);
    outer->addWidget(f.gbTimeViolation);

    auto* passRow = new QHBoxLayout;
    f.lbPassCount = new QLabel(tr("Pass Count: "), this);
    f.spPassCount = new QSpinBox(this);
    f.spPassCount->setRange(0, 16777215);
    passRow->addWidget(f.lbPassCount);
    passRow->addWidget(f.spPassCount);
    outer->addLayout(passRow);
    // The pass count row stays hidden and formValues does not read it, in keeping with
    // on_pbOK_clicked, which leaves the controller's own pass count as it is.
    f.lbPassCount->hide();
    f.spPassCount->hide();

    QHBoxLayout* buttons = f.buttons.makeButtonRow(this, false);
    for (QPushButton* b : {f.buttons.bnDefault, f.buttons.bnOK, f.buttons.bnCancel})
        b->setMinimumWidth(100);
    outer->addLayout(buttons);

    // connectSlotsByName ties a slot such as on_pbOK_clicked to the child named pbOK, so these
    // strings are part of the wiring. The button members are called bnOK, bnCancel and bnDefault,
    // yet their object names begin with pb; renaming one here would silently disconnect its slot.
    const std::pair<QObject*, const char*> names[] = {
        {gbChannel, "groupBox"},
        {chLabels[0], "label"},
        {chLabels[1], "label_2"},
        {chLabels[2], "label_3"},
        {f.spSCK, "spSCK"},
        {f.spWS, "spWS"},
        {f.spSD, "spSD"},
        {label4, "label_4"},
        {f.cbDataBit, "cbDataBit"},
        {label5, "label_5"},
        {f.lbFSVoltage, "lbFSVoltage"},
        {f.edFSVoltage, "edFSVoltage"},
        {f.lbFSVoltUnit, "lbFSVoltUnit"},
        {label7, "label_7"},
        {f.cbMethod, "cbMethod"},
        {f.gbDataTrigger, "gbDataTrigger"},
        {label8, "label_8"},
        {f.raChBoth, "raChBoth"},
        {f.raChLeft, "raChLeft"},
        {f.raChRight, "raChRight"},
        {label9, "label_9"},
        {f.raPUValue, "raPUValue"},
        {f.raPUVoltage, "raPUVoltage"},
        {f.raPUdB, "raPUdB"},
        {f.lbValueTitle, "lbValueTitle"},
        {f.cbCompare, "cbCompare"},
        {f.lbPtnEqual, "lbPtnEqual"},
        {f.lbPatternA, "lbPatternA"},
        {f.edPatternA, "edPatternA"},
        {f.lbPtnAUnit, "lbPtnAUnit"},
        {f.lbPatternB, "lbPatternB"},
        {f.edPatternB, "edPatternB"},
        {f.lbPtnBUnit, "lbPtnBUnit"},
        {f.lbDuration, "lbDuration"},
        {f.edDuration, "edDuration"},
        {f.gbTimeViolation, "gbTimeViolation"},
        {label14, "label_14"},
        {f.raMaster, "raMaster"},
        {f.raSlave, "raSlave"},
        {f.raCustom, "raCustom"},
        {f.lbPassCount, "lbPassCount"},
        {f.spPassCount, "spPassCount"},
        {f.buttons.bnDefault, "pbDefault"},
        {f.buttons.bnOK, "pbOK"},
        {f.buttons.bnCancel, "pbCancel"},
    };
    setObjectNames(names);
}

int I2S_Trigger::commandSize() {
    return kI2SCommandSize;
}

// Works from m_block, not from the controls: edits reach the command after storeToBlock has run,
// that is, after OK.
quint8* I2S_Trigger::buildCommand() {
    return buildI2SCommand(m_block, &m_channels);
}

// A null block is skipped and still reported as success, so the result does not tell whether
// anything was written.
bool I2S_Trigger::writeTrig(TRIG* block) {
    if (block)
        writeI2SBlock(block, m_block);
    return true;
}

// Goes straight to the given block; neither the controls nor m_block take part, so an open dialog
// does not change its display.
void I2S_Trigger::writeDefaultsFor(TRIG* block, const qint16* channels) {
    if (block)
        writeI2SDefaults(block, channels);
}

void I2S_Trigger::writeBlockBack() {
    writeTrig(m_caller);
}

void I2S_Trigger::transferBlock(bool) {
    loadTrig(m_caller);
}

void I2S_Trigger::writeDefaultsFromParameters(TRIG* block, const qint16* channelList, quint32, bool,
                                              const quint8*, int) {
    writeDefaultsFor(block, channelList);
}

// Fills the controls from m_block. Checking a radio button from code does not emit clicked, so
// setting the preset here does not replace the timing texts; the combo boxes do signal, and
// updateControls may run several times before the last call.
void I2S_Trigger::loadFromBlock() {
    Form& f = *m_ui;
    const quint8* b = m_block.bytes();
    // Reads little-endian whatever the host's byte order, and from an offset that need not be
    // aligned.
    auto u32 = [b](int at) { return qFromLittleEndian<quint32>(b + at); };
    f.spSCK->setValue(int(u32(kI2SChannelsAt)));
    f.spWS->setValue(int(u32(kI2SChannelsAt + 4)));
    f.spSD->setValue(int(u32(kI2SChannelsAt + 8)));
    const int bits = i2sDataBits(m_block);
    // A width that is not on the list gives -1, and the box then keeps its present item.
    const int item = f.cbDataBit->findText(QString::number(bits));
    if (item >= 0)
        f.cbDataBit->setCurrentIndex(item);
    f.cbMethod->setCurrentIndex(boundedIndex(b[kI2SMethodAt], kI2SMethodCount));
    f.cbCompare->setCurrentIndex(boundedIndex(b[kI2SCompareAt], kI2SCompareCount));
    // The audio channel sits in bits 4 and 5 of the edge byte, so 0x21 gives 2. A value that is
    // neither left nor both selects Right.
    const int audio = (b[kI2SEdgeAt] >> 4) & 3;
    (audio == kI2SLeft ? f.raChLeft : audio == kI2SBoth ? f.raChBoth : f.raChRight)->setChecked(true);
    f.edFSVoltage->setText(QString::number(u32(kI2SFullScaleAt)));
    const quint8 unit = b[kI2SUnitAt];
    if (unit == kI2SUnitVoltage || unit == kI2SUnitDB) {
        (unit == kI2SUnitDB ? f.raPUdB : f.raPUVoltage)->setChecked(true);
        double a = 0, bn = 0;
        // The voltage and dB patterns are stored as doubles at byte offsets; memcpy avoids reading
        // them through a possibly misaligned pointer. The text shows six significant digits, so
        // 1234.5678 appears as 1234.57.
        std::memcpy(&a, b + kI2SPatternANumberAt, sizeof a);
        std::memcpy(&bn, b + kI2SPatternBNumberAt, sizeof bn);
        f.edPatternA->setText(QString::number(a, 'g', 6));
        f.edPatternB->setText(QString::number(bn, 'g', 6));
    } else {
        f.raPUValue->setChecked(true);
        f.edPatternA->setText(
            QString::fromLatin1(patternBitsText(u32(kI2SPatternABitsAt), u32(kI2SPatternABitsAt + 4), bits)));
        f.edPatternB->setText(
            QString::fromLatin1(patternBitsText(u32(kI2SPatternBBitsAt), u32(kI2SPatternBBitsAt + 4), bits)));
    }
    // The block holds the duration less one: a stored 0 shows as 1 and 65535 as 65536. Widening to
    // int before adding keeps the largest value from wrapping to 0.
    f.edDuration->setText(QString::number(int(qFromLittleEndian<quint16>(b + kI2SDurationAt)) + 1));
    const int preset = boundedIndex(b[kI2SPresetAt], kI2SPresetCount);
    (preset == kI2SSlave ? f.raSlave : preset == kI2SCustom ? f.raCustom : f.raMaster)->setChecked(true);
    for (int i = 0; i < 6; ++i)
        f.timing[i]->setText(QString::number(b[kI2STimingAt + i]));
    updateControls();
}

// Takes a snapshot of the controls without checking it; numbers typed by the user stay text for
// rebuildI2SBlock to interpret. If no button of a radio set were checked, the result would be
// Right, Value and Master.
I2SFormValues I2S_Trigger::formValues() const {
    const Form& f = *m_ui;
    I2SFormValues v;
    v.sck = f.spSCK->value();
    v.ws = f.spWS->value();
    v.sd = f.spSD->value();
    v.dataBits = f.cbDataBit->currentText().toInt();
    v.method = f.cbMethod->currentIndex();
    v.compare = f.cbCompare->currentIndex();
    v.audioChannel = f.raChLeft->isChecked() ? kI2SLeft : f.raChBoth->isChecked() ? kI2SBoth : kI2SRight;
    v.unit = f.raPUdB->isChecked()        ? kI2SUnitDB
             : f.raPUVoltage->isChecked() ? kI2SUnitVoltage
                                          : kI2SUnitValue;
    v.preset = f.raSlave->isChecked() ? kI2SSlave : f.raCustom->isChecked() ? kI2SCustom : kI2SMaster;
    v.fullScale = f.edFSVoltage->text();
    v.patternA = f.edPatternA->text();
    v.patternB = f.edPatternB->text();
    v.duration = f.edDuration->text();
    for (int i = 0; i < 6; ++i)
        v.timing[i] = f.timing[i]->text();
    return v;
}

// Changes the dialog's copy only; the caller's block follows in a separate writeTrig.
void I2S_Trigger::storeToBlock() {
    rebuildI2SBlock(&m_block, formValues());
}

// A text that really changes runs checkEntries, so during the loop old and new entries are checked
// side by side. Callers finish with updateControls, which checks the complete set.
void I2S_Trigger::setTimingTexts(const char* const (&ns)[6]) {
    for (int i = 0; i < 6; ++i)
        m_ui->timing[i]->setText(QString::fromLatin1(ns[i]));
}

// Resets the form, not the block. The timing texts and the Master button are set separately
// because checking the button from code does not run on_raMaster_clicked.
void I2S_Trigger::setDefaults() {
    Form& f = *m_ui;
    f.cbCompare->setCurrentIndex(0);
    f.cbDataBit->setCurrentIndex(0);
    f.cbMethod->setCurrentIndex(0);
    f.edDuration->setText(QStringLiteral("1"));
    f.edFSVoltage->setText(QStringLiteral("2000"));
    f.edPatternA->setText(QStringLiteral("00h"));
    f.edPatternB->setText(QStringLiteral("00h"));
    setTimingTexts(kMasterNs);
    f.raChBoth->setChecked(true);
    f.raPUValue->setChecked(true);
    f.raMaster->setChecked(true);
    f.spPassCount->setValue(0);
    // The spin boxes clamp to the channels there are: with 16 channels these become 0, 1 and 2,
    // with a single channel all three become 0.
    f.spSCK->setValue(0);
    f.spWS->setValue(1);
    f.spSD->setValue(2);
    updateControls();
}

// Derives what is shown from the current choices alone, so it can be called in any order and any
// number of times. New dependencies between controls belong here, not in single slots, or loading
// and defaults would miss them.
void I2S_Trigger::updateControls() {
    Form& f = *m_ui;
    const int m = f.cbMethod->currentIndex();
    const int k = f.cbCompare->currentIndex();
    const bool match = m == kI2SDataMatch;
    // Relies on the method constants being in sequence: rising, falling, glitch, mute and clip lie
    // between the two ends, leaving out Data Match and Timing Violation.
    const bool level = m >= kI2SRising && m <= kI2SClip;

    f.lbValueTitle->setText(match || m == kI2STiming ? tr("Pattern")
                            : m == kI2SMute          ? tr("Noise Floor")
                            : m == kI2SClip          ? tr("Clip Level")
                                                     : tr("Delta Threshold"));
    // dB counts for the level methods only. With dB still checked under Data Match, the unit is
    // empty and both unit labels are hidden.
    const QString unit = f.raPUdB->isChecked() && level ? QStringLiteral("dB")
                         : f.raPUVoltage->isChecked()   ? QStringLiteral("mV")
                                                        : QString();
    const bool range = match && (k == kI2SInRange || k == kI2SNotInRange);
    f.lbPtnAUnit->setText(unit);
    f.lbPtnBUnit->setText(unit);
    f.lbPtnAUnit->setVisible(!unit.isEmpty());
    f.lbPtnBUnit->setVisible(!unit.isEmpty() && range);
    f.edPatternB->setVisible(range);
    f.cbCompare->setEnabled(match);
    f.cbCompare->setVisible(match);
    f.lbPtnEqual->setVisible(!match);
    QString a, b;
    // The labels stand before their boxes, so In Range reads "A < Value < B" and Not In Range
    // reads "Value > A OR Value < B". A is thus the lower limit in the first form and the upper
    // one in the second: 10h and 20h in range, 20h and 10h out of range.
    if (match && k == kI2SInRange) {
        b = QStringLiteral(" < Value < ");
    } else if (match && k == kI2SNotInRange) {
        a = QStringLiteral(" Value > ");
        b = QStringLiteral(" OR Value < ");
    }
    f.lbPatternA->setText(a);
    f.lbPatternB->setText(b);
    f.lbPatternA->setVisible(!a.isEmpty());
    f.lbPatternB->setVisible(!b.isEmpty());
    const bool duration = match || m == kI2SMute || m == kI2SClip;
    f.lbDuration->setVisible(duration);
    f.edDuration->setVisible(duration);
    f.raPUdB->setEnabled(level);
    f.gbDataTrigger->setVisible(m != kI2STiming);
    f.gbTimeViolation->setVisible(m == kI2STiming);
    const bool voltage = f.raPUVoltage->isChecked();
    f.lbFSVoltage->setVisible(voltage);
    f.edFSVoltage->setVisible(voltage);
    f.lbFSVoltUnit->setVisible(voltage);
    // Preset values can be seen but not edited; the boxes open for Custom with the timing method
    // chosen.
    const bool custom = f.raCustom->isChecked() && m == kI2STiming;
    for (QLineEdit* e : f.timing)
        e->setEnabled(custom);
    checkEntries();
    // Hiding and showing groups changes the size hint, but the layout may settle only after events
    // are processed. The timer repeats the comparison then.
    resize(sizeHint());
    QTimer::singleShot(1, this, &I2S_Trigger::onResizeTimer);
}

void I2S_Trigger::checkEntries() {
    Form& f = *m_ui;
    // The Custom entries are stored whatever the method, so they are checked
    // whenever Custom is chosen.
    const bool custom = f.raCustom->isChecked();
    bool ok = true;
    // Runs through all six boxes without stopping at the first bad one, so that each gets its mark
    // set or removed. With Master or Slave chosen nothing counts as bad and old marks disappear.
    for (QLineEdit* e : f.timing) {
        const bool bad = custom && !i2sTimingEntryValid(e->text());
        cEditValueChecker::markError(e, bad);
        ok = ok && !bad;
    }
    f.buttons.bnOK->setEnabled(ok);
}

// Repeats a millisecond later as long as size and hint differ, and stops once they agree. The
// dialog is the timer's context object, so a pending call is dropped when the dialog is destroyed.
void I2S_Trigger::onResizeTimer() {
    if (size() != sizeHint()) {
        resize(sizeHint());
        QTimer::singleShot(1, this, &I2S_Trigger::onResizeTimer);
    }
}

// Also raised when loadFromBlock or setDefaults changes the index, unlike the clicked slots of the
// radio buttons.
void I2S_Trigger::on_cbMethod_currentIndexChanged(int) {
    updateControls();
}

void I2S_Trigger::on_raPUValue_clicked() {
    updateControls();
}

void I2S_Trigger::on_raPUVoltage_clicked() {
    updateControls();
}

void I2S_Trigger::on_raPUdB_clicked() {
    updateControls();
}

void I2S_Trigger::on_cbCompare_currentIndexChanged(int) {
    updateControls();
}

// The controls must reach m_block before writeTrig copies from it; in the other order the caller
// would get the settings from before the edit.
void I2S_Trigger::on_pbOK_clicked() {
    storeToBlock();
    // Only the I2S part: the controller's header, flags, pass count, type
    // and position below +112 stay its own.
    writeTrig(m_caller);
    accept();
}

// Nothing has to be undone, since edits live in the controls until OK.
void I2S_Trigger::on_pbCancel_clicked() {
    reject();
}

// The defaults reach the caller's block only if OK follows.
void I2S_Trigger::on_pbDefault_clicked() {
    setDefaults();
}

// Replaces whatever Custom values were typed; updateControls then locks the boxes.
void I2S_Trigger::on_raMaster_clicked() {
    setTimingTexts(kMasterNs);
    updateControls();
}

void I2S_Trigger::on_raSlave_clicked() {
    setTimingTexts(kSlaveNs);
    updateControls();
}

// Leaves the texts alone, so the preset shown last is the starting point for editing.
void I2S_Trigger::on_raCustom_clicked() {
    updateControls();
}
