// Test fixture base: a fresh virtual platform and window module per test.
#pragma once

#include "platform/virtual_platform.hpp"

#include <gtest/gtest.h>

class VirtualScreenTest : public ::testing::Test {
  protected:
    void SetUp() override;
};

// Runs body and expects it to end the process with this status.
template <typename Body> void expectProcessEnd(Body body, int status) {
    try {
        body();
        ADD_FAILURE() << "the process did not end";
    } catch (const virtualPlatform::ProcessEnded& ended) {
        EXPECT_EQ(ended.status, status);
    }
}
