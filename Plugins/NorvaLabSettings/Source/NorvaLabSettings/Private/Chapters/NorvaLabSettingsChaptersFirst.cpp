// The chapter list and the first five chapters: First Steps, Keep or Revert,
// Saved, Graphics and Comfort, Audio and Language.

#include "Chapters/NorvaLabSettingsChapters.h"
#include "NorvaLabSettingsChapterParts.h"

#include "Conditions/NorvaLabSettingsConditions.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Game/NorvaLabGameSettings.h"
#include "Guide/NorvaLabGameConditions.h"
#include "Guide/NorvaLabScreenCondition.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Showroom/NorvaLabSettingsShowroomProps.h"

// Builds the first five tour chapters as guide objects and sets the order in which all nine are
// listed. Each builder makes a chapter and then reuses one Step pointer: NewStep begins the next
// step, and the calls after it give that step its condition, the target it points at and the input
// scripts that can play it. A script is a lambda that appends input steps to a list, and
// BaseScripts runs it at once, for the keyboard keys and for the gamepad keys. Later scripts start
// from the screen and row where earlier steps end, so the order of steps matters.
#define LOCTEXT_NAMESPACE "NorvaLabSettingsChapters"

using namespace NorvaLabSettings::ChapterParts;
using FStep = FNorvaLabInputStep;
using FKeys = FNorvaLabSettingsTourKeys;
using EGoal = ENorvaLabSettingsGoalKind;
using EPart = ENorvaLabSettingsPathPartKind;

