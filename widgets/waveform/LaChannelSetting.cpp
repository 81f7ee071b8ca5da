/*
 * Runs the pop-up panel that edits the settings of one waveform label. It works on m_ChInfo, its
 * own copy of the record: presentRecord fills the controls from it, and the slots change it and
 * send it out through emitRecord. Switching between signal, bus and decode goes through
 * changeLabelType, which takes up the settings held in the backup records where they fit. The
 * panel closes itself after the mouse or focus leaves; m_fBusy blocks that while a dialog or
 * receiver is at work, and closing normally sends the record a last time.
 */
#include "widgets/waveform/LaChannelSetting.h"

#include "engine/foundation/Formatting.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "widgets/waveform/LaBusSetting.h"
#include "widgets/waveform/LabelColorTable.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstring>

namespace {

// Code 5 has no entry, so a code is not an index into this table; the menu carries the code as
// action data.
const struct {
    int code;
    const char* text;
} kValueTypes[] = {{0, "Hex"},
                   {1, "Dec"},
                   {2, "Oct"},
                   {3, "Bin"},
                   {4, "ASCII"},
                   {6, "Analog"},
                   {7, "Analog(2' Comp.)"},
                   {8, "Value(2' Comp.)"}};

QString valueTypeText(int code) {
    for (const auto& v : kValueTypes)
        if (v.code == code)
            return QLatin1String(v.text);
    // A code without an entry, such as 5, is shown as Hex.
    return QStringLiteral("Hex");
}

// Must stay in ascending order: the two step buttons search it for the nearest larger or smaller
// value.
constexpr qint64 kLadder[21] = {1000,       2000,       5000,      10000,     20000,     50000,
                                100000,     200000,     500000,    1000000,   2000000,   5000000,
                                10000000,   20000000,   50000000,  100000000, 200000000, 500000000,
                                1000000000, 2000000000, 5000000000};

// Keeps at most size - 1 characters and fills the rest with zeros, so the field ends in a zero and
// holds nothing of a longer earlier name. A 16-byte field takes 15 characters. size must be the
// true length of dst.
void setLatin1(char* dst, int size, const QString& s) {
    const QByteArray b = s.toLatin1().left(size - 1);
    std::memset(dst, 0, size_t(size));
    std::memcpy(dst, b.constData(), size_t(b.size()));
}

// Index into the backup records: 0 for a plain channel or a scope label, 1 for a bus, 2 for a
// decoder.
int slotOf(int kind) {
    return kind == LABEL_BUS ? 1 : kind == LABEL_PROTOCOL ? 2 : 0;
}

} // namespace

// An index outside 0 to 20 gives 0, which is not a ladder value.
qint64 LaChannelSetting::voltDivStep(int i) {
    return i >= 0 && i < 21 ? kLadder[i] : 0;
}

// Takes tenths of a division: 10 gives "+1.00 Div", -5 gives "-0.50 Div", and 0 has no sign.
QString LaChannelSetting::offsetCaption(int iTenths) {
    return (iTenths > 0 ? QStringLiteral("+") : QString()) +
           QStringLiteral("%1 Div").arg(iTenths / 10.0, 0, 'f', 2);
}

