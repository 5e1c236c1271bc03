/*
 * Finds a site's name or last host label by splitting an address as plain text, first at slashes
 * and then at dots. The methods that take a display object first check that it is on a stage, then
 * hand the stage's loader URL to the address versions. An address without a usable host ends as
 * OFFLINE.
 */
#include "kit/utils/HostUtils.h"

#include <sstream>
#include <vector>

#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(part);
  // getline gives no empty piece after a final separator, so it is added here: "a/" yields "a" and
  // "".
  if (!s.empty() && s.back() == sep) parts.emplace_back();
  return parts;
}

/// The host's labels, or none when the address has no host of two labels or more.
std::optional<std::vector<std::string>> hostLabels(const std::string& url) {
  auto pieces = split(url, '/');
  if (pieces.size() < 3) return std::nullopt;
  auto labels = split(pieces[2], '.');
  if (labels.size() < 2) return std::nullopt;
  return labels;
}

bool onStage(rt::DisplayObject& target) {
  if (target.stage()) return true;
  std::ostringstream name;
  name << target.className() << (target.name().empty() ? "" : " " + target.name());
  rt::trace("getHostName() Error: Target clip has no root or has not been added to the stage. " + name.str());
  return false;
}

}  // namespace

std::string HostUtils::hostNameOf(const std::string& url) {
  auto labels = hostLabels(url);
  if (!labels) return OFFLINE;
  std::string out;
  for (size_t i = 0; i < labels->size(); ++i) {
    if ((*labels)[i].find("www") != std::string::npos) continue;
    out += (*labels)[i];
    if (i + 1 < labels->size()) out += ".";
  }
  return out;
}

std::string HostUtils::hostExtensionOf(const std::string& url) {
  auto labels = hostLabels(url);
  return labels ? labels->back() : OFFLINE;
}

std::optional<std::string> HostUtils::getHostName(rt::DisplayObject& target) {
  if (!onStage(target)) return std::nullopt;
  return hostNameOf(target.stage()->loaderURL());
}

std::optional<std::string> HostUtils::getHostExtension(rt::DisplayObject& target) {
  if (!onStage(target)) return std::nullopt;
  return hostExtensionOf(target.stage()->loaderURL());
}
