// CreateParserObject: creation, registering a missing server and trying again, and the refusals.
#include "CreateParserObject.h"
#include "RegisterServerDll.h"
#include "TestServerDevice.h"
#include "server/TestParseServer.h"

#include "qmr/debuglog.h"

#include <gtest/gtest.h>

namespace {

// Drives CreateParserObject against test COM servers and judges it by three results: the 1 or 0
// returned, the pointer left behind, and the debug log lines that count registration attempts. The
// out pointer is prefilled with kPrefill, so a pointer that was never touched can be told from one
// set to null. Together the tests pin down the sequence: create, on failure register the server
// file, create once more, and give up after the second round.
void* const kPrefill = reinterpret_cast<void*>(static_cast<uintptr_t>(0xdeadbeef));

class CreateParserObjectTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so entries from an earlier test would otherwise be
    // counted in this one.
    void SetUp() override { qmr::debuglog::Clear(); }

    // Creates through CoCreateInstance alone, as a check of what is registered.
    static bool Creatable() {
        void* object = NULL;
        if (CoCreateInstance(CLSID_QMRTestParse, NULL, CLSCTX_INPROC_SERVER, IID_IQMRTestParse, &object) !=
            S_OK)
            return false;
        // The object was wanted only as proof, so its reference is given back at once and the
        // check leaves nothing alive.
        static_cast<IQMRTestParse*>(object)->Release();
        return true;
    }

    qmr::testing::TestServerDevice m_device;
};

TEST_F(CreateParserObjectTest, a_registered_server_is_created_once_without_registering_it_again) {
    ASSERT_EQ(RegisterServerDll(L"QMRTestParse.dll"), 0);
    // Clears the log after the setup call, so a line written by this direct registration cannot be
    // mistaken for one made by CreateParserObject.
    qmr::debuglog::Clear();

    void* object = kPrefill;
    EXPECT_EQ(CreateParserObject(&object, L"QMRTestParse.dll", NULL, &CLSID_QMRTestParse, &IID_IQMRTestParse),
              1);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object, kPrefill);
    IQMRTestParse* parser = static_cast<IQMRTestParse*>(object);
    EXPECT_EQ(parser->Answer(), TEST_PARSE_ANSWER);
    // A result of 0 shows that the caller received the sole reference, with none left over from
    // the creation.
    EXPECT_EQ(parser->Release(), 0u);
    EXPECT_EQ(qmr::debuglog::Count(L"Regedit Dll"), 0u);
}

TEST_F(CreateParserObjectTest, an_unregistered_server_is_registered_and_the_second_creation_succeeds) {
    // Guards the premise: if the class were already registered, the first creation would succeed
    // and the retry would go untested.
    ASSERT_FALSE(Creatable());

    void* object = kPrefill;
    EXPECT_EQ(CreateParserObject(&object, L"QMRTestParse.dll", NULL, &CLSID_QMRTestParse, &IID_IQMRTestParse),
              1);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object, kPrefill);
    EXPECT_EQ(static_cast<IQMRTestParse*>(object)->Answer(), TEST_PARSE_ANSWER);
    static_cast<IQMRTestParse*>(object)->Release();

    // Exactly one line: the first creation fails, the server is registered, and the second
    // creation succeeds, so no further registration follows.
    EXPECT_EQ(qmr::debuglog::Count(L"Regedit Dll = QMRTestParse.dll\n"), 1u);
    EXPECT_TRUE(Creatable());
}

TEST_F(CreateParserObjectTest, a_program_id_that_is_not_registered_yet_counts_as_a_failed_attempt) {
    void* object = kPrefill;
    // With no CLSID given, the class has to be found through its program id, which is itself
    // unknown until the server registers. The single registration below shows that this lookup
    // failure takes the same retry path.
    EXPECT_EQ(CreateParserObject(&object, L"QMRTestParse.dll", TEST_PARSE_PROGID, NULL, &IID_IQMRTestParse),
              1);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object, kPrefill);
    EXPECT_EQ(static_cast<IQMRTestParse*>(object)->Answer(), TEST_PARSE_ANSWER);
    static_cast<IQMRTestParse*>(object)->Release();
    EXPECT_EQ(qmr::debuglog::Count(L"Regedit Dll = QMRTestParse.dll\n"), 1u);
}

