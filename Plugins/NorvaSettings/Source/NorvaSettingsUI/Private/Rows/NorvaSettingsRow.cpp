/*
 * Connects one row of a settings menu to the setting it shows. Values, options, locks and restart
 * state are read through the player's view, and the row hands them on as text, facts, notices and
 * spoken hints. An edit goes through CommitValue, which writes to the view, announces the change
 * and then previews it, while Activate runs a setting's test action. InitRow has to supply the
 * player settings first: without a view, questions get empty or negative answers and edits are
 * refused. Live editing switches off the pending and server-override markers and uses a separate
 * write path.
 */
#include "Rows/NorvaSettingsRow.h"

#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Network/NorvaSettingsSharedValuesSender.h"
#include "Performance/NorvaSettingsCostTexts.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsSettingRow"

using ERole = ENorvaSettingsCoreUIColorRole;
using EIcon = ENorvaSettingsCoreUIIcon;

namespace
{
using NorvaSettingsUI::MakeFact;

// Info shares its branch with default, so a style this switch doesn't list still shows its text,
// with the info icon.
FNorvaSettingsCoreUIFact MakeBindingFact(const FNorvaSettingFact& Fact)
{
	switch (Fact.Style)
	{
	case ENorvaSettingFactStyle::Warning:
		return MakeFact(EIcon::Warning, ERole::Warning, Fact.Text, ERole::Text);
	case ENorvaSettingFactStyle::Restart:
		return MakeFact(EIcon::Restart, ERole::Warning, Fact.Text, ERole::Text);
	case ENorvaSettingFactStyle::Plain:
		return MakeFact(EIcon::None, ERole::TextMuted, Fact.Text, ERole::TextMuted);
	case ENorvaSettingFactStyle::Info:
	default:
		return MakeFact(EIcon::Info, ERole::Accent, Fact.Text, ERole::Text);
	}
}
} // namespace

namespace NorvaSettingsUI
{
FNorvaSettingsCoreUIFact MakeFact(ENorvaSettingsCoreUIIcon Icon, ENorvaSettingsCoreUIColorRole IconColor, const FText& Text,
	ENorvaSettingsCoreUIColorRole TextColor, bool bLead)
{
	FNorvaSettingsCoreUIFact Fact;
	Fact.Icon = Icon;
	Fact.IconColor = IconColor;
	Fact.Text = Text;
	Fact.TextColor = TextColor;
	Fact.bLead = bLead;
	return Fact;
}

// Compares values as text, not as numbers: "True" equals "true", but "1" and "1.0" differ.
bool AreValueTextsEqual(const FString& A, const FString& B)
{
	// A string that holds only its terminator is empty too.
	const bool bEmptyA = A.IsEmpty() || A[0] == '\0';
	// IsEmpty is tested first so that index 0 is never read from an empty string.
	const bool bEmptyB = B.IsEmpty() || B[0] == '\0';
	if (bEmptyA || bEmptyB)
	{
		// With at least one side empty, the two match only if both are; "" against "0" is a
		// difference.
		return bEmptyA == bEmptyB;
	}
	return A.Equals(B, ESearchCase::IgnoreCase);
}

// The setting is dereferenced as soon as a model is found, so callers pass a real one; IsChanged
// guarantees that through GetReadyView. Settings that hold no value never count as changed.
bool HasPendingChange(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting)
{
	const FNorvaSettingsModel* Model = View.FindModelForSetting(Setting);
	if (!Model || !Setting->HasValue())
	{
		return false;
	}
	// Against what the last apply settled. For a restart setting that is the
	// value kept for the next start (the model's running value), not the one
	// still in effect since the game started: an applied restart setting waits
	// for the restart, which its notice and fact tell, with nothing to apply.
	FString Value;
	FString Settled;
	Model->GetValue(Setting, Value);
	if (Setting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart)
	{
		Model->GetRunningValue(Setting, Settled);
	}
	else
	{
		Model->GetAppliedValue(Setting, Settled);
	}
	return !AreValueTextsEqual(Value, Settled);
}

// Tells whether a restart is still due, which is separate from HasPendingChange. Take a restart
// setting in effect as Low, with High applied and still selected: nothing is pending (High against
// High), yet this returns true (High against Low).
bool HasUnconfirmedChange(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting)
{
	if (!Setting)
	{
		return false;
	}
	if (Setting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart)
	{
		// The value kept for the next start differs from the one in effect in this run.
		FString Kept;
		FString InEffect;
		const FNorvaSettingsModel* Model = View.FindModelForSetting(Setting);
		// Both values must be readable before they are compared. If either lookup fails, or they
		// match, the view's own answer below decides, as it does for settings with other apply
		// modes.
		if (Model && Model->GetRunningValue(Setting, Kept) && Model->GetAppliedValue(Setting, InEffect) && !AreValueTextsEqual(Kept, InEffect))
		{
			return true;
		}
	}
	return View.IsRestartNeeded(Setting);
}
} // namespace NorvaSettingsUI

