// The text-entry field on the hand-driven clock.
#include <gtest/gtest.h>

#include <string>

#include "lib/VekGui/BasicEditCtrl.h"
#include "platform/PlatTime.h"

namespace
{

// The cursor blinks by the clock, so the tests step time by hand from 10000 ms; TearDown releases
// the clock so that later tests do not inherit it.
class Edit : public ::testing::Test
{
protected:
    void SetUp() override { plat::SetManualClock(true, 10000); }
    void TearDown() override { plat::SetManualClock(false); }
    CBasicEditCtrl m_edit;
};

TEST_F(Edit, AddCharStopsAtTheLimit)
{
    m_edit.Init(0, 5, 6, 3, 250);
    for (char ch : std::string("abc"))
        EXPECT_TRUE(m_edit.AddChar(ch));
    // Cleared so that the check below shows a refused character does not mark the text as changed.
    m_edit.SetDirty(false);
    EXPECT_FALSE(m_edit.AddChar('d'));
    EXPECT_STREQ("abc", m_edit.GetText());
    EXPECT_FALSE(m_edit.IsDirty());
    EXPECT_TRUE(m_edit.DeleteLastChar());
    EXPECT_EQ(2, m_edit.GetLength());
    m_edit.SetText("");
    EXPECT_FALSE(m_edit.DeleteLastChar());
}

TEST_F(Edit, TheLimitStaysBelowTheTextsRoom)
{
    m_edit.Init(0, 0, 0, 100000, 250);
    // The requested limit is cut to 510, so the text with its cursor comes to 511 characters. A
    // negative limit, below, becomes 0 and refuses typing.
    EXPECT_EQ(510, m_edit.GetMaxLength());
    for (int i = 0; i < 600; i++)
        m_edit.AddChar('x');
    EXPECT_EQ(510, m_edit.GetLength());
    m_edit.SetFocus(true);
    m_edit.ForceCursorOn();
    EXPECT_EQ(511u, std::string(m_edit.GetTextWithCursor()).size());
    m_edit.Init(0, 0, 0, -4, 250);
    EXPECT_EQ(0, m_edit.GetMaxLength());
    EXPECT_FALSE(m_edit.AddChar('x'));
}

TEST_F(Edit, AppendAndSetKeep511Characters)
{
    // The limit of 17 governs typed characters only; SetText and AppendText pass it and stop at
    // 511.
    m_edit.Init(0, 0, 0, 17, 250);
    std::string big(700, 'y');
    m_edit.SetText(big.c_str());
    EXPECT_EQ(511, m_edit.GetLength());
    m_edit.SetText("ab");
    m_edit.AppendText(big.c_str());
    EXPECT_EQ(511, m_edit.GetLength());
    EXPECT_EQ('a', m_edit.GetText()[0]);
    m_edit.SetFocus(true);
    m_edit.ForceCursorOn();
    std::string shown = m_edit.GetTextWithCursor();
    // The cursor is added on top of a full text, 511 + 1, rather than replacing its last
    // character.
    EXPECT_EQ(512u, shown.size());
    EXPECT_EQ('_', shown.back());
}

TEST_F(Edit, TheCursorStaysOnForAFullPeriodAfterTyping)
{
    m_edit.Init(0, 0, 0, 17, 250);
    EXPECT_STREQ("", m_edit.GetTextWithCursor());
    m_edit.UpdateCursor(); // the first toggle is due at once
    EXPECT_TRUE(m_edit.IsCursorVisible());
    EXPECT_STREQ("", m_edit.GetTextWithCursor()); // no focus, no cursor
    m_edit.SetFocus(true);
    EXPECT_STREQ("_", m_edit.GetTextWithCursor());
    plat::AdvanceManualClock(200);
    // Typing restarts the blink period. The cursor came on 200 ms earlier, so without the restart
    // it would go off 50 ms from now; instead it is still on after 249 ms and goes off at 250.
    m_edit.AddChar('a');
    plat::AdvanceManualClock(249);
    m_edit.UpdateCursor();
    EXPECT_STREQ("a_", m_edit.GetTextWithCursor());
    plat::AdvanceManualClock(1);
    m_edit.UpdateCursor();
    EXPECT_STREQ("a", m_edit.GetTextWithCursor());
    plat::AdvanceManualClock(250);
    m_edit.UpdateCursor();
    EXPECT_STREQ("a_", m_edit.GetTextWithCursor());
}

} // namespace
