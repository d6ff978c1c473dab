// Fuzz entry: a picture file's bytes through the logo loader's LoadLogoData, and what it hands back
// applied as the start-up logo. It hands back exactly the file, for any file it takes.
#include "ServerHarness.h"

#include "qmr/debuglog.h"
#include "qmr/unit/SimUnit.h"

#include <parsers/InternalLogoLoad.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "logo data fuzz: %s\n", what);
        std::abort();
    }
}

struct Loader {
    qmr::testing::TempDevice device;
    IInternalLogoLoad* loader = nullptr;
    Loader() {
        qmr::debuglog::EchoOff();
        Check(SUCCEEDED(qmr::testing::CreateParser(device, "InternalLogoLoad.dll", CLSID_InternalLogoLoad,
                                                   IID_IInternalLogoLoad, &loader)),
              "the loader could not be made");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Loader* logo = new Loader(); // kept to the process's end with its library
    logo->device.writeFile("Storagecard/CarLogos/MyLogo.bmp",
                           std::string(reinterpret_cast<const char*>(data), size));
    BYTE* out = nullptr;
    DWORD outSize = 0;
    const HRESULT hr = logo->loader->LoadLogoData(&out, L"\\Storagecard\\CarLogos\\MyLogo.bmp", &outSize);
    Check(SUCCEEDED(hr) == (size > 0), "an empty file was taken, or a small one refused");
    if (SUCCEEDED(hr)) {
        Check(out != nullptr && outSize == size && std::memcmp(out, data, size) == 0,
              "the data is not the file's bytes");
        Check(SUCCEEDED(logo->loader->ApplyLogoData(1, out, outSize)), "the data could not be applied");
    } else {
        Check(out == nullptr && outSize == 0, "a refusal handed out data");
    }
    delete[] out;
    qmr::unit::SimUnit::Instance().ClearCalls();
    qmr::debuglog::Clear();
    return 0;
}
