/*
 * Runs a calibration in up to two steps, peak brightness and then paper white, each with its own
 * test picture. UpdateStep is the hub: every step change sets or restores the interface level
 * first, then syncs the theme preview and refreshes the row, the pictures and the layout. During
 * the peak step a console variable is overridden and a recoloured copy of the active theme offsets
 * the change in the menus. The saved level, the theme copy and a half-second watch on the HDR
 * state live until OnEnding undoes them.
 */
#include "Calibration/NorvaSettingsHDRCalibrationScreen.h"

#include "Bindings/NorvaSettingHDRBindings.h"
#include "Bindings/NorvaSettingsCalibration.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Blueprint/WidgetTree.h"
#include "Calibration/NorvaSettingsCalibrationField.h"
#include "Calibration/NorvaSettingsCalibrationLayout.h"
#include "Calibration/NorvaSettingsHDRPatterns.h"
#include "Components/Panels.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "UObject/UnrealType.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsHDRCalibrationScreen"

// Hold, Restore and CurrentUILevel all go through this name, so they act on the same variable. It
// is global, so a value left behind would outlive the screen.
const TCHAR* UNorvaSettingsHDRCalibrationScreen::UILevelVariable = TEXT("r.HDR.UI.Level");

namespace
{
using namespace NorvaSettingsUI::CalibrationLayout;

// Reads the live level instead of the one requested, so colours follow whatever value is really in
// effect. Without the variable the level counts as 1.
float CurrentUILevel()
{
	const IConsoleVariable* Variable = NorvaSettings::FindConsoleVariable(UNorvaSettingsHDRCalibrationScreen::UILevelVariable);
	return Variable ? Variable->GetFloat() : 1.f;
}

/** Every linear colour of a value of the structure, inside nested structures and arrays too. */
void AdjustColors(const UStruct* Struct, void* Container, float Ratio, float Gamma);

// Recurses by property type: structures go back through AdjustColors and array elements through
// this function. Anything else, including object references, maps and sets, is left alone, so
// objects the theme merely points to are not changed.
void AdjustValue(const FProperty* Property, void* Value, float Ratio, float Gamma)
{
	if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
	{
		// Tested before the general structure case, because descending into a linear colour would
		// meet only plain floats and change nothing.
		if (StructProperty->Struct == TBaseStructure<FLinearColor>::Get())
		{
			FLinearColor& Color = *static_cast<FLinearColor*>(Value);
			Color = NorvaSettings::AdjustColorForGamma(Color, Ratio, Gamma);
		}
		else
		{
			AdjustColors(StructProperty->Struct, Value, Ratio, Gamma);
		}
	}
	else if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
	{
		const FScriptArrayHelper Array(ArrayProperty, Value);
		for (int32 Index = 0; Index < Array.Num(); ++Index)
		{
			AdjustValue(ArrayProperty->Inner.get(), Array.GetRawPtr(Index), Ratio, Gamma);
		}
	}
}

void AdjustColors(const UStruct* Struct, void* Container, float Ratio, float Gamma)
{
	// The iterator also walks inherited properties, so colours declared in parent classes are
	// adjusted too.
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		// ArrayDim is 1 for an ordinary property and larger for a fixed-size C array, so a member
		// declared with four colours gets four passes.
		for (int32 Index = 0; Index < It->ArrayDim; ++Index)
		{
			AdjustValue(*It, It->ContainerPtrToValuePtr<void>(Container, Index), Ratio, Gamma);
		}
	}
}
} // namespace

// ---------------------------------------------------------------------------
// The interface level

bool FNorvaSettingsHDRUILevelOverride::Hold(float Scale)
{
	// Returns false and changes nothing when the variable is missing or held by a higher layer.
	// May be called again while active to change the scale.
	IConsoleVariable* Variable = NorvaSettings::FindConsoleVariable(UNorvaSettingsHDRCalibrationScreen::UILevelVariable);
	// The level is ours only while nothing above the framework's layer holds it: the priority is the flags' set-by byte.
	if (!Variable || (uint32(Variable->GetFlags()) & uint32(ECVF_SetByMask)) > uint32(NorvaSettings::FrameworkConsoleVariableLayer))
	{
		return false;
	}
	// Saved on the first hold only. A second hold would otherwise record the raised level as the
	// one to return to.
	if (!bActive)
	{
		// Whether the framework's layer already had a value decides how Restore works: write that
		// value back, or clear the layer.
		bPluginLayerWasSet = NorvaSettings::IsConsoleVariableSetByFramework(UNorvaSettingsHDRCalibrationScreen::UILevelVariable);
		SavedValue = bPluginLayerWasSet ? Variable->GetString() : FString();
		// Kept as a number in both cases, since BeforePreviewSync divides the live level by it.
		SavedLevel = Variable->GetFloat();
	}
	NorvaSettings::SetConsoleVariable(UNorvaSettingsHDRCalibrationScreen::UILevelVariable, FString::SanitizeFloat(double(Scale)));
	bActive = true;
	return true;
}

