/*
 * Builds the trigger dialog in code and copies its settings to and from an XBaseT1S_ClauseStruct.
 * The constructor depends on its order: the form creates the widgets, then the model is made and
 * the clause view opened, and only then is the model opened in the dialog. syncControls carries
 * the settings both ways, so storing and showing share one table of event flags. The two preamble
 * boxes are linked, the maximum capping the minimum, and the port choice decides through
 * updateControls whether the LA channel can be edited.
 */
#include "widgets/triggers/t1s/XBaseT1S_Trigger.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Each preamble limit is kept in four bits of one byte, so 15 is the largest that fits; a larger
// minimum would spill into the maximum's half when syncControls packs them.
constexpr int kPreambleMax = 15;

QLabel* centred(const char* text, QWidget* parent) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Callers set the value after this returns. A QSpinBox forces a value outside its range to the
// nearest bound, so the range has to be in place first.
QSpinBox* nsSpin(int low, int high, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setSuffix(QStringLiteral(" ns"));
    s->setRange(low, high);
    return s;
}
} // namespace

void XBaseT1S_Trigger::install() {
    installAs<XBaseT1S_Trigger>(kT1STriggerType);
}

XBaseT1S_Trigger::XBaseT1S_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : ProtocolClauseTrig(block, channelCount, parent) {
    buildForm();
    createModel();
    // Set before the model is opened, because a channel above the box's current maximum would be
    // clamped. With 16 channels the range is 0..15.
    spData->setRange(0, m_iChannelCount - 1);
    // This check has no entry in the syncControls table, so its state is not stored. The default
    // reset still dereferences it, so the pointer has to stay valid although the box is hidden.
    ckSILENCE->hide();
    openClauseView(kT1SCondCount);
    openFrom(*m_pModel);
    setOkButton(bnOK);
}

