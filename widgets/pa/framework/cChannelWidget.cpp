#include "widgets/pa/framework/cChannelWidget.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "widgets/pa/framework/PANamedChild.h"
#include "widgets/pa/framework/cDetectDataRate.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/resources/PAChannelPictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {
// At most one detection runs in the program.
cDetectDataRate* g_detection = nullptr;

const char* const kPortPicture[6] = {":/image/res/PA_LA_CH.png",    ":/image/res/PA_I2C.png",
                                     ":/image/res/PA_CAN.png",      ":/image/res/PA_RS485.png",
                                     ":/image/res/PA_RS485_Tx.png", ":/image/res/PA_DP_AUX.png"};
const int kExtChannel[6] = {0, 14, 15, 14, 14, 15};
const int kExtPinCode[6] = {-1, 0, 1, 2, 2, 3};
const char* const kRowStyle = "font-family: Arial;font-style: normal;font-size: 10pt;";
} // namespace

cPortPicture::cPortPicture(QWidget* panel, QGraphicsView* v, int first)
    : scene(new QGraphicsScene(panel)), view(v), firstUnusablePin(first) {
    view->setScene(scene);
}

cPortPicture::~cPortPicture() {
    if (view->scene() == scene)
        view->setScene(nullptr);
    delete scene;
}

void cPortPicture::placePin(const QString& image, int i) {
    QGraphicsPixmapItem* item = scene->addPixmap(QPixmap(image));
    item->setPos((i / 2) * 31 + i / 4 + 37, (i % 2 == 0) ? 50 : 12);
}

void cPortPicture::show(int kind) {
    if (kind < 0 || kind > 5)
        kind = 0;
    scene->clear();
    const QPixmap pic(QString::fromLatin1(kPortPicture[kind]));
    view->resize(pic.width() + 2, pic.height() + 2);
    scene->addPixmap(pic);
    if (kind == 0)
        for (int i = firstUnusablePin; i < 16; ++i)
            placePin(QString::asprintf(":/image/res/PA_LA_D%02d.png", i), i);
}

cChannelWidget::cChannelWidget(QWidget* parent) : QWidget(parent) {
    initPAChannelResources();
    setObjectName("cChannelWidget");
    resize(658, 294);
    setFont(QFont("Arial", 10));
    gridLayout = paNamedChild<QGridLayout>(this, "gridLayout");
    Channel_Box = paNamedChild<QGroupBox>(this, "Channel_Box");
    gridLayout->addWidget(Channel_Box, 0, 0);
    QWidget* b = Channel_Box;
    m_ConnectorObj = paNamedChild<QGraphicsView>(b, "m_ConnectorObj", {110, 20, 302, 82});
    m_ConnectorObj->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ConnectorObj->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ExtnedPort_Btn = paNamedChild<QRadioButton>(b, "m_ExtnedPort_Btn", {10, 25, 95, 22});
    m_LA_Port_Btn = paNamedChild<QRadioButton>(b, "m_LA_Port_Btn", {10, 55, 95, 22});
    m_DataRateName = paNamedChild<QLabel>(b, "m_DataRateName", {420, 25, 90, 22});
    m_DataRateEdit = paNamedChild<QLineEdit>(b, "m_DataRateEdit", {510, 25, 80, 22});
    m_DataRateNameUnit = paNamedChild<QLabel>(b, "m_DataRateNameUnit", {595, 25, 45, 22});
    m_DataRateCombo = paNamedChild<QComboBox>(b, "m_DataRateCombo", {510, 55, 80, 22});
    m_DataRateCombo->setEditable(true);
    line = paNamedChild<QFrame>(b, "line", {420, 85, 220, 3});
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_ChName = paNamedChild<QLabel>(b, "m_ChName", {420, 95, 120, 22});
    m_Freq = paNamedChild<QLabel>(b, "m_Freq", {420, 120, 180, 22});
    m_Freq->setFont(QFont("Arial"));
    m_Freq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_GetBitrateBtn = paNamedChild<QPushButton>(b, "m_GetBitrateBtn", {605, 120, 30, 24});
    m_GetBitrateBtn->setIcon(QIcon(":/icon/res/VAV_Detect.png"));
    m_DetectDataRateWft = paNamedChild<QGraphicsView>(b, "m_DetectDataRateWft", {420, 150, 220, 100});
    m_Version = paNamedChild<QLabel>(b, "m_Version", {420, 250, 220, 22});
    m_Version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    retranslate();
    // Slots by object name, except the detect button which is connected below.
    connect(m_LA_Port_Btn, &QRadioButton::clicked, this, &cChannelWidget::on_m_LA_Port_Btn_clicked);
    connect(m_ExtnedPort_Btn, &QRadioButton::clicked, this, &cChannelWidget::on_m_ExtnedPort_Btn_clicked);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_DataRateName->hide();
    m_DataRateNameUnit->hide();
    m_DataRateEdit->hide();
    m_DataRateCombo->hide();
    m_GetBitrateBtn->hide();
    m_Version->clear();
    connect(m_GetBitrateBtn, &QPushButton::clicked, this, &cChannelWidget::on_m_GetBitrateBtn_clicked);
}

