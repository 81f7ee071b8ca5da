/*
 * Runs the dialog that lists the instruments and connects one of them to the sub-window found
 * above its parent. fillList rebuilds the table and m_devices together, so a table row is also an
 * index into m_devices; the timer, the Refresh button and every connection attempt end in it. A
 * Connect click or a double-click runs connectSelected, which first tries disconnectWindow and
 * goes on to connectRow only when that returns false. What follows depends on m_fMode: the
 * protocol chooser, or fixed settings sent to the slot. The outcome is kept in the window's own
 * fields at position 0, not in the dialog.
 */
#include "subwindow/PADeviceDlg.h"

#include "engine/core/DeviceManager.h"
#include "engine/foundation/DeviceRuntime.h"
#include "subwindow/MainWindowServices.h"
#include "subwindow/VirtualSubWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

namespace {
// One hook for all dialogs; as a function-local static it is built on first use, whatever the
// start-up order.
PADeviceDlg::TestHook& hook() {
    static PADeviceDlg::TestHook h;
    return h;
}

// In connect-only mode this is stored in the window before connecting and selected on the slot
// afterwards; the other mode selects the window's own protocol code.
constexpr quint32 kConnectOnlyProtocol = 0x0110041A;
// This and the next two are what connectSelected sends to a slot in connect-only mode.
constexpr int kNeutralThresholdMv = 1600;
constexpr unsigned kNeutralSampleRate = 200000000;
constexpr int kNeutralTimeOut = 500;

// Models the list never offers: real ones, and demo ones.
bool hiddenRealModel(int code) {
    // fillList tests this before it looks at runtimeIndex.
    return code == 304 || code == 305;
}
// Tested only for entries with a negative runtimeIndex, so a real instrument with such a code
// would still be listed.
bool hiddenDemoModel(int code) {
    return (code >= 120 && code <= 122) || (code >= 320 && code <= 334);
}

// A text that fills its whole field has no terminator; the length stops at size, so such a field
// is read in full and not beyond.
QString fieldText(const char* text, size_t size) {
    return QString::fromUtf8(text, int(qstrnlen(text, size)));
}
} // namespace

// An empty function brings back the normal modal run, since exec() tests the hook before calling
// it.
void PADeviceDlg::setTestHook(TestHook h) {
    hook() = std::move(h);
}

// The order matters at the end: the list is filled before the selection signal is connected, and
// the row is selected after it, so that on_SelectRow sets the button for the preselected row.
PADeviceDlg::PADeviceDlg(bool fMode, QWidget* parent)
    : QDialog(parent), m_parent(parent), m_fMode(fMode), m_timer(new QTimer) {
    buildForm();
    // The parent is the window or its frame in the main window's area.
    for (QWidget* w = parent; w && !m_window; w = w->parentWidget()) {
        // The nearest match wins and ends the loop. With no match m_window stays null, and
        // connectSelected then does nothing.
        m_window = qobject_cast<VirtualSubWindow*>(w);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w); frame && !m_window)
            m_window = qobject_cast<VirtualSubWindow*>(frame->widget());
    }
    m_timer->start(kRefreshMs);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Freezes the size that buildForm set.
    setFixedSize(size());
    on_reflashButton_clicked();
    connect(deviceTable, &QTableWidget::itemSelectionChanged, this, &PADeviceDlg::on_SelectRow);
    if (deviceTable->rowCount() > 0)
        deviceTable->selectRow(m_firstInUse >= 0 ? m_firstInUse : 0);
    connect(m_timer, &QTimer::timeout, this, &PADeviceDlg::on_reflashButton_clicked);
}

PADeviceDlg::~PADeviceDlg() {
    // The timer was created without a parent, so nobody else deletes it.
    delete m_timer;
}

// The object names are part of the logic: connectSlotsByName joins them to the slots named
// on_<object>_<signal>. Renaming a widget or a slot alone breaks the link without a compile error.
void PADeviceDlg::buildForm() {
    setObjectName(QStringLiteral("PADeviceDlg"));
    resize(512, 243);
    setWindowIcon(QIcon(QStringLiteral(":/icon/res/VAV_Connect.png")));
    const QFont font(QStringLiteral("Arial"), 10, QFont::Normal);
    auto* layout = new QVBoxLayout(this);
    deviceTable = new QTableWidget(this);
    deviceTable->setObjectName(QStringLiteral("deviceTable"));
    deviceTable->setMinimumWidth(491);
    deviceTable->setFont(font);
    deviceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    deviceTable->setSelectionMode(QAbstractItemView::SingleSelection);
    deviceTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    deviceTable->setColumnCount(3);
    deviceTable->horizontalHeader()->setDefaultSectionSize(130);
    deviceTable->verticalHeader()->setVisible(false);
    deviceTable->verticalHeader()->setMinimumSectionSize(19);
    deviceTable->verticalHeader()->setDefaultSectionSize(20);
    // The header items must exist before retranslateUi, which sets their texts through
    // horizontalHeaderItem without a null test.
    for (int c = 0; c < 3; ++c)
        deviceTable->setHorizontalHeaderItem(c, new QTableWidgetItem);
    layout->addWidget(deviceTable);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(80);
        b->setFont(font);
        return b;
    };
    connectButton = button("connectButton");
    reflashButton = button("reflashButton");
    cancelButton = button("cancelButton");
    cancelButton->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")));
    buttons->addWidget(connectButton);
    buttons->addWidget(reflashButton);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    retranslateUi();
    // Finds children by name, so it has to come after all widgets are created and named.
    QMetaObject::connectSlotsByName(this);
}

