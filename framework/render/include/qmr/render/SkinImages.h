// SkinImages: decoded skin images by (skin file, index), read once through the device image.
#pragma once

#include <windows.h>

#include <qmr/frame/QSkinFile.h>

#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace qmr::render {

class RenderImage;

class SkinImages {
public:
    SkinImages() = default;
    ~SkinImages();
    SkinImages(const SkinImages&) = delete;
    SkinImages& operator=(const SkinImages&) = delete;

    // Image index of a skin (a bare name is found beside the host program); null for IMAGE_INDEX_NONE,
    // a negative index, a missing or unreadable skin or image. Each failure writes one debug line.
    RenderImage* Get(const std::wstring& skinPath, int index);
    // Forgets every image (skins changed on the device).
    void Clear();

private:
    struct Skin {
        bool readable = false;
        qmr::frame::QSkinFile file;
        std::map<int, RenderImage*> images; // null: tried and refused
    };
    Skin& Load(const std::wstring& skinPath);
    Skin& Resolve(const std::wstring& skinPath);
    std::map<std::wstring, Skin> m_skins;               // by lower-case unit path
    std::unordered_map<std::wstring, Skin*> m_resolved; // by the path as pages give it
};

} // namespace qmr::render
