/*
 * Shows one input key as a key cap, turning the key, its family and a few state flags into a style
 * for the Slate widget in MyGlyph. Setters, property synchronisation, theme changes and keyboard
 * layout changes all end in RefreshGlyph(), which works the style out anew from the current theme.
 * It also stores ResolvedGlyph, which NeedsOutline() and GetGlyphWidth() read, so those two
 * reflect the last refresh. The theme binding and the layout listener are made in RebuildWidget()
 * and dropped on release or destruction.
 */
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"

#include "Glyphs/SNorvaSettingsCoreUIGlyph.h"
#include "NorvaSettingsCoreKeyboardLayout.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeColors.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

using ERole = ENorvaSettingsCoreUIColorRole;

// Repeats the cleanup for an object destroyed without ReleaseSlateResources(). After a release,
// RemoveLayoutListener() finds its handle reset and does nothing.
UNorvaSettingsCoreUIGlyph::~UNorvaSettingsCoreUIGlyph()
{
	ThemeBinding.Unbind();
	RemoveLayoutListener();
}

TSharedRef<SWidget> UNorvaSettingsCoreUIGlyph::RebuildWidget()
{
	MyGlyph = SNew(SNorvaSettingsCoreUIGlyph);
	NorvaSettingsCoreUI::BindRestyle(ThemeBinding, this, &UNorvaSettingsCoreUIGlyph::RefreshGlyph);
	// A rebuild may come without a release in between; the check keeps it to one listener.
	if (!KeyboardLayoutHandle.IsValid())
	{
		// A key's printed name changes with the layout; a controller's does not.
		TWeakObjectPtr<UNorvaSettingsCoreUIGlyph> WeakThis(this);
		// The lambda holds a weak pointer, so it neither keeps the widget alive nor touches one
		// that is gone.
		KeyboardLayoutHandle = NorvaSettingsCore::AddKeyboardLayoutListener(FSimpleDelegate::CreateLambda([WeakThis] {
			UNorvaSettingsCoreUIGlyph* Glyph = WeakThis.Get();
			if (Glyph && Glyph->Key.IsValid() && !Glyph->Key.IsGamepadKey())
			{
				Glyph->RefreshGlyph();
			}
		}));
	}
	return MyGlyph.ToSharedRef();
}

void UNorvaSettingsCoreUIGlyph::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	RefreshGlyph();
}

void UNorvaSettingsCoreUIGlyph::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	ThemeBinding.Unbind();
	RemoveLayoutListener();
	MyGlyph.Reset();
}

void UNorvaSettingsCoreUIGlyph::RemoveLayoutListener()
{
	if (KeyboardLayoutHandle.IsValid())
	{
		NorvaSettingsCore::RemoveKeyboardLayoutListener(KeyboardLayoutHandle);
		KeyboardLayoutHandle.Reset();
	}
}

void UNorvaSettingsCoreUIGlyph::SetKey(FKey InKey, ENorvaSettingsCoreUIGlyphFamily InFamily)
{
	if (Key == InKey && Family == InFamily)
	{
		return;
	}
	Key = InKey;
	Family = InFamily;
	RefreshGlyph();
}

void UNorvaSettingsCoreUIGlyph::SetKeyForGamepad(const FKey& InKey, ENorvaSettingsCoreGamepadFamily InFamily)
{
	SetKey(InKey, NorvaSettingsCoreUI::ToGlyphFamily(InFamily));
}

void UNorvaSettingsCoreUIGlyph::SetDimmed(bool bInDimmed)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bDimmed, bInDimmed))
	{
		RefreshGlyph();
	}
}

void UNorvaSettingsCoreUIGlyph::SetOutlined(bool bInOutlined)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bOutlined, bInOutlined))
	{
		RefreshGlyph();
	}
}

void UNorvaSettingsCoreUIGlyph::SetPicked(bool bInPicked)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bPicked, bInPicked))
	{
		RefreshGlyph();
	}
}

void UNorvaSettingsCoreUIGlyph::SetLabelOverride(const FText& InLabel)
{
	// IdenticalTo() compares the identity of the texts and not their characters, so two empty
	// texts are treated as equal separately.
	if (LabelOverride.IdenticalTo(InLabel) || (LabelOverride.IsEmpty() && InLabel.IsEmpty()))
	{
		return;
	}
	LabelOverride = InLabel;
	RefreshGlyph();
}

