/*
 * Builds the editor for one BissC_TrigObj and moves its compare values and masks between the
 * object and the controls. The owner's data type decides which groups are open: IDL for CDS data,
 * otherwise CTS with its command or register fields. The CTS choice then decides what the shared
 * text field and list mean, and applyCtsMode relabels them and resets their contents. loadFrom and
 * saveTo must agree on the packing of frameValue and frameMask, which hold either layout in the
 * same ten bits. Loading, clearing and both kinds of mode change end in updateEnabled, which
 * brings the enabled states in line with the values.
 */
#include "widgets/triggers/bissc/BissC_TrigObjWidget.h"

#include "engine/triggers/bissc/BissC_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {
constexpr int kByteBits = 8;
constexpr int kAdrBits = 7;
constexpr int kCommandIds = 4;  // CMD 0..3
constexpr int kRegisterIds = 7; // slave ID 0..6
// Register layout of the frame word: the address in bits 0 to 6, the slave ID in bits 7 to 9.
constexpr quint16 kAdrField = 0x7F;
constexpr int kIdShift = 7;
constexpr quint16 kIdField = 0x7 << kIdShift;
// Command layout of the same word: CMD in bits 0 and 1, IDS in bits 2 to 9.
constexpr int kIdsShift = 2;
constexpr quint16 kCmdField = 0x3;

const QString& dontCare() {
    static const QString t = QStringLiteral("XXh");
    return t;
}

// "Don't care(Xh)", then "00h" .. for count values; it then shows the first.
void fillChoices(QComboBox* box, int count) {
    // The digits are decimal although the suffix is h. The two agree only while values stay below
    // 10, as they do for both counts used here.
    box->clear();
    box->addItem(QStringLiteral("Don't care(Xh)"), -1);
    for (int v = 0; v < count; ++v)
        box->addItem(QStringLiteral("%1h").arg(v, 2, 10, QLatin1Char('0')), v);
    box->setCurrentIndex(0);
}

// Index k of a choice list is value k - 1; a value without an item shows no
// selection.
void showChoice(QComboBox* box, bool compared, int value) {
    // With the seven slave IDs the list has 8 items: ID 6 gives index 7 and is shown, while ID 7
    // gives index 8 and so clears the selection.
    const int index = compared ? value + 1 : 0;
    box->setCurrentIndex(index < box->count() ? index : -1);
}

// Makes one row of four byte edits behind a title. The caller's array must have room for four
// pointers from edits on; the widgets themselves belong to the frame through Qt's parent chain.
QFrame* dataFrame(const char* title, QLineEdit** edits, QLabel** label, QWidget* parent) {
    auto* f = new QFrame(parent);
    auto* row = new QHBoxLayout(f);
    row->setContentsMargins(0, 0, 0, 0);
    *label = new QLabel(QString::fromLatin1(title), f);
    row->addWidget(*label);
    for (int k = 0; k < 4; ++k) {
        edits[k] = new QLineEdit(f);
        edits[k]->setAlignment(Qt::AlignCenter);
        row->addWidget(edits[k]);
    }
    return f;
}
} // namespace

