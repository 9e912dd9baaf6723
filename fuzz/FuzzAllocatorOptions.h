// What the sanitizer does for every allocation, set for the fuzz targets whose every input makes and frees a
// few megabytes (actors, effects, windows, maps and their textures). Include it in one file of the target.
// - A quarantine of 16 MB in place of 256: the default kept each input on fresh pages, and the page faults
//   took a third of the time. A use after free within an input, or of the state kept between inputs, is
//   still caught well inside 16 MB.
// - Allocation and free stacks of 8 frames in place of 30: enough to place a fault's objects, and
//   recording the deeper stacks of every allocation took a twentieth of the time.
// - Free pages stay with the allocator: handing them back to the system every few seconds and faulting them
//   in again cost as much as the stacks. The process's memory stays bounded by what one input needs.
#pragma once

extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "quarantine_size_mb=16:malloc_context_size=8:allocator_release_to_os_interval_ms=-1";
}
