// SkinImages: skin files read once through the device image, PNG images decoded on first use.
#include "qmr/render/SkinImages.h"

#include "qmr/render/RenderImage.h"

#include <QMRCtrlTypes.h>
#include <qmr/frame/QSkinFile.h>
#include <qmr/frame/UnitFiles.h>
#include <qmr/text.h>

#include <cwctype>

namespace qmr::render {

// Hands out skin pictures by skin path and index, reading each skin file and decoding each picture
// on first request. Get calls Load, which remembers the exact path spelling, and Resolve, which
// finds or reads the file under a lowercased full path. m_resolved holds pointers into m_skins, so
// Clear empties both together. This class owns the images: callers get borrowed pointers that
// Clear or the destructor releases.
SkinImages::~SkinImages() {
    Clear();
}

void SkinImages::Clear() {
    for (auto& [path, skin] : m_skins)
        for (auto& [index, image] : skin.images)
            if (image != nullptr)
                image->Release();
    m_skins.clear();
    m_resolved.clear();
}

SkinImages::Skin& SkinImages::Load(const std::wstring& skinPath) {
    auto resolved = m_resolved.find(skinPath);
    if (resolved != m_resolved.end())
        return *resolved->second;
    Skin& skin = Resolve(skinPath);
    m_resolved.emplace(skinPath, &skin);
    return skin;
}

// Two spellings such as "Skin\A.dat" and "skin\a.dat" lead to the same key, so they share one
// parsed file and its images.
SkinImages::Skin& SkinImages::Resolve(const std::wstring& skinPath) {
    std::wstring unitPath = qmr::frame::BesideProgram(skinPath.c_str());
    std::wstring key;
    for (wchar_t c : unitPath)
        key.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))));
    auto found = m_skins.find(key);
    if (found != m_skins.end())
        return found->second;
    // The entry is stored before reading, so a failed skin stays with readable false and is not
    // read again until Clear.
    Skin& skin = m_skins[key];
    std::string bytes;
    DWORD error = 0;
    std::string why;
    if (!qmr::frame::ReadUnitFile(unitPath, bytes, error)) {
        OutputDebugStringW((L"[render] skin " + unitPath + L" not readable\r\n").c_str());
    } else if (!skin.file.Parse(std::move(bytes), why)) {
        OutputDebugStringW(
            (L"[render] skin " + unitPath + L" refused: " + qmr::WideFromUtf8(why) + L"\r\n").c_str());
    } else {
        skin.readable = true;
    }
    return skin;
}

RenderImage* SkinImages::Get(const std::wstring& skinPath, int index) {
    if (index < 0 || index == IMAGE_INDEX_NONE || skinPath.empty())
        return nullptr;
    Skin& skin = Load(skinPath);
    if (!skin.readable)
        return nullptr;
    auto known = skin.images.find(index);
    if (known != skin.images.end())
        return known->second;
    RenderImage* image = nullptr;
    const qmr::frame::QSkinFile& file = skin.file;
    if (static_cast<size_t>(index) < file.Count()) {
        image = RenderImage::FromImageBytes(file.Data(static_cast<size_t>(index)));
    }
    if (image != nullptr)
        image->Seal(); // skin images are never drawn into
    else
        OutputDebugStringW(
            (L"[render] skin " + skinPath + L" has no drawable image " + std::to_wstring(index) + L"\r\n")
                .c_str());
    // Null is stored too: a bad index is decoded and logged once.
    skin.images[index] = image;
    return image;
}

} // namespace qmr::render
