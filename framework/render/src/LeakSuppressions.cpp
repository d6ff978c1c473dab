// Leak-checker suppressions for the sanitizer build: fontconfig keeps the patterns it matched for the
// life of the process, and SDL's video drivers keep theirs (their D-Bus connection too); none is ours to
// free.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libSDL2\nleak:libdbus-1.so\n";
}
