#include "Calibration/NorvaSettingsCalibrationScreen.h"
#include "Calibration/NorvaSettingsCalibrationLayout.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Components/OverlaySlot.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Math/NumericLimits.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Overlay/NorvaSettingsOverlaySubsystem.h"
#include "Rows/NorvaSettingsRowClasses.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screens/NorvaSettingsCoreUIArea.h"
#include "Screens/NorvaSettingsCoreUIKeySets.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeColors.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPlayerBadge.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Templates/UnrealTemplate.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCalibrationScreen"

const FName UNorvaSettingsCalibrationScreen::DonePromptId("Done");
const FName UNorvaSettingsCalibrationScreen::AdjustPromptId("Adjust");
const FName UNorvaSettingsCalibrationScreen::ResetPromptId("Reset");
const FName UNorvaSettingsCalibrationScreen::CancelPromptId("Cancel");

namespace
{
const FName ValueNarrationKey("NarrationValueRest");

bool SamePreview(const FNorvaSettingsCoreUIThemePreview& A, const FNorvaSettingsCoreUIThemePreview& B)
{
	return A.Theme == B.Theme && A.bHighContrast == B.bHighContrast && A.bReducedMotion == B.bReducedMotion && A.Layout == B.Layout
		   && A.Density == B.Density && A.InputMethod == B.InputMethod && A.GamepadFamily == B.GamepadFamily
		   && A.PlayerCount == B.PlayerCount && A.PlayerSlot == B.PlayerSlot && A.bInteractive == B.bInteractive;
}

/** The text of a value, empty when the view holds none. */
FString ReadValue(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting)
{
	FString Value;
	if (!View.GetValue(Setting, Value))
	{
		Value.Empty();
	}
	return Value;
}

using NorvaSettingsUI::CalibrationLayout::IsMeasured;
using NorvaSettingsUI::CalibrationLayout::SetShown;
} // namespace

// ---------------------------------------------------------------------------
// Begin, end and the value rules

bool UNorvaSettingsCalibrationScreen::IsSameValue(const FString& A, const FString& B)
{
	return NorvaSettingsUI::AreValueTextsEqual(A, B);
}

FNorvaSettingsPlayerView* UNorvaSettingsCalibrationScreen::GetPlayerView() const
{
	return PlayerSettings ? PlayerSettings->GetPlayerView() : nullptr;
}

UNorvaSettingsCoreUIRow* UNorvaSettingsCalibrationScreen::GetRowWidget() const { return Row; }

UNorvaSetting* UNorvaSettingsCalibrationScreen::GetActiveSetting() const
{
	const int32 Index = GetActiveIndex();
	return CalibratedSettings.IsValidIndex(Index) ? CalibratedSettings[Index] : nullptr;
}

UNorvaSetting* UNorvaSettingsCalibrationScreen::FindSettingWithBinding(
	const FNorvaSettingsPlayerView& View, TSubclassOf<UNorvaSettingBinding> BindingClass)
{
	const UNorvaSettingsCollection* Collection = View.GetCollection();
	if (!Collection || !BindingClass)
	{
		return nullptr;
	}
	for (UNorvaSetting* Setting : Collection->GetAllSettings())
	{
		if (Setting && Setting->GetBinding() && Setting->GetBinding()->IsA(BindingClass))
		{
			return Setting;
		}
	}
	return nullptr;
}

bool UNorvaSettingsCalibrationScreen::Begin(UNorvaSettingsSubsystem* Settings)
{
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	if (bBegun || !View)
	{
		return false;
	}
	TArray<UNorvaSetting*> Collected;
	CollectSettings(*View, Collected);
	Collected.RemoveAll([](const UNorvaSetting* Setting) { return !Setting || !Setting->HasValue(); });
	if (Collected.IsEmpty() || !CanBegin(*View))
	{
		return false;
	}
	PlayerSettings = Settings;
	for (UNorvaSetting* Setting : Collected)
	{
		CalibratedSettings.Add(Setting);
		InitialValues.Add(ReadValue(*View, Setting));
	}
	bBegun = true;
	SyncThemePreview();

	ValueChangedHandle = View->OnSettingChanged.AddWeakLambda(this, [this](UNorvaSetting*, const FString&) {
		if (!bEnded)
		{
			RefreshCalibration();
		}
	});
	if (UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayer()))
	{
		InputMethodHandle = Devices->OnInputStateChanged.AddWeakLambda(this, [this]() {
			SyncThemePreview();
			RefreshCalibration();
		});
	}
	if (UNorvaSettingsCoreUIThemeSubsystem* Themes = UNorvaSettingsCoreUIThemeSubsystem::Get())
	{
		ThemeChangedHandle = Themes->OnThemeChanged.AddWeakLambda(this, [this]() {
			if (!bSyncingPreview && !bEnded)
			{
				SyncThemePreview();
			}
		});
	}
	RefreshRow();
	RefreshCalibration();
	return true;
}

