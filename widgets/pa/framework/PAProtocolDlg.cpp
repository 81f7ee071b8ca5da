#include "widgets/pa/framework/PAProtocolDlg.h"

#include "engine/foundation/DeviceRuntime.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "widgets/pa/framework/PANamedChild.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cCommonWidgetChange.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "widgets/resources/MainIcons.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <vector>

namespace {
constexpr int kBlobBuffer = 40960;
constexpr quint32 kSelectCode = 0x0110041A;
constexpr int kNoDevice = 32;
// The page area is 60 px wider than the 711 px its pages are laid out for:
// the 10BASE-T1S trigger group needs that much beyond them for its texts.
constexpr int kPageAreaExtra = 60;

QPushButton* makeButton(QWidget* parent, const char* name, int x, const char* icon) {
    auto* b = paNamedChild<QPushButton>(parent, name, {x, 640, 93, 31});
    if (icon)
        b->setIcon(QIcon(QString::fromLatin1(icon)));
    return b;
}
} // namespace

PAProtocolDlg::PAProtocolDlg(PAProtocolDlgHost* window)
    : QDialog(window ? window->hostWidget() : nullptr), m_window(window) {
    initMainIconResources();
    setObjectName("PAProtocolDlg");
    setFixedSize(942 + kPageAreaExtra, 680);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont("Arial", 10));
    protocolList = paNamedChild<QListWidget>(this, "protocolList", {10, 10, 201, 621});
    protocolList->setFont(QFont("Arial", 10));
    gridLayoutWidget = paNamedChild<QWidget>(this, "gridLayoutWidget", {220, 10, 711 + kPageAreaExtra, 621});
    gridLayout = paNamedChild<QGridLayout>(gridLayoutWidget, "gridLayout");
    gridLayout->setContentsMargins(0, 0, 0, 0);
    defaultButton = makeButton(this, "defaultButton", 220, nullptr);
    defaultButton->setFont(QFont("Arial", 10, QFont::Normal));
    applyButton = makeButton(this, "applyButton", 580 + kPageAreaExtra, nullptr);
    okButton = makeButton(this, "okButton", 700 + kPageAreaExtra, ":/icon/res/VAV_BTN_OK.png");
    cancelButton = makeButton(this, "cancelButton", 800 + kPageAreaExtra, ":/icon/res/VAV_BTN_CANCEL.png");
    setWindowTitle(tr("Protocol Select"));
    defaultButton->setText(tr("Default"));
    applyButton->setText(tr("Apply"));
    okButton->setText(tr("OK"));
    cancelButton->setText(tr("Cancel"));
    connect(protocolList, &QListWidget::currentRowChanged, this,
            &PAProtocolDlg::on_protocolList_currentRowChanged);
    connect(protocolList, &QListWidget::itemDoubleClicked, this,
            &PAProtocolDlg::on_protocolList_itemDoubleClicked);
    connect(applyButton, &QPushButton::clicked, this, &PAProtocolDlg::on_applyButton_clicked);
    connect(defaultButton, &QPushButton::clicked, this, &PAProtocolDlg::on_defaultButton_clicked);
    connect(okButton, &QPushButton::clicked, this, &PAProtocolDlg::on_okButton_clicked);
    connect(cancelButton, &QPushButton::clicked, this, &PAProtocolDlg::on_CancelButton_clicked);

    if (!window) {
        m_code = m_initialCode = 0;
        return;
    }
    m_code = m_initialCode = window->protocolCode();
    if (window->deviceSlot() >= kNoDevice || !window->protocolSettings())
        return;
    m_settings = new PAProtocolSettings(window->protocolInstance(), *window->protocolSettings());
    QSignalBlocker quiet(protocolList);
    for (int i = 0; i < m_settings->count(); ++i) {
        const int code = m_settings->code(i);
        if (!isProtocolOffered(code, 0))
            continue;
        auto* item = new QListWidgetItem(m_settings->protocolName(i), protocolList);
        item->setData(Qt::UserRole, code);
    }
    protocolList->sortItems(Qt::AscendingOrder);
    quiet.unblock();
    for (int r = 0; r < protocolList->count(); ++r)
        if (protocolList->item(r)->data(Qt::UserRole).toInt() == m_code) {
            protocolList->setCurrentRow(r);
            break;
        }
    m_timer = new QTimer;
    connect(m_timer, &QTimer::timeout, this, &PAProtocolDlg::on_TimeOut);
    m_timer->start(200);
    applyButton->hide();
}

PAProtocolDlg::~PAProtocolDlg() {
    delete m_page;
    m_page = nullptr;
    delete m_timer;
    delete m_settings;
}

namespace {
// A settings page with an entry it refuses is neither applied nor taken.
bool pageValid(QWidget* page) {
    auto* p = qobject_cast<cCommonSetDlg*>(page);
    return !p || p->inputValid();
}
} // namespace

void PAProtocolDlg::on_TimeOut() {
    auto* page = qobject_cast<cCommonWidgetChange*>(m_page);
    const bool valid = pageValid(m_page);
    applyButton->setEnabled(page && page->m_changed && valid);
    okButton->setEnabled(valid);
}

void PAProtocolDlg::storeInstanceBlob() {
    if (!m_window || !m_settings || !m_window->protocolInstance())
        return;
    std::vector<char> buf(kBlobBuffer);
    const int n = m_window->protocolInstance()->getParamBlob(buf.data(), kBlobBuffer);
    if (n > 0)
        m_settings->setParamBlob(m_code, buf.data(), n);
}

