/*
 * Shows the first launch setup as a series of steps, each with setting rows that edit live and an
 * optional preview. CollectSettings builds the step lists, GoToStep swaps rows and preview, and
 * keys, prompts and navigation move between steps or change values. CurrentStep indexes
 * StepIndices, StepSettings and StepFocus, which must stay the same length, while Rows belongs to
 * the current step only. Each ending records EndReason before the base class finishes or cancels,
 * since the owner reads it afterwards. While narration is off, the screen may also offer to turn
 * it on with a key.
 */
#include "FirstLaunch/NorvaSettingsFirstLaunchScreen.h"
#include "Theme/NorvaSettingsCoreUIThemeLibrary.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Bindings/NorvaSettingNarrationBinding.h"
#include "Previews/NorvaSettingsSubtitlePreview.h"
#include "Previews/NorvaSettingsPreview.h"

#include "Blueprint/WidgetTree.h"
#include "Components/GridSlot.h"
#include "Components/OverlaySlot.h"
#include "Components/Panels.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBoxSlot.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Internationalization/Internationalization.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Profiles/NorvaSettingsFirstLaunch.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screens/NorvaSettingsCoreUIKeySets.h"
#include "Rows/NorvaSettingsRowClasses.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsFirstLaunchScreen"

const FName UNorvaSettingsFirstLaunchScreen::MoreSettingsPromptId(TEXT("MoreSettings"));
const FName UNorvaSettingsFirstLaunchScreen::SkipPromptId(TEXT("Skip"));

UNorvaSettingsFirstLaunchScreen::UNorvaSettingsFirstLaunchScreen()
{
	bPauseGame = true;
	bShowAboveGameWidgets = true;
}

// ---------------------------------------------------------------------------
// Steps

void UNorvaSettingsFirstLaunchScreen::CollectSettings(const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& OutSettings)
{
	const TArray<FNorvaSettingsFirstLaunchStep>& Steps = UNorvaSettingsProjectSettings::Get()->FirstLaunchSteps;
	// StepIndices maps shown steps to project steps. With three project steps and the middle one
	// hidden it is {0, 2}, so CurrentStep 1 means project step 2. StepSettings is filled in the
	// same order, one list for each entry.
	StepIndices = NorvaSettings::GetFirstLaunchStepsToShow(View, Steps);
	StepSettings.Reset();
	for (const int32 StepIndex : StepIndices)
	{
		TArray<UNorvaSetting*>& Settings = StepSettings.AddDefaulted_GetRef();
		FNorvaSettingsFirstLaunchStep::GetSettingsToShow(Steps[StepIndex], View, Settings);
		for (UNorvaSetting* Setting : Settings)
		{
			// A setting used by two steps enters the calibrated list once but stays in the row
			// list of both steps.
			OutSettings.AddUnique(Setting);
		}
	}
	// A resumed run brings the focus of each step; steps that were not visited start at their first row.
	const int32 Kept = StepFocus.Num();
	// This also shortens the array when fewer steps are shown than were saved, which keeps it
	// parallel to StepIndices.
	StepFocus.SetNum(StepIndices.Num());
	for (int32 Index = Kept; Index < StepFocus.Num(); ++Index)
	{
		StepFocus[Index] = 0;
	}
	// StartStep is a project index and has to be translated. With StepIndices {0, 2}, a StartStep
	// of 2 gives CurrentStep 1, and a StartStep of 1, which is not shown, falls back to 0.
	const int32 Start = StepIndices.Find(StartStep);
	CurrentStep = Start == INDEX_NONE ? 0 : Start;
}

const FNorvaSettingsFirstLaunchStep* UNorvaSettingsFirstLaunchScreen::GetProjectStep() const
{
	const TArray<FNorvaSettingsFirstLaunchStep>& Steps = UNorvaSettingsProjectSettings::Get()->FirstLaunchSteps;
	const int32 StepIndex = GetCurrentProjectStep();
	// The pointer leads into the project settings' own array, so use it at once and do not store
	// it.
	return Steps.IsValidIndex(StepIndex) ? &Steps[StepIndex] : nullptr;
}

int32 UNorvaSettingsFirstLaunchScreen::GetActiveIndex() const
{
	if (!StepSettings.IsValidIndex(CurrentStep) || !StepFocus.IsValidIndex(CurrentStep))
	{
		return -1;
	}
	const TArray<UNorvaSetting*>& Settings = StepSettings[CurrentStep];
	const int32 Focus = StepFocus[CurrentStep];
	// The focused row's setting; rows may be fewer than settings when a row class is missing.
	const UNorvaSetting* Focused = Rows.IsValidIndex(Focus) && Rows[Focus] ? Rows[Focus]->GetShownSetting()
		: (Settings.IsValidIndex(Focus) ? Settings[Focus] : nullptr);
	// The result is a position in the calibrated list of all steps, not a row number. The cast
	// only satisfies the element type that Find expects; the setting is not changed.
	return Focused ? GetCalibratedSettings().Find(const_cast<UNorvaSetting*>(Focused)) : -1;
}

