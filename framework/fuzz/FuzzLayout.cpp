// Fuzz target: the layout XML reader on arbitrary bytes.
#include "qmr/frame/LayoutReader.h"
#include "qmr/debuglog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qmr::frame::CtrlRecords records;
    qmr::frame::ParseLayout(reinterpret_cast<const char*>(data), size, L"fuzz.xml", records);
    for (const auto& r : records) // touch every counted field so a wrong count shows under the sanitizers
        for (int i = 0; i < r->byImageCount; ++i)
            (void)wcslen(r->pszImageParams[i]);
    qmr::debuglog::Clear();
    return 0;
}
