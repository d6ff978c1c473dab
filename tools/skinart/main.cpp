// skinart: builds the device's skins from their art descriptions and its language files from UTF-8 text.
//   skinart skin ART OUT.QSkin        every image of the description, packed by index
//   skinart png ART INDEX OUT.png     one image, to look at
//   skinart lng TEXT OUT.lng          "[Language]" sections of "N=text" lines -> UTF-16LE with a mark
#include "ArtScript.h"

#include <qmr/text.h>
#include <qmr/utf16.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

bool ReadFile(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "skinart: %s\n", why.c_str());
    return 1;
}

// Checks the language text (sections, numbered lines, comments) so a typo fails the build.
bool CheckLanguageText(const std::string& text, const char* file, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool inSection = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            if (line.back() != ']' || line.size() < 3) {
                error = std::string(file) + ":" + std::to_string(lineNo) + ": bad section line";
                return false;
            }
            inSection = true;
            continue;
        }
        size_t eq = line.find('=');
        bool digits = eq != std::string::npos && eq > 0 && eq <= 6;
        for (size_t i = 0; digits && i < eq; ++i)
            digits = line[i] >= '0' && line[i] <= '9';
        if (!digits || !inSection) {
            error = std::string(file) + ":" + std::to_string(lineNo) + ": expected N=text inside a [Language] section";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string verb = argc > 1 ? argv[1] : "";
    std::string source, error;
    if ((verb == "skin" && argc == 4) || (verb == "png" && argc == 5)) {
        if (!ReadFile(argv[2], source))
            return Fail(std::string("cannot read ") + argv[2]);
        skinart::ArtScript script;
        if (!script.Parse(source, argv[2], error))
            return Fail(error);
        std::string out;
        if (verb == "skin") {
            if (!script.Build(out, error))
                return Fail(error);
        } else {
            int index = std::atoi(argv[3]);
            const skinart::ArtImage* found = nullptr;
            for (const auto& image : script.Images())
                if (image.index == index)
                    found = &image;
            if (found == nullptr)
                return Fail(std::string("no image ") + argv[3]);
            if (!script.Render(*found, out, error))
                return Fail(error);
        }
        if (!WriteFile(argv[argc - 1], out))
            return Fail(std::string("cannot write ") + argv[argc - 1]);
        return 0;
    }
    if (verb == "lng" && argc == 4) {
        if (!ReadFile(argv[2], source))
            return Fail(std::string("cannot read ") + argv[2]);
        if (!CheckLanguageText(source, argv[2], error))
            return Fail(error);
        std::wstring wide = qmr::WideFromUtf8(source);
        std::vector<uint8_t> bytes = qmr::EncodeUtf16Le(wide, qmr::Utf16Bom::With);
        if (!WriteFile(argv[3], std::string(bytes.begin(), bytes.end())))
            return Fail(std::string("cannot write ") + argv[3]);
        return 0;
    }
    std::fprintf(stderr, "usage: skinart skin ART OUT.QSkin\n"
                         "       skinart png ART INDEX OUT.png\n"
                         "       skinart lng TEXT OUT.lng\n");
    return 1;
}
