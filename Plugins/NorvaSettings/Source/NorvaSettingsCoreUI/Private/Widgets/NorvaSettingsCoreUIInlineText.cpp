/*
 * Shows a bold lead and a muted body as one wrapping paragraph of rich text. The two texts are
 * escaped and joined into markup whose tag names a style, and Restyle fills the style set in which
 * that tag is looked up. Restyle also turns the line limit into a maximum height on the
 * surrounding box. The text block is given a raw pointer to the style set, so the set has to live
 * as long as the text.
 */
#include "Widgets/NorvaSettingsCoreUIInlineText.h"

#include "Styling/SlateStyle.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/Text/SRichTextBlock.h"

namespace
{
const FName TitleStyle("Title");

FString EscapeMarkup(const FString& Text)
{
	// The ampersand has to go first. Replaced last, it would also hit the entities made below and
	// turn "&lt;" into "&amp;lt;".
	FString Out = Text.Replace(TEXT("&"), TEXT("&amp;"));
	Out = Out.Replace(TEXT("\""), TEXT("&quot;"));
	Out = Out.Replace(TEXT("<"), TEXT("&lt;"));
	return Out.Replace(TEXT(">"), TEXT("&gt;"));
}
} // namespace

UNorvaSettingsCoreUIInlineText::UNorvaSettingsCoreUIInlineText() { Visibility = ESlateVisibility::HitTestInvisible; }

// A lead "Note" and a body "Saved" give "<Title>Note</> Saved". An empty part is left out together
// with the space between them, and two empty texts give an empty string.
FString UNorvaSettingsCoreUIInlineText::MakeInlineMarkup(const FText& Lead, const FText& Body)
{
	const FString EscapedLead = EscapeMarkup(Lead.ToString());
	const FString EscapedBody = EscapeMarkup(Body.ToString());
	if (EscapedLead.IsEmpty())
	{
		return EscapedBody;
	}
	if (EscapedBody.IsEmpty())
	{
		return FString::Printf(TEXT("<%s>%s</>"), *TitleStyle.ToString(), *EscapedLead);
	}
	return FString::Printf(TEXT("<%s>%s</> %s"), *TitleStyle.ToString(), *EscapedLead, *EscapedBody);
}

TSharedRef<SWidget> UNorvaSettingsCoreUIInlineText::RebuildWidget()
{
	// The set starts empty; the Title style is added when Restyle runs.
	StyleSet = MakeShared<FSlateStyleSet>(FName("NorvaSettingsCoreUIInlineText"));
	MyRichText = SNew(SRichTextBlock)
		.AutoWrapText(true)
		.ApplyLineHeightToBottomLine(false)
		.DecoratorStyleSet(StyleSet.Get())
		.Text(FText::FromString(MakeInlineMarkup(LeadText, BodyText)));
	MyBox = SNew(SBox)[MyRichText.ToSharedRef()];
	NorvaSettingsCoreUI::BindRestyle(ThemeBinding, this, &UNorvaSettingsCoreUIInlineText::Restyle);
	return MyBox.ToSharedRef();
}

void UNorvaSettingsCoreUIInlineText::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	Restyle();
}

void UNorvaSettingsCoreUIInlineText::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	ThemeBinding.Unbind();
	// The text and its box are let go before the style set they depend on.
	MyRichText.Reset();
	MyBox.Reset();
	StyleSet.Reset();
}

void UNorvaSettingsCoreUIInlineText::SetTexts(const FText& InLeadText, const FText& InBodyText)
{
	LeadText = InLeadText;
	BodyText = InBodyText;
	if (MyRichText)
	{
		// Without a text block the texts are only stored, and RebuildWidget reads them when it
		// builds one.
		MyRichText->SetText(FText::FromString(MakeInlineMarkup(LeadText, BodyText)));
	}
}

void UNorvaSettingsCoreUIInlineText::SetMaxLines(int32 InMaxLines)
{
	// Negative limits become 0, which means no limit.
	if (NorvaSettingsCoreUI::SetIfChanged(MaxLines, FMath::Max(0, InMaxLines)))
	{
		Restyle();
	}
}

void UNorvaSettingsCoreUIInlineText::Restyle()
{
	ThemeBinding.MarkCurrent();
	// SetMaxLines can lead here before the widget is built. The stored limit is then applied by a
	// later Restyle.
	if (!MyRichText || !StyleSet)
	{
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this, ENorvaSettingsCoreUIDensity::Auto);
	const FSlateFontInfo BodyFont = View.GetFont(ENorvaSettingsCoreUITextRole::Body);
	const float LineHeight = View.GetTextStyle(ENorvaSettingsCoreUITextRole::Body).LineHeight;
	const FTextBlockStyle Default = FTextBlockStyle().SetFont(BodyFont).SetColorAndOpacity(View.GetColor(ENorvaSettingsCoreUIColorRole::TextMuted));
	FSlateFontInfo TitleFont = BodyFont;
	// Only the typeface differs from the body font, so lead and body keep the same size.
	TitleFont.TypefaceFontName = FName("Bold");
	StyleSet->Set(TitleStyle, FTextBlockStyle().SetFont(TitleFont).SetColorAndOpacity(View.GetColor(ENorvaSettingsCoreUIColorRole::Text)));

	// Leaves a quarter of a line free below the text, for example 5 units for a line height of 20.
	const FMargin Margin(0.f, 0.f, 0.f, 0.25f * NorvaSettingsCoreUI::GetLineHeight(BodyFont, LineHeight));
	if (!(MyRichText->GetMargin() == Margin))
	{
		MyRichText->SetMargin(Margin);
	}
	MyRichText->SetTextStyle(Default);
	MyRichText->SetLineHeightPercentage(LineHeight);
	MyRichText->SetDecoratorStyleSet(StyleSet.Get());
	// The ellipsis works together with the maximum height set below, so both are switched on and
	// off by the same test.
	MyRichText->SetOverflowPolicy(MaxLines >= 1 ? TOptional<ETextOverflowPolicy>(ETextOverflowPolicy::MultilineEllipsis) : TOptional<ETextOverflowPolicy>());
	// The style set was changed in place behind an unchanged pointer, so the text is told to
	// rebuild with the new styles.
	MyRichText->Refresh();
	if (MyBox)
	{
		MyBox->SetMaxDesiredHeight(MaxLines >= 1 ? FOptionalSize(NorvaSettingsCoreUI::GetLinesHeight(BodyFont, LineHeight, MaxLines)) : FOptionalSize());
	}
}
