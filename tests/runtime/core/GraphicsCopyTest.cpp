// Copies of vector content (library shapes copied into each new instance) stay independent:
// drawing into or clearing either side never shows in the other.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/display/Graphics.h"

using namespace rt;

namespace {

// Adds one closed, filled 10 by 10 path with its left edge at x, so each call counts as one entry
// in paths().
void square(Graphics& g, double x) {
  g.beginFill(0xFF0000);
  g.drawRect(x, 0, 10, 10);
  g.endFill();
}

// Runs every edit once on the copy and once on the original. The untouched side, and a third
// object made by assignment, must both keep the single square at 0..10. The probe at 45,5 falls
// inside the square that drawMore adds at 40..50, so shared path data would show up as a hit.
TEST(GraphicsCopy, EditsOfEitherSideStayOnThatSide) {
  struct Edit {
    const char* name;
    std::function<void(Graphics&)> apply;
  };
  const Edit edits[] = {
      {"drawMore", [](Graphics& g) { square(g, 40); }},
      {"clear", [](Graphics& g) { g.clear(); }},
      {"clearAndRedraw",
       [](Graphics& g) {
         g.clear();
         square(g, 80);
       }},
      {"openPath",
       [](Graphics& g) {
         // No endFill follows, so this edit leaves a fill and its path unfinished on the edited
         // side, and that pending state must not leak either.
         g.beginFill(0);
         g.moveTo(0, 0);
         g.lineTo(60, 60);
         g.lineTo(0, 60);
       }},
  };
  for (const auto& edit : edits)
    for (bool editCopy : {true, false}) {
      SCOPED_TRACE(std::string(edit.name) + (editCopy ? " on the copy" : " on the original"));
      Graphics original;
      square(original, 0);
      Graphics copy(original);
      Graphics assigned;
      assigned = original;
      Graphics& edited = editCopy ? copy : original;
      Graphics& kept = editCopy ? original : copy;
      edit.apply(edited);
      for (const Graphics* g : {&kept, &assigned}) {
        ASSERT_EQ(g->paths().size(), 1u);
        EXPECT_EQ(g->bounds(false), (Rect{0, 0, 10, 10}));
        EXPECT_TRUE(g->hitTest(5, 5));
        EXPECT_FALSE(g->hitTest(45, 5));
      }
    }
}

// Both squares must come across, giving bounds that span 0..30 including the gap between them.
// Copying an empty drawing must give an empty one.
TEST(GraphicsCopy, ACopyDrawsWhatTheOriginalDrew) {
  Graphics original;
  square(original, 0);
  square(original, 20);
  Graphics copy(original);
  EXPECT_EQ(copy.paths().size(), 2u);
  EXPECT_EQ(copy.bounds(false), (Rect{0, 0, 30, 10}));
  EXPECT_FALSE(copy.empty());
  Graphics none;
  Graphics copyOfNone(none);
  EXPECT_TRUE(copyOfNone.empty());
  EXPECT_TRUE(copyOfNone.paths().empty());
}

}  // namespace
