/*
 * Passes a notice to the one installed handler, or composes a log line when there is none.
 */
#include "engine/foundation/UserNotice.h"

#include <QtGlobal>

namespace {
// Built on first use, so a handler can be set during static initialisation of another source file.
UserNoticeHandler& handlerRef() {
    static UserNoticeHandler handler;
    return handler;
}
} // namespace

void setUserNoticeHandler(UserNoticeHandler handler) {
    handlerRef() = std::move(handler);
}

void userNotice(NoticeLevel level, const QString& title, const QString& text) {
    if (handlerRef()) {
        handlerRef()(level, title, text);
        return;
    }
    const QString line = title.isEmpty() ? text : title + QLatin1String(": ") + text;
    if (level == NoticeLevel::Critical)
        qCritical("%s", qUtf8Printable(line));
    else
        qWarning("%s", qUtf8Printable(line));
}
