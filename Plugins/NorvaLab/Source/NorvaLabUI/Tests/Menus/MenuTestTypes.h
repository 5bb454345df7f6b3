#pragma once
// Products, an extension, menu classes and a listener for the menu tests.

#include "CoreMinimal.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Menus/NorvaLabMenuScreens.h"
#include "Products/NorvaLabProduct.h"
#include "UObject/Object.h"
#include "MenuTestTypes.generated.h"

/** What the test products and extension were asked, process-wide (reset by the fixture). */
struct FMenuTestLog
{
	static FMenuTestLog& Get()
	{
		static FMenuTestLog Log;
		return Log;
	}
	/** Each call of RunFirstLaunch or RunMenuEntry, as "<id>:<what>". */
	TArray<FString> Calls;
	/** The completions handed to RunFirstLaunch, by product id. */
	TMap<FName, FNorvaLabOnFirstLaunchDone> Pending;
	/** Products whose first-launch flow starts. */
	TSet<FName> Flows;
	/** Products whose flow ends inside RunFirstLaunch. */
	TSet<FName> AtOnce;
	/** Calls OnDone twice when it runs. */
	bool bTwice = false;
	/** The chapters Alpha offers. */
	TArray<UNorvaLabGuideChapter*> Chapters;
};

/** A step condition reached by hand, with choices. */
UCLASS()
class UMenuTestCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	void GetChoices(TArray<FNorvaLabGuideChoice>& OutChoices) const override { OutChoices.Append(Choices); }
	void HandleChoice(FName ChoiceId) override { LastChoice = ChoiceId; }
	TArray<FNorvaLabGuideChoice> Choices;
	FName LastChoice;
};

UCLASS(Abstract)
class UMenuTestProductBase : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FText GetDisplayName() const override { return FText::FromName(GetProductId()); }
	void AddMenuEntries(TArray<FNorvaLabProductEntry>& InOutEntries) const override
	{
		FNorvaLabProductEntry Both;
		Both.Id = FName(GetProductId().ToString() + TEXT("Both"));
		Both.Label = FText::FromString(GetProductId().ToString() + TEXT(" Settings"));
		InOutEntries.Add(Both);
		FNorvaLabProductEntry MainOnly;
		MainOnly.Id = FName(GetProductId().ToString() + TEXT("Main"));
		MainOnly.Label = FText::FromString(GetProductId().ToString() + TEXT(" Credits"));
		MainOnly.bPauseMenu = false;
		InOutEntries.Add(MainOnly);
	}
	void RunMenuEntry(FName EntryId, ULocalPlayer* Player) override
	{
		FMenuTestLog::Get().Calls.Add(GetProductId().ToString() + TEXT(":") + EntryId.ToString() + (Player ? TEXT(" by player") : TEXT("")));
	}
	bool RunFirstLaunch(ULocalPlayer*, FNorvaLabOnFirstLaunchDone OnDone) override
	{
		FMenuTestLog& Log = FMenuTestLog::Get();
		Log.Calls.Add(GetProductId().ToString() + TEXT(":first launch"));
		if (!Log.Flows.Contains(GetProductId()))
		{
			return false;
		}
		if (Log.AtOnce.Contains(GetProductId()))
		{
			OnDone.ExecuteIfBound();
			if (Log.bTwice)
			{
				OnDone.ExecuteIfBound();
			}
			return true;
		}
		Log.Pending.Add(GetProductId(), OnDone);
		return true;
	}
};

UCLASS()
class UMenuTestProductAlpha : public UMenuTestProductBase
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "Alpha"; }
	int32 GetSortOrder() const override { return 1; }
	void AddChapters(UNorvaLabGuideSubsystem*, TArray<UNorvaLabGuideChapter*>& InOutChapters) override { InOutChapters.Append(FMenuTestLog::Get().Chapters); }
};

UCLASS()
class UMenuTestProductBeta : public UMenuTestProductBase
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "Beta"; }
	int32 GetSortOrder() const override { return 2; }
};

UCLASS()
class UMenuTestExtension : public UNorvaLabExtension
{
	GENERATED_BODY()

public:
	FName GetExtensionId() const override { return "Tools"; }
	void AddMenuEntries(TArray<FNorvaLabProductEntry>& InOutEntries) const override
	{
		FNorvaLabProductEntry Pause;
		Pause.Id = "Tune";
		Pause.Label = FText::FromString(TEXT("Tune Tools"));
		Pause.bMainMenu = false;
		InOutEntries.Add(Pause);
	}
	void RunMenuEntry(FName EntryId, ULocalPlayer* Player) override
	{
		FMenuTestLog::Get().Calls.Add(TEXT("Tools:") + EntryId.ToString() + (Player ? TEXT(" by player") : TEXT("")));
	}
};

/** A main menu that leaves the stack as soon as it is shown. */
UCLASS()
class UMenuTestVanishingMainMenu : public UNorvaLabMainMenu
{
	GENERATED_BODY()

public:
	void OnShown() override { RemoveFromStack(); }
};

UCLASS()
class UMenuTestPauseMenu : public UNorvaLabPauseMenu
{
	GENERATED_BODY()

public:
	/** A key pressed while the menu (or a widget in it) has focus. */
	bool Press(const FKey& Key) { return NativeOnKeyDown(FGeometry(), FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0)).IsEventHandled(); }
};

/** A menu list that counts its refreshes. */
UCLASS()
class UMenuTestListScreen : public UNorvaLabMenuListScreen
{
	GENERATED_BODY()

public:
	bool RefreshEntries() override
	{
		++Refreshes;
		return true;
	}
	int32 Refreshes = 0;
};

UCLASS()
class UMenuTestScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()
};

/** Records the ids OnMenuEntrySelected carries. */
UCLASS()
class UMenuTestListener : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void Selected(FName EntryId) { Ids.Add(EntryId); }
	TArray<FName> Ids;
};
