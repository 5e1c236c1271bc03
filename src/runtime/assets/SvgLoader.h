#pragma once
// The artwork library loader: SVG symbol files (see assets/README.md) become timelines in
// the SymbolLibrary, so code makes clips by class name. Loading checks the whole library:
// every <use> names a known symbol, no symbol contains itself, every data-start exists.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets/AssetError.h"
#include "runtime/display/Graphics.h"

namespace rt {

/// Loads every *.svg in `dir` (sorted by name) into the current runtime's symbols(). Throws
/// AssetError naming file, symbol and element (with its line) on the first fault; nothing is
/// registered then.
void loadArtLibrary(const std::string& dir);
/// Loads one file; references may name symbols already in the library.
void loadSvgFile(const std::string& path);
/// Loads artwork from memory; `fileNameForMessages` is what error messages call the file.
void loadSvgString(std::string_view svg, const std::string& fileNameForMessages);

/// $SNIP_ASSETS_DIR/art when that variable is set, else the source tree's assets/art.
std::string defaultArtDir();

/// Draws recorded paths into `g` (appending), as the loader's shapes are drawn on creation.
void drawShapePaths(Graphics& g, const std::vector<ShapePath>& paths);

}  // namespace rt
