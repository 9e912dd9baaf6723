// The mark of a loop over a surface's pixels, which the fuzz builds leave without their coverage probes.
#pragma once

// A fuzz build counts every branch a loop takes and traces every comparison it makes: in a pass over a
// window's pixels that is a probe per pixel, which tells the fuzzer nothing (every pass takes the same
// branches) and took most of the time of a drawn frame. Bounds and address checks stay.
#if defined(__clang__)
#define QEL_PIXEL_LOOP __attribute__((no_sanitize("coverage")))
#else
#define QEL_PIXEL_LOOP
#endif