// ---------------------------------------------------------------------------
// UNorvaSettingsRow

void UNorvaSettingsRow::InitRow(const FNorvaSettingsRowContext& Context)
{
	PlayerSettings = Context.PlayerSettings;
	bEditLive = Context.bEditLive;
	// Applying live only has meaning while editing live, so the flag is dropped when bEditLive is
	// off, whatever the context asks for.
	bApplyLive = Context.bEditLive && Context.bApplyLive;
	// A negative index falls back to player 0.
	SetOwningPlayerIndex(FMath::Max(Context.PlayerIndex, 0));
	// Comes last so the refresh works with the new player and edit mode, not those of the previous
	// context.
	Refresh();
}

// Changes no key itself: it passes the row and the column to the listeners, and whoever is bound
// has to carry out the change.
void UNorvaSettingsRow::RequestKeyChange(ENorvaSettingsKeyColumn Column)
{
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	OnKeyChangeRequested.Broadcast(this, Column);
}

FNorvaSettingsPlayerView* UNorvaSettingsRow::GetPlayerView() const { return PlayerSettings ? PlayerSettings->GetPlayerView() : nullptr; }

ENorvaSettingsCoreGamepadFamily UNorvaSettingsRow::GetPlayerGamepadFamily() const
{
	return PlayerSettings ? PlayerSettings->GetGamepadFamily() : ENorvaSettingsCoreGamepadFamily::Generic;
}

void UNorvaSettingsRow::DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	Super::DescribeForNarration(OutItem);
	// Set after the base call so that the section text wins over a heading the base may have
	// filled in.
	OutItem.Heading = SectionText;
}

// ---------------------------------------------------------------------------
// UNorvaSettingsSettingRow: reaching the model

FNorvaSettingsPlayerView* UNorvaSettingsSettingRow::GetReadyView() const { return ShownSetting ? GetPlayerView() : nullptr; }

// An empty result can mean that there is no view as well as an empty value. GetReadyView returns
// null when no setting is shown, so the methods here that get a view from it may use ShownSetting
// without another check.
FString UNorvaSettingsSettingRow::GetValueString() const
{
	FString Value;
	if (const FNorvaSettingsPlayerView* View = GetReadyView())
	{
		View->GetValue(ShownSetting, Value);
	}
	return Value;
}

// Takes the value as a parameter so the same wording serves the current value, the default and the
// server's value.
FText UNorvaSettingsSettingRow::GetValueDisplayText(const FString& Value) const
{
	const FNorvaSettingsPlayerView* View = GetReadyView();
	if (!View)
	{
		return FText::GetEmpty();
	}
	TArray<FNorvaSettingOption> Options;
	View->GetOptions(ShownSetting, Options);
	return ShownSetting->GetValueDisplayText(Value, Options);
}

FText UNorvaSettingsSettingRow::MakeValueText() const { return GetValueDisplayText(GetValueString()); }

// Unset when no setting is shown. The cost belongs to the value currently selected, so it has to
// be asked for again after a change.
TOptional<FNorvaSettingCostInfo> UNorvaSettingsSettingRow::GetCostInfo() const
{
	if (!ShownSetting)
	{
		return TOptional<FNorvaSettingCostInfo>();
	}
	const FString Value = GetValueString();
	return NorvaSettings::GetSettingCost(ShownSetting, Value, GetValueDisplayText(Value));
}

// The out parameters are meaningful only when this returns true. Live rows always answer false,
// which keeps the server notice, fact and narration off them together.
bool UNorvaSettingsSettingRow::FindServerOverride(FString& OutValue, FText& OutReason) const
{
	const FNorvaSettingsSharedValuesSender* Sender = !bEditLive && ShownSetting && GetPlayerSettings() ? GetPlayerSettings()->GetSharedValuesSender() : nullptr;
	return Sender && Sender->FindServerOverride(ShownSetting, OutValue, OutReason);
}

