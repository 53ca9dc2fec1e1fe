// The layout check's rules on scenes made by hand: a clean screen gives no
// finding, and each rule is broken once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tools/tvtool/LayoutCheck.h"

namespace
{

using tvtool::LayoutBox;
using tvtool::LayoutScene;

// A 200 x 100 screen: a dark panel with a light label on it, a button inside
// the panel, the frame's pixels painted to match.
struct Screen
{
    LayoutScene scene;
    std::vector<uint8_t> px;

    Screen()
    {
        scene.w = 200;
        scene.h = 100;
        px.assign(200 * 100 * 4, 0);
        Paint({0, 0, 199, 99}, 0x2C2C54);
        tvtool::LayoutPicture panel;
        panel.drawn = {10, 10, 189, 89};
        panel.nOrder = 0;
        panel.bPanel = true;
        scene.pictures.push_back(panel);
        tvtool::LayoutText label;
        label.text = "Rental income: $750";
        label.ink = {30, 20, 120, 32};
        label.picture = panel.drawn;
        label.nOrder = 0;
        label.colour = 0xFFFFFF;
        Paint(label.ink, 0xFFFFFF);
        scene.texts.push_back(label);
        scene.controls.push_back({3025, {140, 60, 180, 80}, 1});
        scene.pPixels = &px;
    }

    // A dialog over the panel whose own the label and the button are.
    void Dialog(const LayoutBox& frame)
    {
        scene.dialogs.push_back(frame);
        scene.texts[0].bDialog = true;
        scene.controls[0].bDialog = true;
    }

    // The label's letters moved to another place.
    void MoveInk(const LayoutBox& b)
    {
        Paint(scene.texts[0].ink, 0x2C2C54);
        scene.texts[0].ink = b;
        Paint(b, 0xFFFFFF);
    }

    // The label in the top bar's faint dark ink on a panel of that colour.
    void Faint(unsigned long panel)
    {
        Paint({10, 10, 189, 89}, panel);
        Paint(scene.texts[0].ink, 0x301A0A);
        scene.texts[0].colour = 0x301A0A;
        scene.texts[0].opacity = 128;
    }

    // A band across the panel from row 40 to nFoot and a number's two
    // digits at (40, 60)-(59, 75), drawn or hidden by what is drawn over them.
    void Number(int nFoot, bool bShown)
    {
        Paint({0, 40, 199, nFoot}, 0x101030);
        for (int x : {40, 50})
        {
            scene.pictures.push_back(
                {{x, 60, x + 8, 75}, 2, false, tvtool::kLayoutDigitId, nullptr});
            if (bShown)
                Paint({x, 60, x + 8, 75}, 0xFFFFFF);
        }
    }

