// Fontconfig keeps a few blocks of its font cache until the process ends;
// LeakSanitizer (in the sanitizer build) is told they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
