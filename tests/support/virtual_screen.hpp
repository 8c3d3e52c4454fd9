// Test fixture base: a fresh virtual platform and window module per test.
#pragma once

#include "platform/virtual_platform.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class VirtualScreenTest : public ::testing::Test {
  protected:
    void SetUp() override;
};

// Every cell different, so that a misplaced restore shows: the character of
// cell i is patternChar(i).
uint8_t patternChar(int cell);
void fillPattern();

// Every byte of the screen, for before-and-after comparisons.
std::vector<uint8_t> snapshot();

// Runs body and expects it to end the process with this status.
template <typename Body> void expectProcessEnd(Body body, int status) {
    try {
        body();
        ADD_FAILURE() << "the process did not end";
    } catch (const virtualPlatform::ProcessEnded& ended) {
        EXPECT_EQ(ended.status, status);
    }
}