// Returns true only when the view accepted a different value. Text that differs only in case, such
// as "true" over "True", is treated as no change, so it triggers neither notification nor preview.
bool UNorvaSettingsSettingRow::CommitValue(const FString& NewValue)
{
	FNorvaSettingsPlayerView* View = GetReadyView();
	if (!View || NorvaSettingsUI::AreValueTextsEqual(NewValue, GetValueString()))
	{
		return false;
	}
	const bool bSet = bEditLive ? View->SetValueLive(ShownSetting, NewValue, bApplyLive) : View->SetValue(ShownSetting, NewValue);
	if (!bSet)
	{
		return false;
	}
	// Sent only after the view has taken the value, so listeners that read the row back get the
	// new one.
	NotifyValueChanged();
	// The row may have been refreshed away from its view by the change; ask again.
	if (FNorvaSettingsPlayerView* After = GetReadyView())
	{
		After->PreviewPendingValue(ShownSetting);
	}
	return true;
}

// ---------------------------------------------------------------------------
// The framework row's questions

FName UNorvaSettingsSettingRow::GetRowItem() const { return ShownSetting ? ShownSetting->Tag.GetTagName() : NAME_None; }

FText UNorvaSettingsSettingRow::GetRowName() const
{
	if (!ShownSetting)
	{
		return FText::GetEmpty();
	}
	// Uses GetPlayerView instead of GetReadyView because the setting is already known to exist;
	// without a view the setting's own name still serves.
	const FNorvaSettingsPlayerView* View = GetPlayerView();
	return View ? View->GetDisplayName(ShownSetting) : ShownSetting->DisplayName;
}

FText UNorvaSettingsSettingRow::GetRowHint() const
{
	if (!ShownSetting)
	{
		return FText::GetEmpty();
	}
	const FNorvaSettingsPlayerView* View = GetPlayerView();
	return View ? View->GetDescription(ShownSetting) : ShownSetting->Description;
}

// An empty label doubles as "this setting has no test", and Activate relies on that to do nothing.
FText UNorvaSettingsSettingRow::GetActionLabel() const
{
	FText Label;
	bool bAvailable = false;
	if (const FNorvaSettingsPlayerView* View = GetReadyView())
	{
		View->GetValueTest(ShownSetting, Label, bAvailable);
	}
	return Label;
}

// Hides the hint in one case only: the setting has a test that can't run at the moment. Rows
// without a test have an empty label and keep their hint.
bool UNorvaSettingsSettingRow::ShowsAcceptHint() const
{
	FText Label;
	bool bAvailable = false;
	if (const FNorvaSettingsPlayerView* View = GetReadyView())
	{
		View->GetValueTest(ShownSetting, Label, bAvailable);
	}
	return Label.IsEmpty() || bAvailable;
}

// Works on the setting and view passed in, not on the shown ones, and always adds exactly one
// entry, even an empty one.
void UNorvaSettingsSettingRow::AppendAcceptLabels(const UNorvaSetting* Setting, const FNorvaSettingsPlayerView* View, TArray<FText>& OutLabels) const
{
	FText Label;
	bool bAvailable = false;
	if (Setting && View)
	{
		View->GetValueTest(Setting, Label, bAvailable);
	}
	OutLabels.Add(Label);
}

bool UNorvaSettingsSettingRow::IsInteractive() const
{
	const FNorvaSettingsPlayerView* View = GetReadyView();
	return View && View->IsSettingEnabled(ShownSetting);
}

bool UNorvaSettingsSettingRow::IsRowVisible() const
{
	const FNorvaSettingsPlayerView* View = GetReadyView();
	return View && View->IsSettingVisible(ShownSetting);
}

bool UNorvaSettingsSettingRow::IsChanged() const
{
	const FNorvaSettingsPlayerView* View = GetReadyView();
	// In live mode there is no later apply step to wait for here, so the row is never marked as
	// changed.
	return !bEditLive && View && NorvaSettingsUI::HasPendingChange(*View, ShownSetting);
}

