// tvtool game --layout: while the game draws, the rectangle of every text,
// every picture put on a page or into another picture and every control is
// recorded; at a shot the screen is checked for a text outside its own box,
// past its picture or the screen, over another text or partly over a
// control; a picture or sprite over a text's ink; a text too close in
// colour to what is around it on the drawn frame; a control past the screen
// or the edge of the panel it stands on (one that shows under its middle),
// or across an edge drawn under it that runs on at both its sides;
// a text or a number's digits across or against such an edge;
// a wrapped text whose last line is one word; a text or control of a
// dialog in or across its frame's wooden border;
// a dialog or sign with an empty band across a quarter of it; a cover or
// map sprite over a control, the top bar or the bar; a badge left blank,
// over another badge or under another number's digits; a meter bar past the
// panel it stands on; a badge, number or outline over a house's roof that is
// not the house's own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tvtool
{

// Listens to the text, picture and control layers while on.
void LayoutCheck_Start();
void LayoutCheck_Stop();
// A picture was presented: what the next frame draws starts afresh.
void LayoutCheck_Presented();
// The findings on the screen as last presented, one line each; the rules
// that look at the drawn frame need its pixels (RGBA rows, w x h).
std::vector<std::string> LayoutCheck_Findings(const std::vector<uint8_t>* pScreen = nullptr,
                                              int w = 0, int h = 0);

// The screen as the rules below see it, in screen pixels (boxes inclusive).
struct LayoutBox
{
    int l = 0, t = 0, r = 0, b = 0;
};

struct LayoutText
{
    std::string text;
    LayoutBox ink;     // as laid out, wherever that is
    LayoutBox picture; // the picture it is drawn into, or the screen
    // Drawing order of that picture among the sprites; -1 under all of them.
    int nOrder = -1;
    unsigned long colour = 0xFFFFFF; // 0xRRGGBB
    unsigned char opacity = 255;
    // Pictures put into the same picture.
    std::vector<LayoutBox> marks;
    // The words on its last line when wrapping put them there (the font and
    // width it is drawn at); 0 when that line is one of the text's own.
    int nWrappedLastWords = 0;
    // Drawn by the dialog shown (not by the screen under it).
    bool bDialog = false;
};

struct LayoutPicture
{
    LayoutBox drawn;
    int nOrder = -1;     // -1: on the back page, under every sprite
    bool bPanel = false; // large, or carrying texts of its own
    int nId = 0;         // the sprite's id, 0 for a tile
    // Whether it shows at a screen point; unset: everywhere in its box.
    std::function<bool(int x, int y)> shows;
    // Put into a picture drawn at nOrder, not drawn on the screen itself.
    bool bMark = false;
    // One of the houses' badges, and whether it is one flat colour inside
    // its rim (no face, sign or number of its own).
    bool bBadge = false;
    bool bPlain = false;
};

struct LayoutControl
{
    int nId = 0;
    LayoutBox rc;
    int nOrder = -1;      // of its own picture, among the sprites
    bool bDialog = false; // one of the dialog's own
};

struct LayoutScene
{
    int w = 1024, h = 768;
    std::vector<LayoutText> texts;
    std::vector<LayoutPicture> pictures;
    std::vector<LayoutControl> controls;
    // The standing buildings of the town, each its picture's shown part.
    std::vector<LayoutBox> houses;
    // The frame of the dialog shown, if any; its own texts and controls
    // stand on its paper.
    std::vector<LayoutBox> dialogs;
    const std::vector<uint8_t>* pPixels = nullptr; // RGBA rows, w x h
};

// The sprite ids of the digits of a number (each character one sprite).
const int kLayoutDigitId = 89654;
// Digits this far apart or closer belong to one number.
const int kLayoutDigitGap = 3;

// A picture at least this large (pixels) is a panel, not a mark.
const int kLayoutPanelArea = 200 * 120;
// Text against what is around its ink reads at this ratio or better.
const double kLayoutMinContrast = 3.0;
// A panel at least this large (a dialog, a sign) is looked at for an empty
// band across it.
const int kLayoutBandMinWidth = 300;
const int kLayoutBandMinHeight = 240;

// A dialog's frame: its wooden border and the rim inside it; what the
// dialog shows stands on the paper within.
const int kLayoutFrameWidth = 16;

// A control's box with the same horizontal edge this far out on both sides
// of it stands across that edge.
const int kLayoutEdgeReach = 16;

// The findings of the rules on one scene.
std::vector<std::string> LayoutCheck_Rules(const LayoutScene& scene);
// The contrast ratio of two colours (0xRRGGBB), 1 to 21.
double LayoutCheck_Contrast(unsigned long a, unsigned long b);

} // namespace tvtool