BissC_TrigObjWidget::BissC_TrigObjWidget(BissC_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, "BissC_TrigObjWidget", 333, 307, parent) {
    auto* top = new QVBoxLayout(this);

    gbCTS = new QGroupBox(QStringLiteral("CTS"), this);
    auto* ctsRow = new QHBoxLayout(gbCTS);
    cbCTS = new QComboBox(gbCTS);
    cbCTS->addItem(QStringLiteral("Don't care(Xh)"), -1);
    cbCTS->addItem(QStringLiteral("Commands(0h)"), 0);
    cbCTS->addItem(QStringLiteral("Register Communication(1h)"), 1);
    ctsRow->addWidget(cbCTS);
    top->addWidget(gbCTS);

    auto* middle = new QHBoxLayout;
    gbCommands = new QGroupBox(QStringLiteral("Commands"), this);
    auto* commands = new QGridLayout(gbCommands);
    lbIDS = new QLabel(QStringLiteral("IDS"), gbCommands);
    leIDS = new QLineEdit(gbCommands);
    lbCMD = new QLabel(QStringLiteral("CMD"), gbCommands);
    cbCMD = new QComboBox(gbCommands);
    fillChoices(cbCMD, kCommandIds);
    commands->addWidget(lbIDS, 0, 0);
    commands->addWidget(leIDS, 0, 1);
    commands->addWidget(lbCMD, 1, 0);
    commands->addWidget(cbCMD, 1, 1);
    middle->addWidget(gbCommands, 1);
    gbIDL = new QGroupBox(QStringLiteral("IDL"), this);
    auto* idl = new QVBoxLayout(gbIDL);
    leIDL = new QLineEdit(gbIDL);
    idl->addWidget(leIDL);
    idl->addStretch();
    middle->addWidget(gbIDL);
    top->addLayout(middle);

    auto* bypass = new QHBoxLayout;
    cbByPass = new QCheckBox(QStringLiteral("Bypass"), this);
    spBypass = new QSpinBox(this);
    // setValue clamps to this range, so a loaded count above kMaxBypass shows as kMaxBypass.
    spBypass->setRange(0, BissC_TrigObj::kMaxBypass);
    lbBypass = new QLabel(QStringLiteral("byte(s)"), this);
    bypass->addWidget(cbByPass);
    bypass->addWidget(spBypass);
    bypass->addWidget(lbBypass);
    bypass->addStretch();
    top->addLayout(bypass);

    gbDataHex = new QGroupBox(QStringLiteral("Data"), this);
    auto* data = new QVBoxLayout(gbDataHex);
    auto* sizeRow = new QHBoxLayout;
    label_10 = new QLabel(QStringLiteral("Data Size"), gbDataHex);
    cbDataSize = new QComboBox(gbDataHex);
    for (int n = 0; n <= kDataEdits; ++n)
        cbDataSize->addItem(QString::number(n));
    sizeRow->addWidget(label_10);
    sizeRow->addWidget(cbDataSize);
    sizeRow->addStretch();
    data->addLayout(sizeRow);
    frData0 = dataFrame("1-4 ", dataEdits, &label, gbDataHex);
    // The second row fills entries 4 to 7, so dataEdits runs through both rows in byte order.
    frData4 = dataFrame("5-8 ", dataEdits + 4, &label_2, gbDataHex);
    frData8 = new QFrame(gbDataHex);
    data->addWidget(frData0);
    data->addWidget(frData4);
    data->addWidget(frData8);
    top->addWidget(gbDataHex);
    top->addStretch();

    const std::pair<QObject*, const char*> names[] = {
        {gbCTS, "gbCTS"},           {cbCTS, "cbCTS"},           {gbCommands, "gbCommands"},
        {lbIDS, "lbIDS"},           {leIDS, "leIDS"},           {lbCMD, "lbCMD"},
        {cbCMD, "cbCMD"},           {gbIDL, "gbIDL"},           {leIDL, "leIDL"},
        {cbByPass, "cbByPass"},     {spBypass, "spBypass"},     {lbBypass, "lbBypass"},
        {gbDataHex, "gbDataHex"},   {label_10, "label_10"},     {cbDataSize, "cbDataSize"},
        {frData0, "frData0"},       {label, "label"},           {frData4, "frData4"},
        {label_2, "label_2"},       {frData8, "frData8"},       {dataEdits[0], "edData"},
        {dataEdits[1], "edData_2"}, {dataEdits[2], "edData_3"}, {dataEdits[3], "edData_4"},
        {dataEdits[4], "edData_5"}, {dataEdits[5], "edData_6"}, {dataEdits[6], "edData_7"},
        {dataEdits[7], "edData_8"},
    };
    // The names must be set before connectSlotsByName below, which finds a slot's sender by its
    // object name. Renaming an entry here silently cuts off a slot written for the old name.
    setObjectNames(names);

    m_checker.removeAll();
    // The text field starts with the 8-bit check because the dialog opens in the command layout;
    // applyCtsMode replaces it when the layout changes.
    m_checker.addEdit(leIDS, kByteBits);
    m_checker.addEdit(leIDL, kByteBits);
    for (QLineEdit* e : dataEdits)
        m_checker.addEdit(e, kByteBits);
    reportTo(m_pOwner);
    clearFields();
    enableForDataType();
    // Connected last, so filling and clearing the controls above doesn't run the slots found by
    // name.
    QMetaObject::connectSlotsByName(this);
}

