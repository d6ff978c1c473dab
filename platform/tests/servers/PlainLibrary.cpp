// A library with one plain export and no COM entry points, for the module and COM tests.
extern "C" __attribute__((visibility("default"))) int PlainValue() {
    return 42;
}