// lpBackup is kept as a pointer and must stay valid as long as the panel. It has to hold three
// records in the order of slotOf. lpChInfo is copied by presentRecord. The channel count is at
// least 1 because changeLabelType divides by it.
LaChannelSetting::LaChannelSetting(LPCHINFO lpChInfo, LPCHINFO lpBackup, int iLaChCount, bool fDsoNumbering,
                                   QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      m_lpBackup(lpBackup), m_iLaChCount(qMax(1, iLaChCount)), m_fDsoNumbering(fDsoNumbering) {
    // on_CloseTimer recognises the panel by this name, so both places must change together.
    setAccessibleName(QStringLiteral("LaChannelSetting"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(296, 320);
    auto* main = new QVBoxLayout(this);
    main->setSpacing(3);
    main->setContentsMargins(2, 2, 2, 2);
    main->setSizeConstraint(QLayout::SetMinAndMaxSize);
    auto* g = new QGridLayout;
    enLabelName = new QLineEdit(this);
    enLabelName->setMaxLength(31);
    enLabelName->setAlignment(Qt::AlignCenter);
    bnLabelColor = new QPushButton(this);
    bnLabelColor->setIconSize(QSize(80, 20));
    bnValueType = new QPushButton(this);
    ckInverseDisplay = new QCheckBox(this);
    lbInverse = new QLabel(tr("Inverse Display"), this);
    g->addWidget(new QLabel(tr("Label Name"), this), 0, 0);
    g->addWidget(enLabelName, 0, 1);
    g->addWidget(new QLabel(tr("Color"), this), 1, 0);
    g->addWidget(bnLabelColor, 1, 1);
    g->addWidget(new QLabel(tr("Value Display Type"), this), 2, 0);
    g->addWidget(bnValueType, 2, 1);
    g->addWidget(lbInverse, 3, 0);
    g->addWidget(ckInverseDisplay, 3, 1, Qt::AlignCenter);
    main->addLayout(g);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    main->addWidget(line);
    auto* g4 = new QGridLayout;
    g4->setHorizontalSpacing(5);
    g4->setVerticalSpacing(1);
    raSignal = new QRadioButton(tr("Signal"), this);
    raParaBus = new QRadioButton(tr("Group (Bus)"), this);
    raDecode = new QRadioButton(tr("Bus Decode"), this);
    bnSignalChannel = new QPushButton(QStringLiteral("CH 0"), this);
    auto adv = [this] {
        auto* b = new QToolButton(this);
        b->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BN_ADV.png")));
        b->setIconSize(QSize(16, 16));
        return b;
    };
    bnBusSetting = adv();
    bnProtocolSetting = adv();
    cbDecode = new QComboBox(this);
    cbDecode->setEditable(false);
    cbDecode->setMaxVisibleItems(80);
    ckSuspendDecode = new QCheckBox(tr("Suspend Decode"), this);
    g4->addWidget(raSignal, 0, 0);
    g4->addWidget(bnSignalChannel, 0, 1);
    g4->addWidget(raParaBus, 1, 0);
    g4->addWidget(bnBusSetting, 1, 2);
    g4->addWidget(raDecode, 2, 0);
    g4->addWidget(cbDecode, 2, 1);
    g4->addWidget(bnProtocolSetting, 2, 2);
    g4->addWidget(ckSuspendDecode, 3, 1);
    main->addLayout(g4);
    wdDSOCtrl = new QWidget(this);
    auto* g3 = new QGridLayout(wdDSOCtrl);
    g3->setContentsMargins(0, 0, 0, 0);
    wdSyncHwSetting = new QWidget(wdDSOCtrl);
    ckSyncHwSetting = new QCheckBox(tr("Sync. with capture settings"), wdSyncHwSetting);
    ckSyncHwSetting->setChecked(true);
    (new QHBoxLayout(wdSyncHwSetting))->addWidget(ckSyncHwSetting);
    g3->addWidget(wdSyncHwSetting, 1, 0, 1, 2);
    g3->addWidget(new QLabel(tr("VOLT DIV"), wdDSOCtrl), 3, 0, Qt::AlignCenter);
    g3->addWidget(new QLabel(tr("POSITION"), wdDSOCtrl), 3, 1, Qt::AlignCenter);
    bnVoltDiv = new QPushButton(QStringLiteral("500mV"), wdDSOCtrl);
    bnVoltOfs = new QPushButton(QStringLiteral("+1.00 Scale"), wdDSOCtrl);
    bnVDivL = new QPushButton(QIcon(QStringLiteral(":/icon/res/MSO/SineS.png")), QString(), wdDSOCtrl);
    bnVDivS = new QPushButton(QIcon(QStringLiteral(":/icon/res/MSO/SineL.png")), QString(), wdDSOCtrl);
    auto* g2 = new QGridLayout;
    g2->addWidget(bnVoltDiv, 0, 0, 1, 2);
    g2->addWidget(bnVDivL, 1, 0);
    g2->addWidget(bnVDivS, 1, 1);
    g3->addLayout(g2, 4, 0);
    g3->addWidget(bnVoltOfs, 4, 1);
    main->addWidget(wdDSOCtrl);

    m_pValueTypeMenu = new QMenu(this);
    m_pValueTypeMenu->setFont(bnValueType->font());
    for (const auto& v : kValueTypes)
        m_pValueTypeMenu->addAction(QLatin1String(v.text))->setData(v.code);
    bnValueType->setMenu(m_pValueTypeMenu);
    connect(m_pValueTypeMenu, &QMenu::triggered, this, &LaChannelSetting::on_ValueTypeChanged);

    m_pCloseTimer = new QTimer(this);
    connect(m_pCloseTimer, &QTimer::timeout, this, &LaChannelSetting::on_CloseTimer);
    // The filter lets the mouse wheel step these two buttons.
    bnVoltDiv->installEventFilter(this);
    bnVoltOfs->installEventFilter(this);

    m_pColorMenu = new QMenu(this);
    m_pColorMenu->setStyleSheet(
        QStringLiteral("icon-size: 80px 20px;height: %1px; width: %2px;").arg(432).arg(84));
    // The position in this menu is the colour index stored in the record, so the entries must keep
    // the order of labelColor.
    for (int i = 0; i < 16; ++i) {
        QPixmap pm(80, 20);
        pm.fill(labelColor(i));
        QPainter p(&pm);
        p.setPen(Qt::darkGray);
        p.drawRect(0, 0, 78, 18);
        m_pColorMenu->addAction(QIcon(pm), QString());
    }
    bnLabelColor->setMenu(m_pColorMenu);
    connect(m_pColorMenu, &QMenu::triggered, this, &LaChannelSetting::onbnColorMenu_clicked);

    cbDecode->setMinimumContentsLength(10);
    // This entry takes index 0, so a decoder index is the combo box index less one, and -1 means
    // no decoder.
    cbDecode->addItem(QStringLiteral("---"));
    cbDecode->addItems(decoderPluginLists().displayNames);

    m_pChannelMenu = new QMenu(this);
    // The first 16 entries have position equal to channel number, which presentRecord and
    // setChannelMenuNames rely on.
    for (int c = 0; c < 16; ++c)
        m_pChannelMenu->addAction(QStringLiteral("CH %1").arg(c))->setData(c);
    for (int n = 1; n <= 4; ++n)
        m_pChannelMenu->addAction(QStringLiteral("EXT DSO CH %1").arg(n))->setData(4095 + n);
    bnSignalChannel->setMenu(m_pChannelMenu);
    connect(m_pChannelMenu, &QMenu::triggered, this, &LaChannelSetting::onbnChannelMenu_clicked);

    m_pVoltDivMenu = new QMenu(bnVoltDiv);
    for (int i = 20; i >= 0; --i)
        m_pVoltDivMenu->addAction(formatVoltage(double(kLadder[i]), 1000))->setData(kLadder[i]);
    m_pVoltDivMenu->addSeparator();
    m_pVoltDivMenu->addAction(tr("Customize") + QStringLiteral("..."));
    bnVoltDiv->setMenu(m_pVoltDivMenu);
    m_pVoltOfsMenu = new QMenu(bnVoltOfs);
    // The action data is in tenths of a division: 100 is shown as "+10 Div".
    for (int n = 100; n >= -100; n -= 10)
        m_pVoltOfsMenu
            ->addAction((n > 0 ? QStringLiteral("+") : QString()) + QString::number(n / 10) +
                        QStringLiteral(" Div"))
            ->setData(n);
    m_pVoltOfsMenu->addSeparator();
    m_pVoltOfsMenu->addAction(tr("Customize") + QStringLiteral("..."));
    bnVoltOfs->setMenu(m_pVoltOfsMenu);
    connect(m_pVoltDivMenu, &QMenu::triggered, this, &LaChannelSetting::onbnVoltDivMenu_clicked);
    connect(m_pVoltOfsMenu, &QMenu::triggered, this, &LaChannelSetting::onbnVoltOfsMenu_clicked);

    connect(raSignal, &QRadioButton::clicked, this, &LaChannelSetting::on_raSignal_clicked);
    connect(raParaBus, &QRadioButton::clicked, this, &LaChannelSetting::on_raParaBus_clicked);
    connect(raDecode, &QRadioButton::clicked, this, &LaChannelSetting::on_raDecode_clicked);
    connect(bnBusSetting, &QToolButton::clicked, this, &LaChannelSetting::on_bnBusSetting_clicked);
    connect(bnProtocolSetting, &QToolButton::clicked, this, &LaChannelSetting::on_bnProtocolSetting_clicked);
    connect(enLabelName, &QLineEdit::editingFinished, this,
            &LaChannelSetting::on_enLabelName_editingFinished);
    connect(enLabelName, &QLineEdit::returnPressed, this, &LaChannelSetting::on_enLabelName_returnPressed);
    connect(ckInverseDisplay, &QCheckBox::clicked, this, &LaChannelSetting::on_ckInverseDisplay_clicked);
    connect(ckSuspendDecode, &QCheckBox::clicked, this, &LaChannelSetting::on_ckSuspendDecode_clicked);
    connect(ckSyncHwSetting, &QCheckBox::clicked, this, &LaChannelSetting::on_ckSyncHwSetting_clicked);
    connect(bnVDivL, &QPushButton::clicked, this, &LaChannelSetting::on_bnVDivL_clicked);
    connect(bnVDivS, &QPushButton::clicked, this, &LaChannelSetting::on_bnVDivS_clicked);

    presentRecord(lpChInfo);
    // Connected after presenting so that loading the combo box is no change.
    connect(cbDecode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &LaChannelSetting::on_cbDecode_currentIndexChanged);
    m_fBusy = false;
    m_fNoFinalEmit = false;
    adjustSize();
}

LaChannelSetting::~LaChannelSetting() {
    // The name field loses its focus while its parent widgets are torn down and
    // would finish its edit into this half-destroyed pop-up.
    disconnect(enLabelName, nullptr, this, nullptr);
    // m_ChInfo has a channel list of its own, released here.
    freeChInfo(m_ChInfo);
}

QString LaChannelSetting::channelCaption(int id) const {
    return m_fDsoNumbering ? channelDisplayName(id) : channelName(id);
}

// With a null argument the controls are refreshed from the copy already held. The kind decides
// which controls are enabled. The check boxes and radio buttons are connected through clicked, so
// setting them here starts no slot.
void LaChannelSetting::presentRecord(LPCHINFO lp) {
    if (lp)
        copyChInfo(m_ChInfo, *lp);
    const CHINFO& r = m_ChInfo;
    const bool decoders = !decoderPluginLists().isEmpty();
    const int kind = r.iLabelType;
    raDecode->setEnabled(decoders);
    bnValueType->setText(valueTypeText(r.iValueDisplayType));
    enLabelName->setText(labelName(r));
    raDecode->setChecked(kind == LABEL_PROTOCOL);
    raParaBus->setChecked(kind == LABEL_BUS);
    raSignal->setChecked(isChannelKind(kind));
    ckInverseDisplay->setChecked((r.dwFlags & CHF_INVERSE) && kind == LABEL_CHANNEL);
    ckSyncHwSetting->setChecked(r.dwFlags & CHF_SYNC_SCOPE);
    const QList<QAction*> colors = m_pColorMenu->actions();
    if (r.iColorIdx >= 0 && r.iColorIdx < colors.size()) {
        bnLabelColor->setIcon(colors[r.iColorIdx]->icon());
        bnLabelColor->setText(colors[r.iColorIdx]->text() + QStringLiteral("  "));
    }
    if (isChannelKind(kind)) {
        bnSignalChannel->setText(r.iChCount > 0 ? channelCaption(r.piChList[0]) : QString());
    } else {
        const CHINFO& b = m_lpBackup[0];
        const QList<QAction*> chans = m_pChannelMenu->actions();
        // For a bus or decoder label the disabled button shows the channel that the backup of the
        // plain signal holds, or nothing if that backup is not a plain channel.
        const int c = b.iLabelType == LABEL_CHANNEL && b.iChCount > 0 && b.piChList ? b.piChList[0] : -1;
        bnSignalChannel->setText(c >= 0 && c < chans.size() ? chans[c]->text() : QString());
    }
    bnSignalChannel->setEnabled(isChannelKind(kind));
    bnBusSetting->setEnabled(kind == LABEL_BUS);
    bnProtocolSetting->setEnabled(decoders && kind == LABEL_PROTOCOL && r.iDecoderIdx != -1);
    cbDecode->setEnabled(decoders && kind == LABEL_PROTOCOL);
    ckInverseDisplay->setEnabled(kind == LABEL_CHANNEL);
    lbInverse->setEnabled(kind == LABEL_CHANNEL);
    ckSuspendDecode->setEnabled(kind == LABEL_PROTOCOL);
    ckSuspendDecode->setChecked(kind == LABEL_PROTOCOL && (r.dwFlags & CHF_SUSPEND_DECODE));
    if (kind == LABEL_PROTOCOL) {
        // The decoder is looked up by its display name rather than by the stored index. A name not
        // in the list leaves the selection as it was. Once the constructor has connected the combo
        // box, a change of index made here also runs on_cbDecode_currentIndexChanged.
        const int i = cbDecode->findText(decoderDisplayNameOf(decoderName(r)));
        if (i >= 0)
            cbDecode->setCurrentIndex(i);
    } else {
        cbDecode->setCurrentIndex(0);
    }
    showScopePanel(isScopeKind(kind));
    if (isScopeKind(kind)) {
        bnVoltDiv->setText(formatVoltage(double(r.i64VoltDiv), 0));
        bnVoltOfs->setText(QStringLiteral("%1 Div").arg(r.iVoltOffset / 10.0, 0, 'f', 2));
    }
    // The sync option is offered for stacked scope labels, and only with DSO numbering.
    wdSyncHwSetting->setVisible(kind == LABEL_STACKED_SCOPE && m_fDsoNumbering);
}

void LaChannelSetting::showScopePanel(bool f) {
    wdDSOCtrl->setVisible(f);
}

// Receivers get a pointer to the panel's own record. It ends with the panel, so whoever wants to
// keep the data must copy it.
void LaChannelSetting::emitRecord() {
    emit sig_OnChInfoChanged(&m_ChInfo);
}

// Turns the record into another kind and sends it. Channels come from the backup of that kind if
// it is usable, else they are derived from the present ones. Choosing the kind already set does
// nothing and sends nothing.
void LaChannelSetting::changeLabelType(int iType) {
    CHINFO& r = m_ChInfo;
    if (iType == r.iLabelType)
        return;
    // Takes the suspend flag from the check box, so callers that want it cleared uncheck the box
    // first. A usable backup replaces the flags again below.
    if (ckSuspendDecode->isChecked())
        r.dwFlags |= CHF_SUSPEND_DECODE;
    else
        r.dwFlags &= ~CHF_SUSPEND_DECODE;
    // Slot 0 serves plain and scope labels alike. When a plain channel is asked for and the slot
    // holds a scope label, that counts as usable and the kind becomes the scope's. A backup
    // without channels is not used.
    const CHINFO& b = m_lpBackup[slotOf(iType)];
    const bool usable =
        (b.iLabelType == iType || (iType == LABEL_CHANNEL && isScopeKind(b.iLabelType))) && b.iChCount != 0;
    if (usable) {
        setChannels(r, b.piChList, b.iChCount);
        r.dwFlags = b.dwFlags;
        if (isScopeKind(b.iLabelType))
            iType = b.iLabelType;
    } else if (iType == LABEL_BUS) {
        // Without a backup a bus gets eight channels counting up from the last present one,
        // wrapped into the logic channels. Starting at 14 of 16 gives 14, 15, 0, 1, 2, 3, 4, 5. An
        // empty list starts at 7.
        const int start = r.iChCount > 0 && r.piChList ? r.piChList[r.iChCount - 1] : 7;
        qint32 ch[8];
        for (int k = 0; k < 8; ++k)
            ch[k] = ((start + k) % m_iLaChCount + m_iLaChCount) % m_iLaChCount;
        setChannels(r, ch, 8);
    } else if (r.iLabelType == LABEL_BUS) {
        // Leaving a bus without a backup keeps only its lowest bit. Other changes, such as plain
        // channel to decoder, keep the list as it is.
        const qint32 first = r.iChCount > 0 && r.piChList ? r.piChList[0] : 7;
        setChannels(r, &first, 1);
    }
    r.iLabelType = iType;
    if (iType == LABEL_PROTOCOL) {
        const QString text = cbDecode->currentText();
        // The fields take 47 and 15 characters. If the text is no known decoder, it also serves as
        // the decoder name.
        const int idx = findDecoderIndex(text);
        const QStringList& names = decoderPluginLists().decoderNames;
        setLatin1(r.szDecoderDisplayName, 48, text);
        setLatin1(r.szDecoderName, 16, idx >= 0 && idx < names.size() ? names[idx] : text);
    } else {
        std::memset(r.szDecoderName, 0, sizeof r.szDecoderName);
    }
    emitRecord();
}

void LaChannelSetting::on_raSignal_clicked() {
    // The first channel number tells the kind: bit 0x1000 an external scope, bit 0x2000 a stacked
    // one, neither a plain channel. 4097, for instance, is external.
    const int first = m_ChInfo.iChCount > 0 && m_ChInfo.piChList ? m_ChInfo.piChList[0] : 0;
    const int kind = (first & 0x1000)   ? LABEL_EXT_SCOPE
                     : (first & 0x2000) ? LABEL_STACKED_SCOPE
                                        : LABEL_CHANNEL;
    changeLabelType(kind);
    // Read after changeLabelType, which may have restored another channel and even another kind
    // from the backup. The controls below follow the record for the same reason.
    if (m_ChInfo.iChCount > 0 && m_ChInfo.piChList)
        bnSignalChannel->setText(channelCaption(m_ChInfo.piChList[0]));
    bnSignalChannel->setEnabled(true);
    bnBusSetting->setEnabled(false);
    bnProtocolSetting->setEnabled(false);
    cbDecode->setEnabled(false);
    const bool ch = m_ChInfo.iLabelType == LABEL_CHANNEL;
    ckInverseDisplay->setEnabled(ch);
    lbInverse->setEnabled(ch);
    ckInverseDisplay->setChecked(ch && (m_ChInfo.dwFlags & CHF_INVERSE));
    ckSuspendDecode->setChecked(false);
    ckSuspendDecode->setEnabled(false);
}

void LaChannelSetting::on_raParaBus_clicked() {
    bnSignalChannel->setEnabled(false);
    bnProtocolSetting->setEnabled(false);
    cbDecode->setEnabled(false);
    ckInverseDisplay->setEnabled(false);
    lbInverse->setEnabled(false);
    bnBusSetting->setEnabled(true);
    ckInverseDisplay->setChecked(false);
    // Must come before changeLabelType, which copies this check box into the record's flags.
    ckSuspendDecode->setChecked(false);
    ckSuspendDecode->setEnabled(false);
    changeLabelType(LABEL_BUS);
}

void LaChannelSetting::on_raDecode_clicked() {
    // Set before the type change so that the record sent at the end already has the right decoder
    // index. With "---" selected it is -1 and the settings button stays disabled.
    m_ChInfo.iDecoderIdx = cbDecode->currentIndex() - 1;
    bnSignalChannel->setEnabled(false);
    bnBusSetting->setEnabled(false);
    ckInverseDisplay->setEnabled(false);
    lbInverse->setEnabled(false);
    ckInverseDisplay->setChecked(false);
    cbDecode->setEnabled(true);
    ckSuspendDecode->setEnabled(true);
    bnProtocolSetting->setEnabled(m_ChInfo.iDecoderIdx != -1);
    changeLabelType(LABEL_PROTOCOL);
}

// For a label that is not a decoder only the index is noted and nothing is sent; changeLabelType
// fills in the names when the kind changes.
void LaChannelSetting::on_cbDecode_currentIndexChanged(int index) {
    m_ChInfo.iDecoderIdx = index - 1;
    if (m_ChInfo.iLabelType == LABEL_PROTOCOL) {
        const QString text = cbDecode->itemText(index);
        const int idx = findDecoderIndex(text);
        const QStringList& names = decoderPluginLists().decoderNames;
        setLatin1(m_ChInfo.szDecoderDisplayName, 48, text);
        setLatin1(m_ChInfo.szDecoderName, 16,
                  idx >= 0 && idx < names.size() ? names[idx] : QStringLiteral("---"));
        // While receivers handle the new decoder, for instance by taking the focus, the panel must
        // not close under them.
        m_fBusy = true;
        emitRecord();
        m_fBusy = false;
    }
    bnProtocolSetting->setEnabled(m_ChInfo.iDecoderIdx != -1);
}

void LaChannelSetting::on_ValueTypeChanged(QAction* pAction) {
    if (!pAction)
        return;
    m_ChInfo.iValueDisplayType = pAction->data().toInt();
    bnValueType->setText(pAction->text());
    emitRecord();
}

void LaChannelSetting::onbnColorMenu_clicked(QAction* pAction) {
    // The position in the menu is the colour index. A null or foreign action gives -1 and is
    // ignored.
    const int i = m_pColorMenu->actions().indexOf(pAction);
    if (i < 0)
        return;
    m_ChInfo.iColorIdx = i;
    emitRecord();
    bnLabelColor->setIcon(pAction->icon());
    bnLabelColor->setText(pAction->text() + QStringLiteral("  "));
}

void LaChannelSetting::onbnChannelMenu_clicked(QAction* pAction) {
    if (!pAction)
        return;
    const qint32 ch = pAction->data().toInt();
    CHINFO& r = m_ChInfo;
    // The same bit test as in on_raSignal_clicked, on the number held by the menu entry.
    r.iLabelType = (ch & 0x1000) ? LABEL_EXT_SCOPE : (ch & 0x2000) ? LABEL_STACKED_SCOPE : LABEL_CHANNEL;
    // A scope label without a volts-per-division value starts at 1000000, a value on the ladder; a
    // value already set stays.
    if (isScopeKind(r.iLabelType) && r.i64VoltDiv == 0)
        r.i64VoltDiv = 1000000;
    // An existing list has only its first entry replaced.
    if (r.iChCount > 0 && r.piChList)
        r.piChList[0] = ch;
    else
        setChannels(r, &ch, 1);
    emitRecord();
    bnSignalChannel->setText(channelCaption(ch));
    showScopePanel(isScopeKind(r.iLabelType));
    if (isScopeKind(r.iLabelType))
        bnVoltOfs->setText(QStringLiteral("%1 Div").arg(r.iVoltOffset / 10.0, 0, 'f', 2));
    // The scope controls may have appeared or gone, so the panel takes its new size.
    adjustSize();
}

void LaChannelSetting::on_ckInverseDisplay_clicked() {
    if (ckInverseDisplay->isChecked())
        m_ChInfo.dwFlags |= CHF_INVERSE;
    else
        m_ChInfo.dwFlags &= ~CHF_INVERSE;
    emitRecord();
}

void LaChannelSetting::on_ckSyncHwSetting_clicked() {
    if (ckSyncHwSetting->isChecked())
        m_ChInfo.dwFlags |= CHF_SYNC_SCOPE;
    else
        m_ChInfo.dwFlags &= ~CHF_SYNC_SCOPE;
    emitRecord();
}

// Suspending only reports the change. Resuming also asks for the protocol settings, after the
// record with the cleared flag has gone out.
void LaChannelSetting::on_ckSuspendDecode_clicked() {
    if (ckSuspendDecode->isChecked()) {
        m_ChInfo.dwFlags |= CHF_SUSPEND_DECODE;
        emitRecord();
        return;
    }
    m_ChInfo.dwFlags &= ~CHF_SUSPEND_DECODE;
    emitRecord();
    m_fBusy = true;
    emit sig_bnLaProtocolSetting_clicked();
    m_fBusy = false;
}

void LaChannelSetting::on_bnProtocolSetting_clicked() {
    m_fBusy = true;
    emit sig_bnLaProtocolSetting_clicked();
    m_fBusy = false;
}

// Edits the panel's own record in a modal dialog while the panel is hidden. m_fBusy keeps
// closeEvent from accepting a close, and so from deleting the panel, while exec() runs its event
// loop and the dialog holds a pointer to m_ChInfo.
void LaChannelSetting::on_bnBusSetting_clicked() {
    m_fBusy = true;
    m_pCloseTimer->stop();
    hide();
    // Parented to the panel's parent, since the panel itself is hidden.
    auto* dlg = new LaBusSetting(&m_ChInfo, m_iLaChCount, parentWidget());
    if (dlg->exec() == QDialog::Accepted)
        emitRecord();
    delete dlg;
    m_fBusy = false;
    // The panel isn't shown again here; the timer gives on_CloseTimer the chance to close it.
    m_pCloseTimer->start(500);
}

void LaChannelSetting::on_enLabelName_editingFinished() {
    onLabelNameChanged();
}

// Enter triggers this and editingFinished. The second call finds the name unchanged and sends
// nothing.
void LaChannelSetting::on_enLabelName_returnPressed() {
    onLabelNameChanged();
}

// An empty field brings back the present name, and an unchanged name sends nothing.
void LaChannelSetting::onLabelNameChanged() {
    QString text = enLabelName->text();
    if (text.isEmpty()) {
        enLabelName->setText(labelName(m_ChInfo));
        return;
    }
    // The field limits the count of UTF-16 units, but the record limits UTF-8 bytes: 31 Chinese
    // characters need 93 bytes. A surrogate pair is removed as a whole, so no half character is
    // left at the end.
    while (text.toUtf8().size() > kMaxLabelNameBytes)
        text.chop(text.size() >= 2 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1);
    if (text == labelName(m_ChInfo))
        return;
    setLabelName(m_ChInfo, text);
    emitRecord();
}

void LaChannelSetting::setVoltDiv(qint64 v) {
    m_ChInfo.i64VoltDiv = v;
    bnVoltDiv->setText(formatVoltage(double(v), 0));
    emitRecord();
}

// tenths counts tenths of a division: 15 is shown as "+1.50 Div".
void LaChannelSetting::setVoltOffset(int tenths) {
    m_ChInfo.iVoltOffset = tenths;
    bnVoltOfs->setText(offsetCaption(tenths));
    emitRecord();
}

void LaChannelSetting::onbnVoltDivMenu_clicked(QAction* pAction) {
    // The Customize entry has no data; its input dialog is not part of this panel yet.
    if (!pAction || !pAction->data().isValid())
        return;
    setVoltDiv(pAction->data().toLongLong());
}

void LaChannelSetting::onbnVoltOfsMenu_clicked(QAction* pAction) {
    if (!pAction || !pAction->data().isValid())
        return;
    setVoltOffset(pAction->data().toInt());
}

// Goes to the first ladder value above the present one, so a value off the ladder lands on it:
// 300000 becomes 500000. At the top nothing changes and nothing is sent.
void LaChannelSetting::on_bnVDivL_clicked() {
    for (qint64 v : kLadder)
        if (v > m_ChInfo.i64VoltDiv) {
            setVoltDiv(v);
            return;
        }
}

// Searches from the top for the first smaller value: 300000 becomes 200000. At or below 1000
// nothing happens.
void LaChannelSetting::on_bnVDivS_clicked() {
    for (int i = 20; i >= 0; --i)
        if (kLadder[i] < m_ChInfo.i64VoltDiv) {
            setVoltDiv(kLadder[i]);
            return;
        }
}

// With mapping on, the names go to consecutive entries from iChMapBegin, in bold: start 8 with
// four names changes entries 8 to 11. Names falling outside the menu are skipped, and entries not
// covered keep their text. Otherwise the 16 logic channel entries get their standard names and
// font back.
void LaChannelSetting::setChannelMenuNames(bool fMapping, QStringList strName, int iChMapBegin) {
    const QList<QAction*> a = m_pChannelMenu->actions();
    if (fMapping && !strName.isEmpty()) {
        QFont bold = font();
        bold.setWeight(75);
        for (int k = 0; k < strName.size(); ++k) {
            const int pos = iChMapBegin + k;
            if (pos >= 0 && pos < a.size()) {
                a[pos]->setText(strName[k]);
                a[pos]->setFont(bold);
            }
        }
    } else {
        for (int c = 0; c < 16 && c < a.size(); ++c) {
            a[c]->setText(QStringLiteral("CH %1").arg(c));
            a[c]->setFont(font());
        }
    }
    // The button has a text of its own, so it is renewed separately, and only for a plain channel.
    if (m_ChInfo.iLabelType == LABEL_CHANNEL && m_ChInfo.iChCount > 0 && m_ChInfo.piChList)
        bnSignalChannel->setText(channelCaption(m_ChInfo.piChList[0]));
}

bool LaChannelSetting::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        // A positive delta, the wheel turned away from the user, raises the volts per division or
        // moves the position up by a tenth of a division.
        const int d = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (watched == bnVoltDiv)
            d > 0 ? on_bnVDivL_clicked() : on_bnVDivS_clicked();
        else if (watched == bnVoltOfs)
            setVoltOffset(m_ChInfo.iVoltOffset + (d > 0 ? 1 : -1));
    }
    return QWidget::eventFilter(watched, event);
}

void LaChannelSetting::keyPressEvent(QKeyEvent* event) {
    // Escape skips the final sending of the record. Changes sent earlier are not taken back.
    if (event->key() == Qt::Key_Escape) {
        on_ForceClose();
        return;
    }
    if (event->key() == Qt::Key_Delete && parentWidget()) {
        // Delete is meant for the parent, so it gets a key event of its own.
        QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers());
        QCoreApplication::sendEvent(parentWidget(), &copy);
        return;
    }
    event->ignore();
}

