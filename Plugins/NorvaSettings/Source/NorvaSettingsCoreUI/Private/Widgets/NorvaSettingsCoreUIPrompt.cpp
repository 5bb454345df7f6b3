/*
 * Shows one clickable key hint: one or two key glyphs, then a label, on a rounded background that
 * fills while hovered. The setters store what they are given and call RefreshTheme; ApplyTheme
 * then derives sizes, colours and visibility from that stored state. In the touch layout the
 * glyphs disappear and the label is styled as a button. A disabled prompt still receives clicks
 * but answers them with an error sound and no broadcast.
 */
#include "Widgets/NorvaSettingsCoreUIPrompt.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Components/Spacer.h"
#include "Components/TextBlock.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

UNorvaSettingsCoreUIPrompt::UNorvaSettingsCoreUIPrompt()
{
	bClickable = true;
	// The prompt reacts to the pointer but cannot take focus, so a click does not pull focus to
	// it.
	bIsFocusable = false;
	// The prompt itself has to be hit-testable, because its glyphs are set to let the pointer
	// through.
	Visibility = ESlateVisibility::Visible;
}

// Nests size box, background and a horizontal row of lead space, glyph, second glyph and label
// box. Paddings are zero here because ApplyTheme sets the real ones from the theme and density.
void UNorvaSettingsCoreUIPrompt::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	HitBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
	Background = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Background"));
	Background->SetVerticalAlignment(VAlign_Center);
	HitBox->SetContent(Background);
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
	Background->SetContent(Row);
	LeadSpace = WidgetTree->ConstructWidget<USpacer>(USpacer::StaticClass(), FName("LeadSpace"));
	AddToHorizontalBox(Row, LeadSpace, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
	Glyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass(), FName("Glyph"));
	AddToHorizontalBox(Row, Glyph, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
	SecondGlyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass(), FName("SecondGlyph"));
	// Takes no room until ApplyTheme finds a valid second key outside the touch layout.
	SecondGlyph->SetVisibility(ESlateVisibility::Collapsed);
	AddToHorizontalBox(Row, SecondGlyph, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
	LabelBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("LabelBox"));
	AddToHorizontalBox(Row, LabelBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
	LabelText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("LabelText"));
	LabelBox->SetContent(LabelText);
	WidgetTree->RootWidget = HitBox;
}

// Left and right background padding added together. It has to match the margins ApplyTheme sets on
// Background, since the prompt bar subtracts this sum from its gap. With Space2 at 8, Space3 at 12
// and a density of 1.5, the non-touch result is 30.
float UNorvaSettingsCoreUIPrompt::GetBackgroundPadding(const FNorvaSettingsCoreUIThemeView& View, bool bTouchLayout)
{
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	return (bTouchLayout ? 2.f * Sizes.Space5 : Sizes.Space2 + Sizes.Space3) * View.DensityScale;
}

