#include "widgets/resources/ViewIcons.h"

#include <QtGlobal>

// Outside any namespace, as Qt requires.
void initViewIconResources() {
    static const bool once = [] {
        Q_INIT_RESOURCE(ViewIcons);
        return true;
    }();
    (void)once;
}
