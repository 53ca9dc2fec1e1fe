// The job-in-progress menu (bar menu 16): the running job of the selected
// plot with its meter, what the finished job is worth, and the way back to
// the plot's own menu once the job is over.
#pragma once

#include "game/bar/BarMenuBase.h"

#define BARMENUJOB_METER_SPRITE_ID 40005

class CBarMenuJobInProgress : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuJobInProgress(); }

    const char* GetRezDir() override;
    int GetTabType() override;
    bool Update() override;
    bool AddGuiButtons() override { return true; }
    void RemoveGuiButtons() override {}
    bool AddSprites() override;
    void RemoveSprites() override;
    bool RenderPlate() override;

    // The meter's suffix of a job type ("CONSTRUCTING"); null for the jobs
    // without a plate (interest, profit) and unknown types.
    static const char* GetMeterSuffix(int nJobType);
    // The header's text key of a job type; null for none.
    static const char* GetHeaderKey(int nJobType);

    bool DrawHeader();
    bool DrawPicture();
    bool RenderPlate_Repair();
    bool RenderPlate_Upgrade();
    bool RenderPlate_Construct();
    bool RenderPlate_Demolish();
    bool RenderPlate_Inspect();
    bool RenderPlate_Paint();
    bool RenderPlate_Landscape();
    bool RenderPlate_Clean();
    bool RenderPlate_Assign();
    bool RenderPlate_Restore();
    bool RenderPlate_RespondWater();
    bool RenderPlate_RespondUtility();
    bool RenderPlate_RespondMedic();
    bool RenderPlate_Harvest();

private:
    using CBarMenuBase::DrawPicture;
    // The meter and its caption every plate starts with; false without the
    // selected plot (and, with bHouse, its house).
    bool DrawMeter(bool bHouse);
    // The house's rent and value lines at an appeal adjustment.
    bool DrawRentValue(const char* pszRentKey, const char* pszValueKey, int nAdjust);
    // A building's value alone, else rent and house value (repair, demolish).
    bool DrawWorth();
    // Header and picture of a plate that uses the house's own.
    bool DrawOwn();
};
