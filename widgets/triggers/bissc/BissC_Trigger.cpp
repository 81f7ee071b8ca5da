/*
 * Builds the dialog's form and moves its settings between the controls and a BissC_ClauseStruct.
 * The constructor creates the controls first, then the model, fills the type list, opens the
 * clause view, loads the model and finally checks the length. syncControls carries the values in
 * both directions. The type of data is common to the conditions, so a change of cbType is passed
 * on to them, while loading sets it with signals blocked.
 */
#include "widgets/triggers/bissc/BissC_Trigger.h"

#include "engine/triggers/bissc/BissC_TrigObj.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

void BissC_Trigger::install() {
    installAs<BissC_Trigger>(kBissCTriggerType);
}

BissC_Trigger::BissC_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : ProtocolClauseTrig(block, channelCount, parent) {
    buildForm();
    createModel();
    {
        // The first item added to an empty combo box moves its index from -1 to 0 and would emit
        // currentIndexChanged before the conditions are open.
        const QSignalBlocker quiet(cbType);
        cbType->addItem(QStringLiteral("CDM"), 0);
        cbType->addItem(QStringLiteral("CDS"), 1);
    }
    openClauseView(kBissCCondCount);
    openFrom(*m_pModel);
    connect(leBitLength, &QLineEdit::textChanged, this, [this] { checkDataLength(); });
    // The OK button is handed over before the first check, which may have to hold it back.
    setOkButton(bnOK);
    checkDataLength();
}

void BissC_Trigger::buildForm() {
    QVBoxLayout* left = beginForm("BissC_Trigger", 833, 626);

    gbChannel = addChannelGrid(left, {{&lbMA, &spMA, "MA"}, {&lbSLO, &spSLO, "SLO"}});

    gbOption = new QGroupBox(QStringLiteral("Option"), this);
    auto* go = new QGridLayout(gbOption);
    label = new QLabel(QStringLiteral("Serial data length"), gbOption);
    leBitLength = new QLineEdit(QStringLiteral("12"), gbOption);
    label_2 = new QLabel(QStringLiteral("Type of data"), gbOption);
    cbType = new QComboBox(gbOption);
    go->addWidget(label, 0, 0);
    go->addWidget(leBitLength, 1, 0);
    go->addWidget(label_2, 2, 0);
    go->addWidget(cbType, 3, 0);
    left->addWidget(gbOption);

    gbSimpleTrig = addCheckGroup(
        left, "gbSimpleTrig", "Simple Trigger",
        {{&ckStartFrame, "ckStartFrame", "Start of frame"}, {&ckEndFrame, "ckEndFrame", "Stop of frame"}});
    groupBox_4 =
        addCheckGroup(left, "groupBox_4", "Error Trigger",
                      {{&ckCRC6Err, "ckCRC6Err", "CRC6 Error"}, {&ckCRC4Err, "ckCRC4Err", "CRC4 Error"}});

    // The table copies the pointers, so it has to come after the calls and news above that fill
    // them.
    const std::pair<QObject*, const char*> names[] = {
        {gbChannel, "gbChannel"}, {lbMA, "lbMA"},         {spMA, "spMA"},   {lbSLO, "lbSLO"},
        {spSLO, "spSLO"},         {gbOption, "gbOption"}, {label, "label"}, {leBitLength, "leBitLength"},
        {label_2, "label_2"},     {cbType, "cbType"},
    };
    endForm(left, QSize(651, 561), false, names);
}

void BissC_Trigger::checkDataLength() {
    // Only the verdict matters here; syncControls parses the text again to store the number.
    qint32 length = 0;
    const bool err = !BissC_ClauseStruct::parseDataLength(leBitLength->text(), &length);
    cEditValueChecker::markError(leBitLength, err);
    onEditValueErr(leBitLength, err);
}

void BissC_Trigger::prepareConditions(BissC_ClauseStruct& m) {
    // The editors loaded their conditions with the decoded block already:
    // the type of data is shown, not applied (which would reset them).
    const QSignalBlocker quiet(cbType);
    // The list index doubles as the type value, so the items must stay in the order CDM, CDS.
    cbType->setCurrentIndex(m.dataType);
}

void BissC_Trigger::syncControls(bool toModel, BissC_ClauseStruct& m) {
    syncChannels(toModel, m, {spMA, spSLO});
    if (toModel) {
        m.startOfFrame = ckStartFrame->isChecked();
        m.stopOfFrame = ckEndFrame->isChecked();
        m.crc6Error = ckCRC6Err->isChecked();
        m.crc4Error = ckCRC4Err->isChecked();
        // OK is held back while the field cannot hold the length.
        BissC_ClauseStruct::parseDataLength(leBitLength->text(), &m.serialDataLength);
        // Any index but that of CDS, including -1 for no selection, is stored as CDM.
        m.dataType = cbType->currentIndex() == BissC_TrigObj::DataCDS ? BissC_TrigObj::DataCDS
                                                                      : BissC_TrigObj::DataCDM;
        return;
    }
    ckStartFrame->setChecked(m.startOfFrame);
    ckEndFrame->setChecked(m.stopOfFrame);
    ckCRC6Err->setChecked(m.crc6Error);
    ckCRC4Err->setChecked(m.crc4Error);
    {
        const QSignalBlocker quiet(cbType);
        cbType->setCurrentIndex(m.dataType);
    }
    leBitLength->setText(QString::number(m.serialDataLength));
}

void BissC_Trigger::on_bnDefault_clicked() {
    for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckCRC6Err, ckCRC4Err})
        c->setChecked(false);
    leBitLength->setText(QString::number(BissC_ClauseStruct::kDefaultDataLength));
    // Signals stay open here, unlike when loading, so a change from CDS reaches the conditions; if
    // CDM is already shown, Qt emits nothing.
    cbType->setCurrentIndex(BissC_TrigObj::DataCDM);
    spMA->setValue(0);
    spSLO->setValue(1);
    resetClause();
}

void BissC_Trigger::on_cbType_currentIndexChanged(int index) {
    eachCondition([index](BissC_TrigObj* o, BissC_TrigObjWidget* e) {
        // The condition takes the type first, because applyDataType works from its owner's type. A
        // condition may come without an editor and then only stores the type.
        o->setDataType(index);
        if (e)
            e->applyDataType();
    });
}
