/*
 * Draws one subtitle as rich text in a rounded box, with the speaker's name in a style of its own.
 * The setters store their values and call ApplyLineStyle, which pushes fonts, colours, wrapping,
 * text and brush to the Slate widgets. Without those widgets the values just wait until
 * RebuildWidget and SynchronizeProperties use them. Each restyle also marks the measured size as
 * stale, which tells the display to measure the line again.
 */
#include "Subtitles/NorvaSettingsSubtitleLine.h"

#include "Display/NorvaSettingsDisplay.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/UserInterfaceSettings.h"
#include "Engine/World.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Styling/CoreStyle.h"
#include "Styling/SlateStyle.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleText.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/Text/SRichTextBlock.h"

#include <cmath>

namespace
{
// Serves as the tag in MakeMarkup and as the key in the style set; the two must agree for the
// speaker's style to be found.
const FName SpeakerStyleName("Speaker");
constexpr float LineHeightPercentage = 1.2f;
/** Font size in points to Slate units. */
constexpr float PointsToUnits = 4.f / 3.f;

// The ampersand must be replaced first: the later replacements write ampersands of their own,
// which would be escaped a second time.
FString Escape(const FString& In)
{
	return In.Replace(TEXT("&"), TEXT("&amp;"), ESearchCase::CaseSensitive)
		.Replace(TEXT("\""), TEXT("&quot;"), ESearchCase::CaseSensitive)
		.Replace(TEXT("<"), TEXT("&lt;"), ESearchCase::CaseSensitive)
		.Replace(TEXT(">"), TEXT("&gt;"), ESearchCase::CaseSensitive);
}

// SetLineStyle skips its work when this returns true, so a new style field that affects drawing
// has to be compared here too.
bool SameStyle(const FNorvaSettingsSubtitleStyle& A, const FNorvaSettingsSubtitleStyle& B)
{
	return A.bEnabled == B.bEnabled && A.Size == B.Size && A.TextColor == B.TextColor && A.BoxColor == B.BoxColor && A.BoxOpacity == B.BoxOpacity
		   && A.bSpeakerNames == B.bSpeakerNames && A.bPlainFont == B.bPlainFont;
}

const UFont* ThemeFontFor(const FNorvaSettingsCoreUIThemeView& View) { return View.Theme ? View.Theme->PrimaryFont : nullptr; }
} // namespace

namespace NorvaSettingsUI
{
FNorvaSettingsSubtitleStyle GetSubtitleStyleFor(const UObject* Widget)
{
	const UWorld* World = Widget ? Widget->GetWorld() : nullptr;
	const UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	const UNorvaSettingsSubsystem* Settings = GameInstance ? UNorvaSettingsSubsystem::Get(GameInstance->GetFirstGamePlayer()) : nullptr;
	const FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	return View ? View->GetSubtitleStyle() : FNorvaSettingsSubtitleStyle();
}

FSlateFontInfo MakeSubtitleFont(const FNorvaSettingsSubtitleStyle& InStyle, float InScale, bool bBold, const UFont* FontObject)
{
	// A style or scale from anywhere (a Blueprint, the engine's scale) is drawn within the display's range.
	FNorvaSettingsSubtitleStyle Style = InStyle;
	Style.Size = NorvaSettings::ClampSubtitleSize(Style.Size);
	const float Scale = NorvaSettings::ClampSubtitleScale(InScale);
	const FName Typeface(bBold ? "Bold" : "Regular");
	const float Size = FMath::Max(1.f, Scale * Style.Size);
	FSlateFontInfo Font = !FontObject || Style.bPlainFont ? FCoreStyle::GetDefaultFontStyle(Typeface, Size) : FSlateFontInfo(FontObject, Size, Typeface);
	Font.OutlineSettings = FFontOutlineSettings();
	const int32 Base = NorvaSettings::GetSubtitleOutlineSize(Style.Size * 1.28);
	// Rounds Base * Scale to the nearest whole number with halves going up, by rounding twice the
	// value and halving it. Base 2 at scale 1.25 gives 5.5, then 6, then 3; at scale 1.2 it gives
	// 5.3, then 5, then 2.
	const int32 Doubled = int32(std::rint(Base * 2.0 * Scale + 0.5));
	Font.OutlineSettings.OutlineSize = FMath::Max(1, Doubled / 2);
	// The outline takes the box colour at full alpha, so the text keeps its edge even when the box
	// is transparent.
	Font.OutlineSettings.OutlineColor = FLinearColor(Style.BoxColor.R, Style.BoxColor.G, Style.BoxColor.B, 1.f);
	return Font;
}

// Returns what is left to apply after the engine's own scale: configured 1.5 over engine 1.0 gives
// 1.5, and over 1.5 gives 1. An engine scale of 0 or less gives 1, which avoids the division.
float GetSubtitleScale()
{
	const float Engine = GetDefault<UUserInterfaceSettings>()->ApplicationScale;
	return Engine > 0.f ? NorvaSettings::GetConfiguredApplicationScale() / Engine : 1.f;
}
} // namespace NorvaSettingsUI

