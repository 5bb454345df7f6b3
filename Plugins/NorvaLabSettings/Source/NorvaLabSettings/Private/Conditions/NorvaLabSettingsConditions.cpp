/*
 * Decides when a guide step about the settings screen is complete, and whether that step can be
 * offered to this player at all. Some conditions answer a poll by inspecting the open screen in
 * IsReachedNow; others bind to a delegate in Begin, compare later values with a snapshot taken
 * there, call MarkReached from the handler and unbind in End. Prepare fixes the wording or device
 * branch that GetLine and GetScriptVariant report afterwards, so it has to run before them. The
 * functions in the closing NorvaLabSettings namespace read options and keys for these conditions
 * and write the records of calls that showcase code made.
 */
#include "Conditions/NorvaLabSettingsConditions.h"

#include "Calibration/NorvaSettingsStickTestScreen.h"
#include "Calibration/NorvaSettingsStickViews.h"
#include "Conditions/NorvaLabSettingsConditionFunctions.h"
#include "Controls/NorvaSettingsControlTypes.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Engine/LocalPlayer.h"
#include "Events/NorvaLabEventRecord.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchScreen.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NorvaLabFunctions.h"
#include "NorvaSettingsUISubsystem.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

namespace
{
const TCHAR* const UpscalerTagName = TEXT("Norva.Settings.Graphics.Upscaler");
const TCHAR* const AntiAliasingTagName = TEXT("Norva.Settings.Graphics.AntiAliasingMethod");
const TCHAR* const TestSticksTagName = TEXT("Norva.Settings.Controls.TestSticks");

// Passing false makes an unregistered name come back as an empty tag instead of raising an error,
// so callers have to cope with an invalid tag.
FGameplayTag FindTag(const TCHAR* Name) { return FGameplayTag::RequestGameplayTag(FName(Name), false); }

// Null means either no subsystem or no view yet, and callers test the single result for both.
const FNorvaSettingsPlayerView* ViewOf(const UNorvaSettingsSubsystem* Settings) { return Settings ? Settings->GetPlayerView() : nullptr; }

// Null covers a missing subsystem, an invalid tag, an unknown setting and a hidden one alike. A
// caller that gets a setting back may use ViewOf on the same subsystem without another check,
// because the setting came from that view.
const UNorvaSetting* FindShownSetting(const UNorvaSettingsSubsystem* Settings, const FGameplayTag& Tag)
{
	const FNorvaSettingsPlayerView* View = ViewOf(Settings);
	const UNorvaSetting* Setting = View && Tag.IsValid() ? View->FindSetting(Tag) : nullptr;
	return Setting && View->IsSettingVisible(Setting) ? Setting : nullptr;
}

UNorvaSettingsScreen* GetOpenSettingsScreen(const ULocalPlayer* Player)
{
	const UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Player);
	return UI ? UI->GetSettingsScreen() : nullptr;
}

/** The collection category the settings screen's selected tab shows; -1 when it maps to none. */
int32 GetShownCategory(const UNorvaSettingsScreen& Screen, const UNorvaSettingsCollection& Collection)
{
	// The tab number is a position in the screen's own index list, not a category number. With
	// indices 0, 2, 5 and tab 1 selected the result is category 2; if the collection held just two
	// categories, the second range check would turn that into -1.
	const TArray<int32>& Indices = Screen.GetCategoryIndices();
	const int32 Tab = Screen.GetSelectedCategory();
	const int32 Index = Indices.IsValidIndex(Tab) ? Indices[Tab] : -1;
	return Collection.Categories.IsValidIndex(Index) ? Index : -1;
}

/** A record of the guide's player (or of every player) while the settings subsystem still exists. */
bool IsRecordForPlayer(const FNorvaLabEventRecord& Record, const TWeakObjectPtr<UNorvaSettingsSubsystem>& Settings, int32 PlayerIndex)
{
	// For player 1, records with index 1 or -1 pass and index 0 fails. The handlers dereference
	// the settings pointer straight after this test, so the validity check has to stay part of it.
	return Settings.IsValid() && (Record.PlayerIndex == PlayerIndex || Record.PlayerIndex == -1);
}

// Unbinds one listener and clears both references, even when the event subsystem is already gone.
// A second call finds nothing to remove, which lets each Begin start with End and lets the guide
// end a condition repeatedly.
void RemoveRecordHandle(TWeakObjectPtr<UNorvaLabEventSubsystem>& Events, FDelegateHandle& Handle)
{
	if (UNorvaLabEventSubsystem* Subsystem = Events.Get())
	{
		Subsystem->OnEventRecorded.Remove(Handle);
	}
	Handle.Reset();
	Events.Reset();
}

