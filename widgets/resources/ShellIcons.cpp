#include "widgets/resources/ShellIcons.h"

#include <QtGlobal>

// Outside any namespace, as Qt requires.
void initShellIconResources() {
    static const bool once = [] {
        Q_INIT_RESOURCE(ShellIcons);
        return true;
    }();
    (void)once;
}