void PADeviceDlg::retranslateUi() {
    setWindowTitle(tr("Device List"));
    deviceTable->horizontalHeaderItem(0)->setText(tr("Device"));
    deviceTable->horizontalHeaderItem(1)->setText(tr("Serial Number"));
    deviceTable->horizontalHeaderItem(2)->setText(tr("Status"));
    connectButton->setText(tr("Connect"));
    reflashButton->setText(tr("Refresh"));
    cancelButton->setText(tr("Cancel"));
}

// retranslateUi always puts "Connect" on the button; on_SelectRow then restores the text that fits
// the selected row.
void PADeviceDlg::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        retranslateUi();
        on_SelectRow();
    }
    QDialog::changeEvent(e);
}

int PADeviceDlg::exec() {
    return hook() ? hook()(*this) : QDialog::exec();
}

// A demo model without a serial number does not count as an instrument here, even when it holds a
// slot.
bool PADeviceDlg::windowHasInstrument() const {
    return m_window && m_window->deviceSlot[0] < VirtualSubWindow::kNoDevice &&
           !m_window->deviceSerial[0].isEmpty() && m_window->usbConnection != 0;
}

// Compares serial numbers, as the runtime index belongs to the list and not to the window. Demo
// rows and an empty serial never match. The caller must have checked row and m_window.
bool PADeviceDlg::windowHoldsRow(int row) const {
    const DEVICE_INFO& info = m_devices[row].info;
    return info.runtimeIndex >= 0 && !m_window->deviceSerial[0].isEmpty() &&
           m_window->deviceSerial[0] == fieldText(info.serialText, sizeof info.serialText);
}

// The range test matters while fillList is at work: m_devices is emptied before the table shrinks,
// and a slot that runs then gets -1 instead of a stale index.
int PADeviceDlg::selectedRow() const {
    const QList<QTableWidgetItem*> items = deviceTable->selectedItems();
    const int row = items.isEmpty() ? -1 : items.first()->row();
    return row >= 0 && row < m_devices.size() ? row : -1;
}

void PADeviceDlg::on_reflashButton_clicked() {
    fillList();
}

// i counts the runtime's entries, row the ones shown. With three entries of which the second is
// hidden, entries 0 and 2 become rows 0 and 1, and the table is cut from three rows to two at the
// end.
void PADeviceDlg::fillList() {
    // 1.
    m_devices.clear();
    // A negative count is taken as an empty list.
    const int n = qMax(0, queryDeviceCount());
    // Made large enough for every entry first, because setItem needs an existing row.
    deviceTable->setRowCount(n);
    int row = 0;
    // 2.
    for (int i = 0; i < n; ++i) {
        Device d;
        // Fields the query leaves alone then read as zero or as empty text.
        std::memset(&d.info, 0, sizeof d.info);
        d.inUse = false;
        if (!queryDeviceInfo(i, &d.info, currentModelFamily()) || hiddenRealModel(d.info.modelCode))
            continue;
        QString serial;
        if (d.info.runtimeIndex < 0) {
            if (hiddenDemoModel(d.info.modelCode))
                continue;
            serial = tr("Demo Mode");
        } else {
            serial = fieldText(d.info.serialText, sizeof d.info.serialText);
        }
        QString status;
        if (callPaIsDevUsed(d.info.runtimeIndex)) {
            d.inUse = true;
            status = tr("In use");
            if (m_firstInUse < 0)
                m_firstInUse = row;
        } else {
            status = tr("Ready");
        }
        const QString texts[3] = {fieldText(d.info.modelText, sizeof d.info.modelText), serial, status};
        for (int c = 0; c < 3; ++c) {
            // Cells already there only get a new text; items are created just for rows that were
            // added.
            if (QTableWidgetItem* item = deviceTable->item(row, c))
                item->setText(texts[c]);
            else
                deviceTable->setItem(row, c, new QTableWidgetItem(texts[c]));
        }
        // Must stay paired with the row count: every skipped entry leaves the loop before this
        // point.
        m_devices.append(d);
        ++row;
    }
    // 3.
    deviceTable->setRowCount(row);
    // 4.
    connectButton->setText(windowHasInstrument() ? tr("Disconnect") : tr("Connect"));
}

// Goes by the state of the last fill, without asking the runtime. No selection gives "Connect".
void PADeviceDlg::on_SelectRow() {
    const int row = selectedRow();
    connectButton->setText(row >= 0 && m_devices[row].inUse ? tr("Disconnect") : tr("Connect"));
}