namespace NorvaLabSettings
{
// All nine ids are defined here, also those of the four chapters built in the other chapter file.
// The product code tells chapters apart by id alone when it lists changes, so no two may be equal.
const FName FirstStepsChapterId(TEXT("NorvaSettings.FirstSteps"));
const FName KeepOrRevertChapterId(TEXT("NorvaSettings.KeepOrRevert"));
const FName SavedChapterId(TEXT("NorvaSettings.Saved"));
const FName GraphicsAndComfortChapterId(TEXT("NorvaSettings.GraphicsAndComfort"));
const FName AudioAndLanguageChapterId(TEXT("NorvaSettings.AudioAndLanguage"));
const FName ControlsChapterId(TEXT("NorvaSettings.Controls"));
const FName AccessibilityChapterId(TEXT("NorvaSettings.Accessibility"));
const FName MakeItYoursChapterId(TEXT("NorvaSettings.MakeItYours"));
const FName ForDevelopersChapterId(TEXT("NorvaSettings.ForDevelopers"));

// Appends in tour order and never clears the array: entries already in Chapters stay in front, and
// a second call with the same array would list every chapter twice.
void BuildChapters(UObject* Outer, TArray<UNorvaLabGuideChapter*>& Chapters)
{
	Chapters.Add(BuildFirstStepsChapter(Outer));
	Chapters.Add(BuildKeepOrRevertChapter(Outer));
	Chapters.Add(BuildSavedChapter(Outer));
	Chapters.Add(BuildGraphicsAndComfortChapter(Outer));
	Chapters.Add(BuildAudioAndLanguageChapter(Outer));
	Chapters.Add(BuildControlsChapter(Outer));
	Chapters.Add(BuildAccessibilityChapter(Outer));
	Chapters.Add(BuildMakeItYoursChapter(Outer));
	Chapters.Add(BuildForDevelopersChapter(Outer));
}

// Opening Settings is a step of its own here, so only the first script calls AddOpenSettings. The
// three after it press keys inside the open screen.
UNorvaLabGuideChapter* BuildFirstStepsChapter(UObject* Outer)
{
	// The key TwoMinutes is used by every builder, in both chapter files under the same namespace.
	// One key must keep one source text, so a chapter with another length needs a new key.
	UNorvaLabGuideChapter* Chapter = NewChapter(Outer, FirstStepsChapterId, LOCTEXT("FirstStepsTitle", "First Steps"),
		LOCTEXT("FirstStepsSummary", "Open Settings, change a setting and apply it."), LOCTEXT("TwoMinutes", "2 min"));

	UNorvaLabGuideStep* Step = NewStep(Chapter, LOCTEXT("OpenSettings", "Open Settings."), LOCTEXT("OpenSettingsHint", "Settings is in the pause menu."));
	// Owner and event are plain names that the compiler can't check. If the member is renamed, the
	// text here has to follow or the step will not be met.
	NewEventCondition(Step, FName(TEXT("NorvaSettingsUISubsystem")), FName(TEXT("OpenSettings")));
	SetPrompt(Step, UNorvaLabGameSettings::Get()->PauseAction, EKeys::Escape, EKeys::Gamepad_Special_Right, LOCTEXT("Menu", "Menu"));
	NewPathTarget(Step, {Part(EPart::PauseEntry, TEXT("Settings"))});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) { AddOpenSettings(S, K); });

	Step = NewStep(Chapter, LOCTEXT("GoToGraphics", "Go to Graphics."), LOCTEXT("GoToGraphicsHint", "Graphics comes right after Display."));
	NewStepCondition<UNorvaLabSettingsCategoryCondition>(Step)->CategoryTag = NorvaSettingsTags::Category_Graphics;
	NewPathTarget(Step, MakeCategoryPath(NorvaSettingsTags::Category_Graphics));
	// Pressing until the condition is met spares the script from knowing how many categories lie
	// before Graphics.
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) { S.Steps.Add(FStep::PressUntilDone(K.NextCategory, 12)); });

	Step = NewStep(Chapter, LOCTEXT("SetShadowsLow", "Set Shadows to Low."), LOCTEXT("SetShadowsHint", "Shadows is under Quality."));
	// The goal leaves its value empty and the variants supply it, each with the line that asks for
	// it: "Low" goes with "Set Shadows to Low." and "Epic" with "Set Shadows to Epic." Change
	// value and line together. The first variant also repeats the LOCTEXT key of the step's own
	// line, so both texts must stay the same.
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Graphics_Shadows, EGoal::Equals)},
		{Variant(TEXT("Low"), LOCTEXT("SetShadowsLow", "Set Shadows to Low.")), Variant(TEXT("Epic"), LOCTEXT("SetShadowsEpic", "Set Shadows to Epic."))});
	CategoryRows(Step, NorvaSettingsTags::Category_Graphics, {NorvaSettingsTags::Graphics_Shadows});
	// One script serves both variants, as AddWiggle is not told which value is wanted.
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, NorvaSettingsTags::Graphics_Shadows, false);
		AddWiggle(S, K, 6);
	});

	Step = NewStep(Chapter, LOCTEXT("ApplyShadows", "Apply to keep the new shadows."), LOCTEXT("ApplyHint", "Apply is in the prompts at the bottom."));
	NewEventCondition(Step, FName(TEXT("NorvaSettingsSubsystem")), FName(TEXT("OnSettingsApplied")));
	NewPathTarget(Step, MakeCategoryPath(NorvaSettingsTags::Category_Graphics, {Part(EPart::Prompt, TEXT("Apply"))}));
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) { AddApply(S, K); });
	return Chapter;
}

