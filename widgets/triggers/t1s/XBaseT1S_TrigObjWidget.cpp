/*
 * Edits one 10BASE-T1S frame condition: the destination and source address, the Ethertype and
 * eight data bytes, each as a value under a mask. The data bytes have two sets of edits, raw and
 * IPv4, and the data type list decides which is visible and which saveTo reads. loadFrom fills
 * both sets from the same record bytes. The offset box applies to raw data only and also numbers
 * the raw byte labels. Every edit is registered with the shared checker at eight bits.
 */
#include "widgets/triggers/t1s/XBaseT1S_TrigObjWidget.h"

#include "engine/triggers/t1s/XBaseT1S_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int kByteBits = 8;

QFont controlFont() {
    return QFont(QStringLiteral("Arial"), 9);
}

// The colour is the bare "r, g, b" list that goes inside the rgb() of the style sheet.
QLabel* bandHeader(const QString& text, const char* colour, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFixedHeight(30);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background-color: rgb(%1);").arg(QLatin1String(colour)));
    l->setFont(controlFont());
    return l;
}

QLineEdit* byteEdit(const QString& name, int maxWidth, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(maxWidth);
    e->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    e->setFont(controlFont());
    return e;
}

QLabel* separator(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(controlFont());
    return l;
}

// A row of edits with the separators between them, right-aligned.
QHBoxLayout* editRow(QLineEdit* const* edits, int count, const char* const* separators, const QString& text,
                     QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    // A separator precedes each edit except the first, so the separators array needs count - 1
    // names: four edits use three dots. Nothing here checks its length.
    for (int k = 0; k < count; ++k) {
        if (k)
            row->addWidget(separator(text, separators[k - 1], parent));
        row->addWidget(edits[k]);
    }
    return row;
}

QFrame* hLine(const char* name, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// The eight pattern characters of one value byte under its mask.
QString byteText(quint8 value, quint8 mask) {
    return TrigObjEditorWidget::patternText(value, mask, kByteBits);
}
} // namespace

