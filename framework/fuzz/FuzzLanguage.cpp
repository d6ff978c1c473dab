// Fuzz target: the language file decoder and parser on arbitrary bytes.
#include "qmr/frame/LanguageFile.h"
#include "qmr/frame/UnitFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qmr::frame::LanguageFile file;
    file.Parse(qmr::frame::WideFromUtf16Le(std::string(reinterpret_cast<const char*>(data), size)));
    for (const auto& language : file.Languages())
        (void)file.Text(language, 1);
    return 0;
}
