// Default sanitizer options, linked into every program and test of the
// sanitizer build, so a test run by hand reports exactly as CI does.
// ASAN_OPTIONS / LSAN_OPTIONS / UBSAN_OPTIONS in the environment still win.

extern "C" {

const char* __asan_default_options() {
  return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:"
         "check_initialization_order=1:strict_init_order=1:detect_invalid_pointer_pairs=0";
}

// Only leaks inside the window system's libraries are suppressed (see the file).
const char* __lsan_default_options() {
  return "suppressions=" JVQ_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

}  // extern "C"
