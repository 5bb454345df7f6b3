// The last four chapters: Controls, Accessibility, Make It Yours and For
// Developers.

#include "Chapters/NorvaLabSettingsChapters.h"
#include "NorvaLabSettingsChapterParts.h"

#include "Conditions/NorvaLabSettingsConditions.h"
#include "Definitions/NorvaSettingsTags.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchScreen.h"
#include "Game/NorvaLabGameSettings.h"
#include "Guide/NorvaLabGameConditions.h"
#include "Guide/NorvaLabScreenCondition.h"
#include "Guide/NorvaLabWidgetPathTarget.h"
#include "Look/NorvaLabLookCondition.h"
#include "Menus/NorvaLabMenuScreens.h"
#include "NorvaLabSettingsProduct.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Tester/NorvaLabInputTester.h"

// Builds the last four tour chapters, with more regard to the device in use than the first five.
// Several steps hold a second line or second goals for the gamepad, with variant scripts to match.
// Inside a script, K.bGamepad is tested while the chapter is built, because BaseScripts runs the
// lambda once for each key set, so each finished script holds just one branch. Some steps use what
// an earlier one changed, such as the swapped Jump key or the sprint mode, and can't be moved
// alone.
#define LOCTEXT_NAMESPACE "NorvaLabSettingsChapters"

using namespace NorvaLabSettings::ChapterParts;
using FStep = FNorvaLabInputStep;
using FKeys = FNorvaLabSettingsTourKeys;
using EGoal = ENorvaLabSettingsGoalKind;
using EPart = ENorvaLabSettingsPathPartKind;

namespace
{
// Gives the widget name that scripts wait on for focus. Taking an FGameplayTag lets the native
// tags convert by themselves, where a direct call to RowWidgetName has to go through GetTag()
// first.
FName RowOf(const FGameplayTag& Tag) { return NorvaLabSettings::RowWidgetName(Tag.GetTagName()); }
} // namespace

