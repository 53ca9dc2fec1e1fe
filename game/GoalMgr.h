// The goals of a level. So far the factory of the goal kinds: type numbers,
// key words, and making and setting up a goal from its data words.
#pragma once

class CGoalBase;

// Goal types.
#define GOALTYPE_NONE 0
#define GOALTYPE_MONEY 1
#define GOALTYPE_HOUSE 2
#define GOALTYPE_COUNT 3
#define GOALTYPE_BLUEPRINT 4
#define GOALTYPE_BUY 6
#define GOALTYPE_SELL 7
#define GOALTYPE_CONSTRUCT 8
#define GOALTYPE_RENT 9
#define GOALTYPE_PRIME 10
#define GOALTYPE_INSPECT 11
#define GOALTYPE_PERMIT 12
#define GOALTYPE_PREMIER 13
#define GOALTYPE_DONATE 14
#define GOALTYPE_UPGRADE 15
#define GOALTYPE_FOURSTAR 16
#define GOALTYPE_FULL 17
#define GOALTYPE_EMPTY 18
#define GOALTYPE_WORKERS 19
#define GOALTYPE_DEMOLISH 20
#define GOALTYPE_REPAIR 21
#define GOALTYPE_APPEAL 22
#define GOALTYPE_PAINT 23
#define GOALTYPE_LANDSCAPE 24
#define GOALTYPE_NONNEGAPPEAL 25
#define GOALTYPE_HOUSEAPPEAL 26
#define GOALTYPE_MINAPPEAL 27
#define GOALTYPE_OWNTYPE 28
#define GOALTYPE_RESTORE 29
#define GOALTYPE_NORUNDOWN 30
#define GOALTYPE_BUYTYPE 31
#define GOALTYPE_FARMERS 33
#define GOALTYPE_SICKNESS 34
#define GOALTYPE_LANDSCAPEFARMS 35
// Shortcuts: upgrade at star level 1-5, paint in colour 1-8, house appeal
// of model 1-6.
#define GOALTYPE_UPGRADE1 101
#define GOALTYPE_UPGRADE5 105
#define GOALTYPE_PAINT_BROWN 201
#define GOALTYPE_PAINT_BLUE 208
#define GOALTYPE_HOUSEAPPEAL_1BR 301
#define GOALTYPE_HOUSEAPPEAL_6BR 306

class CGoalMgr
{
public:
    // Whether the number is a goal type.
    static bool IsGoalType(int nType);
    // The type of a key word ("UPGRADE3", any case), -1 for anything else.
    static int GetGoalTypeFromString(const char* pWord);
    // The key word of a type, null for types without one.
    static const char* GetGoalTypeString(int nType);
    // A new, cleared goal of the type's kind, not set up; null for a number
    // that is no goal type. The caller owns it.
    static CGoalBase* CreateGoalObjectFromType(int nType);
    // Sets up a goal made for the type from four data words, as trigger goals
    // take them (type 26: Data3 is the model, Data2 the appeal). True for type
    // 0 without a call; false for a null goal or a number that is no goal type;
    // else what the kind's Init answers.
    static bool InitGoalObjectFromRawData(CGoalBase* pGoal, int nType, int n1, int n2, int n3,
                                          int n4);
};
