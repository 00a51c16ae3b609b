// The one way a fuzz target reports a broken invariant: print what broke
// and abort, so libFuzzer saves the input as a crash artifact.  Unlike
// assert() it is never compiled out.
#pragma once

#include <cstdio>
#include <cstdlib>

#define NIMBREL_FUZZ_CHECK(condition, what)                                                      \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", __FILE__, __LINE__, what, \
                         #condition);                                                            \
            std::abort();                                                                        \
        }                                                                                        \
    } while (0)
