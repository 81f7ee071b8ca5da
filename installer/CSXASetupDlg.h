#pragma once
// The launcher's one dialog: shaped by its background picture, two install
// buttons and an exit button. An install button installs the Qt 5 runtime
// when it is missing (asking for the administrator) and then opens the
// matching package beside the program.
#include <QDialog>
#include <QString>

#include <functional>

class MyDrawButton;
class QPushButton;

namespace setup {
class RuntimeQuery;
class ElevatedRunner;
class PackageOpener;
enum class RunResult;
} // namespace setup

class CSXASetupDlg : public QDialog {
    Q_OBJECT
public:
    struct Services {
        setup::RuntimeQuery* query = nullptr;
        setup::ElevatedRunner* runner = nullptr;
        setup::PackageOpener* opener = nullptr;
        std::function<void(const QString&)> message; // a box when empty
        bool x64 = false;
        QString folder; // where the packages lie: the program's folder
    };

    explicit CSXASetupDlg(Services services, QWidget* parent = nullptr);

    // The picture position of a button at clientPos in a client of clientWidth pixels.
    static QPoint pictureOrigin(QPoint clientPos, int clientWidth);

    QString package64() const { return m_package64; }
    QString package32() const { return m_package32; }
    QString guide() const { return m_guide; }
    MyDrawButton* installX64() const { return m_x64; }
    MyDrawButton* installX86() const { return m_x86; }
    MyDrawButton* exitButton() const { return m_exit; }
    QPushButton* viewContent() const { return m_view; }
    bool installing() const { return m_installing; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onInstallX64();
    void onInstallX86();
    void onViewContent();

private:
    void layoutButtons();
    void install(bool x64, const QString& package);
    void finishInstall(bool x64, const QString& package, setup::RunResult result);
    void setInstallEnabled();

    Services m_services;
    QString m_package64, m_package32, m_guide;
    bool m_enable64 = false, m_enable32 = false;
    bool m_installing = false;
    MyDrawButton* m_x64 = nullptr;
    MyDrawButton* m_x86 = nullptr;
    MyDrawButton* m_exit = nullptr;
    QPushButton* m_view = nullptr;
};
