// CFile over the device image, and the CFileException pointers it throws.
#include "FilesTestSupport.h"
#include "afx.h"

#include <gtest/gtest.h>

using filestest::HostBytes;
using qmr::testing::TempDevice;

namespace {

// Runs the call and answers the m_cause of the CFileException it throws; -1 when it throws nothing.
template <class F> int CauseOf(F call) {
    // MFC throws a pointer that the catcher has to free, so the cause is copied before Delete. An
    // exception of another type passes through and fails the test that made the call.
    try {
        call();
    } catch (CFileException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

} // namespace

TEST(CFile, writes_reads_seeks_and_sizes_a_binary_file) {
    TempDevice dev;
    dev.makeDir("QMRFlash");
    CFile out;
    ASSERT_TRUE(out.Open(L"\\QMRFlash\\cache.bin", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    // The line feed in the middle would become two bytes under text translation, and the size
    // checks below would then see 6 instead of 5.
    out.Write("ab\ncd", 5);
    EXPECT_EQ(out.GetPosition(), 5u);
    // A write of no bytes must leave both position and content alone.
    out.Write("", 0);
    out.Close();
    EXPECT_EQ(out.m_hFile, CFile::hFileNull);
    EXPECT_EQ(HostBytes(dev.fs() / "QMRFlash/cache.bin"), "ab\ncd"); // no text translation

    // Opens the same file under a path in other letter case, so names on the device must match
    // without regard to case.
    CFile in(L"\\qmrflash\\CACHE.BIN", CFile::modeRead | CFile::shareDenyNone);
    EXPECT_EQ(in.GetLength(), 5u);
    char buf[8] = {};
    EXPECT_EQ(in.Seek(3, CFile::begin), 3u);
    // Eight bytes are asked for, but from position 3 of 5 only two are left; a short read is an
    // answer, not an error.
    EXPECT_EQ(in.Read(buf, sizeof buf), 2u);
    EXPECT_EQ(std::string(buf, 2), "cd");
    EXPECT_EQ(in.Read(buf, sizeof buf), 0u); // the end is no error
    // Offsets from the end are negative to go back: 5 - 4 = 1, and one further from there is 2.
    EXPECT_EQ(in.Seek(-4, CFile::end), 1u);
    EXPECT_EQ(in.Seek(1, CFile::current), 2u);
    in.SeekToBegin();
    EXPECT_EQ(in.GetPosition(), 0u);
    EXPECT_EQ(in.SeekToEnd(), 5u);
}

TEST(CFile, create_with_no_truncate_keeps_the_text_and_set_length_rewrites_it) {
    TempDevice dev;
    dev.writeFile("RasInfo.ini", "old text");
    CFile f;
    // With modeNoTruncate the existing eight bytes survive modeCreate.
    ASSERT_TRUE(f.Open(L"\\RasInfo.ini", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    EXPECT_EQ(f.GetLength(), 8u);
    // The old text has to be cut away first: writing three bytes over eight would leave the tail
    // of the old text behind.
    f.SetLength(0);
    f.SeekToBegin();
    f.Write("new", 3);
    f.Close();
    EXPECT_EQ(HostBytes(dev.fs() / "RasInfo.ini"), "new");

    // The flag pair also creates a file that does not exist yet. The same object can be opened
    // again after Close.
    ASSERT_TRUE(f.Open(L"\\Fresh.ini", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    EXPECT_EQ(f.GetLength(), 0u);
    f.Close();
    ASSERT_TRUE(f.Open(L"\\RasInfo.ini", CFile::modeCreate | CFile::modeWrite));
    f.Close();
    EXPECT_EQ(HostBytes(dev.fs() / "RasInfo.ini"), ""); // modeCreate alone truncates
}

TEST(CFile, a_failed_open_fills_the_exception_it_is_given_and_the_constructor_throws) {
    TempDevice dev;
    dev.writeFile("busy.ini", "x");
    // Stays open through the whole loop, so that the last case meets a file held exclusively.
    CFile holder(L"\\busy.ini", CFile::modeRead | CFile::shareExclusive);
    // A missing file and a missing directory give different causes, and a path that climbs above
    // the root is refused as access denied. Each row holds both the MFC cause and the system error
    // that belongs to it.
    struct Case {
        const wchar_t* path;
        UINT flags;
        int cause;
        LONG osError;
    } cases[] = {
        {L"\\missing.ini", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {L"\\No\\x.ini", CFile::modeCreate | CFile::modeWrite, CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {L"\\..\\x.ini", CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {L"\\busy.ini", CFile::modeRead | CFile::shareDenyNone, CFileException::sharingViolation,
         ERROR_SHARING_VIOLATION},
    };
    for (const auto& c : cases) {
        // Starts with no cause and a junk system error, so both checks below prove that Open
        // filled the fields.
        CFileException e(CFileException::none, 0xdead);
        CFile f;
        // Given an exception object, Open reports failure through it and returns FALSE; the
        // constructor has no return value and throws the same cause instead.
        EXPECT_FALSE(f.Open(c.path, c.flags, &e));
        EXPECT_EQ(e.m_cause, c.cause);
        EXPECT_EQ(e.m_lOsError, c.osError);
        EXPECT_STREQ(e.m_strFileName, c.path);
        EXPECT_EQ(f.m_hFile, CFile::hFileNull);
        EXPECT_EQ(CauseOf([&] { CFile thrown(c.path, c.flags); }), c.cause);
    }
}

TEST(CFile, errors_after_opening_throw_with_the_matching_cause) {
    TempDevice dev;
    dev.writeFile("a.bin", "abc");
    CFile reader(L"\\a.bin", CFile::modeRead | CFile::shareDenyNone);
    char buf[4];
    // The file was opened for reading only, so both the write and the change of length are
    // refused.
    EXPECT_EQ(CauseOf([&] { reader.Write("x", 1); }), CFileException::accessDenied);
    // The target lies before the first byte, which no file position can express.
    EXPECT_EQ(CauseOf([&] { reader.Seek(-1, CFile::begin); }), CFileException::badSeek);
    EXPECT_EQ(CauseOf([&] { reader.SetLength(0); }), CFileException::accessDenied);
    // Never opened, so reading and asking for the length have no handle to work on.
    CFile closed;
    EXPECT_EQ(CauseOf([&] { closed.Read(buf, sizeof buf); }), CFileException::invalidFile);
    EXPECT_EQ(CauseOf([&] { closed.GetLength(); }), CFileException::invalidFile);
    EXPECT_EQ(CauseOf([&] { closed.Close(); }), -1); // closing a closed file is no error
    EXPECT_EQ(CauseOf([&] { CFile::Remove(L"\\none.bin"); }), CFileException::fileNotFound);
    EXPECT_EQ(CauseOf([&] { CFile::Rename(L"\\none.bin", L"\\b.bin"); }), CFileException::fileNotFound);
    // The refused write and resize must not have changed the content.
    EXPECT_EQ(HostBytes(dev.fs() / "a.bin"), "abc");
}

TEST(CFile, share_flags_map_to_the_sharing_of_the_open) {
    TempDevice dev;
    dev.writeFile("s.bin", "x");
    // Each row opens the file twice. Denying writes lets a second reader in but not a writer,
    // denying reads keeps a reader out, and shareCompat keeps a second reader out just as
    // shareExclusive does.
    struct Case {
        UINT first;
        UINT second;
        bool secondOpens;
    } cases[] = {
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone, false},
        {CFile::modeRead | CFile::shareDenyRead, CFile::modeRead | CFile::shareDenyNone, false},
        {CFile::modeRead | CFile::shareDenyNone, CFile::modeReadWrite | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, false},
        {CFile::modeRead | CFile::shareCompat, CFile::modeRead | CFile::shareDenyNone, false},
    };
    // Both objects are destroyed at the end of each round, which closes the file, so no row is
    // affected by the sharing of the row before.
    for (const auto& c : cases) {
        CFile a(L"\\s.bin", c.first);
        CFile b;
        EXPECT_EQ(b.Open(L"\\s.bin", c.second), c.secondOpens) << c.first << " then " << c.second;
    }
}

TEST(CFile, the_destructor_closes_the_file_and_a_reopen_closes_the_old_one) {
    TempDevice dev;
    dev.writeFile("x.bin", "x");
    dev.writeFile("y.bin", "y");
    {
        CFile f(L"\\x.bin", CFile::modeRead | CFile::shareExclusive);
        // There is no Close in between: opening y must first release the exclusive hold on x.
        ASSERT_TRUE(f.Open(L"\\y.bin", CFile::modeRead | CFile::shareExclusive));
        CFile other;
        EXPECT_TRUE(other.Open(L"\\x.bin", CFile::modeRead | CFile::shareExclusive)); // x was let go
    }
    // The block has ended, so only the destructor of f can have released y.
    CFile again;
    EXPECT_TRUE(again.Open(L"\\y.bin", CFile::modeRead | CFile::shareExclusive));
}

TEST(CFile, the_mfc_catch_macros_hand_over_the_thrown_exception_and_free_it) {
    TempDevice dev;
    // A value the thrown cause must replace, so the check fails if the handler never runs.
    int cause = -1;
    // With these macros the exception is freed by END_CATCH, so the handler does not call Delete
    // as the plain catch blocks in these tests do.
    TRY {
        CFile f(L"\\missing.bin", CFile::modeRead);
    }
    CATCH(CFileException, e) {
        // Copied out because the exception no longer exists after END_CATCH.
        cause = e->m_cause;
    }
    END_CATCH
    EXPECT_EQ(cause, CFileException::fileNotFound);

    WCHAR text[16];
    CFileException e(CFileException::diskFull);
    // The size counts the terminator, so a buffer of 16 holds at most 15 characters of the
    // message.
    EXPECT_TRUE(e.GetErrorMessage(text, 16));
    EXPECT_EQ(wcslen(text), 15u); // cut to fit, terminated
}

TEST(CFile, knows_the_path_it_was_opened_with_and_thrown_errors_name_it) {
    TempDevice dev;
    dev.writeFile("QMRFlash/Logo.cfg", "x");
    CFile f(L"\\QMRFlash\\Logo.cfg", CFile::modeRead);
    EXPECT_STREQ(f.GetFilePath(), L"\\QMRFlash\\Logo.cfg");
    EXPECT_STREQ(f.GetFileName(), L"Logo.cfg");
    // The title is the file name without its extension.
    EXPECT_STREQ(f.GetFileTitle(), L"Logo");
    f.Close();

    // A text that matches neither path, so the first comparison passes only if the handler has set
    // the name.
    CString name = L"unset";
    try {
        // The file is closed, so this throws before the null buffer matters, and the exception
        // still names the path that was open last.
        f.Read(nullptr, 1);
    } catch (CFileException* e) {
        name = e->m_strFileName;
        e->Delete();
    }
    EXPECT_STREQ(name, L"\\QMRFlash\\Logo.cfg");
    // Here the path comes from an open that failed. Without a throw the name would keep the path
    // of the first file and the comparison would fail.
    try {
        CFile missing(L"\\QMRFlash\\none.cfg", CFile::modeRead);
    } catch (CFileException* e) {
        name = e->m_strFileName;
        e->Delete();
    }
    EXPECT_STREQ(name, L"\\QMRFlash\\none.cfg");
}
