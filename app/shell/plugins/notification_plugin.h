#pragma once
// System notifications: the page's standard Notification interface (through the web
// profile's presenter) and "plugin:notification|is_permission_granted",
// "|request_permission" and "|notify".

#include <memory>

#include "shell/runtime/plugin.h"

namespace quelmora::shell {

std::unique_ptr<Plugin> make_notification_plugin();

}  // namespace quelmora::shell
