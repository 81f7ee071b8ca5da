#pragma once
// The device dialog of a sub-window: the instruments found, and which one the
// window's device position uses. Accepting another instrument moves the
// window's position onto it.
#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;
class VirtualSubWindow;

class PADeviceDlg : public QDialog {
    Q_OBJECT
public:
    // Position iDevice of the window that holds parent; iMode is kept for
    // the callers that pass it (0).
    PADeviceDlg(int iDevice, QWidget* parent, int iMode = 0);

    // Runs modally, or through the test hook when one is set; on accept the
    // choice is applied to the window.
    int exec() override;
    using TestHook = std::function<int(PADeviceDlg& dialog)>;
    static void setTestHook(TestHook hook);

    QListWidget* deviceList() const { return m_list; }
    // False when the choice could not be connected (the window then has no
    // device at that position) or nothing was chosen.
    bool applySelection();
    bool selectionChanged() const { return m_changed; }

private:
    void fillList();

    VirtualSubWindow* m_window = nullptr;
    int m_iDevice;
    QListWidget* m_list;
    QPushButton* m_ok;
    bool m_changed = false;
};