ENorvaSettingsCoreUIRowNotice UNorvaSettingsSettingRow::GetNotice() const
{
	const FNorvaSettingsPlayerView* View = GetReadyView();
	if (!View)
	{
		return ENorvaSettingsCoreUIRowNotice::None;
	}
	// A due restart outranks a server override, since the row has room for one notice. Both can
	// still appear among the facts.
	if (NorvaSettingsUI::HasUnconfirmedChange(*View, ShownSetting))
	{
		return ENorvaSettingsCoreUIRowNotice::Restart;
	}
	FString ServerValue;
	FText Reason;
	return FindServerOverride(ServerValue, Reason) ? ENorvaSettingsCoreUIRowNotice::Server : ENorvaSettingsCoreUIRowNotice::None;
}

// Cast gives null for a null setting, so an empty row, like an unlisted kind, falls through to the
// base role.
ENorvaSettingsCoreUINarrationRole UNorvaSettingsSettingRow::GetNarrationRole() const
{
	using ENarration = ENorvaSettingsCoreUINarrationRole;
	if (Cast<UNorvaSettingToggle>(ShownSetting))
	{
		return ENarration::Switch;
	}
	if (Cast<UNorvaSettingChoice>(ShownSetting))
	{
		return ENarration::Choice;
	}
	if (Cast<UNorvaSettingSlider>(ShownSetting))
	{
		return ENarration::Slider;
	}
	if (Cast<UNorvaSettingAction>(ShownSetting))
	{
		return ENarration::Button;
	}
	if (Cast<UNorvaSettingKeyBinding>(ShownSetting))
	{
		return ENarration::KeyBinding;
	}
	return Super::GetNarrationRole();
}

FText UNorvaSettingsSettingRow::GetValueText() const
{
	if (!ShownSetting || !ShownSetting->HasValue())
	{
		return FText::GetEmpty();
	}
	if (Cast<UNorvaSettingKeyBinding>(ShownSetting))
	{
		FKey Key;
		// Text that can't be parsed and a key that isn't valid are both treated as unbound and
		// give an empty text.
		if (!NorvaSettings::ParseKeyText(GetValueString(), Key) || !Key.IsValid())
		{
			return FText::GetEmpty();
		}
		return NorvaSettingsCoreUI::GetSpokenKeyText(Key, GetPlayerGamepadFamily());
	}
	return MakeValueText();
}

FText UNorvaSettingsSettingRow::GetSpokenValue() const
{
	const FText Narrated = GetValueText();
	const FNorvaSettingsPlayerView* View = GetReadyView();
	if (!View || !Cast<UNorvaSettingChoice>(ShownSetting))
	{
		return Narrated;
	}
	TArray<FNorvaSettingOption> Options;
	View->GetOptions(ShownSetting, Options);
	// FName comparison ignores case, in line with AreValueTextsEqual, so "high" finds the option
	// "High".
	const FName Current(*GetValueString());
	const int32 Place = Options.IndexOfByPredicate([&](const FNorvaSettingOption& Option) { return Option.Id == Current; });
	// A value missing from the list, for instance one no longer offered, is spoken without a
	// position.
	if (Place == INDEX_NONE)
	{
		return Narrated;
	}
	// Place counts from zero, so the third of five options has Place 2 and is announced as
	// position 3 of 5.
	return FText::Format(LOCTEXT("ValueAtPlace", "{0}, {1}"), Narrated, NorvaSettingsCoreUINarrationPhrases::Position(Place + 1, Options.Num()));
}

// Goes from the most specific explanation to the least: the view's lock reason, then the settings
// this one depends on, then a general sentence.
FText UNorvaSettingsSettingRow::GetUnavailableReason() const
{
	const FNorvaSettingsPlayerView* View = GetReadyView();
	if (!View)
	{
		return FText::GetEmpty();
	}
	FText Reason;
	View->GetLockReason(ShownSetting, Reason);
	if (!Reason.IsEmpty())
	{
		return Reason;
	}
	TArray<FText> Names;
	// Conditions aren't tested here, so the sentence names every setting that enablement depends
	// on, including those whose condition is met.
	for (const FNorvaSettingCondition& Condition : ShownSetting->EnabledWhen)
	{
		const UNorvaSetting* Other = View->FindSetting(Condition.SettingTag);
		const FText Name = Other ? View->GetDisplayName(Other) : FText::GetEmpty();
		// Two conditions on the same setting would repeat its name, so names are compared as
		// displayed. Settings that can't be found have an empty name and are left out.
		if (!Name.IsEmpty() && !Names.ContainsByPredicate([&](const FText& Known) { return Known.EqualTo(Name); }))
		{
			Names.Add(Name);
		}
	}
	if (Names.IsEmpty())
	{
		return LOCTEXT("Unavailable", "Not available right now.");
	}
	const FString Separator = LOCTEXT("NameSeparator", ", ").ToString();
	FString Joined;
	for (const FText& Name : Names)
	{
		// Names are never empty here, so an empty Joined reliably marks the first one, which gets
		// no separator: "A", then "A, B".
		Joined += (Joined.IsEmpty() ? FString() : Separator) + Name.ToString();
	}
	return FText::Format(LOCTEXT("DependsOn", "Not available with the current {0}."), FText::FromString(Joined));
}