// Leads through one confirmation: the window mode is changed, Apply starts the countdown and an
// answer or the timeout ends it. The last two steps wait for the two events of that countdown in
// turn, so they can't change places.
UNorvaLabGuideChapter* BuildKeepOrRevertChapter(UObject* Outer)
{
	UNorvaLabGuideChapter* Chapter = NewChapter(Outer, KeepOrRevertChapterId, LOCTEXT("KeepOrRevertTitle", "Keep or Revert"),
		LOCTEXT("KeepOrRevertSummary", "Change the window mode and answer the countdown."), LOCTEXT("TwoMinutes", "2 min"));

	UNorvaLabGuideStep* Step = NewStep(Chapter, LOCTEXT("GoToDisplay", "Go to Display in Settings."), FText::GetEmpty());
	NewStepCondition<UNorvaLabSettingsCategoryCondition>(Step)->CategoryTag = NorvaSettingsTags::Category_Display;
	NewPathTarget(Step, MakeCategoryPath(NorvaSettingsTags::Category_Display));
	// Opening and finding the category are one step in this chapter, so the script has to open
	// Settings before it pages through the categories.
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddOpenSettings(S, K);
		S.Steps.Add(FStep::PressUntilDone(K.NextCategory, 12));
	});

	Step = NewStep(Chapter, LOCTEXT("SetWindowed", "Set Window Mode to Windowed."), FText::GetEmpty());
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Display_WindowMode, EGoal::Equals)},
		{Variant(TEXT("Windowed"), LOCTEXT("SetWindowed", "Set Window Mode to Windowed.")),
			Variant(TEXT("Fullscreen"), LOCTEXT("SetFullscreen", "Set Window Mode to Fullscreen.")),
			Variant(TEXT("WindowedFullscreen"), LOCTEXT("SetWindowedFullscreen", "Set Window Mode to Windowed Fullscreen."))});
	CategoryRows(Step, NorvaSettingsTags::Category_Display, {NorvaSettingsTags::Display_WindowMode});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, NorvaSettingsTags::Display_WindowMode, true);
		AddWiggle(S, K, 4);
	});

	Step = NewStep(Chapter, LOCTEXT("ApplyCountdown", "Apply. A countdown starts."), FText::GetEmpty());
	// Waits for the start of the countdown, not for the apply. The card names OnSettingsApplied
	// all the same, as a step's card is set apart from its condition.
	NewEventCondition(Step, FName(TEXT("NorvaSettingsSubsystem")), FName(TEXT("OnConfirmationStarted")));
	SetCard(Step, TEXT("NorvaSettingsSubsystem"), TEXT("OnSettingsApplied"));
	NewPathTarget(Step, MakeCategoryPath(NorvaSettingsTags::Category_Display, {Part(EPart::Prompt, TEXT("Apply"))}));
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) { AddApply(S, K); });

	Step = NewStep(Chapter, LOCTEXT("ChooseRevert", "Choose Revert, or let the countdown end."), FText::GetEmpty());
	// The condition names the event alone and no value to look for, so it can't tell a chosen
	// Revert from a countdown that ran out. The line offers both.
	NewEventCondition(Step, FName(TEXT("NorvaSettingsSubsystem")), FName(TEXT("OnConfirmationEnded")));
	NewPathTarget(Step, {Part(EPart::DialogPart, TEXT("CancelButton"))});
	// Accept is pressed without moving first, so the script answers with the button that has the
	// focus when the dialog is up.
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) { S.Steps.Add(FStep::PressUntilDone(K.Accept, 3)); });
	return Chapter;
}

