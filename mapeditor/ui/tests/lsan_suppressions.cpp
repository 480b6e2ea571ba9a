// Qt's font and session libraries keep a few allocations until the process ends; the leak
// checker of the sanitizer build is told to ignore those, not the editor's own. Weak, so a
// project-wide list takes its place.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