void UNorvaSettingsCalibrationScreen::EndCalibration(bool bDone)
{
	bEnded = true;
	if (!bCleanedUp)
	{
		bCleanedUp = true;
		if (FNorvaSettingsPlayerView* View = GetPlayerView())
		{
			View->OnSettingChanged.Remove(ValueChangedHandle);
		}
		ValueChangedHandle.Reset();
		if (UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayer()))
		{
			Devices->OnInputStateChanged.Remove(InputMethodHandle);
		}
		InputMethodHandle.Reset();
		UNorvaSettingsCoreUIThemeSubsystem* Themes = UNorvaSettingsCoreUIThemeSubsystem::Get();
		if (Themes)
		{
			Themes->OnThemeChanged.Remove(ThemeChangedHandle);
		}
		ThemeChangedHandle.Reset();
		OnEnding();
		if (UNorvaSettingsOverlaySubsystem* Overlay = UNorvaSettingsOverlaySubsystem::Get(GetOwningLocalPlayer()))
		{
			Overlay->RemoveHidingScreen(this);
		}
		if (bPreviewSet)
		{
			bPreviewSet = false;
			if (Themes)
			{
				Themes->ClearPreview(this);
			}
		}
	}
	OnEnded.Broadcast(bDone);
	OnCalibrationEnded.Broadcast(bDone);
}

void UNorvaSettingsCalibrationScreen::RestoreInitialValues()
{
	FNorvaSettingsPlayerView* View = GetPlayerView();
	if (!View)
	{
		return;
	}
	// The engine gets its applied values back first; then only the values that still differ are written.
	const TArray<UNorvaSetting*> Settings = CalibratedSettings;
	View->CancelLivePreviewsOf(Settings);
	for (int32 Index = 0; Index < Settings.Num() && Index < InitialValues.Num(); ++Index)
	{
		const UNorvaSetting* Setting = Settings[Index];
		if (Setting && !IsSameValue(ReadValue(*View, Setting), InitialValues[Index]))
		{
			View->SetValue(Setting, InitialValues[Index]);
		}
	}
}

bool UNorvaSettingsCalibrationScreen::IsAtDefault(const UNorvaSetting* Setting) const
{
	const FNorvaSettingsPlayerView* View = GetPlayerView();
	return !View || IsSameValue(View->GetDefaultValue(Setting), ReadValue(*View, Setting));
}

double UNorvaSettingsCalibrationScreen::GetStepSize(const UNorvaSetting* Setting) const
{
	const UNorvaSettingSlider* Slider = Cast<UNorvaSettingSlider>(Setting);
	return Slider && Slider->Step > 0.f ? double(Slider->Step) : 0.0;
}

bool UNorvaSettingsCalibrationScreen::StepValue(int32 Direction)
{
	FNorvaSettingsPlayerView* View = GetPlayerView();
	UNorvaSetting* Setting = GetActiveSetting();
	if (bEnded || !View || !Setting || Direction == 0 || !View->IsSettingEnabled(Setting))
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
		return false;
	}
	const FString Current = ReadValue(*View, Setting);
	const int32 Sign = Direction > 0 ? 1 : -1;

	TOptional<FString> Next;
	if (const UNorvaSettingSlider* Slider = Cast<UNorvaSettingSlider>(Setting))
	{
		double Number = 0.0;
		if (!Slider->GetNumericValue(Current, Number))
		{
			Number = 0.0;
		}
		const double Step = GetStepSize(Setting);
		const double Target = FMath::Clamp(Number + Sign * Step, double(Slider->MinValue), double(Slider->MaxValue));
		const double Snapped = Slider->SnapValue(Target);
		if (Step > 0.0 && FMath::Abs(Snapped - Number) > 1e-8)
		{
			Next = Slider->FormatValue(Snapped);
		}
	}
	else if (Cast<UNorvaSettingChoice>(Setting))
	{
		TArray<FNorvaSettingOption> Options;
		View->GetOptions(Setting, Options);
		const int32 Found = Options.IndexOfByPredicate([&Current](const FNorvaSettingOption& Option) {
			return IsSameValue(Option.Id.ToString(), Current);
		});
		if (Found != INDEX_NONE)
		{
			if (Options.IsValidIndex(Found + Sign))
			{
				Next = Options[Found + Sign].Id.ToString();
			}
		}
		else if (!Options.IsEmpty())
		{
			Next = Options[0].Id.ToString();
		}
	}
	else if (Setting->IsToggle())
	{
		Next = NorvaSettings::BoolToText(Sign > 0);
	}

	if (!Next.IsSet() || IsSameValue(Next.GetValue(), Current) || !View->SetValueLive(Setting, Next.GetValue(), ShouldApplyLive()))
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
		return false;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Change);
	StartValueNarration();
	return true;
}

void UNorvaSettingsCalibrationScreen::ResetValue()
{
	FNorvaSettingsPlayerView* View = GetPlayerView();
	UNorvaSetting* Setting = GetActiveSetting();
	if (bEnded || !View || !Setting || IsAtDefault(Setting) || !View->IsSettingEnabled(Setting))
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
		return;
	}
	if (View->SetValueLive(Setting, View->GetDefaultValue(Setting), ShouldApplyLive()))
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Change);
		StartValueNarration();
	}
}

