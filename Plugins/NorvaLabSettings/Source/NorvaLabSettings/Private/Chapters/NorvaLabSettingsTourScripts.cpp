/*
 * Builds the chapters, steps and conditions of a guided settings tour, and the input scripts that
 * can play a step on keyboard or gamepad. The New functions create guide objects and fill them in.
 * AddVariantScripts runs one phrase twice, once for each key table, so a phrase takes its keys
 * from the table it is given. The other Add functions only append input steps, so the order of
 * calls is the order in the script. Longer phrases chain shorter ones: open the pause menu, focus
 * an entry, find a row, then leave.
 */
#include "Chapters/NorvaLabSettingsChapters.h"

#include "Conditions/NorvaLabSettingsValueCondition.h"
#include "Guide/NorvaLabGameConditions.h"

namespace
{
using FStep = FNorvaLabInputStep;

// Works on a copy, so it can wrap a factory call inline; the frame count that the factory set is
// replaced.
FStep Held4(FStep Step)
{
	// Menus that open on key release need the press held a little longer.
	Step.Frames = 4;
	return Step;
}

// Shared by MakeCategoryPath and the scripts, so the path shown and the entry opened cannot drift
// apart.
const FName SettingsEntry(TEXT("Settings"));
} // namespace

const FNorvaLabSettingsTourKeys& FNorvaLabSettingsTourKeys::MakeKeyboard()
{
	// A function-local static: concurrent first uses build it once.
	static const FNorvaLabSettingsTourKeys Keys = []
	{
		FNorvaLabSettingsTourKeys K;
		K.bGamepad = false;
		K.Menu = EKeys::Escape;
		K.Up = EKeys::Up;
		K.Down = EKeys::Down;
		K.Left = EKeys::Left;
		K.Right = EKeys::Right;
		K.Accept = EKeys::Enter;
		// Same key as Menu: one press too many after everything has closed would open the pause
		// menu again. AddLeaveSettings depends on this.
		K.Back = EKeys::Escape;
		K.Apply = EKeys::F;
		K.NextCategory = EKeys::E;
		K.Profiles = EKeys::P;
		K.Next = EKeys::Enter;
		K.Lab = EKeys::F6;
		K.Interact = EKeys::E;
		K.Sprint = EKeys::LeftShift;
		K.Crouch = EKeys::C;
		K.MoveForward = EKeys::W;
		K.MoveRight = EKeys::D;
		K.Look = EKeys::MouseY;
		// Only the Controls chapter's look step sends it, after the chapter turned Invert Vertical Look
		// on: a mouse moved down (a negative MouseY) then looks up.
		K.LookValue = -100.f;
		return K;
	}();
	return Keys;
}

const FNorvaLabSettingsTourKeys& FNorvaLabSettingsTourKeys::MakeGamepad()
{
	static const FNorvaLabSettingsTourKeys Keys = []
	{
		FNorvaLabSettingsTourKeys K;
		K.bGamepad = true;
		K.Menu = EKeys::Gamepad_Special_Right;
		K.Up = EKeys::Gamepad_DPad_Up;
		K.Down = EKeys::Gamepad_DPad_Down;
		K.Left = EKeys::Gamepad_DPad_Left;
		K.Right = EKeys::Gamepad_DPad_Right;
		K.Accept = EKeys::Gamepad_FaceButton_Bottom;
		K.Back = EKeys::Gamepad_FaceButton_Right;
		// Shared with Interact, just as Back shares its button with Crouch below, so the effect of
		// a press depends on what is open at that moment.
		K.Apply = EKeys::Gamepad_FaceButton_Left;
		K.NextCategory = EKeys::Gamepad_RightShoulder;
		K.Profiles = EKeys::Gamepad_LeftTrigger;
		K.Next = EKeys::Gamepad_FaceButton_Top;
		K.Lab = EKeys::Gamepad_RightTrigger;
		K.Interact = EKeys::Gamepad_FaceButton_Left;
		K.Sprint = EKeys::Gamepad_LeftThumbstick;
		K.Crouch = EKeys::Gamepad_FaceButton_Right;
		// The movement entries are analog axes here but plain keys in the keyboard table; AddWalk
		// tells them apart with IsAnalog.
		K.MoveForward = EKeys::Gamepad_LeftY;
		K.MoveRight = EKeys::Gamepad_LeftX;
		K.Look = EKeys::Gamepad_RightY;
		// As for the mouse: with Invert Vertical Look on, the stick pulled down looks up.
		K.LookValue = -1.f;
		return K;
	}();
	return Keys;
}

