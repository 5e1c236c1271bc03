#pragma once
// Comparison of a drawn picture with a committed golden PNG, for every test that has one.
//
// A test states its tolerance; on a mismatch it fails, and the picture it drew, a diff
// picture (differing pixels red over a faded golden) and a line saying how much differs go
// to <build>/golden-failures/, under the golden's path below tests/. Tests never write
// their goldens: `ninja update-goldens` runs every test whose name contains "Golden" and
// copies what they drew over the goldens that no longer match, printing each one.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace golden {

/// How far a picture may be from its golden: a pixel differs when one of its channels is
/// off by more than `channel` (0-255), and at most `maxFraction` of the pixels may differ.
struct Tolerance {
  int channel;
  double maxFraction;
};

struct Difference {
  int differing = 0;  // pixels where some channel differs by more than the tolerance
  int largest = 0;    // the largest channel difference seen
  bool sameSize = true;
};

/// The largest difference of the four channels of two ARGB32 pixels (premultiplied, as stored).
inline int channelDifference(uint32_t pa, uint32_t pb) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(int((pa >> shift) & 0xFF) - int((pb >> shift) & 0xFF)));
  return worst;
}

inline uint32_t storedPixel(cairo_surface_t* s, int x, int y) {
  const unsigned char* d = cairo_image_surface_get_data(s);
  return *reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(s) + x * 4);
}

/// Compares two ARGB32 surfaces channel by channel.
inline Difference compareSurfaces(cairo_surface_t* a, cairo_surface_t* b, int tolerance) {
  Difference d;
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) {
    d.sameSize = false;
    return d;
  }
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int worst = channelDifference(storedPixel(a, x, y), storedPixel(b, x, y));
      d.largest = std::max(d.largest, worst);
      if (worst > tolerance) ++d.differing;
    }
  return d;
}

/// A PNG read into an ARGB32 surface (written with alpha or without, it compares the same);
/// null when the file is missing or unreadable. The caller destroys it.
inline cairo_surface_t* readPng(const std::filesystem::path& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return nullptr;
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(png),
                                                  cairo_image_surface_get_height(png));
  cairo_t* cr = cairo_create(s);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  return s;
}

/// Red where the pictures differ by more than `tolerance`, the golden faded elsewhere, so
/// the eye finds what moved. Both surfaces have the same size; the caller destroys it.
inline cairo_surface_t* diffPicture(cairo_surface_t* actual, cairo_surface_t* expected, int tolerance) {
  const int w = cairo_image_surface_get_width(actual), h = cairo_image_surface_get_height(actual);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(actual);
  cairo_surface_flush(expected);
  cairo_surface_flush(out);
  unsigned char* data = cairo_image_surface_get_data(out);
  const int stride = cairo_image_surface_get_stride(out);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = storedPixel(actual, x, y), e = storedPixel(expected, x, y);
      uint32_t p;
      if (channelDifference(a, e) > tolerance) {
        p = 0xFFFF0000;
      } else {
        const uint32_t grey = (((e >> 16) & 0xFF) + ((e >> 8) & 0xFF) + (e & 0xFF)) / 3;
        const uint32_t faded = 191 + grey / 4;
        p = 0xFF000000 | (faded << 16) | (faded << 8) | faded;
      }
      *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = p;
    }
  cairo_surface_mark_dirty(out);
  return out;
}

/// Where the goldens live: the tests folder of the source tree.
inline std::filesystem::path goldenFile(const std::string& relative) {
  return std::filesystem::path(SNIP_TEST_DIR) / relative;
}

/// <build>/golden-failures/<relative without .png>: the prefix of what a mismatch leaves.
inline std::filesystem::path failurePrefix(const std::string& relative) {
  std::filesystem::path p = std::filesystem::path(SNIP_BUILD_DIR) / "golden-failures" / relative;
  p.replace_extension();
  return p;
}

/// Checks the ARGB32 picture `actual` against the golden at `relative` (a path below
/// tests/, e.g. "game/golden/client1.png") within `tolerance`; on a mismatch or a missing
/// golden, fails the test and leaves the drawn picture, a diff picture and a note in
/// <build>/golden-failures/.
inline void expectMatches(cairo_surface_t* actual, const std::string& relative, Tolerance tolerance) {
  const std::filesystem::path golden = goldenFile(relative);
  const std::filesystem::path prefix = failurePrefix(relative);
  std::error_code ec;
  std::filesystem::remove(prefix.string() + ".actual.png", ec);
  std::filesystem::remove(prefix.string() + ".diff.png", ec);
  std::filesystem::remove(prefix.string() + ".txt", ec);

  cairo_surface_t* expected = readPng(golden);
  std::ostringstream what;
  Difference d;
  const int total = cairo_image_surface_get_width(actual) * cairo_image_surface_get_height(actual);
  if (!expected) {
    what << "no golden picture yet";
  } else {
    d = compareSurfaces(actual, expected, tolerance.channel);
    if (d.sameSize && d.differing <= tolerance.maxFraction * total) {
      cairo_surface_destroy(expected);
      return;
    }
    if (d.sameSize)
      what << d.differing << " of " << total << " pixels differ by more than " << tolerance.channel
           << " (largest channel difference " << d.largest << ", " << tolerance.maxFraction * total << " allowed)";
    else
      what << "the size differs";
  }

  std::filesystem::create_directories(prefix.parent_path(), ec);
  const std::string actualOut = prefix.string() + ".actual.png", diffOut = prefix.string() + ".diff.png";
  cairo_surface_write_to_png(actual, actualOut.c_str());
  std::string diffNote;
  if (expected && d.sameSize) {
    cairo_surface_t* diff = diffPicture(actual, expected, tolerance.channel);
    cairo_surface_write_to_png(diff, diffOut.c_str());
    cairo_surface_destroy(diff);
    diffNote = ", diff: " + diffOut;
  }
  if (expected) cairo_surface_destroy(expected);
  std::ofstream(prefix.string() + ".txt") << what.str() << '\n';
  ADD_FAILURE() << relative << ": " << what.str() << "; drawn: " << actualOut << diffNote
                << "\n(if the change is meant: ninja update-goldens, then look at the pictures before committing)";
}

}  // namespace golden
