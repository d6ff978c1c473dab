// The art description reader: a description builds a skin with its images at their indexes; faults name
// their line.
#include "ArtScript.h"

#include <qmr/frame/QSkinFile.h>

#include <gtest/gtest.h>

// Checks the reader from text to finished skin: descriptions go through Parse and Build, and the
// bytes are read back with QSkinFile to see that names, sizes and indexes arrived. Faulty texts
// must fail in Parse already, with the exact message. The last test does the same with real
// description files from the folder in QMR_ART_SOURCES. Every description gets its own ArtScript,
// because Parse adds images to those already held.
TEST(ArtScript, a_description_builds_a_skin_with_images_at_their_indexes_and_fillers_between) {
    // Image 2 stands before image 0 to show that the index, not the order in the text, decides the
    // place. Index 1 is left out to force a filler.
    const char* text = R"(# a comment
skin T.QSkin
color accent #2F8CFF
style face
  round 0 0 10 10 3 accent   # trailing comment
end
image 2 button 10 10 face
  icon gear 1 1 8 #FFFFFF
image 0 panel 4 3
  vgrad #000000 #FFFFFF80
)";
    skinart::ArtScript script;
    std::string error, bytes;
    ASSERT_TRUE(script.Parse(text, "t.art", error)) << error;
    EXPECT_EQ(script.SkinName(), "T.QSkin");
    ASSERT_TRUE(script.Build(bytes, error)) << error;
    qmr::frame::QSkinFile skin;
    ASSERT_TRUE(skin.Parse(bytes, error)) << error;
    ASSERT_EQ(skin.Count(), 3u);
    EXPECT_EQ(skin.At(0).name, "panel");
    EXPECT_EQ(skin.At(0).width, 4u);
    EXPECT_EQ(skin.At(1).width, 1u); // filler
    EXPECT_EQ(skin.At(2).name, "button");
    EXPECT_EQ(skin.IndexOf("button"), 2);
}

TEST(ArtScript, faults_are_refused_with_their_file_and_line) {
    // Each text has one fault. Faults in a step's values, colour or icon show up only in the trial
    // drawing at the end of Parse, yet they must still name the step's own line.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"image 0 a 4 4\n", "t.art:1: no skin line"},
        {"skin a/b.QSkin\n", "t.art:1: skin takes one file name"},
        {"skin T.QSkin\nfill #000000\n", "t.art:2: step 'fill' outside an image or style"},
        {"skin T.QSkin\nimage 0 a 4 4\nimage 0 b 4 4\n", "t.art:3: image index 0 given twice"},
        {"skin T.QSkin\nimage 10000 a 4 4\n", "t.art:2: image index out of range"},
        {"skin T.QSkin\nimage 0 a 0 4\n", "t.art:2: image size out of range"},
        {"skin T.QSkin\nimage 0 a 4 4 nostyle\n", "t.art:2: no style nostyle"},
        {"skin T.QSkin\nimage 0 a 4 4\n  round 0 0 4 4 1 nocolour\n", "t.art:3: no colour nocolour"},
        {"skin T.QSkin\nimage 0 a 4 4\n  rect 0 0 x 4 #000000\n", "t.art:3: value 3 of rect is not a number"},
        {"skin T.QSkin\nimage 0 a 4 4\n  line 0 0 4\n", "t.art:3: line takes 6 values"},
        {"skin T.QSkin\nimage 0 a 4 4\n  icon nosuch 0 0 4 #000000\n", "t.art:3: unknown icon nosuch"},
        {"skin T.QSkin\nimage 0 a 4 4\n  blur 1\n", "t.art:3: unknown step 'blur'"},
        {"skin T.QSkin\nstyle s\n  fill #000000\n", "t.art:3: style without end"},
        {"skin T.QSkin\ncolor c #12345\n", "t.art:2: color takes a name and #RRGGBB or #RRGGBBAA"},
    };
    for (const Case& c : cases) {
        skinart::ArtScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, "t.art", error)) << c.text;
        // Compares the whole message, so rewording one in ArtScript.cpp means changing the table
        // too.
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ArtScript, the_device_descriptions_build) {
    for (const char* name : {"SettingPublic", "Gongfang", "HintStrip"}) {
        std::string path = std::string(QMR_ART_SOURCES) + "/" + name + ".art";
        FILE* f = std::fopen(path.c_str(), "rb");
        // Has to stop the test, since fread must not be given a null file.
        ASSERT_NE(f, nullptr) << path;
        std::string text;
        char buf[4096];
        size_t n;
        // fread returns 0 at the end of the file, which ends the loop; a short last block is
        // appended with its real length.
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
        skinart::ArtScript script;
        std::string error, bytes;
        // A failure here ends the test, so the descriptions after it are not tried.
        ASSERT_TRUE(script.Parse(text, path, error)) << error;
        EXPECT_TRUE(script.Build(bytes, error)) << error;
        // The skin line inside each description must match the name of its file.
        EXPECT_EQ(script.SkinName(), std::string(name) + ".QSkin");
    }
}