// The last argument separates what goes into the recorded call from what comes out: true for a
// parameter, false for the return value.
FNorvaLabPin MakePin(const TCHAR* Name, ENorvaLabPinFamily Family, const FString& Value, bool bInput)
{
	FNorvaLabPin Pin;
	Pin.Name = FName(Name);
	Pin.Family = Family;
	Pin.Value = Value;
	Pin.bInput = bInput;
	return Pin;
}

/** A call of the settings subsystem that showcase code made itself, for the engine panel. */
void RecordCall(const TWeakObjectPtr<ULocalPlayer>& Player, UNorvaSettingsSubsystem* Settings, UNorvaLabEventSubsystem* Events, FName Member,
	TArray<FNorvaLabPin> Pins)
{
	FNorvaLabEventRecord Record;
	Record.Owner = UNorvaSettingsSubsystem::StaticClass()->GetFName();
	Record.Member = Member;
	Record.Kind = ENorvaLabCardKind::Pure;
	// The pins arrive by value and are moved into the record, so the parameter is spent after this
	// line.
	Record.Pins = MoveTemp(Pins);
	Record.PlayerIndex = NorvaLab::GetLocalPlayerIndex(Player);
	Record.Count = 1;
	Record.Source = Settings;
	// Events is used without a null check here; both recording functions below reject a missing
	// subsystem before they call.
	Events->RecordEvent(Record);
}
} // namespace

// The text namespace is shared with the value condition's source, and both define the key Hidden
// with the same wording. Change the two together, since one key with two source texts is a
// localization conflict.
#define LOCTEXT_NAMESPACE "NorvaLabSettingsConditions"

// ---------------------------------------------------------------------------
// Category

bool UNorvaLabSettingsCategoryCondition::IsReachedNow(const FNorvaLabConditionContext& Context)
{
	// Polled, so nothing is bound or remembered: each call finds the screen and the collection
	// again, and a closed screen simply counts as not reached.
	const ULocalPlayer* Player = Context.Player.Get();
	const UNorvaSettingsScreen* Screen = GetOpenSettingsScreen(Player);
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player);
	const UNorvaSettingsCollection* Collection = Settings ? Settings->GetSettingsCollection() : nullptr;
	if (!Screen || !Collection)
	{
		return false;
	}
	const int32 Index = GetShownCategory(*Screen, *Collection);
	// The -1 test must come first, because the same number then indexes the category array.
	return Index != -1 && Collection->Categories[Index].Tag == CategoryTag;
}

FString UNorvaLabSettingsCategoryCondition::GetStatusText() const
{
	// No context is passed in here, so the text is built from PolledContext. It repeats the lookup
	// of IsReachedNow so that both describe the same category.
	const ULocalPlayer* Player = PolledContext.Player.Get();
	const UNorvaSettingsScreen* Screen = GetOpenSettingsScreen(Player);
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player);
	const UNorvaSettingsCollection* Collection = Settings ? Settings->GetSettingsCollection() : nullptr;
	if (!Screen || !Collection)
	{
		return FString::Printf(TEXT("no settings screen, waiting for %s"), *CategoryTag.ToString());
	}
	const int32 Index = GetShownCategory(*Screen, *Collection);
	const FString Shown = Index != -1 ? Collection->Categories[Index].Tag.ToString() : FString(TEXT("no category"));
	return FString::Printf(TEXT("the settings screen shows %s, waiting for %s"), *Shown, *CategoryTag.ToString());
}

// ---------------------------------------------------------------------------
// Focus

void UNorvaLabSettingsFocusCondition::Prepare(const FNorvaLabConditionContext& Context)
{
	// Without a valid toggle tag the plain variant is chosen and the toggle is not queried.
	bVariant = VariantToggle.IsValid() && NorvaLabSettings::IsToggleOn(Context.Player, VariantToggle);
}

void UNorvaLabSettingsFocusCondition::Begin(const FNorvaLabConditionContext& Context)
{
	// Clearing the flag allows End to record once more for this new run. The variant is settled
	// before the base class begins, so a line asked for from then on is already the right one.
	bRecorded = false;
	Prepare(Context);
	Super::Begin(Context);
}

