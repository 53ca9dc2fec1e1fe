/*
 * Keeps the purchases in one flat table and hands out pointers into it, where the getters rely on
 * the row order: heal at 0, workers from 1, materials from 4, farmers from 10.
 */
#include "game/town/ResData.h"

const ResData_struct g_ResData[13] = {
    {1000, 1, 5},                                           // heal, per unit
    {50000, 1, 5},    {90000, 2, 7},     {120000, 3, 10},   // workers
    {10000, 100, 4},  {22500, 250, 5},   {40000, 500, 6},   // materials
    {75000, 1000, 7}, {150000, 2500, 8}, {250000, 5000, 9}, //
    {30000, 1, 5},    {55000, 2, 7},     {70000, 3, 10},    // farmers
};

const ResData_struct* RD_GetHealProduct(int nIndex)
{
    return &g_ResData[0];
}

const ResData_struct* RD_GetWorkerProduct(int nIndex)
{
    return nIndex >= 0 && nIndex < 3 ? &g_ResData[1 + nIndex] : nullptr;
}

const ResData_struct* RD_GetMaterialProduct(int nIndex)
{
    // Index 2 gives row 6, 500 materials for 40000.
    return nIndex >= 0 && nIndex < 6 ? &g_ResData[4 + nIndex] : nullptr;
}

const ResData_struct* RD_GetFarmerProduct(int nIndex)
{
    return nIndex >= 0 && nIndex < 3 ? &g_ResData[10 + nIndex] : nullptr;
}
