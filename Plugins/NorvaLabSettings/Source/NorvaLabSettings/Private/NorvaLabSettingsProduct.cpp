/*
 * Answers the showcase's questions about the settings product: its name, menu entry, input
 * context, backdrop, chapters, card source and tester panel. Running the menu entry opens the
 * settings screen and then records that call as an event for the engine panel. The first-launch
 * part keeps state: RunFirstLaunch queues a completion and binds to the first-launch subsystem and
 * the player's screen stack, and whichever reports the end leads to HandleFirstLaunchDone, which
 * unbinds both and runs the queue. Assets are handed out as soft references, so handing them out
 * does not load them.
 */
#include "NorvaLabSettingsProduct.h"

#include "NorvaLabSettingsCardSource.h"
#include "Chapters/NorvaLabSettingsChapters.h"
#include "Marker/NorvaLabSettingsMarker.h"
#include "Tester/NorvaLabSettingsStickPanel.h"
#include "Marker/NorvaLabSettingsSwatchRow.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchScreen.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchSubsystem.h"
#include "GameplayTagsManager.h"
#include "InputMappingContext.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "NorvaSettingsUISubsystem.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaLabSettingsProduct"

namespace NorvaLabSettings
{
// Each path names the package and then the object in it, the form FSoftObjectPath takes. Nothing
// checks the strings at compile time, so a moved or renamed asset needs its path changed here.
const TCHAR* const CollectionPath = TEXT("/NorvaLabSettings/Settings/NorvaLabSettingsCollection.NorvaLabSettingsCollection");
const TCHAR* const InputContextPath = TEXT("/NorvaLabSettings/Input/IMC_NorvaLabSettings.IMC_NorvaLabSettings");
const TCHAR* const BackdropPath = TEXT("/NorvaLabSettings/Backdrop/Waterfront.Waterfront");
const TCHAR* const FootstepSetPath = TEXT("/NorvaLabSettings/Audio/Footsteps/DA_NorvaLabSettings_Footsteps.DA_NorvaLabSettings_Footsteps");

// The marker setting's constructor and the showcase table both ask here, so both hold the same
// tag, and whichever comes first registers it.
FGameplayTag GetMarkerColourTag()
{
	// A function-local static: concurrent first requests register the tag once.
	static const FGameplayTag Tag = UGameplayTagsManager::Get().AddNativeGameplayTag(
		FName(TEXT("Norva.LabSettings.MarkerColour")), TEXT("The showcase's Marker Colour setting: the colour of the floor marks."));
	return Tag;
}

// The first call sets the collection, so a second call on the same settings returns at the null
// check. The policy class and the swatch row are filled in only where the project has none, while
// profiles are switched on whatever the old value was.
void FillProjectDefaults(UNorvaSettingsProjectSettings& Settings, UNorvaSettingsUIProjectSettings& UISettings)
{
	// A project that names its own collection made its choices: nothing else is touched either.
	if (!Settings.Collection.IsNull())
	{
		return;
	}
	Settings.Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(CollectionPath));
	Settings.bEnableProfiles = true;
	if (Settings.ServerPolicyClass.IsNull())
	{
		Settings.ServerPolicyClass = TSoftClassPtr<UNorvaSettingsServerPolicy>(UNorvaLabSettingsServerPolicy::StaticClass());
	}
	const TSoftClassPtr<UNorvaSetting> MarkerClass(UNorvaLabSettingsMarkerSetting::StaticClass());
	if (!UISettings.RowClasses.Contains(MarkerClass))
	{
		UISettings.RowClasses.Add(MarkerClass, TSoftClassPtr<UUserWidget>(UNorvaLabSettingsSwatchRow::StaticClass()));
	}
}

void AddProductChapters(UObject* Outer, TArray<UNorvaLabGuideChapter*>& InOutChapters)
{
	BuildChapters(Outer, InOutChapters);
}
} // namespace NorvaLabSettings

