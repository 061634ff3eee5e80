// The start of a test program that shows windows: GoogleTest reads its flags; listing the tests
// needs no window, running them is done inside the application object, after `setUp`.
#pragma once

#include "Seam.h"

#include <gtest/gtest.h>

#include <functional>

namespace seam {

inline int RunTests(int argc, char** argv, const std::function<void()>& setUp = {}) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    return WithApplication(argc, argv, [&setUp] {
        if (setUp) {
            setUp();
        }
        return RUN_ALL_TESTS();
    });
}

} // namespace seam
