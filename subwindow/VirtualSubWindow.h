#pragma once
// The common base of the LA and PA windows: what the main window, the file
// commands and the remote commands use without knowing a window's kind. The
// sub-windows share the instrument; only the one that holds the devices keeps
// its data in memory, the others keep it in their swap file.
#include "widgets/waveform/WaveformHost.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class LaToolBar;
class QLabel;
class QMdiSubWindow;
class QTemporaryFile;
class QToolButton;
class MainWindowServices;
class vQDataStream;
struct SAVE_AS_OPTION;

class VirtualSubWindow : public QMainWindow, public WaveformHost {
    Q_OBJECT
public:
    static constexpr int kPositions = 8;
    static constexpr quint32 kNoDevice = 32;
    // The event postRefreshEvent() posts.
    static constexpr int kRefreshEventType = 1007;

    explicit VirtualSubWindow(MainWindowServices* parent);
    ~VirtualSubWindow() override;

    // ---- operations of the derived windows ----
    virtual void startStatusTimer() = 0;
    virtual void stopStatusTimer() = 0;
    virtual void onStatusTimer() = 0;
    virtual void updateDeviceStatus() = 0;
    qint64 sampleRate() override = 0;
    virtual qint64 effectiveSampleRate() { return sampleRate(); }
    // Indexes of the changed environment settings; 2315920: the fonts changed.
    virtual void applyEnvSettings(QList<int> changed) = 0;
    virtual void selectSampleStorage(int samples) = 0;
    virtual void unstackScope() = 0;
    virtual void clearData() = 0;
    virtual void stopDecoding() = 0;
    virtual void releaseData() = 0;
    virtual bool isModified() const { return modified; }
    virtual QString titleText() = 0;
    // Data exports and their size estimates; a window without such data
    // exports nothing.
    virtual bool exportTransitionText(const QString& file, int startCursor, int endCursor, int flags) {
        return false;
    }
    virtual bool exportSampleText(const QString& file, int startCursor, int endCursor, int flags) {
        return false;
    }
    virtual bool exportMatlab(const QString& file, int startCursor, int endCursor, int flags) {
        return false;
    }
    virtual bool exportBinary(const QString& file, int startCursor, int endCursor, int flags) {
        return false;
    }
    virtual bool exportTransitionBinary(const QString& file, int startCursor, int endCursor, int flags,
                                        int width) {
        return false;
    }
    virtual bool exportVcd(const QString& file, int startCursor, int endCursor, int flags) { return false; }
    virtual qint64 estimateTransitionTextSize(int startCursor, int endCursor) { return 0; }
    virtual qint64 estimateSampleTextSize(int startCursor, int endCursor) { return 0; }
    virtual qint64 estimateMatlabSize(int startCursor, int endCursor) { return 0; }
    virtual qint64 estimateBinarySize(int startCursor, int endCursor) { return 0; }
    virtual qint64 estimateTransitionBinarySize(int startCursor, int endCursor) { return 0; }
    // The body of a capture file or of the swap file (mode 1).
    virtual bool saveBody(vQDataStream& stream, int mode, bool wholeWindow, qint64 rangeStart,
                          qint64 rangeEnd, void* extra) = 0;
    virtual bool saveSettingsOnly(vQDataStream& stream) = 0;
    virtual bool loadBody(vQDataStream& stream, int mode) = 0;
    virtual bool exportReport(const SAVE_AS_OPTION& option, int* status) = 0;
    // The main window's file progress (0..10000) that loads and saves move;
    // null / 0 without a main window. A new value lets the window repaint.
    virtual int* fileProgressPointer();
    virtual int fileProgress();
    virtual void setFileProgress(int value);
    virtual QString iconPath() = 0;
    virtual bool applyDeviceCapabilities() = 0;
    // Takes (active) or gives up (inactive) the devices and moves the body
    // between memory and the swap file. True when the data moved.
    virtual bool setActive(bool active, bool reserved, bool suspendSwap);
    virtual void refreshOnActivation() = 0;
    virtual bool finishReload() = 0;
    virtual void postRefreshEvent();
    virtual bool isBusy() = 0;
    virtual int minSampleRate() { return 10000; }
    // After a load: whether the loaded settings came in an older format (the
    // mark is cleared by asking), and the code of a settings conversion made
    // on the way (4950: 300 MHz sampling replaced by 250 MHz); 0 none.
    virtual bool takeSettingsFormatChanged() { return false; }
    virtual int settingsConversionCode() { return 0; }
    // The save step of the close questions: the main window's save of this
    // window's frame. False keeps the window open.
    virtual bool saveForClose();

