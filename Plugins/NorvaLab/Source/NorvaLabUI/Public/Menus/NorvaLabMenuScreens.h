#pragma once
// The showcase screens the menu subsystem opens, with what the subsystem
// needs of them; their contents are built on these classes.

#include "CoreMinimal.h"
#include "Chapters/NorvaLabChaptersScreen.h"
#include "Look/NorvaLabLookScreen.h"
#include "Menus/NorvaLabHub.h"
#include "Menus/NorvaLabMenuListScreen.h"
#include "Players/NorvaLabPlayersScreen.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
