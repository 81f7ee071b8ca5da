#pragma once
// The remote-control monitor: the user picks and runs the host (TCP or gRPC
// in place of the local socket), types commands from templates built out of
// the command table, sends them as a client would and watches each command
// with its answer. It drives the one server of the process directly; without
// one every action does nothing.
#include <QDialog>
#include <QModelIndex>
#include <QString>
#include <QStringList>

class VqVISAPrivate;

namespace Ui {
class VqVISAMonitorDlg;
}

class VqVISAMonitorDlg : public QDialog {
    Q_OBJECT
public:
    // Template texts are kept for levels 0 to kTemplateLevels - 1.
    static constexpr int kTemplateLevels = 5;
    // Entries the command history holds.
    static constexpr int kHistoryEntries = 10;

    explicit VqVISAMonitorDlg(QWidget* parent = nullptr);
    ~VqVISAMonitorDlg() override;

    // The saved transport: type 4 checks "TCP Server", 8 "gRPC"; the address
    // entry equal to ip (else the first) becomes current; the port is shown
    // clamped to the box's range.
    Q_INVOKABLE void setHostConfig(uint hostType, const QString& ip, ushort port);
    // The saved history, appended to the command box.
    Q_INVOKABLE void addCommandHistory(const QStringList& commands);

signals:
    void saveConfig(uint uiHostType, QString strIP, ushort uiPort);
    void saveCommand(QStringList strCommandList);

private slots:
    void on_btnStartStop_clicked();
    void on_btnWrite_clicked();
    void on_btnRead_clicked();
    void on_btnQuery_clicked();
    void on_cbTemplate_currentIndexChanged(int index);
    void on_btnClearResult_clicked();
    void on_btnClearLog_clicked();

private:
    // Connected by the dialog itself, to the result view and the two logs.
    void on_ResultSelectionChanged(const QModelIndex& current, const QModelIndex& previous);
    void on_ScrollResultToBottom(const QModelIndex& parent, int first, int last);
    void on_ScrollHistoryToBottom(const QModelIndex& parent, int first, int last);

    void buildTemplates();
    void updateServerState();
    void fillAddresses();
    void failedStart(const QString& detail);

    Ui::VqVISAMonitorDlg* ui;
    VqVISAPrivate* m_server = nullptr;
    bool m_templatesReady = false;
};
