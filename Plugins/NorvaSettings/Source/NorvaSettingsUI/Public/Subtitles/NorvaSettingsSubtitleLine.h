#pragma once
// One subtitle line as the subtitle display and the subtitle preview draw
// it: a rounded box in the style's box colour and opacity around rich text
// whose speaker lead is bold in the speaker's colour. The owner sets style,
// scale, wrap width, content and minimum size; the line restyles only when
// one of them changed. Also the style, font and scale that every subtitle
// widget shares. Game thread.

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Styling/SlateBrush.h"
#include "Subtitles/NorvaSettingsSubtitleStyle.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "NorvaSettingsSubtitleLine.generated.h"

class SBorder;
class SBox;
class SRichTextBlock;
class FSlateStyleSet;
class UFont;

UCLASS()
class UNorvaSettingsSubtitleLine : public UWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsSubtitleLine();
	~UNorvaSettingsSubtitleLine() override;

	/** Scale at least 0.01; nothing when both equal what is shown. */
	void SetLineStyle(const FNorvaSettingsSubtitleStyle& InStyle, float InScale);
	/** Nothing when speaker, text (compared with letter case) and colour equal what is shown. */
	void SetLineContent(const FText& InSpeaker, const FText& InText, const FLinearColor& InSpeakerColor);
	/** Negative components count as 0, and 0 means no minimum. */
	void SetMinimumSize(const FVector2D& InSize);
	/** Restyles the Slate widgets from the stored style, scale, wrap width and content. */
	void ApplyLineStyle();

	/** The rich text's markup for a speaker and a text in a style. */
	static FString MakeMarkup(const FText& Speaker, const FText& Text, const FNorvaSettingsSubtitleStyle& Style);

	const FNorvaSettingsSubtitleStyle& GetStyle() const { return Style; }
	float GetScale() const { return Scale; }
	const FVector2D& GetMinimumSize() const { return MinimumSize; }
	TSharedPtr<SBox> GetBoxWidget() const { return BoxWidget; }
	TSharedPtr<SBorder> GetBorderWidget() const { return BorderWidget; }
	TSharedPtr<SRichTextBlock> GetRichText() const { return RichText; }
	const FSlateBrush& GetBoxBrush() const { return BoxBrush; }

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

	/** Width available to the line in Slate units; 0 for none. Set by the owner, who then calls ApplyLineStyle. */
	float WrapWidth = 0.f;
	/** The border's last measured desired size and the layout scale it was measured at (-1: measure again). */
	FVector2D MeasuredSize = FVector2D::ZeroVector;
	float MeasuredScale = -1.f;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	void ReleaseLineWidgets();

	FText Speaker;
	FText Text;
	FLinearColor SpeakerColor = FLinearColor(0.f, 0.f, 0.f, 0.f);
	FNorvaSettingsSubtitleStyle Style;
	float Scale = 1.f;
	FVector2D MinimumSize = FVector2D::ZeroVector;
	FSlateBrush BoxBrush;
	TSharedPtr<SBox> BoxWidget;
	TSharedPtr<SBorder> BorderWidget;
	TSharedPtr<SRichTextBlock> RichText;
	TSharedPtr<FSlateStyleSet> StyleSet;
	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
};

namespace NorvaSettingsUI
{
/** The subtitle style of the first local player of the widget's game instance; the default style when a link is missing. */
FNorvaSettingsSubtitleStyle GetSubtitleStyleFor(const UObject* Widget);
/** The subtitle font: the font object's typeface (the engine's default font without one or with the plain font) with the style's outline. */
FSlateFontInfo MakeSubtitleFont(const FNorvaSettingsSubtitleStyle& Style, float Scale, bool bBold, const UFont* FontObject);
/** The player's chosen UI scale over the engine's application scale; 1 when that is not positive. */
float GetSubtitleScale();
} // namespace NorvaSettingsUI
