// The settings product's answers to the setting showcase: where each setting
// shows its effect in the showroom, what the player has focused on the
// settings screen, the values of the showcase settings, and a short live
// comparison of an old value.

#include "NorvaLabSettingsProduct.h"

#include "Calibration/NorvaSettingsCalibrationScreen.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/LocalPlayer.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NorvaSettingsUISubsystem.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaLabSettingsShowpieces"

namespace
{
// One target name yields two tags: WhiteWall gives D_WhiteWall for the detail and S_WhiteWall for
// the subject, so the pair cannot drift apart.
NorvaLabSettings::FShowcaseEntry MakeEntry(
	const TCHAR* Id, const TCHAR* Area, const TCHAR* Target, const FText& Line, const FText& Note, TArray<FGameplayTag> Settings)
{
	NorvaLabSettings::FShowcaseEntry Entry;
	Entry.Showpiece.Id = FName(Id);
	Entry.Showpiece.Area = FName(Area);
	Entry.Showpiece.DetailTag = FName(*(FString(TEXT("D_")) + Target));
	Entry.Showpiece.SubjectTag = FName(*(FString(TEXT("S_")) + Target));
	Entry.Showpiece.Line = Line;
	Entry.Showpiece.Note = Note;
	Entry.Settings = MoveTemp(Settings);
	return Entry;
}

// The order of the entries is the order in which the showcase settings are listed. A tag should
// stand in one entry only: FindShowpiece stops at the first match, while the listing would show
// the setting twice.
TArray<NorvaLabSettings::FShowcaseEntry> BuildTable()
{
	namespace Tags = NorvaSettingsTags;
	const FText Settles = LOCTEXT("Settles", "The light settles in about a second.");
	const FText None = FText::GetEmpty();
	TArray<NorvaLabSettings::FShowcaseEntry> Table;
	Table.Add(MakeEntry(TEXT("GlobalIllumination"), TEXT("C11_Room"), TEXT("WhiteWall"),
		LOCTEXT("GlobalIllumination", "Watch the orange light on the white walls."), Settles, {Tags::Graphics_GlobalIllumination}));
	Table.Add(MakeEntry(TEXT("Reflections"), TEXT("C3_RoomFloor"), TEXT("GlossyFloor"), LOCTEXT("Reflections", "Watch the reflections in the floor."),
		Settles, {Tags::Graphics_Reflections, Tags::Graphics_RayTracing}));
	Table.Add(MakeEntry(TEXT("Shadows"), TEXT("C12_Shadows"), TEXT("LatticeShadow"), LOCTEXT("Shadows", "Watch the lattice shadows on the ground."),
		None, {Tags::Graphics_Shadows}));
	Table.Add(MakeEntry(TEXT("PostProcessing"), TEXT("C11_Room"), TEXT("SkylightBeam"), LOCTEXT("PostProcessing", "Watch the light shafts in the beam."),
		None, {Tags::Graphics_PostProcessing}));
	Table.Add(MakeEntry(TEXT("ViewDistance"), TEXT("C7_Promenade"), TEXT("FarStreetLights"), LOCTEXT("ViewDistance", "Watch the far street lights."),
		None, {Tags::Graphics_ViewDistance}));
	Table.Add(MakeEntry(TEXT("LensFlares"), TEXT("C7_Promenade"), TEXT("Sun"), LOCTEXT("LensFlares", "Watch the flares from the sun."), None,
		{Tags::Graphics_LensFlares}));
	// One showpiece serves all five settings, so focusing on any of them leads to the same view
	// and line.
	Table.Add(MakeEntry(TEXT("AntiAliasing"), TEXT("C6_Cables"), TEXT("CableScreen"), LOCTEXT("AntiAliasing", "Watch the edges of the thin cables."),
		None,
		{Tags::Graphics_AntiAliasingMethod, Tags::Graphics_AntiAliasingQuality, Tags::Graphics_Upscaler, Tags::Graphics_UpscalerQuality,
			Tags::Display_ResolutionScale}));
	Table.Add(MakeEntry(TEXT("Textures"), TEXT("C11_Room"), TEXT("FloorGridFar"), LOCTEXT("Textures", "Watch the floor tiles in the distance."), None,
		{Tags::Graphics_Anisotropy, Tags::Graphics_Textures}));
	Table.Add(MakeEntry(TEXT("MotionBlur"), TEXT("C13_Sculpture"), TEXT("Rings"), LOCTEXT("MotionBlur", "Watch the edges of the turning rings."), None,
		{Tags::Graphics_MotionBlur}));
	Table.Add(MakeEntry(TEXT("Effects"), TEXT("C1_Hero"), TEXT("Clouds"), LOCTEXT("Effects", "Watch the clouds."), None, {Tags::Graphics_Effects}));
	Table.Add(MakeEntry(TEXT("DepthOfField"), TEXT("C5_Viewpoint"), TEXT("LegBackground"),
		LOCTEXT("DepthOfField", "Watch the background behind the pavilion leg."), None, {Tags::Graphics_DepthOfField}));
	Table.Add(MakeEntry(TEXT("Bloom"), TEXT("C4_Board"), TEXT("LightPanels"), LOCTEXT("Bloom", "Watch the glow around the bright panels."), None,
		{Tags::Graphics_Bloom}));
	Table.Add(MakeEntry(TEXT("HDR"), TEXT("C4_Board"), TEXT("LightPanels"), LOCTEXT("HDR", "Count the steps you can tell apart."), None,
		{Tags::Display_HDR, Tags::Display_HDRBrightness, Tags::Picture_HDRPeakBrightness}));
	Table.Add(MakeEntry(TEXT("ColourVision"), TEXT("C4_Board"), TEXT("ColourBoard"), LOCTEXT("ColourVision", "Watch the colour board."), None,
		{Tags::Accessibility_ColorVisionDeficiency, Tags::Accessibility_ColorVisionSeverity}));
	Table.Add(MakeEntry(TEXT("Brightness"), TEXT("C2_Waterfront"), TEXT("PavilionShade"), LOCTEXT("Brightness", "Watch the detail in the shade."),
		None, {Tags::Picture_Brightness}));
	// This tag belongs to the showcase and not to the framework's tag list, so it is fetched
	// through its function, which registers it if needed.
	Table.Add(MakeEntry(TEXT("MarkerColour"), TEXT("C11_Room"), TEXT("FloorMarks"), LOCTEXT("MarkerColour", "Watch the floor marks."), None,
		{NorvaLabSettings::GetMarkerColourTag()}));
	return Table;
}

// Null when there is no settings subsystem for the player, so callers check the result before
// using it.
FNorvaSettingsPlayerView* GetView(const ULocalPlayer* Player)
{
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player);
	return Settings ? Settings->GetPlayerView() : nullptr;
}

