#pragma once
// The showcase screens the menu subsystem opens, with what the subsystem
// needs of them; their contents are built on these classes.

#include "CoreMinimal.h"
#include "Menus/NorvaLabMenuTypes.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabMenuScreens.generated.h"

class UNorvaLabProduct;
class ULocalPlayer;
class UWidget;
struct FNorvaLabWidgetPart;

/** A screen that lists menu entries. */
UCLASS(Abstract)
class UNorvaLabMenuListScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	/** Builds the entries again; true when they changed. */
	virtual bool RefreshEntries() { return false; }

	/** The entries shown, index-aligned with EntryWidgets. */
	TArray<FNorvaLabMenuEntry> Entries;

private:
	/** The tour's widget paths point at an entry's widget. */
	friend UWidget* FindPartWidget(const FNorvaLabWidgetPart& Part, const ULocalPlayer* Player);

	/** One widget per entry, in entry order. */
	UPROPERTY(Transient)
	TArray<TObjectPtr<UWidget>> EntryWidgets;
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
