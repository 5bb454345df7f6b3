#pragma once
// What the change card and the compare toast both do to their widgets.

#include "Components/SlotBase.h"
#include "Components/Widget.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"

namespace NorvaLabShowpiece
{
/** The padding of the widget's slot, when its slot has one. */
inline void SetBoxPadding(UWidget* Widget, const FMargin& Padding)
{
	if (UPaddedPanelSlot* Slot = Widget ? Cast<UPaddedPanelSlot>(Widget->Slot) : nullptr)
	{
		Slot->SetPadding(Padding);
	}
}

/** The theme's Label font in its bold face: the before and after values. */
inline FSlateFontInfo BoldLabelFont(const FNorvaSettingsCoreUIThemeView& View)
{
	FSlateFontInfo Font = View.GetFont(ENorvaSettingsCoreUITextRole::Label);
	Font.TypefaceFontName = FName("Bold");
	return Font;
}
} // namespace NorvaLabShowpiece
