#pragma once
// The artwork library loader: SVG symbol files (see assets/README.md) become timelines in
// the SymbolLibrary, so code makes clips by class name. Loading checks the whole library:
// every <use> names a known symbol, no symbol contains itself, every data-start exists.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets/AssetError.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MovieClip.h"

namespace rt {

/// Loads every *.svg in `dir` (sorted by name) into the current runtime's symbols(). Throws
/// AssetError naming file, symbol and element (with its line) on the first fault; nothing is
/// registered then.
void loadArtLibrary(const std::string& dir);
/// Loads one file; references may name symbols already in the library.
void loadSvgFile(const std::string& path);
/// Loads artwork from memory; `fileNameForMessages` is what error messages call the file.
void loadSvgString(std::string_view svg, const std::string& fileNameForMessages);

/// One symbol read on its own, registered nowhere.
struct SymbolDefinition {
  std::shared_ptr<const TimelineDef> timeline;
  /// Every attribute of the symbol's element, as written (`data-…` ones included).
  std::map<std::string, std::string> attributes;
};
/// Reads a document that holds exactly the symbol `id`, checked as a loaded file is; its
/// `<use>` may name library symbols only. Throws AssetError on any fault; the library is
/// left as it was.
SymbolDefinition readSymbolDefinition(std::string_view svg, const std::string& fileNameForMessages,
                                      const std::string& id);

/// $SNIP_ASSETS_DIR/art when that variable is set, else the source tree's assets/art.
std::string defaultArtDir();

/// A library symbol a program will make, and the artwork file (in the artwork folder) that
/// holds it.
struct RequiredSymbol {
  const char* symbol;
  const char* file;
};
/// Throws AssetError naming each listed symbol the library lacks and the file that should
/// hold it: a program checks at start what it would otherwise find missing mid-game.
void requireSymbols(const std::string& dir, const std::vector<RequiredSymbol>& symbols);

/// Draws recorded paths into `g` (appending), as the loader's shapes are drawn on creation.
void drawShapePaths(Graphics& g, const std::vector<ShapePath>& paths);

}  // namespace rt