UNorvaSettingsSubtitleLine::UNorvaSettingsSubtitleLine() { SetVisibility(ESlateVisibility::HitTestInvisible); }

UNorvaSettingsSubtitleLine::~UNorvaSettingsSubtitleLine() { ReleaseLineWidgets(); }

FString UNorvaSettingsSubtitleLine::MakeMarkup(const FText& InSpeaker, const FText& InText, const FNorvaSettingsSubtitleStyle& InStyle)
{
	const FString Body = Escape(InText.ToString());
	// A speaker of nothing but spaces counts as none.
	if (!InStyle.bSpeakerNames || InSpeaker.ToString().TrimStartAndEnd().IsEmpty())
	{
		return Body;
	}
	const FString Lead = NorvaSettings::FormatSpeakerLead(FText::FromString(Escape(InSpeaker.ToString()))).ToString();
	return FString::Printf(TEXT("<%s>%s</>%s"), *SpeakerStyleName.ToString(), *Lead, *Body);
}

void UNorvaSettingsSubtitleLine::SetLineStyle(const FNorvaSettingsSubtitleStyle& InStyle, float InScale)
{
	const float NewScale = NorvaSettings::ClampSubtitleScale(InScale);
	FNorvaSettingsSubtitleStyle NewStyle = InStyle;
	NewStyle.Size = NorvaSettings::ClampSubtitleSize(NewStyle.Size);
	// Clamped values are compared, so an outside size that clamps to the current one causes no
	// restyle. Without a text widget the values are stored anyway.
	if (SameStyle(NewStyle, Style) && NewScale == Scale && RichText)
	{
		return;
	}
	Style = NewStyle;
	Scale = NewScale;
	ApplyLineStyle();
}

void UNorvaSettingsSubtitleLine::SetLineContent(const FText& InSpeaker, const FText& InText, const FLinearColor& InSpeakerColor)
{
	// Letter case counts: a replacing cue that only changes case must show.
	if (InSpeaker.ToString().Equals(Speaker.ToString(), ESearchCase::CaseSensitive) && InText.ToString().Equals(Text.ToString(), ESearchCase::CaseSensitive)
		&& InSpeakerColor == SpeakerColor && RichText)
	{
		return;
	}
	Speaker = InSpeaker;
	Text = InText;
	SpeakerColor = InSpeakerColor;
	ApplyLineStyle();
}

// Changes only the box around the border and leaves the measured size valid, so the display can
// call it on every layout without a new prepass. A zero side is left unset, which lets the box fit
// its content.
void UNorvaSettingsSubtitleLine::SetMinimumSize(const FVector2D& InSize)
{
	const FVector2D Size(FMath::Max(0.0, InSize.X), FMath::Max(0.0, InSize.Y));
	if (FMath::Abs(Size.X - MinimumSize.X) <= 0.001 && FMath::Abs(Size.Y - MinimumSize.Y) <= 0.001 && BoxWidget)
	{
		return;
	}
	MinimumSize = Size;
	if (BoxWidget)
	{
		BoxWidget->SetMinDesiredWidth(Size.X > 0.0 ? FOptionalSize(float(Size.X)) : FOptionalSize());
		BoxWidget->SetMinDesiredHeight(Size.Y > 0.0 ? FOptionalSize(float(Size.Y)) : FOptionalSize());
	}
}

