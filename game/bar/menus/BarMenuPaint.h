// The paint menu (bar menu 20): eight colours for the selected house, the
// current one disabled, and the way back to the house menu. A colour starts
// the paint job and the plot's own menu follows.
#pragma once

#include "game/bar/BarMenuBase.h"

#define BARMENUPAINT_NUM_COLORS 8

class CBarMenuPaint : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuPaint(); }

    const char* GetRezDir() override;
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool OnDisabledButtonClick(int nID) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool RenderPlate() override;

    // Colour 1-8's button image; null for another.
    static const char* GetColorImage(int nColor);

    bool DrawHeaderText();
    bool DrawDefaultPicture();
    bool RenderPlate_Default();
    bool RenderPlate_Back();
    bool RenderPlate_PaintColor(int nColor);

private:
    using CBarMenuBase::DrawHeaderText;
    // Header, picture with icons and the painted rent and value; false
    // without a selected house.
    bool DrawCommon();
};