/** Only registered tags count; an unknown name is no tag, and no error. */
FGameplayTag FindRegisteredTag(FName TagName) { return FGameplayTag::RequestGameplayTag(TagName, false); }

// Letter case is ignored, so True and true count as the same value and not as a change.
bool SameValue(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }

/** The value in effect: the last applied one, or the current one while nothing was applied. */
bool ReadShownValue(const FNorvaSettingsPlayerView& View, const UNorvaSetting& Setting, FString& OutValue)
{
	// Applied comes before current so that a waiting change is not mistaken for the value in
	// effect: with Low applied and High waiting for Apply, the result is Low.
	const FNorvaSettingsModel* Model = View.FindModelForSetting(&Setting);
	if (Model && Model->GetAppliedValue(&Setting, OutValue))
	{
		return true;
	}
	return View.GetValue(&Setting, OutValue);
}

/** A restart setting applied but still running its old value, or a binding that needs a restart for the change. */
bool IsChangeWaitingForRestart(const FNorvaSettingsPlayerView& View, const UNorvaSetting& Setting)
{
	if (Setting.ApplyMode == ENorvaSettingApplyMode::RequiresRestart)
	{
		const FNorvaSettingsModel* Model = View.FindModelForSetting(&Setting);
		FString Applied;
		FString Running;
		// Both values must be readable. High applied while Low is still running gives true; once
		// the two agree, it gives false.
		return Model && Model->GetAppliedValue(&Setting, Applied) && Model->GetRunningValue(&Setting, Running) && Applied != Running;
	}
	return View.IsRestartNeeded(&Setting);
}

bool IsLocked(const FNorvaSettingsPlayerView& View, const UNorvaSetting& Setting)
{
	// A restart setting is locked even when nothing has changed, because a new value could not be
	// shown at once. Other settings are locked only while the view reports that a restart is
	// needed.
	return Setting.ApplyMode == ENorvaSettingApplyMode::RequiresRestart || IsChangeWaitingForRestart(View, Setting);
}

/** Puts the value in effect back for this one setting, leaving every other pending change alone. */
void DiscardPendingChangeOf(FNorvaSettingsPlayerView& View, const UNorvaSetting& Setting)
{
	// The preview is cancelled first, since that alone may settle the value; the applied one is
	// written below only if a change is still pending.
	View.CancelLivePreviewsOf({const_cast<UNorvaSetting*>(&Setting)});
	const FNorvaSettingsModel* Model = View.FindModelForSetting(&Setting);
	FString Applied;
	if (Model && View.HasPendingChange(&Setting) && Model->GetAppliedValue(&Setting, Applied))
	{
		View.SetValue(&Setting, Applied);
	}
}