namespace NorvaLabSettings
{
// The swap in the first step lasts for the rest of the chapter: the tester step plays Jump with
// the key that Crouch had. The sprint step likewise builds on Sprint Mode having been set to
// Toggle just before it.
UNorvaLabGuideChapter* BuildControlsChapter(UObject* Outer)
{
	UNorvaLabGuideChapter* Chapter = NewChapter(Outer, ControlsChapterId, LOCTEXT("ControlsTitle", "Controls"),
		LOCTEXT("ControlsSummary", "Rebind with a swap, hold or toggle, sensitivity, sticks and vibration."), LOCTEXT("TwoMinutes", "2 min"));
	const UNorvaLabGameSettings* Game = UNorvaLabGameSettings::Get();

	UNorvaLabGuideStep* Step = NewStep(Chapter, LOCTEXT("SwapKey", "Give Jump the key Crouch uses, then choose Swap."),
		LOCTEXT("SwapHint", "Pick Jump's key, press Crouch's key, then choose Swap."));
	UNorvaLabSettingsSwapCondition* Swap = NewStepCondition<UNorvaLabSettingsSwapCondition>(Step);
	// The same mapping name stands in the target below. Change both together, or the step will
	// point at one key row and wait for another.
	Swap->MappingName = FName(TEXT("NorvaLab_Jump"));
	Swap->OtherMappingName = FName(TEXT("NorvaLab_Crouch"));
	Swap->GamepadLine = LOCTEXT("SwapButton", "Give Jump the button Crouch uses, then choose Swap.");
	SetCard(Step, TEXT("NorvaSettingsSubsystem"), TEXT("OnControlsChanged"));
	NewPathTarget(Step, MakeCategoryPath(NorvaSettingsTags::Category_Controls, {Part(EPart::KeyRow, TEXT("NorvaLab_Jump"))}));
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) { AddSwapJumpKey(S, K, false); });
	AddVariantScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) { AddSwapJumpKey(S, K, true); });

	Step = NewStep(Chapter, LOCTEXT("TesterJump", "Open Input Tester in the pause menu; press Jump."), LOCTEXT("TesterJumpHint", "Jump's row shows the new key."));
	// Listens to the action, not to a key, so it is met by whatever key Jump has after the swap.
	NewStepCondition<UNorvaLabTesterActionCondition>(Step)->Action = Game->JumpAction;
	SetPrompt(Step, Game->JumpAction, EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom, LOCTEXT("JumpPrompt", "Jump"));
	NewPathTarget(Step, {Part(EPart::PauseEntry, TEXT("InputTester"))});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		const FName Tester = EntryWidgetName(FName(TEXT("InputTester")));
		// The swap may have left a change to apply. The press depends on the Apply prompt being
		// shown, so it does nothing when there is none.
		S.Steps.Add(FStep::PressIfShown(K.Apply, FName(TEXT("Prompt.Apply"))));
		// Backs out until the pause menu shows the Input Tester entry, however many screens are
		// open within the limit. The step is held in a variable because Frames has to be set
		// before the array takes its copy.
		FStep Open = FStep::PressUntil(K.Back, ENorvaLabInputUntil::Shown, Tester, 4);
		Open.Frames = 4;
		S.Steps.Add(Open);
		AddFocusEntry(S, K, Tester, false);
		S.Steps.Add(FStep::Press(K.Accept, 2));
		S.Steps.Add(FStep::Wait(10));
		// Presses the Crouch key on purpose: after the swap that key belongs to Jump, so it raises
		// JumpAction. Without the first step it would still crouch and this step would not finish.
		S.Steps.Add(FStep::PressUntilDone(K.Crouch, 5));
	});

	Step = NewStep(Chapter, LOCTEXT("InvertMouse", "Turn Invert Vertical Look on; raise Mouse Sensitivity."), FText::GetEmpty());
	// The Amount of 0.01 is there so that a small raise is enough. The invert goal needs the exact
	// text "true".
	UNorvaLabSettingsValueCondition* Invert = NewValueCondition(Step,
		{Goal(NorvaSettingsTags::Controls_InvertLookY, EGoal::Equals, TEXT("true")), Goal(NorvaSettingsTags::Controls_MouseSensitivity, EGoal::Raised, TEXT(""), 0.01f)}, {});
	// Stands in for the goals above when a gamepad is used, with its own sensitivity row. The
	// invert goal is in both lists, so a change to it has to be made twice.
	Invert->GamepadGoals = {Goal(NorvaSettingsTags::Controls_InvertLookY, EGoal::Equals, TEXT("true")),
		Goal(NorvaSettingsTags::Controls_GamepadSensitivity, EGoal::Raised, TEXT(""), 0.01f)};
	Invert->GamepadLine = LOCTEXT("InvertGamepad", "Turn Invert Vertical Look on; raise Gamepad Sensitivity.");
	CategoryRows(Step, NorvaSettingsTags::Category_Controls,
		{NorvaSettingsTags::Controls_InvertLookY, NorvaSettingsTags::Controls_MouseSensitivity, NorvaSettingsTags::Controls_GamepadSensitivity});
	// Makes the same script for either sensitivity row. The tag is captured by value because the
	// script is run after this outer lambda has returned.
	auto InvertScript = [](FGameplayTag Sensitivity)
	{
		return [Sensitivity](FNorvaLabInputScript& S, const FKeys& K)
		{
			AddOpenSettings(S, K);
			AddGoToRow(S, K, NorvaSettingsTags::Controls_InvertLookY, false);
			S.Steps.Add(FStep::Press(K.Right, 2));
			// Searches upwards from Invert Vertical Look, so both sensitivity rows have to stay
			// above it in the category.
			S.Steps.Add(FStep::PressUntil(K.Up, ENorvaLabInputUntil::Focused, RowOf(Sensitivity), 20));
			S.Steps.Add(FStep::PressUntilDone(K.Right, 5));
		};
	};
	BaseScripts(Step, InvertScript(NorvaSettingsTags::Controls_MouseSensitivity));
	AddVariantScripts(Step, InvertScript(NorvaSettingsTags::Controls_GamepadSensitivity));

	Step = NewStep(Chapter, LOCTEXT("SprintToggle", "Set Sprint Mode to Toggle."), FText::GetEmpty());
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Controls_SprintMode, EGoal::Equals, TEXT("Toggle"))}, {});
	CategoryRows(Step, NorvaSettingsTags::Category_Controls, {NorvaSettingsTags::Controls_SprintMode});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, NorvaSettingsTags::Controls_SprintMode, true);
		AddWiggle(S, K, 4);
	});

	Step = NewStep(Chapter, LOCTEXT("SprintLookUp", "Close Settings, sprint with one press and look up."), LOCTEXT("SprintLookUpHint", "Press Sprint once; press it again to stop."));
	NewStepCondition<UNorvaLabSprintLookCondition>(Step);
	SetPrompt(Step, Game->SprintAction, EKeys::LeftShift, EKeys::Gamepad_LeftThumbstick, LOCTEXT("SprintPrompt", "Sprint"));
	// This target is given no path, as the step is played in the level with Settings closed.
	NewStepTarget<UNorvaLabWidgetPathTarget>(Step);
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddLeaveSettings(S, K);
		// One press is enough only because the step before set Sprint Mode to Toggle. In a hold
		// mode the sprint would end when the key is let go.
		S.Steps.Add(FStep::Press(K.Sprint, 2));
		// Both tests are needed: mouse axes count as analog keys too, so IsAnalog alone would send
		// the mouse down the branch that holds a stick.
		if (K.Look.IsAnalog() && K.bGamepad)
		{
			S.Steps.Add(FStep::HoldAxisUntilDone(K.Look, K.LookValue, 6000));
		}
		else
		{
			// The mouse moves once; the view keeps its pitch while the condition counts.
			S.Steps.Add(FStep::Analog(K.Look, K.LookValue, 4));
			S.Steps.Add(FStep::WaitUntilDone(6000));
		}
	});

	Step = NewStep(Chapter, LOCTEXT("TestSticks", "Open Test Sticks in Controls and move both sticks."), FText::GetEmpty());
	// KeyboardLine is the wording for a player without a controller, who has no sticks to move.
	NewStepCondition<UNorvaLabSettingsStickTestCondition>(Step)->KeyboardLine = LOCTEXT("PickUpController", "Pick up a controller to try Test Sticks.");
	SetCard(Step, TEXT("NorvaSettingsCalibrationScreen"), TEXT("OnCalibrationEnded"));
	CategoryRows(Step, NorvaSettingsTags::Category_Controls, {NorvaSettingsTags::Controls_TestSticks});
	// Used for the base and the variant alike, so the two can't drift apart.
	const FTourPhrase SticksScript = [](FNorvaLabInputScript& S, const FKeys& K)
	{
		AddOpenSettings(S, K);
		AddGoToRow(S, K, NorvaSettingsTags::Controls_TestSticks, false);
		S.Steps.Add(FStep::Press(K.Accept, 2));
		S.Steps.Add(FStep::Wait(10));
		// The sticks are moved on their own axes with either key set.
		S.Steps.Add(FStep::Analog(EKeys::Gamepad_LeftY, 0.8f, 6));
		// Each axis is brought back to 0 before the next input, so the left stick is no longer
		// pushed while the right one moves or Back is pressed.
		S.Steps.Add(FStep::Analog(EKeys::Gamepad_LeftY, 0.f, 2));
		S.Steps.Add(FStep::Analog(EKeys::Gamepad_RightX, 0.8f, 6));
		S.Steps.Add(FStep::Analog(EKeys::Gamepad_RightX, 0.f, 2));
		S.Steps.Add(FStep::PressUntilDone(K.Back, 3));
	};
	BaseScripts(Step, SticksScript);
	AddVariantScripts(Step, SticksScript);

	Step = NewStep(Chapter, LOCTEXT("VibrationHalf", "Set Vibration to 50 % and feel the pulse."), FText::GetEmpty());
	// The value is compared as a fraction, so the 50 % of the line is written "0.5". The step also
	// asks for a gamepad, as there is no pulse to feel without one.
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Controls_Vibration, EGoal::Equals, TEXT("0.5"))}, {})->bNeedsGamepad = true;
	CategoryRows(Step, NorvaSettingsTags::Category_Controls, {NorvaSettingsTags::Controls_Vibration});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, NorvaSettingsTags::Controls_Vibration, false);
		// Only goes down, so it reaches 0.5 from a higher value such as 1, not from a lower one.
		S.Steps.Add(FStep::PressUntilDone(K.Left, 8));
	});
	return Chapter;
}