// Opens or closes the bypass row together with the Data group. The count and its unit need the
// tick as well, so they stay grey when the row is open but Bypass is unticked.
void BissC_TrigObjWidget::setBypassRowEnabled(bool on) {
    cbByPass->setEnabled(on);
    gbDataHex->setEnabled(on);
    spBypass->setEnabled(on && cbByPass->isChecked());
    lbBypass->setEnabled(on && cbByPass->isChecked());
}

// Data edits below the chosen size are open: size 3 enables edits 0 to 2. Callers run this after
// their last change to the size or the tick, since both are read here.
void BissC_TrigObjWidget::updateEnabled() {
    const int size = cbDataSize->currentIndex();
    for (int k = 0; k < kDataEdits; ++k)
        dataEdits[k]->setEnabled(k < size);
    // isEnabledTo leaves out the state of this widget itself, so the row isn't closed for good
    // merely because the whole editor is disabled at the moment.
    const bool bypassOpen = cbByPass->isEnabledTo(this) && cbByPass->isChecked();
    spBypass->setEnabled(bypassOpen);
    lbBypass->setEnabled(bypassOpen);
    update();
    m_checker.checkAll();
}

// Switches the text field and the list between the two layouts. Both lose their entries, because a
// value of one layout has no meaning in the other; whoever wants to show values must set them
// after this call.
void BissC_TrigObjWidget::applyCtsMode() {
    const bool cds = m_pOwner && m_pOwner->dataType == BissC_TrigObj::DataCDS;
    leIDS->setText(dontCare());
    const bool adr = cbCTS->currentIndex() == kRegisterCtsIndex;
    // An ADR is read as 7 bits: an 8-bit entry such as 80h would be read
    // as another address, so it is refused instead.
    m_checker.removeEdit(leIDS);
    m_checker.addEdit(leIDS, adr ? kAdrBits : kByteBits);
    if (adr) {
        gbCommands->setTitle(QStringLiteral("Register Communication"));
        lbIDS->setText(QStringLiteral("ADR"));
        lbCMD->setText(QStringLiteral("ID"));
        fillChoices(cbCMD, kRegisterIds);
        setBypassRowEnabled(true);
    } else {
        gbCommands->setTitle(QStringLiteral("Commands"));
        lbIDS->setText(QStringLiteral("IDS"));
        lbCMD->setText(QStringLiteral("CMD"));
        fillChoices(cbCMD, kCommandIds);
        // Outside the register mode, only CDS data uses the bypass and data fields.
        setBypassRowEnabled(cds);
    }
    updateEnabled();
}

// A missing owner counts as not CDS. The register mode opens the bypass row too, so this has to
// run after the CTS index is set.
void BissC_TrigObjWidget::enableForDataType() {
    const bool cds = m_pOwner && m_pOwner->dataType == BissC_TrigObj::DataCDS;
    gbIDL->setEnabled(cds);
    gbCommands->setEnabled(!cds);
    gbCTS->setEnabled(!cds);
    setBypassRowEnabled(cds || cbCTS->currentIndex() == kRegisterCtsIndex);
}

// Resets the fields that the new data type closes, so no old pattern stays behind in a disabled
// control and gets saved.
void BissC_TrigObjWidget::applyDataType() {
    const bool cds = m_pOwner && m_pOwner->dataType == BissC_TrigObj::DataCDS;
    if (cds) {
        leIDS->setText(dontCare());
        // Needed besides the CTS reset below: if CTS already stands at index 0, no index change
        // occurs and applyCtsMode doesn't clear the list.
        cbCMD->setCurrentIndex(0);
        // Runs applyCtsMode when the index changes.
        cbCTS->setCurrentIndex(0);
    } else {
        leIDL->setText(dontCare());
        for (QLineEdit* e : dataEdits)
            e->setText(dontCare());
    }
    enableForDataType();
    updateEnabled();
}