void UNorvaSettingsCalibrationScreen::FinishCalibration() { RunFinishBody(); }

void UNorvaSettingsCalibrationScreen::CancelCalibration() { RunCancelBody(); }

void UNorvaSettingsCalibrationScreen::Finish() { RunFinishBody(); }

void UNorvaSettingsCalibrationScreen::Cancel() { RunCancelBody(); }

void UNorvaSettingsCalibrationScreen::RunFinishBody()
{
	FNorvaSettingsPlayerView* View = GetPlayerView();
	if (bEnded || !bBegun || !View)
	{
		return;
	}
	View->ApplySettingsOf(TArray<UNorvaSetting*>(CalibratedSettings));
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	EndCalibration(true);
	RemoveFromStack();
}

void UNorvaSettingsCalibrationScreen::RunCancelBody()
{
	if (bEnded)
	{
		return;
	}
	RestoreInitialValues();
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
	EndCalibration(false);
	RemoveFromStack();
}

// ---------------------------------------------------------------------------
// Keys and prompts

bool UNorvaSettingsCalibrationScreen::HandleKey(const FKeyEvent& KeyEvent)
{
	const FKey Key = KeyEvent.GetKey();
	if (Key == EKeys::Gamepad_Special_Right)
	{
		if (!KeyEvent.IsRepeat() && !bEnded)
		{
			RunCancelBody();
		}
		return true;
	}
	if (NorvaSettingsCoreUI::ResolveKeySet(NorvaSettingsCoreUI::DefaultResetKeys()).Contains(Key))
	{
		if (!KeyEvent.IsRepeat())
		{
			ResetValue();
		}
		return true;
	}
	if (NorvaSettingsCoreUI::GetNavigationAction(KeyEvent) == EUINavigationAction::Accept)
	{
		if (!KeyEvent.IsRepeat())
		{
			Finish();
		}
		return true;
	}
	return false;
}

bool UNorvaSettingsCalibrationScreen::RowTakesAccept() const
{
	// A toggle flips, and a setting with a value test plays it, when Accept reaches its focused row, as on
	// the settings screen. Every other value is stepped by the screen itself, so Accept stays Done there.
	const FNorvaSettingsPlayerView* View = GetPlayerView();
	const UNorvaSettingsSettingRow* AcceptRow = GetAcceptRow();
	const UNorvaSetting* Setting = AcceptRow ? AcceptRow->GetShownSetting() : nullptr;
	if (!View || !Setting || (!AcceptRow->HasUserFocusedDescendants(GetOwningPlayer()) && !AcceptRow->HasUserFocus(GetOwningPlayer())))
	{
		return false;
	}
	if (!View->IsSettingEnabled(Setting))
	{
		return false;
	}
	if (Setting->IsToggle())
	{
		return true;
	}
	FText TestLabel;
	bool bTestAvailable = false;
	View->GetValueTest(Setting, TestLabel, bTestAvailable);
	return !TestLabel.IsEmpty();
}

FReply UNorvaSettingsCalibrationScreen::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	if (!bEnded && IsTopScreen())
	{
		const bool bAccept = NorvaSettingsCoreUI::GetNavigationAction(InKeyEvent) == EUINavigationAction::Accept;
		// Accept that the focused row takes goes on down to it; the key-down below finishes when nothing took it.
		if (!(bAccept && RowTakesAccept()) && HandleKey(InKeyEvent))
		{
			return FReply::Handled();
		}
	}
	return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

