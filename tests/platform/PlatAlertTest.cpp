#include <gtest/gtest.h>

#include "platform/PlatAlert.h"

// Tests run with TV_HEADLESS set: alerts print and answer by the set default.
TEST(PlatAlert, HeadlessAnswersAndRecords)
{
    ASSERT_FALSE(plat::HasDisplay());
    int before = plat::GetLastAlert().count;
    EXPECT_EQ(plat::ShowAlert(plat::kAlertStop, plat::kAlertOkCancel, "Title", "Text"),
              plat::kAlertDefaultButton);
    plat::SetHeadlessAlertAnswer(plat::kAlertCancelButton);
    EXPECT_EQ(plat::ShowAlert(plat::kAlertCaution, plat::kAlertYesNo, "Q", nullptr),
              plat::kAlertCancelButton);
    plat::AlertRecord last = plat::GetLastAlert();
    EXPECT_EQ(last.kind, plat::kAlertCaution);
    EXPECT_EQ(last.buttons, plat::kAlertYesNo);
    EXPECT_EQ(last.title, "Q");
    EXPECT_EQ(last.text, "");
    EXPECT_EQ(last.count, before + 2);
    // An alert with only OK can only answer OK.
    EXPECT_EQ(plat::ShowAlert(plat::kAlertNote, plat::kAlertOk, nullptr, "x"),
              plat::kAlertDefaultButton);
    plat::SetHeadlessAlertAnswer(plat::kAlertDefaultButton);
}
