/*
 * Drives the process's remote-control server from a dialog: it starts and stops the TCP or gRPC
 * host, sends typed commands and shows the server's log models. The server holds the running
 * state, and updateServerState() copies it into the radio buttons, the address fields and the
 * Start/Stop label after changes. Templates and selected log rows only fill the command box;
 * sending happens in the write handler, which also updates the history. The owner is told what to
 * save through saveConfig and saveCommand. Without a server instance, the actions return early.
 */
#include "widgets/remote/VqVISAMonitorDlg.h"

#include "ui_VqVISAMonitorDlg.h"

#include "widgets/foundation/vQMessageBox.h"
#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/RemoteLogModel.h"
#include "engine/remote/VqVISAPrivate.h"

#include <QHeaderView>
#include <QHostAddress>
#include <QItemSelectionModel>
#include <QNetworkInterface>

namespace {
const QString kLoopback = QStringLiteral("127.0.0.1");
const QString kLocalServerName = QStringLiteral("Velqor_SXA");
} // namespace

// The dialog deletes itself on close, so it must be created with new and not used afterwards.
// setupUi() connects the on_<widget>_<signal> slots by name, so renaming a widget or its slot
// breaks that connection without a compile error.
VqVISAMonitorDlg::VqVISAMonitorDlg(QWidget* parent) : QDialog(parent), ui(new Ui::VqVISAMonitorDlg) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_server = nullptr;
    m_templatesReady = false;

    fillAddresses();

    ui->cbCommand->setMaxCount(kHistoryEntries);
    ui->raTcpServer->setChecked(true);
    ui->tabWidget->setCurrentIndex(0);

    m_server = VqVISAPrivate::instance();
    if (m_server) {
        RemoteLogModel* commands = m_server->commandLogModel();
        ui->tvResult->setModel(commands);
        ui->tvResult->setColumnWidth(0, 150);
        ui->tvResult->setColumnWidth(1, 250);
        ui->tvResult->setColumnWidth(2, 250);
        // setModel() gives the view a new selection model, so this connection has to come after
        // it.
        connect(ui->tvResult->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &VqVISAMonitorDlg::on_ResultSelectionChanged);
        connect(commands, &QAbstractItemModel::rowsInserted, this,
                &VqVISAMonitorDlg::on_ScrollResultToBottom);

        RemoteLogModel* input = m_server->inputLogModel();
        ui->tvLog->setModel(input);
        ui->tvLog->setColumnWidth(0, 150);
        ui->tvLog->horizontalHeader()->setStretchLastSection(true);
        connect(input, &QAbstractItemModel::rowsInserted, this, &VqVISAMonitorDlg::on_ScrollHistoryToBottom);

        buildTemplates();
        updateServerState();
    }

    // The input log and the queue stay with the server, unseen; so do the
    // separate write and read.
    ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->tbLog));
    // Hidden, not removed: the query slot calls the handlers of both buttons directly.
    ui->btnWrite->hide();
    ui->btnRead->hide();
    ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->tbQueue));
}

// Only the form object is freed here. The server comes from instance() and outlives the dialog.
VqVISAMonitorDlg::~VqVISAMonitorDlg() {
    delete ui;
}

void VqVISAMonitorDlg::fillAddresses() {
    // Loopback first: the safe choice a saved start-up host names.
    ui->cbIP->addItem(kLoopback);
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            const QHostAddress address = entry.ip();
            const QString text = address.toString();
            // IPv4 only; loopback is skipped because it is already entry 0, the one
            // setHostConfig() falls back to.
            if (address.protocol() == QAbstractSocket::IPv4Protocol && text != kLoopback && !text.isEmpty())
                ui->cbIP->addItem(text);
        }
    }
}

