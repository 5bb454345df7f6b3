/*
 * Completes a guide step once a list of setting goals has been met, optionally in order and
 * optionally followed by the focus moving off the last goal's row. Begin calls Prepare to choose
 * the goal list and variant, snapshots start and target values, then binds to the event subsystem.
 * Each relevant record reruns Evaluate, which marks goals as reached and calls MarkReached at the
 * end. IsAvailable makes the same choices on its own beforehand, so its tests have to stay in step
 * with those of Prepare.
 */
#include "Conditions/NorvaLabSettingsValueCondition.h"

#include "Conditions/NorvaLabSettingsConditionFunctions.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Engine/LocalPlayer.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NorvaLabFunctions.h"
#include "NorvaSettingsUISubsystem.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaLabSettingsConditions"

namespace
{
const FNorvaSettingsPlayerView* ViewOf(const UNorvaSettingsSubsystem* Settings) { return Settings ? Settings->GetPlayerView() : nullptr; }

// An invalid tag or an unknown setting counts as not shown, so a goal without a usable setting
// makes the whole condition unavailable.
bool IsShown(const FNorvaSettingsPlayerView* View, const FGameplayTag& Tag)
{
	const UNorvaSetting* Setting = View && Tag.IsValid() ? View->FindSetting(Tag) : nullptr;
	return Setting && View->IsSettingVisible(Setting);
}
} // namespace

bool UNorvaLabSettingsValueCondition::IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const
{
	const ULocalPlayer* Player = Context.Player.Get();
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player);
	if (!Player || !Settings)
	{
		OutReason = LOCTEXT("NoSettings", "no settings for this player");
		return false;
	}
	if (bNeedsGamepad && !NorvaSettings::HasControllerForPlayer(Player))
	{
		OutReason = LOCTEXT("NoController", "no controller");
		return false;
	}
	// Repeats the test Prepare stores in bUseGamepadGoals, because this may be asked before
	// Prepare has run.
	const TArray<FNorvaLabSettingsGoal>& Active = GamepadGoals.Num() > 0 && IsGamepadPlayer(Context) ? GamepadGoals : Goals;
	const FNorvaSettingsPlayerView* View = ViewOf(Settings);
	for (const FNorvaLabSettingsGoal& Goal : Active)
	{
		// One hidden goal is enough to refuse the step, since all of them must be met.
		if (!IsShown(View, Goal.Setting))
		{
			OutReason = LOCTEXT("Hidden", "not shown on this machine");
			return false;
		}
	}
	if (Variants.Num() > 0 && Active.Num() > 0)
	{
		const FString Current = NorvaLabSettings::GetCurrentValue(Settings, Active[0].Setting);
		// Variants concern the first goal alone. A result of -1 means none of them fits the
		// offered options and the current value.
		if (NorvaLabSettings::ChooseVariant(Variants, NorvaLabSettings::GetOfferedOptions(Settings, Active[0]), Current) == -1)
		{
			OutReason = LOCTEXT("NoOtherValue", "no other value offered here");
			return false;
		}
	}
	return true;
}

void UNorvaLabSettingsValueCondition::Prepare(const FNorvaLabConditionContext& Context)
{
	bUseGamepadGoals = GamepadGoals.Num() > 0 && IsGamepadPlayer(Context);
	// Stays at -1 when there is no player, no subsystem, no variant or no goal, and later code
	// reads that as no variant chosen.
	VariantIndex = -1;
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Context.Player.Get());
	const TArray<FNorvaLabSettingsGoal>& Active = GetActiveGoals();
	if (Context.Player.IsValid() && Settings && Variants.Num() > 0 && Active.Num() > 0)
	{
		const FString Current = NorvaLabSettings::GetCurrentValue(Settings, Active[0].Setting);
		VariantIndex = NorvaLabSettings::ChooseVariant(Variants, NorvaLabSettings::GetOfferedOptions(Settings, Active[0]), Current);
	}
}

void UNorvaLabSettingsValueCondition::Begin(const FNorvaLabConditionContext& Context)
{
	End();
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Context.Player.Get());
	if (!Context.Player.IsValid() || !Settings)
	{
		return;
	}
	SettingsSubsystem = Settings;
	PlayerIndex = NorvaLab::GetLocalPlayerIndex(Context.Player);
	// Has to run before the lists below are built, as it decides the goals and VariantIndex.
	Prepare(Context);

	const TArray<FNorvaLabSettingsGoal>& Active = GetActiveGoals();
	// StartValues, TargetValues and ReachedFlags run parallel to the active goals, so one index
	// addresses the same goal in all of them.
	StartValues.Reset();
	TargetValues.Reset();
	for (const FNorvaLabSettingsGoal& Goal : Active)
	{
		StartValues.Add(NorvaLabSettings::GetCurrentValue(Settings, Goal.Setting));
		TargetValues.Add(Goal.Value);
	}
	ReachedFlags.Reset();
	ReachedFlags.SetNum(Active.Num());
	for (uint8& Flag : ReachedFlags)
	{
		Flag = 0;
	}
	// Only the first goal takes a variant's value.
	if (Variants.IsValidIndex(VariantIndex) && TargetValues.Num() > 0)
	{
		// With targets 60 and On and a variant value of 120, the targets become 120 and On.
		TargetValues[0] = Variants[VariantIndex].Value;
	}

	if (UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(Context.Player.Get()))
	{
		EventSubsystem = Events;
		RecordHandle = Events->OnEventRecorded.AddUObject(this, &UNorvaLabSettingsValueCondition::HandleEventRecorded);
		if (bThenFocusAway)
		{
			// The settings product's card source reports a move of the focus as a change of its cards.
			CardsHandle = Events->OnCardsChanged.AddUObject(this, &UNorvaLabSettingsValueCondition::Evaluate);
		}
	}
	// A goal that already holds counts at once, without waiting for a record, so the step may be
	// marked reached before Begin returns.
	Evaluate();
}

