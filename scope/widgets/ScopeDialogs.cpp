/*
 * Registers cStackConnectReportDlg::runFor as the runner for stack connect reports.
 */
#include "scope/widgets/ScopeDialogs.h"

#include "scope/StackConnectRecord.h"
#include "scope/widgets/cStackConnectReportDlg.h"

void installScopeDialogs() {
    setStackConnectReportRunner(&cStackConnectReportDlg::runFor);
}