void UNorvaSettingsCoreUIPrompt::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	if (HitBox)
	{
		HitBox->SetMinDesiredHeight((bTouch ? Sizes.ControlHeight : 44.f) * D);
	}
	if (Background)
	{
		// Both flags are needed, so a disabled prompt shows no hover fill.
		const FLinearColor Fill = bHovered && bEnabled ? View.GetColor(ERole::HoverFill) : FLinearColor::Transparent;
		Background->SetBrush(NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ENorvaSettingsCoreUIRadius::Small, Fill, FLinearColor::Transparent, 0.f));
		// The border multiplies its brush by this colour; white leaves the fill chosen above
		// unchanged.
		Background->SetBrushColor(FLinearColor::White);
		Background->SetPadding(
			bTouch ? FMargin(Sizes.Space5 * D, 0.f, Sizes.Space5 * D, 0.f) : FMargin(Sizes.Space2 * D, 0.f, Sizes.Space3 * D, 0.f));
	}
	// The row's slot belongs to the label box when there is one, otherwise to the text itself. If
	// that slot is not a horizontal box slot, its padding is left alone.
	UWidget* LabelArea = LabelBox ? static_cast<UWidget*>(LabelBox) : static_cast<UWidget*>(LabelText);
	if (UHorizontalBoxSlot* LabelSlot = LabelArea ? Cast<UHorizontalBoxSlot>(LabelArea->Slot) : nullptr)
	{
		LabelSlot->SetPadding(FMargin(bTouch ? 0.f : Sizes.Space2 * D, 0.f, 0.f, 0.f));
	}
	const ETextRole Role = bTouch ? ETextRole::Button : ETextRole::Caption;
	NorvaSettingsCoreUI::StyleText(LabelText, View, Role, bEnabled ? ERole::Text : ERole::TextDisabled, 1.f);
	if (LabelBox)
	{
		// Zero means that nothing is reserved. Otherwise the current label is measured too, so the
		// result is never narrower than the label on show.
		float Widest = 0.f;
		if (ReservedLabels.Num() > 0)
		{
			const FSlateFontInfo Font = View.GetFont(Role);
			const ETextTransformPolicy Case = View.GetTextStyle(Role).Case == ENorvaSettingsCoreUITextCase::Upper ? ETextTransformPolicy::ToUpper
																												   : ETextTransformPolicy::None;
			Widest = NorvaSettingsCoreUI::MeasureTextWidth(Label, Font, Case);
			for (const FText& Reserved : ReservedLabels)
			{
				// Reserved labels are measured with the same font and letter case as the visible
				// one; a mismatch would keep the wrong amount of room.
				Widest = FMath::Max(Widest, NorvaSettingsCoreUI::MeasureTextWidth(Reserved, Font, Case));
			}
		}
		// The prompts stand right-aligned: the room kept for a longer label goes before the glyphs, where the
		// bar's own edge hides it, not between this label and the next prompt.
		const float Spare = Widest > 0.f ? FMath::CeilToFloat(Widest) - FMath::CeilToFloat(NorvaSettingsCoreUI::MeasureTextWidth(Label, View.GetFont(Role),
			View.GetTextStyle(Role).Case == ENorvaSettingsCoreUITextCase::Upper ? ETextTransformPolicy::ToUpper : ETextTransformPolicy::None)) : 0.f;
		if (LeadSpace)
		{
			// Both widths are rounded up before subtracting: a label of 40.2 with a widest
			// reserved label of 63.5 gives 64 - 41 = 23 units before the glyphs.
			LeadSpace->SetSize(FVector2D(FMath::Max(Spare, 0.f), 0.0));
			// The room is already kept in front; a minimum width here as well would reserve it
			// twice.
			LabelBox->ClearMinDesiredWidth();
		}
		else if (Widest > 0.f)
		{
			// Without a lead spacer, the label box itself keeps the room.
			LabelBox->SetMinDesiredWidth(FMath::CeilToFloat(Widest));
		}
		else
		{
			LabelBox->ClearMinDesiredWidth();
		}
	}
	// Glyph labels and the prompt's label line up on their capitals.
	const float Lift = bTreeBuilt ? NorvaSettingsCoreUI::GetBaselineDifference(View.GetFont(ETextRole::Caption), View.GetFont(ETextRole::KeyCap)) : 0.f;
	for (UNorvaSettingsCoreUIGlyph* Each : {Glyph, SecondGlyph})
	{
		if (Each)
		{
			Each->SetDimmed(!bEnabled);
			if (bTreeBuilt)
			{
				// A render translation moves the drawing and not the layout, so the row keeps its
				// size. Trees not built by BuildDefaultWidgetTree are left as they are.
				Each->SetRenderTranslation(FVector2D(0.0, Lift));
			}
		}
	}
	if (Glyph)
	{
		Glyph->SetVisibility(bTouch ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
	}
	if (SecondGlyph)
	{
		SecondGlyph->SetVisibility(!bTouch && SecondKey.IsValid() ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
		if (UHorizontalBoxSlot* SecondSlot = Cast<UHorizontalBoxSlot>(SecondGlyph->Slot))
		{
			SecondSlot->SetPadding(FMargin(Sizes.Space1 * D, 0.f, 0.f, 0.f));
		}
	}
}

// Passes key, family and label to the widgets and refreshes without checking for a change. The
// second glyph gets its key here too, because a new family has to reach both glyphs.
void UNorvaSettingsCoreUIPrompt::SetPrompt(const FKey& InKey, const FText& InLabel, ENorvaSettingsCoreUIGlyphFamily InFamily)
{
	Key = InKey;
	Label = InLabel;
	Family = InFamily;
	if (Glyph)
	{
		Glyph->SetKey(Key, Family);
	}
	if (SecondGlyph && SecondKey.IsValid())
	{
		SecondGlyph->SetKey(SecondKey, Family);
	}
	if (LabelText)
	{
		LabelText->SetText(Label);
	}
	RefreshTheme();
}

// Stores the key and refreshes, which settles whether the second glyph shows. SetPrompt hands the
// key to the glyph, so the bar calls this one first.
void UNorvaSettingsCoreUIPrompt::SetSecondKey(const FKey& InKey)
{
	if (NorvaSettingsCoreUI::SetIfChanged(SecondKey, InKey))
	{
		RefreshTheme();
	}
}

// Compares by displayed text and order, and skips the refresh when nothing differs, since a
// refresh measures each reserved label again.
void UNorvaSettingsCoreUIPrompt::SetReservedLabels(const TArray<FText>& InLabels)
{
	bool bSame = InLabels.Num() == ReservedLabels.Num();
	for (int32 Index = 0; bSame && Index < InLabels.Num(); ++Index)
	{
		bSame = InLabels[Index].EqualTo(ReservedLabels[Index]);
	}
	if (!bSame)
	{
		ReservedLabels = InLabels;
		RefreshTheme();
	}
}

void UNorvaSettingsCoreUIPrompt::SetPromptEnabled(bool bInEnabled)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bEnabled, bInEnabled))
	{
		RefreshTheme();
	}
}

void UNorvaSettingsCoreUIPrompt::SetTouchLayout(bool bInTouch)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bTouch, bInTouch))
	{
		RefreshTheme();
	}
}

void UNorvaSettingsCoreUIPrompt::HandleClicked()
{
	if (!bEnabled)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
		return;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	OnPromptClickedNative.Broadcast();
}
