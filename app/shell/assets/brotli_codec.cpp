/*
 * Compresses in one call into a buffer sized for the worst case, and expands through a streaming
 * decoder, since the input does not say how long the output will be. A failed compression throws;
 * a failed expansion comes back as an error value, and bytes are returned only for one complete
 * stream with nothing after it.
 */
#include "shell/assets/brotli_codec.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <memory>
#include <stdexcept>

namespace quelmora::shell {

std::vector<std::uint8_t> brotli_compress(std::span<const std::uint8_t> input) {
  std::size_t size = BrotliEncoderMaxCompressedSize(input.size());
  // The bound is 0 when it would overflow size_t; a stream that does not fit the fallback buffer
  // makes the call below fail and throw.
  if (size == 0) size = input.size() + 1024;
  std::vector<std::uint8_t> out(size);
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, input.size(),
                             input.data(), &size, out.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  // `size` went in as the capacity and came back as the number of bytes written.
  out.resize(size);
  return out;
}

Result<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> input) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return Err{std::string("brotli decoder could not be created")};

  std::vector<std::uint8_t> out;
  std::uint8_t chunk[64 * 1024];
  std::size_t available_in = input.size();
  const std::uint8_t* next_in = input.data();
  for (;;) {
    std::size_t available_out = sizeof chunk;
    std::uint8_t* next_out = chunk;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                                     &available_out, &next_out, nullptr);
    // Stored before the result is looked at, because the last bytes arrive together with SUCCESS.
    out.insert(out.end(), chunk, next_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        if (available_in != 0) return Err{std::string("brotli stream has trailing bytes")};
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      // The first call already offered the whole input, so a wish for more means it ended early;
      // empty input ends here too.
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        return Err{std::string("brotli stream is truncated")};
      case BROTLI_DECODER_RESULT_ERROR:
      default:
        return Err{std::string("brotli stream is corrupt: ") +
                   BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get()))};
    }
  }
}

}  // namespace quelmora::shell
