#pragma once
// What a user who started the program from a menu sees of a failure at start: a message
// box with the reason in Korean, followed by the English message that standard error gets.

#include <QString>
#include <functional>
#include <string>
#include <string_view>

class QMessageBox;
class QWidget;

namespace quelmora::shell {

// The Korean reason for the start-up failure worded `message`, then the message itself.
QString failure_notice_text(std::string_view message);

// Shows the notice for `message` and returns once the user has closed it. Creates the
// Qt application when none exists yet; where nothing can be shown (no display, an
// offscreen platform) it returns at once.
void show_failure_notice(std::string_view message);

// The database opened, but no change can be stored in it (`cause`: the core's text that
// names the file): the Korean reason, then `cause`.
QString read_only_notice_text(std::string_view cause);

// Shows that notice over `parent` without blocking it: the planner stays usable for
// reading, and saves are held and sent again until the cause is gone. Answers the box,
// which deletes itself when closed.
QMessageBox* show_read_only_notice(QWidget* parent, std::string_view cause);

// Replaces the message box with `notice` (tests); an empty function puts the box back.
using FailureNotice = std::function<void(const QString& text)>;
void set_failure_notice(FailureNotice notice);

// Called with the box once it is on screen: the end-to-end control reports and closes it.
void set_failure_notice_shown(std::function<void(QMessageBox&)> shown);

}  // namespace quelmora::shell