FReply UNorvaSettingsCalibrationScreen::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	// Only an Accept that the focused row let pass arrives here still unhandled.
	if (!bEnded && IsTopScreen() && NorvaSettingsCoreUI::GetNavigationAction(InKeyEvent) == EUINavigationAction::Accept)
	{
		if (!InKeyEvent.IsRepeat())
		{
			Finish();
		}
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

FNavigationReply UNorvaSettingsCalibrationScreen::NativeOnNavigation(
	const FGeometry& /*MyGeometry*/, const FNavigationEvent& InNavigationEvent, const FNavigationReply& /*InDefaultReply*/)
{
	switch (InNavigationEvent.GetNavigationType())
	{
	case EUINavigation::Left:
	case EUINavigation::Down:
		StepValue(-1);
		break;
	case EUINavigation::Right:
	case EUINavigation::Up:
		StepValue(1);
		break;
	default:
		break;
	}
	return FNavigationReply::Stop();
}

void UNorvaSettingsCalibrationScreen::HandlePrompt(FName PromptId)
{
	if (PromptId == DonePromptId)
	{
		Finish();
	}
	else if (PromptId == ResetPromptId)
	{
		ResetValue();
	}
	else if (PromptId == CancelPromptId)
	{
		Cancel();
	}
}

void UNorvaSettingsCalibrationScreen::HandlePromptClicked(FName PromptId)
{
	if (!bEnded)
	{
		HandlePrompt(PromptId);
	}
}

FText UNorvaSettingsCalibrationScreen::GetDoneLabel() const { return LOCTEXT("Done", "Done"); }

FText UNorvaSettingsCalibrationScreen::GetResetLabel() const { return LOCTEXT("Reset", "Reset"); }

FText UNorvaSettingsCalibrationScreen::GetCancelLabel() const { return LOCTEXT("Cancel", "Cancel"); }

void UNorvaSettingsCalibrationScreen::BuildPrompts(TArray<FNorvaSettingsCoreUIPromptEntry>& OutPrompts) const
{
	const TArray<FKey> ResetKeys = NorvaSettingsCoreUI::ResolveKeySet(NorvaSettingsCoreUI::DefaultResetKeys());
	const UNorvaSetting* Active = GetActiveSetting();

	FNorvaSettingsCoreUIPromptEntry& Done = OutPrompts.AddDefaulted_GetRef();
	Done.Id = DonePromptId;
	Done.GamepadKey = EKeys::Gamepad_FaceButton_Bottom;
	Done.KeyboardKey = EKeys::Enter;
	Done.Label = GetDoneLabel();
	Done.Priority = 3;
	Done.bAlwaysShown = true;

	FNorvaSettingsCoreUIPromptEntry& Adjust = OutPrompts.AddDefaulted_GetRef();
	Adjust.Id = AdjustPromptId;
	Adjust.GamepadKey = EKeys::Gamepad_DPad_Left;
	Adjust.KeyboardKey = EKeys::Left;
	Adjust.SecondGamepadKey = EKeys::Gamepad_DPad_Right;
	Adjust.SecondKeyboardKey = EKeys::Right;
	Adjust.Label = IsUsingTouch() ? FText::GetEmpty() : LOCTEXT("Adjust", "Adjust");

	FNorvaSettingsCoreUIPromptEntry& Reset = OutPrompts.AddDefaulted_GetRef();
	Reset.Id = ResetPromptId;
	Reset.GamepadKey = ResetKeys.IsValidIndex(0) ? ResetKeys[0] : FKey();
	Reset.KeyboardKey = ResetKeys.IsValidIndex(1) ? ResetKeys[1] : FKey();
	Reset.Label = GetResetLabel();
	Reset.bEnabled = Active && !IsAtDefault(Active);
	Reset.Priority = 1;

	FNorvaSettingsCoreUIPromptEntry& CancelEntry = OutPrompts.AddDefaulted_GetRef();
	CancelEntry.Id = CancelPromptId;
	CancelEntry.GamepadKey = EKeys::Gamepad_FaceButton_Right;
	CancelEntry.KeyboardKey = EKeys::Escape;
	CancelEntry.Label = GetCancelLabel();
	CancelEntry.Priority = 2;
	CancelEntry.bAlwaysShown = true;
}

// ---------------------------------------------------------------------------
// Refreshing

void UNorvaSettingsCalibrationScreen::RefreshCalibration()
{
	RefreshTexts();
	if (PromptBar)
	{
		TArray<FNorvaSettingsCoreUIPromptEntry> Prompts;
		BuildPrompts(Prompts);
		PromptBar->SetPrompts(Prompts);
	}
	if (Row)
	{
		Row->Refresh();
	}
	OnRefresh();
	if (!bCalibrationNarrated || bEnded || !IsTopScreen())
	{
		return;
	}
	if (NarratedStep != GetNarrationStep())
	{
		NarrateCalibration(false);
		return;
	}
	const FText Tip = GetTipText();
	if (!Tip.IdenticalTo(LastTipText))
	{
		LastTipText = Tip;
		if (UNorvaSettingsCoreUINarrationSubsystem::IsNarratingFor(this) && !Tip.IsEmpty())
		{
			UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(
				this, NorvaSettingsCoreUINarrationPhrases::Sentence(Tip), ENorvaSettingsCoreUINarrationClass::Notice);
		}
	}
}

int32 UNorvaSettingsCalibrationScreen::GetPlayerIndex() const
{
	const ULocalPlayer* Player = GetOwningLocalPlayer();
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	const int32 Index = GameInstance ? GameInstance->GetLocalPlayers().Find(const_cast<ULocalPlayer*>(Player)) : 0;
	return FMath::Max(Index, 0);
}

int32 UNorvaSettingsCalibrationScreen::GetPlayerCount() const
{
	const ULocalPlayer* Player = GetOwningLocalPlayer();
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	return GameInstance ? FMath::Max(GameInstance->GetLocalPlayers().Num(), 1) : 1;
}

void UNorvaSettingsCalibrationScreen::RefreshTexts()
{
	const FNorvaSettingsCoreUIArea Area = GetArea();
	const bool bShort = IsMeasured(Area) && Area.Height == ENorvaSettingsCoreUIHeightClass::Tiny;
	const FText Step = GetStepText();
	const FText Title = GetTitleText();
	const FText Tip = GetTipText();
	if (StepText)
	{
		StepText->SetText(Step);
		SetShown(StepText, !Step.IsEmpty());
	}
	if (TitleText)
	{
		TitleText->SetText(Title);
		SetShown(TitleText, !bShort && !Title.IsEmpty());
	}
	if (InstructionText)
	{
		InstructionText->SetText(GetInstructionText());
	}
	if (TipText)
	{
		TipText->SetText(Tip);
		SetShown(TipText, !bShort && !Tip.IsEmpty());
	}
	const int32 PlayerCount = GetPlayerCount();
	if (PlayerBadge)
	{
		PlayerBadge->SetPlayerNumber(GetPlayerIndex() + 1);
		SetShown(PlayerBadge, PlayerCount > 1);
	}
	if (LeadRow)
	{
		const bool bStepInLead = StepText && StepText->GetParent() == LeadRow && !Step.IsEmpty();
		const bool bTitleInLead = TitleText && TitleText->GetParent() == LeadRow && TitleText->GetVisibility() != ESlateVisibility::Collapsed;
		SetShown(LeadRow, PlayerCount > 1 || bStepInLead || bTitleInLead);
	}
	if (TouchBackButton)
	{
		TouchBackButton->SetLabel(GetCancelLabel());
		TouchBackButton->SetVisibility(IsUsingTouch() ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
}

void UNorvaSettingsCalibrationScreen::RefreshRow()
{
	UNorvaSetting* Setting = GetActiveSetting();
	if (Row)
	{
		if (Row->GetShownSetting() == Setting)
		{
			Row->Refresh();
			return;
		}
		Row->RemoveFromParent();
		Row = nullptr;
	}
	if (!Setting || !RowSlot || !PlayerSettings || !WidgetTree)
	{
		return;
	}
	TArray<FNorvaSettingsRowClassLayer> Layers;
	NorvaSettingsUI::AddProjectRowClasses(Layers);
	NorvaSettingsUI::AddBuiltInRowClasses(Layers);
	UClass* RowClass = NorvaSettingsUI::ResolveRowClass(Layers, Setting->GetClass(), UNorvaSettingsSettingRow::StaticClass());
	if (!RowClass)
	{
		return;
	}
	UNorvaSettingsSettingRow* NewRow = WidgetTree->ConstructWidget<UNorvaSettingsSettingRow>(RowClass);
	if (!NewRow)
	{
		return;
	}
	NewRow->SetShownSetting(Setting);
	NewRow->SetPlayerSettings(PlayerSettings);
	NewRow->bEditLive = true;
	NewRow->bApplyLive = ShouldApplyLive();
	NewRow->SetOwningPlayerIndex(GetPlayerIndex());
	NewRow->Refresh();
	RowSlot->ClearChildren();
	RowSlot->AddChild(NewRow);
	Row = NewRow;
	LayoutForArea(GetArea(), GetThemeView());
	if (IsTopScreen())
	{
		FocusDesiredTarget();
	}
}

// ---------------------------------------------------------------------------
// Theme preview, theme and layout

void UNorvaSettingsCalibrationScreen::SyncThemePreview()
{
	UNorvaSettingsCoreUIThemeSubsystem* Themes = UNorvaSettingsCoreUIThemeSubsystem::Get();
	if (!Themes || bSyncingPreview || bEnded)
	{
		return;
	}
	TGuardValue<bool> Syncing(bSyncingPreview, true);
	BeforePreviewSync();
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView();

	FNorvaSettingsCoreUIThemePreview Preview;
	Preview.bHighContrast = View.bHighContrast;
	if (!Preview.bHighContrast && CheckThemeContrast() && View.Theme)
	{
		// Calibration pictures are near black: a theme whose words or controls fade into black is drawn in high contrast here.
		const FLinearColor Black(0.f, 0.f, 0.f, 1.f);
		const FNorvaSettingsCoreUIColors& Colors = View.Theme->Colors;
		Preview.bHighContrast = NorvaSettingsCoreUI::ContrastRatio(Colors.Text, Black) < 4.5
								|| NorvaSettingsCoreUI::ContrastRatio(Colors.TextMuted, Black) < 4.5
								|| NorvaSettingsCoreUI::ContrastRatio(Colors.Focus, Black) < 3.0
								|| NorvaSettingsCoreUI::ContrastRatio(Colors.Control, Black) < 3.0;
	}
	if (const UNorvaSettingsCoreInputDeviceSubsystem* Input = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayer()))
	{
		Preview.InputMethod = Input->GetInputMethod();
		Preview.GamepadFamily = Input->GetGamepadFamily();
	}
	Preview.PlayerSlot = GetPlayerIndex();
	Preview.PlayerCount = FMath::Clamp(GetPlayerCount(), 1, 4);
	const UNorvaSettingsCoreUITheme* PreviewTheme = GetPreviewTheme();
	Preview.Theme = PreviewTheme ? PreviewTheme : View.Theme;
	Preview.bReducedMotion = View.MotionScale <= 0.f;
	Preview.Layout = View.Layout;

	ENorvaSettingsCoreUIDensity Density = ENorvaSettingsCoreUIDensity::Compact;
	float Nearest = TNumericLimits<float>::Max();
	for (const ENorvaSettingsCoreUIDensity Candidate :
		{ENorvaSettingsCoreUIDensity::Compact, ENorvaSettingsCoreUIDensity::Standard, ENorvaSettingsCoreUIDensity::Large})
	{
		const float Distance = FMath::Abs(NorvaSettingsCoreUI::GetDensityScale(Candidate) - View.DensityScale);
		if (Distance < Nearest)
		{
			Nearest = Distance;
			Density = Candidate;
		}
	}
	const TOptional<ENorvaSettingsCoreUIDensity> Override = GetDensityOverride();
	Preview.Density = Override.IsSet() ? Override.GetValue() : Density;
	Preview.bInteractive = true;

	if (bPreviewSet && SamePreview(Preview, CachedPreview))
	{
		return;
	}
	CachedPreview = Preview;
	bPreviewSet = true;
	Themes->SetPreview(this, Preview);
}

FNorvaSettingsCoreUIArea UNorvaSettingsCalibrationScreen::GetArea() const
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	float FullHeight = 0.f;
	if (const ULocalPlayer* Player = GetOwningLocalPlayer())
	{
		const double Share = Player->Size.Y;
		if (Share > 0.0 && Share < 0.99)
		{
			FullHeight = float(AreaSize.Y / Share);
		}
	}
	return NorvaSettingsCoreUI::MakeArea(AreaSize, View.GetSizes().MaxLayoutAspect, FullHeight);
}

FMargin UNorvaSettingsCalibrationScreen::GetScreenMargin(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View) const
{
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	const bool bMeasured = IsMeasured(Area);
	if (bMeasured && (Area.Width == ENorvaSettingsCoreUIWidthClass::Tiny || Area.Height == ENorvaSettingsCoreUIHeightClass::Tiny))
	{
		return Sizes.TinyScreenMargin;
	}
	if (bMeasured && (Area.Height != ENorvaSettingsCoreUIHeightClass::Tall || Area.Width == ENorvaSettingsCoreUIWidthClass::Narrow))
	{
		return Sizes.CompactScreenMargin;
	}
	return Sizes.ScreenMargin;
}

float UNorvaSettingsCalibrationScreen::GetContentWidth(const FNorvaSettingsCoreUIArea& Area, const FMargin& Margin) const
{
	float Width = 1920.f;
	if (IsMeasured(Area))
	{
		const float LayoutWidth = float(Area.LayoutSize.X);
		Width = Area.RegionWidth > 0.f ? FMath::Min(Area.RegionWidth, LayoutWidth) : LayoutWidth;
	}
	return FMath::Max(Width - Margin.Left - Margin.Right, 0.f);
}

void UNorvaSettingsCalibrationScreen::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	NorvaSettingsCoreUI::StyleText(StepText, View, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::TextMuted);
	NorvaSettingsCoreUI::StyleText(TitleText, View, ENorvaSettingsCoreUITextRole::Title, ENorvaSettingsCoreUIColorRole::Text);
	NorvaSettingsCoreUI::StyleText(InstructionText, View, ENorvaSettingsCoreUITextRole::Body, ENorvaSettingsCoreUIColorRole::Text);
	NorvaSettingsCoreUI::StyleText(TipText, View, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::TextMuted);
	if (bTreeBuilt && LeadRow && LeadRow->GetChildrenCount() >= 2)
	{
		if (UHorizontalBoxSlot* Second = Cast<UHorizontalBoxSlot>(LeadRow->GetChildAt(1)->Slot))
		{
			const bool bBadge = PlayerBadge && PlayerBadge->GetVisibility() != ESlateVisibility::Collapsed;
			Second->SetPadding(FMargin(bBadge ? View.GetSizes().Space3 * View.DensityScale : 0.f, 0.f, 0.f, 0.f));
		}
	}
	LayoutForArea(GetArea(), View);
}

