#include "Widgets/NorvaSettingsCoreUIShelf.h"

#include "Widgets/SBoxWidgets.h"

TSharedRef<SWidget> UNorvaSettingsCoreUIShelf::RebuildWidget()
{
	// The children are shown by portals; the shelf itself takes no room.
	Spacer = SNew(SSpacer).Size(FVector2D::ZeroVector);
	return Spacer.ToSharedRef();
}

void UNorvaSettingsCoreUIShelf::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	Spacer.Reset();
}

namespace NorvaSettingsCoreUI
{
void EnsureChild(UPanelWidget* Panel, UWidget* Widget)
{
	if (Panel && Widget && Widget->GetParent() != Panel)
	{
		Panel->AddChild(Widget);
	}
}
} // namespace NorvaSettingsCoreUI
