#include "widgets/resources/WindowIcons.h"

#include <QtGlobal>

// Outside any namespace, as Qt requires.
void initWindowIconResources() {
    static const bool once = [] {
        Q_INIT_RESOURCE(WindowIcons);
        return true;
    }();
    (void)once;
}