void cChannelWidget::retranslate() {
    setWindowTitle(tr("Form"));
    Channel_Box->setTitle(tr("Channel"));
    m_ExtnedPort_Btn->setText(tr("-CAN Port"));
    m_LA_Port_Btn->setText(tr("LA Port"));
    m_DataRateName->setText(tr("Data Rate:"));
    m_DataRateNameUnit->setText(tr("Kbps"));
    m_Freq->setText(tr("--- KHz"));
}

void cChannelWidget::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}

cChannelWidget::~cChannelWidget() {
    stopRateDetection();
    delete m_timer;
    delete m_picture;
    for (int i = 0; i < kMaxRows; ++i) {
        delete m_check[i];
        delete m_label[i];
        delete m_spin[i];
    }
}

cDetectDataRate* cChannelWidget::runningDetection() {
    return g_detection;
}

void cChannelWidget::setupChannels(int channelCount, int rowCount, int portKind, cThresWidget* thres,
                                   bool extSelected, bool compact) {
    m_compact = compact;
    delete m_picture;
    m_picture = nullptr;
    if (thres) {
        m_thres = thres;
        connect(thres, &cThresWidget::sig_m_ThresSlider_valueChanged, this, &cChannelWidget::on_ThresChange,
                Qt::UniqueConnection);
    }
    channelCount = qBound(1, channelCount, 16);
    rowCount = qBound(1, rowCount, kMaxRows);
    if (portKind < 0 || portKind > 6)
        portKind = 0;
    if (portKind == 6) {
        m_ConnectorObj->hide();
        portKind = 0;
    } else {
        m_picture = new cPortPicture(this, m_ConnectorObj, channelCount);
        m_picture->show(portKind);
    }
    QRect ref = portKind != 0 ? m_LA_Port_Btn->geometry().adjusted(0, 0, 0, 6) : m_ExtnedPort_Btn->geometry();
    QRect box(ref.left() + 30, ref.bottom() + 1, ref.width() - 30 + 10, ref.height());
    if (compact) {
        m_DataRateName->move(box.right() + 200, box.top());
        m_DetectDataRateWft->move(box.right() + 200, box.bottom() + 4);
        line->hide();
    }
    for (int i = 0; i < rowCount; ++i) {
        QRect r = box.translated(0, i * box.height());
        m_check[i] = new QCheckBox(Channel_Box);
        m_check[i]->setGeometry(r);
        m_check[i]->hide();
        m_label[i] = new QLabel(Channel_Box);
        m_label[i]->setGeometry(r.translated(20, 0));
        m_spin[i] = new QSpinBox(Channel_Box);
        const int sx = portKind == 0 ? r.right() - 40 : r.right() + 20;
        m_spin[i]->setGeometry(sx, r.top(), r.width() * 2 / 3, r.height());
        m_spin[i]->setRange(0, channelCount - 1);
        m_spin[i]->setValue(channelCount - 1);
        for (QWidget* w : {static_cast<QWidget*>(m_check[i]), static_cast<QWidget*>(m_label[i]),
                           static_cast<QWidget*>(m_spin[i])}) {
            w->setStyleSheet(kRowStyle);
            w->show();
        }
        m_check[i]->hide();
        connect(m_spin[i], qOverload<int>(&QSpinBox::valueChanged), this,
                &cChannelWidget::on_SpinValueChanged);
        connect(m_check[i], &QCheckBox::toggled, this, &cChannelWidget::on_CheckStateChanged);
    }
    m_rowCount = rowCount;
    m_portKind = portKind;
    if (portKind == 0) {
        m_ExtnedPort_Btn->hide();
        m_LA_Port_Btn->hide();
    }
    m_ExtnedPort_Btn->setChecked(extSelected);
    m_LA_Port_Btn->setChecked(!extSelected);
    layPortColumn();
    connect(this, &cChannelWidget::sig_ResetDetect, this, &cChannelWidget::on_ThresChange,
            Qt::QueuedConnection);
    on_ThresChange();
}