// ---------------------------------------------------------------------------
// Facts and narration

void UNorvaSettingsSettingRow::CollectSettingFacts(const FNorvaSettingsPlayerView& View, TArray<FNorvaSettingsCoreUIFact>& OutFacts) const
{
	// Once a restart is due, the general restart and confirmation notes are dropped; CollectFacts
	// then shows the more urgent restart fact instead.
	const bool bUnconfirmed = NorvaSettingsUI::HasUnconfirmedChange(View, ShownSetting);
	if (ShownSetting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart && !bUnconfirmed)
	{
		OutFacts.Add(MakeFact(EIcon::Restart, ERole::Warning, LOCTEXT("Restart", "Takes effect after a restart."), ERole::Text));
	}
	else if (ShownSetting->bNeedsConfirmation && ShownSetting->ApplyMode == ENorvaSettingApplyMode::OnApply && !bUnconfirmed)
	{
		// Rounded up to whole seconds: a timeout of 14.2 is shown as 15.
		const int32 Seconds = FMath::CeilToInt(UNorvaSettingsProjectSettings::Get()->GetConfirmationTimeoutSeconds());
		OutFacts.Add(MakeFact(EIcon::Info, ERole::Accent, FText::Format(LOCTEXT("Confirm", "After you apply, you have {0} seconds to keep the new value."), Seconds),
			ERole::Text));
	}
	TArray<FNorvaSettingFact> BindingFacts;
	View.GetFacts(ShownSetting, BindingFacts);
	for (const FNorvaSettingFact& Fact : BindingFacts)
	{
		OutFacts.Add(MakeBindingFact(Fact));
	}
	if (ShownSetting->IsNetworkShared())
	{
		const FText Text = ShownSetting->NetworkShare == ENorvaSettingNetworkShare::AllPlayers
			? LOCTEXT("SharedWithAll", "Shared with the server and the other players when you play online.")
			: LOCTEXT("SharedWithServer", "Shared with the server when you play online.");
		OutFacts.Add(MakeFact(EIcon::None, ERole::TextMuted, Text, ERole::TextMuted));
	}
	if (ShownSetting->HasValue())
	{
		const FText Default = GetValueDisplayText(View.GetDefaultValue(ShownSetting));
		// Avoids the line "Default: Default." for a choice whose default option is itself called
		// that. The comparison uses the localized word, so it works in the player's language too.
		const bool bNamedDefault =
			Cast<UNorvaSettingChoice>(ShownSetting) && Default.ToString().Equals(LOCTEXT("DefaultOptionName", "Default").ToString(), ESearchCase::IgnoreCase);
		if (!Default.IsEmpty() && !bNamedDefault)
		{
			const FText Text = View.HasPlatformDefault(ShownSetting) ? FText::Format(LOCTEXT("DefaultOnSteamDeck", "Default on Steam Deck: {0}."), Default)
																	 : FText::Format(LOCTEXT("Default", "Default: {0}."), Default);
			OutFacts.Add(MakeFact(EIcon::None, ERole::TextMuted, Text, ERole::TextMuted, true));
		}
	}
}

