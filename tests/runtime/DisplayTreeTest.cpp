/*
 * Holds the place of the display tree tests and always passes.
 */
#include <gtest/gtest.h>

#include "runtime/display/Stage.h"

TEST(DisplayTree, Placeholder) { SUCCEED(); }
