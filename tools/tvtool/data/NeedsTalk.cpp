// The talk files every level loads and the topics the game asks for by name.
#include <set>
#include <string>
#include <vector>

#include "game/levels/LevelMgr.h"
#include "game/talk/TipMgr.h"
#include "game/talk/TipTopics.h"
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Builds the list of talk files and of single topics, written as a file name followed by the topic
// in square brackets. Fixed names come first, then those from the tip tables, then those of the
// mayors and neighbourhoods found by walking the levels of three tracks. The strings are all
// collected before needs are made from them. The work is done once, during static initialisation
// through the registrar at the end, and later calls return the same vector.
const std::vector<Need>& TalkNeeds()
{
    // Static because the needs hold bare pointers into these strings, which must outlive the call.
    static std::vector<std::string> s_names;
    static std::vector<Need> s_needs;
    if (!s_needs.empty())
        return s_needs;
    for (const char* p : {"TALKS/GENERAL.VKF", "TALKS/WORKER.VKF", "TALKS/TRACKS/TRACK2/GLOBER.VKF",
                          "TALKS/TRACKS/TRACK5/GLOBER.VKF", "TALKS/TRACKS/TRACK7/GLOBER.VKF"})
        s_names.push_back(p);
    // The names so far are whole files; those added after this point are topics, and the last loop
    // tells them apart by this count.
    const size_t nFiles = s_names.size();
    const std::string kGeneral = "TALKS/GENERAL.VKF [";
    for (const char* p : {"EndlessIntro", "EarningsAdd", "Intro", "Fail", "Pass", "PassEndless",
                          "Rate", "ShireIntro", "LevelPerfect", "EndCampaign", "EndCampaignExpert",
                          "EndCampaignPremium", "EndCampaignExpertPremium"})
        s_names.push_back(kGeneral + p + "]");
    // The tutorial manager's common and general hints.
    for (const char* p : kTipGeneralTopics)
        s_names.push_back(kGeneral + p + "]");
    for (int i = 0; i < TIP_EARNINGS_TOPICS; i++)
        s_names.push_back(kGeneral + "Earnings_" + std::to_string(i) + "]");
    for (const TipEndlessIntro& t : kTipEndlessIntros)
        s_names.push_back(kGeneral + t.pTopic + "]");
    // The guided steps and the later levels' hints, each in its level's file.
    for (const TipLevelTopic& t : kTipLevelTopics)
        s_names.push_back("TALKS/TRACKS/TRACK2/LEVELS/LEVEL" + std::to_string(t.nLevel) + ".VKF [" +
                          t.pTopic + "]");
    // This series counts from 0, so it ends at FirstTimeHouse_44, while the upgrade series below
    // counts from 1 and includes FirstUpgrade_65.
    for (int i = 0; i < 45; i++)
        s_names.push_back(kGeneral + "FirstTimeHouse_" + std::to_string(i) + "]");
    for (int i = 1; i <= 65; i++)
        s_names.push_back(kGeneral + "FirstUpgrade_" + std::to_string(i) + "]");
    // The bar menus' refusals name what a job lacks with these.
    for (const char* p :
         {"Cant", "CantAffordHouse", "CantAffordLot", "CantBuyWorkers", "CantBuyMaterials",
          "GeneralButtonHelp", "GeneralButtonHelp2", "HarvestFirst", "JobUnderWay", "NeedCarpenter",
          "NeedStoneMason", "ShortOfWorkers", "ShortOfFarmers", "ShortOfMaterials",
          "ShortOfWorkersAndMaterials", "ShortOfFarmersAndMaterials"})
        s_names.push_back(std::string("TALKS/WORKER.VKF [Worker_") + p + "]");
    for (const char* p : {"GlobeIntro", "ShireGift02", "ShireGift04"})
        s_names.push_back(std::string("TALKS/TRACKS/TRACK2/GLOBER.VKF [") + p + "]");
    // Every mayor and neighbourhood a level names speaks its own signs and
    // hints; the endless mayors also their intro and their end.
    std::set<int> people, endlessPeople, hoods;
    for (int nTrack : {LEVELTRACK_CAREER, LEVELTRACK_ENDLESS, LEVELTRACK_BONUS})
        for (int n = 1; n <= CLevelMgr::GetLastCustomLevel(0, nTrack); n++)
        {
            const LevelData_struct* p = CLevelMgr::GetCustomLevelData(0, nTrack, n);
            // The sets drop repeats, so a mayor or neighbourhood shared by several levels gets its
            // topics listed once, in ascending order of number.
            people.insert(p->Person);
            hoods.insert(p->HoodID);
            if (nTrack == LEVELTRACK_ENDLESS)
                endlessPeople.insert(p->Person);
        }
    for (int n : people)
    {
        const std::string file = "TALKS/PEOPLE/PERSON" + std::to_string(n) + ".VKF [";
        for (const char* p : {"Hello", "Intro", "Pass", "Fail", "LevelPerfect", "Rate",
                              "DeadlineApproaching", "GoalReminder"})
            s_names.push_back(file + p + "]");
        // Looked up per person because a mayor may appear on several tracks; one who also has an
        // endless level gets these two topics on top of the common eight.
        if (endlessPeople.count(n))
            for (const char* p : {"EndlessIntro", "PassEndless"})
                s_names.push_back(file + p + "]");
    }
    for (int n : hoods)
        for (const char* p : {"HoodHello", "FirstRain", "FirstRowdyNeighbors", "FirstDirtyPark",
                              "FirstMedicalEmergency"})
            s_names.push_back("TALKS/HOODS/HOOD" + std::to_string(n) + ".VKF [" + p + "]");
    // No name may be added once this loop starts: a reallocation of s_names would invalidate the
    // pointers already stored.
    for (size_t i = 0; i < s_names.size(); i++)
        s_needs.push_back(Need{i < nFiles ? "item" : "talk", s_names[i].c_str()});
    return s_needs;
}

NeedsRegistrar s_talkNeeds("talk", TalkNeeds().data(), TalkNeeds().size());

} // namespace

} // namespace datagen
