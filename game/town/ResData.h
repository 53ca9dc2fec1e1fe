// The purchases the bar offers: price, amount and seconds of each pack.
#pragma once

struct ResData_struct
{
    int nCost;
    int nAmount;
    int nSeconds;
};

// 13 records: the heal unit, three worker packs, six material packs, three
// farmer packs.
extern const ResData_struct g_ResData[13];

// The heal record for any index; the packs by index (workers and farmers
// 0-2, materials 0-5), null otherwise.
const ResData_struct* RD_GetHealProduct(int nIndex);
const ResData_struct* RD_GetWorkerProduct(int nIndex);
const ResData_struct* RD_GetMaterialProduct(int nIndex);
const ResData_struct* RD_GetFarmerProduct(int nIndex);
