#pragma once
// Forms built in code name their widgets and layouts as a designer form
// would: style sheets, tests and the settings find them by that name.
#include <QLatin1String>

// A new W(args...) under its object name.
template <typename W, typename... Args> W* newNamed(const char* name, Args... args) {
    auto* w = new W(args...);
    w->setObjectName(QLatin1String(name));
    return w;
}
