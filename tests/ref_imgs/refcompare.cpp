// refcompare: compares a screenshot with its reference PNG within a small tolerance.
//   refcompare ACTUAL.png REFERENCE.png
// A mismatch writes REFERENCE_err.png (the screenshot with differing pixels in magenta) beside the
// reference; a missing reference fails. With QMR_UPDATE_REFS=1 the screenshot becomes the reference.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Per-channel difference a pixel may have (text edges move by a shade between builds), and how many
// pixels may differ by more.
constexpr int kChannelTolerance = 24;
// The limit is rounded down: 800 x 480 x 0.00002 is 7.68, so 7 pixels may differ. On a small image
// such as 100 x 100 it becomes 0, and one differing pixel fails.
constexpr double kPixelShare = 0.00002; // 7 pixels of 800x480: a changed word must not pass

// Returns null when the PNG can't be read. Cairo reports failure through an error surface, not a
// null pointer, so the status is checked and that surface is destroyed too. On success the caller
// owns the surface.
cairo_surface_t* Load(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// Rows are found by the stride, which may be wider than the visible pixels. Four bytes are read
// for each pixel, so x and y must lie inside the image.
uint32_t At(cairo_surface_t* s, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    uint32_t px;
    std::memcpy(&px, row + x * 4, 4);
    return px;
}

// Returns the largest difference in any one of the four bytes, not their sum. For 0xFF102030 and
// 0xFF102850 the bytes differ by 32, 8, 0 and 0, so the result is 32, which is past the tolerance
// of 24.
int Diff(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

// Keeps the folder and changes only the name: refs/page.png gives refs/page_err.png.
std::string ErrPath(const std::string& reference) {
    std::filesystem::path p(reference);
    return (p.parent_path() / (p.stem().string() + "_err.png")).string();
}

} // namespace

// Exit codes are 0 for a match or an update, 1 for a failed comparison or an unreadable image, and
// 2 for wrong arguments.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: refcompare ACTUAL.png REFERENCE.png\n");
        return 2;
    }
    std::string actualPath = argv[1], refPath = argv[2];
    const char* update = std::getenv("QMR_UPDATE_REFS");
    cairo_surface_t* actual = Load(actualPath);
    if (actual == nullptr) {
        std::fprintf(stderr, "refcompare: no screenshot %s\n", actualPath.c_str());
        return 1;
    }
    // Comes after the screenshot has been loaded, so an unreadable file can't replace the
    // reference. Only the exact value 1 counts. The old error picture is removed because it
    // belongs to the previous reference.
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        std::filesystem::copy_file(actualPath, refPath, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(ErrPath(refPath));
        std::printf("refcompare: %s updated\n", refPath.c_str());
        cairo_surface_destroy(actual);
        return 0;
    }
    cairo_surface_t* ref = Load(refPath);
    if (ref == nullptr) {
        std::fprintf(stderr, "refcompare: no reference %s (make it with QMR_UPDATE_REFS=1, see README.md)\n",
                     refPath.c_str());
        cairo_surface_destroy(actual);
        return 1;
    }
    int w = cairo_image_surface_get_width(actual), h = cairo_image_surface_get_height(actual);
    // Images of different sizes have no pixel-by-pixel match, so the error picture is the plain
    // screenshot without any marks.
    if (w != cairo_image_surface_get_width(ref) || h != cairo_image_surface_get_height(ref)) {
        std::fprintf(stderr, "refcompare: %s is %dx%d, the reference %dx%d\n", actualPath.c_str(), w, h,
                     cairo_image_surface_get_width(ref), cairo_image_surface_get_height(ref));
        cairo_surface_write_to_png(actual, ErrPath(refPath).c_str());
        return 1;
    }
    // Cairo needs pending drawing flushed before the pixel memory is read directly.
    cairo_surface_flush(actual);
    cairo_surface_flush(ref);
    long over = 0;
    int worst = 0;
    cairo_surface_t* marked = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(marked);
    // The screenshot is painted first so the magenta marks lie on top of it.
    cairo_set_source_surface(cr, actual, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int d = Diff(At(actual, x, y), At(ref, x, y));
            worst = std::max(worst, d);
            if (d > kChannelTolerance) {
                ++over;
                // Only adds a one-pixel square to the path; the fill after the loops draws all of
                // them at once. Whole-number corners make each square cover exactly one pixel,
                // with no blended edges.
                cairo_rectangle(cr, x, y, 1, 1);
            }
        }
    cairo_fill(cr);
    cairo_destroy(cr);
    long allowed = static_cast<long>(kPixelShare * w * h);
    int status = 0;
    // Exactly the allowed number still passes. On a match, an error picture from an earlier run is
    // deleted so it can't be mistaken for a current one.
    if (over > allowed) {
        cairo_surface_write_to_png(marked, ErrPath(refPath).c_str());
        std::fprintf(stderr, "refcompare: %s differs from %s in %ld pixels (at most %ld allowed); see %s\n",
                     actualPath.c_str(), refPath.c_str(), over, allowed, ErrPath(refPath).c_str());
        status = 1;
    } else {
        std::filesystem::remove(ErrPath(refPath));
        std::printf("refcompare: %s matches (%ld pixels past the tolerance, largest difference %d)\n",
                    refPath.c_str(), over, worst);
    }
    cairo_surface_destroy(marked);
    cairo_surface_destroy(actual);
    cairo_surface_destroy(ref);
    return status;
}
