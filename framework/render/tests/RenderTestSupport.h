// Render test helpers: a device with a skin of solid-colour images, a shown page, and pixel probes.
#pragma once

#include "FrameTestSupport.h"

#include <QMRCtrlCmd.h>
#include <QMRCtrlTypes.h>

#include "qmr/render/Renderer.h"
#include "qmr/testing/TempDevice.h"

#include <qmr/frame/QSkinFile.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rendertest {

struct SolidImage {
    int width;
    int height;
    uint32_t rgb; // 0xRRGGBB
};

inline cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

inline std::string SolidPng(const SolidImage& image) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, ((image.rgb >> 16) & 0xFF) / 255.0, ((image.rgb >> 8) & 0xFF) / 255.0,
                         (image.rgb & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, AppendPng, &png);
    cairo_surface_destroy(surface);
    return png;
}

// Writes \Windows\<name> holding the images in order.
inline void WriteSkin(const qmr::testing::TempDevice& device, const std::string& name,
                      const std::vector<SolidImage>& images) {
    std::vector<std::pair<std::string, std::string>> named;
    for (size_t i = 0; i < images.size(); ++i)
        named.emplace_back("img" + std::to_string(i), SolidPng(images[i]));
    std::string bytes, why;
    ASSERT_TRUE(qmr::frame::QSkinFile::Pack(named, bytes, why)) << why;
    device.writeFile("Windows/" + name, bytes);
}

// 0xRRGGBB of the frame's background.
inline uint32_t BackgroundRgb() {
    return ((qmr::render::kBackground & 0xFF) << 16) | (qmr::render::kBackground & 0xFF00) |
           ((qmr::render::kBackground >> 16) & 0xFF);
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // right/bottom exclusive
    bool empty() const { return right < 0; }
};

// The box of pixels that differ from a base colour (the background by default) inside an area.
inline Box Ink(const qmr::render::Renderer& r, RECT area, uint32_t base = BackgroundRgb()) {
    Box b;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (r.Pixel(x, y) != base) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

// A shown page with a control host whose display list the renderer draws.
struct Scene {
    qmr::testing::TempDevice device;
    frametest::TestCtrlHost host;
    frametest::TestPage page;
    std::vector<const std::vector<IQMRCtrlBase*>*> layers{&host.ctrls};

    Scene() {
        page.AddInterfacePointer(&host, 0);
        page.ShowPage(1);
    }
    ~Scene() { page.ClearInterfacePointer(0); }

    IQMRCtrlBase* Make(GUID type, UINT id, RECT rect, std::vector<int> images = {},
                       const wchar_t* skin = L"T.QSkin") {
        IQMRCtrlBase* ctrl = nullptr;
        std::vector<int> list = std::move(images);
        page.CreateCtrl(page.m_nPageId, 0, nullptr, nullptr, nullptr, &ctrl, type, id, &rect,
                        const_cast<wchar_t*>(skin), list);
        EXPECT_NE(ctrl, nullptr);
        return ctrl;
    }
};

} // namespace rendertest
