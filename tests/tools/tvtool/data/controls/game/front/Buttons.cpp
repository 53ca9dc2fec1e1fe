// A fixture for ControlNeeds.cmake: the button pictures a game source names.
void AddButtons()
{
    AddButton(1, 10, 10, "FRONT_BUTTONS_OK");
    // Two names on one line, as the scan must read them.
    // clang-format off
    AddButton(2, 20, 10, "FRONT_BUTTONS_CANCEL"); AddButton(3, 30, 10, "FRONT_BUTTONS_OK");
    // clang-format on
    FindSet(bSelected ? "GLOBE_BUTTONS_LEVELS_SELECTED" : "GLOBE_BUTTONS_LEVELS");
    GetValue("BAR_BUTTON_TEXT_FONT_SIZE");
    Say("THE_BUTTONS_ARE here");
}
