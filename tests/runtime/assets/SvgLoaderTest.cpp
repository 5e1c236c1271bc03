// The artwork loader end to end: fixture files become library symbols whose clips have the
// frames, labels, children, tweens, text fields and gradients the files describe; broken
// files stop loading with a message that names the file, the symbol and the element.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "runtime/assets/SvgLoader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"

namespace {

// SetUp does not empty the symbol library, so symbols loaded earlier in the same process remain.
// The table tests, which load the id A again and again, call clear() before each row for that
// reason.
class ArtLoader : public ::testing::Test {
 protected:
  void SetUp() override { rt::setTraceToStderr(false); }
  static rt::SymbolLibrary& lib() { return rt::symbols(); }
  static std::string fixture(const std::string& name) {
    return std::string(SNIP_TEST_DIR) + "/runtime/assets/fixtures/" + name;
  }
};

TEST_F(ArtLoader, TwoFramesWithLabelsKeepTheNamedChild) {
  rt::loadSvgFile(fixture("timeline.svg"));
  auto door = lib().create("Door");
  EXPECT_EQ(door->totalFrames(), 2);
  EXPECT_EQ(door->frameOfLabel("closed"), 1);
  EXPECT_EQ(door->frameOfLabel("open"), 2);
  EXPECT_FALSE(door->isPlaying()) << "frame 1 has data-action=\"stop\"";
  // The static rectangle is below the frame's knob and triangle, in document order.
  ASSERT_EQ(door->numChildren(), 3);
  EXPECT_EQ(door->getChildAt(0)->className(), "Shape");
  auto knob = door->getChildByName("_knob");
  ASSERT_TRUE(knob);
  // Index 0 is the static rectangle, 1 the knob and 2 the triangle, so the instance sits between
  // the shapes just as it is written in the file.
  EXPECT_EQ(door->getChildIndex(knob.get()), 1);
  EXPECT_EQ(knob->className(), "Knob");
  EXPECT_EQ(knob->x(), 30);
  EXPECT_EQ(knob->y(), 40);
  // Holding this pointer keeps the first triangle alive after the jump. Its address therefore
  // cannot be reused for the new one, and the inequality check below is reliable.
  auto frameOneTriangle = door->getChildAt(2);

  door->gotoAndStop("open");
  EXPECT_EQ(door->getChildByName("_knob"), knob) << "the same instance on consecutive keyframes";
  // The knob goes from x 30 to x 10 without being replaced: the second keyframe places the
  // existing instance again, so code that holds a pointer to it keeps a valid one.
  EXPECT_EQ(knob->x(), 10);
  ASSERT_EQ(door->numChildren(), 3);
  EXPECT_NE(door->getChildAt(2), frameOneTriangle) << "unnamed content is made anew on each keyframe";
}

TEST_F(ArtLoader, MotionTweensInterpolateBetweenKeyframes) {
  rt::loadSvgFile(fixture("timeline.svg"));
  auto slider = lib().create("Slider");
  EXPECT_EQ(slider->totalFrames(), 5);
  EXPECT_TRUE(slider->isPlaying());
  auto dot = slider->getChildByName("_dot");
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->alpha(), 0);
  // Two ticks lead from frame 1 to frame 3, which is (3 - 1) / (5 - 1) = 0.5 of the way to the
  // keyframe on frame 5. Halfway to x 100 is 50, and halfway from scale 1 to 2 is 1.5.
  slider->advanceFrame();
  slider->advanceFrame();
  EXPECT_EQ(slider->currentFrame(), 3);
  // Tweened values come out of floating-point arithmetic, hence the tolerance.
  EXPECT_NEAR(dot->x(), 50, 1e-9);
  EXPECT_NEAR(dot->y(), 10, 1e-9);
  EXPECT_NEAR(dot->rotation(), 45, 1e-9);
  EXPECT_NEAR(dot->scaleX(), 1.5, 1e-9);
  EXPECT_NEAR(dot->scaleY(), 1.5, 1e-9);
  EXPECT_NEAR(dot->alpha(), 0.5, 1e-9);
  slider->advanceFrame();
  slider->advanceFrame();
  EXPECT_EQ(slider->currentFrame(), 5);
  EXPECT_FALSE(slider->isPlaying()) << "the last keyframe stops";
  EXPECT_EQ(slider->getChildByName("_dot"), dot);
  EXPECT_NEAR(dot->x(), 100, 1e-9);
  EXPECT_NEAR(dot->scaleX(), 2, 1e-9);
}

