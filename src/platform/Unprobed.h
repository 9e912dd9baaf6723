// The mark of a function whose loop runs over bytes or pixels (a name lower-cased, a glyph blended, a row of
// a surface filled, blitted or converted), which the fuzz builds leave without their coverage probes.
#pragma once

// A fuzz build counts every branch a loop takes and traces every comparison it makes: in a pass over a
// name's bytes or a window's pixels that is a probe per byte, which tells the fuzzer nothing (every pass
// takes the same branches) and took most of the time of a drawn frame. Bounds and address checks stay.
#if defined(__clang__)
#define QEL_UNPROBED __attribute__((no_sanitize("coverage")))
#else
#define QEL_UNPROBED
#endif