// The pointer leads into the static table, so it stays valid while the program runs. Null means
// the setting has no showpiece.
const FNorvaLabShowpiece* FindShowpiece(const FGameplayTag& Tag)
{
	for (const NorvaLabSettings::FShowcaseEntry& Entry : NorvaLabSettings::GetShowcaseTable())
	{
		if (Entry.Settings.Contains(Tag))
		{
			return &Entry.Showpiece;
		}
	}
	return nullptr;
}

/** Calls Visit for each showcase setting the view holds and that has a value, in table order. */
template <class FVisit>
void ForEachShowcaseSetting(const FNorvaSettingsPlayerView& View, FVisit&& Visit)
{
	for (const NorvaLabSettings::FShowcaseEntry& Entry : NorvaLabSettings::GetShowcaseTable())
	{
		for (const FGameplayTag& Tag : Entry.Settings)
		{
			const UNorvaSetting* Setting = Tag.IsValid() ? View.FindSetting(Tag) : nullptr;
			FString Value;
			// Settings without a value are dropped here, so visitors need not test for that. Value
			// is a local string, and a visitor that wants to keep it must copy it.
			if (Setting && Setting->HasValue() && ReadShownValue(View, *Setting, Value))
			{
				Visit(Entry, *Setting, Value);
			}
		}
	}
}
} // namespace

const TArray<NorvaLabSettings::FShowcaseEntry>& NorvaLabSettings::GetShowcaseTable()
{
	// Built on the first call and never changed afterwards, which is what allows pointers and
	// references into it to be handed out.
	static const TArray<FShowcaseEntry> Table = BuildTable();
	return Table;
}

bool UNorvaLabSettingsProduct::IsProductScreen(const UNorvaSettingsCoreUIScreen* Screen) const
{
	return Screen && Screen->IsA<UNorvaSettingsCalibrationScreen>();
}

// The result tells whether a settings screen exists, not whether a setting has focus. True with a
// blank record means the screen is there but a dialog covers it or the focused row shows no
// setting. On false, OutSetting is left as it was.
bool UNorvaLabSettingsProduct::GetFocusedSetting(ULocalPlayer* Player, FNorvaLabFocusedSetting& OutSetting) const
{
	const UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Player);
	UNorvaSettingsScreen* Screen = UI ? UI->GetSettingsScreen() : nullptr;
	if (!Screen)
	{
		return false;
	}
	OutSetting = FNorvaLabFocusedSetting();

	// A dialog over the settings screen has the player's attention, not the row under it.
	const UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
	const UNorvaSettingsCoreUIScreen* Top = Stack ? Stack->GetTopScreen() : nullptr;
	if (Top && Top != Screen)
	{
		return true;
	}

	// Rows of another kind fail the cast and end in the blank record below.
	const UNorvaSettingsSettingRow* Row = Cast<UNorvaSettingsSettingRow>(Screen->GetFocusedRow());
	const UNorvaSetting* Setting = Row ? Row->GetShownSetting() : nullptr;
	const UNorvaSettingsSubsystem* Settings = Screen->FindSettingsSubsystem();
	const FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	if (!Setting || !View)
	{
		return true;
	}

	OutSetting.Tag = Setting->Tag;
	OutSetting.bMouseFocus = Row->bFocusedByMouse;
	// Name and value are taken from the row, so the record repeats what the player sees there,
	// including a change not yet applied.
	OutSetting.Name = Row->GetRowName();
	OutSetting.ValueText = Row->MakeValueText();
	OutSetting.Value = Row->GetValueString();
	if (const FNorvaLabShowpiece* Showpiece = FindShowpiece(Setting->Tag))
	{
		OutSetting.Showpiece = *Showpiece;
	}
	const bool bPending = View->HasPendingChange(Setting);
	OutSetting.bLocked = IsLocked(*View, *Setting);
	OutSetting.bPendingApply = bPending && Setting->ApplyMode == ENorvaSettingApplyMode::OnApply;
	// A pending change rules a comparison out, because EndCompare goes back to the applied value
	// and the player's choice would be lost. With High applied and Low waiting for Apply,
	// bPendingApply is true and bCanCompare is false.
	OutSetting.bCanCompare = !OutSetting.bLocked && !Setting->bNeedsConfirmation && !bPending && Setting->HasValue();
	return true;
}

