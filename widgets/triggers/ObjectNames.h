#pragma once
// Names the controls of a trigger form built in code, as a designer form
// would: the dialogs connect their slots and the tests find controls by name.
#include <QObject>
#include <QString>

#include <cstddef>
#include <utility>

// A null control (one a form variant leaves out) is skipped.
template <std::size_t N> void setObjectNames(const std::pair<QObject*, const char*> (&names)[N]) {
    for (const auto& n : names)
        if (n.first)
            n.first->setObjectName(QString::fromLatin1(n.second));
}