namespace NorvaLabSettings
{
FName EntryWidgetName(FName Entry) { return FName(*FString::Printf(TEXT("Entry.%s"), *Entry.ToString())); }

// RowItem is a setting's tag name or an action name: NorvaLab_Jump gives Row.NorvaLab_Jump.
FName RowWidgetName(FName RowItem) { return FName(*FString::Printf(TEXT("Row.%s"), *RowItem.ToString())); }

// Outer does not keep the chapter alive by itself; the caller must store it where the garbage
// collector sees the reference.
UNorvaLabGuideChapter* NewChapter(UObject* Outer, FName ChapterId, const FText& Title, const FText& Summary, const FText& Duration)
{
	UNorvaLabGuideChapter* Chapter = NewObject<UNorvaLabGuideChapter>(Outer);
	Chapter->ChapterId = ChapterId;
	Chapter->Title = Title;
	Chapter->Summary = Summary;
	Chapter->Duration = Duration;
	return Chapter;
}

// Steps join the chapter in call order. A null chapter gives a null step, which AddVariantScripts
// accepts and ignores.
UNorvaLabGuideStep* NewStep(UNorvaLabGuideChapter* Chapter, const FText& Line, const FText& Hint)
{
	if (!Chapter)
	{
		return nullptr;
	}
	UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>(Chapter);
	Step->Line = Line;
	Step->Hint = Hint;
	Chapter->Steps.Add(Step);
	return Step;
}

// The same two names go to the condition and to the step's card, so the card points at the very
// event being waited for.
UNorvaLabEventCondition* NewEventCondition(UNorvaLabGuideStep* Step, FName OwnerClassName, FName EventName)
{
	UNorvaLabEventCondition* Condition = NewStepCondition<UNorvaLabEventCondition>(Step);
	if (Condition)
	{
		Condition->Owner = OwnerClassName;
		Condition->Event = EventName;
		Step->CardOwner = OwnerClassName;
		Step->CardMember = EventName;
	}
	return Condition;
}

// The arrays are moved from only if a condition was created; otherwise the caller's arrays keep
// their contents.
UNorvaLabSettingsValueCondition* NewValueCondition(UNorvaLabGuideStep* Step, TArray<FNorvaLabSettingsGoal>&& Goals, TArray<FNorvaLabSettingsVariant>&& Variants)
{
	UNorvaLabSettingsValueCondition* Condition = NewStepCondition<UNorvaLabSettingsValueCondition>(Step);
	if (Condition)
	{
		Condition->Goals = MoveTemp(Goals);
		Condition->Variants = MoveTemp(Variants);
		Step->CardOwner = FName(TEXT("NorvaSettingsSubsystem"));
		Step->CardMember = FName(TEXT("OnSettingChanged"));
	}
	return Condition;
}

UNorvaLabSettingsPathTarget* NewPathTarget(UNorvaLabGuideStep* Step, TArray<FNorvaLabSettingsPathPart>&& Parts)
{
	UNorvaLabSettingsPathTarget* Target = NewStepTarget<UNorvaLabSettingsPathTarget>(Step);
	if (Target)
	{
		Target->Parts = MoveTemp(Parts);
	}
	return Target;
}

TArray<FNorvaLabSettingsPathPart> MakeCategoryPath(const FGameplayTag& CategoryTag, TArray<FNorvaLabSettingsPathPart>&& ExtraParts)
{
	TArray<FNorvaLabSettingsPathPart> Parts;
	FNorvaLabSettingsPathPart& Entry = Parts.AddDefaulted_GetRef();
	Entry.Kind = ENorvaLabSettingsPathPartKind::PauseEntry;
	Entry.Name = SettingsEntry;
	// Entry must be complete before this second add: growing the array can move its elements and
	// leave the first reference dangling.
	FNorvaLabSettingsPathPart& Category = Parts.AddDefaulted_GetRef();
	Category.Kind = ENorvaLabSettingsPathPartKind::Category;
	Category.Category = CategoryTag;
	for (FNorvaLabSettingsPathPart& Part : ExtraParts)
	{
		Parts.Add(MoveTemp(Part));
	}
	return Parts;
}

FNorvaLabSettingsPathPart MakeRowPart(TArray<FGameplayTag>&& Rows)
{
	FNorvaLabSettingsPathPart Part;
	Part.Kind = ENorvaLabSettingsPathPartKind::Row;
	Part.Rows = MoveTemp(Rows);
	return Part;
}

// Each call adds one script to both lists, so equal indexes hold the same phrase for the two
// devices. The phrase writes through a reference into the step's array and must not add scripts to
// that step itself.
void AddVariantScripts(UNorvaLabGuideStep* Step, const FTourPhrase& Phrase)
{
	if (!Step || !Phrase)
	{
		return;
	}
	Phrase(Step->KeyboardVariantScripts.AddDefaulted_GetRef(), FNorvaLabSettingsTourKeys::MakeKeyboard());
	Phrase(Step->GamepadVariantScripts.AddDefaulted_GetRef(), FNorvaLabSettingsTourKeys::MakeGamepad());
}

void AddFocusEntry(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, FName EntryWidget, bool bUpFirst)
{
	// The focus may start anywhere in the list: search one way, then the other.
	const FKey& First = bUpFirst ? K.Up : K.Down;
	const FKey& Second = bUpFirst ? K.Down : K.Up;
	Script.Steps.Add(FStep::PressUntil(First, ENorvaLabInputUntil::Focused, EntryWidget, 25));
	Script.Steps.Add(FStep::PressUntil(Second, ENorvaLabInputUntil::Focused, EntryWidget, 25));
}

// The entry has to be on screen before the focus search, and focused before Accept, because Accept
// acts on whatever has the focus. For Settings, both waits look for Entry.Settings.
void AddOpenPauseEntry(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, FName Entry)
{
	const FName Widget = EntryWidgetName(Entry);
	Script.Steps.Add(Held4(FStep::PressUntil(K.Menu, ENorvaLabInputUntil::Shown, Widget, 3)));
	AddFocusEntry(Script, K, Widget, false);
	Script.Steps.Add(FStep::Press(K.Accept, 2));
}

void AddOpenSettings(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K) { AddOpenPauseEntry(Script, K, SettingsEntry); }

// For a script that is already inside a page of the pause menu: it backs out with Back instead of
// opening with Menu, then enters Settings again.
void AddBackToSettings(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K)
{
	const FName Widget = EntryWidgetName(SettingsEntry);
	Script.Steps.Add(Held4(FStep::PressUntil(K.Back, ENorvaLabInputUntil::Shown, Widget, 3)));
	AddFocusEntry(Script, K, Widget, true);
	Script.Steps.Add(FStep::Press(K.Accept, 2));
}

// Settings must already be open. Categories are stepped through until the row is shown, and only
// then is the focus moved; on a keyboard the category key is also Interact. With bFromBottom the
// search goes up first.
void AddGoToRow(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, FName RowItem, bool bFromBottom)
{
	const FName Widget = RowWidgetName(RowItem);
	const FKey& First = bFromBottom ? K.Up : K.Down;
	const FKey& Second = bFromBottom ? K.Down : K.Up;
	Script.Steps.Add(FStep::PressUntil(K.NextCategory, ENorvaLabInputUntil::Shown, Widget, 12));
	Script.Steps.Add(FStep::PressUntil(First, ENorvaLabInputUntil::Focused, Widget, 30));
	Script.Steps.Add(FStep::PressUntil(Second, ENorvaLabInputUntil::Focused, Widget, 30));
}

void AddGoToRow(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, const FGameplayTag& Tag, bool bFromBottom)
{
	AddGoToRow(Script, K, Tag.GetTagName(), bFromBottom);
}

// Trying both directions lets a value that already sits at one end of its range still change.
void AddWiggle(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, int32 Count)
{
	Script.Steps.Add(FStep::PressUntilDone(K.Left, Count));
	Script.Steps.Add(FStep::PressUntilDone(K.Right, Count));
}

// Unlike AddLeaveSettings, this does not check that Apply is offered, so add it only where it is.
void AddApply(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K) { Script.Steps.Add(FStep::PressUntilDone(K.Apply, 3)); }

// Applies pending changes before backing out, then closes the menu in a way that suits each
// device.
void AddLeaveSettings(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K)
{
	if (!K.bGamepad)
	{
		Script.Steps.Add(FStep::Press(K.Apply, 2));
		// Stops at the pause menu, recognised by its Resume entry, and closes it with a separate
		// press. Waiting for the screen to go instead could reopen the menu, since Back and Menu
		// are the same key here.
		Script.Steps.Add(Held4(FStep::PressUntil(K.Back, ENorvaLabInputUntil::Shown, EntryWidgetName(FName(TEXT("Resume"))), 4)));
		Script.Steps.Add(FStep::Press(K.Back, 2));
	}
	else
	{
		// The gamepad's Apply button is also a row action: press it only where Apply is offered.
		Script.Steps.Add(FStep::PressIfShown(K.Apply, FName(TEXT("Prompt.Apply"))));
		Script.Steps.Add(Held4(FStep::PressUntil(K.Back, ENorvaLabInputUntil::Gone, FName(TEXT("Screen.Top")), 6)));
	}
	Script.Steps.Add(FStep::Wait(15));
}

// The confirm button may lie on either side of the focus, so both are tried before Accept, which
// would otherwise press another button.
void AddConfirmDialog(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K)
{
	const FName Button(TEXT("Part.ConfirmButton"));
	Script.Steps.Add(FStep::PressUntil(K.Right, ENorvaLabInputUntil::Focused, Button, 2));
	Script.Steps.Add(FStep::PressUntil(K.Left, ENorvaLabInputUntil::Focused, Button, 2));
	Script.Steps.Add(FStep::Press(K.Accept, 2));
}

void AddWalk(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, bool bForward)
{
	const FKey& Key = bForward ? K.MoveForward : K.MoveRight;
	// An axis needs a value, here full deflection, while a key is simply held; W takes the second
	// branch and the left stick the first.
	Script.Steps.Add(Key.IsAnalog() ? FStep::HoldAxisUntilDone(Key, 1.f, 600) : FStep::HoldUntilDone(Key, 600));
}

// On a keyboard Next is the same key as Accept, so the settings screens and the tour card are
// closed first; otherwise the press could activate a focused widget.
void AddAcknowledgeNext(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K)
{
	AddLeaveSettings(Script, K);
	Script.Steps.Add(FStep::Wait(10));
	Script.Steps.Add(FStep::PressUntil(K.Back, ENorvaLabInputUntil::Gone, FName(TEXT("Tour.Card")), 3));
	Script.Steps.Add(FStep::Wait(40));
	Script.Steps.Add(FStep::PressUntilDone(K.Next, 3));
}

// Gives Jump the key that the table lists for Crouch and confirms the dialog that follows.
// Settings stays open afterwards, so the caller adds the way out.
void AddSwapJumpKey(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, bool bStepRight)
{
	AddOpenSettings(Script, K);
	AddGoToRow(Script, K, FName(TEXT("NorvaLab_Jump")), false);
	if (bStepRight)
	{
		Script.Steps.Add(FStep::Press(K.Right, 2));
	}
	Script.Steps.Add(FStep::Press(K.Accept, 2));
	// Gives the row time to start listening for a key. On a gamepad the Crouch button is also
	// Back, so a press that came too early could leave the page.
	Script.Steps.Add(FStep::Wait(10));
	Script.Steps.Add(FStep::Press(K.Crouch, 2));
	Script.Steps.Add(FStep::Wait(10));
	AddConfirmDialog(Script, K);
}
} // namespace NorvaLabSettings