// Shows ValueText live and notes it as a hold for EndCompare. False means that no hold was added,
// so there is nothing to end.
bool UNorvaLabSettingsProduct::BeginCompare(ULocalPlayer* Player, FName SettingTag, const FString& ValueText)
{
	FNorvaSettingsPlayerView* View = GetView(Player);
	const FGameplayTag Tag = FindRegisteredTag(SettingTag);
	const UNorvaSetting* Setting = View && Tag.IsValid() ? View->FindSetting(Tag) : nullptr;
	// A value that must be confirmed or needs a restart cannot be shown for a moment.
	if (!Setting || Setting->bNeedsConfirmation || Setting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart)
	{
		return false;
	}
	if (!View->SetValueLive(Setting, ValueText, true))
	{
		return false;
	}
	// The value as the model took it, so the end can tell whether anyone changed it since.
	FString Shown;
	View->GetValue(Setting, Shown);
	// Leaves at most one hold per player: this player's earlier one goes, along with those of
	// players that no longer exist.
	CompareHolds.RemoveAll([Player](const FCompareHold& Hold) { return !Hold.Player.IsValid() || Hold.Player.Get() == Player; });
	CompareHolds.Add({Player, Tag, Shown});
	return true;
}

// ValueText is the value to return to. Suppose High is applied and BeginCompare showed Low: if the
// setting still reads Low, the preview is dropped and High is back. If someone chose Medium
// meanwhile, it no longer matches the hold and Medium stays.
void UNorvaLabSettingsProduct::EndCompare(ULocalPlayer* Player, FName SettingTag, const FString& ValueText)
{
	const FGameplayTag Tag = FindRegisteredTag(SettingTag);
	// Player and tag must both match, so one player cannot end another's comparison of the same
	// shared setting.
	const int32 HoldIndex =
		CompareHolds.IndexOfByPredicate([Player, &Tag](const FCompareHold& Hold) { return Hold.Player.Get() == Player && Hold.Tag == Tag; });
	if (HoldIndex == INDEX_NONE)
	{
		// Nothing of this player's to end: a pending change here is someone else's.
		return;
	}
	// Copied before the removal, which destroys the element. Removing the hold this early means
	// that none of the returns below leaves it behind.
	const FString ComparedValue = CompareHolds[HoldIndex].Value;
	CompareHolds.RemoveAt(HoldIndex);

	FNorvaSettingsPlayerView* View = GetView(Player);
	const UNorvaSetting* Setting = View && Tag.IsValid() ? View->FindSetting(Tag) : nullptr;
	if (!Setting)
	{
		return;
	}
	// Another player may have changed a shared setting during the hold: their change stays.
	FString Pending;
	if (!View->GetValue(Setting, Pending) || !SameValue(Pending, ComparedValue))
	{
		return;
	}
	DiscardPendingChangeOf(*View, *Setting);
	FString Current;
	// Dropping the preview restores the applied value, which is often the wanted one already. The
	// value is written only if the two still differ, which avoids a needless change.
	if (View->GetValue(Setting, Current) && !SameValue(Current, ValueText))
	{
		View->SetValue(Setting, ValueText);
	}
}

// Stores the values in effect under their tag names, so changes still waiting for Apply are not
// included. An entry already in the map under the same name is replaced.
void UNorvaLabSettingsProduct::SaveValues(ULocalPlayer* Player, TMap<FName, FString>& OutValues) const
{
	const FNorvaSettingsPlayerView* View = GetView(Player);
	if (!View)
	{
		return;
	}
	ForEachShowcaseSetting(*View, [&OutValues](const NorvaLabSettings::FShowcaseEntry&, const UNorvaSetting& Setting, const FString& Value)
		{ OutValues.Add(Setting.Tag.GetTagName(), Value); });
}

// Adds one record for each visited setting and leaves earlier entries in place. No row is involved
// here, so the texts come from the view and the setting, and the fields on focus and pending Apply
// keep their defaults.
void UNorvaLabSettingsProduct::GetShowcaseSettings(ULocalPlayer* Player, TArray<FNorvaLabFocusedSetting>& InOutSettings) const
{
	const FNorvaSettingsPlayerView* View = GetView(Player);
	if (!View)
	{
		return;
	}
	ForEachShowcaseSetting(*View,
		[View, &InOutSettings](const NorvaLabSettings::FShowcaseEntry& Entry, const UNorvaSetting& Setting, const FString& Value)
		{
			TArray<FNorvaSettingOption> Options;
			View->GetOptions(&Setting, Options);
			// The reference is good only until the array grows again, so the record is filled
			// completely within this visit.
			FNorvaLabFocusedSetting& Record = InOutSettings.AddDefaulted_GetRef();
			Record.Tag = Setting.Tag;
			Record.Name = View->GetDisplayName(&Setting);
			Record.Value = Value;
			Record.ValueText = Setting.GetValueDisplayText(Value, Options);
			Record.Showpiece = Entry.Showpiece;
			Record.bLocked = IsLocked(*View, Setting);
			// The same rule as in GetFocusedSetting; the test for having a value is missing
			// because ForEachShowcaseSetting has already made it.
			Record.bCanCompare = !Record.bLocked && !Setting.bNeedsConfirmation && !View->HasPendingChange(&Setting);
		});
}

#undef LOCTEXT_NAMESPACE
