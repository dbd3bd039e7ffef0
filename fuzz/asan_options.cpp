// The address sanitizer's defaults for the fuzz targets. Freed memory is
// held back to catch late uses; 256 MB of it (the default) would be most of
// a target's memory. 32 MB still spans many thousands of inputs.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }
