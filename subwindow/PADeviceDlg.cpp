#include "subwindow/PADeviceDlg.h"

#include "engine/foundation/DeviceRuntime.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/core/DeviceManager.h"
#include "subwindow/MainWindowServices.h"
#include "subwindow/VirtualSubWindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
PADeviceDlg::TestHook& hook() {
    static PADeviceDlg::TestHook h;
    return h;
}
} // namespace

void PADeviceDlg::setTestHook(TestHook h) {
    hook() = std::move(h);
}

PADeviceDlg::PADeviceDlg(int iDevice, QWidget* parent, int) : QDialog(parent), m_iDevice(iDevice) {
    // The parent is the window or its frame in the main window's area.
    for (QWidget* w = parent; w && !m_window; w = w->parentWidget()) {
        m_window = qobject_cast<VirtualSubWindow*>(w);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w); frame && !m_window)
            m_window = qobject_cast<VirtualSubWindow*>(frame->widget());
    }
    setWindowTitle(tr("Device"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Select the device of this window:"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lwDevices"));
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_ok->setEnabled(row >= 0); });
    fillList();
}

void PADeviceDlg::fillList() {
    m_list->clear();
    cDeviceManager* devices =
        m_window && m_window->mainWindow ? m_window->mainWindow->deviceManager() : nullptr;
    if (devices) {
        devices->quietScan();
        const QString current = m_iDevice >= 0 && m_iDevice < VirtualSubWindow::kPositions
                                    ? m_window->deviceSerial[m_iDevice]
                                    : QString();
        for (int i = 0; i < devices->count && i < cDeviceManager::kMaxEntries; ++i) {
            const DEVICE_INFO& e = devices->entries[i];
            const QString serial = QString::fromUtf8(e.serialText);
            auto* item = new QListWidgetItem(
                QStringLiteral("%1  SN:%2").arg(QString::fromUtf8(e.modelText), serial), m_list);
            item->setData(Qt::UserRole, i);
            if (!serial.isEmpty() && serial == current)
                m_list->setCurrentItem(item);
        }
    }
    m_ok->setEnabled(m_list->currentRow() >= 0);
}

int PADeviceDlg::exec() {
    const int result = hook() ? hook()(*this) : QDialog::exec();
    if (result == QDialog::Accepted)
        applySelection();
    return result;
}

bool PADeviceDlg::applySelection() {
    m_changed = false;
    QListWidgetItem* item = m_list->currentItem();
    if (!item || !m_window || !m_window->mainWindow || m_iDevice < 0 ||
        m_iDevice >= VirtualSubWindow::kPositions)
        return false;
    cDeviceManager* devices = m_window->mainWindow->deviceManager();
    const int entry = item->data(Qt::UserRole).toInt();
    if (entry < 0 || entry >= devices->count)
        return false;
    const DEVICE_INFO& e = devices->entries[entry];
    const QString serial = QString::fromUtf8(e.serialText);
    quint32& slot = m_window->deviceSlot[m_iDevice];
    if (slot < VirtualSubWindow::kNoDevice && serial == m_window->deviceSerial[m_iDevice])
        return true; // already this one
    if (slot < VirtualSubWindow::kNoDevice)
        disconnectDeviceSlot(int(slot), 0);
    slot = VirtualSubWindow::kNoDevice;
    m_changed = true;
    int s = int(VirtualSubWindow::kNoDevice);
    if (!connectDeviceToFreeSlot(&s, e.runtimeIndex, 0, currentModelFamily())) {
        m_window->deviceSerial[m_iDevice].clear();
        vQMessageBox::warning(this, tr("Warning"), tr("The device could not be connected!"));
        return false;
    }
    slot = quint32(s);
    m_window->deviceSerial[m_iDevice] = serial;
    m_window->usbConnection = e.busSpeed;
    m_window->deviceKind = e.deviceKind;
    selectDeviceProtocol(s, quint32(m_window->protocolCode));
    return true;
}
