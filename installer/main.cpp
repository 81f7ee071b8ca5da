// SXASetup: the launcher beside the program's packages. One dialog; the
// program ends when it closes.
#include "installer/CSXASetupDlg.h"
#include "installer/PackageOpener.h"
#include "platform/setup/SetupRuntime.h"

#include <QApplication>
#include <QSysInfo>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setup::DpkgRuntimeQuery query;
    setup::PkexecRunner runner;
    setup::DesktopOpener opener;
    CSXASetupDlg::Services services;
    services.query = &query;
    services.runner = &runner;
    services.opener = &opener;
    services.x64 = QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64");
    services.folder = QCoreApplication::applicationDirPath();
    CSXASetupDlg dialog(services);
    dialog.exec();
    return 0;
}
