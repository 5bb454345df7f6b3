#pragma once
// A short rich text of a bold lead and a body (a setting's name, then its
// description), styled from the theme, wrapped and cut to a number of lines
// with an ellipsis. The texts are escaped, so markup in them shows as typed.

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "NorvaSettingsCoreUIInlineText.generated.h"

class FSlateStyleSet;
class SBox;
class SRichTextBlock;

UCLASS(HideDropdown)
class UNorvaSettingsCoreUIInlineText : public UWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIInlineText();

	void SetTexts(const FText& InLeadText, const FText& InBodyText);
	/** 0 or less: no limit. */
	void SetMaxLines(int32 InMaxLines);
	int32 GetMaxLines() const { return MaxLines; }
	/** Restyles from the theme view of now. */
	void Restyle();

	/** The lead in the "Title" style, a space, then the body; both escaped. */
	static FString MakeInlineMarkup(const FText& Lead, const FText& Body);

	TSharedPtr<SRichTextBlock> GetRichTextBlock() const { return MyRichText; }
	TSharedPtr<SBox> GetBox() const { return MyBox; }

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	FText LeadText;
	FText BodyText;
	int32 MaxLines = 2;
	TSharedPtr<SBox> MyBox;
	TSharedPtr<SRichTextBlock> MyRichText;
	TSharedPtr<FSlateStyleSet> StyleSet;
	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
};
