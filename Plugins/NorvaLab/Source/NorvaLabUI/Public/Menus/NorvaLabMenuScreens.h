#pragma once
// The showcase screens the menu subsystem opens, with what the subsystem
// needs of them; their contents are built on these classes.

#include "CoreMinimal.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabMenuScreens.generated.h"

class UNorvaLabProduct;

/** A screen that lists menu entries. */
UCLASS(Abstract)
class UNorvaLabMenuListScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	/** Builds the entries again; true when they changed. */
	virtual bool RefreshEntries() { return false; }
};

UCLASS()
class UNorvaLabMainMenu : public UNorvaLabMenuListScreen
{
	GENERATED_BODY()

public:
	/** The product the menu is for; null for all products. */
	TWeakObjectPtr<UNorvaLabProduct> Product;
	/** Opened from the hub: Back returns to it. */
	bool bFromHub = false;
	/** Back enters play. */
	bool bBackExplores = false;
};

UCLASS()
class UNorvaLabPauseMenu : public UNorvaLabMenuListScreen
{
	GENERATED_BODY()

public:
	UNorvaLabPauseMenu() { bPauseGame = true; }
};

UCLASS()
class UNorvaLabHub : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()
};

UCLASS()
class UNorvaLabLookScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()
};

UCLASS()
class UNorvaLabPlayersScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()
};

UCLASS()
class UNorvaLabChaptersScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()
};
