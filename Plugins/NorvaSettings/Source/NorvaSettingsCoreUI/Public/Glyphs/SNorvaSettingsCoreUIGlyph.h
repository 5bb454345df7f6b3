#pragma once
// The Slate glyph: a box at least as tall and wide as the glyph's height
// (exactly that wide when round) holding a cap (key cap, circle or capsule)
// with the label, the icon or the theme's picture centred in it.

#include "CoreMinimal.h"
#include "Glyphs/NorvaSettingsCoreUIGlyphTypes.h"
#include "Widgets/SWidget.h"

class SBorder;
class SBox;
class SImage;
class SNorvaSettingsCoreUIIcon;
class STextBlock;

class SNorvaSettingsCoreUIGlyph : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SNorvaSettingsCoreUIGlyph) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SNorvaSettingsCoreUIGlyph"); }

	/** Shows the style: image mode for a drawing picture, icon mode for an icon, else label mode. */
	void SetGlyphStyle(const FNorvaSettingsCoreUIGlyphStyle& Style);

	const FSlateBrush& GetCapBrush() const { return CapBrush; }
	TSharedPtr<STextBlock> GetLabelBlock() const { return Label; }
	TSharedPtr<SNorvaSettingsCoreUIIcon> GetIconLayer() const { return IconLayer; }
	TSharedPtr<SImage> GetImageLayer() const { return Image; }
	TSharedPtr<SBox> GetBox() const { return Box; }

private:
	FSlateBrush CapBrush = FSlateNoResource();
	FSlateBrush ImageBrush = FSlateNoResource();
	TSharedPtr<SBox> Box;
	TSharedPtr<SBorder> Cap;
	TSharedPtr<STextBlock> Label;
	TSharedPtr<SNorvaSettingsCoreUIIcon> IconLayer;
	TSharedPtr<SImage> Image;
};
