#pragma once

#include <cstdio>
#include <cstdlib>

// A property of the code under test that an input broke: reported and turned into a crash, so
// that libFuzzer keeps the input as a finding (assert() would vanish in release builds).
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
