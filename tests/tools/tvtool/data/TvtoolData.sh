#!/bin/sh
# tvtool data build, check and sheet on the sample data set:
# TvtoolData.sh TVTOOL BUILT_DATA_FOLDER DATA_SOURCE GOLDEN_SHEET [STAGE PART]
# The checks of a part keep the sounds' measures in one file (--sound-cache):
# only the first measures the sounds the built data shares with each copy.
# PART is one of build, found, sheets, missing, words, looks, sources (CTest runs each
# as a test of its own, side by side); with none, all of them. STAGE is the built data before it was
# packed (build/test/data/stage): the parts but build start from a copy of it.
# The golden sheets are reviewed by eye; after a change to the data
# TV_UPDATE_GOLDEN=1 (set to anything) makes them again, as many as there are.
set -eu
T="$1"
BUILT="$2"
SRC="$3"
GOLDEN="$4"
STAGE="${5:-}"
PART="${6:-all}"
W="$(mktemp -d)"
trap 'rm -rf "$W"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
part() { [ "$PART" = all ] || [ "$PART" = "$1" ]; }
check() { "$T" data check --sound-cache "$W/levels" "$@"; }

if part build || [ -z "$STAGE" ]; then
# A second build into another folder gives the same archive byte for byte.
"$T" data build "$SRC" "$W/a" > /dev/null
"$T" rez pack "$W/a" "$W/a.rez"
cmp -s "$W/a.rez" "$BUILT/TOVARRA5.rez" || fail "two builds differ"
[ -f "$BUILT/startup.vkf" ] || fail "startup.vkf not beside the archive"
[ ! -e "$W/a/startup.vkf" ] && [ ! -e "$W/a/info/startup.vkf" ] || fail "startup.vkf in the archive"

else
    cp -r "$STAGE" "$W/a"
    cp "$BUILT/TOVARRA5.rez" "$W/a.rez"
fi
if part found; then
# The built data meets every need, found by --rez, --data and the variable.
out=$(check --rez "$BUILT/TOVARRA5.rez") || fail "check: $out"
echo "$out" | grep -q '^ok [0-9][0-9]*$' || fail "check output: $out"
[ "$(check --data "$BUILT")" = "$out" ] || fail "check --data"
[ "$(TOVARRA5_DATA="$BUILT" "$T" data check --sound-cache "$W/levels")" = "$out" ] ||
    fail "check by TOVARRA5_DATA"

fi

