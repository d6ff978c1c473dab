// ShowMessageText: one message box with the text as caption and message, and an OK button.
#include "ShowMessageText.h"

#include "qmr/debuglog.h"

#include <gtest/gtest.h>

namespace {

TEST(ShowMessageText, shows_the_text_as_caption_and_message_and_answers_ok) {
    qmr::debuglog::Clear();
    EXPECT_EQ(ShowMessageText(L"Card removed"), IDOK);
    EXPECT_EQ(qmr::debuglog::Count(L"Card removed"), 1u);
}

} // namespace
