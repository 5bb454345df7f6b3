/*
 * Judges a guide step that asks the player to change the showcase look, and points at the control
 * to use next. Begin notes the starting layout and theme and listens to the look subsystem and the
 * screen stack. Each look change runs Evaluate, which marks the step reached once the look is set,
 * unless a screen must still be opened afterwards. The target asks the active step's condition for
 * its next unmet goal and turns that into a menu entry or a row. End releases what Begin bound.
 */
#include "Look/NorvaLabLookCondition.h"

#include "Engine/LocalPlayer.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Guide/NorvaLabWidgetPathTarget.h"
#include "Look/NorvaLabLookScreen.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "Menus/NorvaLabMenuListScreen.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaLabShowcaseConditions"

void UNorvaLabLookCondition::Prepare(const FNorvaLabConditionContext& Context)
{
	// If the player already has the asked density there would be nothing to change, so the step
	// takes its other form: asked for Large while already on Large, it gives OtherLine and script
	// variant 1. The choice is made here and not redone as the player steps through densities.
	const UNorvaLabLookSubsystem* Subsystem = UNorvaLabLookSubsystem::Get(Context.Player.Get());
	bUseOtherDensity = bNeedsDensity && bOtherDensity && Subsystem && Subsystem->Density == Density;
}

void UNorvaLabLookCondition::Begin(const FNorvaLabConditionContext& Context)
{
	// Drops the bindings of an earlier Begin; its lambda on OnLookChanged would otherwise stay
	// bound with its handle lost.
	End();
	Prepare(Context);
	UNorvaLabLookSubsystem* Subsystem = UNorvaLabLookSubsystem::Get(Context.Player.Get());
	if (!Subsystem)
	{
		return;
	}
	Look = Subsystem;
	StartLayout = Subsystem->Layout;
	StartTheme = Subsystem->Theme;
	ThemesTried.Reset();
	bLookSet = false;
	TWeakObjectPtr<UNorvaLabLookCondition> WeakThis(this);
	LookChangedHandle = Subsystem->OnLookChanged.AddLambda([WeakThis]() {
		if (UNorvaLabLookCondition* Condition = WeakThis.Get())
		{
			Condition->HandleLookChanged();
		}
	});
	if (UNorvaSettingsCoreUIStackSubsystem* PlayerStack = UNorvaSettingsCoreUIStackSubsystem::Get(Context.Player.Get()))
	{
		Stack = PlayerStack;
		PlayerStack->OnScreenOpened.AddUniqueDynamic(this, &UNorvaLabLookCondition::HandleScreenOpened);
	}
	// A step whose demands are already met is reached at once; a layout demand cannot be, as
	// StartLayout was just taken.
	Evaluate();
}

void UNorvaLabLookCondition::End()
{
	if (UNorvaLabLookSubsystem* Subsystem = Look.Get())
	{
		Subsystem->OnLookChanged.Remove(LookChangedHandle);
	}
	if (UNorvaSettingsCoreUIStackSubsystem* PlayerStack = Stack.Get())
	{
		PlayerStack->OnScreenOpened.RemoveDynamic(this, &UNorvaLabLookCondition::HandleScreenOpened);
	}
	Look.Reset();
	Stack.Reset();
	LookChangedHandle.Reset();
}

FText UNorvaLabLookCondition::GetLine() const { return bUseOtherDensity ? OtherLine : FText::GetEmpty(); }

int32 UNorvaLabLookCondition::GetScriptVariant() const { return bUseOtherDensity ? 1 : 0; }

bool UNorvaLabLookCondition::IsLookSet() const
{
	const UNorvaLabLookSubsystem* Subsystem = Look.Get();
	if (!Subsystem)
	{
		return false;
	}
	// Layout is compared with the start, so stepping back to it undoes this part, while themes
	// tried stay counted. With ThemesToTry 2 and start A, the path B, A, C meets the theme part.
	const bool bLayoutMet = !bLayoutChanged || Subsystem->Layout != StartLayout;
	const bool bThemesMet = ThemesTried.Num() >= ThemesToTry;
	const bool bDensityMet = !bNeedsDensity || Subsystem->Density == GetWantedDensity();
	return bLayoutMet && bThemesMet && bDensityMet;
}

// Runs the same tests as IsLookSet one at a time, in the order the player is led through them, so
// a change to one belongs in the other too.
ENorvaLabLookGoal UNorvaLabLookCondition::GetGoal() const
{
	const UNorvaLabLookSubsystem* Subsystem = Look.Get();
	if (bReached || !Subsystem)
	{
		return ENorvaLabLookGoal::None;
	}
	if (bLayoutChanged && Subsystem->Layout == StartLayout)
	{
		return ENorvaLabLookGoal::Layout;
	}
	if (ThemesTried.Num() < ThemesToTry)
	{
		return ENorvaLabLookGoal::Themes;
	}
	if (bNeedsDensity && Subsystem->Density != GetWantedDensity())
	{
		return ENorvaLabLookGoal::Density;
	}
	return ScreenAfter.IsNull() ? ENorvaLabLookGoal::None : ENorvaLabLookGoal::Screen;
}

