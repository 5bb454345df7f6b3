/*
 * Gives test rows a value from 0 to 2, shown as a word in a text block the row builds itself. A
 * step that succeeds changes the index, then the text, then calls NotifyValueChanged, so both are
 * up to date when it runs. The fixed prompt has no such state: its tree is one sized box.
 */
#include "ControlTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

UWidget* UTestRow::BuildValueWidget()
{
	ValueText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("ValueText"));
	RefreshValue();
	return ValueText;
}

void UTestRow::RefreshValue()
{
	if (ValueText)
	{
		const TCHAR* Names[] = {TEXT("Low"), TEXT("Medium"), TEXT("High")};
		// Tests write Option directly, so it is clamped before it indexes the three names: 5 shows
		// High.
		ValueText->SetText(FText::FromString(Names[FMath::Clamp(Option, 0, 2)]));
	}
}

void UTestSideValueRow::RefreshValue()
{
	Super::RefreshValue();
	if (ValueText)
	{
		ValueText->SetVisibility(bValueShown ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
}

bool UTestRow::Step(int32 Direction)
{
	const int32 Next = Option + Direction;
	if (Next < 0 || Next > 2)
	{
		return false;
	}
	Option = Next;
	RefreshValue();
	NotifyValueChanged();
	return true;
}

void UTestFixedPrompt::BuildDefaultWidgetTree()
{
	HitBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
	HitBox->SetWidthOverride(Width);
	HitBox->SetHeightOverride(40.f);
	WidgetTree->RootWidget = HitBox;
}

void UTestRow::RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View)
{
	NorvaSettingsCoreUI::StyleText(ValueText, View, ENorvaSettingsCoreUITextRole::Value, GetTextColorRole());
}