// Begins at the colour board so that the board is near when the colour filter is picked later. The
// setup screen is opened in one step and worked through in the next, which has to follow directly.
UNorvaLabGuideChapter* BuildAccessibilityChapter(UObject* Outer)
{
	UNorvaLabGuideChapter* Chapter = NewChapter(Outer, AccessibilityChapterId, LOCTEXT("AccessibilityTitle", "Accessibility"),
		LOCTEXT("AccessibilitySummary", "The setup screen, text size, contrast, colour filters and narration."), LOCTEXT("TwoMinutes", "2 min"));

	// The last argument is the walking direction: false here, true for the walk to the speaker
	// posts.
	UNorvaLabGuideStep* Step = NewWalkToMarkStep(
		Chapter, LOCTEXT("WalkToBoard", "Walk to the floor mark at the colour board."), LOCTEXT("WalkToBoardHint", "The board is just inside the room."), TEXT("M3"), false);

	Step = NewStep(Chapter, LOCTEXT("StartSetup", "Start Accessibility Setup in Accessibility."), FText::GetEmpty());
	UNorvaLabScreenCondition* Setup = NewStepCondition<UNorvaLabScreenCondition>(Step);
	Setup->Screen = ScreenClass(UNorvaSettingsFirstLaunchScreen::StaticClass());
	Setup->bWhenClosed = false;
	CategoryRows(Step, NorvaSettingsTags::Category_Accessibility, {NorvaSettingsTags::Accessibility_Setup});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddOpenSettings(S, K);
		AddGoToRow(S, K, NorvaSettingsTags::Accessibility_Setup, true);
		// A single press is enough, as the condition is met by the setup screen being open.
		// Further presses would already act inside that screen.
		S.Steps.Add(FStep::Press(K.Accept, 2));
	});

	Step = NewStep(Chapter, LOCTEXT("RaiseSize", "Raise Interface Size, then go on to Done."), FText::GetEmpty());
	NewStepCondition<UNorvaLabSettingsSetupCondition>(Step)->RaisedSetting = NorvaSettingsTags::Accessibility_UIScale;
	SetCard(Step, TEXT("NorvaSettingsSubsystem"), TEXT("OnSettingsApplied"));
	// These parts are of the setup kinds, not Row, so CollectChapterRows passes over them and
	// Interface Size is not listed among the chapter's changes because of this step.
	NewPathTarget(Step, {PartWithRows(EPart::SetupRow, {NorvaSettingsTags::Accessibility_UIScale}), Part(EPart::SetupPrompt, TEXT("Done"))});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		const FName Row = RowOf(NorvaSettingsTags::Accessibility_UIScale);
		S.Steps.Add(FStep::Wait(10));
		// Looks down first and then up, because the row may lie on either side of the focus. Once
		// Down has found it, the search upwards has nothing left to do.
		S.Steps.Add(FStep::PressUntil(K.Down, ENorvaLabInputUntil::Focused, Row, 4));
		S.Steps.Add(FStep::PressUntil(K.Up, ENorvaLabInputUntil::Focused, Row, 4));
		S.Steps.Add(FStep::Press(K.Right, 2));
		// Accept flips a focused toggle here as on the settings screen, and the Subtitles page opens on one:
		// from the row below it, Accept goes on to the next page again.
		S.Steps.Add(FStep::Press(K.Accept, 2));
		S.Steps.Add(FStep::Wait(10));
		S.Steps.Add(FStep::Press(K.Down, 2));
		S.Steps.Add(FStep::PressUntilDone(K.Accept, 4));
	});

	Step = NewStep(Chapter, LOCTEXT("HighContrastOn", "Turn High Contrast Interface on."), FText::GetEmpty());
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Accessibility_HighContrast, EGoal::Equals, TEXT("true"))}, {});
	CategoryRows(Step, NorvaSettingsTags::Category_Accessibility, {NorvaSettingsTags::Accessibility_HighContrast});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, NorvaSettingsTags::Accessibility_HighContrast, false);
		S.Steps.Add(FStep::PressUntilDone(K.Right, 2));
	});

	Step = NewStep(Chapter, LOCTEXT("PickVision", "Pick a Colour Vision Deficiency mode; watch the board."), LOCTEXT("PickVisionHint", "The colour board is beside the mark."));
	// NotEquals accepts each mode other than "NormalVision", so the player is free to choose and
	// the script can stop at the first one it reaches.
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Accessibility_ColorVisionDeficiency, EGoal::NotEquals, TEXT("NormalVision"))}, {});
	CategoryRows(Step, NorvaSettingsTags::Category_Accessibility, {NorvaSettingsTags::Accessibility_ColorVisionDeficiency});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, NorvaSettingsTags::Accessibility_ColorVisionDeficiency, false);
		S.Steps.Add(FStep::PressUntilDone(K.Right, 3));
	});

	Step = NewStep(Chapter, LOCTEXT("NarrationOn", "Turn Menu Narration on and move to the next row."), FText::GetEmpty());
	// bThenFocusAway adds a second demand: with narration on, the focus must also leave the row.
	// That is why the script turns the row on with one press and then goes Down until the step is
	// done.
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Accessibility_MenuNarration, EGoal::Equals, TEXT("true"))}, {})->bThenFocusAway = true;
	CategoryRows(Step, NorvaSettingsTags::Category_Accessibility, {NorvaSettingsTags::Accessibility_MenuNarration});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, NorvaSettingsTags::Accessibility_MenuNarration, true);
		S.Steps.Add(FStep::Press(K.Right, 2));
		S.Steps.Add(FStep::PressUntilDone(K.Down, 3));
	});
	return Chapter;
}