void UNorvaLabLookCondition::Evaluate()
{
	bLookSet = IsLookSet();
	// With ScreenAfter set, this just notes the state and HandleScreenOpened finishes the step.
	if (!bReached && bLookSet && ScreenAfter.IsNull())
	{
		MarkReached();
	}
}

void UNorvaLabLookCondition::HandleLookChanged()
{
	const UNorvaLabLookSubsystem* Subsystem = Look.Get();
	// Going back to the starting theme is no other theme tried.
	if (Subsystem && Subsystem->Theme != StartTheme)
	{
		ThemesTried.Add(Subsystem->Theme);
	}
	Evaluate();
}

void UNorvaLabLookCondition::HandleScreenOpened(UNorvaSettingsCoreUIScreen* Screen)
{
	UClass* AfterClass = ScreenAfter.LoadSynchronous();
	// The look is tested afresh, so a layout put back before the screen opens does not count.
	// Subclasses of ScreenAfter do.
	if (IsLookSet() && Screen && AfterClass && Screen->IsA(AfterClass))
	{
		MarkReached();
	}
}

FString UNorvaLabLookCondition::GetStatusText() const
{
	const UNorvaLabLookSubsystem* Subsystem = Look.Get();
	if (!Subsystem)
	{
		return TEXT("no showcase look for the guide's player");
	}
	return FString::Printf(TEXT("layout %s (started %s), %d of %d other themes tried, density %s (asked %s), look %s, waiting for %s"),
		*Subsystem->Layout.ToString(), *StartLayout.ToString(), ThemesTried.Num(), ThemesToTry,
		*UNorvaLabLookSubsystem::GetDensityName(Subsystem->Density).ToString(),
		bNeedsDensity ? *UNorvaLabLookSubsystem::GetDensityName(GetWantedDensity()).ToString() : TEXT("none"), bLookSet ? TEXT("set") : TEXT("not set"),
		ScreenAfter.IsNull() ? TEXT("nothing more") : *ScreenAfter.ToString());
}

ENorvaLabLookGoal UNorvaLabLookTarget::GetGoal(const FNorvaLabConditionContext& Context) const
{
	const UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(Context.Player.Get());
	const UNorvaLabGuideStep* Step = Guide ? Guide->GetActiveStep() : nullptr;
	// Another step may be active, and its condition says nothing about this target; the layout row
	// is then the default.
	if (Step && Step->Target.Get() == this)
	{
		if (const UNorvaLabLookCondition* Condition = Cast<UNorvaLabLookCondition>(Step->Condition.Get()))
		{
			return Condition->GetGoal();
		}
	}
	return ENorvaLabLookGoal::Layout;
}

bool UNorvaLabLookTarget::Resolve(const FNorvaLabConditionContext& Context, FNorvaLabTargetPlacement& OutPlacement) const
{
	const ENorvaLabLookGoal Goal = GetGoal(Context);
	TArray<FNorvaLabWidgetPart> Parts;
	// None lands here too, so a finished look points at ScreenEntry in the pause menu.
	if (Goal == ENorvaLabLookGoal::Screen || Goal == ENorvaLabLookGoal::None)
	{
		FNorvaLabWidgetPart& Entry = Parts.AddDefaulted_GetRef();
		Entry.Screen = UNorvaLabPauseMenu::StaticClass();
		Entry.Kind = ENorvaLabWidgetPartKind::MenuEntry;
		Entry.Name = ScreenEntry;
	}
	else
	{
		FNorvaLabWidgetPart& Entry = Parts.AddDefaulted_GetRef();
		Entry.Screen = UNorvaLabPauseMenu::StaticClass();
		Entry.Kind = ENorvaLabWidgetPartKind::MenuEntry;
		Entry.Name = FName(TEXT("Look"));
		Entry.Hint = LOCTEXT("OpenLook", "Open Layout and Theme to continue.");
		FNorvaLabWidgetPart& Row = Parts.AddDefaulted_GetRef();
		Row.Screen = UNorvaLabLookScreen::StaticClass();
		Row.Kind = ENorvaLabWidgetPartKind::Row;
		// These names must match the row ids that the look screen passes to AddRow.
		Row.Name = Goal == ENorvaLabLookGoal::Layout ? FName(TEXT("Layout")) : Goal == ENorvaLabLookGoal::Themes ? FName(TEXT("Theme")) : FName(TEXT("Density"));
	}
	return UNorvaLabWidgetPathTarget::ResolveParts(Parts, Context.Player, OutPlacement);
}

#undef LOCTEXT_NAMESPACE