double UNorvaSettingsFirstLaunchScreen::GetStepSize(const UNorvaSetting* Setting) const
{
	if (const FNorvaSettingsFirstLaunchStep* Step = GetProjectStep())
	{
		for (const FNorvaSettingsFirstLaunchRow& Row : Step->Rows)
		{
			// A step size on the project's row wins over the base class. Zero or a negative number
			// counts as not set, and the search goes on to the remaining rows.
			if (Setting && Row.Setting == Setting->Tag && Row.StepSize > 0.f)
			{
				return Row.StepSize;
			}
		}
	}
	return Super::GetStepSize(Setting);
}

void UNorvaSettingsFirstLaunchScreen::GoToStep(int32 Index, bool bAnimate)
{
	if (!StepIndices.IsValidIndex(Index))
	{
		return;
	}
	// CurrentStep has to change first, because RebuildRows and UpdatePreview both read it to
	// choose their settings. The rows must then exist before FocusRow can accept an index.
	CurrentStep = Index;
	RebuildRows();
	UpdatePreview();
	RefreshCalibration();
	const int32 Focus = StepFocus.IsValidIndex(CurrentStep) ? StepFocus[CurrentStep] : 0;
	// A saved focus can lie beyond the rows when some could not be created. No row is focused here
	// in that case, and GetFocusTarget falls back to the base class.
	if (Rows.IsValidIndex(Focus))
	{
		FocusRow(Focus);
	}
	if (bAnimate && Column)
	{
		// The tween scales the time by the theme's motion scale.
		FNorvaSettingsCoreUITweens::TweenOpacity(Column, 0.f, 1.f, 0.1f, GetThemeView().GetMotion().EaseEnter);
	}
}

