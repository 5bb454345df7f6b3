/*
 * Supplies widgets with themed colours, fonts, brushes, glyph labels and enter and exit
 * animations. The getters and brush makers that take no widget read a view made by the theme
 * subsystem, while the animations resolve the view for the widget they move. The exit animation
 * shares a small callback object with its tween, so the caller's follow-up runs at most once, even
 * if the widget disappears during the fade.
 */
#include "Theme/NorvaSettingsCoreUIThemeLibrary.h"

#include "Fonts/FontMeasure.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/StringUtils.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Rendering/SlateRenderer.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

namespace
{
/** A rounded (or fully rounded) box, or the brush that draws nothing when neither fill nor outline shows. */
FSlateBrush MakeRoundedBrush(const FLinearColor& Fill, const FLinearColor& OutlineColor, float OutlineWidth, bool bPill, float Radius)
{
	const float Width = FMath::Max(OutlineWidth, 0.f);
	// An outline needs both alpha and width to show, so a transparent fill with a visible outline
	// still gets a real brush.
	if (Fill.A <= 0.f && (OutlineColor.A <= 0.f || Width <= 0.f))
	{
		return FSlateNoResource();
	}
	FSlateRoundedBoxBrush Brush(Fill, FMath::Max(Radius, 0.f), OutlineColor, Width);
	if (bPill)
	{
		// Slate takes the corner radius from half the height in this mode, which is why pill
		// callers pass a radius of 0.
		Brush.OutlineSettings.RoundingType = ESlateBrushRoundingType::HalfHeightRadius;
	}
	return Brush;
}

/** The Unicode White_Space characters: nothing a font must draw. */
bool IsWhiteSpace(uint32 CodePoint)
{
	return (CodePoint >= 0x09 && CodePoint <= 0x0D) || CodePoint == 0x20 || CodePoint == 0x85 || CodePoint == 0xA0 || CodePoint == 0x1680
		|| (CodePoint >= 0x2000 && CodePoint <= 0x200A) || CodePoint == 0x2028 || CodePoint == 0x2029 || CodePoint == 0x202F
		|| CodePoint == 0x205F || CodePoint == 0x3000;
}

ENorvaSettingsCoreUIGlyphFamily GlyphFamilyOf(const FKey& Key, ENorvaSettingsCoreGamepadFamily Family)
{
	// Keyboard and mouse keys ignore the gamepad family, so their overrides match whichever pad is
	// in use.
	if (!Key.IsGamepadKey())
	{
		return ENorvaSettingsCoreUIGlyphFamily::KeyboardMouse;
	}
	switch (Family)
	{
	case ENorvaSettingsCoreGamepadFamily::Xbox:
		return ENorvaSettingsCoreUIGlyphFamily::Xbox;
	case ENorvaSettingsCoreGamepadFamily::PlayStation:
		return ENorvaSettingsCoreUIGlyphFamily::PlayStation;
	case ENorvaSettingsCoreGamepadFamily::Nintendo:
		return ENorvaSettingsCoreUIGlyphFamily::Nintendo;
	default:
		return ENorvaSettingsCoreUIGlyphFamily::Generic;
	}
}

/** An opacity fade in and a rise from Offset, both timed by the widget's theme. */
void PlayEnterFrom(UWidget* Widget, float Offset)
{
	if (!Widget)
	{
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Widget);
	const FNorvaSettingsCoreUIMotion& Motion = View.GetMotion();
	FNorvaSettingsCoreUITweens::TweenOpacity(Widget, 0.f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
	// The offset scales with density: 16 at a scale of 1.25 starts 20 units away.
	FNorvaSettingsCoreUITweens::TweenTranslation(
		Widget, FVector2D(0.0, Offset * View.DensityScale), FVector2D(0.0, 0.0), Motion.DurationStandard, Motion.EaseEnter);
}
} // namespace

float UNorvaSettingsCoreUIThemeLibrary::GetMotionScale()
{
	const UNorvaSettingsCoreUIThemeSubsystem* Subsystem = UNorvaSettingsCoreUIThemeSubsystem::Get();
	// Without a subsystem, motion runs at its normal scale of 1.
	return Subsystem ? Subsystem->GetMotionScale() : 1.f;
}

FLinearColor UNorvaSettingsCoreUIThemeLibrary::GetThemeColor(ENorvaSettingsCoreUIColorRole Role)
{
	return UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView().GetColor(Role);
}

FSlateFontInfo UNorvaSettingsCoreUIThemeLibrary::GetThemeFont(ENorvaSettingsCoreUITextRole Role)
{
	return UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView().GetFont(Role);
}

UNorvaSettingsCoreUIThemeListenerExtension* UNorvaSettingsCoreUIThemeLibrary::ListenToTheme(UUserWidget* Widget)
{
	if (!Widget)
	{
		return nullptr;
	}
	// Asking twice returns the extension already on the widget, so handlers bound by different
	// callers share one listener.
	if (UNorvaSettingsCoreUIThemeListenerExtension* Existing = Widget->GetExtension<UNorvaSettingsCoreUIThemeListenerExtension>())
	{
		return Existing;
	}
	return Widget->AddExtension<UNorvaSettingsCoreUIThemeListenerExtension>();
}

FSlateBrush UNorvaSettingsCoreUIThemeLibrary::MakeSurfaceBrush(ENorvaSettingsCoreUIColorRole Surface, ENorvaSettingsCoreUIRadius Radius, bool bOutline)
{
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView();
	// High contrast always outlines surfaces, and more strongly.
	const bool bOutlined = bOutline || View.bHighContrast;
	const FLinearColor OutlineColor = bOutlined ? View.GetColor(ENorvaSettingsCoreUIColorRole::Outline) : FLinearColor::Transparent;
	// High contrast uses a fixed width of 2, even when the caller asked for no outline or the
	// theme's hairline is thinner.
	const float OutlineWidth = !bOutlined ? 0.f : View.bHighContrast ? 2.f : View.GetShape().HairlineWidth;
	const bool bPill = Radius == ENorvaSettingsCoreUIRadius::Pill;
	return MakeRoundedBrush(View.GetColor(Surface), OutlineColor, OutlineWidth, bPill, bPill ? 0.f : View.GetRadius(Radius));
}

namespace NorvaSettingsCoreUI
{
FSlateBrush MakePillBrush(const FLinearColor& Fill, const FLinearColor& OutlineColor, float OutlineWidth)
{
	return MakeRoundedBrush(Fill, OutlineColor, OutlineWidth, true, 0.f);
}

bool CanFontShowText(const FText& Text, ENorvaSettingsCoreUITextRole Role)
{
	const FSlateFontInfo Font = UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView().GetFont(Role);
	// When there is no Slate application, font or renderer to ask, the text counts as showable.
	// IsInitialized must come first, because Get needs a running application.
	if (!FSlateApplication::IsInitialized() || !Font.HasValidFont() || !FSlateApplication::Get().GetRenderer())
	{
		return true;
	}
	const FSlateFontCache& FontCache = *FSlateApplication::Get().GetRenderer()->GetFontCache();
	const FString String = Text.ToString();
	size_t Length = 0;
	// DecodeCodePointAt sets Length to the units it read, so a surrogate pair is stepped over as
	// one character. The minimum of 1 keeps the loop moving if Length is 0.
	for (size_t Offset = 0; Offset < size_t(String.Len()); Offset += FMath::Max<size_t>(Length, 1))
	{
		const uint32 CodePoint = uint32(StringUtils::DecodeCodePointAt(String, Offset, Length));
		if (CodePoint > 0xFFFF || !IsWhiteSpace(CodePoint))
		{
			float Scaling = 1.f;
			// Looked up for each character, since different characters of one text can be served
			// by different font data.
			const FFontData& FontData = FontCache.GetFontDataForCodepoint(Font, CodePoint, Scaling);
			if (!FontCache.CanLoadCodepoint(FontData, CodePoint))
			{
				return false;
			}
		}
	}
	return true;
}

FText FindGlyphOverrideLabel(const FKey& Key, ENorvaSettingsCoreGamepadFamily Family, const UNorvaSettingsCoreUITheme* Theme)
{
	if (!Theme)
	{
		return FText::GetEmpty();
	}
	const ENorvaSettingsCoreUIGlyphFamily GlyphFamily = GlyphFamilyOf(Key, Family);
	// The first matching entry wins. An override with an empty label looks the same to the caller
	// as no override.
	for (const FNorvaSettingsCoreUIGlyphOverride& Override : Theme->GlyphOverrides)
	{
		if (Override.Family == GlyphFamily && Override.Key == Key)
		{
			return Override.Label;
		}
	}
	return FText::GetEmpty();
}

// Slate's Y axis grows downward, so a positive offset starts the widget below its resting place
// and a negative one above it.
void PlayEnterFromBelow(UWidget* Widget) { PlayEnterFrom(Widget, 16.f); }

void PlayEnterFromAbove(UWidget* Widget) { PlayEnterFrom(Widget, -16.f); }

namespace
{
/** Runs the exit's callback once: at the end of the fade, or when the tween is dropped because its widget went. */
struct FExitCallback
{
	TWeakObjectPtr<UWidget> Widget;
	TFunction<void()> Callback;

