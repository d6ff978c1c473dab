// qskin: "qskin pack OUT.QSkin NAME=IMAGE ..." builds a skin in the order given; "qskin list SKIN" lists it;
// "qskin extract SKIN INDEX OUT" writes one image's bytes.
#include "qmr/frame/QSkinFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// Runs one command per start, chosen by the first argument, and exits with 0 on success, 1 when a
// file or image fails and 2 when the call is malformed. Files are held whole in memory: pack reads
// every image and lets QSkinFile::Pack accept the set before it opens the output, so a refused
// pack leaves an existing output file as it was. list and extract both go through Load. Messages
// go to stderr, which leaves stdout to the listing.
bool ReadFile(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The flush is part of the result: small data may still sit in the stream's buffer after write,
// and an error met later in the destructor would go unseen.
bool WriteFile(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
}

int Usage() {
    std::fprintf(stderr, "usage: qskin pack OUT.QSkin NAME=IMAGE...\n"
                         "       qskin list SKIN\n"
                         "       qskin extract SKIN INDEX OUT\n");
    return 2;
}

// Prints the reason itself, so a caller only has to return 1.
bool Load(const char* path, qmr::frame::QSkinFile& skin) {
    std::string bytes, why;
    if (!ReadFile(path, bytes)) {
        std::fprintf(stderr, "qskin: cannot read %s\n", path);
        return false;
    }
    if (!skin.Parse(std::move(bytes), why)) {
        std::fprintf(stderr, "qskin: %s: %s\n", path, why.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    // Every command needs argv[1] and argv[2], so this check must come before either is read.
    if (argc < 3)
        return Usage();
    std::string command = argv[1];
    if (command == "pack") {
        std::vector<std::pair<std::string, std::string>> images;
        for (int i = 3; i < argc; ++i) {
            // The first '=' splits the argument, so "a=b=c.png" names the image "a" and reads
            // "b=c.png". An argument starting with '=' has no name and is refused.
            const char* eq = std::strchr(argv[i], '=');
            if (!eq || eq == argv[i])
                return Usage();
            std::string bytes;
            if (!ReadFile(eq + 1, bytes)) {
                std::fprintf(stderr, "qskin: cannot read %s\n", eq + 1);
                return 1;
            }
            images.emplace_back(std::string(argv[i], static_cast<size_t>(eq - argv[i])), std::move(bytes));
        }
        std::string out, why;
        if (!qmr::frame::QSkinFile::Pack(images, out, why)) {
            std::fprintf(stderr, "qskin: %s\n", why.c_str());
            return 1;
        }
        if (!WriteFile(argv[2], out)) {
            std::fprintf(stderr, "qskin: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (command == "list" && argc == 3) {
        qmr::frame::QSkinFile skin;
        if (!Load(argv[2], skin))
            return 1;
        for (size_t i = 0; i < skin.Count(); ++i) {
            const auto& image = skin.At(i);
            // The first column is the zero-based index that extract expects.
            std::printf("%zu\t%s\t%s\t%ux%u\t%u bytes\n", i, image.name.c_str(),
                        image.format == qmr::frame::QSkinFile::kPng ? "png" : "bmp", image.width,
                        image.height, image.size);
        }
        return 0;
    }
    if (command == "extract" && argc == 5) {
        qmr::frame::QSkinFile skin;
        if (!Load(argv[2], skin))
            return 1;
        char* end = nullptr;
        unsigned long index = std::strtoul(argv[3], &end, 10);
        // A leftover character such as the x in "3x" makes *end nonzero. Valid indexes end at
        // Count() - 1.
        if (*end || index >= skin.Count()) {
            std::fprintf(stderr, "qskin: no image %s\n", argv[3]);
            return 1;
        }
        return WriteFile(argv[4], std::string(skin.Data(index))) ? 0 : 1;
    }
    return Usage();
}
