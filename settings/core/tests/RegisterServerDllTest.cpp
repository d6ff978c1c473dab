// RegisterServerDll: results and debug lines for each way a registration can go.
#include "RegisterServerDll.h"
#include "TestServerDevice.h"

#include "qmr/debuglog.h"
#include "qmr/text.h"

#include <gtest/gtest.h>

namespace {

// Runs RegisterServerDll over a table of names, each on a new test device with an emptied log, and
// compares the result and the whole log with the row. The rows cover a null name, a file that
// cannot be loaded, one without the registration export and one that registers; only the last
// gives 0.
struct RegisterCase {
    const WCHAR* name;
    int result;
    const WCHAR* line; // the one debug line expected, or null for none
};

TEST(RegisterServerDll, answers_and_logs_as_each_server_file_allows) {
    const RegisterCase cases[] = {
        {NULL, 1, NULL},
        {L"QMRMissing.dll", 1, L"Laod Dll  error = QMRMissing.dll\n"},
        {L"QMRTestNoReg.dll", 1, L"GetProcAddress Dll  error = QMRTestNoReg.dll\n"},
        {L"QMRTestParse.dll", 0, L"Regedit Dll = QMRTestParse.dll\n"},
    };
    for (const RegisterCase& c : cases) {
        qmr::testing::TestServerDevice device;
        qmr::debuglog::Clear();
        SCOPED_TRACE(c.name != NULL ? qmr::Utf8FromWide(c.name) : "(null)");
        EXPECT_EQ(RegisterServerDll(c.name), c.result);
        // The full list is taken so that an extra line fails the row too.
        const std::vector<std::wstring> entries = qmr::debuglog::Entries();
        if (c.line == NULL) {
            EXPECT_TRUE(entries.empty());
        } else {
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0], c.line);
        }
    }
}

} // namespace