void UNorvaSettingsCalibrationScreen::BuildHeader(UVerticalBox* Parent)
{
	if (!Parent || !WidgetTree)
	{
		return;
	}
	using namespace NorvaSettingsCoreUI;
	LeadRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("LeadRow"));
	AddToVerticalBox(Parent, LeadRow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	PlayerBadge = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPlayerBadge>(UNorvaSettingsCoreUIPlayerBadge::StaticClass(), FName("PlayerBadge"));
	PlayerBadge->SetVisibility(ESlateVisibility::Collapsed);
	AddToHorizontalBox(LeadRow, PlayerBadge, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);

	UNorvaSettingsCoreUIText* Title = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("TitleText"));
	Title->SetAutoWrapText(true);
	TitleText = Title;
	if (HasSteps())
	{
		StepText = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("StepText"));
		AddToHorizontalBox(LeadRow, StepText, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Left, VAlign_Center);
		AddToVerticalBox(Parent, TitleText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	}
	else
	{
		AddToHorizontalBox(LeadRow, TitleText, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Left, VAlign_Center);
	}
	UNorvaSettingsCoreUIText* Instruction =
		WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("InstructionText"));
	Instruction->SetAutoWrapText(true);
	InstructionText = Instruction;
	AddToVerticalBox(Parent, InstructionText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	UNorvaSettingsCoreUIText* Tip = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("TipText"));
	Tip->SetAutoWrapText(true);
	TipText = Tip;
	AddToVerticalBox(Parent, TipText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
}