void FNorvaSettingsHDRUILevelOverride::Restore()
{
	// Makes repeated calls harmless: UpdateStep calls this on each step other than peak, and
	// OnEnding calls it again.
	if (!bActive)
	{
		return;
	}
	bActive = false;
	if (bPluginLayerWasSet)
	{
		NorvaSettings::SetConsoleVariable(UNorvaSettingsHDRCalibrationScreen::UILevelVariable, SavedValue);
	}
	else
	{
		// The layer held nothing before, so it is cleared. Writing the old number back would leave
		// a framework value where there was none.
		NorvaSettings::UnsetConsoleVariable(UNorvaSettingsHDRCalibrationScreen::UILevelVariable);
	}
}

void UNorvaSettingsHDRCalibrationScreen::RestoreUILevel() { UILevelOverride.Restore(); }

// ---------------------------------------------------------------------------
// Settings and steps

void UNorvaSettingsHDRCalibrationScreen::CollectSettings(const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& OutSettings)
{
	// Peak is added ahead of paper white. PeakSetting stays null when the view has no such
	// setting, and then no step counts as the peak step.
	PeakSetting = FindSettingWithBinding(View, UNorvaSettingHDRPeakBrightnessBinding::StaticClass());
	if (PeakSetting)
	{
		OutSettings.Add(PeakSetting);
	}
	if (UNorvaSetting* PaperWhite = FindSettingWithBinding(View, UNorvaSettingHDRBrightnessBinding::StaticClass()))
	{
		OutSettings.Add(PaperWhite);
	}
}

bool UNorvaSettingsHDRCalibrationScreen::CanBegin(const FNorvaSettingsPlayerView& View) const
{
	if (!NorvaSettings::IsHDRInEffect())
	{
		return false;
	}
	// The pictures assume the HDR state in effect now, so an HDR switch waiting for Apply comes first.
	const UNorvaSetting* Output = FindSettingWithBinding(View, UNorvaSettingHDRBinding::StaticClass());
	// A menu without an HDR switch has nothing that could be pending, so calibration may begin.
	return !Output || !NorvaSettingsUI::HasPendingChange(View, Output);
}

// The null check matters: without it, a missing peak setting would equal a missing active setting.
bool UNorvaSettingsHDRCalibrationScreen::IsPeakStep() const { return PeakSetting && GetActiveSetting() == PeakSetting; }

double UNorvaSettingsHDRCalibrationScreen::GetStepSize(const UNorvaSetting* Setting) const
{
	if (Setting && Setting == PeakSetting)
	{
		return Super::GetStepSize(Setting);
	}
	return 10.0;
}

void UNorvaSettingsHDRCalibrationScreen::Finish()
{
	const int32 Last = GetCalibratedSettings().Num() - 1;
	// With two settings Last is 1, so step 0 moves on and step 1 finishes. With no settings Last
	// is -1 and the screen finishes at once.
	if (ActiveStep >= Last)
	{
		Super::Finish();
		return;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	const int32 Next = FMath::Clamp(ActiveStep + 1, 0, FMath::Max(Last, 0));
	if (Next != ActiveStep && !HasEnded())
	{
		ActiveStep = Next;
		UpdateStep();
	}
}

void UNorvaSettingsHDRCalibrationScreen::Cancel()
{
	// Past the first step, cancelling only goes back one step; from step 1 it returns to step 0.
	// Only on step 0 does it reach the base class and end the calibration.
	if (ActiveStep > 0)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
		const int32 Previous = FMath::Clamp(ActiveStep - 1, 0, FMath::Max(GetCalibratedSettings().Num() - 1, 0));
		if (Previous != ActiveStep && !HasEnded())
		{
			ActiveStep = Previous;
			UpdateStep();
		}
		return;
	}
	if (!HasEnded())
	{
		Super::Cancel();
	}
}

