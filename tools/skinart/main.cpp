// skinart: builds the device's skins from their art descriptions.
//   skinart skin ART OUT.QSkin        every image of the description, packed by index
//   skinart png ART INDEX OUT.png     one image, to look at
#include "ArtScript.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Returns false only when the file can't be opened; an empty file succeeds and leaves bytes empty.
bool ReadFile(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Stream-buffer iterators copy raw bytes, whitespace included, which formatted extraction
    // would skip.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Flushing before the result is taken lets a failure still sitting in the buffer, such as a
    // full disk, come back as false; the stream's destructor would drop it silently.
    return out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
}

// Hands back the exit status, so main can report and leave in a single return.
int Fail(const std::string& why) {
    std::fprintf(stderr, "skinart: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string verb = argc > 1 ? argv[1] : "";
    std::string source, error;
    // argc counts the program name too, so skin with its two operands makes 4. A wrong verb or
    // count falls through to the usage text.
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
            // The loop runs to the end, so if two images shared an index the later one would be
            // used.
            for (const auto& image : script.Images())
                if (image.index == index)
                    found = &image;
            if (found == nullptr)
                return Fail(std::string("no image ") + argv[3]);
            if (!script.Render(*found, out, error))
                return Fail(error);
        }
        // The output path comes last for both verbs: argv[3] for skin, argv[4] for png. Opening it
        // truncates, so this waits until the bytes are complete and a failed build leaves an
        // earlier output intact.
        if (!WriteFile(argv[argc - 1], out))
            return Fail(std::string("cannot write ") + argv[argc - 1]);
        return 0;
    }
    std::fprintf(stderr, "usage: skinart skin ART OUT.QSkin\n"
                         "       skinart png ART INDEX OUT.png\n");
    return 1;
}