UNorvaLabSettingsProduct::~UNorvaLabSettingsProduct() { PendingFirstLaunchDone.Empty(); }

FName UNorvaLabSettingsProduct::GetProductId() const { return FName(TEXT("NorvaSettings")); }

FText UNorvaLabSettingsProduct::GetDisplayName() const { return LOCTEXT("Name", "Norva Settings"); }

FText UNorvaLabSettingsProduct::GetPitch() const { return LOCTEXT("Pitch", "Game settings and menus for every player and device."); }

FName UNorvaLabSettingsProduct::GetCategory() const { return FName(TEXT("Interface")); }

void UNorvaLabSettingsProduct::AddMenuEntries(TArray<FNorvaLabProductEntry>& InOutEntries) const
{
	FNorvaLabProductEntry Entry;
	Entry.Id = FName(TEXT("Settings"));
	Entry.Label = LOCTEXT("Settings", "Settings");
	Entry.bMainMenu = true;
	Entry.bPauseMenu = true;
	InOutEntries.Add(Entry);
}

// An entry id other than the one AddMenuEntries hands out is ignored, so the two names must stay
// equal.
void UNorvaLabSettingsProduct::RunMenuEntry(FName EntryId, ULocalPlayer* Player)
{
	if (EntryId != FName(TEXT("Settings")))
	{
		return;
	}
	// Without a player there is no UI either, so the check below also covers the later uses of
	// Player.
	UNorvaSettingsUISubsystem* UI = Player ? UNorvaSettingsUISubsystem::Get(Player) : nullptr;
	if (!UI)
	{
		return;
	}
	UNorvaSettingsScreen* Screen = UI->OpenSettings();
	UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(Player);
	if (!Events)
	{
		return;
	}
	// The engine panel shows the call just made, as if the event subsystem had seen it.
	FNorvaLabEventRecord Record;
	Record.Owner = UI->GetClass()->GetFName();
	Record.Member = FName(TEXT("OpenSettings"));
	Record.Kind = ENorvaLabCardKind::Call;
	Record.PlayerIndex = Player->GetLocalPlayerIndex();
	Record.Count = 1;
	Record.Time = 0.0;
	FNorvaLabPin ReturnPin;
	ReturnPin.Name = FName(TEXT("ReturnValue"));
	ReturnPin.Family = ENorvaLabPinFamily::Object;
	ReturnPin.bInput = false;
	// The call is recorded even when no screen came back; its return pin then reads None.
	ReturnPin.Value = Screen ? Screen->GetName() : FString(TEXT("None"));
	Record.Pins.Add(ReturnPin);
	Record.Source = UI;
	Events->RecordEvent(Record);
}

void UNorvaLabSettingsProduct::AddInputContexts(TArray<TSoftObjectPtr<UInputMappingContext>>& InOutContexts) const
{
	InOutContexts.Add(TSoftObjectPtr<UInputMappingContext>(FSoftObjectPath(NorvaLabSettings::InputContextPath)));
}

TSoftObjectPtr<UWorld> UNorvaLabSettingsProduct::GetBackdrop() const
{
	return TSoftObjectPtr<UWorld>(FSoftObjectPath(NorvaLabSettings::BackdropPath));
}

TSoftObjectPtr<UNorvaLabFootstepSet> UNorvaLabSettingsProduct::GetFootstepSet() const
{
	return TSoftObjectPtr<UNorvaLabFootstepSet>(FSoftObjectPath(NorvaLabSettings::FootstepSetPath));
}

