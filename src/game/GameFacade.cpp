/*
 * Hands the kit's facade a settings record that outlives its temporary builder, plus a maker of
 * language books.
 */
#include "game/GameFacade.h"

#include "game/Book.h"
#include "game/GameSettings.h"
#include "kit/OzzleAPI.h"

std::shared_ptr<OzzleAPI> makeGameFacade(rt::DisplayObject& root) {
  return std::make_shared<OzzleAPI>(root, GameSettings()._data,
                                    [](const std::string& code) { return std::make_shared<Book>(code); });
}
