// Default options of the sanitizer runtimes, linked into every program of a
// CHRONELLE_SANITIZE build so that ctest, whole-program runs and a program
// started by hand behave the same. ASAN_OPTIONS, UBSAN_OPTIONS and
// LSAN_OPTIONS set in the environment still take precedence.

extern "C" {

// strndup is not checked: libxkbcommon-x11 copies counted, unterminated names
// with it when the X11 platform starts, which strict string checks take for an
// overflow, so no program of this build could open a window on X11.
const char* __asan_default_options()
{
    return "detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:"
           "check_initialization_order=1:strict_init_order=1:strict_string_checks=1:"
           "intercept_strndup=0:detect_invalid_pointer_pairs=0:allocator_may_return_null=0";
}

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Leaks are reported for our code only: Qt and the system libraries below keep
// caches and singletons alive until exit on purpose. Nothing of ours is listed.
const char* __lsan_default_suppressions()
{
    return "leak:libQt6\n"
           "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libglib-2.0\n"
           "leak:libgobject-2.0\n"
           "leak:libgio-2.0\n"
           "leak:libdbus-1\n"
           "leak:libxcb\n"
           "leak:libX11\n"
           "leak:libxkbcommon\n"
           "leak:libEGL\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libGLdispatch\n"
           "leak:libatspi\n"
           "leak:libicu\n";
}

} // extern "C"