void UNorvaLabSettingsFocusCondition::End()
{
	// Once per begun step: the guide may end a condition more than once.
	if ((bRecordRead || bRecordDefinition) && bReached && !bRecorded && PolledContext.Player.IsValid())
	{
		// Set before the lookup, so a setting that cannot be found still uses up the one attempt.
		// A step that ended without being reached does not get this far and leaves no record.
		bRecorded = true;
		const FNorvaSettingsPlayerView* View = ViewOf(UNorvaSettingsSubsystem::Get(PolledContext.Player.Get()));
		if (const UNorvaSetting* Setting = View && SettingTag.IsValid() ? View->FindSetting(SettingTag) : nullptr)
		{
			// The two flags are independent; with both set, the value read is recorded ahead of
			// the definition lookup.
			if (bRecordRead)
			{
				NorvaLabSettings::RecordValueReadEvent(PolledContext.Player, Setting);
			}
			if (bRecordDefinition)
			{
				NorvaLabSettings::RecordFindSettingEvent(PolledContext.Player, Setting);
			}
		}
	}
	// The base class ends last, after bReached and PolledContext have been read above.
	Super::End();
}

// This and GetScriptVariant read the flag stored by Prepare, so the line and the script index
// agree, and a toggle flipped during the step changes neither until the next Prepare.
FText UNorvaLabSettingsFocusCondition::GetLine() const { return bVariant ? VariantLine : FText::GetEmpty(); }

int32 UNorvaLabSettingsFocusCondition::GetScriptVariant() const { return bVariant ? 1 : 0; }

bool UNorvaLabSettingsFocusCondition::IsReachedNow(const FNorvaLabConditionContext& Context)
{
	const UNorvaSettingsScreen* Screen = GetOpenSettingsScreen(Context.Player.Get());
	const UNorvaSettingsRow* Row = Screen ? Screen->GetFocusedRow() : nullptr;
	// An invalid tag has the name None, which would equal the item of a row that has none. The
	// validity check stops such a match from completing the step.
	return Row && SettingTag.IsValid() && Row->GetRowItem() == SettingTag.GetTagName();
}

FString UNorvaLabSettingsFocusCondition::GetStatusText() const
{
	const UNorvaSettingsScreen* Screen = GetOpenSettingsScreen(PolledContext.Player.Get());
	const UNorvaSettingsRow* Row = Screen ? Screen->GetFocusedRow() : nullptr;
	// Tells a closed screen apart from an open one with no focused row, a difference IsReachedNow
	// folds into a plain false.
	const FString Focused = !Screen ? FString(TEXT("no settings screen")) : Row ? Row->GetRowItem().ToString() : FString(TEXT("no row"));
	return FString::Printf(TEXT("focus on %s, waiting for %s"), *Focused, *SettingTag.ToString());
}

// ---------------------------------------------------------------------------
// Event

FGameplayTag UNorvaLabSettingsEventCondition::GetNeededSetting(const FNorvaLabConditionContext& Context) const
{
	// Asks for the toggle's present state rather than reading bVariant, so IsAvailable gets the
	// right setting even when Prepare has not run yet.
	if (VariantNeededSetting.IsValid() && NorvaLabSettings::IsToggleOn(Context.Player, VariantToggle))
	{
		return VariantNeededSetting;
	}
	return NeededSetting;
}

bool UNorvaLabSettingsEventCondition::IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const
{
	const FGameplayTag Needed = GetNeededSetting(Context);
	// A condition that names no setting has no requirement to fail and is available everywhere.
	if (!Needed.IsValid())
	{
		return true;
	}
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Context.Player.Get());
	const UNorvaSetting* Setting = FindShownSetting(Settings, Needed);
	bool bAvailable = Setting != nullptr;
	// A MinOptions of 0 or less skips the count. With MinOptions 2, a visible setting offering a
	// single option is unavailable, as there would be nothing to switch to. The view exists at
	// this point because the setting was found through it.
	if (bAvailable && MinOptions >= 1)
	{
		TArray<FNorvaSettingOption> Options;
		ViewOf(Settings)->GetOptions(Setting, Options);
		bAvailable = Options.Num() >= MinOptions;
	}
	if (!bAvailable)
	{
		// The step's own reason wins; the general wording fills in when none was written.
		OutReason = UnavailableReason.IsEmpty() ? LOCTEXT("Hidden", "not shown on this machine") : UnavailableReason;
	}
	return bAvailable;
}

void UNorvaLabSettingsEventCondition::Prepare(const FNorvaLabConditionContext& Context)
{
	bVariant = NorvaLabSettings::IsToggleOn(Context.Player, VariantToggle);
}

void UNorvaLabSettingsEventCondition::Begin(const FNorvaLabConditionContext& Context)
{
	// The variant has to be known before the base class starts the step, as in the focus
	// condition.
	Prepare(Context);
	Super::Begin(Context);
}

FText UNorvaLabSettingsEventCondition::GetLine() const { return bVariant ? VariantLine : FText::GetEmpty(); }

