#include "widgets/resources/MainIcons.h"

#include <QtGlobal>

// Outside any namespace, as Qt requires.
void initMainIconResources() {
    static const bool once = [] {
        Q_INIT_RESOURCE(MainIcons);
        return true;
    }();
    (void)once;
}
