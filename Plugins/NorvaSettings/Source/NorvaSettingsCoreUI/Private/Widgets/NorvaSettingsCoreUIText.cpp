/*
 * Styles a text block from a theme text role and colour role, with optional overrides for size and
 * line height. Setters store their values and call Restyle only on a real change; Restyle reads
 * all the fields again and sets the font, colour, case and line spacing together. The theme
 * binding leads to the same method between RebuildWidget and ReleaseSlateResources.
 */
#include "Widgets/NorvaSettingsCoreUIText.h"

#include "Framework/Application/SlateApplication.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"
#include "Widgets/Text/STextBlock.h"

UNorvaSettingsCoreUIText::UNorvaSettingsCoreUIText() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

TSharedRef<SWidget> UNorvaSettingsCoreUIText::RebuildWidget()
{
	TSharedRef<SWidget> Widget = Super::RebuildWidget();
	NorvaSettingsCoreUI::BindRestyle(ThemeBinding, this, &UNorvaSettingsCoreUIText::Restyle);
	return Widget;
}

void UNorvaSettingsCoreUIText::SynchronizeProperties()
{
	// The base class synchronises after Restyle, so it works with the themed font and colour.
	Restyle();
	Super::SynchronizeProperties();
}

void UNorvaSettingsCoreUIText::ReleaseSlateResources(bool bReleaseChildren)
{
	ThemeBinding.Unbind();
	Super::ReleaseSlateResources(bReleaseChildren);
}

// The single setters pass the other role unchanged, which leaves the comparison and the restyle to
// SetRoles.
void UNorvaSettingsCoreUIText::SetTextRole(ENorvaSettingsCoreUITextRole InRole) { SetRoles(InRole, ColorRole); }

void UNorvaSettingsCoreUIText::SetColorRole(ENorvaSettingsCoreUIColorRole InRole) { SetRoles(TextRole, InRole); }

void UNorvaSettingsCoreUIText::SetRoles(ENorvaSettingsCoreUITextRole InTextRole, ENorvaSettingsCoreUIColorRole InColorRole)
{
	if (InTextRole == TextRole && InColorRole == ColorRole)
	{
		return;
	}
	TextRole = InTextRole;
	ColorRole = InColorRole;
	Restyle();
}

void UNorvaSettingsCoreUIText::SetColorOpacity(float InOpacity)
{
	if (NorvaSettingsCoreUI::SetClampedIfMoved(ColorOpacity, FMath::Clamp(InOpacity, 0.f, 1.f), 1e-8f))
	{
		Restyle();
	}
}

void UNorvaSettingsCoreUIText::SetSizeOverrides(float InSize, float InLineHeight)
{
	// Both results are stored before they are tested; calling the second inside the || would skip
	// it whenever the size had changed. Negative input becomes 0, which means no override.
	const bool bSize = NorvaSettingsCoreUI::SetClampedIfMoved(SizeOverride, FMath::Max(InSize, 0.f), 1e-8f);
	const bool bLine = NorvaSettingsCoreUI::SetClampedIfMoved(LineHeightOverride, FMath::Max(InLineHeight, 0.f), 1e-8f);
	if (bSize || bLine)
	{
		Restyle();
	}
}

void UNorvaSettingsCoreUIText::Restyle()
{
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this);
	const FNorvaSettingsCoreUITextStyle& Style = View.GetTextStyle(TextRole);
	FSlateFontInfo RoleFont = View.GetFont(TextRole);
	if (SizeOverride > 0.f)
	{
		// The override is given before density scaling, so 16 at a density of 1.25 becomes 20.
		RoleFont.Size = SizeOverride * View.DensityScale;
	}
	const float LineHeight = LineHeightOverride > 0.f ? LineHeightOverride : Style.LineHeight;

	SetFont(RoleFont);
	SetColorAndOpacity(FSlateColor(View.GetColorWithOpacity(ColorRole, ColorOpacity)));
	// The case is applied through the transform policy, so the stored text keeps its own letters.
	SetTextTransformPolicy(Style.Case == ENorvaSettingsCoreUITextCase::Upper ? ETextTransformPolicy::ToUpper : ETextTransformPolicy::None);
	SetLineHeightPercentage(LineHeight);
	SetApplyLineHeightToBottomLine(false);
	SetShadowOffset(FVector2D::ZeroVector);
	// The text block exists only once the widget is built, unlike the properties set above. A line
	// height of 24 would extend the culling bounds by 6 at the bottom.
	if (MyTextBlock)
	{
		// Descenders of the last line reach below the box; keep them from being culled.
		const FMargin Extension(0.f, 0.f, 0.f, NorvaSettingsCoreUI::GetLineHeight(RoleFont, LineHeight) * 0.25f);
		MyTextBlock->SetCullingBoundsExtension(Extension);
	}
	ThemeBinding.MarkCurrent();
}