void UNorvaLabSettingsValueCondition::End()
{
	if (UNorvaLabEventSubsystem* Events = EventSubsystem.Get())
	{
		Events->OnEventRecorded.Remove(RecordHandle);
		// CardsHandle is unset when bThenFocusAway is off, and removing an unset handle does
		// nothing.
		Events->OnCardsChanged.Remove(CardsHandle);
	}
	RecordHandle.Reset();
	CardsHandle.Reset();
	EventSubsystem.Reset();
}

FText UNorvaLabSettingsValueCondition::GetLine() const
{
	// Gamepad goals take precedence over a chosen variant here and in GetScriptVariant, which
	// keeps line and script matched.
	if (bUseGamepadGoals)
	{
		return GamepadLine;
	}
	return Variants.IsValidIndex(VariantIndex) ? Variants[VariantIndex].Line : FText::GetEmpty();
}

int32 UNorvaLabSettingsValueCondition::GetScriptVariant() const
{
	if (bUseGamepadGoals)
	{
		return 1;
	}
	// No variant and variant 0 both give script 0; variant 2 gives 2.
	return VariantIndex >= 1 ? VariantIndex : 0;
}

void UNorvaLabSettingsValueCondition::HandleEventRecorded(const FNorvaLabEventRecord& Record)
{
	// The record serves just as a signal; which member it names is not examined, and the values
	// are read afresh.
	if (Record.PlayerIndex == PlayerIndex || Record.PlayerIndex == -1)
	{
		Evaluate();
	}
}

void UNorvaLabSettingsValueCondition::Evaluate()
{
	const UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	const TArray<FNorvaLabSettingsGoal>& Active = GetActiveGoals();
	// The count test keeps the flags from being indexed with a goal list of another length, for
	// instance before Begin has filled them.
	if (!Settings || Active.Num() == 0 || bReached || ReachedFlags.Num() != Active.Num())
	{
		return;
	}
	bool bAllMet = true;
	for (int32 Index = 0; Index < Active.Num(); ++Index)
	{
		// A reached goal stays reached even if its value changes back later. With three goals and
		// the second unmet, bInOrder stops there and leaves the third untested; otherwise the
		// third can be marked already.
		if (!ReachedFlags[Index] && IsGoalMet(Index, Settings))
		{
			ReachedFlags[Index] = 1;
		}
		if (!ReachedFlags[Index])
		{
			bAllMet = false;
			if (bInOrder)
			{
				break;
			}
		}
	}
	// Focus is considered once all goals are met, so leaving the row earlier has no effect by
	// itself.
	if (!bAllMet || (bThenFocusAway && !HasFocusLeftLastGoal()))
	{
		return;
	}
	MarkReached();
}

bool UNorvaLabSettingsValueCondition::IsGoalMet(int32 Index, const UNorvaSettingsSubsystem* Settings) const
{
	const TArray<FNorvaLabSettingsGoal>& Active = GetActiveGoals();
	if (!Active.IsValidIndex(Index))
	{
		return false;
	}
	const FNorvaLabSettingsGoal& Goal = Active[Index];
	const FString Current = NorvaLabSettings::GetCurrentValue(Settings, Goal.Setting);
	const FString Target = TargetValues.IsValidIndex(Index) ? TargetValues[Index] : Goal.Value;
	const FString Start = StartValues.IsValidIndex(Index) ? StartValues[Index] : FString();
	// Atod turns text that is no number into 0, which is why the numeric cases below test Current
	// with IsNumeric first.
	const double CurrentNumber = FCString::Atod(*Current);
	const double TargetNumber = FCString::Atod(*Target);
	switch (Goal.Kind)
	{
	case ENorvaLabSettingsGoalKind::Equals:
		return NorvaLabSettings::ValuesEqual(Current, Target);
	case ENorvaLabSettingsGoalKind::AtLeast:
		return Current.IsNumeric() && CurrentNumber >= TargetNumber - 0.0001;
	case ENorvaLabSettingsGoalKind::Changed:
		return !NorvaLabSettings::ValuesEqual(Current, Start);
	case ENorvaLabSettingsGoalKind::Raised:
	{
		// Starting at 90 with an amount of 20, the goal is 110; a slider ending at 100 lowers it
		// to 100. The 0.001 margin below absorbs rounding in the stored text.
		double Wanted = FCString::Atod(*Start) + Goal.Amount;
		const FNorvaSettingsPlayerView* View = ViewOf(Settings);
		const UNorvaSettingSlider* Slider = View && Goal.Setting.IsValid() ? Cast<UNorvaSettingSlider>(View->FindSetting(Goal.Setting)) : nullptr;
		if (Slider && Slider->MaxValue < Wanted)
		{
			// A goal past the slider's end would never be met.
			Wanted = Slider->MaxValue;
		}
		return Current.IsNumeric() && CurrentNumber >= Wanted - 0.001;
	}
	case ENorvaLabSettingsGoalKind::Above:
		// Strictly above: for a target of 50, the value 50 fails and 51 passes, while AtLeast
		// accepts both.
		return Current.IsNumeric() && CurrentNumber > TargetNumber + 0.0001;
	case ENorvaLabSettingsGoalKind::NotEquals:
		// An empty value would differ from any real target, so it is ruled out first.
		return !Current.IsEmpty() && !NorvaLabSettings::ValuesEqual(Current, Target);
	}
	return false;
}

