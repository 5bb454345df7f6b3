/*
 * Builds the test widgets' trees in code and logs each theme call for the tests to compare. The
 * owner puts a child of the same kind at its root and hands every restyle on to it.
 */
#include "UserWidgetTestTypes.h"

#include "Blueprint/WidgetTree.h"

// Without this the Slate widget would refuse keyboard focus, and the focus tests could not tell a
// refusal from a fault.
UTestBaseWidget::UTestBaseWidget() { bIsFocusable = true; }

void UTestBaseWidget::BuildDefaultWidgetTree()
{
	++BuildCalls;
	Box = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("Box"));
	Box->SetWidthOverride(200.f);
	Box->SetHeightOverride(60.f);
	UVerticalBox* Lines = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Lines"));
	Box->SetContent(Lines);
	NameText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("NameText"));
	TitleText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("TitleText"));
	ValueText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("ValueText"));
	Lines->AddChildToVerticalBox(NameText);
	Lines->AddChildToVerticalBox(TitleText);
	Lines->AddChildToVerticalBox(ValueText);
	WidgetTree->RootWidget = Box;
}

void UTestBaseWidget::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	LastTheme = View.Theme;
	Log.Add(bPressed ? "Theme:Pressed" : "Theme");
}

void UTestOwnerWidget::BuildDefaultWidgetTree()
{
	Child = Cast<UTestBaseWidget>(WidgetTree->ConstructWidget<UTestBaseWidget>(UTestBaseWidget::StaticClass(), FName("Child")));
	WidgetTree->RootWidget = Child;
}

void UTestOwnerWidget::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	// The owner logs its own restyle before the child gets one.
	Super::ApplyTheme(View);
	// Child stays null until the tree has been built in code.
	if (Child)
	{
		Child->RefreshTheme();
	}
}