int32 UNorvaLabSettingsEventCondition::GetScriptVariant() const { return bVariant ? 1 : 0; }

// ---------------------------------------------------------------------------
// Upscaler

bool UNorvaLabSettingsUpscalerCondition::IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const
{
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Context.Player.Get());
	FText Name;
	// Either of the two routes that HandleEventRecorded can complete is enough: a vendor upscaler
	// option, or a visible anti-aliasing setting as the fallback. The found name is thrown away,
	// since Prepare looks it up again.
	if (Settings && (!NorvaLabSettings::FindVendorOption(Settings, Name).IsNone() || FindShownSetting(Settings, FindTag(AntiAliasingTagName))))
	{
		return true;
	}
	OutReason = LOCTEXT("NoAntiAliasing", "no upscaler or anti-aliasing choice here");
	return false;
}

void UNorvaLabSettingsUpscalerCondition::Prepare(const FNorvaLabConditionContext& Context)
{
	// FindVendorOption leaves the name alone when it finds nothing, so it is emptied first to keep
	// an earlier step's name out of the line.
	VendorOptionName = FText::GetEmpty();
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Context.Player.Get());
	// None is the switch for the fallback route in the handler, the line, the script variant and
	// the card.
	VendorOptionId = Settings ? NorvaLabSettings::FindVendorOption(Settings, VendorOptionName) : NAME_None;
}

void UNorvaLabSettingsUpscalerCondition::Begin(const FNorvaLabConditionContext& Context)
{
	// Drops a binding left by an earlier Begin; otherwise the handler would run twice for each
	// record.
	End();
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Context.Player.Get());
	if (!Settings)
	{
		return;
	}
	SettingsSubsystem = Settings;
	PlayerIndex = NorvaLab::GetLocalPlayerIndex(Context.Player);
	Prepare(Context);
	// The comparison value is taken before the handler is bound, so the first record already finds
	// it in place. It is read on the vendor route too, although just the fallback uses it.
	StartAntiAliasing = NorvaLabSettings::GetCurrentValue(Settings, FindTag(AntiAliasingTagName));
	if (UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(Context.Player.Get()))
	{
		// Remembering the subsystem together with the handle is what lets End unbind from the same
		// object.
		EventSubsystem = Events;
		RecordHandle = Events->OnEventRecorded.AddUObject(this, &UNorvaLabSettingsUpscalerCondition::HandleEventRecorded);
	}
}

void UNorvaLabSettingsUpscalerCondition::End() { RemoveRecordHandle(EventSubsystem, RecordHandle); }

void UNorvaLabSettingsUpscalerCondition::HandleEventRecorded(const FNorvaLabEventRecord& Record)
{
	if (!IsRecordForPlayer(Record, SettingsSubsystem, PlayerIndex))
	{
		return;
	}
	const UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	// With a vendor option the function returns here whether or not it matched, so a change of
	// anti-aliasing cannot complete a step that asked for the upscaler.
	if (!VendorOptionId.IsNone())
	{
		// A change waiting for Apply does not count: the vendor's upscaler must be in effect.
		if (Record.Member == FName(TEXT("OnSettingsApplied"))
			&& NorvaLabSettings::ValuesEqual(NorvaLabSettings::GetCurrentValue(Settings, FindTag(UpscalerTagName)), VendorOptionId.ToString()))
		{
			MarkReached();
		}
		return;
	}
	// The fallback does not look at which member was recorded; any record for this player prompts
	// a fresh comparison. If the value began as 2, a record arriving while it is 3 completes the
	// step, and one arriving after it returned to 2 does not.
	if (!NorvaLabSettings::ValuesEqual(NorvaLabSettings::GetCurrentValue(Settings, FindTag(AntiAliasingTagName)), StartAntiAliasing))
	{
		MarkReached();
	}
}

FText UNorvaLabSettingsUpscalerCondition::GetLine() const
{
	// VendorLine is a format text whose first argument is the option's display name; FallbackLine
	// is used as written.
	return VendorOptionId.IsNone() ? FallbackLine : FText::Format(VendorLine, VendorOptionName);
}

// Here 0 is the vendor route and 1 the fallback, so the scripts have to be listed in that order.
int32 UNorvaLabSettingsUpscalerCondition::GetScriptVariant() const { return VendorOptionId.IsNone() ? 1 : 0; }

bool UNorvaLabSettingsUpscalerCondition::GetCard(FName& OutOwner, FName& OutMember) const
{
	OutOwner = UNorvaSettingsSubsystem::StaticClass()->GetFName();
	// The member follows the same choice as the line, pointing the card at the applied event for a
	// vendor option and at the changed event otherwise.
	OutMember = FName(VendorOptionId.IsNone() ? TEXT("OnSettingChanged") : TEXT("OnSettingsApplied"));
	return true;
}