void BissC_TrigObjWidget::clearFields() {
    cbCTS->setCurrentIndex(0);
    leIDS->setText(dontCare());
    cbCMD->setCurrentIndex(0);
    leIDL->setText(dontCare());
    for (QLineEdit* e : dataEdits)
        e->setText(dontCare());
    cbDataSize->setCurrentIndex(0);
    spBypass->setValue(0);
    cbByPass->setChecked(false);
    updateEnabled();
}

void BissC_TrigObjWidget::saveTo(BissC_TrigObj& o) {
    const int cts = cbCTS->currentIndex();
    // Index 0 is don't care and saves value 0, which also selects the command layout below. Index
    // 2, Register Communication, saves value 1.
    o.ctsCare = cts > 0 ? 1 : 0;
    o.ctsValue = cts > 0 ? quint8(cts - 1) : 0;
    const int k = cbCMD->currentIndex();
    if (o.ctsValue == 1) {
        readPattern(leIDS->text(), kAdrBits, &o.frameValue, &o.frameMask);
        // Both index 0 and the empty selection, -1, leave the ID out of the mask. ADR 12h with ID
        // 3 is list index 4 and gives 0x12 | 3 << 7 = 0x192.
        if (k > 0) {
            o.frameValue |= quint16((k - 1) << kIdShift);
            o.frameMask |= kIdField;
        }
    } else {
        quint16 value, mask;
        readPattern(leIDS->text(), kByteBits, &value, &mask);
        // The shift makes room for CMD: IDS 80h becomes 0x200, and CMD 2 at list index 3 makes it
        // 0x202.
        o.frameValue = quint16(value << kIdsShift);
        o.frameMask = quint16(mask << kIdsShift);
        if (k > 0) {
            o.frameValue |= quint16(k - 1);
            o.frameMask |= kCmdField;
        }
    }
    readPattern(leIDL->text(), kByteBits, &o.idlValue, &o.idlMask);
    // Bytes past the data size are saved as zero value and zero mask, whatever their disabled
    // edits still show.
    std::fill(std::begin(o.dataValue), std::end(o.dataValue), quint8(0));
    std::fill(std::begin(o.dataMask), std::end(o.dataMask), quint8(0));
    // An empty selection, index -1, is saved as size 0.
    o.dataSize = quint8(qBound(0, cbDataSize->currentIndex(), kDataEdits));
    for (int j = 0; j < o.dataSize; ++j)
        readPattern(dataEdits[j]->text(), kByteBits, &o.dataValue[j], &o.dataMask[j]);
    o.bypassCount = quint8(spBypass->value());
    o.bypassOn = cbByPass->isChecked();
}

void BissC_TrigObjWidget::loadFrom(const BissC_TrigObj& o) {
    {
        // applyCtsMode runs once below, whether or not the index changes.
        const QSignalBlocker block(cbCTS);
        cbCTS->setCurrentIndex(o.ctsCare ? o.ctsValue + 1 : 0);
    }
    // The CTS index must be set before these two calls, and the field values after them, because
    // applyCtsMode refills the list and overwrites the text field.
    enableForDataType();
    applyCtsMode();
    if (o.ctsValue == 1) {
        // Undoes the packing of saveTo: 0x192 gives ID 3, shown at list index 4, and address 12h.
        showChoice(cbCMD, o.frameMask & kIdField, (o.frameValue & kIdField) >> kIdShift);
        leIDS->setText(patternText(o.frameValue & kAdrField, o.frameMask & kAdrField, kAdrBits));
    } else {
        showChoice(cbCMD, o.frameMask & kCmdField, o.frameValue & kCmdField);
        leIDS->setText(patternText(o.frameValue >> kIdsShift, o.frameMask >> kIdsShift, kByteBits));
    }
    leIDL->setText(patternText(o.idlValue, o.idlMask, kByteBits));
    for (int j = 0; j < kDataEdits; ++j)
        dataEdits[j]->setText(patternText(o.dataValue[j], o.dataMask[j], kByteBits));
    cbDataSize->setCurrentIndex(qMin<int>(o.dataSize, kDataEdits));
    spBypass->setValue(o.bypassCount);
    cbByPass->setChecked(o.bypassOn);
    // Repeated because the size and the tick were set after applyCtsMode had already worked out
    // the enabled states.
    updateEnabled();
}