TEST_F(ArtLoader, LayersAnimateApartAndStackInDocumentOrder) {
  rt::loadSvgFile(fixture("timeline.svg"));
  auto face = lib().create("Face");
  EXPECT_EQ(face->totalFrames(), 4);
  auto head = face->getChildByName("_head");
  ASSERT_TRUE(head);
  ASSERT_TRUE(face->getChildByName("_eyes"));
  // Only the relative order is checked, since the layers' document order decides which is in front
  // and not a fixed index.
  EXPECT_LT(face->getChildIndex(head.get()), face->getChildIndex(face->getChildByName("_eyes").get()));
  face->gotoAndStop("blink");
  EXPECT_EQ(face->getChildByName("_head"), head) << "the body layer's last keyframe lasts to the end";
  // The jump swaps the content of one layer, eyes for lids, while the head in the other layer
  // stays the same object.
  EXPECT_FALSE(face->getChildByName("_eyes"));
  auto lids = face->getChildByName("_lids");
  ASSERT_TRUE(lids);
  // The lids appear after the clip was built, yet they must still stand above the head as their
  // layer does.
  EXPECT_LT(face->getChildIndex(head.get()), face->getChildIndex(lids.get()));
  face->gotoAndStop(4);
  EXPECT_EQ(face->getChildByName("_lids"), lids);
}

TEST_F(ArtLoader, InstancesStartStoppedWhereDataStartSays) {
  rt::loadSvgFile(fixture("timeline.svg"));
  auto pair = lib().create("Pair");
  auto left = pair->child<rt::MovieClip>("_left");
  auto right = pair->child<rt::MovieClip>("_right");
  ASSERT_TRUE(left && right);
  // No advanceFrame call comes before these checks, so the start frames 2 and 3 must have been
  // applied while the parent was being created.
  EXPECT_EQ(left->currentFrame(), 2);
  EXPECT_EQ(right->currentFrame(), 3);
  EXPECT_FALSE(right->isPlaying());
}

TEST_F(ArtLoader, TextElementsBecomeTextFields) {
  rt::loadSvgFile(fixture("timeline.svg"));
  auto labels = lib().create("Labels");
  // The third field has no name the test can look up, so its index is used further down; this
  // count guards that access.
  ASSERT_EQ(labels->numChildren(), 3);
  auto label = labels->child<rt::TextField>("_labelTXT");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Hello world");
  EXPECT_EQ(label->x(), 10);
  EXPECT_EQ(label->y(), 20);
  EXPECT_EQ(label->boxWidth(), 120);
  EXPECT_EQ(label->boxHeight(), 24);
  EXPECT_EQ(label->type(), rt::TextFieldType::Dynamic);
  EXPECT_EQ(label->autoSize(), rt::AutoSize::None);
  // The reference points into the label, which the local shared pointer keeps alive for the checks
  // that follow.
  const rt::TextFormat& f = label->defaultTextFormat();
  EXPECT_EQ(f.font, "Quicksand");
  EXPECT_EQ(f.size, 16);
  EXPECT_TRUE(f.bold);
  EXPECT_EQ(f.color, 0x5A3A31u);
  EXPECT_EQ(f.align, rt::TextAlign::Center);

  auto input = labels->child<rt::TextField>("_nameTXT");
  ASSERT_TRUE(input);
  EXPECT_EQ(input->type(), rt::TextFieldType::Input);
  EXPECT_TRUE(input->wordWrap());
  EXPECT_TRUE(input->multiline());
  // The two lines of the text element arrive as one string joined by a newline, which is why the
  // field is also expected to be multiline.
  EXPECT_EQ(input->text(), "first\nsecond");
  EXPECT_EQ(input->defaultTextFormat().size, 12);
  EXPECT_EQ(input->defaultTextFormat().color, 0xFF0000u);

  // The cast gives null for a child of another type, so the assertion covers both the kind of
  // child and its place in the order.
  auto plain = std::dynamic_pointer_cast<rt::TextField>(labels->getChildAt(2));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->text(), "Static");
  EXPECT_FALSE(plain->mouseEnabled()) << "static text never takes the pointer";
  EXPECT_TRUE(plain->defaultTextFormat().italic);
  EXPECT_EQ(plain->autoSize(), rt::AutoSize::Left);
}

