/*
 * Connects the controls of the PROFIBUS trigger dialog with its clause model. The constructor
 * builds the form, creates the model, fills the lists and then opens the dialog from the model;
 * syncControls carries the protocol settings in both directions. updateControls derives from the
 * port and parity choices which controls are enabled, and has to be called after code changes
 * those choices, since only real clicks reach the slots.
 */
#include "widgets/triggers/profibus/ProfiBus_Trigger.h"

#include "engine/protocols/profibus/ProfiBusVocabulary.h"
#include "engine/triggers/profibus/ProfiBus_ClauseStruct.h"
#include "engine/triggers/profibus/ProfiBus_TrigObj.h"
#include "widgets/triggers/profibus/ProfiBus_TrigObjWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int kPortFlagOffset = 328;
} // namespace

void ProfiBus_Trigger::install() {
    installAs<ProfiBus_Trigger>(kProfiBusTriggerType);
}

// The order matters: the model needs to exist before openFrom, and the combo boxes need their
// entries by then, because syncControls selects them by index.
ProfiBus_Trigger::ProfiBus_Trigger(TRIG* block, int, int channelCount, bool hasDedicatedPort, QWidget* parent)
    : ProtocolClauseTrig(block, channelCount, parent), m_fHasDedicatedPort(hasDedicatedPort) {
    buildForm();
    createModel();
    // Channels count from 0, so 16 channels give a range of 0 to 15.
    spCH->setRange(0, m_iChannelCount - 1);
    openClauseView(8);
    cbInput->addItems({QStringLiteral("Start bit is Low"), QStringLiteral("Start bit is High")});
    // The table ends at the first entry whose value is not positive; entries marked pageOnly are
    // left out of this list.
    for (const ProfiBusBaudRate* r = profiBusBaudRates; r->value > 0; ++r)
        if (!r->pageOnly)
            cbDataRate->addItem(QString::fromLatin1(r->text));
    cbParitySel->addItems({QStringLiteral("Even"), QStringLiteral("Odd")});
    openFrom(*m_pModel);
    if (!m_fHasDedicatedPort) {
        // Checking one radio button releases the other in the same group box. It emits no clicked
        // signal, hence the direct call of updateControls.
        raLaPort->setChecked(true);
        raUART_Port->setEnabled(false);
        // The channel controls follow the port now shown, not the block's.
        updateControls();
    }
    watchRate(cbDataRate);
}

void ProfiBus_Trigger::buildForm() {
    QVBoxLayout* left = beginForm("ProfiBus_Trigger", 838, 704);
    setWindowTitle(QStringLiteral("Dialog"));

    groupBox_3 = new QGroupBox(QStringLiteral("Channel"), this);
    auto* gc = new QVBoxLayout(groupBox_3);
    raUART_Port = new QRadioButton(QStringLiteral("UART TX Port"), groupBox_3);
    raLaPort = new QRadioButton(QStringLiteral("LA Port"), groupBox_3);
    auto* chRow = new QHBoxLayout;
    lbCH = new QLabel(QStringLiteral("CH"), groupBox_3);
    spCH = new QSpinBox(groupBox_3);
    chRow->addWidget(lbCH);
    chRow->addWidget(spCH, 1);
    gc->addWidget(raUART_Port);
    gc->addWidget(raLaPort);
    gc->addLayout(chRow);
    left->addWidget(groupBox_3);

    groupBox = new QGroupBox(QStringLiteral("Option"), this);
    auto* go = new QVBoxLayout(groupBox);
    cbInput = new QComboBox(groupBox);
    go->addWidget(cbInput);
    groupBox_2 = new QGroupBox(QStringLiteral("Data Rate"), groupBox);
    cbDataRate = addRateRow(groupBox_2, 10, "label", true);
    go->addWidget(groupBox_2);
    left->addWidget(groupBox);

    // The check box members are set through the addresses passed here, so they can't be used
    // before this call.
    gbSimpleTrig = addCheckGroup(left, "gbSimpleTrig", "Simple Trigger",
                                 {{&ckStartFrame, "ckStartFrame", "Start of frame"},
                                  {&ckEndFrame, "ckEndFrame", "End of frame"},
                                  {&ckChkSumErr, "ckChkSumErr", "Chksum Error"},
                                  {&ckSDErr, "ckSDErr", "SD Error"},
                                  {&ckEDErr, "ckEDErr", "ED Error"},
                                  {&ckLEErr, "ckLEErr", "LE Error"},
                                  {&ckDASAErr, "ckDASAErr", "DA/SA Error"},
                                  {&ckParityErr, "ckParityErr", "Parity Error"}});
    // The parity group is appended to the layout of the simple trigger group and so appears below
    // its check boxes. The cast relies on that layout being a QVBoxLayout.
    auto* gs = static_cast<QVBoxLayout*>(gbSimpleTrig->layout());
    gbParity = new QGroupBox(QStringLiteral("Parity Setting"), gbSimpleTrig);
    auto* gp = new QHBoxLayout(gbParity);
    cbParitySel = new QComboBox(gbParity);
    gp->addWidget(cbParitySel);
    gs->addWidget(gbParity);

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"},
        {raUART_Port, "raUART_Port"},
        {raLaPort, "raLaPort"},
        {lbCH, "lbCH"},
        {spCH, "spCH"},
        {groupBox, "groupBox"},
        {cbInput, "cbInput"},
        {groupBox_2, "groupBox_2"},
        {cbDataRate, "cbDataRate"},
        {gbParity, "gbParity"},
        {cbParitySel, "cbParitySel"},
    };
    endForm(left, QSize(650, 561), false, names);
}

