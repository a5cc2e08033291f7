#include <gtest/gtest.h>

#include "platform/color.h"

TEST(ColorRule, RedKeepsLowByte) { EXPECT_EQ(PixelFromColor(255), 0x00FF0000u); }
