#include "platform/stop_request.h"

#include <atomic>

namespace quelmora {

namespace {
// Set on the window's thread, read on the thread that runs commands.
std::atomic<bool> g_stop_requested{false};
}  // namespace

void request_stop() noexcept { g_stop_requested.store(true, std::memory_order_relaxed); }

bool stop_requested() noexcept { return g_stop_requested.load(std::memory_order_relaxed); }

void clear_stop_request() noexcept { g_stop_requested.store(false, std::memory_order_relaxed); }

}  // namespace quelmora