	void Run()
	{
		if (Callback)
		{
			// The callback is moved out and cleared before it is called, so a nested Run or the
			// later destructor finds nothing left to run.
			const TFunction<void()> Once = MoveTemp(Callback);
			Callback = nullptr;
			Once();
		}
	}
	~FExitCallback()
	{
		// A fade stopped or replaced on a live widget did not exit it; one whose widget is gone did.
		if (!Widget.IsValid())
		{
			Run();
		}
	}
};
} // namespace

void PlayExitThen(UWidget* Widget, TFunction<void()> Callback)
{
	// With no widget there is nothing to fade, so the callback runs at once, before this function
	// returns.
	if (!Widget)
	{
		if (Callback)
		{
			Callback();
		}
		return;
	}
	const FNorvaSettingsCoreUIMotion& Motion = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Widget).GetMotion();
	const float StartOpacity = Widget->GetRenderOpacity();
	// The tween's lambda holds a reference to this object. When the tween drops the lambda, the
	// last reference goes and the destructor decides whether the callback is still due.
	const TSharedRef<FExitCallback> Exit = MakeShared<FExitCallback>();
	Exit->Widget = Widget;
	Exit->Callback = MoveTemp(Callback);
	FNorvaSettingsCoreUITweens::Play(Widget, FName("ToastLeave"), ENorvaSettingsCoreUITweenKind::Fade, Motion.DurationStandard * 0.7f, Motion.EaseExit,
		[Exit, StartOpacity](float Progress) {
			if (UWidget* Target = Exit->Widget.Get())
			{
				// Fades from the opacity the widget had at the start, so a half-finished entrance
				// does not jump: from 0.8, progress 0.5 gives 0.4.
				Target->SetRenderOpacity(StartOpacity - StartOpacity * Progress);
			}
			if (Progress >= 1.f)
			{
				Exit->Run();
			}
		});
}
} // namespace NorvaSettingsCoreUI
