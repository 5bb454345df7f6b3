#include "Calibration/NorvaSettingsBrightnessCalibrationScreen.h"

#include "Bindings/NorvaSettingCalibrationBindings.h"
#include "Bindings/NorvaSettingEngineDisplayBindings.h"
#include "Bindings/NorvaSettingsCalibration.h"
#include "Blueprint/WidgetTree.h"
#include "Calibration/NorvaSettingsCalibrationField.h"
#include "Calibration/NorvaSettingsCalibrationLayout.h"
#include "Components/Panels.h"
#include "Definitions/NorvaSetting.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Engine/Texture2D.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsBrightnessCalibrationScreen"

namespace
{
TArray<FText> MarkWords()
{
	return {NSLOCTEXT("NorvaSettingsCalibrationPatterns", "NotVisible", "Not visible"),
		NSLOCTEXT("NorvaSettingsCalibrationPatterns", "BarelyVisible", "Barely visible"),
		NSLOCTEXT("NorvaSettingsCalibrationPatterns", "Visible", "Visible")};
}
} // namespace

// ---------------------------------------------------------------------------
// The marks

void UNorvaSettingsBrightnessPattern::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	UHorizontalBox* Root = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
	WidgetTree->RootWidget = Root;
	for (const FText& Word : MarkWords())
	{
		USizeBox* Column = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
		AddToHorizontalBox(Root, Column, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Top);
		Columns.Add(Column);
		UVerticalBox* Stack = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
		Column->SetContent(Stack);
		USizeBox* MarkBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
		AddToVerticalBox(Stack, MarkBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Top);
		MarkBoxes.Add(MarkBox);
		UBorder* Mark = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
		MarkBox->SetContent(Mark);
		Marks.Add(Mark);
		UNorvaSettingsCoreUIText* Label = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass());
		Label->SetText(Word);
		Label->SetRoles(ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::TextMuted);
		Label->SetAutoWrapText(true);
		Label->SetJustification(ETextJustify::Center);
		AddToVerticalBox(Stack, Label, FMargin(0.f, 16.f, 0.f, 0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Top);
		Labels.Add(Label);
	}
	Relayout();
}

void UNorvaSettingsBrightnessPattern::ApplyTheme(const FNorvaSettingsCoreUIThemeView& /*View*/)
{
	for (UNorvaSettingsCoreUIText* Label : Labels)
	{
		if (Label)
		{
			Label->Restyle();
		}
	}
}

void UNorvaSettingsBrightnessPattern::Relayout()
{
	for (int32 Index = 0; Index < Columns.Num(); ++Index)
	{
		if (Columns[Index])
		{
			Columns[Index]->SetWidthOverride(MarkSize + Gap);
		}
		if (MarkBoxes.IsValidIndex(Index) && MarkBoxes[Index])
		{
			MarkBoxes[Index]->SetWidthOverride(MarkSize);
			MarkBoxes[Index]->SetHeightOverride(MarkSize);
		}
	}
}

void UNorvaSettingsBrightnessPattern::SetLevels(int32 NotVisibleLevel, int32 BarelyVisibleLevel, int32 VisibleLevel, float Gamma)
{
	const int32 Levels[3] = {NotVisibleLevel, BarelyVisibleLevel, VisibleLevel};
	if (MarkTextures.Num() == 3 && Levels[0] == ShownLevels[0] && Levels[1] == ShownLevels[1] && Levels[2] == ShownLevels[2]
		&& Gamma == ShownGamma)
	{
		return;
	}
	ShownGamma = Gamma;
	MarkTextures.Empty();
	for (int32 Index = 0; Index < 3; ++Index)
	{
		ShownLevels[Index] = Levels[Index];
		UTexture2D* Texture = NorvaSettingsUI::MakeSolidTexture(NorvaSettings::CalibrationLevelToColor(Levels[Index], Gamma));
		MarkTextures.Add(Texture);
		if (Marks.IsValidIndex(Index) && Marks[Index])
		{
			Marks[Index]->SetBrush(NorvaSettingsUI::MakeTextureBrush(Texture));
			Marks[Index]->SetBrushColor(FLinearColor::White);
		}
	}
}

// ---------------------------------------------------------------------------
// The screen