// Call this after construction, when the address list is filled. An unknown host type leaves the
// radio buttons as they are.
void VqVISAMonitorDlg::setHostConfig(uint hostType, const QString& ip, ushort port) {
    if (hostType == VqVISAPrivate::kHostTcp)
        ui->raTcpServer->setChecked(true);
    else if (hostType == VqVISAPrivate::kHostRpc)
        ui->ragRPCServer->setChecked(true);
    const int found = ui->cbIP->findText(ip, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->cbIP->setCurrentIndex(found >= 0 ? found : 0);
    ui->spPort->setValue(qBound(ui->spPort->minimum(), int(port), ui->spPort->maximum()));
    // A running host keeps its own choice checked, so that "Stop" stops it
    // rather than starting the saved one beside it.
    if (m_server)
        updateServerState();
}

void VqVISAMonitorDlg::addCommandHistory(const QStringList& commands) {
    // Entries go below those already there, and the maximum count set in the constructor limits
    // the total.
    ui->cbCommand->addItems(commands);
}

// Fills the template box with one indented entry per shown command row, each carrying its full
// path as item data. It relies on the table listing a parent before its children: levels[] holds
// the latest text at each depth, and a row's path joins levels 0 to its own. For example, a group
// "OUTPut" at level 0 followed by "STATe" at level 1 gives the path "OUTPut:STATe", shown indented
// by four blanks.
void VqVISAMonitorDlg::buildTemplates() {
    if (!m_server)
        return;
    // Clearing and filling change the current index, which would overwrite the command box through
    // the index slot. The flag holds that slot off until the list is complete.
    m_templatesReady = false;
    ui->cbTemplate->clear();
    QString levels[kTemplateLevels];
    const RemoteCommandEntry* table = m_server->m_table;
    const int count = table ? m_server->m_tableCount : 0;
    for (int i = 0; i < count; ++i) {
        const RemoteCommandEntry& row = table[i];
        if (row.matchFlags & MATCH_HIDDEN)
            continue;
        // Rows deeper than the kept levels have no path to show.
        if (row.level < 0 || row.level >= kTemplateLevels)
            continue;
        QString text = QString::fromUtf8(row.keyword ? row.keyword : "");
        // A plain text replacement, not a pattern match: a keyword "CH\d+" is shown as "CHx".
        text.replace(QLatin1String("\\d+"), QLatin1String("x"));
        if (row.functionIndex == kRemoteGroupIndex)
            text += QLatin1Char(':');
        levels[row.level] = text;
        QString path;
        for (int level = 0; level <= row.level; ++level)
            path += levels[level];
        ui->cbTemplate->addItem(QString(4 * row.level, QLatin1Char(' ')) + text, path);
    }
    // The slot was held off during filling, so the first path is put in here by hand.
    if (ui->cbTemplate->count() > 0)
        ui->cbCommand->setEditText(ui->cbTemplate->itemData(0).toString());
    m_templatesReady = true;
}

void VqVISAMonitorDlg::on_cbTemplate_currentIndexChanged(int index) {
    if (m_templatesReady && index >= 0)
        ui->cbCommand->setEditText(ui->cbTemplate->itemData(index).toString());
}

void VqVISAMonitorDlg::on_ResultSelectionChanged(const QModelIndex& current, const QModelIndex&) {
    // Column 1 is read whichever cell of the row became current.
    if (current.isValid())
        ui->cbCommand->setEditText(current.sibling(current.row(), 1).data().toString());
}

void VqVISAMonitorDlg::on_btnQuery_clicked() {
    // The write has to come first, so that the read follows the command just sent.
    on_btnWrite_clicked();
    on_btnRead_clicked();
}

void VqVISAMonitorDlg::on_btnWrite_clicked() {
    if (!m_server)
        return;
    // Taken before the box changes, because inserting and selecting entries alters the current
    // text.
    const QString text = ui->cbCommand->currentText();
    quint32 jobId = 0;
    // The UTF-8 bytes are a temporary that lasts only until this call returns.
    VqVISAPrivate::handleWrite(&jobId, text.toUtf8().constData());

    QComboBox* box = ui->cbCommand;
    // The newest command goes on top and the last entries drop out, so an eleventh command pushes
    // out the tenth entry. Repeated commands are kept as separate entries.
    box->insertItem(0, text);
    while (box->count() > kHistoryEntries)
        box->removeItem(box->count() - 1);
    box->setCurrentIndex(0);

    QStringList history;
    for (int i = 0; i < box->count() && i < kHistoryEntries; ++i)
        history << box->itemText(i);
    emit saveCommand(history);
}

void VqVISAMonitorDlg::on_btnRead_clicked() {
    if (!m_server)
        return;
    char buffer[256] = {};
    const quint32 jobId = 0;
    qint64 length = 0;
    // 255 of the 256 bytes are offered, which leaves room for the terminator. The bound below
    // keeps the index inside the buffer even for a negative or oversized length.
    VqVISAPrivate::handleRead(&jobId, buffer, 255, &length);
    // The answer shows in the command log; the bytes themselves are not used.
    buffer[qBound<qint64>(0, length, 255)] = '\0';
}

void VqVISAMonitorDlg::failedStart(const QString& detail) {
    QString text = tr("Unable to establish VqVISA host server on the specified port on this PC.");
    // Only a null string means "no detail"; an empty but non-null one would still append the
    // blank.
    if (!detail.isNull())
        text += QStringLiteral(" %1").arg(detail);
    vQMessageBox::warning(this, tr("VqVISA Error"), text);
}

// Toggles the host of the checked radio button, going by whether that host runs and not by the
// button's label. Starting stops the local server first and emits saveConfig only on success;
// stopping brings the local server back and saves nothing. This depends on updateServerState()
// keeping the running host's button checked, or a "Stop" would start the other host.
void VqVISAMonitorDlg::on_btnStartStop_clicked() {
    if (!m_server)
        return;
    const quint16 port = quint16(ui->spPort->value());
    const QString address = ui->cbIP->currentText();
    if (ui->ragRPCServer->isChecked()) {
        if (!m_server->isServerRunning(VqVISAPrivate::kHostRpc)) {
            m_server->stopServer(VqVISAPrivate::kHostLocal);
            // The port comes first here, while startTcpServer() takes the address first.
            if (m_server->startRpcServer(port, address)) {
                updateServerState();
                emit saveConfig(VqVISAPrivate::kHostRpc, address, port);
            } else {
                failedStart(m_server->serverErrorString(VqVISAPrivate::kHostRpc));
            }
            return;
        }
        m_server->stopServer(VqVISAPrivate::kHostRpc);
        m_server->startLocalServer(kLocalServerName);
    } else if (ui->raTcpServer->isChecked()) {
        if (!m_server->isServerRunning(VqVISAPrivate::kHostTcp)) {
            m_server->stopServer(VqVISAPrivate::kHostLocal);
            if (m_server->startTcpServer(address, port)) {
                updateServerState();
                emit saveConfig(VqVISAPrivate::kHostTcp, address, port);
            } else {
                // No error text is fetched for TCP, so the message stays general.
                failedStart(QString());
            }
            return;
        }
        m_server->stopServer(VqVISAPrivate::kHostTcp);
        m_server->startLocalServer(kLocalServerName);
    }
    updateServerState();
}

void VqVISAMonitorDlg::updateServerState() {
    if (!m_server)
        return;
    const bool rpc = m_server->isServerRunning(VqVISAPrivate::kHostRpc);
    // gRPC takes precedence if both hosts report running, so one button at most is forced. With
    // neither running, the user's choice stays.
    const bool tcp = !rpc && m_server->isServerRunning(VqVISAPrivate::kHostTcp);
    if (rpc)
        ui->ragRPCServer->setChecked(true);
    else if (tcp)
        ui->raTcpServer->setChecked(true);
    // The local server counts as idle: the address, port and host type can be edited while it
    // runs, and are locked while a TCP or gRPC host does.
    const bool idle = !rpc && !tcp;
    for (QWidget* w : {static_cast<QWidget*>(ui->raTcpServer), static_cast<QWidget*>(ui->ragRPCServer),
                       static_cast<QWidget*>(ui->lbIP), static_cast<QWidget*>(ui->cbIP),
                       static_cast<QWidget*>(ui->lbPort), static_cast<QWidget*>(ui->spPort)})
        w->setEnabled(idle);
    ui->btnStartStop->setEnabled(true);
    ui->btnStartStop->setText(idle ? tr("Start") : tr("Stop"));
}

void VqVISAMonitorDlg::on_btnClearResult_clicked() {
    if (m_server && ui->tabWidget->currentIndex() == 0)
        m_server->clearCommandLog();
}

void VqVISAMonitorDlg::on_btnClearLog_clicked() {
    if (m_server && ui->tabWidget->currentIndex() == 1)
        m_server->clearInputLog();
}

void VqVISAMonitorDlg::on_ScrollResultToBottom(const QModelIndex&, int, int) {
    // Rows that arrive while another tab is in front do not move the view.
    if (ui->tabWidget->currentIndex() == 0)
        ui->tvResult->scrollToBottom();
}

void VqVISAMonitorDlg::on_ScrollHistoryToBottom(const QModelIndex&, int, int) {
    if (ui->tabWidget->currentIndex() == 1)
        ui->tvLog->scrollToBottom();
}