TEST_F(ArtLoader, GroupsMoveShapesOrBecomeClips) {
  rt::loadSvgFile(fixture("timeline.svg"));
  auto groups = lib().create("Groups");
  ASSERT_EQ(groups->numChildren(), 3) << "merged shapes, the named clip, the faded group; display=none skipped";
  const auto* g = groups->getChildAt(0)->graphicsIfAny();
  // graphicsIfAny() returns a pointer, so it is checked before paths() is read through it.
  ASSERT_TRUE(g);
  const auto& paths = g->paths();
  ASSERT_EQ(paths.size(), 2u) << "consecutive shapes share one Shape";
  // The x of 100 shows that the group's move is already in the path's coordinates: shapes merged
  // into one Shape have no position of their own to carry it. The 6-wide stroke checked below is
  // not part of fillBounds, which stays at 30 by 30.
  EXPECT_EQ(paths[0].fillBounds, (rt::Rect{100, 0, 30, 30}));
  ASSERT_TRUE(paths[0].line);
  EXPECT_NEAR(paths[0].line->thickness, 6, 1e-9) << "stroke width scales with the transform";
  EXPECT_EQ(paths[0].line->cap, rt::LineCap::Butt);
  // Both fills are optional, so they are asserted before the winding rule is read through them.
  ASSERT_TRUE(paths[0].fill && paths[1].fill);
  EXPECT_FALSE(paths[0].fill->evenOdd) << "non-zero is SVG's default";
  EXPECT_TRUE(paths[1].fill->evenOdd);
  EXPECT_EQ(paths[1].fillBounds, (rt::Rect{100, 0, 5, 5}));

  auto clip = groups->child<rt::MovieClip>("_clip");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->x(), 5, 1e-9);
  EXPECT_NEAR(clip->y(), 6, 1e-9);
  EXPECT_NEAR(clip->rotation(), 30, 1e-9);
  EXPECT_NEAR(clip->alpha(), 0.5, 1e-9);
  EXPECT_EQ(clip->numChildren(), 1);
  auto faded = std::dynamic_pointer_cast<rt::MovieClip>(groups->getChildAt(2));
  ASSERT_TRUE(faded) << "a faded group is a clip, so its opacity applies to it as a whole";
  EXPECT_NEAR(faded->alpha(), 0.25, 1e-9);
}