void UNorvaSettingsSubtitleLine::ApplyLineStyle()
{
	ThemeBinding.MarkCurrent();
	// No layout scale equals -1, as UpdateLineSizes uses at least 0.01, so the next layout
	// measures again.
	MeasuredScale = -1.f;
	if (!RichText || !StyleSet || !BorderWidget)
	{
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this);
	const UFont* FontObject = ThemeFontFor(View);
	FTextBlockStyle TextStyle;
	TextStyle.SetFont(NorvaSettingsUI::MakeSubtitleFont(Style, Scale, false, FontObject));
	TextStyle.SetColorAndOpacity(FSlateColor(FLinearColor(Style.TextColor.R, Style.TextColor.G, Style.TextColor.B, 1.f)));
	FTextBlockStyle SpeakerStyle;
	SpeakerStyle.SetFont(NorvaSettingsUI::MakeSubtitleFont(Style, Scale, true, FontObject));
	SpeakerStyle.SetColorAndOpacity(FSlateColor(NorvaSettings::AdjustSpeakerColor(SpeakerColor, Style, Style.BoxOpacity)));
	// The speaker style must be in the set before the text is applied, because the markup refers
	// to it by name.
	StyleSet->Set(SpeakerStyleName, SpeakerStyle);

	const float Px = Style.Size * Scale * PointsToUnits;
	// Wraps at 20 font heights, or earlier if the width less the side padding is smaller. Size 24
	// at scale 1 gives Px 32 and a limit of 640; a WrapWidth of 400 gives 400 - 25.6 = 374.4. The
	// 0.4 must match the border padding below.
	const float Wrap = WrapWidth > 0.f ? FMath::Min(WrapWidth - 2.f * 0.4f * Px, 20.f * Px) : 20.f * Px;
	RichText->SetTextStyle(TextStyle);
	RichText->SetDecoratorStyleSet(StyleSet.Get());
	RichText->SetLineHeightPercentage(LineHeightPercentage);
	RichText->SetWrapTextAt(FMath::Max(Px, Wrap));
	RichText->SetText(FText::FromString(MakeMarkup(Speaker, Text, Style)));
	RichText->Refresh();

	const float Opacity = FMath::Clamp(Style.BoxOpacity, 0.f, 1.f);
	if (Opacity > 0.f)
	{
		BoxBrush = FSlateRoundedBoxBrush(FLinearColor(Style.BoxColor.R, Style.BoxColor.G, Style.BoxColor.B, Opacity), View.GetShape().RadiusSmall * Scale);
	}
	else
	{
		BoxBrush = FSlateNoResource();
	}
	// The border keeps a pointer to the brush, which is why BoxBrush is a member and not a local.
	BorderWidget->SetBorderImage(&BoxBrush);
	BorderWidget->SetPadding(FMargin(0.4f * Px, 0.15f * Px));
}

TSharedRef<SWidget> UNorvaSettingsSubtitleLine::RebuildWidget()
{
	StyleSet = MakeShared<FSlateStyleSet>(FName("NorvaSettingsSubtitleLine"));
	BoxBrush = FSlateNoResource();
	// Only the text and minimum size are set here; SynchronizeProperties follows and applies the
	// rest. When the minimum size exceeds the text, the text sits centred at the bottom of the
	// box.
	BoxWidget = SNew(SBox)
		.MinDesiredWidth(MinimumSize.X > 0.0 ? FOptionalSize(float(MinimumSize.X)) : FOptionalSize())
		.MinDesiredHeight(MinimumSize.Y > 0.0 ? FOptionalSize(float(MinimumSize.Y)) : FOptionalSize())
		[SAssignNew(BorderWidget, SBorder).HAlign(HAlign_Center).VAlign(VAlign_Bottom).BorderImage(&BoxBrush)
			[SAssignNew(RichText, SRichTextBlock)
				.Text(FText::FromString(MakeMarkup(Speaker, Text, Style)))
				.DecoratorStyleSet(StyleSet.Get())
				.ApplyLineHeightToBottomLine(false)
				.Justification(ETextJustify::Center)]];
	TWeakObjectPtr<UNorvaSettingsSubtitleLine> WeakThis(this);
	ThemeBinding.Bind([WeakThis] {
		if (UNorvaSettingsSubtitleLine* Self = WeakThis.Get())
		{
			Self->ApplyLineStyle();
		}
	});
	return BoxWidget.ToSharedRef();
}

void UNorvaSettingsSubtitleLine::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	ApplyLineStyle();
}

void UNorvaSettingsSubtitleLine::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	ReleaseLineWidgets();
}

// The style set goes last, since the text block only holds a plain pointer to it.
void UNorvaSettingsSubtitleLine::ReleaseLineWidgets()
{
	ThemeBinding.Unbind();
	RichText.Reset();
	BorderWidget.Reset();
	BoxWidget.Reset();
	StyleSet.Reset();
}