bool UNorvaLabSettingsValueCondition::HasFocusLeftLastGoal() const
{
	const UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	// No context is kept, so the player comes from the outer object of the settings subsystem.
	const ULocalPlayer* Player = Settings ? Cast<ULocalPlayer>(Settings->GetOuter()) : nullptr;
	const UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Player);
	const UNorvaSettingsScreen* Screen = UI ? UI->GetSettingsScreen() : nullptr;
	const UNorvaSettingsRow* Row = Screen ? Screen->GetFocusedRow() : nullptr;
	const TArray<FNorvaLabSettingsGoal>& Active = GetActiveGoals();
	if (!Row || Active.Num() == 0)
	{
		// A closed screen or one without a focused row counts as having left, so the step cannot
		// hang on a row that is gone.
		return true;
	}
	return Row->GetRowItem() != Active.Last().Setting.GetTagName();
}

FString UNorvaLabSettingsValueCondition::GetStatusText() const
{
	const UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	const FNorvaSettingsPlayerView* View = ViewOf(Settings);
	if (!View)
	{
		return TEXT("no settings for the guide's player");
	}
	const TArray<FNorvaLabSettingsGoal>& Active = GetActiveGoals();
	TArray<FString> Lines;
	for (int32 Index = 0; Index < Active.Num(); ++Index)
	{
		// Goals already marked are left out, so the text names just what remains.
		if (IsGoalReached(Index))
		{
			continue;
		}
		const FNorvaLabSettingsGoal& Goal = Active[Index];
		const UNorvaSetting* Setting = Goal.Setting.IsValid() ? View->FindSetting(Goal.Setting) : nullptr;
		const FString Name = Setting ? View->GetDisplayName(Setting).ToString() : Goal.Setting.ToString();
		const FString Current = NorvaLabSettings::GetCurrentValue(Settings, Goal.Setting);
		// Marks a setting the player cannot change at the moment, which explains a goal that does
		// not progress.
		const FString Locked = Setting && !View->IsSettingEnabled(Setting) ? TEXT(" (locked)") : TEXT("");
		const FString Target = TargetValues.IsValidIndex(Index) ? TargetValues[Index] : Goal.Value;
		const FString Start = StartValues.IsValidIndex(Index) ? StartValues[Index] : FString();
		FString Wanted;
		switch (Goal.Kind)
		{
		case ENorvaLabSettingsGoalKind::Equals: Wanted = Target; break;
		case ENorvaLabSettingsGoalKind::AtLeast: Wanted = FString::Printf(TEXT("%s or more"), *Target); break;
		case ENorvaLabSettingsGoalKind::Changed: Wanted = FString::Printf(TEXT("another value than %s"), *Start); break;
		// Shows the requested amount as written, whereas IsGoalMet stops at the slider's end.
		case ENorvaLabSettingsGoalKind::Raised: Wanted = FString::Printf(TEXT("%.1f above %s"), Goal.Amount, *Start); break;
		case ENorvaLabSettingsGoalKind::Above: Wanted = FString::Printf(TEXT("above %s"), *Target); break;
		case ENorvaLabSettingsGoalKind::NotEquals: Wanted = FString::Printf(TEXT("anything but %s"), *Target); break;
		}
		Lines.Add(FString::Printf(TEXT("%s is %s%s, waiting for %s"), *Name, *Current, *Locked, *Wanted));
	}
	if (Lines.Num() > 0)
	{
		return FString::Join(Lines, TEXT(", "));
	}
	if (bThenFocusAway && !HasFocusLeftLastGoal())
	{
		const FString Row = Active.Num() > 0 ? Active.Last().Setting.ToString() : FString(TEXT("the row"));
		return FString::Printf(TEXT("the goals are reached, waiting for focus to leave %s"), *Row);
	}
	// Empty text means nothing is left to wait for.
	return FString();
}

#undef LOCTEXT_NAMESPACE