TEST_F(ArtLoader, GradientsMapToShapeSpace) {
  rt::loadSvgFile(fixture("gradients.svg"));
  auto swatches = lib().create("Swatches");
  const auto& paths = swatches->getChildAt(0)->graphicsIfAny()->paths();
  ASSERT_EQ(paths.size(), 3u);
  // Points are compared by distance after going through the gradient's matrix. The tests thus fix
  // where the gradient lands in the shape and leave open how the loader splits the work between
  // points and matrix.
  auto near = [](rt::Point a, rt::Point b) { return (a - b).length() < 1e-9; };

  // objectBoundingBox: the unit square of the gradient is the rectangle's box.
  const auto& fade = *paths[0].fill->gradient;
  EXPECT_EQ(fade.type, rt::Gradient::Type::Linear);
  // The box starts at (10, 20) and measures 100 by 50. Unit point (0, 0) lands on (10, 20), (1, 0)
  // on (110, 20), and (1, 1) on (10 + 100, 20 + 50) = (110, 70). The last check is the one that
  // catches a wrong vertical scale, since the gradient line itself is level.
  EXPECT_TRUE(near(fade.matrix.apply(fade.p0), {10, 20}));
  EXPECT_TRUE(near(fade.matrix.apply(fade.p1), {110, 20}));
  EXPECT_TRUE(near(fade.matrix.apply({1, 1}), {110, 70}));
  ASSERT_EQ(fade.stops.size(), 2u);
  EXPECT_EQ(fade.stops[1].rgb, 0x0000FFu);
  EXPECT_EQ(fade.stops[1].offset, 1);
  EXPECT_EQ(fade.stops[1].alpha, 0.5);

  // userSpaceOnUse with stops inherited through href; the element's transform still applies.
  const auto& user = *paths[1].fill->gradient;
  EXPECT_EQ(user.spread, rt::Gradient::Spread::Reflect);
  EXPECT_EQ(user.stops.size(), 2u);
  EXPECT_TRUE(near(user.matrix.apply(user.p1), {5, 15}));

  // Radial with a focal point and a gradientTransform inside the box; offsets never go back.
  const auto& glow = *paths[2].fill->gradient;
  EXPECT_EQ(glow.type, rt::Gradient::Type::Radial);
  // Centre and focus end up 10 units apart on the shape, while the radius below keeps its unit-box
  // value of 0.5: the matrix carries the scale, and multiplying the radius as well would apply it
  // twice.
  EXPECT_TRUE(near(glow.matrix.apply(glow.center), {50, 50}));
  EXPECT_TRUE(near(glow.matrix.apply(glow.focal), {50, 40}));
  EXPECT_EQ(glow.radius, 0.5);
  ASSERT_EQ(glow.stops.size(), 2u);
  EXPECT_EQ(glow.stops[1].offset, 0.3);
  EXPECT_EQ(glow.stops[0].alpha, 0.5) << "fill-opacity scales the stops";
}

TEST_F(ArtLoader, ReferencesCrossFilesAndHonourClassesRegisteredLater) {
  rt::loadArtLibrary(fixture("library"));
  struct Prop : rt::MovieClip {};
  // Registration comes after loading but before create(). The class must therefore be looked up
  // when the instance is made; binding it during loading would yield a plain MovieClip and a null
  // _prop.
  lib().registerClass<Prop>("Prop");
  auto scene = lib().create("Scene");
  auto prop = scene->child<Prop>("_prop");
  ASSERT_TRUE(prop) << "the class registered after loading makes the instance";
  // The instance of the custom class still receives the symbol's artwork as its child.
  EXPECT_EQ(prop->numChildren(), 1);
}