// Follows the Bloom row across a restart: change it, close Settings, quit, find it again, put it
// back. The game comes back with Settings closed, so the find step opens the screen again, while
// the last step relies on the find step having left it open.
UNorvaLabGuideChapter* BuildSavedChapter(UObject* Outer)
{
	UNorvaLabGuideChapter* Chapter = NewChapter(Outer, SavedChapterId, LOCTEXT("SavedTitle", "Saved"),
		LOCTEXT("SavedSummary", "Change a setting, restart the game and find it kept."), LOCTEXT("TwoMinutes", "2 min"));

	UNorvaLabGuideStep* Step = NewStep(Chapter, LOCTEXT("BloomOff", "Turn Bloom off: watch the glow on the panels."), FText::GetEmpty());
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Graphics_Bloom, EGoal::Equals)},
		{Variant(TEXT("false"), LOCTEXT("BloomOff", "Turn Bloom off: watch the glow on the panels.")),
			Variant(TEXT("true"), LOCTEXT("BloomOn", "Turn Bloom on: watch the glow on the panels."))});
	CategoryRows(Step, NorvaSettingsTags::Category_Graphics, {NorvaSettingsTags::Graphics_Bloom});
	// Returns a script for the wanted direction: BloomScript(false) ends on Left for Off,
	// BloomScript(true) on Right for On. bOn is captured by value because the parameter is gone
	// once the outer lambda has returned.
	auto BloomScript = [](bool bOn)
	{
		return [bOn](FNorvaLabInputScript& S, const FKeys& K)
		{
			AddOpenSettings(S, K);
			AddGoToRow(S, K, NorvaSettingsTags::Graphics_Bloom, false);
			S.Steps.Add(FStep::PressUntilDone(bOn ? K.Right : K.Left, 2));
		};
	};
	// Base and variant scripts follow the order of the variants above, Off first and On second. If
	// the variants swap places, these calls have to swap too.
	BaseScripts(Step, BloomScript(false));
	AddVariantScripts(Step, BloomScript(true));

	Step = NewStep(Chapter, LOCTEXT("CloseSettings", "Close Settings."), FText::GetEmpty());
	UNorvaLabScreenCondition* Closed = NewStepCondition<UNorvaLabScreenCondition>(Step);
	Closed->Screen = ScreenClass(UNorvaSettingsScreen::StaticClass());
	// Set to true, the flag makes the condition wait for the screen to be gone. The setup step of
	// the Accessibility chapter uses the same class with false, to wait for a screen to open.
	Closed->bWhenClosed = true;
	SetCard(Step, TEXT("NorvaSettingsSubsystem"), TEXT("OnSettingChanged"));
	NewPathTarget(Step, {Part(EPart::Prompt, TEXT("Back"))});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) { S.Steps.Add(FStep::PressUntilDone(K.Back, 3)); });

	Step = NewStep(Chapter, LOCTEXT("Relaunch", "Quit the game and start it again."), FText::GetEmpty());
	NewStepCondition<UNorvaLabRelaunchCondition>(Step);
	NewPathTarget(Step, {Part(EPart::PauseEntry, TEXT("Quit"))});
	// Ends with the confirmed quit. Starting the game again is beyond what input to the running
	// game can do.
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddOpenPauseEntry(S, K, FName(TEXT("Quit")));
		AddConfirmDialog(S, K);
	});

	Step = NewStep(Chapter, LOCTEXT("FindBloom", "Find Bloom in Graphics: still Off."), FText::GetEmpty());
	UNorvaLabSettingsFocusCondition* Focus = NewStepCondition<UNorvaLabSettingsFocusCondition>(Step);
	Focus->SettingTag = NorvaSettingsTags::Graphics_Bloom;
	Focus->bRecordRead = true;
	// Bloom is both the row to find and the toggle that picks the wording: the step's own line
	// says "still Off" and VariantLine "still On". The row is the same in both cases, so no
	// variant script is added.
	Focus->VariantToggle = NorvaSettingsTags::Graphics_Bloom;
	Focus->VariantLine = LOCTEXT("FindBloomOn", "Find Bloom in Graphics: still On.");
	SetCard(Step, TEXT("NorvaSettingsSubsystem"), TEXT("GetValue"));
	CategoryRows(Step, NorvaSettingsTags::Category_Graphics, {NorvaSettingsTags::Graphics_Bloom});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddOpenSettings(S, K);
		AddGoToRow(S, K, NorvaSettingsTags::Graphics_Bloom, false);
	});

	Step = NewStep(Chapter, LOCTEXT("BloomBackOn", "Turn Bloom back on."), FText::GetEmpty());
	// The variants stand the other way round than in the chapter's first step, because this step
	// undoes it: whoever was asked for "false" there is asked for "true" here.
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Graphics_Bloom, EGoal::Equals)},
		{Variant(TEXT("true"), LOCTEXT("BloomBackOn", "Turn Bloom back on.")), Variant(TEXT("false"), LOCTEXT("BloomBackOff", "Turn Bloom back off."))});
	CategoryRows(Step, NorvaSettingsTags::Category_Graphics, {NorvaSettingsTags::Graphics_Bloom});
	// The flag is turned round against BloomScript: false presses Right for On, true presses Left
	// for Off. AddOpenSettings is left out, as the step before ends on the open screen.
	auto BackScript = [](bool bOff)
	{
		return [bOff](FNorvaLabInputScript& S, const FKeys& K)
		{
			AddGoToRow(S, K, NorvaSettingsTags::Graphics_Bloom, false);
			S.Steps.Add(FStep::PressUntilDone(bOff ? K.Left : K.Right, 2));
		};
	};
	BaseScripts(Step, BackScript(false));
	AddVariantScripts(Step, BackScript(true));
	return Chapter;
}