// The refill follows whatever the outcome, so the status column is right at once and not only at
// the next timer tick.
void PADeviceDlg::on_connectButton_clicked() {
    connectSelected();
    fillList();
}

void PADeviceDlg::on_deviceTable_itemDoubleClicked(QTableWidgetItem*) {
    connectSelected();
    fillList();
}

void PADeviceDlg::on_cancelButton_clicked() {
    reject();
}

// Does nothing, as the itemDoubleClicked slot already serves the double-click; connecting here too
// would run it twice.
void PADeviceDlg::on_deviceTable_doubleClicked(const QModelIndex&) {}

// Asks the runtime again instead of trusting the list, which may be up to one refresh old. False
// tells connectSelected to go on and connect.
bool PADeviceDlg::disconnectWindow(int row, int flag) {
    if (!callPaIsDevUsed(m_devices[row].info.runtimeIndex) ||
        m_window->deviceSlot[0] >= VirtualSubWindow::kNoDevice)
        return false;
    // An instrument another program holds is neither this window's to let go
    // nor free to take: the window keeps its own.
    if (!windowHoldsRow(row))
        return true;
    disconnectDeviceSlot(int(m_window->deviceSlot[0]), flag);
    m_window->deviceSlot[0] = VirtualSubWindow::kNoDevice;
    m_window->updateConnectionStatus(false, true, 0);
    m_window->stopStatusTimer();
    // The runtime lets the instrument go; the list is refreshed once it has,
    // or at the latest after the wait, with the GUI thread kept running.
    QElapsedTimer waited;
    waited.start();
    // User input is held back during the wait, so a second click cannot start another connection
    // from inside this one.
    while (callPaIsDevUsed(m_devices[row].info.runtimeIndex) && waited.elapsed() < kDisconnectWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    m_devices[row].inUse = false;
    on_SelectRow();
    return true;
}

// Connects first and releases the former slot second, so a failed attempt leaves the window with
// the instrument it had.
int PADeviceDlg::connectRow(int row, int flag) {
    const DEVICE_INFO& info = m_devices[row].info;
    int slot = int(VirtualSubWindow::kNoDevice);
    if (!connectDeviceToFreeSlot(&slot, info.runtimeIndex, info.modelCode, currentModelFamily()))
        return -1;
    // The window moves to the new instrument; its former slot would
    // otherwise stay taken with nobody to give it back.
    const quint32 former = m_window->deviceSlot[0];
    // If the new connection got the same slot number, disconnecting the former one would drop it
    // again.
    if (former < VirtualSubWindow::kNoDevice && int(former) != slot)
        disconnectDeviceSlot(int(former), flag);
    callPaSetWatchDog(slot, 1);
    m_window->deviceSlot[0] = quint32(slot);
    // The serial is what windowHoldsRow compares later; the model text is shown by the window when
    // it has no serial.
    m_window->deviceSerial[0] = fieldText(info.serialText, sizeof info.serialText);
    m_window->demoText[0] = fieldText(info.modelText, sizeof info.modelText);
    m_window->deviceKind = info.deviceKind;
    m_window->usbConnection = info.busSpeed;
    m_devices[row].inUse = true;
    return slot;
}

// On the window's own instrument a click only disconnects; it takes a second click to connect
// again.
void PADeviceDlg::connectSelected() {
    const int row = selectedRow();
    if (row < 0 || !m_window)
        return;
    const int flag = m_fMode ? 1 : 0;
    if (!m_fMode)
        m_window->protocolCode = qint32(kConnectOnlyProtocol);
    if (disconnectWindow(row, flag))
        return;
    const int slot = connectRow(row, flag);
    if (slot >= 0 && m_fMode) {
        if (selectDeviceProtocol(slot, quint32(m_window->protocolCode))) {
            // Hidden first, so that the chooser does not open on top of this dialog; accept or
            // reject below still sets the result.
            hide();
            if (m_chooser && m_chooser()) {
                if (m_window->mainWindow) {
                    // Posted, so the main window handles it from its event loop later; the queue
                    // owns the event.
                    QCoreApplication::postEvent(m_window->mainWindow, new QEvent(QEvent::LanguageChange));
                    if (cDeviceManager* devices = m_window->mainWindow->deviceManager())
                        devices->demo = false;
                }
                accept();
            } else {
                reject();
            }
        }
    } else if (slot >= 0) {
        if (selectDeviceProtocol(slot, kConnectOnlyProtocol)) {
            m_window->applyDeviceCapabilities();
            m_window->startStatusTimer();
            // Reads the slot that connectRow stored in the window, hence only valid after it. A
            // failed query counts as one port.
            const int ports = m_window->getDevicePortCount(0);
            for (int port = 0; port < ports; ++port)
                callPaSetLAThresholdEx(slot, kNeutralThresholdMv, port);
            callPaSetSampleRate(slot, kNeutralSampleRate);
            callPaSetTimeOutValue(slot, kNeutralTimeOut);
            accept();
        }
    }
    on_SelectRow();
}
