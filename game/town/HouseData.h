// The building-model table: one record per model 0-44, compiled in, and the
// HD_ (house data) and RD_ (availability) functions over it.
#pragma once

#include "game/town/TownTypes.h"

struct HouseJobData_struct
{
    int nWorkers; // farmers for farm jobs
    int nSeconds;
    int nMaterials; // materials given back for demolition; unread for inspect and harvest
};

// A model's name, with its end: the data check refuses a longer one.
constexpr int HOUSE_NAME_SIZE = 64;

struct HouseData_struct
{
    int nType;
    char szNameKey[64];
    char szPluralKey[64];
    char szName[HOUSE_NAME_SIZE];
    char szPluralName[HOUSE_NAME_SIZE];
    int nValue;
    int anUpgradeValue[HOUSE_NUM_UPGRADES];
    int nRent;
    int anUpgradeRent[HOUSE_NUM_UPGRADES];
    int nAppeal;
    int anUpgradeAppeal[HOUSE_NUM_UPGRADES];
    int nPermitPrice;
    HouseJobData_struct aUpgradeJob[HOUSE_NUM_UPGRADES];
    int anVariantWorkers[HOUSE_NUM_UPGRADES];   // added by variant 2, taken by variant 1
    int anVariantMaterials[HOUSE_NUM_UPGRADES]; // taken by variant 2, added by variant 1
    HouseJobData_struct MinorRepairJob;
    HouseJobData_struct MajorRepairJob; // parks: the clean job's workers and seconds
    HouseJobData_struct DemolishJob;
    HouseJobData_struct ConstructJob;
    HouseJobData_struct InspectJob;
    HouseJobData_struct PaintJob;
    HouseJobData_struct LandscapeJob;
    HouseJobData_struct RestoreJob;
    HouseJobData_struct HarvestJob; // farmers x (upgrade level + 1)
};

// The record of model 0-44, or null.
HouseData_struct* HD_GetDataStructFromModel(int nModel);
// Display name and plural of a model, null for an invalid model.
const char* HD_GetNameForModel(int nModel);
const char* HD_GetPluralNameForModel(int nModel);

// Localises the names of the models that have texts (once, after the
// information files are loaded); a text that is missing or empty leaves the
// name as it is.
void HD_Setup();
void HD_SetupStruct(HouseData_struct& data);

// House upgrade id of a model 1-6, level 0-2 and option 0-2 (other models use
// model 1's); 0 for a level or option outside 0-2.
int HD_GetUpgradeID(int nModel, int nLevel, int nOption);
// 55 + slot for the crop farm, 60 + slot for the livestock farm, else 0.
int HD_GetFarmUpgradeID(int nModel, int nSlot);

// The picture rectangle of a model's house: width, height, vertical offset.
bool HD_GetModelRectInfo(int nModel, int& nWidth, int& nHeight, int& nOffset);

// Rent and value a model would have on a plot (-1: no plot); 0 for an invalid
// model.
int HD_GetRentForModel(int nPlot, int nModel, int nAppeal);
int HD_GetValueForModel(int nPlot, int nModel);

// The localised name of a house type, or its plural, in a static buffer;
// empty for an invalid type or a missing text.
const char* HD_GetHouseTypeName(int nType, bool bPlural);

// From which level a model may be built: 99 for no model or never.
int RD_ModelFirstAvailableLevel(int nModel, int nPlayMode, int nTrack);
bool RD_IsModelAvailableOnLevel(int nModel, int nLevel, int nPlayMode, int nTrack);