#undef LOCTEXT_NAMESPACE
// A separate text namespace starts here, so keys below this point do not collide with the ones
// above.
#define LOCTEXT_NAMESPACE "NorvaLabSettingsControlConditions"

// ---------------------------------------------------------------------------
// Swap

bool UNorvaLabSettingsSwapCondition::IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const
{
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Context.Player.Get());
	FNorvaSettingsControlRow Row;
	FNorvaSettingsControlRow OtherRow;
	// Both rows must exist, and both slots for the device in use must be available and editable.
	// One read-only gamepad slot makes the step unavailable for a gamepad player even if the
	// keyboard keys could be swapped.
	if (Settings && Settings->FindControlRow(MappingName, Row) && Settings->FindControlRow(OtherMappingName, OtherRow))
	{
		const bool bPad = IsGamepadPlayer(Context);
		const FNorvaSettingsKeySlot& Slot = bPad ? Row.Gamepad : Row.KeyboardMouse;
		const FNorvaSettingsKeySlot& OtherSlot = bPad ? OtherRow.Gamepad : OtherRow.KeyboardMouse;
		if (Slot.bAvailable && !Slot.bReadOnly && OtherSlot.bAvailable && !OtherSlot.bReadOnly)
		{
			return true;
		}
	}
	OutReason = LOCTEXT("NoKeys", "no keys to swap here");
	return false;
}

// The device is fixed once per step. Start keys and later keys are then read from the same slot
// even if the player picks up another device halfway.
void UNorvaLabSettingsSwapCondition::Prepare(const FNorvaLabConditionContext& Context) { bGamepad = IsGamepadPlayer(Context); }

void UNorvaLabSettingsSwapCondition::Begin(const FNorvaLabConditionContext& Context)
{
	End();
	// Must precede GetMappingKeys below, which picks the slot by bGamepad.
	Prepare(Context);
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Context.Player.Get());
	// Without both rows there are no start keys to compare with, so the handler stays unbound and
	// this run cannot complete.
	if (!Settings || !NorvaLabSettings::GetMappingKeys(Settings, MappingName, OtherMappingName, bGamepad, StartKey, StartOtherKey))
	{
		return;
	}
	SettingsSubsystem = Settings;
	PlayerIndex = NorvaLab::GetLocalPlayerIndex(Context.Player);
	if (UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(Context.Player.Get()))
	{
		EventSubsystem = Events;
		RecordHandle = Events->OnEventRecorded.AddUObject(this, &UNorvaLabSettingsSwapCondition::HandleEventRecorded);
	}
}

void UNorvaLabSettingsSwapCondition::End() { RemoveRecordHandle(EventSubsystem, RecordHandle); }

void UNorvaLabSettingsSwapCondition::HandleEventRecorded(const FNorvaLabEventRecord& Record)
{
	if (!IsRecordForPlayer(Record, SettingsSubsystem, PlayerIndex) || Record.Member != FName(TEXT("OnControlsChanged")))
	{
		return;
	}
	FKey Key;
	FKey OtherKey;
	// The record only signals that something changed; the keys themselves are read again from the
	// rows.
	if (!NorvaLabSettings::GetMappingKeys(SettingsSubsystem.Get(), MappingName, OtherMappingName, bGamepad, Key, OtherKey))
	{
		return;
	}
	// Two rows that shared a key cannot show a swap.
	const bool bDiffered = StartKey.GetFName() != StartOtherKey.GetFName();
	// Each row must now hold the key the other one started with. From Q and E, the halfway state E
	// and E fails and E and Q passes. Had both started on Q, the crossed comparison would hold
	// without any change, hence bDiffered.
	if (bDiffered && Key.GetFName() == StartOtherKey.GetFName() && OtherKey.GetFName() == StartKey.GetFName())
	{
		MarkReached();
	}
}

FText UNorvaLabSettingsSwapCondition::GetLine() const { return bGamepad ? GamepadLine : FText::GetEmpty(); }

int32 UNorvaLabSettingsSwapCondition::GetScriptVariant() const { return bGamepad ? 1 : 0; }