// True means OnDone is queued for the end of the setup; false means nothing is due or no subsystem
// was found, and OnDone is then neither kept nor run.
bool UNorvaLabSettingsProduct::RunFirstLaunch(ULocalPlayer* Player, FNorvaLabOnFirstLaunchDone OnDone)
{
	UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	UNorvaSettingsFirstLaunchSubsystem* FirstLaunch = GameInstance ? UNorvaSettingsFirstLaunchSubsystem::Get(GameInstance) : nullptr;
	if (!FirstLaunch || !FirstLaunch->IsFirstLaunchPending())
	{
		return false;
	}
	// The framework shows its own screen; the product only waits for it, with every caller that asked.
	PendingFirstLaunchDone.Add(MoveTemp(OnDone));
	// Unique, so a second caller during the same setup adds a completion but no second binding.
	FirstLaunch->OnFirstLaunchDone.AddUniqueDynamic(this, &UNorvaLabSettingsProduct::HandleFirstLaunchDone);
	// A setup closed from outside does not report its end (it stays due for the next start), so its
	// leaving the stack ends the wait too: nothing waits for a screen that is gone.
	if (UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player))
	{
		Stack->OnScreenClosed.AddUniqueDynamic(this, &UNorvaLabSettingsProduct::HandleSetupScreenClosed);
		// Remembered so that UnbindSetupStacks can reach each stack bound here, whichever player
		// it belongs to.
		SetupStacks.AddUnique(Stack);
	}
	return true;
}

void UNorvaLabSettingsProduct::HandleSetupScreenClosed(UNorvaSettingsCoreUIScreen* ClosedScreen)
{
	// Other screens, a setup opened from the settings, and ends other than an interruption are
	// passed over; the ends that are reported arrive through OnFirstLaunchDone instead.
	const UNorvaSettingsFirstLaunchScreen* Setup = Cast<UNorvaSettingsFirstLaunchScreen>(ClosedScreen);
	if (Setup && !Setup->IsFromSettings() && Setup->GetEndReason() == ENorvaSettingsFirstLaunchEnd::Interrupted)
	{
		HandleFirstLaunchDone();
	}
}

void UNorvaLabSettingsProduct::UnbindSetupStacks()
{
	for (const TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem>& Stack : SetupStacks)
	{
		if (UNorvaSettingsCoreUIStackSubsystem* Alive = Stack.Get())
		{
			Alive->OnScreenClosed.RemoveDynamic(this, &UNorvaLabSettingsProduct::HandleSetupScreenClosed);
		}
	}
	SetupStacks.Reset();
}

void UNorvaLabSettingsProduct::HandleFirstLaunchDone()
{
	// Both sources are unbound before the queue runs, so the one that did not fire cannot run it
	// again, and a first launch started by a completion binds afresh.
	UnbindSetupStacks();
	// The handler receives no player, so the game instance is found through the product's outer
	// chain.
	if (UGameInstance* GameInstance = GetTypedOuter<UGameInstance>())
	{
		if (UNorvaSettingsFirstLaunchSubsystem* FirstLaunch = UNorvaSettingsFirstLaunchSubsystem::Get(GameInstance))
		{
			FirstLaunch->OnFirstLaunchDone.RemoveDynamic(this, &UNorvaLabSettingsProduct::HandleFirstLaunchDone);
		}
	}
	// Taken out first: a completion may start another first launch.
	TArray<FNorvaLabOnFirstLaunchDone> Done = MoveTemp(PendingFirstLaunchDone);
	PendingFirstLaunchDone.Empty();
	for (FNorvaLabOnFirstLaunchDone& Callback : Done)
	{
		Callback.ExecuteIfBound();
	}
}

void UNorvaLabSettingsProduct::AddChapters(UNorvaLabGuideSubsystem* Guide, TArray<UNorvaLabGuideChapter*>& InOutChapters)
{
	NorvaLabSettings::AddProductChapters(Guide, InOutChapters);
}

TSubclassOf<UNorvaLabCardSource> UNorvaLabSettingsProduct::GetCardSourceClass() const { return UNorvaLabSettingsCardSource::StaticClass(); }

TSubclassOf<UUserWidget> UNorvaLabSettingsProduct::GetTesterPanelClass() const { return UNorvaLabSettingsStickPanel::StaticClass(); }

#undef LOCTEXT_NAMESPACE