void cChannelWidget::setExtPortName(const QString& text, bool keep, bool isI2C) {
    m_ExtnedPort_Btn->setText(text);
    layPortColumn();
    m_keepThresholdOnExtPort = keep;
    m_extPortIsI2C = isI2C;
}

// A port text longer than the port buttons' width ("10BASE-T1S port",
// "RS485 Tx Port") widens its button, and the connector picture and the
// detection column beside it move right by as much. The LA button, which
// places the rows, stays.
void cChannelWidget::layPortColumn() {
    constexpr int kButtonWidth = 95;
    const int need = m_portKind != 0 ? m_ExtnedPort_Btn->sizeHint().width() : 0;
    const int shift = qMax(0, need - kButtonWidth);
    m_ExtnedPort_Btn->resize(kButtonWidth + shift, m_ExtnedPort_Btn->height());
    const int by = shift - m_portColumnShift;
    if (by == 0)
        return;
    for (QWidget* w : {static_cast<QWidget*>(m_ConnectorObj), static_cast<QWidget*>(m_DataRateName),
                       static_cast<QWidget*>(m_DataRateEdit), static_cast<QWidget*>(m_DataRateNameUnit),
                       static_cast<QWidget*>(m_DataRateCombo), static_cast<QWidget*>(line),
                       static_cast<QWidget*>(m_ChName), static_cast<QWidget*>(m_Freq),
                       static_cast<QWidget*>(m_GetBitrateBtn), static_cast<QWidget*>(m_DetectDataRateWft),
                       static_cast<QWidget*>(m_Version)})
        w->move(w->x() + by, w->y());
    m_portColumnShift = shift;
}

void cChannelWidget::setVersionText(const QString& text) {
    m_Version->setText(text);
}

void cChannelWidget::setChannelName(int row, const QString& name) {
    if (row < 0 || row >= m_rowCount)
        return;
    QLabel* label = m_label[row];
    label->setText(name);
    // The row keeps its place; its spin box moves right of the name rather
    // than lying over it (a narrow row puts the box inside the label).
    label->ensurePolished();
    const int end = label->x() + label->fontMetrics().horizontalAdvance(name) + 6;
    if (m_spin[row]->x() < end)
        m_spin[row]->move(end, m_spin[row]->y());
}

void cChannelWidget::setChannelRows(std::initializer_list<Row> rows) {
    int row = 0;
    for (const Row& r : rows)
        setChannelName(row++, r.name);
    row = 0;
    for (const Row& r : rows)
        setChannel(row++, r.channel);
}

int cChannelWidget::channel(int row) const {
    return (row >= 0 && row < m_rowCount) ? m_spin[row]->value() : 0;
}

void cChannelWidget::setChannel(int row, int ch) {
    if (row >= 0 && row < m_rowCount)
        m_spin[row]->setValue(ch);
}

void cChannelWidget::setChannelEnabled(int row, bool on) {
    if (row >= 0 && row < m_rowCount)
        m_spin[row]->setEnabled(on);
}

void cChannelWidget::setChannelChecked(int row, bool on) {
    if (row >= 0 && row < m_rowCount)
        m_check[row]->setChecked(on);
}

void cChannelWidget::setOptionalRowCount(int n) {
    m_optionalRowCount = qBound(0, n, m_rowCount);
}

bool cChannelWidget::optionalChannelsChecked() const {
    for (int i = m_rowCount - m_optionalRowCount; i < m_rowCount; ++i)
        if (!m_check[i]->isVisibleTo(Channel_Box) || !m_check[i]->isChecked())
            return false;
    return true;
}

bool cChannelWidget::isExtPortSelected() const {
    return !m_LA_Port_Btn->isChecked();
}

void cChannelWidget::setExtPortSelected(bool on) {
    m_ExtnedPort_Btn->setChecked(on);
    m_LA_Port_Btn->setChecked(!on);
}

