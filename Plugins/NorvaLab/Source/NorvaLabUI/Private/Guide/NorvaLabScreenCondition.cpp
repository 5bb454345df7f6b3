/*
 * Reports a guide condition as reached once a screen of a given class is open on the player's
 * stack, or not open when bWhenClosed is set. Begin binds to the stack's open and close events and
 * tests once, each event tests again, and End unbinds. The stack is looked up through Player, so
 * End resets Player last.
 */
#include "Guide/NorvaLabScreenCondition.h"

#include "Engine/LocalPlayer.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"

void UNorvaLabScreenCondition::Begin(const FNorvaLabConditionContext& Context)
{
	// Starting again first drops the bindings to the earlier player's stack.
	End();
	UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Context.Player.Get());
	if (!Stack)
	{
		return;
	}
	Player = Context.Player;
	Stack->OnScreenOpened.AddUniqueDynamic(this, &UNorvaLabScreenCondition::HandleScreenEvent);
	Stack->OnScreenClosed.AddUniqueDynamic(this, &UNorvaLabScreenCondition::HandleScreenEvent);
	bBound = true;
	// A screen that is already open raises no event, so the present state is tested at once.
	Evaluate();
}

void UNorvaLabScreenCondition::End()
{
	if (bBound)
	{
		if (UNorvaSettingsCoreUIStackSubsystem* Stack = GetStack())
		{
			Stack->OnScreenOpened.RemoveDynamic(this, &UNorvaLabScreenCondition::HandleScreenEvent);
			Stack->OnScreenClosed.RemoveDynamic(this, &UNorvaLabScreenCondition::HandleScreenEvent);
		}
	}
	bBound = false;
	Player.Reset();
}

FString UNorvaLabScreenCondition::GetStatusText() const
{
	// Only a class that is already loaded can be open; the status line loads nothing.
	const bool bOpen = IsScreenOpen(Screen.Get());
	return FString::Printf(TEXT("%s is %s, waiting for it to %s"), *Screen.ToString(), bOpen ? TEXT("open") : TEXT("closed"),
		bWhenClosed ? TEXT("close") : TEXT("open"));
}

void UNorvaLabScreenCondition::HandleScreenEvent(UNorvaSettingsCoreUIScreen* /*Changed*/)
{
	Evaluate();
}

void UNorvaLabScreenCondition::Evaluate()
{
	if (!GetStack())
	{
		return;
	}
	UClass* ScreenClass = Screen.LoadSynchronous();
	if (!ScreenClass)
	{
		return;
	}
	// Waiting for open, true != false is reached; waiting for close, false != true is reached,
	// even if the screen was never open.
	if (IsScreenOpen(ScreenClass) != bWhenClosed)
	{
		MarkReached();
	}
}

UNorvaSettingsCoreUIStackSubsystem* UNorvaLabScreenCondition::GetStack() const
{
	return UNorvaSettingsCoreUIStackSubsystem::Get(Player.Get());
}

bool UNorvaLabScreenCondition::IsScreenOpen(UClass* ScreenClass) const
{
	const UNorvaSettingsCoreUIStackSubsystem* Stack = GetStack();
	if (!Stack || !ScreenClass)
	{
		return false;
	}
	// Anywhere on the stack: a screen covered by another is still open.
	for (const UNorvaSettingsCoreUIScreen* Open : Stack->GetScreens())
	{
		if (Open && Open->IsA(ScreenClass) && !Open->bClosed)
		{
			return true;
		}
	}
	return false;
}