// What applies right now comes first (server, lock, pending, restart), followed by the setting's
// standing facts.
void UNorvaSettingsSettingRow::CollectFacts(TArray<FNorvaSettingsCoreUIFact>& OutFacts) const
{
	const FNorvaSettingsPlayerView* View = GetReadyView();
	if (!View)
	{
		return;
	}
	FString ServerValue;
	FText Reason;
	if (FindServerOverride(ServerValue, Reason))
	{
		FText Text = FText::Format(LOCTEXT("ServerUses", "This game's server uses {0}."), GetValueDisplayText(ServerValue));
		if (!Reason.IsEmpty())
		{
			Text = FText::Format(LOCTEXT("ServerUsesBecause", "{0} {1}"), Text, Reason);
		}
		OutFacts.Add(MakeFact(EIcon::Info, ERole::Accent, Text, ERole::Text));
	}
	if (!IsInteractive())
	{
		OutFacts.Add(MakeFact(EIcon::Lock, ERole::TextMuted, GetUnavailableReason(), ERole::TextMuted));
	}
	if (IsChanged())
	{
		// This can appear together with the restart fact below: with Low in effect, High applied
		// and Medium now selected, Medium awaits an apply while High awaits the restart.
		OutFacts.Add(MakeFact(EIcon::Dot, ERole::Pending, LOCTEXT("Pending", "Changed: takes effect when you apply."), ERole::Text));
	}
	if (NorvaSettingsUI::HasUnconfirmedChange(*View, ShownSetting))
	{
		const FText Restart = View->GetRestartText(ShownSetting);
		OutFacts.Add(MakeFact(EIcon::Restart, ERole::Warning, Restart.IsEmpty() ? LOCTEXT("RestartNow", "Restart the game to use the new value.") : Restart, ERole::Text));
	}
	CollectSettingFacts(*View, OutFacts);
}

// Reads out only the standing facts from CollectSettingFacts, not the current-state facts that
// CollectFacts adds for display.
void UNorvaSettingsSettingRow::AppendNarrationHints(TArray<FText>& Hints) const
{
	Super::AppendNarrationHints(Hints);
	// Executing an unbound delegate would assert, so the binding is checked first.
	if (ExtraHints.IsBound())
	{
		Hints.Append(ExtraHints.Execute(this));
	}
	if (const TOptional<FNorvaSettingCostInfo> Cost = GetCostInfo(); Cost.IsSet())
	{
		Hints.Add(NorvaSettings::MakeCostSpokenText(Cost.GetValue()));
	}
	if (const FNorvaSettingsPlayerView* View = GetReadyView())
	{
		TArray<FNorvaSettingsCoreUIFact> Facts;
		CollectSettingFacts(*View, Facts);
		for (const FNorvaSettingsCoreUIFact& Fact : Facts)
		{
			Hints.Add(Fact.Text);
		}
	}
}

void UNorvaSettingsSettingRow::DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	Super::DescribeForNarration(OutItem);
	FString ServerValue;
	FText Reason;
	if (!FindServerOverride(ServerValue, Reason))
	{
		return;
	}
	OutItem.States.Add(NorvaSettingsCoreUINarrationPhrases::ServerState(GetValueDisplayText(ServerValue)));
	if (!Reason.IsEmpty())
	{
		// Places the reason after the row's own hint when there is one. The clamp matters because
		// inserting past the end asserts: with a row hint but an empty Hints array, Min(1, 0)
		// gives 0.
		const int32 At = FMath::Min(GetRowHint().IsEmpty() ? 0 : 1, OutItem.Hints.Num());
		OutItem.Hints.Insert(Reason, At);
	}
}

// ---------------------------------------------------------------------------
// Input

void UNorvaSettingsSettingRow::Activate()
{
	// Rows without a test stay silent; the error sound is kept for a test that exists but didn't
	// run.
	if (GetActionLabel().IsEmpty())
	{
		return;
	}
	FNorvaSettingsPlayerView* View = GetReadyView();
	const bool bRan = View && View->RunValueTest(ShownSetting);
	PlayThemeSound(bRan ? ENorvaSettingsCoreUISoundRole::Accept : ENorvaSettingsCoreUISoundRole::Error);
}

// For live rows the base handling is skipped in every direction, not just those that would step a
// value.
FNavigationReply UNorvaSettingsSettingRow::NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
	const FNavigationReply& InDefaultReply)
{
	// A calibration screen steps a live row's value itself: the event goes on to it.
	if (bEditLive)
	{
		return FNavigationReply::Escape();
	}
	return Super::NativeOnNavigation(MyGeometry, InNavigationEvent, InDefaultReply);
}

#undef LOCTEXT_NAMESPACE
