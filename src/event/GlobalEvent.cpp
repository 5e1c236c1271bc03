/*
 * Renders an event's type, flags and phase as one bracketed text, without its payload.
 */
#include "event/GlobalEvent.h"

std::string GlobalEvent::toString() const {
  auto flag = [](bool b) { return b ? "true" : "false"; };
  return std::string("[GlobalEvent type=\"") + type + "\" bubbles=" + flag(bubbles) +
         " cancelable=" + flag(cancelable) + " eventPhase=" + std::to_string(eventPhase) + "]";
}