FNorvaSettingsCalibrationFrame UNorvaSettingsCalibrationScreen::BuildFullScreenFrame(const FString& Prefix)
{
	FNorvaSettingsCalibrationFrame Frame;
	if (!WidgetTree)
	{
		return Frame;
	}
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName(*(Prefix + "Root")));
	WidgetTree->RootWidget = Root;
	const auto Fill = [](UOverlaySlot* OverlaySlot) {
		if (OverlaySlot)
		{
			OverlaySlot->SetHorizontalAlignment(HAlign_Fill);
			OverlaySlot->SetVerticalAlignment(VAlign_Fill);
		}
	};
	Frame.Backdrop = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIBackdrop>(UNorvaSettingsCoreUIBackdrop::StaticClass(), FName("Backdrop"));
	Frame.Backdrop->SetMode(ENorvaSettingsCoreUIBackdropMode::Full);
	Fill(Root->AddChildToOverlay(Frame.Backdrop));
	USafeZone* Safe = WidgetTree->ConstructWidget<USafeZone>(USafeZone::StaticClass(), FName(*(Prefix + "SafeZone")));
	Safe->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	Fill(Root->AddChildToOverlay(Safe));
	Frame.Region = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIRegion>(UNorvaSettingsCoreUIRegion::StaticClass(), FName(*(Prefix + "Region")));
	Safe->SetContent(Frame.Region);
	Frame.Content = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName(*(Prefix + "Content")));
	Frame.Region->SetContent(Frame.Content);
	Frame.Layout = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(*(Prefix + "Layout")));
	Fill(Frame.Content->AddChildToOverlay(Frame.Layout));
	if (UNorvaSettingsCoreUIButton* Back = BuildTouchBackButton())
	{
		if (UOverlaySlot* BackSlot = Frame.Content->AddChildToOverlay(Back))
		{
			BackSlot->SetHorizontalAlignment(HAlign_Left);
			BackSlot->SetVerticalAlignment(VAlign_Top);
		}
	}
	return Frame;
}

