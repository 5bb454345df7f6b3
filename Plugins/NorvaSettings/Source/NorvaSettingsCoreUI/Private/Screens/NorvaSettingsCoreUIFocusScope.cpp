/*
 * Slips a compound widget between a user widget's Slate object and its content, so that the host
 * can switch accessibility for everything below it.
 */
#include "Screens/NorvaSettingsCoreUIFocusScope.h"

void SNorvaSettingsCoreUIFocusScope::Construct(const FArguments& InArgs)
{
	// Layout and events only.
	SetCanTick(false);
	if (InArgs._Content)
	{
		ChildSlot.AttachWidget(InArgs._Content);
	}
}

void SNorvaSettingsCoreUIFocusScope::SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot.AttachWidget(InContent); }

TSharedPtr<SNorvaSettingsCoreUIFocusScope> NorvaSettingsCoreUI::WrapContentInFocusScope(const TSharedRef<SWidget>& UserWidgetSlate)
{
	// The cast below holds for this widget type; any other type comes back unwrapped.
	if (UserWidgetSlate->GetType() != FName("SObjectWidget"))
	{
		return nullptr;
	}
	FSlotBase& Slot = static_cast<SCompoundWidget&>(*UserWidgetSlate).GetChildSlot();
	const TSharedRef<SWidget> Content = Slot.GetWidget();
	TSharedRef<SNorvaSettingsCoreUIFocusScope> Scope = SNew(SNorvaSettingsCoreUIFocusScope)[Content];
	Slot.AttachWidget(Scope);
	return Scope;
}