if part missing; then
# An archive lacking items names each one and fails.
cp -r "$W/a" "$W/b"
rm "$W/b/GAME/SOUNDS/ButtonClick.wav" "$W/b/LOGO/IMAGES/STAR/00.png" "$W/b/LOGO/SCREENS/Logo.png"
rm "$W/b/GAME/ANIS/HOUSES/HOUSE7.ani"
# A program that does not load counts as missing, and it and a picture cut
# short are named as damaged: the game would pass them by.
head -c 40 "$W/a/GAME/ANIS/CYCLE50.ani" > "$W/b/GAME/ANIS/CYCLE50.ani"
head -c 200 "$W/a/TITLE/IMAGES/CUTOUTS/Normal01/01.png" > "$W/b/TITLE/IMAGES/CUTOUTS/Normal01/01.png"
sed 's/^ID=MSG_ABOUT$/ID=MSG_NOTABOUT/' "$W/a/info/lang-english.vkf" > "$W/b/info/lang-english.vkf"
# A glow drawn with alpha over the town must be cut out, not on a background.
cp "$W/a/LOGO/SCREENS/Logo.png" "$W/b/maps/houses/Normal/House1/LandscapeGlow/00.png"
# A slider's bar too small to cover its knob wherever it stood.
cp "$W/a/GAME/IMAGES/SLIDERKNOB/01.png" "$W/b/GAME/IMAGES/SLIDERKNOB/02.png"
"$T" rez pack "$W/b" "$W/b.rez"
cp "$BUILT/startup.vkf" "$W/startup.vkf"
if out=$(check --rez "$W/b.rez"); then fail "check passed a lacking archive"; fi
[ "$out" = "damaged TITLE/IMAGES/CUTOUTS/NORMAL01/01.PNG
damaged GAME/ANIS/CYCLE50.ANI
missing ani GAME_CYCLE50
missing ani GAME_HOUSES_HOUSE7
missing slider GAME_IMAGES_SLIDERKNOB
missing centred LOGO/Logo
missing image LOGO_STAR 0
missing text MSG_ABOUT
missing sound GAME_BUTTONCLICK
missing cutout MAPS_HOUSES_NORMAL_HOUSE1_LANDSCAPEGLOW 0" ] || fail "missing lines: $out"
# A logo screen whose plaque stands off the middle.
cp -r "$W/a" "$W/o"
convert "$W/a/LOGO/SCREENS/Logo.png" -roll +60+0 "$W/o/LOGO/SCREENS/Logo.png"
"$T" rez pack "$W/o" "$W/o.rez"
if out=$(check --rez "$W/o.rez"); then fail "check passed an off-centre logo"; fi
[ "$out" = "missing centred LOGO/Logo" ] || fail "off-centre logo: $out"
# An overlay that brings them back, and the loose start-up file.
mkdir -p "$W/c/GAME/SOUNDS" "$W/c/LOGO/IMAGES/STAR" "$W/c/LOGO/SCREENS" "$W/c/info"
mkdir -p "$W/c/GAME/ANIS/HOUSES" "$W/c/maps/houses/Normal/House1/LandscapeGlow"
cp "$W/a/maps/houses/Normal/House1/LandscapeGlow/00.png" "$W/c/maps/houses/Normal/House1/LandscapeGlow/"
cp "$W/a/GAME/ANIS/CYCLE50.ani" "$W/c/GAME/ANIS/"
mkdir -p "$W/c/TITLE/IMAGES/CUTOUTS/Normal01"
cp "$W/a/TITLE/IMAGES/CUTOUTS/Normal01/01.png" "$W/c/TITLE/IMAGES/CUTOUTS/Normal01/"
cp "$W/a/GAME/ANIS/HOUSES/HOUSE7.ani" "$W/c/GAME/ANIS/HOUSES/"
cp "$W/a/GAME/SOUNDS/ButtonClick.wav" "$W/c/GAME/SOUNDS/"
cp "$W/a/LOGO/IMAGES/STAR/00.png" "$W/c/LOGO/IMAGES/STAR/"
cp "$W/a/LOGO/SCREENS/Logo.png" "$W/c/LOGO/SCREENS/"
mkdir -p "$W/c/GAME/IMAGES/SLIDERKNOB"
cp "$W/a/GAME/IMAGES/SLIDERKNOB/02.png" "$W/c/GAME/IMAGES/SLIDERKNOB/"
cp "$W/a/info/lang-english.vkf" "$W/c/info/"
check --rez "$W/b.rez" --overlay "$W/c" > /dev/null || fail "overlay"
rm "$W/startup.vkf"
[ "$(check --rez "$W/a.rez")" = "missing info startup.vkf [STARTUP] nowindowmenu" ] ||
    fail "loose startup.vkf"

fi

if part words; then
# One name per model: a house called otherwise, a name with other capitals, a
# shire caption of another model, in a talk file, a text and a plot file.
cp -r "$W/a" "$W/n"
sed -i 's/^text1=Only the Bungalow, on the left, is open to you here. Choose it.$/text1=Choose the Rambler, the first bungalow here./' \
    "$W/n/talks/tracks/track2/levels/Level1.vkf"
sed -i 's/^val=A Farmhouse with a view of the fields$/val=A Townhome with a view of the fields/' \
    "$W/n/info/lang-english.vkf"
mkdir -p "$W/n/talks/people"
printf '[Hello]\ntext1=My cottages and my Mansion.\n' > "$W/n/talks/people/Person9.vkf"
"$T" rez pack "$W/n" "$W/n.rez"
cp "$BUILT/startup.vkf" "$W/startup.vkf"
if out=$(check --rez "$W/n.rez"); then fail "check passed other names"; fi
[ "$out" = "mismatch name TALKS/TRACKS/TRACK2/LEVELS/LEVEL1.VKF [TutConstructHouse4] text1: Rambler (no model has this name)
mismatch name TALKS/TRACKS/TRACK2/LEVELS/LEVEL1.VKF [TutConstructHouse4] text1: bungalow (the model's name is Bungalow)
mismatch name TALKS/PEOPLE/PERSON9.VKF [Hello] text1: cottages (no model has this name)
mismatch name SHIRE/PLOTS/SHIRE01.VKF [Plot 1] VIS_SHIRE_FARMHOUSE: Townhome (the plot's model is Farmhouse)
mismatch name SHIRE/PLOTS/SHIRE01.VKF [Plot 1] VIS_SHIRE_FARMHOUSE: \"A Townhome with a view of the fields\" (does not name the plot's model Farmhouse)
mismatch name SHIRE/PLOTS/SHIRE01.VKF [Plot 10] VIS_SHIRE_FARMHOUSE: Townhome (the plot's model is Farmhouse)
mismatch name SHIRE/PLOTS/SHIRE01.VKF [Plot 10] VIS_SHIRE_FARMHOUSE: \"A Townhome with a view of the fields\" (does not name the plot's model Farmhouse)" ] ||
    fail "name lines: $out"
# A model's name longer than the game holds: the game keeps its built-in name,
# the check refuses it.
cp -r "$W/a" "$W/l"
long="Bungalows of the old quarter, with their gardens, gates and lanterns"
sed -i "/^ID=VIS_HOUSE_NAME_PLURAL_1BR\$/{n;s/^val=.*/val=$long/}" "$W/l/info/lang-english.vkf"
grep -qx "val=$long" "$W/l/info/lang-english.vkf" || fail "no plural name to lengthen"
"$T" rez pack "$W/l" "$W/l.rez"
if out=$(check --rez "$W/l.rez"); then fail "check passed a name too long"; fi
echo "$out" | grep -qxF "mismatch name VIS_HOUSE_NAME_PLURAL_1BR: \"$long\" is longer than a name's 63 letters" ||
    fail "long name: $out"
rm "$W/startup.vkf"

# The advisors' lines, each rule broken once: a town of another level, a town
# the game has not, an action a level does not offer (paint nowhere, landscaping
# not yet, a word the GARDEN button does not use), a promise of what a
# control does not do, a play-screen control named off the play screen, a
# bar text giving the farmers the workers' trades, a passport text naming another town, a permit on a level (none offers one), a
# donation on a career level and in an endless hint said on the endless maps
# (which take none), a goal text asking to get a blueprint (every one is the
# player's from the start) and a won level's line saying the rent came in (the
# rent goal is met before the collection), a building named otherwise than
# its button names it, a workshop said to speed up the crews (it halves the
# price of a hire), a first-upgrade line that does not name the house (each
# model's upgrade is praised once of its own), a crop farm said to bring in
# money (it pays no rent) and a harvest named on a level whose farms have none,
# in a line and in the farm plate's sentence shown on every level, the sea in
# an inland town's pass sign, five farm upgrades promised where a farm
# takes only three (the last two need a garden), and a farm's garden asked
# for where none can be given. The endless
# hints the game never says (donations, permits) are left as they are.
cp -r "$W/a" "$W/k"
L="$W/k/talks/tracks/track2/levels"
sed -i 's/^text1=Welcome to Willowby! /text1=Welcome to Harrow! /' "$L/Level4.vkf"
sed -i 's/^text1=A new town has called for you: Willowby!$/text1=Brookfield is next on the globe./' \
    "$W/k/talks/tracks/track2/Glober.vkf"
sed -i 's/^text1=Your next town is marked on the globe. Press Play to travel there.$/text1=Open the money tab first./' \
    "$W/k/talks/tracks/track2/Glober.vkf"
sed -i 's/^text1=Upgrade your houses to raise their rent.$/text1=Paint your houses./' \
    "$W/k/talks/General.vkf"
sed -i 's/^text1=Another house would help. Buy an empty lot and build on it.$/text1=Landscape a yard./' \
    "$L/Level4.vkf"
sed -i 's/^text1=Meet the goals before the bar shrinks to the gold mark for a perfect finish.$/text1=Buy a permit first./' \
    "$L/Level4.vkf"
sed -i 's/^text1=You own an empty lot. Build another house on it!$/text1=Donate to the bank./' \
    "$L/Level4.vkf"
sed -i 's/^text1=An inspection from the house menu spares a house from damage until you upgrade it.$/text1=A donation cheers the town./' \
    "$W/k/talks/General.vkf"
sed -i 's/^text1=Click the money tab to start its rent bar. When the bar is full, your houses pay you rent.$/text1=Click the money tab to collect it, and the rent comes in./' \
    "$L/Level1.vkf"
sed -i 's/^text1=This button builds the Stone Mason for you.$/text1=Build a stonemason here./' "$L/Level12.vkf"
sed -i 's/^text1=Your workshop is open! .*$/text1=Your workshop is open! Its workers build faster./' "$L/Level10.vkf"
sed -i 's/^val=Farmers upgrade your farms. Hire more farmers here.$/val=Farmers build your houses./' \
    "$W/k/info/lang-english.vkf"
sed -i 's/^val=Willowby, level 5\. /val=Harrow, level 5. /' "$W/k/info/lang-english.vkf"
sed -i 's/^val=You have the blueprint of the %s$/val=Get the blueprint of the %s/' "$W/k/info/lang-english.vkf"
sed -i 's/^text1=Three Farmhouses, and $6,000 of rent a collection\./text1=Three Farmhouses and $6,000 in one rent day./' "$L/Level5.vkf"
sed -i 's/^text1=Second Storey on a Farmhouse: your first! .*$/text1=Your first upgrade of this kind! The tenants will pay more./' \
    "$W/k/talks/General.vkf"
sed -i 's/^text1=A crop farm raises the town.s appeal. Build one here.$/text1=Crop farms bring in money too. Build one on an empty lot./' \
    "$L/Level7.vkf"
sed -i 's/^text1=Farmers upgrade the farms. Workers still do the building.$/text1=Farmers bring in the harvest. Workers still do the building./' \
    "$L/Level8.vkf"
sed -i 's/^val=Choose what to do with your farm.$/val=Upgrade this farm, give it a garden or harvest it./' \
    "$W/k/info/lang-english.vkf"
sed -i 's/^text1=Harrow has its Townhome, and the rent came in. .*$/text1=Harrow has its Townhome, and the rent came in. A fine crossing, builder!/' \
    "$L/Level6.vkf"
sed -i 's/^val=Point at an upgrade to see what it needs.$/val=Choose one of the five upgrades./' \
    "$W/k/info/lang-english.vkf"
sed -i 's/^val=This upgrade needs a farm with a garden.$/val=Give this farm a garden before this upgrade./' \
    "$W/k/info/lang-english.vkf"
"$T" rez pack "$W/k" "$W/k.rez"
cp "$BUILT/startup.vkf" "$W/startup.vkf"
if out=$(check --rez "$W/k.rez"); then fail "check passed untrue lines"; fi
[ "$out" = "talk Talks/General.vkf [HowToIncreaseRent] text1: names painting, which level 1 does not offer
talk Talks/General.vkf [EndlessIntro_Inspections] text1: names a donation, which endless map 1 does not offer
talk Talks/Tracks/Track2/Glober.vkf [TVRMAP_Level_04_2] text1: names Brookfield, which is no town of the game
talk Talks/Tracks/Track2/Glober.vkf [Glober_ContinueLevel_1] text1: names the money tab off the play screen
talk Talks/Tracks/Track2/Levels/Level1.vkf [TutYouCollectRent] text1: promises \"to collect\" of the money tab
talk Talks/Tracks/Track2/Levels/Level1.vkf [TutYouCollectRent] text1: promises \"collect it\" of the money tab
talk Talks/Tracks/Track2/Levels/Level4.vkf [DeadlineMeterPerfect] text1: names a permit, which level 4 does not offer
talk Talks/Tracks/Track2/Levels/Level4.vkf [SecondCottageHelp] text1: names landscaping, which level 4 does not offer
talk Talks/Tracks/Track2/Levels/Level4.vkf [SecondCottageHelpHaveLot] text1: names a donation, which level 4 does not offer
talk Talks/Tracks/Track2/Levels/Level4.vkf [Intro] text1: names Harrow, but level 4 is in Willowby
talk Talks/Tracks/Track2/Levels/Level5.vkf [Pass] text1: promises \"in one rent day\" of the rent goal
talk Talks/Tracks/Track2/Levels/Level6.vkf [Pass] text1: names the sea, which level 6 does not offer
talk Talks/Tracks/Track2/Levels/Level7.vkf [ConstructCropFarm] text1: promises \"money\" of a crop farm
talk Talks/Tracks/Track2/Levels/Level8.vkf [FarmerIntro3] text1: names a harvest, which level 8 does not offer
talk Talks/Tracks/Track2/Levels/Level10.vkf [BuildingConstructed] text1: promises \"faster\" of the workshop
talk Talks/Tracks/Track2/Levels/Level12.vkf [ExplainStoneWalls2] text1: says \"stonemason\" for the Stone Mason
talk text VIS_LEVEL_DESC_CAREER05: names Harrow, but level 5 is in Willowby
talk text VIS_GOAL_BLUEPRINT_1: promises \"get the blueprint\" of a blueprint
talk text VIS_FARM_3: names a harvest, which level 1 does not offer
talk text VIS_FARM_3: names a farm's garden, which level 1 does not offer
talk text VIS_FARMERS_1: promises \"build\" of the farmers
talk text VIS_FARM_CROPS_UPGRADE_DEFAULT: names a farm's fifth upgrade, which level 1 does not offer
talk text VIS_FARM_70: names a farm's garden, which level 1 does not offer
talk Talks/General.vkf [FirstUpgrade_16] text1: is said for the Second Storey of a Farmhouse, and names not both
words TALKS/TRACKS/TRACK2/LEVELS/LEVEL4.VKF [SecondCottageHelp] text1: \"landscap\": the house menu's button says GARDEN" ] ||
    fail "talk lines: $out"
rm "$W/startup.vkf"

# Texts untrue to the game or speaking of our making, each rule broken once:
# a passport naming a tutorial otherwise than the top bar does, a map said to
# open once played (it opens once passed), a text of a sample game, a line
# naming the font, a plate that says "landscape" for the GARDEN button, a
# line that has tenants leave a damaged house (it only stops paying rent), a
# damaged house's plate that speaks of its full rent (it pays none), a
# mayor waiting by a pond (he never leaves his corner of the screen), an
# upgrade's plate promising that a click starts it (the house menu's UPGRADE
# button shows that plate but opens the choice of upgrades), a line that
# sends the player to the meter's gold part (only its mark is gold), a
# flooded house (as its plate says) called smoking and full of pests, a
# house's damage put down to a storm (its plate names the trouble) and the
# lot menu's BUILDING button called the construct building button, and its
# HOUSE button the construct button, a flooded house's plate that shows
# its rent without saying that it pays none while flooded, and a value label
# with a format mark the plate does not fill, and the globe called the
# world map.
cp -r "$W/a" "$W/m"
sed -i -e 's/^val=Tutorial 2$/val=Level 2/' \
    -e 's/^val=Map 2 opens once you have met the goals of map 1 of the endless game\.$/val=Map 2 opens once you have played map 1./' \
    -e 's/^val=The bonus levels open once you have passed the career.s level 25\.$/val=No bonus levels in this sample game./' \
    -e 's/^val=You need a Stone Mason to build gardens\.$/val=You need a Stone Mason to landscape./' \
    -e 's/^val=Your workers can start this upgrade now\.$/val=Click to start this upgrade./' \
    -e 's/^val=This house is damaged and pays no rent until it is repaired\.$/val=This house is damaged. Repair it to collect its full rent again./' \
    -e 's/^val=No rent while flooded\. Click to send the water crew\.$/val=Click to send the water crew./' \
    -e 's/^val=Value:$/val=Value: %s/' \
    -e 's/straight to the globe?$/straight to the world map?/' \
    "$W/m/info/lang-english.vkf"
sed -i 's/^\(text2=There is no deadline, so build at your own pace\.\) .*/\1 I shall be on the bench by the pond./' \
    "$W/m/talks/people/Person1.vkf"
sed -i 's/; it pays no rent until repaired\./. Repair it or the tenants leave./' \
    "$W/m/talks/tracks/track2/levels/Level9.vkf"
sed -i 's/before the bar shrinks to the gold mark/while the meter is still in the gold part/' \
    "$W/m/talks/tracks/track2/levels/Level4.vkf"
sed -i -e 's/Click it to call the water crew\./Click the smoking house to send help./' \
    -e 's/until the water crew is done\./until the pests go./' \
    "$W/m/talks/tracks/track2/levels/Level7.vkf"
sed -i 's/^text1=The shire is small yet\. It will grow\.$/text1=The lettering is DejaVu Sans./' \
    "$W/m/talks/tracks/track2/Glober.vkf"
sed -i 's/^text1=Damage! A damaged house pays no rent until you click it and repair it\./text1=A storm damaged this roof. Click it to repair it./' \
    "$W/m/talks/General.vkf"
sed -i 's/Try the Building button\./Try the construct building button./' \
    "$W/m/talks/tracks/track2/levels/Level10.vkf"
sed -i 's/^text1=Click the House button\.$/text1=Click the construct button./' \
    "$W/m/talks/tracks/track2/levels/Level1.vkf"
"$T" rez pack "$W/m" "$W/m.rez"
cp "$BUILT/startup.vkf" "$W/startup.vkf"
if out=$(check --rez "$W/m.rez"); then fail "check passed untrue texts"; fi
[ "$out" = "talk text VIS_LEVEL_INFO_CAREER02: names level 2 \"Level 2\", the top bar \"BROOKLEY - Tutorial 2\"
talk text VIS_HOUSE_22: promises \"click to start\" of an upgrade
talk text EndlessLocked2: promises \"played\" of an opening
talk text VIS_HOUSE_1: shows a house's rent while it pays none, and does not say so
talk text VIS_RESPOND_WATER_CAN: shows a house's rent while it pays none, and does not say so
talk text VIS_GENERAL_HOTEL_VALUE: is a money figure's label, but is not words ending in a colon
talk text VIS_GENERAL_HOUSE_VALUE: is a money figure's label, but is not words ending in a colon
words text VIS_SKIP_ENTIRE_TUTORIAL_BODY: \"world map\": the screen of the towns is the globe: its title and the mayor say so
words text VIS_HOUSE_1: \"full rent\": a damaged house pays no rent at all until repaired, not a part of it
words text VIS_HOUSE_64: \"landscap\": the house menu's button says GARDEN
making text VIS_PREMIUM_CAMPAIGN_LOCKED: \"sample\" speaks of the making, not of the game
words TALKS/TRACKS/TRACK2/LEVELS/LEVEL9.VKF [DamageIntro] text1: \"tenants leave\": no tenant ever leaves: a damaged house pays no rent until repaired
words TALKS/TRACKS/TRACK2/LEVELS/LEVEL7.VKF [FoodInfestation] text1: \"smoking\": the house plate calls that trouble Flooded, and the water crew mends it
words TALKS/TRACKS/TRACK2/LEVELS/LEVEL7.VKF [FoodInfestation2] text1: \"pests\": the house plate calls that trouble Flooded, and the water crew mends it
words TALKS/TRACKS/TRACK2/LEVELS/LEVEL4.VKF [DeadlineMeterPerfect] text1: \"gold part\": the deadline meter's bar is green: only its expert-time mark is gold
words TALKS/TRACKS/TRACK2/LEVELS/LEVEL1.VKF [TutConstructHouseClickConstructButton] text1: \"the construct button\": the lot menu's buttons say HOUSE, FARM, BUILDING: name the one pointed at
words TALKS/TRACKS/TRACK2/LEVELS/LEVEL10.VKF [BuildingConstruction] text1: \"construct building button\": the lot menu's button says BUILDING
making TALKS/TRACKS/TRACK2/GLOBER.VKF [SHIRE_Welcome_0_0] text1: \"dejavu\" speaks of the making, not of the game
words TALKS/PEOPLE/PERSON1.VKF [EndlessIntro] text2: \"i shall be on\": the mayor stays in his corner of the screen: no line puts him somewhere in the town
words TALKS/GENERAL.VKF [EndlessIntro_FirstDamage] text1: \"storm damaged this\": a house's damage is plumbing, electrical, structural or pest trouble, as its plate names it, never a storm" ] ||
    fail "untrue texts: $out"
rm "$W/startup.vkf"

# Lines said for any count that fix it at one (the farmers' sickness line,
# said for two sick farmers as for one, which as it is said once must also
# name the tab's flash that shows later sickness) or at several (level 5's
# old run-down line, said for the one the player owns), refusals that do not say
# why (a hiring plate, an order's plate, the foreman's answer to a disabled
# hire), a refused offer put down to the time the plot was listed (an owner
# takes less only while other plots are for sale), the market's words
# untrue to its rule (the offer button's line with a low bid taken at 3, a
# refusal that says the wrong number of plots, and one without it, a lot's
# plate for a bid that would be refused without what it costs), a windmill
# said to help the farms (it keeps houses from flooding), a deadline warning of "moments"
# said with two minutes left, and endless map 2 left at the built-in timings,
# whose damage every 42 s and first sickness at once keep its few houses from
# paying rent.
cp -r "$W/a" "$W/c"
rm "$W/c/maps/tracks/track5/levels/Level02.vkf"
sed -i 's/^text1=A windmill keeps floods away from your houses\./text1=A windmill helps the farms./' \
    "$W/c/talks/tracks/track2/levels/Level8.vkf"
sed -i 's/^text1=Run-down houses drag the street down\. .*/text1=These houses are rundown. Restore them to lift the street./' \
    "$W/c/talks/tracks/track2/levels/Level5.vkf"
sed -i -e 's/^val=You need more money to hire workers, or have 99 already\.$/val=You cannot hire workers right now./' \
    -e '/^ID=VIS_PLOT_40$/,/^val=/s/go off the market\.$/be refused./' \
    -e 's/^val=You need more money to order %s materials\.$/val=You cannot order %s materials right now./' \
    "$W/c/info/lang-english.vkf"
sed -i 's/^text1=We haven.t the money for that, boss, or we.d be over 99 workers\.$/text1=We can'"'"'t take on more workers now./' \
    "$W/c/talks/Worker.vkf"
sed -i -e 's/^text1=Sickness among your farmers! .*/text1=One of your farmers is sick. Help him in the farmers tab./' \
    -e '/He takes an OFFER/s/With 1 more plot for sale, he would have taken it\.$/Offer less on one for sale a while./' \
    -e 's/^\(text1=OFFER and LOW BID .*\) a LOW BID at 4 or more/\1 a LOW BID at 3 or more/' \
    -e '/He takes a LOW BID/s/With 2 more plots for sale, or 1 of its kind, he/With 1 more plot for sale, he/' \
    "$W/c/talks/General.vkf"
sed -i 's/^text1=By my count less than two minutes remain! Please hurry!$/text1=By my count there are only moments left! Please hurry!/' \
    "$W/c/talks/people/Person3.vkf"
"$T" rez pack "$W/c" "$W/c.rez"
cp "$BUILT/startup.vkf" "$W/startup.vkf"
if out=$(check --rez "$W/c.rez"); then fail "check passed lines that fix a count or hide why"; fi
[ "$out" = "rates endless map 2: DamageFirstTimeSecs is 82, under the 120 that leaves its houses time to pay rent
rates endless map 2: DamageGameIntervalSecs is 42, under the 90 that leaves its houses time to pay rent
rates endless map 2: DamageHouseIntervalSecs is 84, under the 180 that leaves its houses time to pay rent
rates endless map 2: SmokeFirstTimeSecs is 112, under the 180 that leaves its houses time to pay rent
rates endless map 2: IllnessFirstTimeSecs is 0, under the 120 that leaves its houses time to pay rent
talk Talks/General.vkf [HealFarmer] text1: says \"one of your\", but is said for any number of sick farmers
talk Talks/General.vkf [HealFarmer] text1: says \"him\", but is said for any number of sick farmers
talk Talks/General.vkf [HealFarmer] text1: is said once for a trouble that comes again, but does not name the mark (\"flashes\") that shows the rest
talk Talks/Tracks/Track2/Levels/Level5.vkf [ExplainRundownHouses] text1: says \"these\", but is said for any number of run-down houses
talk Talks/People/Person3.vkf [DeadlineApproaching] text1: is said with less than two minutes left, but does not say so
talk text VIS_WORKERS_4: says what cannot be done but not why: name the money it lacks
talk text VIS_MATERIALS_6: says what cannot be done but not why: name the money it lacks
talk Talks/Worker.vkf [Worker_CantBuyWorkers] text1: says what cannot be done but not why: name the money it lacks
talk Talks/General.vkf [OfferLessButton] text1: does not say \"a low bid at 4 or more\" of the market
talk Talks/General.vkf [WhyOfferLessFailed1] text1: does not say \"with 1 more plot for sale\" of the market
talk Talks/General.vkf [WhyLowBallFailed2] text1: does not say \"with 2 more plots for sale, or 1 of its kind\" of the market
talk text VIS_PLOT_40: is shown for a bid the owner would refuse, but does not say that he would take his plot off the market
words TALKS/TRACKS/TRACK2/LEVELS/LEVEL8.VKF [ConstructWindmill] text1: \"helps the farms\": a Windmill keeps the player's houses from flooding; it does nothing for the farms
words TALKS/GENERAL.VKF [WhyOfferLessFailed1] text1: \"for sale a while\": an owner takes an offer below the price only while enough other plots are for sale: how long his has been listed does not count" ] ||
    fail "count and refusal lines: $out"
rm "$W/startup.vkf"

# Lines measured with the game's fonts where they are written, each rule
# broken once: a bubble line too long for its box, a four-line bubble line
# whose letters come up against the rim, a sign line too long for the board,
# a timed level's welcome that does not say how long the level lasts, a
# hiring plate's half-price sentence that runs past the plate's bottom, and
# lines that leave one word alone on their last row: in a bubble, on the
# endless pass sign (the whole board, no extra spacing) and under the perfect
# stamp, each in the box the sign draws it in.
cp -r "$W/a" "$W/fit"
L="$W/fit/talks/tracks/track2/levels"
sed -i 's/^text1=Another corner of Brookley! Click the money tab to see your money and your goals\.$/&  It is a fine morning in Brookley and the whole council has come out to watch you build, plot by plot, house by house./' "$L/Level3.vkf"
sed -i 's/^text1=Money and materials are low\. Put a house of yours up for sale; an offer brings money\.$/text1=Money and materials are running low. A house of yours put up for sale brings in money when the buyers come calling./' \
    "$W/fit/talks/General.vkf"
sed -i 's/^text1=Three Farmhouses, and \$6,000 of rent a collection\..*$/& Every street is swept, every fence is mended, every garden is in bloom, and the band will play on the green until the moon is high over the fields and the river. The council has ordered a feast and a parade, and the whole town will dance till dawn. The bakers are baking, the bells are ringing, the children are singing and the old folk are telling tales of the days before the first house stood in this town./' "$L/Level5.vkf"
sed -i 's/ You have 5 minutes\.$//' "$L/Level5.vkf"
sed -i 's/^text1=Click the money tab below\.$/text1=Click the money tab down here./' "$L/Level1.vkf"
sed -i 's/^text1=The final tally is in: a most profitable stay\. My thanks to you\.$/text1=The final tally is in. A most profitable stay. Thank you./' \
    "$W/fit/talks/people/Person3.vkf"
sed -i 's/^text2=A perfect finish, well ahead of the expert.s time\.$/text2=A perfect finish, well ahead of the expert time./' \
    "$W/fit/talks/General.vkf"
sed -i 's/^val=A Workshop trains them at half price\.$/val=Your Workshop trains every one of them at half the usual price./' \
    "$W/fit/info/lang-english.vkf"
"$T" rez pack "$W/fit" "$W/fit.rez"
cp "$BUILT/startup.vkf" "$W/startup.vkf"
if out=$("$T" data check --rez "$W/fit.rez"); then fail "check passed lines that do not fit"; fi
[ "$out" = "talk Talks/General.vkf [LevelPerfect] text2: wraps to 2 rows and leaves \"time.\" alone on the last
talk Talks/General.vkf [TrySelling] text1: 4 lines come within 2 pixels of the bubble's rim
talk Talks/Tracks/Track2/Levels/Level1.vkf [TutClickMoney] text1: wraps to 2 rows and leaves \"here.\" alone on the last
talk Talks/Tracks/Track2/Levels/Level3.vkf [TutReviewGoals0] text1: 7 lines reach 15,-10-242,105, past the bubble's text box 12,4-245,90
talk Talks/Tracks/Track2/Levels/Level5.vkf [Pass] text1: 13 lines reach 109,125-406,340, past the sign's text box 105,140-410,325
talk Talks/Tracks/Track2/Levels/Level5.vkf [Intro] text1: does not say that level 5 lasts 5 minutes
talk Talks/People/Person3.vkf [PassEndless] text1: wraps to 2 rows and leaves \"you.\" alone on the last
talk text VIS_WORKERS_1: with its half-price sentence 6 lines reach down to 133, past the plate's bottom at 120
talk text VIS_FARMERS_1: with its half-price sentence 6 lines reach down to 133, past the plate's bottom at 120" ] || fail "fit lines: $out"
rm "$W/startup.vkf"

fi

if part looks; then
# A model's button whose face is only a word (a text button's frame), two
# locked endless maps with one picture, and the title's two names that are
# no links: the maker's on a button's face, the studio's on see-through
# ground (its letters' edges blend into the key colour).
cp -r "$W/a" "$W/f"
cp "$W/a/GAME/IMAGES/BAR/BUTTONS/BUY/01.png" "$W/f/GAME/IMAGES/BAR/BUTTONS/HOUSE01/01.png"
cp "$W/a/ENDLESS/IMAGES/LOCKED/02.png" "$W/f/ENDLESS/IMAGES/LOCKED/05.png"
TB="TITLE/IMAGES/BUTTONS"
cp "$W/a/$TB/EXIT/01.png" "$W/f/$TB/VEKORRA/01.png"
convert "$W/a/$TB/MOSSCOVE/01.png" -fill '#FF00FF' -opaque 'rgb(62,118,170)' \
    "$W/f/$TB/MOSSCOVE/01.png"
"$T" rez pack "$W/f" "$W/f.rez"
cp "$BUILT/startup.vkf" "$W/startup.vkf"
if out=$(check --rez "$W/f.rez"); then fail "check passed word faces, alike maps and faced names"; fi
[ "$out" = "missing face GAME_BAR_BUTTONS_HOUSE01 1
missing unlike ENDLESS_LOCKED 2 8,61,91,123|ENDLESS_LOCKED 3 8,61,91,123|ENDLESS_LOCKED 4 8,61,91,123|ENDLESS_LOCKED 5 8,61,91,123|ENDLESS_LOCKED 6 8,61,91,123|ENDLESS_LOCKED 7 8,61,91,123|ENDLESS_LOCKED 8 8,61,91,123 4
missing mark TITLE_BUTTONS_VEKORRA TITLE_SCREENS 935 664 1
missing mark TITLE_BUTTONS_MOSSCOVE TITLE_SCREENS 935 712 1" ] ||
    fail "face, map and name lines: $out"
rm "$W/startup.vkf"

# Bar plates the white texts do not read on: the materials plate in a grey
# that reads as disabled, and the money tab's raised header too pale.
cp -r "$W/a" "$W/pl"
B="GAME/IMAGES/BAR/TABS"
convert "$W/a/$B/MATERIALS/01.png" -fill 'rgb(90,90,88)' -opaque 'rgb(150,70,30)' \
    "$W/pl/$B/MATERIALS/01.png"
convert "$W/a/$B/MONEY/03.png" -modulate 190 "$W/pl/$B/MONEY/03.png"
"$T" rez pack "$W/pl" "$W/pl.rez"
cp "$BUILT/startup.vkf" "$W/startup.vkf"
if out=$(check --rez "$W/pl.rez"); then fail "check passed a grey and a pale plate"; fi
[ "$out" = "missing plate GAME_BAR_TABS_MONEY 3
missing plate GAME_BAR_TABS_MATERIALS 1" ] || fail "plate lines: $out"
rm "$W/startup.vkf"

# Pictures off the places they must keep to: a goal mark as tall as a
# smiley over the top bar's cream band, a mayor's hat whose crown pokes
# into the top bar, a sold tag that rises off its plot standing low in
# its frame, as a ball on its shadow does, and an open town's pin whose
# point is the middle of its frame, with two of the globe's plots off their
# islands, on a shore and in the sea.
cp -r "$W/a" "$W/hat"
cp "$W/a/GAME/IMAGES/TOPBAR/ICONS/04.png" "$W/hat/GAME/IMAGES/TOPBAR/ICONS/05.png"
convert "$W/a/GAME/IMAGES/PEOPLE/MAYOR04/02.png" -fill black -draw 'rectangle 60,4,80,12' \
    "$W/hat/GAME/IMAGES/PEOPLE/MAYOR04/02.png"
convert "$W/a/GAME/IMAGES/HOUSES/ICONS/SOLD/10.png" -roll +0+4 \
    "$W/hat/GAME/IMAGES/HOUSES/ICONS/SOLD/10.png"
PIN="VKM/GLOBESCREEN/PINS/UNLOCKED/00.png"
convert "$W/a/$PIN" -background none -gravity north -extent 28x76 "$W/hat/$PIN"
sed -i -e '/^\[Plot 2\]$/,/^yMap/ { s/^xMap=.*/xMap=290/; s/^yMap=.*/yMap=240/ }' \
    -e '/^\[Plot 9\]$/,/^yMap/ { s/^xMap=.*/xMap=20/; s/^yMap=.*/yMap=740/ }' \
    "$W/hat/maps/tracks/track2/globe/Globe01.vkf"
"$T" rez pack "$W/hat" "$W/hat.rez"
cp "$BUILT/startup.vkf" "$W/startup.vkf"
if out=$(check --rez "$W/hat.rez"); then fail "check passed pictures off their places"; fi
[ "$out" = "foot MAPS_TRACKS_TRACK2_GLOBE/GLOBE01.VKF plot 2 at 290,240: on the shore
foot MAPS_TRACKS_TRACK2_GLOBE/GLOBE01.VKF plot 9 at 20,740: in the sea
missing foot MAPS_TRACKS_TRACK2_GLOBE/GLOBE01.VKF VKM_GLOBESCREEN_PINS_UNLOCKED GLOBE_SCREENS 2 0
missing foot MAPS_TRACKS_TRACK7_GLOBE/GLOBE01.VKF VKM_GLOBESCREEN_PINS_UNLOCKED GLOBE_SCREENS 7 0
missing below GAME_PEOPLE_MAYOR04 112 40 2
missing aloft GAME_HOUSES_ICONS_SOLD 10
missing below GAME_TOPBAR_ICONS 22 15 5" ] || fail "below, aloft and foot lines: $out"
rm "$W/startup.vkf"

# A town whose plots, streets, decorations and cover sprites run into each
# other: each fault is named and the check fails.
cp -r "$W/a" "$W/t"
P="$W/t/maps/plots/Level06.vkf"
at() { sed -n "/^\[Plot $1\]\$/,/^yMap/p" "$P" | sed -n "s/^$2=//p"; }
x1=$(at 1 xMap) y1=$(at 1 yMap) x4=$(at 4 xMap) y4=$(at 4 yMap) x5=$(at 5 xMap) y5=$(at 5 yMap)
street=$(sed -n 's/^Road1=[0-9-]*,\([0-9]*\);.*/\1/p' "$P")
sed -i -e "/^\[Plot 2\]\$/,/^yMap/ { s/^xMap=.*/xMap=$((x1 + 40))/; s/^yMap=.*/yMap=$y1/ }" \
    -e "/^\[Plot 3\]\$/,/^yMap/ s/^yMap=.*/yMap=$street/" \
    -e "/^\[Sprite 1\]\$/,/^y=/ { s/^x=.*/x=$x4/; s/^y=.*/y=$y4/ }" "$P"
# A truck that cuts across the grass, a town without streets, a fountain on
# the street, another under the bar.
sed -i "/^\[Plot 4\]\$/,/^yPath2/ s/^yPath2=\(.*\)/echo yPath2=\$((\1 + 40))/e" "$P"
sed -i '/^\[Roads\]/,$d' "$W/t/maps/plots/Level01.vkf"
sed -i '/^\[Sprite 1\]$/,/^y=/ s/^y=.*/y=410/' "$W/t/maps/plots/Level02.vkf"
sed -i '/^\[Sprite 1\]$/,/^y=/ s/^y=.*/y=690/' "$W/t/maps/plots/Level05.vkf"
C="$W/t/maps/images/cutouts/Level06.vkf"
sed -i -e "0,/^xstart=/ s/^xstart=.*/xstart=$x5/" -e "0,/^ystart=/ s/^ystart=.*/ystart=$y5/" "$C"
"$T" rez pack "$W/t" "$W/t.rez"
cp "$BUILT/startup.vkf" "$W/startup.vkf"
if out=$(check --rez "$W/t.rez"); then fail "check passed a crowded town"; fi
for want in "town plots Level06: Plot 2: its largest building overlaps plot 1's" \
    "town plots Level06: plot 3's largest building overlaps Road1" \
    "town plots Level06: plot 4's largest building overlaps Sprite 1" \
    "town cover 6: sprite 1 covers plot 5 of Level06" \
    "town plots Level06: Plot 4: its trucks leave the streets at point 2" \
    "town plots Level01: no streets under [Roads]" \
    "town plots Level02: Sprite 1 stands on Road2" \
    "town plots Level05: Sprite 1 is not in the town's part of the screen"; do
    echo "$out" | grep -qxF "$want" || fail "no line '$want': $out"
done
echo "$out" | grep -v '^town plots Level0[1256]: \|^town cover 6: ' && fail "other towns: $out"
rm "$W/startup.vkf"

fi

if part sheets; then
# Every picture loads through the loaders (every sound's format is the
# check's, above).
n=$(find "$W/a" -name '*.png' | wc -l)
find "$W/a" -name '*.png' -print0 | xargs -0 "$T" img convert --check > /dev/null ||
    fail "a picture does not load"
[ "$n" -gt 60 ] || fail "only $n pictures"

# Every picture on the sheets, as reviewed: sheet.png, sheet-2.png, ...
mkdir -p "$W/sheets"
"$T" data sheet --rez "$BUILT/TOVARRA5.rez" "$W/sheets/sheet.png" > /dev/null
G=$(dirname "$GOLDEN")
if [ -n "${TV_UPDATE_GOLDEN:-}" ]; then
    rm -f "$G"/sheet*.png
    cp "$W"/sheets/*.png "$G/"
fi
for s in "$W"/sheets/*.png; do
    cmp -s "$s" "$G/$(basename "$s")" || fail "$(basename "$s") differs from $G (see $s)"
done
for g in "$G"/sheet*.png; do
    [ -e "$W/sheets/$(basename "$g")" ] || fail "$(basename "$g") is no longer made"
done

fi

if part sources; then
# Manifests: a bad record is refused and shown.
manifest() {
    rm -rf "$W/src" "$W/out"
    mkdir -p "$W/src/rez/info" "$W/src/gen"
    printf '[language]\ndefault=english\n' > "$W/src/rez/info/language.vkf"
    printf '%s\n' "$@" > "$W/src/gen/test.vkf"
}
refused() {
    if err=$("$T" data build "$W/src" "$W/out" 2>&1); then fail "accepted: $*"; fi
    for want in "$@"; do
        echo "$err" | grep -qF "$want" || fail "message lacks '$want': $err"
    done
}
manifest '[widget]' 'path=GAME/IMAGES/W/01.png'
refused 'test.vkf record 1: [widget] path=GAME/IMAGES/W/01.png' 'unknown kind [widget]'
manifest '[panel]' 'path=GAME/IMAGES/A_B/01.png'
refused '[panel] path=GAME/IMAGES/A_B/01.png' "'_'"
manifest '[panel]' 'path=LOGO/IMAGES/BALL/Ball2-01.png'
refused 'frame number first'
manifest '[panel]' 'path=GAME/IMAGES/X/01.png' '[panel]' 'path=game/images/x/01.PNG'
refused 'record 2' 'made twice'
manifest '[screen]' 'path=A/SCREENS/S.png' 'colour=magenta'
refused 'not in the palette'
manifest '[sound]' 'path=A/SOUNDS/S.ogg' 'look=whistle'
refused 'look=whistle'
manifest '[buttons]' 'path=A/IMAGES/B' 'label=OK' 'colur=grass'
refused '[buttons] path=A/IMAGES/B label=OK colur=grass' 'takes no parameter colur'
# A drawn text that speaks of our making rather than of the game.
manifest '[screen]' 'path=A/SCREENS/S.png' 'colour=cream' \
    'text1=Primary 17 ink topleft 10,10,500,100 Bonus levels and the making of this sample game.'
refused 'text1 speaks of the making, not of the game: "sample"'
# A drawn text that names the GARDEN button's job otherwise.
manifest '[screen]' 'path=A/SCREENS/S.png' 'colour=cream' \
    'text1=Primary 17 ink topleft 10,10,500,100 Workers landscape yards.'
refused 'text1 says "landscap": the house menu'"'"'s button says GARDEN'
# A drawn text that runs a building's name together where its button says
# "Stone Mason".
manifest '[screen]' 'path=A/SCREENS/S.png' 'colour=cream' \
    'text1=Primary 17 ink topleft 10,10,500,100 Once you own a stonemason, houses get gardens.'
printf '[string]\nID=VIS_HOUSE_NAME_STONEMASON\nval=Stone Mason\n' > "$W/src/rez/info/lang-english.vkf"
refused 'text1 says "stonemason" for the Stone Mason'
# A drawn text wrapped to leave its last word alone; with more words on its
# last line it is drawn.
manifest '[screen]' 'path=A/SCREENS/S.png' 'colour=cream' \
    'text1=Primary 17 ink topleft 10,10,140,100 Rent comes in at every collection.'
refused 'text1 ends on a lone word: "Rent comes in at every collection."'
manifest '[screen]' 'path=A/SCREENS/S.png' 'colour=cream' \
    'text1=Primary 17 ink topleft 10,10,140,100 Rent comes in at each collection time.'
"$T" data build "$W/src" "$W/out" > /dev/null || fail "two words on the last line refused"
# A map's names: each once, and clear of every shore, on the land or on the
# sea. The career's globe broken twice: its second name made the first's, and
# its first name laid over the first island's east shore (the outline's first
# point).
island='draw1=water grass 100,100;300,100;300,200;100,200'
manifest '[town]' 'path=A/SCREENS/M.png' 'colour=deep' "$island" \
    'text1=Title 20 cream centre 120,150,280,175 Brookley' \
    'text2=Title 20 cream centre 330,140,450,165 Willowby'
"$T" data build "$W/src" "$W/out" > /dev/null || fail "names on an island and on the sea"
manifest '[town]' 'path=A/SCREENS/M.png' 'colour=deep' "$island" \
    'text1=Title 20 cream centre 240,150,360,175 Brookley'
refused 'text1 "Brookley" crosses the shore of draw1'
manifest '[town]' 'path=A/SCREENS/M.png' 'colour=deep' "$island" \
    'text1=Title 20 cream centre 120,110,280,135 Brookley' \
    'text2=Title 20 cream centre 120,160,280,185 Brookley'
refused 'text2 says "Brookley" as text1 does'
globe="$(sed -n '/^\[town\]/,/^$/{p;/^$/q}' "$SRC/gen/globemaps.vkf")"
head='[^ ]* [^ ]* [^ ]* [^ ]*'
first="$(echo "$globe" | sed -n "s/^text1=$head [0-9,]* //p")"
manifest
echo "$globe" | sed "s/^\(text2=$head [0-9,]*\) .*/\1 $first/" > "$W/src/gen/test.vkf"
refused "text2 says \"$first\" as text1 does"
at="$(echo "$globe" | sed -n 's/^draw1=water grass \([0-9]*\),\([0-9]*\);.*/\1 \2/p')"
x=${at% *} y=${at#* }
box="$((x - 50)),$((y - 12)),$((x + 50)),$((y + 12))"
manifest
echo "$globe" | sed "s/^\(text1=$head\) [0-9,]*/\1 $box/" > "$W/src/gen/test.vkf"
refused "text1 \"$first\" crosses the shore of draw1"
# A plot's icon drawn as a plain ball says nothing of what it stands for.
manifest '[frames]' 'path=GAME/IMAGES/HOUSES/ICONS/TAXES' 'shape=ball' 'count=20' 'size=28,28'
refused 'an icon drawn as a ball needs mark=SIGN'

# A numbered series from frame 0, and a loop of exactly its length.
manifest '[frames]' 'path=A/IMAGES/F' 'shape=star' 'from=0' 'count=2' 'number=true' \
    '[music]' 'path=A/SOUNDS/Loop.ogg' 'ms=1500' 'notes=262,330,392'
"$T" data build "$W/src" "$W/out" > /dev/null || fail "frames from 0"
[ -f "$W/out/A/IMAGES/F/00.png" ] && [ -f "$W/out/A/IMAGES/F/01.png" ] &&
    [ ! -e "$W/out/A/IMAGES/F/02.png" ] || fail "frame files: $(ls "$W/out/A/IMAGES/F")"
cmp -s "$W/out/A/IMAGES/F/00.png" "$W/out/A/IMAGES/F/01.png" && fail "frames alike"
"$T" snd decode "$W/out/A/SOUNDS/Loop.ogg" "$W/x.wav" | grep -q ' 132300 bytes$' ||
    fail "loop length"
# Seamless: from the last sample to the first is a step like any other.
python3 - "$W/x.wav" <<'PY' || fail "the loop jumps at its end"
import struct, sys
d = open(sys.argv[1], "rb").read()[44:]
s = struct.unpack("<%dh" % (len(d) // 2), d)
steps = [abs(s[i + 1] - s[i]) for i in range(len(s) - 1)]
sys.exit(0 if abs(s[0] - s[-1]) <= max(steps) else 1)
PY

# A piece from its score: a minute exactly, at half the rate, seamless; a
# piece under a minute and a melody that does not fill its bars are refused.
score() {
    manifest '[music]' 'path=A/SOUNDS/Piece.ogg' "tempo=$1" 'meter=4' 'repeat=1' 'lead=bell' \
        'chords=C G Am F C G Am F C G Am F C G C' "melody=$2" 'bass=R.F.R.F.' 'drums=k.h.s.h.'
}
score 60 'E5:1 G5:1 C6:2'
"$T" data build "$W/src" "$W/out" > /dev/null || fail "a score"
"$T" snd decode "$W/out/A/SOUNDS/Piece.ogg" "$W/x.wav" | grep -q '^22050 Hz.* 2646000 bytes$' ||
    fail "piece length"
python3 - "$W/x.wav" <<'PY' || fail "the piece jumps at its end"
import struct, sys
d = open(sys.argv[1], "rb").read()[44:]
s = struct.unpack("<%dh" % (len(d) // 2), d)
steps = [abs(s[i + 1] - s[i]) for i in range(len(s) - 1)]
sys.exit(0 if abs(s[0] - s[-1]) <= max(steps) else 1)
PY
score 120 'C5:4'
refused 'a piece runs at least a minute'
score 60 'C5:7'
refused 'do not fill the piece'
# A sound far quieter than the others is named by the check.
manifest '[sound]' 'path=A/SOUNDS/Hush.wav' 'look=chime' 'gain=1'
"$T" data build "$W/src" "$W/out" > /dev/null || fail "a quiet sound"
"$T" rez pack "$W/out" "$W/hush.rez" > /dev/null
check --rez "$W/hush.rez" | grep -q '^level A_HUSH is too quiet or too loud: ' ||
    fail "the quiet sound passed"

# Another item's picture laid over a record made before it, scaled; an item
# the build never made is refused.
manifest '[screen]' 'path=A/SCREENS/S.png' 'colour=cream' 'grid=0' \
    'picture1=A/IMAGES/F/01.png 100,100,200' '[frames]' 'path=A/IMAGES/F' 'shape=ball' 'count=1'
"$T" data build "$W/src" "$W/out" > /dev/null || fail "a picture laid over a screen"
for at in 100,100 70,100 100,130 10,10; do
    convert "$W/out/A/SCREENS/S.png" -format "%[pixel:p{$at}]," info: >> "$W/px"
done
[ "$(cut -d, -f1-3 "$W/px" | tr ',' '\n' | sort -u | wc -l)" -gt 1 ] ||
    fail "no picture at 100,100: $(cat "$W/px")"
manifest '[screen]' 'path=A/SCREENS/S.png' 'picture1=A/IMAGES/NONE/01.png 10,10'
refused 'picture1: A/IMAGES/NONE/01.png is not a picture made by the build'
# A picture centred on a tile stays inside it: grown past its edge it is
# refused, and so is one off centre that crosses it.
for at in 40,40,150 30,30; do
    manifest '[screen]' 'path=A/SCREENS/S.png' 'rect1=sand 20,20,69,69' \
        "picture1=A/IMAGES/F/01.png $at" '[frames]' 'path=A/IMAGES/F' 'shape=ball' 'size=40,40' \
        'count=1'
    refused 'picture1: A/IMAGES/F/01.png reaches' 'out of its tile 20,20-69,69'
done

# A sentence about the expert time holds to the career's level table: the
# guide's old words (levels 4, 10 and 25 set one) are refused, each fault
# named; the true ones and a heading alone are drawn.
expert() {
    manifest '[screen]' 'path=STRATEGY/IMAGES/SCREENS/09.png' 'colour=cream' \
        'text1=Title 21 darkwood topleft 688,128,988,156 The expert time' \
        "text2=Primary 17 ink topleft 688,162,988,398 $1"
}
expert 'Career levels 4, 10 and 25 also set an expert time: 3 minutes 20 seconds, 7 minutes 30 seconds and 1 minute 40 seconds.'
refused 'text2: says level 4 sets an expert time; its row sets none'
expert 'Levels 10 and 25 set an expert time: 7 minutes 30 seconds and 1 minute 40 seconds.'
refused 'text2: does not say that a level whose row sets no expert time has half its time limit'
expert 'Every level has an expert time, half its time limit, but level 10 allows 7 minutes 30 seconds.'
refused 'text2: level 25 sets an expert time of 1 minute 40 seconds, which it does not say'
expert "$(sed -n 's/^text6=Primary 17 ink topleft 688,162,988,398 \(.*expert time.*\)/\1/p' "$SRC/gen/guides.vkf")"
"$T" data build "$W/src" "$W/out" > /dev/null || fail "the guide's expert time refused"

# The guides' pages: one with only its heading, one drawn over the button
# row; each is named and the check fails.
manifest '[screen]' 'path=STRATEGY/IMAGES/SCREENS/02-IL.png' 'colour=cream' \
    'text1=Title 60 darkwood centre 0,120,1023,200 STRATEGY GUIDE' \
    'text2=Primary 30 brown centre 0,320,1023,380 Page 2 of 4' \
    '[screen]' 'path=MAKING/IMAGES/SCREENS/03.png' 'colour=cream' 'hills=grass,forest'
"$T" data build "$W/src" "$W/out" > /dev/null || fail "two pages"
cp -r "$W/a" "$W/g"
cp "$W/out/STRATEGY/IMAGES/SCREENS/02-IL.png" "$W/g/STRATEGY/IMAGES/SCREENS/02-IL.png"
cp "$W/out/MAKING/IMAGES/SCREENS/03.png" "$W/g/MAKING/IMAGES/SCREENS/03.png"
"$T" rez pack "$W/g" "$W/g.rez" > /dev/null
cp "$BUILT/startup.vkf" "$W/startup.vkf"
if out=$(check --rez "$W/g.rez"); then fail "check passed bare guide pages"; fi
[ "$out" = "page STRATEGY_IMAGES_SCREENS 2: no body text
page MAKING_IMAGES_SCREENS 3: draws over the button row" ] || fail "guide pages: $out"
rm "$W/startup.vkf"

# A tone switched on and off without a ramp clicks; a whistle in the top
# octave hisses; an effect at half the rate is music's format. Each is named
# by the check.
manifest '[sound]' 'path=A/SOUNDS/Calm.wav' 'look=chime'
mkdir -p "$W/src/rez/A/SOUNDS"
python3 - "$W/src/rez/A/SOUNDS" <<'PY'
import math, struct, sys
def wav(path, samples, rate=44100):
    d = struct.pack("<%dh" % len(samples), *[int(round(v * 32767)) for v in samples])
    fmt = struct.pack("<HHIIHH", 1, 1, rate, 2 * rate, 2, 16)
    open(path, "wb").write(b"RIFF" + struct.pack("<I", 36 + len(d)) + b"WAVEfmt " +
                           struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(d)) + d)
r = 44100
wav(sys.argv[1] + "/Step.wav",
    [0.6 * math.cos(2 * math.pi * 440 * i / r) if i < r // 10 else 0 for i in range(r)])
wav(sys.argv[1] + "/Whistle.wav",
    [min(1, i / 441, (r - i) / 441) * (0.3 * math.sin(2 * math.pi * 500 * i / r) +
                                       0.1 * math.sin(2 * math.pi * 15000 * i / r))
     for i in range(r)])
wav(sys.argv[1] + "/Slow.wav",
    [min(1, i / 441, (r // 2 - i) / 441) * 0.3 * math.sin(2 * math.pi * 500 * i / (r // 2))
     for i in range(r // 2)], r // 2)
PY
"$T" data build "$W/src" "$W/out" > /dev/null || fail "sounds that click"
"$T" rez pack "$W/out" "$W/click.rez" > /dev/null
out=$(check --rez "$W/click.rez" | grep '^level ') || true
echo "$out" | grep -q '^level A_STEP clicks: .* step 0.60,' || fail "the step passed: $out"
echo "$out" | grep -q '^level A_WHISTLE hisses in its top octave: ' || fail "the whistle passed: $out"
echo "$out" | grep -q '^level A_SLOW is not at 44100 Hz: .* 22050 Hz,' || fail "the rate passed: $out"
[ "$(echo "$out" | wc -l)" = 3 ] || fail "more than the three: $out"
# Measured again from the kept measures, they are named the same, to the digit.
again=$(check --rez "$W/click.rez" | grep '^level ') || true
[ "$again" = "$out" ] || fail "the kept measures differ: $again"

# The output folder must be new, and the system fonts must be there.
if "$T" data build "$W/src" "$W/out" 2>/dev/null; then fail "filled a full folder"; fi
rm -rf "$W/out"
refused_fonts=$("$T" data build "$W/src" "$W/out" --fonts "$W/nofonts" 2>&1) && fail "no fonts"
echo "$refused_fonts" | grep -q "missing system font .*DejaVuSans.ttf (Debian package fonts-dejavu-core)" ||
    fail "font message: $refused_fonts"
echo "ok"
fi