// The first three steps use the Layout and Theme screen, and the third ends by opening Settings,
// where the custom row is changed. The scripts for that row therefore don't open Settings
// themselves.
UNorvaLabGuideChapter* BuildMakeItYoursChapter(UObject* Outer)
{
	UNorvaLabGuideChapter* Chapter = NewChapter(Outer, MakeItYoursChapterId, LOCTEXT("MakeItYoursTitle", "Make It Yours"),
		LOCTEXT("MakeItYoursSummary", "Layouts, themes, density and a custom row."), LOCTEXT("TwoMinutes", "2 min"));
	Chapter->bOffersLookDefaults = true;
	// Held in a local so the script lambda can capture it by value. The tags in NorvaSettingsTags
	// are globals and need no capture.
	const FGameplayTag MarkerColour = GetMarkerColourTag();

	UNorvaLabGuideStep* Step = NewStep(Chapter, LOCTEXT("OpenLook", "Open Layout and Theme in the pause menu."), FText::GetEmpty());
	UNorvaLabScreenCondition* LookOpen = NewStepCondition<UNorvaLabScreenCondition>(Step);
	LookOpen->Screen = ScreenClass(UNorvaLabLookScreen::StaticClass());
	LookOpen->bWhenClosed = false;
	NewPathTarget(Step, {Part(EPart::PauseEntry, TEXT("Look"))});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) { AddOpenPauseEntry(S, K, FName(TEXT("Look"))); });

	Step = NewStep(Chapter, LOCTEXT("LayoutThemes", "Change Layout, then try three Themes."), FText::GetEmpty());
	UNorvaLabLookCondition* Themes = NewStepCondition<UNorvaLabLookCondition>(Step);
	// Both demands belong to one step: a changed layout and three themes tried. Changing only the
	// theme does not finish it.
	Themes->bLayoutChanged = true;
	Themes->ThemesToTry = 3;
	SetCard(Step, TEXT("NorvaSettingsCoreUIThemeSubsystem"), TEXT("SetTheme"));
	Step->Note = LOCTEXT("LookNote", "In your project: Project Settings > Norva Settings Core UI > Look.");
	// NAME_None because this step stays on the Layout and Theme screen. The next step names
	// "Settings" here, as it goes on to that screen.
	NewStepTarget<UNorvaLabLookTarget>(Step)->ScreenEntry = NAME_None;
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		// Presses Left without looking for a row first, so it counts on Layout having the focus
		// when the screen opens.
		S.Steps.Add(FStep::PressRepeated(K.Left, 2));
		S.Steps.Add(FStep::PressUntil(K.Down, ENorvaLabInputUntil::Focused, RowWidgetName(FName(TEXT("Theme"))), 4));
		S.Steps.Add(FStep::PressUntilDone(K.Right, 4));
		// Takes over when Right ran out of themes before three were tried, for example when the
		// current theme was near the end of the list.
		S.Steps.Add(FStep::PressUntilDone(K.Left, 6));
	});

	Step = NewStep(Chapter, LOCTEXT("DensityCompact", "Set Density to Compact, then open Settings."), FText::GetEmpty());
	UNorvaLabLookCondition* Density = NewStepCondition<UNorvaLabLookCondition>(Step);
	Density->bNeedsDensity = true;
	Density->Density = ENorvaSettingsCoreUIDensity::Compact;
	Density->bOtherDensity = true;
	Density->OtherDensity = ENorvaSettingsCoreUIDensity::Standard;
	Density->OtherLine = LOCTEXT("DensityStandard", "Set Density to Standard, then open Settings.");
	// Setting the density is not enough: the settings screen has to be opened afterwards, so the
	// player sees the new spacing there.
	Density->ScreenAfter = ScreenClass(UNorvaSettingsScreen::StaticClass());
	SetCard(Step, TEXT("NorvaSettingsCoreUIThemeSubsystem"), TEXT("SetDensity"));
	Step->Note = LOCTEXT("DensityNote", "Density is a token of the theme asset. Every Norva product follows the theme.");
	NewStepTarget<UNorvaLabLookTarget>(Step)->ScreenEntry = FName(TEXT("Settings"));
	auto DensityScript = [](int32 RightPresses)
	{
		// Left runs to the first density (Compact); Right then steps to the wanted one.
		return [RightPresses](FNorvaLabInputScript& S, const FKeys& K)
		{
			S.Steps.Add(FStep::PressUntil(K.Down, ENorvaLabInputUntil::Focused, RowWidgetName(FName(TEXT("Density"))), 4));
			S.Steps.Add(FStep::PressRepeated(K.Left, 3));
			S.Steps.Add(FStep::PressRepeated(K.Right, RightPresses));
			AddBackToSettings(S, K);
		};
	};
	BaseScripts(Step, DensityScript(1));
	AddVariantScripts(Step, DensityScript(2));

	Step = NewStep(Chapter, LOCTEXT("MarkerColour", "In Gameplay, change Marker Colour: a custom row."), FText::GetEmpty());
	// Changed takes no value, so a different colour of any kind will do and the step needs no
	// variants.
	NewValueCondition(Step, {Goal(MarkerColour, EGoal::Changed)}, {});
	CategoryRows(Step, NorvaSettingsTags::Category_Gameplay, {MarkerColour});
	BaseScripts(Step, [MarkerColour](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, MarkerColour, false);
		AddWiggle(S, K, 3);
	});

	Step = NewStep(Chapter, LOCTEXT("OwnTheme", "Read how to make your own theme, then choose Next."), FText::GetEmpty());
	NewStepCondition<UNorvaLabAcknowledgeCondition>(Step);
	// The adjacent literals join into one source text, with \n between the three points. An edit
	// to one point changes the whole text to be translated.
	Step->Note = LOCTEXT("OwnThemeNote",
		"1. Content Browser: Add > Norva > Norva Settings Core UI Theme, from a preset.\n"
		"2. Edit its tokens; the details panel previews each change.\n"
		"3. Project Settings > Norva Settings Core UI: Theme Source Asset, then the theme.");
	NewStepTarget<UNorvaLabWidgetPathTarget>(Step);
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		// The keyboard script clicks the button by its widget name. The gamepad script has no
		// pointer and goes through AddAcknowledgeNext.
		if (!K.bGamepad)
		{
			S.Steps.Add(FStep::Click(FName(TEXT("Choice.Next"))));
		}
		else
		{
			AddAcknowledgeNext(S, K);
		}
	});

	// Has to stay behind the last NewStep: a step added below this loop would not get the flag.
	for (UNorvaLabGuideStep* Each : Chapter->Steps)
	{
		Each->bOpensPanel = true;
	}
	return Chapter;
}

