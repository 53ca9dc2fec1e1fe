// The mail decks of both play modes.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kMailNeeds[] = {
    {"item", "MAIL/CAREERMAIL.VKF"},
    {"item", "MAIL/ENDLESSMAIL.VKF"},
};

} // namespace

DATA_NEEDS(mail, kMailNeeds);

} // namespace datagen
