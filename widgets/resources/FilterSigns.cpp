#include "widgets/resources/FilterSigns.h"

#include <QtGlobal>

// Outside any namespace, as Qt requires.
void initFilterSignResources() {
    static const bool once = [] {
        Q_INIT_RESOURCE(FilterSigns);
        return true;
    }();
    (void)once;
}
