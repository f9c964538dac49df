#pragma once
// One request, for the whole process, that long work give up: quitting should not wait
// for a copy of gigabytes or an import of thousands of events. Work that checks it leaves
// nothing half done: a copy removes its temporary file, an import rolls back.

namespace quelmora {

inline constexpr const char* kStoppedText = "프로그램을 종료하는 중이라 작업을 중단했습니다";

void request_stop() noexcept;
bool stop_requested() noexcept;
// Only for tests, which share one process.
void clear_stop_request() noexcept;

}  // namespace quelmora