void XBaseT1S_Trigger::buildForm() {
    QVBoxLayout* left = beginForm("XBaseT1S_Trigger", 962, 625);
    setFocusPolicy(Qt::NoFocus);

    gbChannel = new QGroupBox(QStringLiteral("Channel"), this);
    auto* gc = new QVBoxLayout(gbChannel);
    raAuxPort = new QRadioButton(QStringLiteral("10 BASE-T1S Port"), gbChannel);
    line = new QFrame(gbChannel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    raLAPort = new QRadioButton(QStringLiteral("LA Port"), gbChannel);
    auto* data = new QHBoxLayout;
    lbData = new QLabel(QStringLiteral("DATA"), gbChannel);
    spData = new QSpinBox(gbChannel);
    spData->setMaximumWidth(100);
    data->addWidget(lbData);
    data->addWidget(spData);
    data->addStretch();
    gc->addWidget(raAuxPort);
    gc->addWidget(line);
    gc->addWidget(raLAPort);
    gc->addLayout(data);
    left->addWidget(gbChannel);

    // Both helpers append to the same column, so the call order is the order on screen. They also
    // have to run before the name table below, which reads the pointers they assign.
    buildOptions(left);
    buildSimpleTrigger(left);

    // Slots such as on_raLAPort_clicked follow Qt's on_object_signal pattern, so a name changed
    // here no longer matches its slot. The simple trigger's widgets are named where they are
    // created.
    const std::pair<QObject*, const char*> names[] = {
        {gbChannel, "gbChannel"},
        {raAuxPort, "raAuxPort"},
        {line, "line"},
        {raLAPort, "raLAPort"},
        {lbData, "lbData"},
        {spData, "spData"},
        {groupBox, "groupBox"},
        {groupBox_2, "groupBox_2"},
        {spPreambleUpper, "spPreambleUpper"},
        {spPreambleLower, "spPreambleLower"},
        {gbReference, "gbReference"},
        {sp1stPos, "sp1stPos"},
        {sp2ndPos, "sp2ndPos"},
    };
    endForm(left, QSize(701, 560), true, names);
}

void XBaseT1S_Trigger::buildOptions(QVBoxLayout* left) {
    groupBox = new QGroupBox(QStringLiteral("Option"), this);
    auto* go = new QVBoxLayout(groupBox);

    groupBox_2 = new QGroupBox(QStringLiteral("Preamble Count"), groupBox);
    auto* gp = new QGridLayout(groupBox_2);
    QLabel* titles[3] = {centred("Maximum", groupBox_2), centred("", groupBox_2),
                         centred("Minimum", groupBox_2)};
    // The names follow the grid columns, not their own numbering: the maximum is column 0, the
    // blank title above the tilde is column 1 and the minimum is column 2.
    const char* titleNames[3] = {"label_2", "label_4", "label_3"};
    for (int k = 0; k < 3; ++k) {
        titles[k]->setObjectName(QString::fromLatin1(titleNames[k]));
        gp->addWidget(titles[k], 0, k);
    }
    spPreambleUpper = new QSpinBox(groupBox_2);
    spPreambleUpper->setRange(1, kPreambleMax);
    spPreambleUpper->setValue(6);
    QLabel* tilde = centred("~", groupBox_2);
    tilde->setObjectName(QStringLiteral("label"));
    spPreambleLower = new QSpinBox(groupBox_2);
    spPreambleLower->setRange(1, kPreambleMax);
    spPreambleLower->setValue(1);
    gp->addWidget(spPreambleUpper, 1, 0);
    gp->addWidget(tilde, 1, 1);
    gp->addWidget(spPreambleLower, 1, 2);
    go->addWidget(groupBox_2);

    gbReference = new QGroupBox(QStringLiteral("Reference Point Adjust"), groupBox);
    auto* gr = new QGridLayout(gbReference);
    auto* first = new QLabel(QStringLiteral("1st Position"), gbReference);
    first->setObjectName(QStringLiteral("label_5"));
    auto* second = new QLabel(QStringLiteral("2nd Position"), gbReference);
    second->setObjectName(QStringLiteral("label_6"));
    // The two ranges do not overlap, so the second position is at least 10 ns after the first
    // whatever the user picks.
    sp1stPos = nsSpin(10, 40, gbReference);
    sp1stPos->setValue(XBaseT1S_ClauseStruct::kDefaultFirstNs);
    sp2ndPos = nsSpin(50, 80, gbReference);
    sp2ndPos->setValue(XBaseT1S_ClauseStruct::kDefaultSecondNs);
    auto* between = new QFrame(gbReference);
    between->setObjectName(QStringLiteral("line_2"));
    between->setFrameShape(QFrame::VLine);
    between->setFrameShadow(QFrame::Sunken);
    gr->addWidget(first, 0, 0);
    gr->addWidget(sp1stPos, 1, 0);
    gr->addWidget(between, 0, 1, 2, 1);
    gr->addWidget(second, 0, 2);
    gr->addWidget(sp2ndPos, 1, 2);
    go->addWidget(gbReference);
    left->addWidget(groupBox);
}

void XBaseT1S_Trigger::buildSimpleTrigger(QVBoxLayout* left) {
    gbSimpleTrig = new QGroupBox(QStringLiteral("Simple Trigger"), this);
    gbSimpleTrig->setObjectName(QStringLiteral("gbSimpleTrig"));
    auto* outer = new QVBoxLayout(gbSimpleTrig);
    auto* scroll = new QScrollArea(gbSimpleTrig);
    scroll->setWidgetResizable(true);
    auto* column = new QWidget(scroll);
    auto* rows = new QVBoxLayout(column);
    // The table holds the addresses of the member pointers, so one loop can create each check box
    // and store it in its member. Table order is display order.
    const struct {
        QCheckBox** box;
        const char* name;
        const char* text;
    } checks[] = {
        {&ckStart, "ckStart", "Start of frame"},
        {&ckEnd, "ckEnd", "End of frame"},
        {&ckCommit, "ckCommit", "COMMIT_SYNC"},
        {&ckSSD, "ckSSD", "SSD"},
        {&ckBeacon, "ckBeacon", "BEACON"},
        {&ckESDHB, "ckESDHB", "ESD HB"},
        {&ckESDBRS, "ckESDBRS", "ESD BRS"},
        {&ckESDJAB, "ckESDJAB", "ESD JAB"},
        {&ckESDOK, "ckESDOK", "ESD OK"},
        {&ckESDERR, "ckESDERR", "ESD ERR"},
        {&ckSILENCE, "ckSILENCE", "SILENCE"},
        {&ckPreambleError, "ckPreambleError", "Preamble Error"},
        {&ckSymbolError, "ckSymbolError", "Symbol Error(NIT)"},
        {&ckFrameError, "ckFrameError", "Frame Error"},
        {&ckCRCError, "ckCRCError", "FCS Error"},
    };
    for (const auto& c : checks) {
        *c.box = new QCheckBox(QString::fromLatin1(c.text), column);
        (*c.box)->setObjectName(QString::fromLatin1(c.name));
        rows->addWidget(*c.box);
    }
    rows->addStretch();
    scroll->setWidget(column);
    outer->addWidget(scroll);
    // The stretch factor gives spare height to this group; when there is too little, the scroll
    // area keeps the checks reachable.
    left->addWidget(gbSimpleTrig, 1);
}

// With toModel set, the controls are written to m and the function returns early; otherwise m is
// shown in the controls. A new setting needs a line in both halves, while a new event needs just a
// table row.
void XBaseT1S_Trigger::syncControls(bool toModel, XBaseT1S_ClauseStruct& m) {
    using C = XBaseT1S_ClauseStruct;
    const std::pair<QCheckBox*, quint32> events[] = {
        {ckBeacon, C::Beacon},
        {ckSSD, C::SSD},
        {ckCommit, C::CommitSync},
        {ckEnd, C::EndOfFrame},
        {ckStart, C::StartOfFrame},
        {ckESDERR, C::EsdErr},
        {ckESDJAB, C::EsdJab},
        {ckESDBRS, C::EsdBrs},
        {ckESDHB, C::EsdHb},
        {ckESDOK, C::EsdOk},
        {ckCRCError, C::FcsError},
        {ckFrameError, C::FrameError},
        {ckPreambleError, C::PreambleError},
        {ckSymbolError, C::SymbolError},
    };
    if (toModel) {
        m.port = raAuxPort->isChecked() ? 1 : 0;
        // The channel is stored even when the dedicated port is chosen, so switching back to the
        // LA port later finds it again.
        m.setChannel(0, spData->value());
        m.eventFlags = checkedFlags(events);
        // The maximum goes in the high four bits and the minimum in the low four: 6 and 1 give
        // 0x61. Loading splits the byte the same way.
        m.preamble = quint8(spPreambleUpper->value() << 4 | spPreambleLower->value());
        m.setPositionsNs(sp1stPos->value(), sp2ndPos->value(), callerBlock()->sampleRate);
        return;
    }
    // Both buttons are set because unchecking the checked button of an exclusive pair has no
    // effect; the call that passes true makes the switch.
    raAuxPort->setChecked(m.port != 0);
    raLAPort->setChecked(m.port == 0);
    spData->setValue(m.channel(0));
    showFlags(events, m.eventFlags);
    spPreambleUpper->setValue(m.preamble >> 4);
    spPreambleLower->setValue(m.preamble & 0x0F);
    // Called directly because setValue emits no signal when the value is unchanged. The minimum's
    // range must match the loaded maximum before the minimum is set, or a valid value could be
    // clamped to an old bound.
    on_spPreambleUpper_valueChanged(spPreambleUpper->value());
    int first = 0, second = 0;
    // A block that never held a rate has no times; the boxes keep theirs.
    if (m.positionsNs(&first, &second)) {
        sp1stPos->setValue(first);
        sp2ndPos->setValue(second);
    }
    updateControls();
}

void XBaseT1S_Trigger::updateControls() {
    const bool la = raLAPort->isChecked();
    spData->setEnabled(la);
    lbData->setEnabled(la);
}

void XBaseT1S_Trigger::on_spPreambleUpper_valueChanged(int arg1) {
    // Lowering the maximum to 3 while the minimum is 5 pulls the minimum down to 3 and limits it
    // to 1..3. Raising the maximum only widens the range and leaves the minimum alone.
    if (spPreambleLower->value() > arg1)
        spPreambleLower->setValue(arg1);
    spPreambleLower->setRange(1, arg1);
}

void XBaseT1S_Trigger::on_bnDefault_clicked() {
    resetClause();
    raLAPort->setChecked(true);
    for (QCheckBox* c : {ckStart, ckEnd, ckCommit, ckSSD, ckBeacon, ckESDHB, ckESDBRS, ckESDJAB, ckESDOK,
                         ckESDERR, ckSILENCE, ckPreambleError, ckSymbolError, ckFrameError, ckCRCError})
        c->setChecked(false);
    // The range matches the default maximum of 6 set below, so the pair agrees even if the maximum
    // already was 6 and its box emits no change.
    spPreambleLower->setRange(1, 6);
    spPreambleLower->setValue(1);
    spPreambleUpper->setValue(6);
    sp1stPos->setValue(XBaseT1S_ClauseStruct::kDefaultFirstNs);
    sp2ndPos->setValue(XBaseT1S_ClauseStruct::kDefaultSecondNs);
    // setChecked does not emit clicked, so the port slots do not run and the channel box has to be
    // enabled here.
    updateControls();
}
