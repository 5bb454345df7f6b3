#pragma once
// A showcase product: a plug-in's contribution to the showcase (menu entries,
// tour chapters, input contexts, its level, footsteps, cards, the setting
// showcase's hooks), and an extension: menu entries, chapters and screens
// without a product tile. The bases contribute nothing; a product overrides
// what it brings, and callers reach it only through these operations.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "Products/NorvaLabShowpiece.h"
#include "NorvaLabProduct.generated.h"

class UInputMappingContext;
class ULocalPlayer;
class UNorvaLabCardSource;
class UNorvaLabFootstepSet;
class UNorvaLabGuideChapter;
class UNorvaLabGuideSubsystem;
class UNorvaSettingsCoreUIScreen;
class UUserWidget;
class UWorld;

/** The end of a product's first-launch flow. */
DECLARE_DELEGATE(FNorvaLabOnFirstLaunchDone);

/** One menu entry offered by a product or an extension. */
USTRUCT(BlueprintType)
struct FNorvaLabProductEntry
{
	GENERATED_BODY()

	/** Handed back to RunMenuEntry. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FName Id;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FText Label;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bMainMenu = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bPauseMenu = true;
};

UCLASS(Abstract, BlueprintType)
class UNorvaLabProduct : public UObject
{
	GENERATED_BODY()

public:
	/** The product's key, unique among products. Must be overridden: the base logs the omission and answers None. */
	virtual FName GetProductId() const;
	/** The title of the product's tile and menus. Must be overridden: the base logs the omission and answers empty text. */
	virtual FText GetDisplayName() const;
	/** One line for the hub tile. */
	virtual FText GetPitch() const;
	/** The progress line of the hub tile for the player (a world-context object of the player). */
	virtual FText GetProgressText(const UObject* PlayerContext) const;
	/** The name of the icon drawn on the tile; None for no icon. */
	virtual FName GetCategory() const;
	/** Smaller values come first. */
	virtual int32 GetSortOrder() const;
	/** Hidden from the hub and the lookups unless norva.lab.forcehub is on. */
	virtual bool IsTestProduct() const;
	/** Appends the product's menu entries; never clears the list. */
	virtual void AddMenuEntries(TArray<FNorvaLabProductEntry>& InOutEntries) const;
	/** The player picked one of this product's entries. */
	virtual void RunMenuEntry(FName EntryId, ULocalPlayer* Player);
	/** Appends the mapping contexts the player gets; empty references are skipped. */
	virtual void AddInputContexts(TArray<TSoftObjectPtr<UInputMappingContext>>& InOutContexts) const;
	/** The level that shows the product. */
	virtual TSoftObjectPtr<UWorld> GetBackdrop() const;
	/** Footstep sounds while the product's level is loaded. */
	virtual TSoftObjectPtr<UNorvaLabFootstepSet> GetFootstepSet() const;
	/**
	 * Starts the product's first-launch flow: true when one started (OnDone runs
	 * when it ends); false when there is nothing to do (OnDone never runs).
	 */
	virtual bool RunFirstLaunch(ULocalPlayer* Player, FNorvaLabOnFirstLaunchDone OnDone);
	/** Appends the product's tour chapters. */
	virtual void AddChapters(UNorvaLabGuideSubsystem* Guide, TArray<UNorvaLabGuideChapter*>& InOutChapters);
	/** A tour chapter started for the player. */
	virtual void HandleChapterStarted(ULocalPlayer* Player, FName ChapterId);
	/** Appends the lines a finished chapter's summary lists as its changes. */
	virtual void GetChapterChanges(ULocalPlayer* Player, FName ChapterId, TArray<FText>& InOutChanges);
	/** The card source the event subsystem makes for this product; null for none. */
	virtual TSubclassOf<UNorvaLabCardSource> GetCardSourceClass() const;
	/** The input tester's panel for this product; null for none. */
	virtual TSubclassOf<UUserWidget> GetTesterPanelClass() const;
	/** The screen on top of the player's stack belongs to this product. */
	virtual bool IsProductScreen(const UNorvaSettingsCoreUIScreen* Screen) const;
	/** True when one of the product's screens has focus and OutSetting was filled with its focused setting. */
	virtual bool GetFocusedSetting(ULocalPlayer* Player, FNorvaLabFocusedSetting& OutSetting) const;
	/** Shows the setting at the value for comparison; true when it did. */
	virtual bool BeginCompare(ULocalPlayer* Player, FName SettingTag, const FString& ValueText);
	/** Ends a comparison: the setting gets the given value back. */
	virtual void EndCompare(ULocalPlayer* Player, FName SettingTag, const FString& ValueText);
	/** Writes the player's current values of the product's settings. */
	virtual void SaveValues(ULocalPlayer* Player, TMap<FName, FString>& OutValues) const;
	/** Appends one record per setting the product shows in the setting showcase. */
	virtual void GetShowcaseSettings(ULocalPlayer* Player, TArray<FNorvaLabFocusedSetting>& InOutSettings) const;
	/** Puts those values back. */
	virtual void RestoreValues(ULocalPlayer* Player, const TMap<FName, FString>& Values);
};

UCLASS(Abstract, BlueprintType)
class UNorvaLabExtension : public UObject
{
	GENERATED_BODY()

public:
	/** The extension's key. Must be overridden: the base logs the omission and answers None. */
	virtual FName GetExtensionId() const;
	virtual void AddMenuEntries(TArray<FNorvaLabProductEntry>& InOutEntries) const;
	virtual void RunMenuEntry(FName EntryId, ULocalPlayer* Player);
	/** Like UNorvaLabProduct::IsProductScreen, asked after the products. */
	virtual bool IsExtensionScreen(const UNorvaSettingsCoreUIScreen* Screen) const;
	/** Chapters of extensions belong to no product. */
	virtual void AddChapters(UNorvaLabGuideSubsystem* Guide, TArray<UNorvaLabGuideChapter*>& InOutChapters);
};
