#pragma once
// A picture of one library symbol at one frame, for artists checking their work
// (`snip-and-style --preview SYMBOL[:FRAME-or-LABEL]`).
#include <string>

namespace rt {

class Stage;

/// Makes `symbolAndFrame` ("HairClip" or "HairClip:push" or "HairClip:3") from the loaded
/// library, stops it at that frame, centres it on a 720 × 480 stage over a light checker
/// (scaled down to fit when larger, keeping its proportions), ticks once and writes a
/// width × height PNG. Throws AssetError for an unknown symbol, frame or label, or a failed write.
/// Puts the same picture on `stage` (for the window and the headless shell).
void addSymbolPreview(Stage& stage, const std::string& symbolAndFrame);

void renderSymbolPreview(const std::string& symbolAndFrame, const std::string& pngPath, int width, int height);

}  // namespace rt