void UNorvaSettingsHDRCalibrationScreen::UpdateStep()
{
	if (IsPeakStep())
	{
		// The level has to be settled first, because BeforePreviewSync and OnRefresh read the live
		// value. If the first hold is refused, bActive stays false, so no light theme is used and
		// the pictures are computed for the level as it is.
		UILevelOverride.Hold(NorvaSettings::GetHDRCalibrationScale(NorvaSettings::GetHDRPaperWhiteNits()));
	}
	else
	{
		RestoreUILevel();
	}
	SyncThemePreview();
	RefreshRow();
	RefreshCalibration();
	LayoutForArea(GetArea(), GetThemeView());
}

void UNorvaSettingsHDRCalibrationScreen::OnShownFirst()
{
	UpdateStep();
	TWeakObjectPtr<UNorvaSettingsHDRCalibrationScreen> Weak(this);
	// The ticker holds only a weak pointer, so it neither keeps the screen alive nor calls into a
	// destroyed one. Returning false removes it.
	StepTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsHDRWatch"), 0.5f, [Weak](float) {
		UNorvaSettingsHDRCalibrationScreen* Screen = Weak.Get();
		return Screen && Screen->CheckHDRStillOn();
	});
}

bool UNorvaSettingsHDRCalibrationScreen::CheckHDRStillOn()
{
	if (HasEnded())
	{
		return false;
	}
	if (NorvaSettings::IsHDRInEffect())
	{
		return true;
	}
	// Leaving the stack forgets it, so the stack that shows the toast is taken first.
	UNorvaSettingsCoreUIStackSubsystem* OwnStack = GetStack();
	// Cancel would not do here: on the second step it would only go back to the first, leaving the
	// calibration running without HDR.
	CancelCalibration();
	if (OwnStack)
	{
		FNorvaSettingsCoreUIToastOptions Toast;
		Toast.Message = LOCTEXT("HDRLost", "HDR is off, so calibration stopped.");
		Toast.Kind = ENorvaSettingsCoreUIToastKind::Warning;
		OwnStack->ShowToast(Toast);
	}
	return false;
}

void UNorvaSettingsHDRCalibrationScreen::OnEnding()
{
	// Comes first among the clean-up because the level affects the whole interface, not just this
	// screen.
	RestoreUILevel();
	LightTheme = nullptr;
	LightThemeSource = nullptr;
	if (StepTicker.IsValid())
	{
		FTSTicker::RemoveTicker(StepTicker);
	}
	StepTicker.Reset();
}

// ---------------------------------------------------------------------------
// The light theme of the peak step

const UNorvaSettingsCoreUITheme* UNorvaSettingsHDRCalibrationScreen::GetPreviewTheme() const
{
	// Null outside the peak step or without an active hold, so the darkened copy is never offered
	// at the normal level.
	return IsPeakStep() && UILevelOverride.bActive ? LightTheme.Get() : nullptr;
}

void UNorvaSettingsHDRCalibrationScreen::BeforePreviewSync()
{
	if (!IsPeakStep() || !UILevelOverride.bActive)
	{
		return;
	}
	// The raised interface level brightens every menu colour; a copy of the theme darkened by the same ratio keeps their look.
	const UNorvaSettingsCoreUITheme* Source = UNorvaSettingsCoreUIThemeSubsystem::GetActiveTheme();
	// A saved level of 0.5 raised to 2 gives a ratio of 4. A saved level near zero is replaced by
	// 1 to avoid dividing by it.
	const float Ratio = CurrentUILevel() / (UILevelOverride.SavedLevel > 1e-4f ? UILevelOverride.SavedLevel : 1.f);
	const float Gamma = GetCurrentDisplayGamma();
	// The copy is reused until the source theme, ratio or gamma changes, which spares a new object
	// and a full property walk on each sync.
	if (!Source || (LightTheme && LightThemeSource == Source && Ratio == LightThemeLevel && Gamma == LightThemeGamma))
	{
		return;
	}
	// The active theme serves as the template, so the copy starts with its values and the theme
	// itself stays unmodified. Starting from the source each time also keeps ratios from
	// compounding.
	UNorvaSettingsCoreUITheme* Copy = NewObject<UNorvaSettingsCoreUITheme>(
		this, Source->GetClass(), NAME_None, RF_Transient, const_cast<UNorvaSettingsCoreUITheme*>(Source));
	AdjustColors(Copy->GetClass(), Copy, Ratio, Gamma);
	LightTheme = Copy;
	LightThemeSource = const_cast<UNorvaSettingsCoreUITheme*>(Source);
	LightThemeLevel = Ratio;
	LightThemeGamma = Gamma;
}