USizeBox* UNorvaSettingsCalibrationScreen::BuildRowSlot()
{
	USizeBox* Box = WidgetTree ? WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("RowSlot")) : nullptr;
	RowSlot = Box;
	return Box;
}

UNorvaSettingsCoreUIButton* UNorvaSettingsCalibrationScreen::BuildTouchBackButton()
{
	if (!WidgetTree)
	{
		return nullptr;
	}
	UNorvaSettingsCoreUIButton* Button =
		WidgetTree->ConstructWidget<UNorvaSettingsCoreUIButton>(UNorvaSettingsCoreUIButton::StaticClass(), FName("TouchBackButton"));
	Button->SetVariant(ENorvaSettingsCoreUIButtonVariant::Quiet);
	Button->SetIcon(ENorvaSettingsCoreUIIcon::BackArrow);
	Button->SetIsFocusable(false);
	Button->SetVisibility(ESlateVisibility::Collapsed);
	TouchBackButton = Button;
	return Button;
}

// ---------------------------------------------------------------------------
// Narration

FText UNorvaSettingsCalibrationScreen::SpokenKey(const FKey& Key) const { return NorvaSettingsCoreUI::GetSpokenKeyText(Key, GetGamepadFamily()); }

void UNorvaSettingsCalibrationScreen::BuildPromptHints(TArray<FText>& OutLines) const
{
	if (IsUsingTouch())
	{
		return;
	}
	TArray<FNorvaSettingsCoreUIPromptEntry> Prompts;
	BuildPrompts(Prompts);
	const bool bGamepad = GetInputMethod() == ENorvaSettingsCoreInputMethod::Gamepad;
	for (const FNorvaSettingsCoreUIPromptEntry& Entry : Prompts)
	{
		if (Entry.Label.IsEmpty() || !Entry.bEnabled)
		{
			continue;
		}
		const FKey& First = bGamepad ? Entry.GamepadKey : Entry.KeyboardKey;
		const FKey& Second = bGamepad ? Entry.SecondGamepadKey : Entry.SecondKeyboardKey;
		if (!First.IsValid())
		{
			continue;
		}
		OutLines.Add(Second.IsValid() ? NorvaSettingsCoreUINarrationPhrases::PairedHint(SpokenKey(First), SpokenKey(Second), Entry.Label)
									  : NorvaSettingsCoreUINarrationPhrases::Hint(SpokenKey(First), Entry.Label));
	}
}