    // A job that still needs this window (a file task on its worker, a page
    // being set up) holds it while it runs; a held window refuses to close.
    class JobHold {
    public:
        explicit JobHold(VirtualSubWindow* w);
        ~JobHold();
        JobHold(const JobHold&) = delete;
        JobHold& operator=(const JobHold&) = delete;

    private:
        QPointer<VirtualSubWindow> m_window;
    };
    bool isHeldByJob() const { return m_jobHolds > 0; }

    // ---- device information of position i (0..7) ----
    bool isDeviceDisconnected() const override;
    int queryModelCode(int i);
    int getDeviceOptionFlags(int i);
    bool isModelGroupA();
    bool isModelGroupB();
    int getDevicePortCount(int i);
    int getChannelsPerPort(int i);
    qint64 getDeviceMaxSampleRate(int i) override;
    quint64 getDeviceMemoryBytes(int i);
    void getSampleRateLimits(int mode, qint64 rateHz, int* value, int* width, int i);
    // The rate class (MHz) getSampleRateLimits asks the device about.
    static int sampleRateClass(qint64 rateHz);
    bool autoReconnectDue();
    // out receives the model's name (at most 8 characters and the zero).
    static bool modelNameOf(int code, char* out);
    static bool isKnownModelCode(int code);
    void updateModelCode(bool canAdd);

    // ---- file name and change marks ----
    // The frame in the main window's multi-document area; null when none.
    QMdiSubWindow* mdiFrame() const;
    // Asks "Save changes to..." when the window is modified: true when it may
    // close (saved, or the changes given up), false on cancel or a failed save.
    bool askSaveOnClose();
    void setModified(bool value);
    bool needsSwitch(bool active) const { return active != holdsDevices; }
    void setFileName(const QString& name, int index);
    void setUntitledName(int n);
    QString fileName() const { return m_fileName; }

    // ---- connection ----
    void updateConnectionStatus(bool connected, bool force, int i);
    void setCaptureEnabled(bool fCapture, bool quiet, int i);
    bool reconnectDevice(int i, quint32* slot, QString* serial, bool evenWhenSuspended, bool takeSerial);
    void setReconnectSerial(int i, const QString& serial);
    void releaseDeviceForReconnect(int i);
    void retranslateToolbarAction();
    // Sample rate of the sub-window that holds `from`; 0 when none does.
    static qint64 ownerSampleRate(QWidget* from);

