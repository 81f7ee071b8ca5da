#pragma once
// The page that a tab of the main window's area holds.
#include "subwindow/VirtualSubWindow.h"

#include <QMdiSubWindow>

namespace mainwindow {

// Null for no tab or a tab that holds no page.
inline VirtualSubWindow* windowOf(QMdiSubWindow* sub) {
    return sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
}

} // namespace mainwindow
