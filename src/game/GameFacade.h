#pragma once
// How this game starts the kit: its facade on a fresh settings record and this game's books.
#include <memory>

namespace rt {
class DisplayObject;
}
class OzzleAPI;

/// The kit's facade for `root` (which keeps it in its `_ozzleAPI`), holding a new
/// `GameSettings` record and making a `Book` for each language; needs the kit's embedded
/// artwork in the symbol library (std::invalid_argument names a missing symbol).
std::shared_ptr<OzzleAPI> makeGameFacade(rt::DisplayObject& root);
