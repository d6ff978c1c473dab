// Fuzz target: unit.ini on arbitrary bytes; every setting reads (or falls back) and a change reads back.
#include "UnitState.h"

#include "qmr/debuglog.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qmr::debuglog::EchoOff();
    qmr::unit::UnitState state;
    state.Parse(std::string(reinterpret_cast<const char*>(data), size));
    // A few settings of each kind (every key would make a run slow without reading anything new).
    for (const char* key :
         {"comm.funcflags", "comm.status", "comm.uuid", "audio.max_volume", "audio.item5", "time.zone",
          "media.satradio_text", "wifi.0.name", "factory.count", "bt.version"}) {
        (void)state.Int(key);
        (void)state.Text(key);
        (void)state.Bytes(key, 16);
    }
    state.SetInt("audio.item5", 7);
    state.SetText("bt.version", L"v\u00E9 2");
    if (state.Int("audio.item5") != 7 || state.Text("bt.version") != L"v\u00E9 2")
        std::abort(); // a change to a setting does not read back
    qmr::debuglog::Clear();
    return 0;
}
