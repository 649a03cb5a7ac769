/*
 * Turns RGBA8 pixels into PNG bytes in memory and, for a file, passes the finished bytes to an
 * atomic write. Write goes through Encode first, so a bad size or a failed encoding raises before
 * the file is touched.
 */
#include "Platform/Render/PngWriter.h"

#include "Platform/Core/AtomicFileWriter.h"

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

// The one place that compiles stb_image_write; its functions stay private to this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Platform {

namespace {

// Called back by stb_image_write with `context` as the vector Encode passes; appending keeps the
// output in order however many pieces it comes in.
void AppendBytes(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

} // namespace

std::vector<std::uint8_t> PngWriter::Encode(int width, int height, std::span<const std::uint8_t> rgba) {
    // The width limit keeps the row stride, width * 4, within an int. The byte count is worked out
    // in std::size_t: a 2 x 3 picture needs exactly 24.
    if (width < 1 || height < 1 || width > std::numeric_limits<int>::max() / 4 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("a PNG needs width * height RGBA pixels");
    }
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rgba.data(), width * 4) == 0) {
        throw std::runtime_error("the PNG encoder failed");
    }
    return png;
}

void PngWriter::Write(const std::filesystem::path& file, int width, int height,
                      std::span<const std::uint8_t> rgba) {
    const std::vector<std::uint8_t> png = Encode(width, height, rgba);
    // A value here is the reason for a failure; an empty optional means success.
    if (const std::optional<std::string> reason = AtomicFileWriter(file).Write(png)) {
        throw std::runtime_error(*reason);
    }
}

} // namespace Platform
