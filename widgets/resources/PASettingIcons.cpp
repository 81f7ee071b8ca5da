#include "widgets/resources/PASettingIcons.h"

#include <QtGlobal>

// Outside any namespace, as Qt requires.
void initPASettingIconResources() {
    static const bool once = [] {
        Q_INIT_RESOURCE(PASettingIcons);
        return true;
    }();
    (void)once;
}