void UNorvaSettingsBrightnessCalibrationScreen::CollectSettings(const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& OutSettings)
{
	OutSettings.Add(FindSettingWithBinding(View, UNorvaSettingDisplayGammaBinding::StaticClass()));
	CalibrationAction = FindSettingWithBinding(View, UNorvaSettingBrightnessCalibrationBinding::StaticClass());
}

bool UNorvaSettingsBrightnessCalibrationScreen::CanBegin(const FNorvaSettingsPlayerView& View) const
{
	const UNorvaSetting* Brightness = FindSettingWithBinding(View, UNorvaSettingDisplayGammaBinding::StaticClass());
	return Brightness && View.IsSettingVisible(Brightness) && View.IsSettingEnabled(Brightness);
}

void UNorvaSettingsBrightnessCalibrationScreen::OnRefresh()
{
	const float Gamma = NorvaSettingsUI::CalibrationLayout::GetCurrentDisplayGamma();
	if (Field)
	{
		Field->SetColor(NorvaSettings::CalibrationLevelToColor(0, Gamma));
	}
	if (!Marks)
	{
		return;
	}
	const UNorvaSettingBrightnessCalibrationBinding* Levels =
		CalibrationAction ? Cast<UNorvaSettingBrightnessCalibrationBinding>(CalibrationAction->GetBinding()) : nullptr;
	if (!Levels)
	{
		Levels = GetDefault<UNorvaSettingBrightnessCalibrationBinding>();
	}
	Marks->SetLevels(Levels->NotVisibleLevel, Levels->BarelyVisibleLevel, Levels->VisibleLevel, Gamma);
}

FText UNorvaSettingsBrightnessCalibrationScreen::GetTitleText() const { return LOCTEXT("Title", "Brightness"); }

FText UNorvaSettingsBrightnessCalibrationScreen::GetInstructionText() const
{
	return LOCTEXT("Instruction", "Adjust Brightness until each mark matches the word under it.");
}

FText UNorvaSettingsBrightnessCalibrationScreen::GetTipText() const { return LOCTEXT("Tip", "Do this in the light you usually play in."); }

void UNorvaSettingsBrightnessCalibrationScreen::AddNarrationLines(TArray<FText>& Lines) const
{
	if (!Marks)
	{
		return;
	}
	for (const UNorvaSettingsCoreUIText* Label : Marks->GetLabels())
	{
		if (Label)
		{
			Lines.Add(Label->GetText());
		}
	}
}

void UNorvaSettingsBrightnessCalibrationScreen::BuildPattern(UPanelWidget* PatternPanel)
{
	if (!PatternPanel || !WidgetTree)
	{
		return;
	}
	Marks = WidgetTree->ConstructWidget<UNorvaSettingsBrightnessPattern>(UNorvaSettingsBrightnessPattern::StaticClass(), FName("Marks"));
	PatternPanel->AddChild(Marks);
}

FVector2D UNorvaSettingsBrightnessCalibrationScreen::GetMarkSizes(const FNorvaSettingsCoreUIArea& Area)
{
	if (NorvaSettingsUI::CalibrationLayout::IsMeasured(Area))
	{
		if (Area.Height == ENorvaSettingsCoreUIHeightClass::Tiny)
		{
			return FVector2D(64.0, 24.0);
		}
		if (Area.Height == ENorvaSettingsCoreUIHeightClass::Short)
		{
			return FVector2D(96.0, 40.0);
		}
	}
	return FVector2D(160.0, 64.0);
}

float UNorvaSettingsBrightnessCalibrationScreen::GetPatternWidth(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View) const
{
	const FVector2D Sizes = GetMarkSizes(Area);
	return float(3.0 * (Sizes.X + Sizes.Y) * View.DensityScale);
}

void UNorvaSettingsBrightnessCalibrationScreen::LayoutPattern(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View)
{
	if (!Marks)
	{
		return;
	}
	const FVector2D Sizes = GetMarkSizes(Area);
	Marks->MarkSize = FMath::Max(float(View.DensityScale * Sizes.X), 1.f);
	Marks->Gap = FMath::Max(float(View.DensityScale * Sizes.Y), 0.f);
	Marks->Relayout();
}

#undef LOCTEXT_NAMESPACE
