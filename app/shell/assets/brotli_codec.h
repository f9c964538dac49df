#pragma once
// Brotli for the interface's files: compressed once at build time, expanded per request.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "util/result.h"

namespace quelmora::shell {

std::vector<std::uint8_t> brotli_compress(std::span<const std::uint8_t> input);

// Fails on corrupt or truncated input rather than serving half a file.
Result<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> input);

}  // namespace quelmora::shell
