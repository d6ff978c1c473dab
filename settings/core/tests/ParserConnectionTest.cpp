// ParserConnection with an object that offers no event interface: opened and let go without a
// registration, refused when handed in.
#include "CreateParserObject.h"
#include "ParserConnection.h"
#include "TestServerDevice.h"
#include "server/TestParseServer.h"

#include <gtest/gtest.h>

namespace {

class ParserConnectionTest : public ::testing::Test {
protected:
    qmr::testing::TestServerDevice m_device;
};

} // namespace

TEST_F(ParserConnectionTest, an_object_without_events_opens_unregistered_and_close_releases_it_once) {
    ParserConnection<IQMRTestParse> connection;
    ASSERT_TRUE(connection.Open(L"QMRTestParse.dll", CLSID_QMRTestParse, IID_IQMRTestParse, nullptr));
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->Answer(), TEST_PARSE_ANSWER);
    EXPECT_FALSE(connection.Register(nullptr));

    IQMRTestParse* object = connection.Get();
    object->AddRef(); // outlives the connection, so its count can be read
    connection.Close();
    EXPECT_TRUE(connection == nullptr);
    connection.Close();
    EXPECT_EQ(object->Release(), 0u);
}

TEST_F(ParserConnectionTest, an_object_without_events_handed_in_is_refused_and_keeps_its_count) {
    void* made = nullptr;
    ASSERT_EQ(
        CreateParserObject(&made, L"QMRTestParse.dll", nullptr, &CLSID_QMRTestParse, &IID_IQMRTestParse), 1);
    auto* object = static_cast<IQMRTestParse*>(made);

    ParserConnection<IQMRTestParse> connection;
    EXPECT_FALSE(connection.Attach(object, nullptr));
    EXPECT_FALSE(connection);
    EXPECT_FALSE(connection.Attach(nullptr, nullptr));
    connection.Close();
    EXPECT_EQ(object->Release(), 0u);
}
