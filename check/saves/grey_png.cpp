// SPDX-License-Identifier: MIT
#include "check/saves/grey_png.h"

#include <png.h>

#include <cerrno>
#include <cstring>

#include "run/image_file.h"

namespace vorpelt::saves {

bool write_grey_png(const std::string& name, int width, int height, std::span<const uint8_t> grey,
                    std::string& error) {
    if (width <= 0 || height <= 0 ||
        grey.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "no picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels for '" + name + "'";
        return false;
    }
    ImageFile image;
    std::FILE* file = image.open(name);
    if (file == nullptr) {
        error = "cannot create '" + name + "': " + std::strerror(errno);
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_GRAY;
    const bool encoded = png_image_write_to_stdio(&png, file, 0, grey.data(), width, nullptr) != 0;
    if (!encoded) {
        error = "cannot encode '" + name + "': " + png.message;
        png_image_free(&png);
        image.discard();
        return false;
    }
    const SaveOutcome outcome = image.commit();
    if (outcome.saved()) return true;
    error = "cannot write '" + name + "'";
    if (outcome.state == SaveOutcome::State::UNCHANGED) error += ": it is as it was";
    if (outcome.state == SaveOutcome::State::KEPT_ASIDE) {
        error += ": it may be damaged, its old contents are in " + outcome.aside;
    }
    return false;
}

}  // namespace vorpelt::saves
