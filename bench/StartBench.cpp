// Start-up to the first screen, as one process: starts the host on the device given, loads both page
// plug-ins, turns the loop and draws the first frame. bench/instructions counts the whole process under
// callgrind, on a device that has started before (warm) and on a fresh copy (first start).
#include <qmr/host/Host.h>
#include <qmr/render/Renderer.h>

#include <qmr/device.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: start_bench DEVICE-DIR\n");
        return 2;
    }
    qmr::SetDeviceRoot(argv[1]);
    std::string error;
    int rc = 0;
    {
        qmr::host::Host host;
        if (host.Start(error) && host.LoadPage(L"\\Windows\\OptionDeck.dll", error) &&
            host.LoadPage(L"\\Windows\\HintStrip.dll", error)) {
            host.Turn();
            qmr::render::Renderer renderer;
            renderer.DrawAll(host.DisplayLists());
            std::printf("first screen drawn, centre pixel %08x\n",
                        static_cast<unsigned>(renderer.Pixel(400, 240)));
        } else {
            std::fprintf(stderr, "start_bench: %s\n", error.c_str());
            rc = 1;
        }
        host.Stop();
    }
    return rc;
}
