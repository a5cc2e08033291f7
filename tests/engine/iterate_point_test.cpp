#include <gtest/gtest.h>

#include "engine/fractal.h"

TEST(IteratePoint, Placeholder) { SUCCEED(); }