// Goes through Graphics, Camera and Picture in one visit, so only the first script opens Settings.
// The upscaler and calibration steps carry a second wording with scripts of its own.
UNorvaLabGuideChapter* BuildGraphicsAndComfortChapter(UObject* Outer)
{
	UNorvaLabGuideChapter* Chapter = NewChapter(Outer, GraphicsAndComfortChapterId, LOCTEXT("GraphicsTitle", "Graphics and Comfort"),
		LOCTEXT("GraphicsSummary", "Quality, video memory, upscalers, field of view and calibration."), LOCTEXT("TwoMinutes", "2 min"));

	UNorvaLabGuideStep* Step = NewStep(Chapter, LOCTEXT("QualityLow", "Set Overall Quality to Low in Graphics."), LOCTEXT("QualityHint", "Overall Quality is the first row."));
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Graphics_OverallQuality, EGoal::Equals)},
		{Variant(TEXT("Low"), LOCTEXT("QualityLow", "Set Overall Quality to Low in Graphics.")),
			Variant(TEXT("Epic"), LOCTEXT("QualityEpic", "Set Overall Quality to Epic in Graphics."))});
	CategoryRows(Step, NorvaSettingsTags::Category_Graphics, {NorvaSettingsTags::Graphics_OverallQuality});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddOpenSettings(S, K);
		AddGoToRow(S, K, NorvaSettingsTags::Graphics_OverallQuality, true);
		AddWiggle(S, K, 6);
	});

	Step = NewStep(Chapter, LOCTEXT("CheckMemory", "Check Video memory in the detail, then Apply."), FText::GetEmpty());
	// Only the apply is noticed. Whether the player looked at the meter can't be told, so the
	// target merely points at the panel and the meter.
	NewEventCondition(Step, FName(TEXT("NorvaSettingsSubsystem")), FName(TEXT("OnSettingsApplied")));
	NewPathTarget(Step, MakeCategoryPath(NorvaSettingsTags::Category_Graphics,
		{Part(EPart::Figure, TEXT("DescriptionPanel")), Part(EPart::Figure, TEXT("VideoMemoryMeter"))}));
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) { AddApply(S, K); });

	// Kept in a variable because the step's first line and the condition's FallbackLine must be
	// the same text.
	const FText AntiAliasingLine = LOCTEXT("ChangeAntiAliasing", "No upscaler plugin here: change Anti-Aliasing Method.");
	Step = NewStep(Chapter, AntiAliasingLine, FText::GetEmpty());
	UNorvaLabSettingsUpscalerCondition* Upscaler = NewStepCondition<UNorvaLabSettingsUpscalerCondition>(Step);
	// The {0} is a placeholder for the upscaler to choose, so a new wording has to keep it.
	Upscaler->VendorLine = LOCTEXT("SetUpscaler", "Set Upscaler to {0}, then Apply.");
	Upscaler->FallbackLine = AntiAliasingLine;
	SetCard(Step, TEXT("NorvaSettingsSubsystem"), TEXT("OnSettingChanged"));
	// Names both rows because either may be the one to change: the base scripts go to Upscaler,
	// the variant scripts to Anti-Aliasing Method. GetChapterChanges can then report whichever of
	// them differs.
	CategoryRows(Step, NorvaSettingsTags::Category_Graphics, {NorvaSettingsTags::Graphics_Upscaler, NorvaSettingsTags::Graphics_AntiAliasingMethod});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, NorvaSettingsTags::Graphics_Upscaler, false);
		// The presses to the left give the two presses to the right a known starting point, as
		// long as no more than four entries lie before the current one. The row needs an apply
		// afterwards, as its line says.
		S.Steps.Add(FStep::PressRepeated(K.Left, 4));
		S.Steps.Add(FStep::PressRepeated(K.Right, 2));
		AddApply(S, K);
	});
	AddVariantScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, NorvaSettingsTags::Graphics_AntiAliasingMethod, false);
		AddWiggle(S, K, 6);
	});

	Step = NewStep(Chapter, LOCTEXT("AddFieldOfView", "Add 10° to Field of View, then set Camera Shake to 0 %."),
		LOCTEXT("WidenViewHint", "Jump and land: the shake follows Camera Shake."));
	// The two goals state their demand differently: Raised takes a distance in Amount, 10 for the
	// 10° of the line, while Equals compares the text "0". With the empty variant list the step
	// has one wording.
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Gameplay_FieldOfView, EGoal::Raised, TEXT(""), 10.f), Goal(NorvaSettingsTags::Camera_Shake, EGoal::Equals, TEXT("0"))}, {});
	CategoryRows(Step, NorvaSettingsTags::Category_Camera, {NorvaSettingsTags::Gameplay_FieldOfView, NorvaSettingsTags::Camera_Shake});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, NorvaSettingsTags::Gameplay_FieldOfView, true);
		// Presses a fixed number of times, since raising the view alone does not finish the step.
		// Only the last press, on Camera Shake, can run until the step is done.
		S.Steps.Add(FStep::PressRepeated(K.Right, 12));
		// Moves by focus instead of a fixed count, so rows between the two don't matter much.
		// Camera Shake must stay below Field of View for Down to find it.
		S.Steps.Add(FStep::PressUntil(K.Down, ENorvaLabInputUntil::Focused, RowWidgetName(NorvaSettingsTags::Camera_Shake.GetTag().GetTagName()), 5));
		S.Steps.Add(FStep::PressUntilDone(K.Left, 12));
	});

	Step = NewStep(Chapter, LOCTEXT("CalibrateBrightness", "Start Calibrate Brightness in Picture."), FText::GetEmpty());
	UNorvaLabSettingsEventCondition* Calibration = NewStepCondition<UNorvaLabSettingsEventCondition>(Step);
	Calibration->Owner = FName(TEXT("NorvaSettingsCalibrationScreen"));
	// The step is met when a calibration ends, not when it starts, which is why the script below
	// backs out of the screen it has opened.
	Calibration->Event = FName(TEXT("OnCalibrationEnded"));
	Calibration->NeededSetting = NorvaSettingsTags::Picture_CalibrateBrightness;
	// With HDR as the toggle, line and needed row change together: from Calibrate Brightness to
	// Calibrate HDR. The base and variant scripts below are split the same way.
	Calibration->VariantToggle = NorvaSettingsTags::Display_HDR;
	Calibration->VariantLine = LOCTEXT("CalibrateHDR", "Start Calibrate HDR in Picture.");
	Calibration->VariantNeededSetting = NorvaSettingsTags::Picture_CalibrateHDR;
	SetCard(Step, TEXT("NorvaSettingsCalibrationScreen"), TEXT("OnCalibrationEnded"));
	CategoryRows(Step, NorvaSettingsTags::Category_Picture, {NorvaSettingsTags::Picture_CalibrateBrightness, NorvaSettingsTags::Picture_CalibrateHDR});
	auto CalibrateScript = [](FGameplayTag Row)
	{
		return [Row](FNorvaLabInputScript& S, const FKeys& K)
		{
			AddGoToRow(S, K, Row, false);
			S.Steps.Add(FStep::Press(K.Accept, 2));
			// Leaves the calibration screen time to open. A Back sent too early would reach the
			// settings screen instead.
			S.Steps.Add(FStep::Wait(10));
			S.Steps.Add(FStep::PressUntilDone(K.Back, 3));
		};
	};
	BaseScripts(Step, CalibrateScript(NorvaSettingsTags::Picture_CalibrateBrightness));
	AddVariantScripts(Step, CalibrateScript(NorvaSettingsTags::Picture_CalibrateHDR));
	return Chapter;
}

