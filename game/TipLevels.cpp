// The tutorial manager's level scripts: the guided steps of career levels
// 1-3 and the hints of the later levels.
#include "game/TipMgr.h"

bool CTipMgr::UpdateLevel(int nLevel)
{
    switch (nLevel)
    {
    case 4: return UpdateLevel4();
    case 5: return UpdateLevel5();
    case 6: return UpdateLevel6();
    case 7: return UpdateLevel7();
    case 8: return UpdateLevel8();
    case 9: return UpdateLevel9();
    case 10: return UpdateLevel10();
    case 11: return UpdateLevel11();
    case 12: return UpdateLevel12();
    case 13: return UpdateLevel13();
    case 14: return UpdateLevel14();
    case 16: return UpdateLevel16();
    case 19: return UpdateLevel19();
    case 20: return UpdateLevel20();
    case 23: return UpdateLevel23();
    case 24: return UpdateLevel24();
    case 26: return UpdateLevel26();
    case 27: return UpdateLevel27();
    case 35: return UpdateLevel35();
    default: return false;
    }
}