void UNorvaSettingsFirstLaunchScreen::UpdatePreview()
{
	if (!PreviewSlot || !StepSettings.IsValidIndex(CurrentStep))
	{
		return;
	}
	UClass* PreviewClass = nullptr;
	for (const UNorvaSetting* Setting : StepSettings[CurrentStep])
	{
		// The first setting in step order whose preview class loads and is not abstract decides
		// the preview; later ones are not looked at. TryLoadClass loads synchronously, so a class
		// not yet in memory is loaded during the step change.
		UClass* Candidate = Setting && !Setting->PreviewWidget.IsNull() ? Setting->PreviewWidget.TryLoadClass<UNorvaSettingsPreview>() : nullptr;
		if (Candidate && !Candidate->HasAnyClassFlags(CLASS_Abstract))
		{
			PreviewClass = Candidate;
			break;
		}
	}
	// Neighbouring steps with the same preview class keep the same widget. If the new step has no
	// preview class, the comparison with null also fails and the old widget is removed.
	if (!Preview || Preview->GetClass() != PreviewClass)
	{
		if (Preview)
		{
			Preview->RemoveFromParent();
			Preview = nullptr;
		}
		if (PreviewClass && WidgetTree)
		{
			Preview = WidgetTree->ConstructWidget<UNorvaSettingsPreview>(PreviewClass);
			Preview->SetOwningPlayerIndex(OwningPlayerIndex);
			// The widget's own role is remembered before it is overwritten, so the additional
			// refresh below runs only when the role really changed.
			const bool bWasBackdrop = Preview->SurfaceRole == ENorvaSettingsCoreUIColorRole::Backdrop;
			Preview->SurfaceRole = ENorvaSettingsCoreUIColorRole::Backdrop;
			Preview->PlayerSettings = GetPlayerSettings();
			PreviewSlot->ClearChildren();
			PreviewSlot->AddChild(Preview);
			if (!bWasBackdrop)
			{
				Preview->RefreshPreview();
			}
		}
	}
	PreviewSlot->SetVisibility(Preview ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
}

UNorvaSetting* UNorvaSettingsFirstLaunchScreen::FindNarrationSetting() const
{
	// Searches all shown steps, not just the current one, because the toggle key works on every
	// step while the offer stands. The first match in step order is used.
	for (const TArray<UNorvaSetting*>& Settings : StepSettings)
	{
		for (UNorvaSetting* Setting : Settings)
		{
			const UNorvaSettingNarrationBinding* Binding = Setting ? Cast<UNorvaSettingNarrationBinding>(Setting->GetBinding()) : nullptr;
			if (Binding && Binding->Value == ENorvaSettingsNarrationValue::Narration)
			{
				return Setting;
			}
		}
	}
	return nullptr;
}

void UNorvaSettingsFirstLaunchScreen::OfferNarration()
{
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::GetForWidget(this);
	// Each condition is needed for an offer that can be heard and accepted: narration must be off,
	// there must be a voice to speak with, and a shown step must contain the narration setting
	// that HandleNarrationToggleKey will write.
	if (bFromSettings || !GetDefault<UNorvaSettingsProjectSettings>()->bOfferNarrationAtFirstLaunch || !Narration
		|| NorvaSettingsCore::IsNarrationEnabled() || !FindNarrationSetting() || !Narration->HasOwnVoice())
	{
		return;
	}
	bNarrationOffered = true;
	TWeakObjectPtr<UNorvaSettingsFirstLaunchScreen> WeakThis(this);
	// The narration subsystem holds this handler and may outlive the screen, hence the weak
	// pointer. Once the screen is gone the handler returns false, as it does for a key press that
	// was not accepted.
	Narration->SetToggleKeyHandler([WeakThis](int32 PlayerIndex) {
		UNorvaSettingsFirstLaunchScreen* Self = WeakThis.Get();
		return Self && Self->HandleNarrationToggleKey(PlayerIndex);
	});
	// Spoken although narration is off: the player cannot read the screen yet.
	FNorvaSettingsCoreUINarrationLine Line;
	Line.Text = LOCTEXT("NarrationOffer", "Menu narration is off. To turn it on, press the left stick, or Control and Space.");
	Line.Class = ENorvaSettingsCoreUINarrationClass::Interrupt;
	Line.PlayerIndex = OwningPlayerIndex;
	Narration->SpeakLine(Line, true);
	RefreshNarrationOffer();
}

void UNorvaSettingsFirstLaunchScreen::RefreshNarrationOffer()
{
	// Narration can also be turned on by another route, such as its own row. The offer is then
	// obsolete and is withdrawn, which releases the key handler too.
	if (bNarrationOffered && NorvaSettingsCore::IsNarrationEnabled())
	{
		WithdrawNarrationOffer();
		return;
	}
	if (NarrationOffer)
	{
		// The visible line belongs to the first step only. The key handler does not depend on it
		// and keeps working on later steps until the offer is withdrawn.
		NarrationOffer->SetVisibility(bNarrationOffered && CurrentStep == 0 ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
	const ENorvaSettingsCoreInputMethod Method = GetInputMethod();
	const bool bTouch = Method == ENorvaSettingsCoreInputMethod::Touch;
	const bool bGamepad = Method == ENorvaSettingsCoreInputMethod::Gamepad;
	// A gamepad needs one glyph for the stick, a keyboard needs both for Control and Space, and
	// touch needs none. The visibility calls below hide whatever the current input method does not
	// use.
	if (NarrationOfferGlyphs.Num() == 2 && NarrationOfferGlyphs[0] && NarrationOfferGlyphs[1])
	{
		if (bGamepad)
		{
			NarrationOfferGlyphs[0]->SetKeyForGamepad(EKeys::Gamepad_LeftThumbstick, GetGamepadFamily());
		}
		else
		{
			NarrationOfferGlyphs[0]->SetKey(EKeys::LeftControl, ENorvaSettingsCoreUIGlyphFamily::KeyboardMouse);
			NarrationOfferGlyphs[0]->SetLabelOverride(NorvaSettingsCore::GetModifierKeyName(EKeys::LeftControl));
			NarrationOfferGlyphs[1]->SetKey(EKeys::SpaceBar, ENorvaSettingsCoreUIGlyphFamily::KeyboardMouse);
		}
		NarrationOfferGlyphs[0]->SetVisibility(bTouch ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
		NarrationOfferGlyphs[1]->SetVisibility(bTouch || bGamepad ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
	}
	if (NarrationOfferText)
	{
		NarrationOfferText->SetText(bTouch ? LOCTEXT("NarrationOfferTouch", "Tap with two fingers to turn menu narration on.")
										   : LOCTEXT("NarrationOfferLine", "Turns menu narration on."));
		NorvaSettingsCoreUI::StyleText(NarrationOfferText, GetThemeView(), ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::TextMuted, 1.f);
	}
}

void UNorvaSettingsFirstLaunchScreen::WithdrawNarrationOffer()
{
	// The accepted key, a refresh and the ending of the screen can all lead here. Later calls do
	// nothing, and a screen that made no offer does not clear a handler it never set.
	if (!bNarrationOffered)
	{
		return;
	}
	bNarrationOffered = false;
	if (UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::GetForWidget(this))
	{
		Narration->SetToggleKeyHandler(nullptr);
	}
	if (NarrationOffer)
	{
		NarrationOffer->SetVisibility(ESlateVisibility::Collapsed);
	}
}

bool UNorvaSettingsFirstLaunchScreen::HandleNarrationToggleKey(int32 PlayerIndex)
{
	FNorvaSettingsPlayerView* View = GetPlayerView();
	UNorvaSetting* Setting = FindNarrationSetting();
	// The offer is made to the owning player, so a press by another player is refused. The ended
	// check matters because a press could arrive while the screen is going away.
	if (!bNarrationOffered || HasEnded() || PlayerIndex != OwningPlayerIndex || !View || !Setting)
	{
		return false;
	}
	// The value is passed in its text form. If it is refused, the function returns before the
	// offer is withdrawn, so the player can try again.
	if (!View->SetValueLive(Setting, TEXT("true"), true))
	{
		return false;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	WithdrawNarrationOffer();
	RefreshCalibration();
	NarrateCalibration(true);
	return true;
}

void UNorvaSettingsFirstLaunchScreen::RebuildRows()
{
	if (!RowList || !GetPlayerSettings() || !WidgetTree)
	{
		return;
	}
	RowList->ClearChildren();
	// The old rows are dropped before the step index is checked, so an invalid step leaves an
	// empty list and not the rows of the step before.
	Rows.Reset();
	if (!StepSettings.IsValidIndex(CurrentStep))
	{
		return;
	}
	TArray<FNorvaSettingsRowClassLayer> Layers;
	NorvaSettingsUI::AddProjectRowClasses(Layers);
	NorvaSettingsUI::AddBuiltInRowClasses(Layers);
	for (UNorvaSetting* Setting : StepSettings[CurrentStep])
	{
		UClass* RowClass = NorvaSettingsUI::ResolveRowClass(Layers, Setting->GetClass(), UNorvaSettingsSettingRow::StaticClass());
		UNorvaSettingsSettingRow* NewRow = RowClass ? WidgetTree->ConstructWidget<UNorvaSettingsSettingRow>(RowClass) : nullptr;
		if (!NewRow)
		{
			// Skipping a setting makes Rows shorter than the step's settings. From then on the two
			// indices differ, which is why GetActiveIndex asks the row for its setting.
			continue;
		}
		NewRow->SetShownSetting(Setting);
		FNorvaSettingsRowContext Context;
		Context.PlayerSettings = GetPlayerSettings();
		Context.PlayerIndex = GetPlayerIndex();
		// Both live flags are set for every row, so edits take effect during the setup and do not
		// wait for its end.
		Context.bEditLive = true;
		Context.bApplyLive = true;
		NewRow->InitRow(Context);
		// The weak binding ties the callback to this screen's lifetime, so a row that outlives it
		// does not call into a destroyed object.
		NewRow->OnRowFocusedNative.AddWeakLambda(this, [this](UNorvaSettingsCoreUIRow* Focused) {
			HandleRowFocused(Cast<UNorvaSettingsSettingRow>(Focused));
		});
		if (UVerticalBox* Box = Cast<UVerticalBox>(RowList))
		{
			NorvaSettingsCoreUI::AddToVerticalBox(Box, NewRow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
		}
		else
		{
			RowList->AddChild(NewRow);
		}
		Rows.Add(NewRow);
	}
	// New rows start with neither value layout nor spacing from this screen, so the layout has to
	// run again after each rebuild.
	LayoutForArea(GetArea(), GetThemeView());
}

void UNorvaSettingsFirstLaunchScreen::FocusRow(int32 Index)
{
	if (!Rows.IsValidIndex(Index) || !StepFocus.IsValidIndex(CurrentStep))
	{
		return;
	}
	// Stored before the focus moves, because GetFocusTarget reads it. When the row then reports
	// its focus, HandleRowFocused finds the same index and returns, so the move is not refreshed
	// and narrated twice.
	StepFocus[CurrentStep] = Index;
	if (RowScroll)
	{
		RowScroll->ScrollWidgetIntoView(Rows[Index], false);
	}
	// Focus is taken only while this screen is on top, so a step change underneath another screen
	// does not pull focus away from it. The stored index still applies later.
	if (IsTopScreen())
	{
		FocusDesiredTarget();
	}
}

void UNorvaSettingsFirstLaunchScreen::HandleRowFocused(UNorvaSettingsSettingRow* FocusedRow)
{
	const int32 Index = Rows.Find(FocusedRow);
	// A move made through FocusRow has already stored its index and stops here. What continues is
	// focus that reached the row another way, for example by pointer.
	if (Index == INDEX_NONE || !StepFocus.IsValidIndex(CurrentStep) || StepFocus[CurrentStep] == Index)
	{
		return;
	}
	StepFocus[CurrentStep] = Index;
	RefreshCalibration();
	NarrateFocus();
}

void UNorvaSettingsFirstLaunchScreen::MoveFocus(int32 Delta)
{
	const int32 Count = Rows.Num();
	if (Count == 0 || !StepFocus.IsValidIndex(CurrentStep))
	{
		return;
	}
	// Wraps at both ends. In C++ the remainder of a negative number is negative, so Count is added
	// once more: with 4 rows, going up from row 0 gives (-1 + 4) % 4 = 3, and going down from row
	// 3 gives 0.
	const int32 Index = ((StepFocus[CurrentStep] + Delta) % Count + Count) % Count;
	FocusRow(Index);
	RefreshCalibration();
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Navigate);
	NarrateFocus();
}

// ---------------------------------------------------------------------------
// Navigation between steps and the endings

void UNorvaSettingsFirstLaunchScreen::NextStep()
{
	if (HasEnded())
	{
		return;
	}
	// With 3 steps, CurrentStep 1 still moves on to 2, while at 2 the test 3 < 3 fails and the
	// setup ends as Done.
	if (CurrentStep + 1 < StepIndices.Num())
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
		GoToStep(CurrentStep + 1, true);
		return;
	}
	EndWith(ENorvaSettingsFirstLaunchEnd::Done);
}

void UNorvaSettingsFirstLaunchScreen::PreviousStep()
{
	if (HasEnded())
	{
		return;
	}
	if (CurrentStep > 0)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
		GoToStep(CurrentStep - 1, true);
		return;
	}
	// Going back from the first step leaves the setup. Opened from settings it simply closes; in a
	// first launch it counts as Skipped, which is what the prompt label says there.
	if (bFromSettings)
	{
		CloseFromSettings();
		return;
	}
	EndWith(ENorvaSettingsFirstLaunchEnd::Skipped);
}

void UNorvaSettingsFirstLaunchScreen::Skip()
{
	if (!HasEnded() && !bFromSettings)
	{
		EndWith(ENorvaSettingsFirstLaunchEnd::Skipped);
	}
}

void UNorvaSettingsFirstLaunchScreen::OpenMoreSettings()
{
	// The same condition decides whether BuildPrompts offers the prompt and whether HandleKey
	// accepts its key. Change all three together, or a prompt may show that does nothing.
	if (!HasEnded() && !bFromSettings && CurrentStep + 1 >= StepIndices.Num())
	{
		EndWith(ENorvaSettingsFirstLaunchEnd::MoreSettings);
	}
}

void UNorvaSettingsFirstLaunchScreen::EndWith(ENorvaSettingsFirstLaunchEnd Reason)
{
	// The reason stays None when the finish cannot run (not set up, no player view): the screen then stays.
	if (HasEnded() || !HasBegun() || !GetPlayerView())
	{
		return;
	}
	// Set before the finish runs, because whoever is told about the end reads the reason at that
	// moment.
	EndReason = Reason;
	RunFinishBody();
}

void UNorvaSettingsFirstLaunchScreen::CloseFromSettings()
{
	EndReason = ENorvaSettingsFirstLaunchEnd::Closed;
	RunCancelBody();
}

void UNorvaSettingsFirstLaunchScreen::OnClosed()
{
	// No reason by now means that none of the screen's own endings ran and it was closed from
	// outside. A first launch becomes Interrupted, which lets its owner store the step and resume
	// later. This has to happen before the base class handles the closing.
	if (EndReason == ENorvaSettingsFirstLaunchEnd::None)
	{
		EndReason = bFromSettings ? ENorvaSettingsFirstLaunchEnd::Closed : ENorvaSettingsFirstLaunchEnd::Interrupted;
	}
	Super::OnClosed();
}

void UNorvaSettingsFirstLaunchScreen::OnShownFirst()
{
	// A row may change the language while the setup is open, so the screen refreshes on each
	// culture change. The handle is kept so that OnEnding can remove the binding.
	CultureChangedHandle = FInternationalization::Get().OnCultureChanged().AddWeakLambda(this, [this]() {
		if (!HasEnded())
		{
			RefreshCalibration();
		}
	});
	// The first step appears without a fade. The offer comes after it, so its spoken line
	// interrupts anything the opening of the step has started.
	GoToStep(CurrentStep, false);
	OfferNarration();
}

void UNorvaSettingsFirstLaunchScreen::OnEnding()
{
	WithdrawNarrationOffer();
	FInternationalization::Get().OnCultureChanged().Remove(CultureChangedHandle);
	CultureChangedHandle.Reset();
}

// ---------------------------------------------------------------------------
// Keys and prompts

void UNorvaSettingsFirstLaunchScreen::BuildPrompts(TArray<FNorvaSettingsCoreUIPromptEntry>& OutPrompts) const
{
	// Also true when there are no steps at all, since 0 + 1 >= 0.
	const bool bLast = CurrentStep + 1 >= StepIndices.Num();
	FNorvaSettingsCoreUIPromptEntry& Done = OutPrompts.AddDefaulted_GetRef();
	Done.Id = DonePromptId;
	Done.GamepadKey = EKeys::Gamepad_FaceButton_Bottom;
	Done.KeyboardKey = EKeys::Enter;
	Done.Label = bLast ? LOCTEXT("Done", "Done") : LOCTEXT("Next", "Next");
	Done.Priority = 3;
	Done.bAlwaysShown = true;

	if (bLast && !bFromSettings)
	{
		const TArray<FKey> ApplyKeys = NorvaSettingsCoreUI::ResolveKeySet(NorvaSettingsCoreUI::DefaultApplyKeys());
		FNorvaSettingsCoreUIPromptEntry& More = OutPrompts.AddDefaulted_GetRef();
		More.Id = MoreSettingsPromptId;
		// The first entry of the key set is shown for gamepads and the second for keyboards, with
		// fixed keys if the set is shorter. HandleKey tests the same set, so a remapped key
		// changes both the prompt and the action.
		More.GamepadKey = ApplyKeys.IsValidIndex(0) ? ApplyKeys[0] : EKeys::Gamepad_FaceButton_Left;
		More.KeyboardKey = ApplyKeys.IsValidIndex(1) ? ApplyKeys[1] : EKeys::F;
		More.Label = LOCTEXT("MoreSettings", "More Settings");
		More.Priority = 1;
	}

	FNorvaSettingsCoreUIPromptEntry& CancelEntry = OutPrompts.AddDefaulted_GetRef();
	CancelEntry.Id = CancelPromptId;
	CancelEntry.GamepadKey = EKeys::Gamepad_FaceButton_Right;
	CancelEntry.KeyboardKey = EKeys::Escape;
	// The three labels follow the three outcomes of PreviousStep: back one step, close, or skip.
	CancelEntry.Label = CurrentStep > 0 ? LOCTEXT("Back", "Back") : (bFromSettings ? LOCTEXT("Close", "Close") : LOCTEXT("Skip", "Skip"));
	CancelEntry.Priority = 2;
	CancelEntry.bAlwaysShown = true;
}

void UNorvaSettingsFirstLaunchScreen::HandlePrompt(FName PromptId)
{
	if (PromptId == DonePromptId)
	{
		NextStep();
	}
	else if (PromptId == CancelPromptId)
	{
		PreviousStep();
	}
	else if (PromptId == MoreSettingsPromptId)
	{
		OpenMoreSettings();
	}
	else if (PromptId == SkipPromptId)
	{
		Skip();
	}
}

bool UNorvaSettingsFirstLaunchScreen::HandleKey(const FKeyEvent& KeyEvent)
{
	const FKey Key = KeyEvent.GetKey();
	// This button leaves the setup from any step, unlike the cancel prompt, which goes back one
	// step at a time. Repeats and presses after the end are still consumed so that they do not
	// reach other handlers.
	if (Key == EKeys::Gamepad_Special_Right)
	{
		if (!KeyEvent.IsRepeat() && !HasEnded())
		{
			if (bFromSettings)
			{
				CloseFromSettings();
			}
			else
			{
				EndWith(ENorvaSettingsFirstLaunchEnd::Skipped);
			}
		}
		return true;
	}
	// Tested before Accept, so a key that is in both sets opens more settings on the last step. On
	// earlier steps it falls through to the checks below.
	if (CurrentStep + 1 >= StepIndices.Num() && !bFromSettings
		&& NorvaSettingsCoreUI::ResolveKeySet(NorvaSettingsCoreUI::DefaultApplyKeys()).Contains(Key))
	{
		if (!KeyEvent.IsRepeat() && !HasEnded())
		{
			EndWith(ENorvaSettingsFirstLaunchEnd::MoreSettings);
		}
		return true;
	}
	if (NorvaSettingsCoreUI::GetNavigationAction(KeyEvent) == EUINavigationAction::Accept)
	{
		// Without the repeat check, holding Accept would run through several steps and could end
		// the setup.
		if (!KeyEvent.IsRepeat())
		{
			NextStep();
		}
		return true;
	}
	return false;
}

FNavigationReply UNorvaSettingsFirstLaunchScreen::NativeOnNavigation(
	const FGeometry& /*MyGeometry*/, const FNavigationEvent& InNavigationEvent, const FNavigationReply& /*InDefaultReply*/)
{
	switch (InNavigationEvent.GetNavigationType())
	{
	case EUINavigation::Up: MoveFocus(-1); break;
	case EUINavigation::Down: MoveFocus(1); break;
	// Left and right change the focused setting's value and do not move focus. Stop is returned
	// for every direction, so Slate does not also move focus by itself.
	case EUINavigation::Left: StepValue(-1); break;
	case EUINavigation::Right: StepValue(1); break;
	default: break;
	}
	return FNavigationReply::Stop();
}

// ---------------------------------------------------------------------------
// Texts

FText UNorvaSettingsFirstLaunchScreen::GetStepText() const
{
	// Counts shown steps, not project steps. With StepIndices {0, 2} and CurrentStep 1 it reads
	// "Step 2 of 2".
	return FText::Format(LOCTEXT("StepLine", "Step {0} of {1}"), FText::AsNumber(CurrentStep + 1), FText::AsNumber(StepIndices.Num()));
}

FText UNorvaSettingsFirstLaunchScreen::GetTitleText() const
{
	const FNorvaSettingsFirstLaunchStep* Step = GetProjectStep();
	return Step ? Step->Title : FText::GetEmpty();
}

FText UNorvaSettingsFirstLaunchScreen::GetInstructionText() const
{
	return CurrentStep == 0 && !bFromSettings ? LOCTEXT("Instruction", "You can change these later in Settings, under Accessibility.")
											  : FText::GetEmpty();
}

UWidget* UNorvaSettingsFirstLaunchScreen::GetFocusTarget() const
{
	const int32 Focus = StepFocus.IsValidIndex(CurrentStep) ? StepFocus[CurrentStep] : 0;
	if (Rows.IsValidIndex(Focus) && Rows[Focus])
	{
		return Rows[Focus];
	}
	return Super::GetFocusTarget();
}

UNorvaSettingsSettingRow* UNorvaSettingsFirstLaunchScreen::GetAcceptRow() const
{
	// The step's focused row, so that Accept flips a focused toggle here as on the settings screen.
	const int32 Focus = StepFocus.IsValidIndex(CurrentStep) ? StepFocus[CurrentStep] : INDEX_NONE;
	return Rows.IsValidIndex(Focus) ? Rows[Focus] : nullptr;
}

// ---------------------------------------------------------------------------
// Layout

void UNorvaSettingsFirstLaunchScreen::OnRefresh()
{
	const FNorvaSettingsCoreUIArea Area = GetArea();
	// The size is checked as well because the height class means nothing until the area has been
	// measured.
	const bool bTiny = Area.Size.X > 0.0 && Area.Height == ENorvaSettingsCoreUIHeightClass::Tiny;
	if (TitleText)
	{
		TitleText->SetVisibility(GetTitleText().IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
	}
	if (InstructionText)
	{
		InstructionText->SetVisibility(
			GetInstructionText().IsEmpty() || bTiny ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
	}
	for (UNorvaSettingsSettingRow* EachRow : Rows)
	{
		if (EachRow)
		{
			EachRow->Refresh();
		}
	}
	RefreshNarrationOffer();
	// The sample shows the values as they are edited.
	if (Preview)
	{
		Preview->RefreshPreview();
	}
	LayoutForArea(Area, GetThemeView());
}

void UNorvaSettingsFirstLaunchScreen::LayoutForArea(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FMargin Margin = GetScreenMargin(Area, View);
	const bool bHasSize = Area.Size.X > 0.0 && Area.Size.Y > 0.0;
	const bool bTall = Area.Height == ENorvaSettingsCoreUIHeightClass::Tall;
	const bool bTiny = bHasSize && Area.Height == ENorvaSettingsCoreUIHeightClass::Tiny;
	float Width = GetContentWidth(Area, Margin);
	const float UncappedWidth = Width;
	const FNorvaSettingsCoreUISizes& LayoutSizes = View.GetSizes();
	const bool bNarrow = Area.Width == ENorvaSettingsCoreUIWidthClass::Narrow || Area.Width == ENorvaSettingsCoreUIWidthClass::Tiny;
	// The preview stands beside the rows only in a measured area that is neither tall nor narrow.
	// In all other cases it goes above them, and both get the full width.
	bPreviewBeside = bHasSize && !bTall && !bNarrow && Preview;
	if (!bHasSize || bTall)
	{
		Width = FMath::Min(Width, 1120.f);
	}
	// For example, with a Width of 1000 and a gap of 20, the preview gets 450 and the rows get
	// 1000 - 450 - 20 = 530.
	const float PreviewWidth = bPreviewBeside ? 0.45f * Width : Width;
	const float RowsWidth = bPreviewBeside ? Width - PreviewWidth - LayoutSizes.Space5 * D : Width;
	if (Preview)
	{
		bool bChanged = false;
		if (UNorvaSettingsSubtitlePreview* Subtitle = Cast<UNorvaSettingsSubtitlePreview>(Preview))
		{
			bChanged = Subtitle->bForceCompact != bTiny;
			Subtitle->bForceCompact = bTiny;
		}
		const FVector2D Room(PreviewWidth, bHasSize ? Area.LayoutSize.Y : 0.0);
		// Differences of up to half a unit are ignored, so rounding between layout passes does not
		// cause a refresh each time.
		if (FMath::Abs(Preview->Room.X - Room.X) > 0.5 || FMath::Abs(Preview->Room.Y - Room.Y) > 0.5)
		{
			Preview->Room = Room;
			bChanged = true;
		}
		Preview->RowHeight = 0.f;
		if (bChanged)
		{
			Preview->RefreshPreview();
		}
	}
	for (UNorvaSettingsSettingRow* EachRow : Rows)
	{
		if (EachRow)
		{
			// Under the name at four tenths of the rows; beside it at the theme's value width.
			const bool bStacked = RowsWidth > 0.f && RowsWidth < 640.f;
			// Rows 530 wide are below the limit of 640, so the value goes under the name with a
			// width of 212. At 640 or more, or when the width is not known, 0 is passed and the
			// theme's width applies.
			EachRow->SetValueLayout(bStacked, bStacked ? RowsWidth * 0.4f : 0.f);
		}
	}
	if (PromptBar)
	{
		// The prompt bar sits below the column and not inside it, so it may use the width from
		// before the 1120 cap.
		PromptBar->SetAvailableWidth(UncappedWidth);
	}
	if (ColumnBox)
	{
		ColumnBox->SetWidthOverride(Width);
	}
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	if (Region)
	{
		Region->SetMaxAspect(Area.RegionAspect > 0.f ? Area.RegionAspect : Sizes.MaxLayoutAspect);
		Region->SetFloorSize(FVector2D(640.0, 360.0));
	}
	if (ColumnBox && ColumnBox->GetParent() && ColumnBox->GetParent()->GetParent())
	{
		// The margin goes on the slot of the column's parent, which holds the prompt bar too, so
		// both are inset together.
		if (UOverlaySlot* LayoutSlot = Cast<UOverlaySlot>(ColumnBox->GetParent()->Slot))
		{
			LayoutSlot->SetPadding(Margin);
		}
	}
	if (TouchBackButton)
	{
		if (UOverlaySlot* BackSlot = Cast<UOverlaySlot>(TouchBackButton->Slot))
		{
			BackSlot->SetPadding(FMargin(Margin.Left - Sizes.Space5 * D, Margin.Top, 0.f, 0.f));
		}
	}
	bWideHeader = bHasSize && !bTall;
	// Accepts null and widgets in other kinds of slot, so a widget tree that lacks one of these
	// parts can still be laid out.
	const auto TopPad = [](UWidget* Widget, float Top) {
		if (UVerticalBoxSlot* VSlot = Widget ? Cast<UVerticalBoxSlot>(Widget->Slot) : nullptr)
		{
			VSlot->SetPadding(FMargin(0.f, Top, 0.f, 0.f));
		}
	};
	TopPad(TitleText, Sizes.Space2 * D);
	TopPad(NarrationOffer, Sizes.Space2 * D);
	for (UNorvaSettingsCoreUIGlyph* Glyph : NarrationOfferGlyphs)
	{
		if (UHorizontalBoxSlot* GlyphSlot = Glyph ? Cast<UHorizontalBoxSlot>(Glyph->Slot) : nullptr)
		{
			GlyphSlot->SetPadding(FMargin(0.f, 0.f, Sizes.Space2 * D, 0.f));
		}
	}
	TopPad(InstructionText, (bWideHeader ? Sizes.Space1 : Sizes.Space3) * D);
	TopPad(Body, (bTiny ? Sizes.Space2 : (bWideHeader ? Sizes.Space4 : Sizes.Space6)) * D);
	TopPad(PromptBar, (bTiny ? Sizes.Space2 : Sizes.Space4) * D);
	for (UNorvaSettingsSettingRow* EachRow : Rows)
	{
		if (UVerticalBoxSlot* RowSlotOf = EachRow ? Cast<UVerticalBoxSlot>(EachRow->Slot) : nullptr)
		{
			RowSlotOf->SetPadding(FMargin(0.f, 0.f, 0.f, Sizes.RowGap * D));
		}
	}
	if (Body)
	{
		// Beside: the preview sized to its content left of the rows; else above them.
		Body->SetRowFill(0, bPreviewBeside ? 1.f : 0.f);
		Body->SetRowFill(1, bPreviewBeside ? 0.f : 1.f);
		Body->SetColumnFill(0, bPreviewBeside ? 0.f : 1.f);
		Body->SetColumnFill(1, bPreviewBeside ? 1.f : 0.f);
	}
	if (UGridSlot* ScrollSlot = RowScroll ? Cast<UGridSlot>(RowScroll->Slot) : nullptr)
	{
		// The rows take the cell that receives the fill above: row 0, column 1 beside the preview,
		// or row 1, column 0 beneath it. Fill and position must change together, or the scroll box
		// shrinks to its content.
		ScrollSlot->SetRow(bPreviewBeside ? 0 : 1);
		ScrollSlot->SetColumn(bPreviewBeside ? 1 : 0);
		ScrollSlot->SetPadding(bPreviewBeside ? FMargin(LayoutSizes.Space5 * D, 0.f, 0.f, 0.f)
											  : FMargin(0.f, Preview ? LayoutSizes.Space4 * D : 0.f, 0.f, 0.f));
	}
	if (UGridSlot* PreviewGridSlot = PreviewSlot ? Cast<UGridSlot>(PreviewSlot->Slot) : nullptr)
	{
		PreviewGridSlot->SetHorizontalAlignment(bPreviewBeside ? HAlign_Left : HAlign_Center);
		PreviewGridSlot->SetVerticalAlignment(VAlign_Top);
	}
	if (PreviewSlot)
	{
		PreviewSlot->SetVisibility(Preview ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	}
}

void UNorvaSettingsFirstLaunchScreen::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	const FNorvaSettingsCalibrationFrame Frame = BuildFullScreenFrame("FirstLaunch");
	Backdrop = Frame.Backdrop;
	Region = Frame.Region;
	UVerticalBox* Layout = Frame.Layout;
	ColumnBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("FirstLaunchColumn"));
	AddToVerticalBox(Layout, ColumnBox, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Center, VAlign_Fill);
	PromptBar = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPromptBar>(UNorvaSettingsCoreUIPromptBar::StaticClass(), FName("PromptBar"));
	AddToVerticalBox(Layout, PromptBar, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Bottom);

	Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("FirstLaunchColumnBox"));
	ColumnBox->SetContent(Column);
	// The base's header: badge and step line, then title, instruction (and an unused tip line).
	BuildHeader(Column);
	HeaderLine = GetLeadRow();
	if (TipText)
	{
		TipText->SetVisibility(ESlateVisibility::Collapsed);
	}
	UHorizontalBox* Offer = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("NarrationOffer"));
	Offer->SetVisibility(ESlateVisibility::Collapsed);
	NarrationOffer = Offer;
	AddToVerticalBox(Column, Offer, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	// RefreshNarrationOffer sets up the glyphs only when there are exactly two, so this count and
	// that check belong together.
	for (int32 Index = 0; Index < 2; ++Index)
	{
		UNorvaSettingsCoreUIGlyph* Glyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass());
		if (UHorizontalBoxSlot* GlyphSlot = Offer->AddChildToHorizontalBox(Glyph))
		{
			GlyphSlot->SetVerticalAlignment(VAlign_Center);
		}
		NarrationOfferGlyphs.Add(Glyph);
	}
	NarrationOfferText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("NarrationOfferText"));
	NarrationOfferText->SetAutoWrapText(true);
	if (UHorizontalBoxSlot* TextSlot = Offer->AddChildToHorizontalBox(NarrationOfferText))
	{
		TextSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
		TextSlot->SetVerticalAlignment(VAlign_Center);
	}
	Body = WidgetTree->ConstructWidget<UGridPanel>(UGridPanel::StaticClass(), FName("FirstLaunchBody"));
	AddToVerticalBox(Column, Body, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);
	// Here Preview is the empty holder that becomes PreviewSlot, not the member of that name.
	// UpdatePreview creates the actual preview and places it inside.
	USizeBox* Preview = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("PreviewSlot"));
	Preview->SetVisibility(ESlateVisibility::Collapsed);
	PreviewSlot = Preview;
	if (UGridSlot* PreviewGridSlot = Body->AddChildToGrid(Preview, 0, 0))
	{
		PreviewGridSlot->SetHorizontalAlignment(HAlign_Center);
		PreviewGridSlot->SetVerticalAlignment(VAlign_Top);
	}
	RowScroll = WidgetTree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName("FirstLaunchRowScroll"));
	if (UGridSlot* RowsGridSlot = Body->AddChildToGrid(RowScroll, 1, 0))
	{
		RowsGridSlot->SetHorizontalAlignment(HAlign_Fill);
		RowsGridSlot->SetVerticalAlignment(VAlign_Fill);
	}
	UVerticalBox* List = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("RowList"));
	RowScroll->AddChild(List);
	// Being a vertical box, this list lets RebuildRows use slots that LayoutForArea can pad.
	// Another kind of panel would still receive the rows, but without the gaps.
	RowList = List;
}

#undef LOCTEXT_NAMESPACE