TEST_F(ArtLoader, LaterLoadsAreCheckedAgainstEarlierOnes) {
  const char* prop = R"(<svg><g id="Prop"><rect width="1" height="1"/></g></svg>)";
  rt::loadSvgString(prop, "props.svg");
  rt::loadSvgString(prop, "props.svg");  // reloading a file replaces its symbols
  rt::loadSvgString(R"(<svg><g id="Scene"><use href="#Prop"/></g></svg>)", "scene.svg");
  // A try block is used instead of EXPECT_THROW because the text of the error matters too.
  // ADD_FAILURE marks the test as failed when the load returns normally.
  try {
    rt::loadSvgString(prop, "other.svg");
    ADD_FAILURE() << "a second file defined Prop";
  } catch (const rt::AssetError& e) {
    EXPECT_STREQ(e.what(), "other.svg:1: symbol 'Prop' is already defined in props.svg");
  }
  try {
    // Using the name props.svg again makes this a permitted replacement of Prop, so the cycle is
    // the one thing left to refuse. The Scene loaded earlier already uses Prop, and the new Prop
    // uses Scene, which closes the loop across two files.
    rt::loadSvgString(R"(<svg><g id="Prop"><use href="#Scene"/></g></svg>)", "props.svg");
    ADD_FAILURE() << "a cycle through an earlier file was accepted";
  } catch (const rt::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("symbol contains itself: Prop -> Scene -> Prop"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(lib().create("Prop")->numChildren(), 1) << "a failed load registers nothing";
}

TEST_F(ArtLoader, BrokenArtworkIsRefusedNamingFileSymbolAndElement) {
  struct BadCase {
    const char* svg;
    const char* message;  // the whole message, or a part of it
  };
  const BadCase cases[] = {
      {"<svg>\n<g id=\"A\">\n  <path d=\"M0 0 L1\"/>\n</g></svg>",
       "broken.svg:3: symbol 'A', <path>: bad path data: expected a number at character 8 (end of text)"},
      {"<svg><defs>\n<g id=\"A\">\n<g data-frame=\"1\">\n<use href=\"#Missing\" "
       "data-name=\"_x\"/></g></g></defs></svg>",
       "broken.svg:4: symbol 'A', <use data-name=\"_x\">: unknown symbol 'Missing'"},
      {"<svg>\n<g id=\"A\"><use href=\"#B\"/></g>\n<g id=\"B\"><g data-name=\"_in\"><use href=\"#A\"/></g></g></svg>",
       "broken.svg:3: symbol 'B', <use href=\"#A\">: symbol contains itself: A -> B -> A"},
      {"<svg><g id=\"A\"><use href=\"#A\"/></g></svg>", "symbol contains itself: A -> A"},
      {"<svg>\n<g id=\"A\">\n</svg>", "broken.svg:3: bad XML: "},
      {"<svg><g id=\"A\"><image href=\"x.png\"/></g></svg>",
       "broken.svg:1: symbol 'A', <image href=\"x.png\">: unsupported element"},
      {"<svg><g id=\"A\"><rect width=\"2\" height=\"2\" fill=\"blu\"/></g></svg>",
       "<rect>: fill: unknown colour 'blu'"},
      {"<svg><g id=\"A\"><rect width=\"1e99\" height=\"2\"/></g></svg>", "<rect>: width: number out of range"},
      {"<svg><g id=\"A\"><circle r=\"2\" transform=\"spin(3)\"/></g></svg>", "transform: unknown transform function"},
      {"<svg><g id=\"A\"><circle r=\"2\" fill=\"url(#nope)\"/></g></svg>", "<circle>: unknown gradient '#nope'"},
      {"<svg><g id=\"A\"><g data-frame=\"1\"/><g data-frame=\"1\"/></g></svg>", "frame 1 appears twice in one layer"},
      {"<svg><g id=\"A\"><g data-frame=\"0\"/></g></svg>", "data-frame must be a whole number from 1"},
      {"<svg><g id=\"A\"><g data-frame=\"1\"><g data-frame=\"2\"/></g></g></svg>", "a frame group must stand directly"},
      {"<svg><g id=\"A\"><g data-layer=\"x\"><rect/></g></g></svg>", "a layer holds only frame groups"},
      {"<svg><g id=\"A\"><g data-frame=\"1\" data-action=\"halt\"/></g></svg>", "data-action must be \"stop\""},
      {"<svg><g id=\"B\"/><g id=\"A\"><use href=\"#B\" data-start=\"intro\"/></g></svg>",
       "symbol 'A', <use href=\"#B\">: data-start label 'intro' is not a label of 'B'"},
      {"<svg><g id=\"B\"/><g id=\"A\"><use href=\"#B\" data-start=\"2\"/></g></svg>",
       "data-start frame 2 is not a frame"},
      {"<svg><g id=\"A\"><use href=\"other.svg#B\"/></g></svg>", "href must name a symbol of the library"},
      {"<svg><g id=\"A\"><text data-field=\"dynamic\">x</text></g></svg>",
       "a text field needs data-width and data-height"},
      {"<svg><g id=\"A\"><text data-field=\"static\">x</text></g></svg>", "data-field must be"},
      {"<svg><g id=\"A\"><style>rect{fill:red}</style></g></svg>", "style sheets are not supported"},
      {"<svg><g id=\"A\"/><g id=\"A\"/></svg>", "symbol id 'A' is used twice in this file"},
      {"<html><g id=\"A\"/></html>", "broken.svg:1: <html>: the root element must be <svg>"},
      {"", "broken.svg:1: bad XML: "},
  };
  for (const auto& c : cases) {
    // Clearing per row makes the has("A") check below speak of this row alone, and keeps a B from
    // another row from satisfying a reference.
    lib().clear();
    try {
      rt::loadSvgString(c.svg, "broken.svg");
      ADD_FAILURE() << "accepted: " << c.svg;
    } catch (const rt::AssetError& e) {
      // A substring search serves both kinds of row, those with the full message and those with a
      // fragment.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << "got: " << e.what();
    }
    // Loading is all or nothing: A must be missing even where the error is reported in another
    // symbol, as in the cycle between A and B.
    EXPECT_FALSE(lib().has("A")) << c.svg;
  }
}

TEST_F(ArtLoader, RunawayArtworkIsAnErrorNotACrash) {
  std::string deep = "<svg><g id=\"A\">";
  // A named group becomes a clip of its own, so this describes 200 clips nested in one another.
  // The loader has to refuse such depth with an exception, as code that descends one call per
  // level would otherwise use up stack with the depth of the file.
  for (int i = 0; i < 200; ++i) deep += "<g data-name=\"n\">";
  for (int i = 0; i < 200; ++i) deep += "</g>";
  deep += "</g></svg>";
  EXPECT_THROW(rt::loadSvgString(deep, "deep.svg"), rt::AssetError);

  // Six levels of ten uses each would make a million objects per instance.
  std::string wide = "<svg><g id=\"S0\"><rect width=\"1\" height=\"1\"/></g>";
  // S0 holds one rectangle and each further level uses the one below ten times, so a file with
  // only 60 uses grows tenfold per level. S4 contains 10,000 copies of S0, about 21,000 objects
  // with their shapes and the clips between. S5 contains 100,000 copies before anything else is
  // counted, which is why the error names S5 and not S6.
  for (int level = 1; level <= 6; ++level) {
    wide += "<g id=\"S" + std::to_string(level) + "\">";
    for (int i = 0; i < 10; ++i) wide += "<use href=\"#S" + std::to_string(level - 1) + "\"/>";
    wide += "</g>";
  }
  wide += "</svg>";
  try {
    rt::loadSvgString(wide, "wide.svg");
    ADD_FAILURE() << "a million-object symbol was accepted";
  } catch (const rt::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("symbol 'S5' would be made of more than 100000 display objects"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(ArtLoader, TheArtistsWorkedExampleLoadsAsItSays) {
  // If the file cannot be opened, the string stays empty, the search for the fence finds nothing
  // and the assertion below ends the test with its message.
  std::ifstream in(SNIP_SOURCE_DIR "/assets/README.md");
  std::stringstream text;
  text << in.rdbuf();
  std::string readme = text.str();
  size_t start = readme.find("```svg\n");
  ASSERT_NE(start, std::string::npos) << "assets/README.md has no svg example";
  // Skips the opening fence itself: three backticks, the letters svg and the newline make 7
  // characters.
  start += 7;
  // Searching from start finds the fence that closes this example and not one earlier in the text.
  // The newline before it is left out of the extracted SVG.
  size_t end = readme.find("\n```", start);
  ASSERT_NE(end, std::string::npos);
  rt::loadSvgString(readme.substr(start, end - start), "README.md");

  auto badge = lib().create("Example_Badge");
  EXPECT_EQ(badge->totalFrames(), 10);
  EXPECT_EQ(badge->frameOfLabel("hidden"), 1);
  EXPECT_EQ(badge->frameOfLabel("shown"), 10);
  auto label = badge->child<rt::TextField>("_labelTXT");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Well done!");
  auto star = badge->getChildByName("_star");
  ASSERT_TRUE(star);
  EXPECT_EQ(star->x(), -80);
  EXPECT_EQ(star->alpha(), 0);
  // A direct jump must give the tween's end state without the frames between being played, and on
  // the same star instance.
  badge->gotoAndStop(10);
  EXPECT_EQ(badge->getChildByName("_star"), star);
  EXPECT_NEAR(star->x(), 60, 1e-9);
  EXPECT_NEAR(star->rotation(), 20, 1e-9);
  EXPECT_NEAR(star->scaleX(), 1.5, 1e-9);
  EXPECT_EQ(star->alpha(), 1);
  // The same end is now reached by playing: 9 ticks from frame 1 lead to frame 10, where the clip
  // must have stopped by itself.
  badge->gotoAndPlay(1);
  for (int i = 0; i < 9; ++i) badge->advanceFrame();
  EXPECT_EQ(badge->currentFrame(), 10);
  EXPECT_FALSE(badge->isPlaying());
}

TEST_F(ArtLoader, EmptyPartsAreFine) {
  struct EmptyCase {
    const char* symbol;
    int frames, children;
  };
  // The third row has content for frame 3 alone and still counts 3 frames, so the highest frame
  // number sets the length. In the fourth, an empty path, a lone move and shapes without area add
  // no child at all, not even an empty Shape. In the last, an unfilled path and an empty text give
  // one child between them.
  const EmptyCase cases[] = {
      {"<g id=\"A\"/>", 1, 0},
      {"<g id=\"A\"><g data-layer=\"x\"/></g>", 1, 0},
      {"<g id=\"A\"><g data-layer=\"x\"/><g data-frame=\"3\"/></g>", 3, 0},
      {"<g id=\"A\"><path d=\"\"/><path d=\"M5 5\"/><rect width=\"0\" height=\"4\"/><circle r=\"0\"/></g>", 1, 0},
      {"<g id=\"A\"><path d=\"M0 0h4\" fill=\"none\"/><text/></g>", 1, 1},
  };
  for (const auto& c : cases) {
    lib().clear();
    // A row passes if loading raises no error and the counts match, so an AssetError thrown here
    // would fail the test as an uncaught exception.
    rt::loadSvgString(std::string("<svg>") + c.symbol + "</svg>", "empty.svg");
    auto a = lib().create("A");
    EXPECT_EQ(a->totalFrames(), c.frames) << c.symbol;
    EXPECT_EQ(a->numChildren(), c.children) << c.symbol;
  }
}

TEST_F(ArtLoader, EditorExtrasAreIgnored) {
  // Elements with an editor's prefix and descriptive ones such as title and metadata are passed
  // over, in contrast to an unknown plain SVG element like image, which the loader refuses. A
  // group marked as an editor layer has an id but must not become a symbol through it.
  rt::loadSvgString(R"(<svg xmlns:inkscape="x" xmlns:sodipodi="y">
      <sodipodi:namedview/>
      <metadata><rdf/></metadata>
      <g inkscape:groupmode="layer" id="layer1"><rect width="5" height="5"/></g>
      <g id="A"><title>A</title><desc>d</desc><inkscape:thing/><rect width="5" height="5"/></g>
    </svg>)",
                    "editor.svg");
  EXPECT_FALSE(lib().has("layer1")) << "an editor layer is not a symbol";
  // The single child is the rectangle; title, desc and the prefixed element leave nothing behind
  // in the clip.
  EXPECT_EQ(lib().create("A")->numChildren(), 1);
}

}  // namespace
