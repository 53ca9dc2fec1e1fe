// The offer menu (bar menu 18) of a property a buyer has made an offer on:
// what it earns and is worth against the offer, accept and reject.
#pragma once

#include "game/bar/BarMenuBase.h"

class CBarMenuOffer : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuOffer(); }

    const char* GetRezDir() override;
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool RenderPlate() override;

    bool DrawHeaderText();
    bool DrawDefaultPicture();
    bool RenderPlate_Default();
    bool RenderPlate_Yes();
    bool RenderPlate_No();

private:
    using CBarMenuBase::DrawHeaderText;
    // A plate: the paragraph key by a house or another type, the button key.
    bool RenderPlate_Keys(const char* pszHouseKey, const char* pszOtherKey,
                          const char* pszButtonKey);
};
