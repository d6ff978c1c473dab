// Fuzz target: the skin file reader on arbitrary bytes.
#include "qmr/frame/QSkinFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qmr::frame::QSkinFile skin;
    std::string why;
    if (skin.Parse(std::string(reinterpret_cast<const char*>(data), size), why)) {
        size_t sum = 0;
        for (size_t i = 0; i < skin.Count(); ++i) // every image's bytes must lie inside the file
            for (char c : skin.Data(i))
                sum += static_cast<unsigned char>(c);
        (void)sum;
    }
    return 0;
}