    void Paint(const LayoutBox& b, unsigned long c)
    {
        for (int y = std::max(b.t, 0); y <= std::min(b.b, 99); ++y)
            for (int x = std::max(b.l, 0); x <= std::min(b.r, 199); ++x)
            {
                uint8_t* p = &px[((size_t)y * 200 + x) * 4];
                p[0] = (uint8_t)(c >> 16);
                p[1] = (uint8_t)(c >> 8);
                p[2] = (uint8_t)c;
                p[3] = 255;
            }
    }
};

struct Case
{
    const char* name;
    std::function<void(Screen&)> change;
    std::vector<std::string> findings;
};

TEST(LayoutCheckTest, EachRuleFindsItsFault)
{
    const std::string label = "text \"Rental income: $750\"";
    const std::vector<Case> cases = {
        {"clean", [](Screen&) {}, {}},
        // A plate under the whole text and a panel drawn over it are not marks.
        {"plate under the text",
         [](Screen& s) {
             s.scene.texts[0].marks.push_back({20, 15, 130, 40});
         },
         {}},
        {"panel over the text",
         [](Screen& s) {
             s.scene.pictures.push_back({{0, 0, 199, 99}, 5, true, 0, nullptr});
         },
         {}},
        {"mark on the letters",
         [](Screen& s) {
             s.scene.texts[0].marks.push_back({100, 10, 136, 38});
         },
         {"picture 37x29 over " + label}},
        // A panel put into the same picture, its edge through the letters.
        {"text over a panel's edge",
         [](Screen& s) {
             s.scene.texts[0].marks.push_back({100, 10, 300, 150});
         },
         {label + " runs past the edge of a 201x141 panel"}},
        {"sprite on the letters",
         [](Screen& s) {
             s.scene.pictures.push_back({{40, 25, 70, 60}, 3, false, 6401, nullptr});
         },
         {"sprite 6401 (31x36) over " + label}},
        {"sprite under the text's picture",
         [](Screen& s)
         {
             s.scene.texts[0].nOrder = 4;
             s.scene.pictures.push_back({{40, 25, 70, 60}, 3, false, 0, nullptr});
         },
         {}},
        {"cut by its picture's top",
         [](Screen& s) {
             s.MoveInk({30, 6, 120, 18});
         },
         {label + " runs past its picture"}},
        {"cut by the screen",
         [](Screen& s)
         {
             s.scene.texts[0].picture = {0, 0, 199, 99};
             s.MoveInk({150, 20, 210, 32});
         },
         {label + " runs past the screen"}},
        {"picture partly off the screen",
         [](Screen& s)
         {
             s.scene.texts[0].picture = {-20, 10, 150, 89};
             s.MoveInk({-10, 20, 60, 32});
         },
         {label + " runs past the screen"}},
        // The panel turned yellow: white reads at 1.8:1 on it.
        {"white on yellow",
         [](Screen& s)
         {
             s.Paint({10, 10, 189, 89}, 0xECB838);
             s.Paint(s.scene.texts[0].ink, 0xFFFFFF);
         },
         {label + " reads under 3:1 against what is around it"}},
        // Dark ink at half opacity on wood, as the top bar's title was.
        {"faint brown on wood",
         [](Screen& s) { s.Faint(0x966234); },
         {label + " reads under 3:1 against what is around it"}},
        {"faint brown on cream", [](Screen& s) { s.Faint(0xF6ECD6); }, {}},
        // A plate's border in the background, running on at both sides of
        // the button, through its middle; along its foot it is not crossed.
        {"button across a drawn edge",
         [](Screen& s)
         {
             s.Paint({0, 70, 199, 99}, 0xF6ECD6);
             s.Paint({140, 60, 180, 80}, 0x966234);
         },
         {"control 3025 (41x21) stands across an edge at row 69"}},
        // A darker band drawn under the label: its foot through the letters,
        // on the row just below them or one further, and two rows clear of
        // them.
        {"band's foot through the text",
         [](Screen& s)
         {
             s.Paint({0, 0, 199, 25}, 0x101030);
             s.Paint(s.scene.texts[0].ink, 0xFFFFFF);
         },
         {label + " touches an edge at row 25"}},
        {"band ending against the text",
         [](Screen& s)
         {
             s.Paint({0, 33, 199, 50}, 0x101030);
             s.Paint(s.scene.texts[0].ink, 0xFFFFFF);
         },
         {label + " touches an edge at row 32"}},
        // The row below the letters' box holds their soft foot.
        {"band ending one row below the text",
         [](Screen& s)
         {
             s.Paint({0, 34, 199, 50}, 0x101030);
             s.Paint(s.scene.texts[0].ink, 0xFFFFFF);
         },
         {label + " touches an edge at row 33"}},
        {"band clear of the text",
         [](Screen& s)
         {
             s.Paint({0, 0, 199, 17}, 0x101030);
             s.Paint(s.scene.texts[0].ink, 0xFFFFFF);
         },
         {}},
        // A number's two digits (each its own sprite) under a band drawn
        // across the panel: its foot on the row just above them, two rows
        // clear of them, and through them where a dialog hides the number.
        {"band ending against a number",
         [](Screen& s) { s.Number(59, true); },
         {"number (19x16) at 40,60 touches an edge at row 59"}},
        {"band clear of a number", [](Screen& s) { s.Number(57, true); }, {}},
        {"number hidden, the band's foot drawn over it",
         [](Screen& s) { s.Number(59, false); },
         {}},
        // Wrapping left "$750" alone on the last line; two words there read
        // finished.
        {"lone word on the last line",
         [](Screen& s) { s.scene.texts[0].nWrappedLastWords = 1; },
         {label + " ends on a lone word \"$750\""}},
        {"two words on the last line",
         [](Screen& s) { s.scene.texts[0].nWrappedLastWords = 2; },
         {}},
        // A control a dialog hides: the edge runs on through its middle.
        {"button hidden, the edge drawn through it",
         [](Screen& s) {
             s.Paint({0, 70, 199, 99}, 0xF6ECD6);
         },
         {}},
        {"button on a drawn edge",
         [](Screen& s) {
             s.Paint({0, 80, 199, 99}, 0xF6ECD6);
         },
         {}},
        {"button on the panel's border",
         [](Screen& s) {
             s.scene.controls[0].rc = {150, 60, 188, 80};
         },
         {"control 3025 runs past the edge of a 180x80 panel"}},
        {"button hanging out of the panel",
         [](Screen& s) {
             s.scene.controls[0].rc = {160, 60, 199, 80};
         },
         {"control 3025 runs past the edge of a 180x80 panel"}},
        {"button past the screen",
         [](Screen& s) {
             s.scene.controls[0].rc = {180, 85, 210, 105};
         },
         {"control 3025 runs past the screen",
          "control 3025 runs past the edge of a 180x80 panel"}},
        // A close box in the corner whose even-sized sprite, drawn about its
        // middle, starts a row above the screen; one of odd height fits.
        {"button's sprite cut by the screen's top",
         [](Screen& s)
         {
             s.scene.controls.push_back({2803, {190, 0, 199, 11}, 6});
             s.scene.pictures.push_back({{189, -1, 198, 10}, 6, false, 2803, nullptr});
         },
         {"control 2803's picture runs past the screen"}},
        {"button's sprite inside the screen",
         [](Screen& s)
         {
             s.scene.controls.push_back({2803, {190, 0, 199, 12}, 6});
             s.scene.pictures.push_back({{189, 0, 198, 12}, 6, false, 2803, nullptr});
         },
         {}},
        // A panel drawn over the button is not what it stands on.
        {"panel over the button",
         [](Screen& s)
         {
             s.scene.pictures[0].nOrder = 2;
             s.scene.texts[0].nOrder = 2;
             s.scene.controls[0].rc = {160, 60, 199, 80};
         },
         {}},
        // A plate with a see-through corner (a name strip above, a picture
        // to the left) does not carry a button standing in that corner.
        {"button in the panel's see-through corner",
         [](Screen& s)
         {
             s.scene.pictures[0].shows = [](int x, int y) { return x < 150 || y < 50; };
             s.scene.controls[0].rc = {160, 60, 199, 80};
         },
         {}},
        {"button half on the panel's shown part",
         [](Screen& s)
         {
             s.scene.pictures[0].shows = [](int x, int y) { return x < 150 || y < 50; };
             s.scene.controls[0].rc = {100, 60, 199, 80};
         },
         {"control 3025 runs past the edge of a 180x80 panel"}},
        // A dialog's wooden frame: what stands on its paper keeps clear of it.
        // The label and the button reach into a smaller dialog's border; the
        // screen's under the dialog are none of its own.
        {"dialog holding the label and the button",
         [](Screen& s) {
             s.Dialog({0, 0, 199, 99});
         },
         {}},
        {"label and button on a dialog's frame",
         [](Screen& s) {
             s.Dialog({10, 10, 189, 89});
         },
         {label + " crosses the frame of a 180x80 dialog",
          "control 3025 crosses the frame of a 180x80 dialog"}},
        {"label across a dialog's edge, button beside it",
         [](Screen& s) {
             s.Dialog({60, 10, 130, 50});
         },
         {label + " crosses the frame of a 71x41 dialog",
          "control 3025 crosses the frame of a 71x41 dialog"}},
        {"label beside a dialog",
         [](Screen& s) {
             s.Dialog({130, 40, 199, 99});
         },
         {"control 3025 crosses the frame of a 70x60 dialog"}},
        {"the screen's label and button under a dialog",
         [](Screen& s) {
             s.scene.dialogs.push_back({60, 10, 130, 50});
         },
         {}},
    };
    for (const Case& c : cases)
    {
        Screen s;
        c.change(s);
        EXPECT_EQ(tvtool::LayoutCheck_Rules(s.scene), c.findings) << c.name;
    }
}

// A 400 x 300 screen with a 320 x 260 cream sign: a header at the top, a
// button row at the foot, and what stands between them.
TEST(LayoutCheckTest, EmptyBandAcrossASign)
{
    struct Band
    {
        const char* name;
        std::vector<LayoutBox> content;
        LayoutBox panel;
        std::vector<std::string> findings;
    };
    const LayoutBox sign{20, 20, 339, 279};
    const std::vector<Band> cases = {
        {"words fill it", {{80, 70, 320, 220}}, sign, {}},
        {"words in the upper half only",
         {{80, 70, 320, 130}},
         sign,
         {"panel 320x260 has an empty band 109 rows high"}},
        // A picture (a meadow) under the words takes up the rest.
        {"a picture under the words", {{80, 70, 320, 130}, {40, 180, 200, 270}}, sign, {}},
        // Something at one side only leaves the rows between plain.
        {"a mark past the side inset",
         {{80, 70, 320, 130}, {22, 150, 58, 230}},
         sign,
         {"panel 320x260 has an empty band 109 rows high"}},
        {"a picture as wide as the screen", {{80, 70, 320, 130}}, {0, 20, 399, 279}, {}},
        {"a small panel", {{80, 70, 320, 130}}, {20, 20, 319, 238}, {}},
    };
    for (const Band& c : cases)
    {
        LayoutScene scene;
        scene.w = 400;
        scene.h = 300;
        std::vector<uint8_t> px(400 * 300 * 4, 0);
        auto paint = [&](const LayoutBox& b, unsigned long col)
        {
            for (int y = b.t; y <= b.b; ++y)
                for (int x = b.l; x <= b.r; ++x)
                {
                    uint8_t* p = &px[((size_t)y * 400 + x) * 4];
                    p[0] = (uint8_t)(col >> 16);
                    p[1] = (uint8_t)(col >> 8);
                    p[2] = (uint8_t)col;
                    p[3] = 255;
                }
        };
        paint(c.panel, 0xF6ECD6);
        paint({120, 30, 280, 50}, 0x3C7A3C);   // header
        paint({150, 240, 250, 262}, 0xB04030); // button
        for (const LayoutBox& b : c.content)
            paint(b, 0x301A0A);
        tvtool::LayoutPicture panel;
        panel.drawn = c.panel;
        panel.nOrder = 0;
        panel.bPanel = true;
        scene.pictures.push_back(panel);
        scene.pPixels = &px;
        EXPECT_EQ(tvtool::LayoutCheck_Rules(scene), c.findings) << c.name;
    }
}

// A town's corner: a house standing at (100, 40)-(139, 79), its roof the
// top third; a panel below it; each case adds its pictures in drawing order.
TEST(LayoutCheckTest, BadgesBarsAndRoofs)
{
    using Pic = tvtool::LayoutPicture;
    const int digit = tvtool::kLayoutDigitId;
    auto badge = [](LayoutBox b, int nOrder, bool bPlain)
    {
        Pic p{b, nOrder, false, 5515, nullptr};
        p.bBadge = true;
        p.bPlain = bPlain;
        return p;
    };
    struct PicCase
    {
        const char* name;
        std::vector<Pic> pictures;
        std::vector<std::string> findings;
        std::vector<tvtool::LayoutControl> controls = {};
    };
    const LayoutBox pill{60, 82, 103, 97};
    const std::vector<PicCase> cases = {
        {"a badge with a face", {badge(pill, 1, false)}, {}},
        {"a flat badge", {badge(pill, 1, true)}, {"blank badge (44x16) at 60,82"}},
        {"a flat badge with its number",
         {badge(pill, 1, true), Pic{{78, 83, 88, 96}, 2, false, digit, nullptr}},
         {}},
        // The number's digits drawn under the badge do not show on it.
        {"a flat badge over its number",
         {Pic{{78, 83, 88, 96}, 1, false, digit, nullptr}, badge(pill, 2, true)},
         {"blank badge (44x16) at 60,82"}},
        {"a price's digit over the badge",
         {badge(pill, 1, false), Pic{{70, 70, 80, 85}, 2, false, digit, nullptr}},
         {"digit (11x16) at 70,70 over badge (44x16) at 60,82"}},
        {"a badge over a badge",
         {badge(pill, 1, false), badge({90, 90, 113, 99}, 2, false)},
         {"badge (44x16) at 60,82 over badge (24x10) at 90,90"}},
        {"badges side by side", {badge(pill, 1, false), badge({104, 82, 127, 97}, 2, false)}, {}},
        {"a meter in its panel", {Pic{{20, 30, 160, 45}, 1, false, 40005, nullptr}}, {}},
        {"a meter hanging below its panel",
         {Pic{{20, 78, 160, 95}, 1, false, 40005, nullptr}},
         {"bar (141x18) at 20,78 runs past the edge of a 180x70 panel"}},
        {"a meter under its panel", {Pic{{20, 78, 160, 95}, -1, false, 40005, nullptr}}, {}},
        // A long, low button is no meter: only the controls' rule speaks.
        {"a wide button's picture",
         {Pic{{20, 78, 160, 95}, 1, false, 40005, nullptr}},
         {"control 40005 runs past the edge of a 180x70 panel"},
         {tvtool::LayoutControl{40005, {20, 78, 160, 95}, 5}}},
        {"a badge on the roof",
         {badge({110, 42, 133, 57}, 1, false)},
         {"sprite 5515 (24x16) at 110,42 over the roof of the house (40x40) at 100,40"}},
        {"the price on the house's front", {Pic{{110, 60, 120, 75}, 1, false, digit, nullptr}}, {}},
        {"the house's outline round it", {Pic{{96, 36, 143, 83}, 1, false, 5305, nullptr}}, {}},
        {"a bowl over the roof",
         {Pic{{96, 30, 143, 55}, 1, false, 5305, nullptr}},
         {"sprite 5305 (48x26) at 96,30 over the roof of the house (40x40) at 100,40"}},
        {"the house's smoke", {Pic{{110, 30, 120, 45}, 1, false, 5523, nullptr}}, {}},
    };
    for (const PicCase& c : cases)
    {
        LayoutScene scene;
        scene.w = 200;
        scene.h = 100;
        scene.pictures.push_back(Pic{{10, 20, 189, 89}, 0, true, 0, nullptr});
        for (const Pic& p : c.pictures)
            scene.pictures.push_back(p);
        scene.houses.push_back({100, 40, 139, 79});
        scene.controls = c.controls;
        EXPECT_EQ(tvtool::LayoutCheck_Rules(scene), c.findings) << c.name;
    }
}

TEST(LayoutCheckTest, ContrastRatio)
{
    struct Pair
    {
        unsigned long a, b;
        double ratio;
    };
    const Pair pairs[] = {
        {0xFFFFFF, 0x000000, 21.0},
        {0x808080, 0x808080, 1.0},
        {0xFFFFFF, 0xECB838, 1.83},
        {0xFFFFFF, 0x966234, 5.13},
    };
    for (const Pair& p : pairs)
    {
        EXPECT_NEAR(tvtool::LayoutCheck_Contrast(p.a, p.b), p.ratio, 0.05) << std::hex << p.a;
        EXPECT_NEAR(tvtool::LayoutCheck_Contrast(p.b, p.a), p.ratio, 0.05) << std::hex << p.a;
    }
}

} // namespace
