#include "widgets/resources/ToolBarIcons.h"

#include <QtGlobal>

// Outside any namespace, as Qt requires.
void initToolBarIconResources() {
    static const bool once = [] {
        Q_INIT_RESOURCE(ToolBarIcons);
        return true;
    }();
    (void)once;
}