XBaseT1S_TrigObjWidget::XBaseT1S_TrigObjWidget(XBaseT1S_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, "XBaseT1S_TrigObjWidget", 670, 377, parent) {
    auto* top = new QVBoxLayout(this);

    // These names go to editRow in order, one for each gap between neighbouring address edits.
    static const char* const kDASeparators[] = {"label", "label_DA2", "label_DA4", "label_DA5", "label_DA8"};
    static const char* const kSASeparators[] = {"label_2", "label_3", "label_4", "label_5", "label_6"};
    label_DA = bandHeader(tr("Destination Address"), "204, 153, 255", this);
    label_SA = bandHeader(tr("Source Address"), "255, 204, 153", this);
    for (int k = 0; k < kAddressEdits; ++k) {
        in_DA[k] = byteEdit(QStringLiteral("in_DA%1").arg(k + 1), 50, this);
        in_SA[k] = byteEdit(QStringLiteral("in_SA%1").arg(k + 1), 50, this);
    }
    top->addWidget(label_DA);
    top->addLayout(editRow(in_DA, kAddressEdits, kDASeparators, QStringLiteral("-"), this));
    top->addWidget(hLine("line", this));
    top->addWidget(label_SA);
    top->addLayout(editRow(in_SA, kAddressEdits, kSASeparators, QStringLiteral("-"), this));
    top->addWidget(hLine("line_3", this));

    label_ET = bandHeader(tr("Ethertype/Length"), "170, 255, 255", this);
    top->addWidget(label_ET);
    auto* etRow = new QHBoxLayout;
    etRow->addStretch();
    for (int k = 0; k < kEthTypeEdits; ++k) {
        etRow->addWidget(separator(tr("Byte %1").arg(k + 1), k ? "label_8" : "label_7", this));
        in_ET[k] = byteEdit(QStringLiteral("in_ET%1").arg(k + 1), 60, this);
        in_ET[k]->setFixedWidth(60);
        etRow->addWidget(in_ET[k]);
    }
    top->addLayout(etRow);
    top->addWidget(hLine("line_2", this));

    label_D = bandHeader(tr("Data"), "204, 255, 204", this);
    top->addWidget(label_D);
    auto* dataRow = new QHBoxLayout;

    auto* typeColumn = new QVBoxLayout;
    label_9 = separator(tr("Data Type"), "label_9", this);
    cbDataType = new QComboBox(this);
    cbDataType->setMinimumSize(105, 27);
    cbDataType->setFont(controlFont());
    // The trailing blank is the form's own.
    cbDataType->addItems({tr("Raw Data"), tr("IPv4 ")});
    cbOffset = new QGroupBox(tr("Offset"), this);
    cbOffset->setFixedWidth(80);
    cbOffset->setMaximumHeight(60);
    cbOffset->setCheckable(true);
    spOfs = new QSpinBox(cbOffset);
    spOfs->setRange(0, XBaseT1S_TrigObj::kMaxOffset);
    spOfs->setFont(controlFont());
    auto* offsetBox = new QVBoxLayout(cbOffset);
    offsetBox->addWidget(spOfs);
    typeColumn->addWidget(label_9);
    typeColumn->addWidget(cbDataType);
    typeColumn->addWidget(cbOffset);
    typeColumn->addStretch();
    dataRow->addLayout(typeColumn);

    gbIPv4 = new QGroupBox(tr("IPv4"), this);
    for (int k = 0; k < kDataEdits; ++k)
        Input_IP[k] = byteEdit(QStringLiteral("Input_D%1_IP").arg(k + 1), 60, gbIPv4);
    static const char* const kSourceDots[] = {"label_18", "label_17", "label_16"};
    static const char* const kDestinationDots[] = {"label_12", "label_13", "label_14"};
    auto* ipRows = new QVBoxLayout(gbIPv4);
    ipRows->addWidget(separator(tr("IP Source"), "label_10", gbIPv4));
    // The eight IPv4 edits are one array: the first four are the source address and the last four
    // the destination, in the order the bytes are stored.
    ipRows->addLayout(editRow(Input_IP, 4, kSourceDots, QStringLiteral("."), gbIPv4));
    ipRows->addWidget(separator(tr("IP Destination"), "label_11", gbIPv4));
    ipRows->addLayout(editRow(Input_IP + 4, 4, kDestinationDots, QStringLiteral("."), gbIPv4));
    dataRow->addWidget(gbIPv4);

    gbRaw = new QGroupBox(tr("Raw Data"), this);
    auto* rawGrid = new QGridLayout(gbRaw);
    for (int k = 0; k < kDataEdits; ++k) {
        label_Dn[k] = separator(QString(), "", gbRaw);
        label_Dn[k]->setObjectName(QStringLiteral("label_D%1").arg(k + 1));
        Input_D[k] = byteEdit(QStringLiteral("Input_D%1").arg(k + 1), 60, gbRaw);
        // Two bytes to a row: k = 3 puts its label in row 1, column 2 and its edit in column 3.
        rawGrid->addWidget(label_Dn[k], k / 2, (k % 2) * 2);
        rawGrid->addWidget(Input_D[k], k / 2, (k % 2) * 2 + 1);
    }
    relabelData(0);
    dataRow->addWidget(gbRaw);
    top->addLayout(dataRow);
    top->addWidget(separator(QStringLiteral("."), "label_15", this));

    const std::pair<QObject*, const char*> names[] = {
        {label_DA, "label_DA"}, {label_SA, "label_SA"},     {label_ET, "label_ET"},
        {label_D, "label_D"},   {cbDataType, "cbDataType"}, {cbOffset, "cbOffset"},
        {spOfs, "spOfs"},       {gbIPv4, "gbIPv4"},         {gbRaw, "gbRaw"},
    };
    setObjectNames(names);
    // Needs the object names set above. Signals sent while the controls were being filled came
    // before this and reached no slot.
    QMetaObject::connectSlotsByName(this);

    setTabChain();
    // Both data sets are watched, including the one that is hidden at the moment.
    m_checker.removeAll();
    for (QLineEdit* e : Input_D)
        m_checker.addEdit(e, kByteBits);
    for (QLineEdit* e : Input_IP)
        m_checker.addEdit(e, kByteBits);
    for (QLineEdit* e : in_DA)
        m_checker.addEdit(e, kByteBits);
    for (QLineEdit* e : in_SA)
        m_checker.addEdit(e, kByteBits);
    for (QLineEdit* e : in_ET)
        m_checker.addEdit(e, kByteBits);
    reportTo(m_pOwner);
    // A group box becomes checked when it is made checkable, so it is switched off here.
    cbOffset->setChecked(false);
    // The list took its first entry before the slots were connected, so the slot is called
    // directly to hide the IPv4 group.
    on_cbDataType_currentIndexChanged(cbDataType->currentIndex());
}