void PAProtocolDlg::on_applyButton_clicked() {
    if (!pageValid(m_page))
        return;
    emit applyClick();
    storeInstanceBlob();
}

void PAProtocolDlg::on_defaultButton_clicked() {
    emit defaultClick();
}

void PAProtocolDlg::dropPage() {
    if (!m_page)
        return;
    m_page->hide();
    gridLayout->removeWidget(m_page);
    disconnect(this, &PAProtocolDlg::okClick, nullptr, nullptr);
    disconnect(this, &PAProtocolDlg::cancelClick, nullptr, nullptr);
    disconnect(this, &PAProtocolDlg::applyClick, nullptr, nullptr);
    // defaultClick is left as it was; its receiver is the page, gone now.
    delete m_page;
    m_page = nullptr;
}

void PAProtocolDlg::on_protocolList_currentRowChanged(int currentRow) {
    if (m_page) {
        on_applyButton_clicked();
        dropPage();
    }
    if (!parentWidget() || !m_window || !m_settings)
        return;
    QListWidgetItem* item = protocolList->item(currentRow);
    m_code = item ? item->data(Qt::UserRole).toInt() : -1;
    PAProtocolInstance* inst = m_window->protocolInstance();
    selectDeviceProtocol(m_window->deviceSlot(), kSelectCode);
    inst->selectProtocol(m_code);
    bool loaded = m_settings->hasParamBlob(m_code) && inst->setParamBlob(m_settings->paramBlob(m_code));
    if (!loaded) {
        inst->setParamBlob(nullptr);
        m_settings->ensureEntry(m_code);
        if (auto* stored = static_cast<const PAParamHeader*>(m_settings->paramBlob(m_code))) {
            std::vector<char> buf(kBlobBuffer);
            if (inst->getParamBlob(buf.data(), kBlobBuffer) >= int(sizeof(PAParamHeader))) {
                auto* h = reinterpret_cast<PAParamHeader*>(buf.data());
                h->laMode = stored->laMode;
                h->deviceValue = stored->deviceValue;
                inst->setParamBlob(buf.data());
            }
        }
    }
    QWidget* page = inst->createSettingDlg(m_window->deviceSlot());
    if (!page)
        return;
    m_page = page;
    gridLayout->addWidget(page, 0, 0);
    if (auto* p = qobject_cast<cCommonSetDlg*>(page)) {
        connect(this, &PAProtocolDlg::okClick, p, &cCommonSetDlg::SettingOK, Qt::DirectConnection);
        connect(this, &PAProtocolDlg::cancelClick, p, &cCommonSetDlg::SettingCancel, Qt::DirectConnection);
        connect(this, &PAProtocolDlg::applyClick, p, &cCommonSetDlg::SettingOK, Qt::DirectConnection);
        connect(this, &PAProtocolDlg::defaultClick, p, &cCommonSetDlg::SettingDefault, Qt::DirectConnection);
    }
    page->show();
}

bool PAProtocolDlg::runOk() {
    if (!protocolList->currentItem() || protocolList->selectedItems().isEmpty())
        return false;
    if (!pageValid(m_page))
        return false;
    if (!m_window)
        return true;
    if (m_window->isModified() && m_window->mainRecordCount() > 2) {
        QMessageBox box(QMessageBox::Question, tr("Protocol Analyzer"),
                        tr("The record has been modified.\n\nDo you want to save your changes?"),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.setDefaultButton(QMessageBox::Save);
        const int answer = vQMessageBox::run(box);
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Save)
            m_window->requestSave();
    }
    m_result = 1;
    emit okClick();
    storeInstanceBlob();
    // The page edits settings the selection below frees.
    dropPage();
    PAProtocolInstance* inst = m_window->protocolInstance();
    selectDeviceProtocol(m_window->deviceSlot(), quint32(m_code));
    const int lists = inst ? inst->selectProtocol(m_code) : 0;
    if (m_settings && inst && m_settings->hasParamBlob(m_code)) {
        inst->setParamBlob(m_settings->paramBlob(m_code));
        auto* h = static_cast<const PAParamHeader*>(m_settings->paramBlob(m_code));
        m_window->setChartMode(h->chartMode != 0);
    }
    m_window->SetFWID(m_code, false);
    // The models are bound below for the new protocol's one table or two.
    if (lists > 0)
        m_window->setReportListCount(lists);
    if (m_settings && m_window->protocolSettings())
        m_window->protocolSettings()->assign(*m_settings);
    m_window->ClearGraphicItem();
    m_window->SetModel();
    accept();
    return true;
}

void PAProtocolDlg::on_okButton_clicked() {
    if (runOk())
        close();
}

void PAProtocolDlg::restoreInitial() {
    emit cancelClick();
    dropPage();
    m_code = m_initialCode;
    if (!m_window)
        return;
    PAProtocolInstance* inst = m_window->protocolInstance();
    if (inst)
        inst->selectProtocol(m_initialCode);
    if (inst && m_settings && m_settings->hasParamBlob(m_initialCode)) {
        inst->setParamBlob(m_settings->paramBlob(m_initialCode));
        m_window->RestoreGraphicItem();
    }
}

void PAProtocolDlg::on_CancelButton_clicked() {
    m_result = 0;
    restoreInitial();
    close();
}

void PAProtocolDlg::closeEvent(QCloseEvent* e) {
    // No measurement outlives the dialog, whatever the page did.
    cChannelWidget::stopRunningDetection();
    if (m_result == -1) {
        m_result = 0;
        restoreInitial();
    }
    e->accept();
}

void PAProtocolDlg::on_protocolList_itemDoubleClicked(QListWidgetItem*) {}
