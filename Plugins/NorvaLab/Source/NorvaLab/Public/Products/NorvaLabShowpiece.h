#pragma once
// What a product tells the setting showcase about one of its settings, and
// where in the showcase world that setting's effect can be seen.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"

/** A place in the showcase world that shows a setting's effect; the names are actor tags in the level. */
struct FNorvaLabShowpiece
{
	FName Id;
	/** The camera of the area. */
	FName Area;
	/** A closer camera for this showpiece. */
	FName DetailTag;
	/** The object the setting changes. */
	FName SubjectTag;
	/** What to watch. */
	FText Line;
	/** An extra remark; often empty. */
	FText Note;
};

/** One setting as the setting showcase sees it; empty when default-constructed. */
struct FNorvaLabFocusedSetting
{
	FGameplayTag Tag;
	/** The row got its focus from the mouse. */
	bool bMouseFocus = false;
	FText Name;
	/** The value as the player reads it. */
	FText ValueText;
	/** The stored value text. */
	FString Value;
	FNorvaLabShowpiece Showpiece;
	/** The setting needs a restart, or its change waits for one: no compare. */
	bool bLocked = false;
	/** The change waits for Apply. */
	bool bPendingApply = false;
	/** The change shows live and can be compared. */
	bool bCanCompare = false;
};