void UNorvaSettingsCalibrationScreen::NarrateCalibration(bool bFull)
{
	bCalibrationNarrated = true;
	NarratedStep = GetNarrationStep();
	LastTipText = GetTipText();
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::GetForWidget(this);
	if (!Narration || !UNorvaSettingsCoreUINarrationSubsystem::IsNarratingFor(this))
	{
		return;
	}
	TArray<FText> Lines = {GetStepText(), GetTitleText(), GetInstructionText(), GetTipText()};
	AddNarrationLines(Lines);
	FNorvaSettingsCoreUINarrationItem Item;
	const bool bBrief = UNorvaSettingsCoreUINarrationSubsystem::IsBriefFor(this);
	if (DescribeFocus(Item))
	{
		Lines.Add(NorvaSettingsCoreUINarrationPhrases::ComposeLine(Item, bBrief));
	}
	FText Text = NorvaSettingsCoreUINarrationPhrases::JoinSentences(Lines);
	if (bFull)
	{
		Text = Narration->AddPlayerPrefix(Text, GetPlayerIndex());
	}
	UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(this, Text, ENorvaSettingsCoreUINarrationClass::Interrupt);
	if (!bHintsSpoken && !bBrief)
	{
		bHintsSpoken = true;
		TArray<FText> Hints;
		BuildPromptHints(Hints);
		for (const FText& Hint : Hints)
		{
			UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(this, Hint, ENorvaSettingsCoreUINarrationClass::Queue);
		}
	}
}

void UNorvaSettingsCalibrationScreen::StartValueNarration()
{
	if (!UNorvaSettingsCoreUINarrationSubsystem::IsNarratingFor(this))
	{
		return;
	}
	TWeakObjectPtr<UNorvaSettingsCalibrationScreen> Weak(this);
	FNorvaSettingsCoreUITweens::Tween(this, ValueNarrationKey, 0.25f, [Weak]() {
		UNorvaSettingsCalibrationScreen* Screen = Weak.Get();
		if (!Screen || Screen->bEnded)
		{
			return;
		}
		if (const UNorvaSettingsSettingRow* FocusedRow = Cast<UNorvaSettingsSettingRow>(Screen->GetFocusTarget()))
		{
			const FText Spoken = FocusedRow->GetSpokenValue();
			if (!Spoken.IsEmpty())
			{
				UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(
					Screen, NorvaSettingsCoreUINarrationPhrases::Sentence(Spoken), ENorvaSettingsCoreUINarrationClass::Interrupt);
			}
		}
	});
}

void UNorvaSettingsCalibrationScreen::NarrateScreen() { NarrateCalibration(true); }

void UNorvaSettingsCalibrationScreen::NarrateFocusFull()
{
	Super::NarrateFocusFull();
	if (!UNorvaSettingsCoreUINarrationSubsystem::IsNarratingFor(this))
	{
		return;
	}
	TArray<FText> Hints;
	BuildPromptHints(Hints);
	for (const FText& Hint : Hints)
	{
		UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(this, Hint, ENorvaSettingsCoreUINarrationClass::Queue);
	}
}

// ---------------------------------------------------------------------------
// The framework's screen

bool UNorvaSettingsCalibrationScreen::Initialize()
{
	if (!Super::Initialize())
	{
		return false;
	}
	if (PromptBar)
	{
		PromptBar->OnPromptClickedNative.AddUObject(this, &UNorvaSettingsCalibrationScreen::HandlePromptClicked);
	}
	if (TouchBackButton)
	{
		TouchBackButton->OnClickedNative.AddWeakLambda(this, [this]() { HandleBack(); });
	}
	return true;
}

bool UNorvaSettingsCalibrationScreen::HandleBack()
{
	if (!bEnded)
	{
		Cancel();
	}
	return true;
}

UWidget* UNorvaSettingsCalibrationScreen::GetFocusTarget() const
{
	return Row ? static_cast<UWidget*>(Row.Get()) : Super::GetFocusTarget();
}

void UNorvaSettingsCalibrationScreen::PlayEnterAnimation()
{
	const FNorvaSettingsCoreUIMotion& Motion = GetThemeView().GetMotion();
	FNorvaSettingsCoreUITweens::TweenOpacity(this, 0.f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
}

void UNorvaSettingsCalibrationScreen::OnShown()
{
	if (bBegun && !bShownOnce)
	{
		bShownOnce = true;
		if (UNorvaSettingsOverlaySubsystem* Overlay = UNorvaSettingsOverlaySubsystem::Get(GetOwningLocalPlayer()))
		{
			Overlay->AddHidingScreen(this);
		}
		OnShownFirst();
	}
	FocusDesiredTarget();
}

void UNorvaSettingsCalibrationScreen::OnClosed()
{
	if (bEnded)
	{
		return;
	}
	if (!KeepsValuesWhenClosed())
	{
		RestoreInitialValues();
	}
	EndCalibration(false);
}

void UNorvaSettingsCalibrationScreen::OnAreaChanged()
{
	RefreshTexts();
	LayoutForArea(GetArea(), GetThemeView());
}

#undef LOCTEXT_NAMESPACE