// Moves between the level and Settings: walk to the posts, change two rows, leave to use the post,
// then open Settings again for subtitles and language. A step moved across one of these borders
// needs its opening or leaving call changed too.
UNorvaLabGuideChapter* BuildAudioAndLanguageChapter(UObject* Outer)
{
	UNorvaLabGuideChapter* Chapter = NewChapter(Outer, AudioAndLanguageChapterId, LOCTEXT("AudioTitle", "Audio and Language"),
		LOCTEXT("AudioSummary", "Channel volumes at the speaker posts, subtitles and language."), LOCTEXT("TwoMinutes", "2 min"));

	// NewWalkToMarkStep sets the condition, the target and both scripts itself, so nothing follows
	// here. The tag "M7" serves condition and target alike, so the mark pointed at is the mark
	// that counts.
	UNorvaLabGuideStep* Step = NewWalkToMarkStep(Chapter, LOCTEXT("WalkToPosts", "Walk to the floor mark between the speaker posts."), FText::GetEmpty(), TEXT("M7"), true);

	Step = NewStep(Chapter, LOCTEXT("MonoOn", "Turn Mono Audio on: the ticking fills both ears."), FText::GetEmpty());
	// Without variants the goal has to carry its own value, "true", unlike the Bloom steps, where
	// the goal is empty and the variants hold it.
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Audio_Mono, EGoal::Equals, TEXT("true"))}, {});
	CategoryRows(Step, NorvaSettingsTags::Category_Audio, {NorvaSettingsTags::Audio_Mono});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddOpenSettings(S, K);
		AddGoToRow(S, K, NorvaSettingsTags::Audio_Mono, false);
		S.Steps.Add(FStep::PressUntilDone(K.Right, 2));
	});

	Step = NewStep(Chapter, LOCTEXT("EffectsDownUp", "Lower Effects Volume to 0 %, then raise it again."), FText::GetEmpty());
	// Both goals are on one row and can't hold together, as a volume is either 0 or above it.
	// bInOrder has them met in turn: first 0, then a value such as 0.1.
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Audio_Effects, EGoal::Equals, TEXT("0")), Goal(NorvaSettingsTags::Audio_Effects, EGoal::Above, TEXT("0"))}, {})
		->bInOrder = true;
	CategoryRows(Step, NorvaSettingsTags::Category_Audio, {NorvaSettingsTags::Audio_Effects});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, NorvaSettingsTags::Audio_Effects, true);
		// Reaching 0 meets only the first goal, so the way down is a fixed run of presses. The way
		// up can stop as soon as the step is done.
		S.Steps.Add(FStep::PressRepeated(K.Left, 22));
		S.Steps.Add(FStep::PressUntilDone(K.Right, 22));
	});

	Step = NewStep(Chapter, LOCTEXT("PlayReading", "Close Settings and use the post to hear a reading."), FText::GetEmpty());
	// Watches for a queued subtitle, not for the key, so a press of Interact that queues nothing
	// does not finish the step.
	NewEventCondition(Step, FName(TEXT("NorvaSettingsSubtitleSubsystem")), FName(TEXT("QueueSubtitle")));
	SetPrompt(Step, UNorvaLabGameSettings::Get()->InteractAction, EKeys::E, EKeys::Gamepad_FaceButton_Left, LOCTEXT("PlayTheReadingPrompt", "Play the Reading"));
	UNorvaLabActorTarget* Post = NewStepTarget<UNorvaLabActorTarget>(Step);
	// The post is found by its class, whereas floor marks are found by an actor tag.
	Post->ActorClass = TSoftClassPtr<AActor>(ANorvaLabSettingsAnnouncementPost::StaticClass());
	Post->Label = LOCTEXT("ReadingPost", "Reading Post");
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddLeaveSettings(S, K);
		S.Steps.Add(FStep::PressUntilDone(K.Interact, 5));
	});

	Step = NewStep(Chapter, LOCTEXT("SubtitleLook", "In Accessibility, change Subtitle Colours and Size."), FText::GetEmpty());
	NewValueCondition(Step, {Goal(NorvaSettingsTags::Accessibility_SubtitleColors, EGoal::Changed), Goal(NorvaSettingsTags::Accessibility_SubtitleSize, EGoal::Changed)}, {});
	CategoryRows(Step, NorvaSettingsTags::Category_Accessibility, {NorvaSettingsTags::Accessibility_SubtitleColors, NorvaSettingsTags::Accessibility_SubtitleSize});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddOpenSettings(S, K);
		AddGoToRow(S, K, NorvaSettingsTags::Accessibility_SubtitleColors, false);
		// Right and then Left, so at least one press can move the value even when it stands at one
		// end of its list.
		S.Steps.Add(FStep::Press(K.Right, 2));
		S.Steps.Add(FStep::Press(K.Left, 2));
		// Goes up from Subtitle Colours, so it counts on Subtitle Size standing above that row in
		// the category.
		S.Steps.Add(FStep::PressUntil(K.Up, ENorvaLabInputUntil::Focused, RowWidgetName(NorvaSettingsTags::Accessibility_SubtitleSize.GetTag().GetTagName()), 5));
		AddWiggle(S, K, 3);
	});

	Step = NewStep(Chapter, LOCTEXT("ChangeLanguage", "Change Text Language and answer the dialog."), FText::GetEmpty());
	UNorvaLabSettingsEventCondition* Language = NewStepCondition<UNorvaLabSettingsEventCondition>(Step);
	Language->Owner = FName(TEXT("NorvaSettingsSubsystem"));
	Language->Event = FName(TEXT("OnConfirmationEnded"));
	Language->NeededSetting = NorvaSettingsTags::Language_Text;
	// A change needs a second language to change to. With one language the row has 1 option, fewer
	// than 2, and UnavailableReason holds the words for that case.
	Language->MinOptions = 2;
	Language->UnavailableReason = LOCTEXT("OneLanguage", "one language in this build");
	SetCard(Step, TEXT("NorvaSettingsSubsystem"), TEXT("OnConfirmationEnded"));
	CategoryRows(Step, NorvaSettingsTags::Category_Language, {NorvaSettingsTags::Language_Text});
	BaseScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) {
		AddGoToRow(S, K, NorvaSettingsTags::Language_Text, true);
		S.Steps.Add(FStep::Press(K.Left, 2));
		S.Steps.Add(FStep::Press(K.Apply, 2));
		// The dialog needs time to appear after Apply. Accept then answers it, and as the
		// condition names just the end of the confirmation, either answer will do.
		S.Steps.Add(FStep::Wait(10));
		S.Steps.Add(FStep::PressUntilDone(K.Accept, 3));
	});
	return Chapter;
}
} // namespace NorvaLabSettings

#undef LOCTEXT_NAMESPACE