void XBaseT1S_TrigObjWidget::setTabChain() {
    QVector<QWidget*> chain;
    for (QLineEdit* e : in_DA)
        chain << e;
    for (QLineEdit* e : in_SA)
        chain << e;
    for (QLineEdit* e : in_ET)
        chain << e;
    for (QLineEdit* e : Input_D)
        chain << e;
    for (QLineEdit* e : Input_IP)
        chain << e;
    // Links neighbours pairwise in the order destination, source, Ethertype, raw data, IPv4.
    for (int k = 1; k < chain.size(); ++k)
        setTabOrder(chain[k - 1], chain[k]);
}

// Labels count from 1 while the offset counts from 0: offset 0 starts at Byte 1, offset 4 at Byte
// 5.
void XBaseT1S_TrigObjWidget::relabelData(int offset) {
    for (int k = 0; k < kDataEdits; ++k)
        label_Dn[k]->setText(tr("Byte %1").arg(offset + k + 1));
}

void XBaseT1S_TrigObjWidget::on_cbOffset_clicked(bool checked) {
    spOfs->setEnabled(checked);
    // Without the offset the labels go back to Byte 1, though the spin box keeps its number.
    relabelData(checked ? spOfs->value() : 0);
}

// Also runs when code sets the value, whether or not the offset box is checked; loadFrom has to
// allow for that.
void XBaseT1S_TrigObjWidget::on_spOfs_valueChanged(int arg1) {
    relabelData(arg1);
}

void XBaseT1S_TrigObjWidget::on_cbDataType_currentIndexChanged(int index) {
    // Other indexes, such as the -1 of a list without a selection, leave the form as it is.
    if (index != XBaseT1S_TrigObj::DataRaw && index != XBaseT1S_TrigObj::DataIPv4)
        return;
    const bool raw = index == XBaseT1S_TrigObj::DataRaw;
    gbRaw->setVisible(raw);
    gbIPv4->setVisible(!raw);
    // IPv4 data has a fixed offset, so the user's own offset is offered for raw data only.
    cbOffset->setEnabled(raw);
}

void XBaseT1S_TrigObjWidget::clearFields() {
    // A child disabled explicitly stays disabled when its group box is checked later, so loadFrom
    // has to enable the spin box itself.
    spOfs->setEnabled(false);
    // If this changes the value, the slot renumbers the labels from Byte 1.
    spOfs->setValue(0);
    cbOffset->setChecked(false);
    for (QLineEdit* e : in_DA)
        e->setText(QStringLiteral("XXh"));
    for (QLineEdit* e : in_SA)
        e->setText(QStringLiteral("XXh"));
    for (QLineEdit* e : Input_D)
        e->setText(QStringLiteral("XXh"));
    for (QLineEdit* e : in_ET)
        e->setText(QStringLiteral("XXh"));
    // The IPv4 bytes start compared, as 0.0.0.0.
    for (QLineEdit* e : Input_IP)
        e->setText(QStringLiteral("0"));
    cbDataType->setCurrentIndex(XBaseT1S_TrigObj::DataRaw);
    m_checker.checkAll();
}

