#include "scope/widgets/ScopeDialogs.h"

#include "scope/DsoStackSettings.h"
#include "scope/StackConnectRecord.h"
#include "scope/widgets/cLaSetDsoStackDlg.h"
#include "scope/widgets/cStackConnectReportDlg.h"

void installScopeDialogs() {
    setStackConnectReportRunner(&cStackConnectReportDlg::runFor);
    // A runner set beforehand (a test's) is kept.
    if (!dsoStackDialogRunner())
        setDsoStackDialogRunner(&cLaSetDsoStackDlg::runFor);
}
