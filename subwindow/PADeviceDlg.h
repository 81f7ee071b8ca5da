#pragma once
// "Device List": the instruments the runtime finds (real ones and demo
// models), which of them are in use, and the connection of the chosen one to
// the window, or the disconnection of the window's instrument. Connect and
// choose (the PA window) then lets the user pick the protocol; connect only
// (the LA window) sets the instrument to neutral LA settings. The list
// refreshes every 3 seconds while the dialog is open.
#include "platform/devrt/VqLARun.h"

#include <QDialog>
#include <QVector>
#include <functional>

class QModelIndex;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class VirtualSubWindow;

class PADeviceDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 3000;
    // The instrument gets this long to let go after a disconnect.
    static constexpr int kDisconnectWaitMs = 1000;

    // fMode true: connect, then choose the protocol; false: connect only.
    // The window is the sub-window that holds parent (or its frame's).
    PADeviceDlg(bool fMode, QWidget* parent);
    ~PADeviceDlg() override;

    // Runs modally, or through the test hook when one is set.
    int exec() override;
    using TestHook = std::function<int(PADeviceDlg& dialog)>;
    static void setTestHook(TestHook hook);

    // The window's Protocol Select dialog, run modally once connected in
    // connect-and-choose mode; true when the user accepted a protocol.
    using ProtocolChooser = std::function<bool()>;
    void setProtocolChooser(ProtocolChooser chooser) { m_chooser = std::move(chooser); }

    struct Device {
        DEVICE_INFO info;
        bool inUse;
    };
    const QVector<Device>& devices() const { return m_devices; }
    int firstInUseRow() const { return m_firstInUse; }
    QTimer* refreshTimer() const { return m_timer; }

    QTableWidget* deviceTable;
    QPushButton* connectButton;
    QPushButton* reflashButton;
    QPushButton* cancelButton;

public slots:
    void on_reflashButton_clicked();
    void on_connectButton_clicked();
    void on_deviceTable_itemDoubleClicked(QTableWidgetItem* item);
    void on_cancelButton_clicked();
    void on_deviceTable_doubleClicked(const QModelIndex& index);
    void on_SelectRow();

protected:
    void changeEvent(QEvent* e) override;

private:
    void buildForm();
    void retranslateUi();
    void fillList();
    void connectSelected();
    // Step shared by both modes: the selected device is in use and the
    // window holds a slot. True when it disconnected, or when another
    // program holds the device (nothing is done).
    bool disconnectWindow(int row, int flag);
    // Connects the row's device to a free slot; the window's former slot is
    // let go once the new one holds. -1 when the connection failed.
    int connectRow(int row, int flag);
    int selectedRow() const;
    bool windowHasInstrument() const;
    // The row's instrument is the one the window is connected to.
    bool windowHoldsRow(int row) const;

    VirtualSubWindow* m_window = nullptr;
    QWidget* m_parent;
    bool m_fMode;
    int m_firstInUse = -1;
    QVector<Device> m_devices;
    QTimer* m_timer;
    ProtocolChooser m_chooser;
};
