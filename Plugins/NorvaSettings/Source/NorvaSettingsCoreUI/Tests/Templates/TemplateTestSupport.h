#pragma once
// Built-in templates made for the first player and contexts of a measured
// (or unmeasured) area, for the template tests.

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "Widgets/WidgetTestSupport.h"

namespace TemplateTesting
{
using EWidth = ENorvaSettingsCoreUIWidthClass;
using EHeight = ENorvaSettingsCoreUIHeightClass;

/** An area of the region width measured in a 16:9 layout of the height (both in layout units). */
inline FNorvaSettingsCoreUITemplateContext Area(EWidth Width, EHeight Height, float RegionWidth, float LayoutHeight = 1080.f)
{
	FNorvaSettingsCoreUITemplateContext Context;
	Context.Area.Size = FVector2D(RegionWidth, LayoutHeight);
	Context.Area.LayoutSize = FVector2D(FMath::Max(RegionWidth, 640.f), FMath::Max(LayoutHeight, 360.f));
	Context.Area.RegionWidth = RegionWidth;
	Context.Area.Width = Width;
	Context.Area.Height = Height;
	return Context;
}

class FTemplateTest : public WidgetTesting::FWidgetTest
{
protected:
	template <class T>
	T* Create()
	{
		T* Widget = CreateWidget<T>(Loop.GetGameInstance());
		Held.Add(TStrongObjectPtr<UObject>(Widget));
		return Widget;
	}
	static UWidget* Named(const UNorvaSettingsCoreUITemplate* Template, const char* Name) { return Template->WidgetTree->FindWidget(FName(Name)); }
	/** The name of the holder whose portal shows the slot; "" when none does. */
	static FString PlaceOf(const UNorvaSettingsCoreUITemplate* Template, const char* SlotName)
	{
		const UNorvaSettingsCoreUIPortal* Portal = UNorvaSettingsCoreUIPortal::FindPortalOf(Named(Template, SlotName));
		return Portal && Portal->GetParent() ? Portal->GetParent()->GetName() : FString();
	}
	static FMargin SlotPadding(const UNorvaSettingsCoreUITemplate* Template, const char* Name)
	{
		const UWidget* Widget = Named(Template, Name);
		const UPaddedPanelSlot* Slot = Widget ? Cast<UPaddedPanelSlot>(Widget->Slot) : nullptr;
		return Slot ? Slot->Padding : FMargin(-1.f);
	}
};
} // namespace TemplateTesting