FString UNorvaLabSettingsSwapCondition::GetStatusText() const
{
	FKey Key;
	FKey OtherKey;
	// A lost subsystem and a missing row share one message, as neither leaves any keys to print.
	if (!SettingsSubsystem.IsValid() || !NorvaLabSettings::GetMappingKeys(SettingsSubsystem.Get(), MappingName, OtherMappingName, bGamepad, Key, OtherKey))
	{
		return FString::Printf(TEXT("no rows %s and %s for the guide's player"), *MappingName.ToString(), *OtherMappingName.ToString());
	}
	// The awaited keys are the start keys in crossed order: rows that began with Q and E print as
	// waiting for E and Q.
	return FString::Printf(TEXT("%s has %s and %s has %s (%s), waiting for %s and %s"), *MappingName.ToString(), *Key.GetFName().ToString(),
		*OtherMappingName.ToString(), *OtherKey.GetFName().ToString(), bGamepad ? TEXT("gamepad") : TEXT("keyboard and mouse"),
		*StartOtherKey.GetFName().ToString(), *StartKey.GetFName().ToString());
}

// ---------------------------------------------------------------------------
// Stick test

bool UNorvaLabSettingsStickTestCondition::IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const
{
	const ULocalPlayer* Player = Context.Player.Get();
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player);
	// The controller is checked before the setting's visibility, so a player who lacks both is
	// told about the controller.
	if (!Player || !Settings || !NorvaSettings::HasControllerForPlayer(Player))
	{
		OutReason = LOCTEXT("NoController", "no controller");
		return false;
	}
	if (!Settings->IsSettingVisible(FindTag(TestSticksTagName)))
	{
		OutReason = LOCTEXT("NoTestSticks", "not shown on this machine");
		return false;
	}
	return true;
}

// The flag is the reverse of the swap condition's: variant 1 means a keyboard player here. Such a
// player still needs a controller connected, because IsAvailable insists on one.
void UNorvaLabSettingsStickTestCondition::Prepare(const FNorvaLabConditionContext& Context) { bKeyboard = !IsGamepadPlayer(Context); }

void UNorvaLabSettingsStickTestCondition::Begin(const FNorvaLabConditionContext& Context)
{
	// Leftover peaks together with bScreenSeen would let the first poll succeed with no test open,
	// so all three are cleared before the base class begins.
	MovementPeak = 0.f;
	CameraPeak = 0.f;
	bScreenSeen = false;
	Prepare(Context);
	Super::Begin(Context);
}

bool UNorvaLabSettingsStickTestCondition::IsReachedNow(const FNorvaLabConditionContext& Context)
{
	// Each poll also takes a sample, so this has side effects and a push that falls between two
	// polls is missed. With Share 0.8, closing after peaks of 0.9 and 0.6 fails; reopening and
	// bringing the camera stick to 0.85 passes at the next close.
	const UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Context.Player.Get());
	if (Stack)
	{
		for (const UNorvaSettingsCoreUIScreen* Screen : Stack->GetScreens())
		{
			const UNorvaSettingsStickTestScreen* Test = Cast<UNorvaSettingsStickTestScreen>(Screen);
			// A test screen marked closed may still be listed in the stack. Skipping it lets the
			// step finish without waiting for its removal.
			if (!Test || Test->bClosed)
			{
				continue;
			}
			// The peaks gather while the test is open and survive a reopening; only Begin clears them.
			bScreenSeen = true;
			if (const UNorvaSettingsStickView* Movement = Test->GetMovementView())
			{
				// The length counts, not a single axis: an input of 0.6 and 0.8 measures 1.0. The
				// cast gives FMath::Max two floats.
				MovementPeak = FMath::Max(MovementPeak, float(Movement->StickInput.Size()));
			}
			if (const UNorvaSettingsStickView* Camera = Test->GetCameraView())
			{
				CameraPeak = FMath::Max(CameraPeak, float(Camera->StickInput.Size()));
			}
			// While the test is open the answer stays false, however far the sticks have moved;
			// the step completes on a poll after it closes.
			return false;
		}
	}
	// Reached when no open test was found: one must have been seen during this run, and both peaks
	// must meet Share, with equality enough.
	return bScreenSeen && Share <= MovementPeak && Share <= CameraPeak;
}

FText UNorvaLabSettingsStickTestCondition::GetLine() const { return bKeyboard ? KeyboardLine : FText::GetEmpty(); }

int32 UNorvaLabSettingsStickTestCondition::GetScriptVariant() const { return bKeyboard ? 1 : 0; }

FString UNorvaLabSettingsStickTestCondition::GetStatusText() const
{
	return FString::Printf(TEXT("Test Sticks %s, movement stick reached %.2f and camera stick %.2f, waiting for %.2f each and the screen to close"),
		bScreenSeen ? TEXT("was open") : TEXT("has not opened"), MovementPeak, CameraPeak, Share);
}

// ---------------------------------------------------------------------------
// Setup