// Starts with the custom row from Make It Yours, then goes on to profiles, server values and the
// code panel. Only the first script opens Settings, so the profile and camera steps start from
// that screen.
UNorvaLabGuideChapter* BuildForDevelopersChapter(UObject* Outer)
{
	UNorvaLabGuideChapter* Chapter = NewChapter(Outer, ForDevelopersChapterId, LOCTEXT("ForDevelopersTitle", "For Developers"),
		LOCTEXT("ForDevelopersSummary", "A setting's definition, profiles, server-shared values and C++."), LOCTEXT("TwoMinutes", "2 min"));
	const FGameplayTag MarkerColour = GetMarkerColourTag();

	UNorvaLabGuideStep* Step = NewStep(Chapter, LOCTEXT("FocusMarker", "Focus Marker Colour to see its definition."), FText::GetEmpty());
	UNorvaLabSettingsFocusCondition* Focus = NewStepCondition<UNorvaLabSettingsFocusCondition>(Step);
	Focus->SettingTag = MarkerColour;
	// Uses the same condition class as the find step of the Saved chapter, but asks for the
	// definition to be recorded where that step records a read.
	Focus->bRecordDefinition = true;
	SetCard(Step, TEXT("NorvaSettingsSubsystem"), TEXT("FindSetting"));
	CategoryRows(Step, NorvaSettingsTags::Category_Gameplay, {MarkerColour});
	BaseScripts(Step, [MarkerColour](FNorvaLabInputScript& S, const FKeys& K) {
		AddOpenSettings(S, K);
		AddGoToRow(S, K, MarkerColour, false);
	});

	Step = NewStep(Chapter, LOCTEXT("NewProfile", "Open Profiles from the person icon; make a new profile."), FText::GetEmpty());
	NewStepCondition<UNorvaLabSettingsProfileCondition>(Step);
	SetCard(Step, TEXT("NorvaSettingsSubsystem"), TEXT("OnProfilesChanged"));
	// The parts lead from the pause entry over the profile chip to the row for a new profile. None
	// of them is a Row part, so this step adds nothing to the chapter's list of changes.
	NewPathTarget(Step, {Part(EPart::PauseEntry, TEXT("Settings")), Part(EPart::Figure, TEXT("ProfileChip")), Part(EPart::ProfilesRow, TEXT("NorvaSettingsNewProfile"))});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		S.Steps.Add(FStep::Press(K.Profiles, 2));
		S.Steps.Add(FStep::Wait(10));
		S.Steps.Add(FStep::PressUntil(K.Down, ENorvaLabInputUntil::Focused, RowWidgetName(FName(TEXT("NorvaSettingsNewProfile"))), 10));
		S.Steps.Add(FStep::Press(K.Accept, 2));
		S.Steps.Add(FStep::Wait(10));
		// A keyboard can type a name and confirm it with Accept. The gamepad keys hold no letters,
		// so that script types nothing and confirms with Menu.
		if (!K.bGamepad)
		{
			S.Steps.Add(FStep::Type(TEXT("Evening")));
			S.Steps.Add(FStep::Wait(5));
			S.Steps.Add(FStep::PressUntilDone(K.Accept, 3));
		}
		else
		{
			S.Steps.Add(FStep::PressUntilDone(K.Menu, 3));
		}
	});

	Step = NewStep(Chapter, LOCTEXT("ServerFieldOfView", "Raise Field of View in Camera: the server checks it."), FText::GetEmpty());
	// The event tells of server values in general, so FirstPinValue narrows it to Field of View.
	// It is compared as text, hence the tag's name is turned into a string. Without it, another
	// value from the server could finish the step.
	NewEventCondition(Step, FName(TEXT("NorvaSettingsServerValuesComponent")), FName(TEXT("OnServerValueChanged")))->FirstPinValue =
		NorvaSettingsTags::Gameplay_FieldOfView.GetTag().GetTagName().ToString();
	CategoryRows(Step, NorvaSettingsTags::Category_Camera, {NorvaSettingsTags::Gameplay_FieldOfView});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, NorvaSettingsTags::Gameplay_FieldOfView, true);
		S.Steps.Add(FStep::Press(K.Right, 2));
		// The event follows the server's answer, which may take a while after the press, so the
		// script waits here instead of pressing again.
		S.Steps.Add(FStep::WaitUntilDone(1200));
	});

	Step = NewStep(Chapter, LOCTEXT("CopyLine", "Copy a C++ line from the panel."), FText::GetEmpty());
	// Copying needs a pointer on the panel, so the gamepad wording asks for reading and Next
	// instead. The variant scripts below match it with AddAcknowledgeNext.
	NewStepCondition<UNorvaLabPanelCopyCondition>(Step)->GamepadLine = LOCTEXT("ReadLine", "Read the C++ line in the panel, then choose Next.");
	NewStepTarget<UNorvaLabWidgetPathTarget>(Step);
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		// Makes sure the copy button is on screen before the click, which looks for it by the same
		// name. Both names have to change together.
		FStep OpenPanel = FStep::PressUntil(K.Lab, ENorvaLabInputUntil::Shown, FName(TEXT("Panel.Copy")), 2);
		OpenPanel.Frames = 4;
		S.Steps.Add(OpenPanel);
		S.Steps.Add(FStep::Click(FName(TEXT("Panel.Copy"))));
	});
	AddVariantScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) { AddAcknowledgeNext(S, K); });

	for (UNorvaLabGuideStep* Each : Chapter->Steps)
	{
		Each->bOpensPanel = true;
	}
	return Chapter;
}
} // namespace NorvaLabSettings

#undef LOCTEXT_NAMESPACE