TEST_F(CreateParserObjectTest, a_missing_server_file_is_tried_twice_and_leaves_the_pointer_null) {
    void* object = kPrefill;
    EXPECT_EQ(CreateParserObject(&object, L"QMRMissing.dll", NULL, &CLSID_QMRTestParse, &IID_IQMRTestParse),
              0);
    EXPECT_EQ(object, nullptr);
    // Each failed creation is followed by one attempt to load the file, the last one included,
    // which gives two lines for two rounds.
    EXPECT_EQ(qmr::debuglog::Count(L"Laod Dll  error = QMRMissing.dll\n"), 2u);
}

TEST_F(CreateParserObjectTest, a_server_without_a_registration_export_fails_after_two_attempts) {
    void* object = kPrefill;
    EXPECT_EQ(CreateParserObject(&object, L"QMRTestNoReg.dll", NULL, &CLSID_QMRTestParse, &IID_IQMRTestParse),
              0);
    EXPECT_EQ(object, nullptr);
    // The file loads but lacks the export, and the different log text separates this case from a
    // file that cannot be loaded.
    EXPECT_EQ(qmr::debuglog::Count(L"GetProcAddress Dll  error = QMRTestNoReg.dll\n"), 2u);
}

TEST_F(CreateParserObjectTest, without_a_server_file_one_failed_creation_loads_nothing) {
    void* object = kPrefill;
    EXPECT_EQ(CreateParserObject(&object, NULL, NULL, &CLSID_QMRTestParse, &IID_IQMRTestParse), 0);
    EXPECT_EQ(object, nullptr);
    // "Dll" occurs in each log text the other tests look for, so a count of zero rules out loading
    // and registering alike.
    EXPECT_EQ(qmr::debuglog::Count(L"Dll"), 0u);
    EXPECT_FALSE(Creatable());
}

TEST_F(CreateParserObjectTest, missing_arguments_create_and_register_nothing) {
    EXPECT_EQ(CreateParserObject(NULL, L"QMRTestParse.dll", NULL, &CLSID_QMRTestParse, &IID_IQMRTestParse),
              0);

    void* object = kPrefill;
    // Neither a CLSID nor a program id names the class. The call is refused before any
    // registration, yet the caller's pointer is still cleared.
    EXPECT_EQ(CreateParserObject(&object, L"QMRTestParse.dll", NULL, NULL, &IID_IQMRTestParse), 0);
    EXPECT_EQ(object, nullptr);

    object = kPrefill;
    EXPECT_EQ(CreateParserObject(&object, L"QMRTestParse.dll", NULL, &CLSID_QMRTestParse, NULL), 0);
    EXPECT_EQ(object, nullptr);

    EXPECT_EQ(qmr::debuglog::Count(L"Dll"), 0u);
    EXPECT_FALSE(Creatable());
}

TEST_F(CreateParserObjectTest, an_interface_the_object_does_not_offer_fails_after_registering) {
    // {00000000-0000-0000-0000-0000000000AB}: no class answers it.
    const IID unknownIid = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0xab}};
    void* object = kPrefill;
    EXPECT_EQ(CreateParserObject(&object, L"QMRTestParse.dll", NULL, &CLSID_QMRTestParse, &unknownIid), 0);
    EXPECT_EQ(object, nullptr);
    // Registering works but cannot make the object answer the interface, so both rounds fail and
    // both register.
    EXPECT_EQ(qmr::debuglog::Count(L"Regedit Dll = QMRTestParse.dll\n"), 2u);
}

TEST_F(CreateParserObjectTest, a_success_without_an_object_counts_as_a_failed_creation) {
    void* object = kPrefill;
    // This class reports success while handing back no object. The two registrations below show
    // that the pointer is checked as well as the result code.
    EXPECT_EQ(
        CreateParserObject(&object, L"QMRTestParse.dll", NULL, &CLSID_QMRTestParseNull, &IID_IQMRTestParse),
        0);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(qmr::debuglog::Count(L"Regedit Dll = QMRTestParse.dll\n"), 2u);
}

} // namespace