void LaChannelSetting::on_ForceClose() {
    // Set before close(), because closeEvent runs within that call and reads it. While m_fBusy is
    // set the close is still refused.
    m_fNoFinalEmit = true;
    m_pCloseTimer->stop();
    close();
}

void LaChannelSetting::on_CloseTimer() {
    // The timer repeats, so returning here only puts the decision off until the next tick.
    if (m_fMouseInside || m_fBusy)
        return;
    // Walks up from the focused widget. If it lies within the panel, or in a child window such as
    // one of its menus, the panel is still in use and stays open.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->accessibleName() == QStringLiteral("LaChannelSetting"))
            return;
    m_pCloseTimer->stop();
    close();
}

void LaChannelSetting::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // With the mouse over the panel, losing the focus doesn't close it; leaveEvent then starts the
    // timer instead.
    if (!m_fMouseInside && !m_fBusy)
        close();
}

void LaChannelSetting::enterEvent(QEvent* event) {
    m_fMouseInside = true;
    m_pCloseTimer->stop();
    QWidget::enterEvent(event);
}

void LaChannelSetting::leaveEvent(QEvent* event) {
    m_fMouseInside = false;
    // Half a second of grace lets the mouse slip out briefly; enterEvent stops the timer.
    m_pCloseTimer->start(500);
    QWidget::leaveEvent(event);
}

void LaChannelSetting::paintEvent(QPaintEvent*) {
    // Loaded at the first paint and shared by later panels. The large picture belongs to the panel
    // with scope controls.
    static const QPixmap large(QStringLiteral(":/image/res/LaChSetBG_l.png"));
    static const QPixmap small(QStringLiteral(":/image/res/LaChSetBG_s.png"));
    const QPixmap& pm = wdDSOCtrl->isVisible() ? large : small;
    if (pm.isNull())
        return;
    QPainter p(this);
    // Leaves out the picture's outermost pixel on each side and stretches the rest over the panel.
    p.drawPixmap(rect(), pm, pm.rect().adjusted(1, 1, -1, -1));
}

// Refuses to close while busy. Otherwise the record is sent a last time, unless on_ForceClose has
// ruled that out, and the panel deletes itself. It must therefore be created with new, and
// pointers to it are invalid once the event loop has run the deletion.
void LaChannelSetting::closeEvent(QCloseEvent* event) {
    if (m_fBusy) {
        event->ignore();
        return;
    }
    if (!m_fNoFinalEmit)
        emitRecord();
    event->accept();
    deleteLater();
}
