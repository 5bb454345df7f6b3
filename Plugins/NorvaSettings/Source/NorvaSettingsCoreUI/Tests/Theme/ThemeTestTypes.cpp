/*
 * Logs the Blueprint change event with the generation read at that moment, and gives each test
 * widget a text block inside a vertical box.
 */
#include "ThemeTestTypes.h"

void UTestThemeEventListener::HandleThemeChanged()
{
	if (Log)
	{
		Log->Add(FString::Printf("dynamic:%d", ReadGeneration ? ReadGeneration() : -1));
	}
}

bool UTestThemedWidget::Initialize()
{
	const bool bInitialized = Super::Initialize();
	if (bInitialized && !WidgetTree->RootWidget)
	{
		Box = WidgetTree->ConstructWidget<UVerticalBox>();
		Label = WidgetTree->ConstructWidget<UTextBlock>();
		WidgetTree->RootWidget = Box;
		Box->AddChild(Label);
	}
	return bInitialized;
}
