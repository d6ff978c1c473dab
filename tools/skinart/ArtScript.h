// ArtScript: a readable description of a skin's images (shapes, colours, icons) drawn to PNG.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace skinart {

// One drawing step: the verb and its words as written.
struct Op {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

struct ArtImage {
    int index = 0;
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Op> ops; // styles already expanded
};

class ArtScript {
public:
    // Reads the description; false with "FILE:LINE: reason".
    bool Parse(const std::string& text, const std::string& fileName, std::string& error);
    // Draws every image and packs them by index (gaps become 1x1 transparent images); false with a reason.
    bool Build(std::string& skinBytes, std::string& error) const;
    // Draws one image as PNG bytes.
    bool Render(const ArtImage& image, std::string& png, std::string& error) const;

    const std::string& SkinName() const { return m_skin; }
    const std::vector<ArtImage>& Images() const { return m_images; }

private:
    std::string m_file;
    std::string m_skin;
    std::map<std::string, unsigned> m_colors; // name -> 0xAARRGGBB
    std::map<std::string, std::vector<Op>> m_styles;
    std::vector<ArtImage> m_images;
    friend class Painter;
};

} // namespace skinart