void cChannelWidget::showDataRate(const QString& caption, bool freeEdit, int unitMode) {
    m_DataRateName->setText(caption);
    m_DataRateName->show();
    m_DataRateNameUnit->show();
    m_GetBitrateBtn->show();
    m_unitMode = unitMode;
    if (freeEdit) {
        m_DataRateEdit->show();
        m_DataRateCombo->hide();
    } else {
        m_DataRateCombo->setGeometry(m_DataRateEdit->geometry());
        m_DataRateCombo->show();
        m_DataRateEdit->hide();
    }
}

void cChannelWidget::addDataRateItem(const QString& text) {
    if (m_DataRateEdit->isHidden())
        m_DataRateCombo->addItem(text);
}

void cChannelWidget::setDataRate(int bps) {
    const bool combo = !m_DataRateCombo->isHidden();
    int shown = bps;
    QString unit;
    switch (m_unitMode) {
    case 0:
        shown = combo ? bps : bps / 1000;
        unit = combo ? "bps" : "Kbps";
        break;
    case 1:
        unit = "bps";
        break;
    case 2:
        shown = bps / 1000;
        unit = "Kbps";
        break;
    case 4:
        shown = bps / 2000;
        unit = "Kbps";
        break;
    case 5:
        shown = bps / 1000;
        unit = "KHz";
        break;
    default:
        return;
    }
    m_DataRateNameUnit->setText(unit);
    const QString text = QString::number(shown);
    if (combo && m_unitMode != 5)
        m_DataRateCombo->setCurrentText(text);
    else
        m_DataRateEdit->setText(text);
}

int cChannelWidget::dataRate() const {
    // Mode 5 shows its value in the free edit only.
    const bool combo = !m_DataRateCombo->isHidden() && m_unitMode != 5;
    const QString text = combo ? m_DataRateCombo->currentText() : m_DataRateEdit->text();
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    const int value = ok ? v : 0;
    switch (m_unitMode) {
    case 0:
        return combo ? value : value * 1000;
    case 1:
        return value;
    case 2:
    case 5:
        return value * 1000;
    case 4:
        return value * 2000;
    default:
        return 0;
    }
}

int cChannelWidget::extChannel() const {
    return kExtChannel[m_portKind];
}
int cChannelWidget::extPinCode() const {
    return kExtPinCode[m_portKind];
}

void cChannelWidget::startOnSelection() {
    if (m_rowCount == 0)
        return;
    const bool ext = isExtPortSelected();
    startRateDetection(ext ? extChannel() : channel(0), ext);
}

void cChannelWidget::startRateDetection(int ch, bool onExtPort) {
    const int slot = paCurrentDeviceIndex();
    if (callPaIsConnectDev(slot) <= 0)
        return;
    stopRateDetection();
    auto* d = new cDetectDataRate(m_DetectDataRateWft, this);
    g_detection = d;
    d->deviceSlot = slot;
    const quint16 th = quint16(m_thres ? m_thres->threshold() : 1600);
    d->laThreshold = th;
    d->i2cThreshold = th;
    d->channel = quint16(ch & 15);
    d->measuredRate = -2;
    d->onExtPort = onExtPort;
    d->selectI2CPort = (m_extPortIsI2C == onExtPort);
    d->extPinCode = onExtPort ? extPinCode() : -1;
    d->rateDetectKind = rateDetectKind;
    d->running = true;
    connect(d, &cDetectDataRate::sig_UpdateWaveformUI, this, &cChannelWidget::On_UpdateWaveformUI,
            Qt::QueuedConnection);
    d->start(QThread::LowestPriority);
}

bool cChannelWidget::stopRateDetection() {
    return stopRunningDetection();
}

bool cChannelWidget::stopRunningDetection() {
    cDetectDataRate* d = g_detection;
    if (!d)
        return false;
    disconnect(d, &cDetectDataRate::sig_UpdateWaveformUI, nullptr, nullptr);
    d->stopAndJoin();
    g_detection = nullptr;
    delete d;
    return true;
}

void cChannelWidget::restartRateDetection() {
    UpdateUI();
    startOnSelection();
}