void UNorvaLabSettingsSetupCondition::Begin(const FNorvaLabConditionContext& Context)
{
	End();
	const ULocalPlayer* Player = Context.Player.Get();
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player);
	UNorvaSettingsCoreUIStackSubsystem* ScreenStack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
	if (!Player || !Settings || !ScreenStack)
	{
		return;
	}
	SettingsSubsystem = Settings;
	// Taken before the closing handler is bound, as HasRisen measures every later value against
	// it.
	StartValue = NorvaLabSettings::GetCurrentValue(Settings, RaisedSetting);
	Stack = ScreenStack;
	// The unique form refuses a second binding of the same function, in addition to the End call
	// above.
	ScreenStack->OnScreenClosed.AddUniqueDynamic(this, &UNorvaLabSettingsSetupCondition::HandleScreenClosed);
}

void UNorvaLabSettingsSetupCondition::End()
{
	// Only the stack reference is dropped. The settings pointer and StartValue stay, so the status
	// text can still be built after the step ended.
	if (UNorvaSettingsCoreUIStackSubsystem* ScreenStack = Stack.Get())
	{
		ScreenStack->OnScreenClosed.RemoveDynamic(this, &UNorvaLabSettingsSetupCondition::HandleScreenClosed);
	}
	Stack.Reset();
}

void UNorvaLabSettingsSetupCondition::HandleScreenClosed(UNorvaSettingsCoreUIScreen* Screen)
{
	// Only the setup the player opened from the settings screen; the first launch itself never counts.
	const UNorvaSettingsFirstLaunchScreen* Setup = Cast<UNorvaSettingsFirstLaunchScreen>(Screen);
	// The cast yields null for other kinds of screen, so their closing is ignored. The rise is
	// judged at the moment of closing against the value at Begin; raising the setting and leaving
	// the setup in another way does not count.
	if (Setup && Setup->IsFromSettings() && Setup->GetEndReason() == ENorvaSettingsFirstLaunchEnd::Done && HasRisen())
	{
		MarkReached();
	}
}

bool UNorvaLabSettingsSetupCondition::HasRisen() const
{
	const FString Current = NorvaLabSettings::GetCurrentValue(SettingsSubsystem.Get(), RaisedSetting);
	// Both texts must be numbers, or the answer is false. From a start of 1.0, a value of 1.5
	// passes, while 1.0 written back with a tiny rounding difference stays inside the 0.0001
	// margin and fails.
	return Current.IsNumeric() && StartValue.IsNumeric() && FCString::Atod(*Current) > FCString::Atod(*StartValue) + 0.0001;
}

FString UNorvaLabSettingsSetupCondition::GetStatusText() const
{
	const FString Current =
		SettingsSubsystem.IsValid() ? NorvaLabSettings::GetCurrentValue(SettingsSubsystem.Get(), RaisedSetting) : FString(TEXT("unknown"));
	return FString::Printf(TEXT("%s is %s (was %s), waiting for Accessibility Setup to close with Done after it rose"), *RaisedSetting.ToString(),
		*Current, *StartValue);
}

// ---------------------------------------------------------------------------
// Profile

bool UNorvaLabSettingsProfileCondition::IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const
{
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Context.Player.Get());
	if (Settings && Settings->AreProfilesEnabled())
	{
		return true;
	}
	OutReason = LOCTEXT("NoProfiles", "profiles are off in this game");
	return false;
}

void UNorvaLabSettingsProfileCondition::Begin(const FNorvaLabConditionContext& Context)
{
	End();
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Context.Player.Get());
	if (!Settings)
	{
		return;
	}
	SettingsSubsystem = Settings;
	PlayerIndex = NorvaLab::GetLocalPlayerIndex(Context.Player);
	// Counted before the handler is bound, so profiles that already exist do not complete the
	// step.
	StartCount = Settings->GetProfiles().Num();
	if (UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(Context.Player.Get()))
	{
		EventSubsystem = Events;
		RecordHandle = Events->OnEventRecorded.AddUObject(this, &UNorvaLabSettingsProfileCondition::HandleEventRecorded);
	}
}

void UNorvaLabSettingsProfileCondition::End() { RemoveRecordHandle(EventSubsystem, RecordHandle); }

void UNorvaLabSettingsProfileCondition::HandleEventRecorded(const FNorvaLabEventRecord& Record)
{
	// The order matters: IsRecordForPlayer confirms the settings pointer before the last test
	// dereferences it. Counts are compared, not names, so starting with 2, deleting one and adding
	// one gives 2 and fails; a third profile passes.
	if (IsRecordForPlayer(Record, SettingsSubsystem, PlayerIndex) && Record.Member == FName(TEXT("OnProfilesChanged"))
		&& SettingsSubsystem->GetProfiles().Num() > StartCount)
	{
		MarkReached();
	}
}

