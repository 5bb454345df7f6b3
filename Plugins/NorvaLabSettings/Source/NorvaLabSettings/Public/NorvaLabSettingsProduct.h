#pragma once
// The settings framework as a product of the showcase: its identity, the menu
// entry that opens the framework's settings screen, its content, the hand-off
// of the first launch to the framework, and the classes the showcase makes
// for it (card source, tester panel).

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "UObject/WeakObjectPtr.h"
#include "Products/NorvaLabProduct.h"
#include "NorvaLabSettingsProduct.generated.h"

class UNorvaSettingsCoreUIScreen;
class UNorvaSettingsCoreUIStackSubsystem;
class UNorvaSettingsProjectSettings;
class UNorvaSettingsUIProjectSettings;

/** A setting's value when a tour chapter started. */
struct FNorvaLabSettingsChapterValue
{
	FGameplayTag Tag;
	FString Value;
};

UCLASS()
class UNorvaLabSettingsProduct : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	~UNorvaLabSettingsProduct() override;

	FName GetProductId() const override;
	FText GetDisplayName() const override;
	FText GetPitch() const override;
	FName GetCategory() const override;
	void AddMenuEntries(TArray<FNorvaLabProductEntry>& InOutEntries) const override;
	void RunMenuEntry(FName EntryId, ULocalPlayer* Player) override;
	void AddInputContexts(TArray<TSoftObjectPtr<UInputMappingContext>>& InOutContexts) const override;
	TSoftObjectPtr<UWorld> GetBackdrop() const override;
	TSoftObjectPtr<UNorvaLabFootstepSet> GetFootstepSet() const override;
	bool RunFirstLaunch(ULocalPlayer* Player, FNorvaLabOnFirstLaunchDone OnDone) override;
	void AddChapters(UNorvaLabGuideSubsystem* Guide, TArray<UNorvaLabGuideChapter*>& InOutChapters) override;
	/** Keeps the values of the settings the chapter's steps point at, to list what the player changed. */
	void HandleChapterStarted(ULocalPlayer* Player, FName InChapterId) override;
	/** One line per setting whose value differs from the chapter's start. */
	void GetChapterChanges(ULocalPlayer* Player, FName InChapterId, TArray<FText>& InOutChanges) override;
	TSubclassOf<UNorvaLabCardSource> GetCardSourceClass() const override;
	TSubclassOf<UUserWidget> GetTesterPanelClass() const override;
	/** The framework's calibration screens (the stick test and the first-launch setup among them). */
	bool IsProductScreen(const UNorvaSettingsCoreUIScreen* Screen) const override;
	bool GetFocusedSetting(ULocalPlayer* Player, FNorvaLabFocusedSetting& OutSetting) const override;
	bool BeginCompare(ULocalPlayer* Player, FName SettingTag, const FString& ValueText) override;
	void EndCompare(ULocalPlayer* Player, FName SettingTag, const FString& ValueText) override;
	void SaveValues(ULocalPlayer* Player, TMap<FName, FString>& OutValues) const override;
	void GetShowcaseSettings(ULocalPlayer* Player, TArray<FNorvaLabFocusedSetting>& InOutSettings) const override;

	/** How many callers wait for the framework's first-launch setup to end. */
	int32 GetPendingFirstLaunchCount() const { return PendingFirstLaunchDone.Num(); }

private:
	UFUNCTION()
	void HandleFirstLaunchDone();
	/** A setup screen closed from outside before it finished: the setup stays due, but the flow waiting for it ends. */
	UFUNCTION()
	void HandleSetupScreenClosed(UNorvaSettingsCoreUIScreen* ClosedScreen);
	void UnbindSetupStacks();

	/** The players' screen stacks watched for the setup screen leaving them. */
	TArray<TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem>> SetupStacks;

	/**
	 * The completions handed to RunFirstLaunch while the setup is pending: every
	 * caller waits for the same setup, so none is dropped.
	 */
	TArray<FNorvaLabOnFirstLaunchDone> PendingFirstLaunchDone;

	/** The chapter whose start was last reported, for whom, and its settings' values then. */
	FName ChapterId;
	TWeakObjectPtr<ULocalPlayer> ChapterPlayer;
	TArray<FNorvaLabSettingsChapterValue> ChapterValues;

	/** Per player, the value a running comparison set, so its end leaves anyone else's later change alone. */
	struct FCompareHold
	{
		TWeakObjectPtr<ULocalPlayer> Player;
		FGameplayTag Tag;
		FString Value;
	};
	TArray<FCompareHold> CompareHolds;
};

namespace NorvaLabSettings
{
/** The product's content, registered in the asset store by this module. */
extern const TCHAR* const CollectionPath;
extern const TCHAR* const InputContextPath;
extern const TCHAR* const BackdropPath;
extern const TCHAR* const FootstepSetPath;
/** The showroom's floor surfaces, each with its own footstep sounds in the footstep set. */
extern const TCHAR* const StoneSurfacePath;
extern const TCHAR* const WoodSurfacePath;

/** The showcase's Marker Colour setting's tag; registered on first request, the same tag afterwards. */
FGameplayTag GetMarkerColourTag();

/**
 * Points the framework's project defaults the project left empty at the product's collection,
 * profiles, server policy and swatch row. Changes the objects in memory only.
 */
void FillProjectDefaults(UNorvaSettingsProjectSettings& Settings, UNorvaSettingsUIProjectSettings& UISettings);

/** One place of the showcase world and the settings whose effect it shows. */
struct FShowcaseEntry
{
	FNorvaLabShowpiece Showpiece;
	TArray<FGameplayTag> Settings;
};

/** The showcase's places in order; built on first use. */
const TArray<FShowcaseEntry>& GetShowcaseTable();

/** Appends the product's tour chapters, made in Outer. */
void AddProductChapters(UObject* Outer, TArray<UNorvaLabGuideChapter*>& InOutChapters);
} // namespace NorvaLabSettings
