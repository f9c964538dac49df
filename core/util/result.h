#pragma once
// A value or an error, the answer of every command body and of the store's calls.
// C++20 has no std::expected, and command bodies must never throw across the gateway.

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace quelmora {

template <class E>
struct Err {
  E error;
};
template <class E>
Err(E) -> Err<E>;
Err(const char*) -> Err<std::string>;

// The value of a command that answers nothing (JSON null).
struct Unit {
  friend bool operator==(Unit, Unit) = default;
};

template <class T, class E = std::string>
class [[nodiscard]] Result {
 public:
  using value_type = T;
  using error_type = E;

  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  template <class E2>
    requires std::is_constructible_v<E, E2&&>
  Result(Err<E2> err) : v_(std::in_place_index<1>, E(std::move(err.error))) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  E& error() & { return std::get<1>(v_); }
  const E& error() const& { return std::get<1>(v_); }
  E&& error() && { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, E> v_;
};

template <class E = std::string>
using Status = Result<Unit, E>;

inline Unit success() { return Unit{}; }

}  // namespace quelmora
