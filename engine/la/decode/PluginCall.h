#pragma once
// Plug-ins are outside code: every call into one goes through guardedCall, so
// that an exception thrown there ends as an error text, never in the program.
#include <QString>

#include <exception>

namespace vqdecode {

// Runs f(); false with the "Decoder Exception(...)" text in *error when it throws.
template <typename F> bool guardedCall(F&& f, QString* error = nullptr) noexcept {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        if (error) {
            try {
                *error =
                    QStringLiteral("Decoder Exception(") + QString::fromUtf8(e.what()) + QLatin1Char(')');
            } catch (...) {
            }
        }
    } catch (...) {
        if (error)
            *error = QStringLiteral("Decoder Exception(Unknown)");
    }
    return false;
}

} // namespace vqdecode
