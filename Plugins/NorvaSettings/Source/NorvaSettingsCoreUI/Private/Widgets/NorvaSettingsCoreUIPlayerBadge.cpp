/*
 * Paints a player's number as a short label such as "P2" on a box in that player's colour.
 * SetupPaint measures the label once, derives the desired size from it and copies everything into
 * the paint lambda, which centres the text in whatever space the badge gets.
 */
#include "Widgets/NorvaSettingsCoreUIPlayerBadge.h"

#include "Fonts/FontMeasure.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/StringUtils.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "Theme/NorvaSettingsCoreUITheme.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUIPlayerBadge"

// Numbers start at 1, which keeps the colour index in SetupPaint from going negative.
void UNorvaSettingsCoreUIPlayerBadge::SetPlayerNumber(int32 Number) { SetAndRefresh(PlayerNumber, FMath::Max(Number, 1)); }

void UNorvaSettingsCoreUIPlayerBadge::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const UNorvaSettingsCoreUITheme& Theme = View.Theme ? *View.Theme : *GetDefault<UNorvaSettingsCoreUITheme>();
	// Colours repeat when players outnumber them: with 4 colours, player 5 gets index 4 % 4 = 0.
	// The check for an empty list also prevents a division by zero.
	const FLinearColor Fill = Theme.PlayerColors.Num() > 0 ? Theme.PlayerColors[(PlayerNumber - 1) % Theme.PlayerColors.Num()]
														   : View.GetColor(ENorvaSettingsCoreUIColorRole::Accent);
	const FLinearColor TextColor = Theme.PlayerBadgeText;
	FSlateFontInfo Font = View.GetFont(ENorvaSettingsCoreUITextRole::Caption);
	Font.TypefaceFontName = FName("Bold");
	const FString Label = FText::Format(LOCTEXT("PlayerBadge", "P{0}"), FText::AsNumber(PlayerNumber)).ToString();

	FVector2D TextSize;
	const FSlateRenderer* Renderer = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetRenderer() : nullptr;
	if (Renderer)
	{
		// Measured at scale 1 because the size is used in local units; the geometry scales it when
		// painting.
		TextSize = Renderer->GetFontMeasureService()->Measure(Label, Font, 1.f);
	}
	else
	{
		// Without a renderer, an estimate from the size in points.
		const double Characters = double(StringUtils::CodePointCount(*Label));
		// "P1" at size 12 comes to about 2 * 12 * 1.333 * 0.6 = 19.2 wide and 12 * 1.333 * 1.17 =
		// 18.7 high.
		TextSize = FVector2D(Characters * Font.Size * 1.3333334 * 0.6, Font.Size * 1.3333334 * 1.17);
	}
	const float D = View.DensityScale;
	// Leaves 10 units on each side of the text and never gets narrower than it is high. At density
	// 1 a text 19 wide gives 39, and one 7 wide gives 28.
	InCanvas.SetDesiredSize(FVector2D(FMath::Max(20.0 * D + TextSize.X, 28.0 * D), 28.0 * D));
	InCanvas.SetOnPaint([Fill, TextColor, Font, Label, TextSize](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
							const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor& Tint = Style.GetColorAndOpacityTint();
		NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(), Fill, 0.f, false, Tint, Effects);
		const FVector2D At = (Geometry.GetLocalSize() - TextSize) / 2.0;
		FSlateDrawElement::MakeText(Elements, Layer + 1, Geometry.ToPaintGeometry(At, TextSize), Label, Font, Effects, TextColor * Tint);
	});
}

#undef LOCTEXT_NAMESPACE
