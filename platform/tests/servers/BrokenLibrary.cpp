// A library that needs a function nobody exports, so loading it must fail.
extern "C" int QmrFunctionNobodyExports();
extern "C" __attribute__((visibility("default"))) int CallsTheMissingFunction() {
    return QmrFunctionNobodyExports();
}
