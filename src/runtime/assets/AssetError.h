#pragma once
// The error of broken artwork: its message names the file, the symbol and the element, so an
// artist can find the fault without a debugger.
#include <stdexcept>
#include <string>

namespace rt {

struct AssetError : std::runtime_error {
  explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

/// A syntax fault inside one attribute value (path data, a colour, a transform); the loader
/// turns it into an AssetError that says where the attribute was.
struct SvgSyntaxError : std::runtime_error {
  explicit SvgSyntaxError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace rt
