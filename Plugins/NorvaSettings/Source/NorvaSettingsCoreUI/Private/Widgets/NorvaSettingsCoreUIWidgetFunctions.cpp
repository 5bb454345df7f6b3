/*
 * Helpers that place widgets in boxes, measure text and apply theme styles, for widgets that build
 * their layout in code. Measuring relies on Slate's renderer; without it the functions return an
 * estimate or 0, so they can be called before Slate runs. The two box functions share PlaceInSlot,
 * and the line and capital measures are in unscaled font units at scale 1. The style functions
 * accept a null widget and do nothing with it.
 */
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#include "Components/Border.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Framework/Application/SlateApplication.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"

namespace NorvaSettingsCoreUI
{
namespace
{
/** Slate's renderer while Slate runs; null otherwise. */
const FSlateRenderer* GetSlateRenderer() { return FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetRenderer() : nullptr; }

// A template because the horizontal and vertical slot types offer the same setters without a
// shared base that declares them. The size value of 1 gives fill slots equal shares of the free
// space; automatic slots ignore it.
template <class SlotType>
SlotType* PlaceInSlot(SlotType* Slot, const FMargin& Padding, ESlateSizeRule SizeRule, EHorizontalAlignment HorizontalAlignment,
	EVerticalAlignment VerticalAlignment)
{
	if (Slot)
	{
		Slot->SetPadding(Padding);
		FSlateChildSize Size(SizeRule);
		Size.Value = 1.f;
		Slot->SetSize(Size);
		Slot->SetHorizontalAlignment(HorizontalAlignment);
		Slot->SetVerticalAlignment(VerticalAlignment);
	}
	return Slot;
}
} // namespace

// Returns null when box or child is null, so a caller that uses the slot must check it.
// AddToVerticalBox does the same.
UHorizontalBoxSlot* AddToHorizontalBox(UHorizontalBox* Box, UWidget* Child, const FMargin& Padding, ESlateSizeRule SizeRule,
	EHorizontalAlignment HorizontalAlignment, EVerticalAlignment VerticalAlignment)
{
	return Box && Child ? PlaceInSlot(Box->AddChildToHorizontalBox(Child), Padding, SizeRule, HorizontalAlignment, VerticalAlignment) : nullptr;
}

UVerticalBoxSlot* AddToVerticalBox(UVerticalBox* Box, UWidget* Child, const FMargin& Padding, ESlateSizeRule SizeRule,
	EHorizontalAlignment HorizontalAlignment, EVerticalAlignment VerticalAlignment)
{
	return Box && Child ? PlaceInSlot(Box->AddChildToVerticalBox(Child), Padding, SizeRule, HorizontalAlignment, VerticalAlignment) : nullptr;
}

/** Measured by the renderer's font service when Slate renders, else the font's size times 1.56. */
float GetLineHeight(const FSlateFontInfo& Font, float Multiplier)
{
	const FSlateRenderer* Renderer = GetSlateRenderer();
	// Without a renderer, a font of size 10 gives 15.6, and a multiplier of 1.2 makes that 18.72.
	const float Height = Renderer ? float(Renderer->GetFontMeasureService()->GetMaxCharacterHeight(Font, 1.f)) : Font.Size * 1.56f;
	return Height * Multiplier;
}

// The first line gets a height of its own and each further line adds a full one. With a natural
// height of 20 and a multiplier of 1.5, a line is 30, the first is max(25, 22.5) = 25, and three
// lines take 25 + 60 = 85. Below one line the height is 0.
float GetLinesHeight(const FSlateFontInfo& Font, float Multiplier, int32 LineCount)
{
	if (LineCount < 1)
	{
		return 0.f;
	}
	const float Line = GetLineHeight(Font, Multiplier);
	return FMath::Max(1.25f * GetLineHeight(Font, 1.f), 0.75f * Line) + float(LineCount - 1) * Line;
}

// Tells how far the middle of a capital letter lies below the middle of the line; a negative
// result means above. With height 20, baseline -5 and capitals 12 tall, the ascent is 15 and the
// result 15 - 6 - 10 = -1.
float GetCapCenterOffset(const FSlateFontInfo& Font)
{
	const FSlateRenderer* Renderer = GetSlateRenderer();
	if (!Renderer)
	{
		return 0.f;
	}
	const FSlateFontMeasure& Measure = *Renderer->GetFontMeasureService();
	const float Height = Measure.GetMaxCharacterHeight(Font, 1.f);
	// The baseline is negative: the line's top lies Height + Baseline above it.
	const float Ascent = Height + Measure.GetBaseline(Font, 1.f);
	const FCharacterEntry Capital = Renderer->GetFontCache()->GetCharacter(Font, 1.f, 'H');
	// A font without a usable 'H' is treated as if its capitals filled the whole ascent.
	const float CapHeight = Capital.bValid ? Capital.VSize : Ascent;
	return Ascent - CapHeight / 2.f - Height / 2.f;
}

// A positive result means that A's capitals sit lower than B's when both lines are centred:
// offsets of 1 and -1 give 2. It is 0 when nothing can be measured.
float GetBaselineDifference(const FSlateFontInfo& FontA, const FSlateFontInfo& FontB)
{
	if (!GetSlateRenderer() || !FontA.HasValidFont() || !FontB.HasValidFont())
	{
		return 0.f;
	}
	return GetCapCenterOffset(FontA) - GetCapCenterOffset(FontB);
}

// Changes the case before measuring, since upper-case letters are usually wider than the text as
// stored. Other transforms are measured as plain text.
float MeasureTextWidth(const FText& Text, const FSlateFontInfo& Font, ETextTransformPolicy Transform)
{
	const FSlateRenderer* Renderer = GetSlateRenderer();
	if (!Renderer || Text.IsEmpty())
	{
		return 0.f;
	}
	const FText Shown = Transform == ETextTransformPolicy::ToUpper ? Text.ToUpper()
		: Transform == ETextTransformPolicy::ToLower			   ? Text.ToLower()
																   : Text;
	return float(Renderer->GetFontMeasureService()->Measure(Shown, Font, 1.f).X);
}

// Asks Slate's navigation settings instead of comparing keys, so a changed accept key is followed.
// Without Slate no key maps to an action.
EUINavigationAction GetNavigationAction(const FKeyEvent& KeyEvent)
{
	return FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetNavigationActionFromKey(KeyEvent) : EUINavigationAction::Invalid;
}

bool IsUserFocusCause(EFocusCause Cause) { return Cause == EFocusCause::Mouse || Cause == EFocusCause::Navigation; }

// Forwards to the base widget's rule, so that both ways of asking give the same answer.
bool ShouldHoverMoveFocus(const UNorvaSettingsCoreUIUserWidget* Widget, const FPointerEvent& PointerEvent)
{
	return UNorvaSettingsCoreUIUserWidget::ShouldHoverMoveFocus(Widget, PointerEvent);
}

FText GetSpokenKeyText(const FKey& Key, ENorvaSettingsCoreGamepadFamily Family) { return NorvaSettingsCore::GetSpokenKeyName(Key, Family); }

void StyleText(UTextBlock* Text, const FNorvaSettingsCoreUIThemeView& View, ENorvaSettingsCoreUITextRole TextRole,
	ENorvaSettingsCoreUIColorRole ColorRole, float Opacity)
{
	if (!Text)
	{
		return;
	}
	// Values outside the range are pulled in, so 1.4 becomes 1.
	const float ClampedOpacity = FMath::Clamp(Opacity, 0.f, 1.f);
	// A themed text keeps the roles and follows the theme by itself.
	if (UNorvaSettingsCoreUIText* Themed = Cast<UNorvaSettingsCoreUIText>(Text))
	{
		Themed->SetRoles(TextRole, ColorRole);
		Themed->SetColorOpacity(ClampedOpacity);
		return;
	}
	const FNorvaSettingsCoreUITextStyle& Style = View.GetTextStyle(TextRole);
	Text->SetFont(View.GetFont(TextRole));
	Text->SetColorAndOpacity(FSlateColor(View.GetColorWithOpacity(ColorRole, ClampedOpacity)));
	Text->SetTextTransformPolicy(Style.Case == ENorvaSettingsCoreUITextCase::Upper ? ETextTransformPolicy::ToUpper : ETextTransformPolicy::None);
	Text->SetLineHeightPercentage(Style.LineHeight);
	Text->SetApplyLineHeightToBottomLine(false);
	// A bound delegate supplies the live colour, so it is asked before the stored value. Only a
	// fully transparent shadow loses its offset; a visible one is left alone.
	const FLinearColor Shadow = Text->ShadowColorAndOpacityDelegate.IsBound() ? Text->ShadowColorAndOpacityDelegate.Execute()
																			   : Text->GetShadowColorAndOpacity();
	if (Shadow.A <= 0.f)
	{
		Text->SetShadowOffset(FVector2D::ZeroVector);
	}
}

// Replaces the whole brush, so fill, outline and radius must all be passed on every call.
void StyleBorder(UBorder* Border, const FNorvaSettingsCoreUIThemeView& View, ENorvaSettingsCoreUIRadius Radius, const FLinearColor& Fill,
	const FLinearColor& OutlineColor, float OutlineWidth)
{
	if (!Border)
	{
		return;
	}
	Border->SetBrush(MakeThemeBoxBrush(View, Radius, Fill, OutlineColor, OutlineWidth));
	// The brush's own colours show unchanged.
	Border->SetBrushColor(FLinearColor::White);
}
} // namespace NorvaSettingsCoreUI