    quint32 deviceSlot[kPositions];
    QString deviceSerial[kPositions];
    QString demoText[kPositions];
    QString fileDeviceSerial[kPositions];
    qint32 protocolCode = 0;
    qint32 reconnectModelCode = 131;
    qint32 fileKind = 0;
    // Opened from a capture file of another analyzer family: the LA body is
    // read through the family file loader.
    bool foreignFile = false;
    LaToolBar* toolBar = nullptr;
    MainWindowServices* mainWindow;
    qint32 deviceKind = 7;
    qint32 deviceCount = 1;
    bool modified = false;
    // Counts the times the window was marked changed: a mark that comes and
    // goes between two device-watch ticks must still re-base what the watch
    // compares against.
    quint64 markCount = 0;
    bool holdsDevices = false;
    bool untitled = false;
    bool dataDirty = false;
    bool changeFlag = true;
    bool needsRefresh = false;
    qint32 pageIndex = 0;
    bool saving = false;
    QTemporaryFile* swapFile = nullptr;
    QWidget* toolBarCompanion = nullptr;
    qint32 usbConnection = 0;
    qint32 fileUsbConnection = 0;
    QToolButton* showToolbarButton = nullptr;
    qint32 lastConnectionState = -1;
    qint32 reconnectDelay = 2;
    QString reconnectSerial[32];
    qint32 modelCode = 0;
    qint32 fileModelCode = 0;
    qint32 fileSoftwareVersion = 0;
    QLabel* statusLabel = nullptr;
    QLabel* serialLabel = nullptr;
    qint32 blinkPhase = 0;
    bool captureEnabled = false;
    qint32 autoSaveCounter = 0;
    // Set by the wait dialog's cancel: the file job on this window stops, and
    // whether a half-written file is kept.
    bool fileAbort = false;
    bool keepUnfinishedFile = false;
    // A body was loaded (from a file or the swap file): the window has
    // content to show after its reload.
    bool bodyLoaded = false;
    // What a body reader had to leave unread of a file it still opened (a
    // damaged block and everything after it); empty when it read whole.
    QString loadDamage;
    // The file that was opened only in part: saving over it asks first.
    QString damagedFile;

signals:
    void sig_StopCapture(bool fDevFull);
    void sig_DataChange();
    void sig_LargeDataChange();
    void sig_CaptureEnable(bool fCapture);
    void sig_ResetDevice();

public slots:
    void on_ChechVMConnect();
    void On_DataChange();
    void On_LargeDataChange();
    void on_ToolbarHide();
    void on_ToolbarShow();

protected:
    void changeEvent(QEvent* event) override = 0;
    // The tool-bar buttons both kinds of window answer alike: hiding the tool
    // bar here, the others in the main window.
    void connectToolBarCommands(LaToolBar* toolBar);

private:
    bool runtimeInfo(int i, int id, qint32* value);
    bool writeSwap(bool reserved);
    void reloadSwap();
    void dropAfterFailedReload(const QString& why);
    void tellUser(const QString& text);

    QString m_fileName;
    int m_jobHolds = 0;
    // The swap file holds the window's last written body (not the case before
    // the first write, after a failed one, or after a failed reload).
    bool swapHoldsBody = false;
};

// The lists of the window's device at position `device` (0..7) of its
// deviceSlot array: with primary the protocol list (ids 1/2), else the
// secondary one (16/17); and the trigger codes (20/21).
QList<int> getDeviceProtocolList(VirtualSubWindow* window, bool primary, int device);
QList<int> getDeviceTriggerCodeList(VirtualSubWindow* window, int device);

// The capture-file header from the window's device fields. kind 0: 1 for a
// window of class "LaSubWindow", else 2. Always true.
bool writeCaptureFileHeader(MainWindowServices* main, vQDataStream& stream, VirtualSubWindow* w, int kind,
                            bool compress);

// Declares in a window kind's class the operations every kind writes: the
// pure ones of VirtualSubWindow, in its order.
#define SXA_SUBWINDOW_OPERATIONS                                                                             \
    void startStatusTimer() override;                                                                        \
    void stopStatusTimer() override;                                                                         \
    void onStatusTimer() override;                                                                           \
    void updateDeviceStatus() override;                                                                      \
    qint64 sampleRate() override;                                                                            \
    void applyEnvSettings(QList<int> changed) override;                                                      \
    void selectSampleStorage(int samples) override;                                                          \
    void unstackScope() override;                                                                            \
    void clearData() override;                                                                               \
    void stopDecoding() override;                                                                            \
    void releaseData() override;                                                                             \
    QString titleText() override;                                                                            \
    bool saveBody(vQDataStream& stream, int mode, bool wholeWindow, qint64 rangeStart, qint64 rangeEnd,      \
                  void* extra) override;                                                                     \
    bool saveSettingsOnly(vQDataStream& stream) override;                                                    \
    bool loadBody(vQDataStream& stream, int mode) override;                                                  \
    bool exportReport(const SAVE_AS_OPTION& option, int* status) override;                                   \
    QString iconPath() override;                                                                             \
    bool applyDeviceCapabilities() override;                                                                 \
    void refreshOnActivation() override;                                                                     \
    bool finishReload() override;                                                                            \
    bool isBusy() override