void cChannelWidget::UpdateUI() {
    const bool la = m_LA_Port_Btn->isChecked();
    if (m_picture)
        m_picture->show(la ? 0 : m_portKind);
    if (la)
        emit sig_LAPortSelect();
    else
        emit sig_ExtPortSelect();
    const int firstOptional = m_rowCount - m_optionalRowCount;
    for (int i = 0; i < m_rowCount; ++i) {
        const bool optional = i >= firstOptional;
        if (!optional) {
            m_check[i]->hide();
            m_label[i]->setEnabled(la);
            m_spin[i]->setEnabled(la);
        } else {
            m_check[i]->show();
            m_label[i]->setEnabled(true);
            m_spin[i]->setEnabled(true);
        }
        if (m_picture && (optional || la))
            m_picture->placePin(QString::asprintf(":/image/res/PA_LA_R%02d.png", m_spin[i]->value()),
                                m_spin[i]->value());
    }
    if (m_rowCount < 2) {
        m_ChName->hide();
    } else {
        m_ChName->show();
        m_ChName->setText(QStringLiteral("%1 [%2]").arg(m_label[0]->text(), m_spin[0]->text()));
    }
    QRect g = m_DetectDataRateWft->geometry();
    g.setLeft(m_DataRateName->isHidden() ? m_DataRateName->x() : m_ChName->x());
    m_DetectDataRateWft->setGeometry(g);
    if (g_detection && m_rowCount > 0)
        g_detection->channel = quint16((la ? channel(0) : extChannel()) & 15);
}

void cChannelWidget::on_ThresChange() {
    delete m_timer;
    m_timer = new QTimer;
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &cChannelWidget::onTimeOut);
    m_timer->start(200);
}

void cChannelWidget::onTimeOut() {
    UpdateUI();
    startOnSelection();
    if (m_thres)
        m_thres->setThresholdEnabled(!isExtPortSelected() || m_keepThresholdOnExtPort);
    m_timer->deleteLater();
    m_timer = nullptr;
}

void cChannelWidget::on_m_LA_Port_Btn_clicked(bool) {
    UpdateUI();
    startOnSelection();
    if (m_thres)
        m_thres->setThresholdEnabled(true);
}

void cChannelWidget::on_m_ExtnedPort_Btn_clicked(bool) {
    UpdateUI();
    startOnSelection();
    if (m_thres)
        m_thres->setThresholdEnabled(m_keepThresholdOnExtPort);
}

void cChannelWidget::on_m_GetBitrateBtn_clicked() {
    if (g_detection)
        setDataRate(g_detection->measuredRate);
}

void cChannelWidget::on_SpinValueChanged(int) {
    emit sig_ResetDetect();
    emit sig_ChUpdate();
}

void cChannelWidget::on_CheckStateChanged(bool) {
    for (int i = 0; i < m_rowCount; ++i) {
        const bool on = m_check[i]->isHidden() || m_check[i]->isChecked();
        m_label[i]->setEnabled(on);
        m_spin[i]->setEnabled(on);
    }
}

QString cChannelWidget::rateText(int r) const {
    if (m_GetBitrateBtn->isHidden())
        return r >= 2000 ? QStringLiteral("%1 KHz").arg(r / 2000) : QStringLiteral("%1 Hz").arg(r / 2);
    if (r < 2000)
        return QStringLiteral("%1 Hz (%2 bps)").arg(r / 2).arg(r);
    if (r <= 100000)
        return QStringLiteral("%1 KHz (%2 bps)").arg(r / 2000).arg(r);
    if (m_unitMode == 4)
        return QStringLiteral("%1 KHz (%2 Kbps)").arg(r / 1000).arg(r / 2000);
    return QStringLiteral("%1 KHz (%2 Kbps)").arg(r / 2000).arg(r / 1000);
}

void cChannelWidget::On_UpdateWaveformUI() {
    cDetectDataRate* d = g_detection;
    if (!d)
        return;
    const int r = d->shownRate;
    d->drawTrace(r, 10);
    if (r < 1) {
        m_Freq->setText(tr("--- KHz"));
        m_Freq->setStyleSheet("QLabel { color : red; }");
        m_GetBitrateBtn->setEnabled(false);
        m_GetBitrateBtn->setStyleSheet(" border-radius: 10px;border:2px solid lightgray;");
        return;
    }
    m_Freq->setStyleSheet(QString());
    m_Freq->setText(rateText(r));
    m_GetBitrateBtn->setEnabled(true);
    m_GetBitrateBtn->setStyleSheet(" border-radius: 10px;border:2px solid blue;");
}