// ---------------------------------------------------------------------------
// Pictures

void UNorvaSettingsHDRCalibrationScreen::BuildPattern(UPanelWidget* PatternPanel)
{
	if (!PatternPanel || !WidgetTree)
	{
		return;
	}
	// Both pictures are built once and share one overlay; OnRefresh collapses the one that does
	// not belong to the step.
	UOverlay* Patterns = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("HDRPatterns"));
	PatternPanel->AddChild(Patterns);
	PeakPattern = WidgetTree->ConstructWidget<UNorvaSettingsPeakPattern>(UNorvaSettingsPeakPattern::StaticClass(), FName("PeakPattern"));
	Place(Patterns->AddChildToOverlay(PeakPattern), FMargin(0.f), HAlign_Center, VAlign_Top);
	PagePattern =
		WidgetTree->ConstructWidget<UNorvaSettingsPaperWhitePattern>(UNorvaSettingsPaperWhitePattern::StaticClass(), FName("PagePattern"));
	Place(Patterns->AddChildToOverlay(PagePattern), FMargin(0.f), HAlign_Center, VAlign_Top);
}

void UNorvaSettingsHDRCalibrationScreen::OnRefresh()
{
	const bool bPeak = IsPeakStep();
	if (PeakPattern)
	{
		PeakPattern->SetVisibility(bPeak ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
	if (PagePattern)
	{
		PagePattern->SetVisibility(bPeak ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
	}
	if (bPeak)
	{
		const float Gamma = GetCurrentDisplayGamma();
		const float PaperWhite = NorvaSettings::GetHDRPaperWhiteNits();
		const float Level = CurrentUILevel();
		// While the level is raised the field shows 1 nit as the level the scale was made for.
		const double FieldLevel = UILevelOverride.bActive && FMath::Abs(Level - NorvaSettings::GetHDRCalibrationScale(PaperWhite)) <= 1e-8
									  ? 5.0
									  : NorvaSettings::NitsToCalibrationLevel(1.0, PaperWhite, Level);
		const float Grey = float(NorvaSettings::CalibrationLevelToLinear(FieldLevel, Gamma));
		if (Field)
		{
			Field->SetColor(FLinearColor(Grey, Grey, Grey, 1.f));
		}
		if (PeakPattern && PeakSetting)
		{
			FString PeakText;
			// Without a view or a readable value the text is emptied, so nothing half-written
			// reaches ResolvePeakNits.
			if (const FNorvaSettingsPlayerView* View = GetPlayerView(); !View || !View->GetValue(PeakSetting, PeakText))
			{
				PeakText.Empty();
			}
			const int32 PeakNits = NorvaSettings::ResolvePeakNits(PeakText);
			PeakPattern->BaseColor = NorvaSettings::CalibrationLevelToColor(255, Gamma);
			// The chosen peak is converted with the present paper white, level and gamma, so the
			// colour must be recomputed when any of them changes.
			PeakPattern->SetPeakColor(NorvaSettings::NitsToCalibrationColor(PeakNits, PaperWhite, Level, Gamma));
			PeakPattern->RefreshCanvas();
		}
		return;
	}
	const float Gamma = GetCurrentDisplayGamma();
	if (Field)
	{
		// These levels take no interface level into account, unlike the peak step, because
		// UpdateStep has already restored it.
		Field->SetGradient(NorvaSettings::CalibrationLevelToColor(51, Gamma), NorvaSettings::CalibrationLevelToColor(13, Gamma));
	}
	if (PagePattern)
	{
		PagePattern->Gamma = Gamma;
		PagePattern->RefreshCanvas();
	}
}

float UNorvaSettingsHDRCalibrationScreen::GetPeakCellSize(const FNorvaSettingsCoreUIArea& Area)
{
	// Before the area has been measured, a 1920 by 1080 layout stands in so that the cell size can
	// still be computed.
	const FVector2D Layout = IsMeasured(Area) ? Area.LayoutSize : FVector2D(1920.0, 1080.0);
	return NorvaSettings::GetCalibrationPatchSize(Layout, UNorvaSettingsPeakPattern::Columns, UNorvaSettingsPeakPattern::Rows, 0.1f);
}

float UNorvaSettingsHDRCalibrationScreen::GetPatternWidth(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View) const
{
	if (IsPeakStep())
	{
		return UNorvaSettingsPeakPattern::Columns * GetPeakCellSize(Area);
	}
	// The three widths match the scales in LayoutPattern: 480 x 0.35 is 168 and 480 x 0.6 is 288.
	// Change them together.
	float Width = 480.f;
	if (IsMeasured(Area) && Area.Height == ENorvaSettingsCoreUIHeightClass::Tiny)
	{
		Width = 168.f;
	}
	else if (IsMeasured(Area) && Area.Height == ENorvaSettingsCoreUIHeightClass::Short)
	{
		Width = 288.f;
	}
	return View.DensityScale * Width;
}

void UNorvaSettingsHDRCalibrationScreen::LayoutPattern(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& /*View*/)
{
	if (PeakPattern)
	{
		// Kept at 1 or more so that a very small area cannot give empty cells.
		PeakPattern->CellSize = FMath::Max(GetPeakCellSize(Area), 1.f);
		PeakPattern->RefreshCanvas();
	}
	if (PagePattern)
	{
		float Scale = 1.f;
		if (IsMeasured(Area) && Area.Height == ENorvaSettingsCoreUIHeightClass::Tiny)
		{
			Scale = 0.35f;
		}
		else if (IsMeasured(Area) && Area.Height == ENorvaSettingsCoreUIHeightClass::Short)
		{
			Scale = 0.6f;
		}
		PagePattern->Scale = Scale;
		PagePattern->RefreshCanvas();
	}
}

// ---------------------------------------------------------------------------
// Texts

FText UNorvaSettingsHDRCalibrationScreen::GetStepText() const
{
	const int32 Count = GetCalibratedSettings().Num();
	// A single step needs no counter. ActiveStep counts from zero, so the first of two reads "Step
	// 1 of 2".
	if (Count < 2)
	{
		return FText::GetEmpty();
	}
	return FText::Format(LOCTEXT("StepLine", "Step {0} of {1}"), FText::AsNumber(ActiveStep + 1), FText::AsNumber(Count));
}

FText UNorvaSettingsHDRCalibrationScreen::GetTitleText() const
{
	return IsPeakStep() ? LOCTEXT("PeakTitle", "HDR Peak Brightness") : LOCTEXT("BrightnessTitle", "HDR Brightness");
}

FText UNorvaSettingsHDRCalibrationScreen::GetInstructionText() const
{
	return IsPeakStep() ? LOCTEXT("PeakInstruction", "Raise the value until the grey squares just disappear.")
						: LOCTEXT("BrightnessInstruction", "Set how bright the white page looks.");
}

FText UNorvaSettingsHDRCalibrationScreen::GetTipText() const
{
	if (IsPeakStep())
	{
		// The hint appears only when the display reports no maximum of its own.
		return NorvaSettings::GetDisplayMaxNits().IsSet() ? FText::GetEmpty()
														  : LOCTEXT("PeakTip", "Your display reports no peak. Most start near 1000 nits.");
	}
	return LOCTEXT("BrightnessTip", "203 nits suits a dim room; raise it in a bright one.");
}

FText UNorvaSettingsHDRCalibrationScreen::GetDoneLabel() const
{
	// Uses the same condition as Finish, so the button reads "Next" exactly when pressing it moves
	// on.
	return ActiveStep < GetCalibratedSettings().Num() - 1 ? LOCTEXT("Next", "Next") : Super::GetDoneLabel();
}

FText UNorvaSettingsHDRCalibrationScreen::GetResetLabel() const
{
	return IsPeakStep() ? LOCTEXT("System", "System") : Super::GetResetLabel();
}

// Mirrors Cancel, which leaves from step 0 and goes back from later steps.
FText UNorvaSettingsHDRCalibrationScreen::GetCancelLabel() const { return ActiveStep == 0 ? Super::GetCancelLabel() : LOCTEXT("Back", "Back"); }

#undef LOCTEXT_NAMESPACE