// Saves the controls to the model or shows the model in the controls. Both directions use the one
// table of check boxes and bits, so a new frame event needs a single entry here.
void ProfiBus_Trigger::syncControls(bool toModel, ProfiBus_ClauseStruct& m) {
    using P = ProfiBus_ClauseStruct;
    const std::pair<QCheckBox*, quint8> frame[] = {
        {ckDASAErr, P::DaSaError},   {ckEDErr, P::EdError},           {ckLEErr, P::LeError},
        {ckSDErr, P::SdError},       {ckChkSumErr, P::ChecksumError}, {ckStartFrame, P::StartOfFrame},
        {ckEndFrame, P::EndOfFrame},
    };
    if (toModel) {
        m.setChannel(0, spCH->value());
        m.fPortMapping = raUART_Port->isChecked();
        // No check box shows the SpareFrame bits, so they are carried over from the model; the
        // other bits are built afresh.
        m.frameFlags = checkedFlags(frame, m.frameFlags & P::SpareFrame);
        // Built entirely from the controls, with no earlier bits kept. Parity error checked, start
        // bit high and even parity give ParityError | StartBitHigh.
        m.lineFlags = quint8((ckParityErr->isChecked() ? P::ParityError : 0) |
                             (cbInput->currentIndex() == 1 ? P::StartBitHigh : 0) |
                             (cbParitySel->currentIndex() != 0 ? P::OddParity : 0));
        // Takes the text and not the index, so a rate that is typed in counts as well.
        m.bitRate = parseBaudRate(cbDataRate->currentText());
        return;
    }
    spCH->setValue(m.channel(0));
    showFlags(frame, m.frameFlags);
    ckParityErr->setChecked(m.lineFlags & P::ParityError);
    cbInput->setCurrentIndex((m.lineFlags & P::StartBitHigh) ? 1 : 0);
    cbParitySel->setCurrentIndex((m.lineFlags & P::OddParity) ? 1 : 0);
    // Shown as text, because the stored rate need not be one of the list entries.
    cbDataRate->setEditText(QString::number(m.bitRate));
    // Either source is enough to show the dedicated port: the model's own mapping or a nonzero
    // byte at kPortFlagOffset in the trigger block.
    const bool port = m.isPortMapping() || m.block().bytes()[kPortFlagOffset] != 0;
    raUART_Port->setChecked(port);
    raLaPort->setChecked(!port);
    updateControls();
}

// The channel number has a meaning only on the LA port, so its controls are disabled while the
// UART port is chosen.
void ProfiBus_Trigger::updateControls() {
    const bool la = !raUART_Port->isChecked();
    spCH->setEnabled(la);
    lbCH->setEnabled(la);
    // The parity choice is kept while it is not used.
    const bool parity = ckParityErr->isChecked();
    // Disabling leaves the selection alone, and syncControls stores OddParity from it even when
    // the parity error event is off.
    cbParitySel->setEnabled(parity);
    gbParity->setEnabled(parity);
}

// Resets the protocol controls and then the clause. The port choice is left as it is, which also
// keeps the LA port on a dialog without the dedicated one.
void ProfiBus_Trigger::on_bnDefault_clicked() {
    spCH->setValue(0);
    for (QCheckBox* c :
         {ckDASAErr, ckEDErr, ckLEErr, ckParityErr, ckSDErr, ckChkSumErr, ckStartFrame, ckEndFrame})
        c->setChecked(false);
    cbDataRate->setCurrentIndex(0);
    cbInput->setCurrentIndex(0);
    cbParitySel->setCurrentIndex(0);
    resetClause();
    updateControls();
}
