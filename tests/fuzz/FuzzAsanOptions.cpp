// Address checker settings of every libFuzzer program. Freed blocks wait in a
// quarantine of 64 MB instead of 256 MB before they are reused: far more than
// one input frees, so a use after free within an input is still caught, but a
// run no longer spends its first minute faulting in fresh pages for the
// quarantine. ASAN_OPTIONS set by the caller still win.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=64";
}