void XBaseT1S_TrigObjWidget::saveTo(XBaseT1S_TrigObj& o) {
    // Each edit is read on its own: an empty one is don't care.
    for (int k = 0; k < kAddressEdits; ++k) {
        readPattern(in_DA[k]->text(), kByteBits, &o.ucDA[k], &o.ucDAMask[k]);
        readPattern(in_SA[k]->text(), kByteBits, &o.ucSA[k], &o.ucSAMask[k]);
    }
    for (int k = 0; k < kEthTypeEdits; ++k)
        readPattern(in_ET[k]->text(), kByteBits, &o.ucEthType[k], &o.ucEthTypeMask[k]);
    const int type = cbDataType->currentIndex();
    const bool ipv4 = type == XBaseT1S_TrigObj::DataIPv4;
    // The fixed offset places the eight bytes on the two IPv4 addresses. It is always enabled,
    // whatever the offset box shows.
    if (ipv4) {
        o.fOffsetEn = true;
        o.usOffset = XBaseT1S_TrigObj::kIPv4AddressOffset;
    } else {
        o.fOffsetEn = cbOffset->isChecked();
        // Limited to 11 bits, and stored even when the box is unchecked, which lets loadFrom show
        // the number again.
        o.usOffset = quint16(spOfs->value() & 0x7FF);
    }
    // Only the set belonging to the chosen type is stored; entries in the other set are dropped.
    QLineEdit* const* data = ipv4 ? Input_IP : Input_D;
    for (int k = 0; k < kDataEdits; ++k)
        readPattern(data[k]->text(), kByteBits, &o.ucData[k], &o.ucDataMask[k]);
    o.ucDataType = ipv4 ? XBaseT1S_TrigObj::DataIPv4 : XBaseT1S_TrigObj::DataRaw;
}

void XBaseT1S_TrigObjWidget::loadFrom(const XBaseT1S_TrigObj& o) {
    for (int k = 0; k < kAddressEdits; ++k) {
        in_DA[k]->setText(byteText(o.ucDA[k], o.ucDAMask[k]));
        in_SA[k]->setText(byteText(o.ucSA[k], o.ucSAMask[k]));
    }
    for (int k = 0; k < kEthTypeEdits; ++k)
        in_ET[k]->setText(byteText(o.ucEthType[k], o.ucEthTypeMask[k]));
    for (int k = 0; k < kDataEdits; ++k) {
        const QString text = byteText(o.ucData[k], o.ucDataMask[k]);
        Input_D[k]->setText(text);
        // A fully compared byte is shown in decimal, as addresses are written: value 192 under
        // mask 0xFF reads 192. A byte with masked bits keeps its pattern, since a decimal number
        // cannot show them.
        Input_IP[k]->setText(o.ucDataMask[k] == 0xFF ? QString::number(o.ucData[k]) : text);
    }
    // The stored data type decides, not the one the list showed before.
    const bool ipv4 = o.ucDataType == XBaseT1S_TrigObj::DataIPv4;
    if (o.fOffsetEn && !ipv4) {
        cbOffset->setChecked(true);
        spOfs->setEnabled(true);
        spOfs->setValue(o.usOffset);
        cbOffset->setEnabled(true);
    } else if (o.fOffsetEn) {
        // The record's offset belongs to the address position here, so it is not copied into the
        // spin box.
        cbOffset->setEnabled(false);
    } else {
        cbOffset->setChecked(false);
        // Kept though unused, so that storing the form again loses nothing.
        if (!ipv4)
            spOfs->setValue(o.usOffset);
    }
    // Done after the spin box is set, because its slot renumbers even with the box unchecked: a
    // stored but unused 10 would leave the labels starting at Byte 11 instead of Byte 1.
    relabelData(cbOffset->isChecked() ? spOfs->value() : 0);
    const int type = ipv4 ? XBaseT1S_TrigObj::DataIPv4 : XBaseT1S_TrigObj::DataRaw;
    cbDataType->setCurrentIndex(type);
    // setCurrentIndex sends no signal when the index stays the same, so the slot is called
    // directly. It also settles whether the offset box is enabled.
    on_cbDataType_currentIndexChanged(type);
    m_checker.checkAll();
}
