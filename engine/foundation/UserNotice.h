#pragma once
// Messages the engine has for the user. The engine cannot show a box; the
// widgets layer installs a handler that does, and without one the text goes
// to the log.
#include <QString>
#include <functional>

enum class NoticeLevel { Warning, Critical };

using UserNoticeHandler = std::function<void(NoticeLevel level, const QString& title, const QString& text)>;

// Process-wide; an empty handler sends the notices to the log again.
void setUserNoticeHandler(UserNoticeHandler handler);

// Hands the notice to the handler, or logs it.
void userNotice(NoticeLevel level, const QString& title, const QString& text);