// The order of the tests decides. High contrast outlines even a picked cap; otherwise the accent
// fill of a picked cap is enough. A dimmed cap without an image has a transparent fill, so the
// outline is all that shows its shape.
bool UNorvaSettingsCoreUIGlyph::NeedsOutline(const FNorvaSettingsCoreUIThemeView& View) const
{
	if (View.bHighContrast)
	{
		return true;
	}
	if (bPicked)
	{
		return false;
	}
	if (bDimmed && !ResolvedGlyph.ShowsImage())
	{
		return true;
	}
	// A ratio of 1 means equal colours. At 1.05 the cap would melt into the surface and gets an
	// outline; at 1.5 it does not.
	return bOutlined
		|| NorvaSettingsCoreUI::ContrastRatioOver(View.GetColor(ERole::KeyCap), View.GetColor(ERole::Surface), FLinearColor::Black) < 1.1;
}

float UNorvaSettingsCoreUIGlyph::GetGlyphWidth(const FNorvaSettingsCoreUIThemeView& View) const
{
	const float D = View.DensityScale;
	const float Height = View.GetSizes().GlyphHeight * D;
	// An unset key takes no width at all, not even that of an empty cap.
	if (!Key.IsValid())
	{
		return 0.f;
	}
	if (ResolvedGlyph.ShowsImage() || ResolvedGlyph.IsRound())
	{
		return Height;
	}
	const float LabelWidth = ResolvedGlyph.Icon != ENorvaSettingsCoreUIIcon::None
		? 20.f * D
		: NorvaSettingsCoreUI::MeasureTextWidth(ResolvedGlyph.Label, View.GetFont(ENorvaSettingsCoreUITextRole::KeyCap));
	// The first 20 is the padding of 10 on both sides set in RefreshGlyph(). At scale 1 a label 30
	// wide gives 50; a label 8 wide gives 28, which a height of 32 raises to 32, so a cap is never
	// narrower than it is tall.
	return FMath::Max(20.f * D + LabelWidth, Height);
}

void UNorvaSettingsCoreUIGlyph::RefreshGlyph()
{
	ThemeBinding.MarkCurrent();
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this);
	ResolvedGlyph = NorvaSettingsCoreUI::ResolveGlyph(Key, Family, View.Theme);
	const bool bImage = ResolvedGlyph.ShowsImage();
	// An image from the theme wins over the label override. Otherwise the icon is cleared too,
	// because GetGlyphWidth() looks at the icon before the label.
	if (!LabelOverride.IsEmpty() && !bImage)
	{
		ResolvedGlyph.Label = LabelOverride;
		ResolvedGlyph.Icon = ENorvaSettingsCoreUIIcon::None;
	}
	// Only images fade as a whole; a dimmed label or icon is shown through its fill, text colour
	// and outline below.
	SetRenderOpacity(bDimmed && bImage ? 0.5f : 1.f);
	// Without a Slate widget there is nothing to style, but ResolvedGlyph is already up to date
	// for GetGlyphWidth().
	if (!MyGlyph)
	{
		return;
	}
	const float D = View.DensityScale;
	const UNorvaSettingsCoreUITheme* Theme = View.Theme ? View.Theme : GetDefault<UNorvaSettingsCoreUITheme>();
	Style.Glyph = ResolvedGlyph;
	Style.Font = View.GetFont(ENorvaSettingsCoreUITextRole::KeyCap);
	// Picked comes before dimmed here and in the text colour, so a cap that is both looks picked.
	Style.Fill = bPicked ? View.GetColor(ERole::Accent)
		: (!bDimmed || bImage) ? View.GetColor(ERole::KeyCap)
							   : FLinearColor::Transparent;
	if (bPicked)
	{
		Style.TextColor = View.GetColor(ERole::OnAccent);
	}
	else if (bDimmed)
	{
		Style.TextColor = View.GetColor(ERole::TextDisabled);
	}
	else
	{
		// A face button's colour only where it stays readable on the cap.
		const bool bTint = !View.bHighContrast && Theme->bGlyphTints && ResolvedGlyph.Tint.A > 0.f
			&& NorvaSettingsCoreUI::GetKeyCapContrast(Theme, ResolvedGlyph.Tint) >= 3.0;
		Style.TextColor = bTint ? ResolvedGlyph.Tint : View.GetColor(ERole::KeyCapText);
	}
	if (NeedsOutline(View))
	{
		// A picked cap gets here only in high contrast, and then takes the strong outline even
		// when dimmed.
		Style.OutlineColor = View.GetColor(bDimmed && !bPicked && !bImage ? ERole::TextDisabled : ERole::OutlineStrong);
		Style.OutlineWidth = View.GetShape().ControlOutlineWidth;
	}
	else
	{
		Style.OutlineColor = FLinearColor::Transparent;
		Style.OutlineWidth = 0.f;
	}
	Style.Height = View.GetSizes().GlyphHeight * D;
	Style.CornerRadius = View.GetRadius(ENorvaSettingsCoreUIRadius::Small);
	Style.HorizontalPadding = 10.f * D;
	Style.IconSize = 20.f * D;
	MyGlyph->SetGlyphStyle(Style);
}
