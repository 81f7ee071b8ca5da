/*
 * Hands two dialogs' runFor functions over as runners; the report runner is set on each call, the
 * stack runner when none exists.
 */
#include "widgets/scope/ScopeDialogs.h"

#include "engine/scope/DsoStackSettings.h"
#include "engine/scope/StackConnectRecord.h"
#include "widgets/scope/cLaSetDsoStackDlg.h"
#include "widgets/scope/cStackConnectReportDlg.h"

void installScopeDialogs() {
    setStackConnectReportRunner(&cStackConnectReportDlg::runFor);
    // A runner set beforehand (a test's) is kept.
    if (!dsoStackDialogRunner())
        setDsoStackDialogRunner(&cLaSetDsoStackDlg::runFor);
}