FString UNorvaLabSettingsProfileCondition::GetStatusText() const
{
	// Prints 0 once the subsystem is gone, which does not mean the profiles were deleted.
	const int32 Count = SettingsSubsystem.IsValid() ? SettingsSubsystem->GetProfiles().Num() : 0;
	return FString::Printf(TEXT("%d profiles (started with %d), waiting for a new one"), Count, StartCount);
}

#undef LOCTEXT_NAMESPACE

// ---------------------------------------------------------------------------
// Shared

namespace NorvaLabSettings
{
// Picks the option the upscaler step asks for, preferring one that is not in effect yet. With
// Default, A and B on offer and A current, the result is B; with Default and A, it is A again.
// None means the setting is hidden or offers just the two skipped entries, and OutDisplayName is
// then left unwritten.
FName FindVendorOption(const UNorvaSettingsSubsystem* Settings, FText& OutDisplayName)
{
	const UNorvaSetting* Setting = FindShownSetting(Settings, FindTag(UpscalerTagName));
	if (!Setting)
	{
		return NAME_None;
	}
	const FString Current = GetCurrentValue(Settings, Setting->Tag);
	TArray<FNorvaSettingOption> Options;
	ViewOf(Settings)->GetOptions(Setting, Options);
	// Points into Options, which must not be changed while this pointer is in use.
	const FNorvaSettingOption* First = nullptr;
	for (const FNorvaSettingOption& Option : Options)
	{
		if (Option.Id == FName(TEXT("Default")) || Option.Id == FName(TEXT("Engine")))
		{
			continue;
		}
		if (!First)
		{
			First = &Option;
		}
		if (!ValuesEqual(Option.Id.ToString(), Current))
		{
			OutDisplayName = Option.DisplayName;
			return Option.Id;
		}
	}
	// Reached when every remaining option equals the current value, or when there were none.
	if (First)
	{
		OutDisplayName = First->DisplayName;
		return First->Id;
	}
	return NAME_None;
}

// Both rows are looked up before anything is written, so on false the output keys keep their
// former values. The swap condition relies on one call filling both keys from the same device's
// slots.
bool GetMappingKeys(const UNorvaSettingsSubsystem* Settings, FName MappingName, FName OtherMappingName, bool bGamepad, FKey& OutKey, FKey& OutOtherKey)
{
	FNorvaSettingsControlRow Row;
	FNorvaSettingsControlRow OtherRow;
	if (!Settings || !Settings->FindControlRow(MappingName, Row) || !Settings->FindControlRow(OtherMappingName, OtherRow))
	{
		return false;
	}
	OutKey = (bGamepad ? Row.Gamepad : Row.KeyboardMouse).CurrentKey;
	OutOtherKey = (bGamepad ? OtherRow.Gamepad : OtherRow.KeyboardMouse).CurrentKey;
	return true;
}

void RecordFindSettingEvent(const TWeakObjectPtr<ULocalPlayer>& Player, const UNorvaSetting* Setting)
{
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player.Get());
	UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(Player.Get());
	// Recording is optional to the step, so a missing player, subsystem or setting ends it
	// silently.
	if (!Settings || !Events || !Setting)
	{
		return;
	}
	RecordCall(Player, Settings, Events, FName(TEXT("FindSetting")),
		{MakePin(TEXT("SettingTag"), ENorvaLabPinFamily::Struct, Setting->Tag.ToString(), true),
			MakePin(TEXT("ReturnValue"), ENorvaLabPinFamily::Object, Setting->GetName(), false)});
}

void RecordValueReadEvent(const TWeakObjectPtr<ULocalPlayer>& Player, const UNorvaSetting* Setting)
{
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player.Get());
	const FNorvaSettingsPlayerView* View = ViewOf(Settings);
	UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(Player.Get());
	// Settings that hold no value have no read to show. The view check also covers a null
	// Settings, which RecordCall goes on to use.
	if (!View || !Events || !Setting || !Setting->HasValue())
	{
		return;
	}
	// The pins of the value node the engine panel shows for a read of the setting.
	FString Value;
	View->GetValue(Setting, Value);
	RecordCall(Player, Settings, Events, FName(TEXT("GetValue")),
		{MakePin(TEXT("SettingTag"), ENorvaLabPinFamily::Struct, Setting->Tag.ToString(), true),
			MakePin(TEXT("ReturnValue"), ENorvaLabPinFamily::String, FString(TEXT("\"")) + Value + TEXT("\""), false)});
}
} // namespace NorvaLabSettings
